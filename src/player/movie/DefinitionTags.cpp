/*
 * Turns defining tags into character entries in the movie's dictionary and registers the handlers
 * that do it. DefineCharacter takes the id from tag.body and then copies that reader into
 * entry->data, so the two move independently from there on. A handler fills typeData from one or
 * the other, and what it reads from entry->data is gone for whoever reads the entry later.
 * Amending tags look the character up by id, so they take effect only after its definition.
 */
#include "player/Player.h"
#include "player/display/Button.h"
#include "player/movie/StandardTags.h"
#include "player/outline/CharacterOutlines.h"
#include "player/render/BitmapCore.h"
#include "player/text/EditTextField.h"
#include "swf/LiveObjects.h"

namespace zanvo {

namespace {

TagHandler Visible(CharacterType type, CharacterDrawer draw)
{
    return [=](STimeline& timeline, SwfTag tag) { DefineVisibleCharacter(timeline, tag, type, draw); };
}

void DefineMorphShape(STimeline& timeline, SwfTag tag)
{
    // The first bounds are already read, so this takes the second rectangle and leaves entry->data
    // behind both.
    if (const CharacterPtr entry = DefineVisibleCharacter(timeline, tag, CharacterType::MorphShape, BuildMorph))
        entry->typeData = MorphData{entry->data.ReadRect()};
}

void DefineEditText(STimeline& timeline, SwfTag tag)
{
    const auto draw = [](PlacedObject& object, EdgeBuilder& edges) {
        // A button's hit area has no fields.
        if (object.field)
            object.field->DrawField(edges);
    };
    // Reads through a copy, so that entry->data still stands just behind the bounds.
    if (const CharacterPtr entry = DefineVisibleCharacter(timeline, tag, CharacterType::EditText, draw))
        entry->typeData = EditTextData{SwfReader(entry->data).ReadU16()};
}

void DefineBitmap(STimeline& timeline, SwfTag tag)
{
    if (const CharacterPtr entry = DefineCharacter(timeline, tag, CharacterType::Bitmap))
        entry->typeData = BitmapData{};
}

void DefineLiveBitmap(STimeline& timeline, SwfTag tag)
{
    if (const CharacterPtr entry = DefineCharacter(timeline, tag, CharacterType::Bitmap)) {
        // Needs liveObjects. TagTable::Run drops codes from PrivateFirst upwards when a movie has
        // none. A key without an image still defines the character, with an empty QImage.
        const QImage* image = timeline.movie->liveObjects->Find<QImage>(tag.body.ReadU32());
        entry->typeData = BitmapData{std::make_shared<SBitmapCore>(image ? *image : QImage())};
    }
}

void ReadJpegTables(STimeline& timeline, SwfTag tag)
{
    // The first table wins. The span points into the movie's bytes and copies nothing, so Reset
    // clears it together with them.
    if (!timeline.movie->jpegTables)
        timeline.movie->jpegTables = tag.body.Rest();
}

void DefineButton(STimeline& timeline, SwfTag tag)
{
    if (const CharacterPtr entry = DefineCharacter(timeline, tag, CharacterType::Button))
        entry->typeData = ReadButtonData(tag);
}

void DefineFont(STimeline& timeline, SwfTag tag)
{
    if (const CharacterPtr entry = DefineCharacter(timeline, tag, CharacterType::Font))
        entry->typeData =
            tag.code == TagCode::DefineFont ? FontData::ReadDefineFont(tag.body) : FontData::ReadDefineFont2(tag.body);
}

void DefineSprite(STimeline& timeline, SwfTag tag)
{
    // Moves entry->data past the frame count, to the first of the sprite's own tags.
    if (const CharacterPtr entry = DefineCharacter(timeline, tag, CharacterType::Sprite))
        entry->typeData = SpriteData{entry->data.ReadU16()};
}

// A tag that adds to the data of the character whose id it starts with.
template <class Data>
TagHandler Amend(void (*amend)(Data&, SwfReader))
{
    // The body handed to amend starts behind the id. An unknown id, or a character without data of
    // this type, makes the tag a no-op.
    return [amend](STimeline& timeline, SwfTag tag) {
        const CharacterPtr entry = timeline.movie->FindCharacter(tag.body.ReadU16());
        if (Data* data = entry ? entry->Get<Data>() : nullptr)
            amend(*data, tag.body);
    };
}

void SetButtonSounds(ButtonData& button, SwfReader body)
{
    // An earlier value wins, so a second tag for the same button changes nothing.
    button.sounds = button.sounds.value_or(body);
}

void SetButtonCxform(ButtonData& button, SwfReader body)
{
    button.cxform = button.cxform.value_or(body.ReadCxform(false));
}

} // namespace

CharacterPtr DefineCharacter(STimeline& timeline, SwfTag& tag, CharacterType type)
{
    // Reading through the reference also moves the caller's tag.body past the id, even when the id
    // is taken and null comes back.
    CharacterPtr entry = timeline.movie->NewCharacter(tag.body.ReadU16(), type);
    if (entry) {
        // Handlers serve several codes, so the entry keeps the code to tell the formats apart
        // later.
        entry->tagCode = tag.code;
        entry->data = tag.body;
    }
    return entry;
}

CharacterPtr DefineVisibleCharacter(STimeline& timeline, SwfTag& tag, CharacterType type, CharacterDrawer draw)
{
    CharacterPtr entry = DefineCharacter(timeline, tag, type);
    if (entry) {
        // Reads from the entry's own reader, so entry->data ends up behind the bounds while
        // tag.body still stands in front of them.
        entry->bounds = entry->data.ReadRect();
        entry->draw = std::move(draw);
    }
    return entry;
}

void DefineSound(STimeline& timeline, SwfTag tag)
{
    const CharacterPtr entry = DefineCharacter(timeline, tag, CharacterType::Sound);
    if (!entry)
        return;
    SoundDescriptor sound{.format = tag.body.ReadU8(), .sampleCount = int32_t(tag.body.ReadU32())};
    // Only MP3 data has this extra field in front; for other formats these two bytes already
    // belong to the samples.
    if (sound.format.Compression() == SoundCompression::Mp3)
        sound.mp3Delay = tag.body.ReadS16();
    sound.data = tag.body.Rest();
    entry->typeData = sound;
    // A sound that can't be decoded leaves the dictionary again, so its id is free and a later
    // StartSound finds nothing to play. The local pointer keeps the entry alive during the call.
    if (!sound.format.IsDecodable())
        timeline.movie->FreeCharacter(entry->id);
}

void AddDefinitionTags(TagTable& table)
{
    using enum TagCode;
    for (TagCode code : {DefineShape, DefineShape2, DefineShape3})
        table.Set(code, Visible(CharacterType::Shape, BuildShape));
    for (TagCode code : {DefineText, DefineText2})
        table.Set(code, Visible(CharacterType::Text, BuildText));
    // Nothing is decoded here: the five formats share one handler and differ only in the entry's
    // tagCode.
    for (TagCode code : {DefineBits, DefineBitsJPEG2, DefineBitsJPEG3, DefineBitsLossless, DefineBitsLossless2})
        table.Set(code, DefineBitmap);
    table.Set(JPEGTables, ReadJpegTables);
    // The using enum above makes the bare names mean tag codes, so handlers of the same name need
    // the namespace in front.
    table.Set(DefineMorphShape, zanvo::DefineMorphShape);
    table.Set(DefineEditText, zanvo::DefineEditText);
    table.Set(DefineSprite, zanvo::DefineSprite);
    table.Set(DefineSound, zanvo::DefineSound);
    table.Set(DefineButton, zanvo::DefineButton);
    table.Set(DefineButton2, zanvo::DefineButton);
    table.Set(DefineButtonSound, Amend(SetButtonSounds));
    table.Set(DefineButtonCxform, Amend(SetButtonCxform));
    table.Set(DefineFont, zanvo::DefineFont);
    table.Set(DefineFont2, zanvo::DefineFont);
    // A lambda doesn't let the compiler deduce Data, so it is spelled out here.
    table.Set(DefineFontInfo, Amend<FontData>([](FontData& font, SwfReader body) { font.ReadFontInfo(body); }));
    table.Set(FreeCharacter,
              [](STimeline& timeline, SwfTag tag) { timeline.movie->FreeCharacter(tag.body.ReadU16()); });
    table.Set(LiveShape, Visible(CharacterType::Shape, BuildAuthoringShape));
    table.Set(LiveText, Visible(CharacterType::Text, BuildAuthoringText));
    table.Set(LiveBitmap, DefineLiveBitmap);
}

} // namespace zanvo
