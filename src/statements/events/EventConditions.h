#pragma once

#include <QString>

namespace zanvo {

// The flags of a mouse handler: the bits of an SWF button condition, with a key code above them.
enum EventFlag : quint32 {
    kOnRollOver = 0x001,
    kOnRollOut = 0x002,
    kOnPress = 0x004,
    kOnRelease = 0x008,
    kOnDragOut = 0x110,
    kOnDragOver = 0x0A0,
    kOnReleaseOutside = 0x040,
    kMouseConditions = 0x1FF,
    kOnSpaceKey = 0x4000,
};
constexpr int kEventKeyShift = 9;

struct MouseCondition {
    QStringView name;
    quint32 mask;
};

// In the order in which a header lists them.
inline constexpr MouseCondition kMouseConditionNames[] = {
    {u"rollOver", kOnRollOver},
    {u"rollOut", kOnRollOut},
    {u"press", kOnPress},
    {u"release", kOnRelease},
    {u"dragOut", kOnDragOut},
    {u"dragOver", kOnDragOver},
    {u"releaseOutside", kOnReleaseOutside},
};

// The key as the argument of keyPress; empty without one.
QString KeyTextFromFlags(quint32 flags);
// Takes a key's name, with or without quotes and angle brackets, a hexadecimal code or a character.
quint32 KeyFlagsFromText(const QString& text);

} // namespace zanvo
