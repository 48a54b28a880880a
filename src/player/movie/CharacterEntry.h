#pragma once

#include "codecs/SoundDecomp.h"
#include "player/movie/FontData.h"
#include "player/movie/SwfReader.h"

#include <QSet>

#include <functional>
#include <map>
#include <memory>
#include <variant>

namespace zanvo {

class EdgeBuilder;
class PlacedObject;
class SBitmapCore;
class SMovie;
class SObjectInstance;

// The bytes of a movie. Whatever reads them after the movie may have gone holds a share.
using MovieBytes = std::shared_ptr<uint8_t[]>;

enum class CharacterType : uint8_t {
    Shape = 0,
    Bitmap = 1,
    Button = 2,
    Font = 3,
    Text = 4,
    Sound = 5,
    Sprite = 6,
    MorphShape = 7,
    EditText = 9,
    Video = 10,
    LoadedMovie = 97,
    LevelRoot = 98,
};

// The ids of the entries that no tag defines.
constexpr CharacterId kEmptyClipId = 0xFFFC;
constexpr CharacterId kLoadedMovieId = 0xFFFD;
constexpr CharacterId kLevelRootId = 0xFFFE;

struct BitmapData {
    // Null until first used; without pixels when decoding failed.
    std::shared_ptr<const SBitmapCore> decoded;
};

struct ButtonData {
    bool trackAsMenu = false;
    SwfReader records;
    // The condition records or, for the first kind of button, the one action list.
    SwfReader actions;
    std::optional<SwfReader> sounds;
    std::optional<PlayerCxform> cxform;
};

struct SpriteData {
    int frameCount = 0;
};

struct MorphData {
    TwipRect endBounds;
};

struct EditTextData {
    enum Flag : uint16_t {
        HasFont = 0x0001,
        HasMaxLength = 0x0002,
        HasTextColor = 0x0004,
        ReadOnly = 0x0008,
        Password = 0x0010,
        Multiline = 0x0020,
        WordWrap = 0x0040,
        HasText = 0x0080,
        UseOutlines = 0x0100,
        Html = 0x0200,
        WasStatic = 0x0400,
        Border = 0x0800,
        NoSelect = 0x1000,
        HasLayout = 0x2000,
        AutoSize = 0x4000,
    };

    uint16_t flags = 0;
};

// A video stream: its pictures come with the frames of a timeline, or from a stream attached by a script.
struct VideoData {
    int width = 0;
    int height = 0;
    // The codec ids of FLV.
    uint8_t codec = 0;
    bool smoothing = false;
    struct Frame {
        // For screen video the frame type byte comes first.
        SwfReader picture;
        // A key frame needs no picture before it.
        bool isKey = false;
    };
    // Each frame read so far, by frame number.
    std::map<int, Frame> frames;
};

struct LoadedMovieData {
    std::shared_ptr<SMovie> movie;
};

// Adds the outlines of a placed character to the builder.
using CharacterDrawer = std::function<void(PlacedObject&, EdgeBuilder&)>;

// One definition of a movie, shared by its dictionary and the objects that show it.
struct CharacterEntry {
    template <class T>
    T* Get()
    {
        return std::get_if<T>(&typeData);
    }
    template <class T>
    const T* Get() const
    {
        return std::get_if<T>(&typeData);
    }
    bool IsClip() const { return type == CharacterType::Sprite || type == CharacterType::LoadedMovie; }
    // Whether this is an edit text and has the flag.
    bool HasFieldFlag(EditTextData::Flag flag) const
    {
        return Get<EditTextData>() && (Get<EditTextData>()->flags & flag);
    }
    bool IsDeviceField() const { return type == CharacterType::EditText && !HasFieldFlag(EditTextData::UseOutlines); }

    SMovie* movie = nullptr;
    MovieBytes bytes;
    CharacterId id = 0;
    CharacterType type = CharacterType::Shape;
    TagCode tagCode = TagCode::End;
    // The rest of the tag: after the bounds for what has bounds, a sprite's tags, else after the id.
    SwfReader data;
    TwipRect bounds;
    std::variant<std::monostate, BitmapData, ButtonData, FontData, SoundDescriptor, SpriteData, MorphData, EditTextData,
                 VideoData, LoadedMovieData>
        typeData;
    // Null for a character with nothing of its own to draw.
    CharacterDrawer draw;

    // For a player that knows exported assets.
    bool isExported = false;
    // The positions of the tags with initial actions that have run.
    QSet<size_t> initActions = {};
    SObjectInstance* registeredClass = nullptr;
};

using CharacterPtr = std::shared_ptr<CharacterEntry>;

// The pixels of a bitmap character, decoded on first use; null for another character.
std::shared_ptr<const SBitmapCore> DecodeBitmap(CharacterEntry& entry);

} // namespace zanvo
