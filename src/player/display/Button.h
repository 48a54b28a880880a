#pragma once

#include "player/display/PlacedObject.h"

namespace zanvo {

// The numbers are the bits of a button's condition word.
enum class ButtonTransition {
    IdleToOverUp,
    OverUpToIdle,
    OverUpToOverDown,
    OverDownToOverUp,
    OverDownToOutDown,
    OutDownToOverDown,
    OutDownToIdle,
    IdleToOverDown,
    OverDownToIdle,
};

// One character of a button, and the states that show it.
struct ButtonRecord {
    enum State : uint8_t { Up = 1, Over = 2, Down = 4, HitTest = 8 };

    uint8_t states = 0;
    PlaceInfo info;
};

struct ButtonCondition {
    uint16_t condition = 0;
    ActionList actions;

    bool Has(ButtonTransition transition) const { return condition & (1 << int(transition)); }
    // 0 when no key raises the actions.
    int KeyCode() const { return condition >> 9; }
};

// How an object takes the pointer and the keyboard focus.
struct ButtonBehavior {
    bool isButton = false;
    bool enabled = true;
    bool trackAsMenu = false;
    bool useHandCursor = true;
    bool tabEnabled = true;
};

struct ButtonStep {
    ButtonTransition transition;
    ButtonPhase state;
};

// The tag's body stands after the id.
ButtonData ReadButtonData(const SwfTag& tag);
// Without the records whose character is unknown.
std::vector<ButtonRecord> ReadButtonRecords(const CharacterEntry& button);
std::vector<ButtonCondition> ReadButtonConditions(const CharacterEntry& button);

// What the pointer does to a button in a state, if anything.
std::optional<ButtonStep> NextButtonStep(ButtonPhase state, bool over, bool mouseDown, bool trackAsMenu);
void PlayButtonSound(PlacedObject& button, ButtonTransition transition);

} // namespace zanvo
