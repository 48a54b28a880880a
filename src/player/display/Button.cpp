/*
 * Splits a button's tag into its records and actions, and decides how the pointer moves a button
 * between its phases. ReadButtonData only marks where each part starts; the records and conditions
 * are read from there on demand, through copies of the readers, so they can be read again. A
 * transition names both the condition bit that actions wait for and the sound that plays.
 */
#include "player/display/Button.h"

#include "player/movie/Movie.h"
#include "player/movie/StandardTags.h"

namespace zanvo {

namespace {

struct StoredRecord {
    uint8_t states;
    CharacterId id;
    uint16_t depth;
    FixedMatrix matrix;
    std::optional<PlayerCxform> cxform;
};

// Leaves the reader after the record that ends the list.
std::vector<StoredRecord> ReadStoredRecords(SwfReader& reader, TagCode code)
{
    std::vector<StoredRecord> records;
    // A record never has a state byte of 0, as that ends the list.
    while (const uint8_t states = reader.ReadU8()) {
        // Braces fix the order of the reads from left to right, which must match the order in the
        // tag.
        records.push_back({states, reader.ReadU16(), reader.ReadU16(), reader.ReadMatrix()});
        if (code == TagCode::DefineButton2)
            records.back().cxform = reader.ReadCxform(true);
    }
    return records;
}

std::optional<int> SoundSlot(ButtonTransition transition)
{
    using enum ButtonTransition;
    switch (transition) {
    case OverUpToIdle:
    case OutDownToIdle:
    case OverDownToIdle: return 0;
    case IdleToOverUp:
    case IdleToOverDown: return 1;
    case OverUpToOverDown: return 2;
    case OverDownToOverUp: return 3;
    default: return {};
    }
}

} // namespace

ButtonData ReadButtonData(const SwfTag& tag)
{
    ButtonData button;
    SwfReader body = tag.body;
    if (tag.code == TagCode::DefineButton2) {
        button.trackAsMenu = body.ReadU8() & 1;
        const size_t offsetPosition = body.Position();
        // The offset counts from its own field, so 20 read at position 3 leads to 23; 0 means that
        // there are no actions.
        if (const uint16_t offset = body.ReadU16())
            button.actions = body.At(offsetPosition + offset);
        button.records = body;
    } else {
        button.records = body;
        // Read only to get past the list, since the actions follow it directly.
        ReadStoredRecords(body, tag.code);
        button.actions = body;
    }
    return button;
}

std::vector<ButtonRecord> ReadButtonRecords(const CharacterEntry& button)
{
    const ButtonData& data = *button.Get<ButtonData>();
    SwfReader reader = data.records;
    std::vector<ButtonRecord> records;
    for (const StoredRecord& stored : ReadStoredRecords(reader, button.tagCode)) {
        if (CharacterPtr character = button.movie->FindCharacter(stored.id))
            records.push_back(
                {stored.states, {character, stored.depth, stored.matrix, stored.cxform ? stored.cxform : data.cxform}});
    }
    return records;
}

std::vector<ButtonCondition> ReadButtonConditions(const CharacterEntry& button)
{
    SwfReader reader = button.Get<ButtonData>()->actions;
    // The older tag has one list without conditions, which runs on release over the button.
    if (button.tagCode != TagCode::DefineButton2)
        return {{1 << int(ButtonTransition::OverDownToOverUp), {button.bytes, reader}}};

    constexpr size_t kHeaderSize = 4;
    std::vector<ButtonCondition> conditions;
    while (reader.Rest().size() >= kHeaderSize) {
        const size_t size = reader.ReadU16(); // 0 for the last record.
        const uint16_t condition = reader.ReadU16();
        // The size includes the header, so 20 leaves 16 bytes of code.
        const SwfReader code(reader.ReadBytes(size >= kHeaderSize ? size - kHeaderSize : reader.Rest().size()));
        conditions.push_back({condition, {button.bytes, code}});
    }
    return conditions;
}

// Gives one step per call: a pointer that leaves and lets go at once, on a button that is no menu,
// goes from Down to DownOutside, and to Idle on the next call.
std::optional<ButtonStep> NextButtonStep(ButtonPhase state, bool over, bool mouseDown, bool trackAsMenu)
{
    using enum ButtonTransition;
    using enum ButtonPhase;
    switch (state) {
    case None:
    case Idle:
        if (over && !mouseDown)
            return ButtonStep{IdleToOverUp, Over};
        if (over && trackAsMenu)
            return ButtonStep{IdleToOverDown, Down};
        break;
    case Over:
        if (!over)
            return ButtonStep{OverUpToIdle, Idle};
        if (mouseDown)
            return ButtonStep{OverUpToOverDown, Down};
        break;
    case Down:
        if (!over)
            return trackAsMenu ? ButtonStep{OverDownToIdle, Idle} : ButtonStep{OverDownToOutDown, DownOutside};
        if (!mouseDown)
            return ButtonStep{OverDownToOverUp, Over};
        break;
    case DownOutside:
        if (over)
            return ButtonStep{OutDownToOverDown, Down};
        if (!mouseDown)
            return ButtonStep{OutDownToIdle, Idle};
        break;
    }
    return {};
}

void PlayButtonSound(PlacedObject& button, ButtonTransition transition)
{
    const ButtonData* data = button.character->Get<ButtonData>();
    const std::optional<int> slot = SoundSlot(transition);
    if (!data || !data->sounds || !slot)
        return;
    SwfReader sounds = *data->sounds;
    // Sounds have no fixed size, since details follow only an id other than 0, so earlier slots
    // must be read through.
    for (int i = 0; i < *slot; ++i) {
        if (sounds.ReadU16() != 0)
            sounds.ReadSoundInfo();
    }
    // Looks at the id through a copy, so that StartEventSound still gets a reader standing before
    // it.
    if (SwfReader(sounds).ReadU16() != 0)
        StartEventSound(*button.timeline, sounds);
}

} // namespace zanvo
