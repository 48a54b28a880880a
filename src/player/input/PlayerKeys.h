#pragma once

namespace zanvo {

// The keys that are no characters, as buttons and fields number them.
enum PlayerKey {
    kKeyLeft = 1,
    kKeyRight = 2,
    kKeyHome = 3,
    kKeyEnd = 4,
    kKeyInsert = 5,
    kKeyDelete = 6,
    kKeyDeleteSelection = 7,
    kKeyBackspace = 8,
    kKeyCut = 9,
    kKeyCopy = 10,
    kKeyPaste = 11,
    kKeySelectAll = 12,
    kKeyEnter = 13,
    kKeyUp = 14,
    kKeyDown = 15,
    kKeyPageUp = 16,
    kKeyPageDown = 17,
    kKeyTab = 18,
    kKeyEscape = 19,
    kKeySpace = 32,
};

enum KeyModifier { kShiftModifier = 1, kControlModifier = 2 };

} // namespace zanvo
