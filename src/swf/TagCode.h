#pragma once

#include <cstdint>

namespace zanvo {

// The type of an SWF tag. Values without a name here are legal and pass through unchanged.
enum class TagCode : std::uint16_t {
    End = 0,
    ShowFrame = 1,
    DefineShape = 2,
    FreeCharacter = 3,
    PlaceObject = 4,
    RemoveObject = 5,
    DefineBits = 6,
    DefineButton = 7,
    JPEGTables = 8,
    SetBackgroundColor = 9,
    DefineFont = 10,
    DefineText = 11,
    DoAction = 12,
    DefineFontInfo = 13,
    DefineSound = 14,
    StartSound = 15,
    StopSound = 16,
    DefineButtonSound = 17,
    SoundStreamHead = 18,
    SoundStreamBlock = 19,
    DefineBitsLossless = 20,
    DefineBitsJPEG2 = 21,
    DefineShape2 = 22,
    DefineButtonCxform = 23,
    Protect = 24,
    PathsArePostScript = 25,
    PlaceObject2 = 26,
    RemoveObject2 = 28,
    SyncFrame = 29,
    FreeAll = 31,
    DefineShape3 = 32,
    DefineText2 = 33,
    DefineButton2 = 34,
    DefineBitsJPEG3 = 35,
    DefineBitsLossless2 = 36,
    DefineEditText = 37,
    DefineVideo = 38,
    DefineSprite = 39,
    NameCharacter = 40,
    SerialNumber = 41,
    DefineTextFormat = 42,
    FrameLabel = 43,
    SoundStreamHead2 = 45,
    DefineMorphShape = 46,
    GenerateFrame = 47,
    DefineFont2 = 48,
    GeneratorCommand = 49,
    DefineCommandObject = 50,
    ExportAssets = 56,
    ImportAssets = 57,
    EnableDebugger = 58,
    DoInitAction = 59,
    DefineVideoStream = 60,
    VideoFrame = 61,
    DefineFontInfo2 = 62,
    EnableDebugger2 = 64,
    ScriptLimits = 65,
    SetTabIndex = 66,
    DefineShape4Draft = 67,
    FileAttributes = 69,
    PlaceObject3 = 70,
    ImportAssets2 = 71,
    DefineFontAlignZones = 73,
    CSMTextSettings = 74,
    DefineFont3 = 75,
    DefineScalingGrid = 78,
    DefineShape4 = 83,
    DefineMorphShape2 = 84,

    // Only in movies made for the program's own preview; the last three hold an index into LiveObjects.
    PrivateFirst = 1020,
    LiveText = 1021,
    LiveShape = 1022,
    LiveBitmap = 1023,
};

using CharacterId = std::uint16_t;

// Asks for the next free id. A character whose writer produced no tag also ends up with this value.
constexpr CharacterId kAutomaticId = 0xFFFF;

// A tag header is code << 6 | length; the length kLongTagLength announces a 32-bit length.
constexpr int kTagCodeShift = 6;
constexpr int kLongTagLength = 0x3F;

// Signature, version and file length: the part of a movie that is never compressed.
constexpr int kSwfSignatureSize = 8;

// A projector ends with this mark and the 32-bit size of the movie in front of it.
constexpr std::uint32_t kProjectorMark = 0xFA123456;
constexpr int kProjectorTrailerSize = 8;

} // namespace zanvo
