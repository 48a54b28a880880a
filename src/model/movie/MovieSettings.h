#pragma once

#include "geometry/Color.h"
#include "geometry/DoublePoint.h"

#include <QString>

#include <vector>

namespace zanvo {

class CArchive;

// The stage and the pace of a movie.
struct MovieProperties {
    static constexpr double kMinFrameRate = 1.0;
    static constexpr double kMaxFrameRate = 255.0;

    CDoublePoint size{550.0, 400.0}; // pixels
    double frameRate = 25.0;
    CColor background{255, 255, 255, 255};
    bool stopAtEnd = false;
    bool aspectLocked = false;

    void Serialize(CArchive& ar);
};

// How the stage helps with placing things.
struct GridSettings {
    CDoublePoint spacing{20.0, 20.0}; // pixels
    double snapTolerance = 6.0;       // pixels
    CColor gridColor{192, 192, 192, 255};
    CColor guideColor{0, 160, 255, 255};
    bool showGrid = false;
    bool showGuides = true;
    bool lockGuides = false;
    bool snapToGrid = false;
    bool snapToGuides = true;
    bool snapToPixels = false;
    bool snapToHandles = false;

    void Serialize(CArchive& ar);
};

// Scenes and objects store these modes too, each with one more value that means "as my owner says".
enum PreloadMode : int {
    kPreloadDisabled,
    kPreloadBeforeScene,
    kPreloadBeforeMovie,
    kPreloadAtFrame,
    kPreloadInherited
};
enum SharedFontsMode : int { kFontsNotShared, kFontsSharedInScene, kFontsSharedInMovie, kFontsSharingInherited };
enum TextDefinedAs : int { kTextAsText, kTextAsShapes, kTextDefinitionInherited };
enum TextEffectsUse : int { kTextEffectsUseLetters, kTextEffectsUseShapes, kTextEffectsInherited };

struct SwfExportSettings {
    static constexpr int kVersionNotChosen = -1;

    // Read it through CDocObj::GetMinimumPlayerVersion, which chooses one when the user has not.
    int version = kVersionNotChosen;
    bool compress = true;
    bool offsetForMovieClip = false;
    bool removeOffStage = true;
    bool maskOffStage = false;
    bool noStageBorder = false;
    bool exportTextAsText = true;
    bool includeTracing = false;
    bool exposeSwf6Properties = false;
    bool physicsSupport = false;
    bool mouseSupport = false;
    bool sharedMathLibrary = false;
    bool swf4PropertyEmulation = false;
    int preloadMode = kPreloadDisabled;
    int sharedFonts = kFontsSharedInMovie;
    int textDefinedAs = kTextAsText;
    int textEffectsUse = kTextEffectsUseLetters;
    // Per cent taken off the full quality.
    double imageQualityReduction = 0.0;
    double imageResolutionReduction = 0.0;
    double shapeQualityReduction = 0.0;

    void Serialize(CArchive& ar);
    bool operator==(const SwfExportSettings&) const = default;
};

// How the soundtrack is encoded. The choices run from "the lowest among the media" (0) to "the highest".
struct SoundExportSettings {
    enum Compression : int { kUncompressed, kAdpcm, kMp3 };
    static constexpr int kLowest = 0;
    static constexpr int kHighestSampleRate = 5;
    static constexpr int kHighestChannels = 3;
    static constexpr int kMinAdpcmBits = 2;
    static constexpr int kMaxAdpcmBits = 5;
    static constexpr int kNoMp3Format = -1;

    int compression = kMp3;
    int sampleRateIndex = kHighestSampleRate;
    int channelsIndex = kHighestChannels;
    int bytesPerSampleIndex = 3;
    int adpcmBits = 5;
    bool useLame = true;
    int mp3Format = kNoMp3Format;

    void Serialize(CArchive& ar);
    bool operator==(const SoundExportSettings&) const = default;
};

// The frames of an export that is rendered into pictures.
struct RenderedOutputSettings {
    static constexpr int kMaxSide = 65535;

    int width = 550;
    int height = 400;
    bool useMovieSize = true;
    bool lockAspect = true;
    int extraFrames = 0;

    void Serialize(CArchive& ar);
    bool operator==(const RenderedOutputSettings&) const = default;
};

struct GifExportSettings {
    static constexpr int kMaxLoops = 65535;
    static constexpr int kMaxBitsPerPixel = 8;

    RenderedOutputSettings frames;
    int loopCount = 0; // 0 is for ever
    bool hasLoops = true;
    int bitsPerPixel = 8;

    void Serialize(CArchive& ar);
    bool operator==(const GifExportSettings&) const = default;
};

struct AviExportSettings {
    RenderedOutputSettings frames;
    quint32 codec = 0; // FOURCC; 0 is uncompressed
    QString codecName;
    int quality = 7500;
    int dataRate = 0;
    int keyFrameRate = 0;

    void Serialize(CArchive& ar);
    bool operator==(const AviExportSettings&) const = default;
};

struct HtmlExportSettings {
    bool useDefaultTemplate = true;
    QString templateName;
    bool swfNamedLikePage = true;
    QString swfName;

    void Serialize(CArchive& ar);
    bool operator==(const HtmlExportSettings&) const = default;
};

// A file or folder that is uploaded along with the exported movie.
struct UploadEntry {
    QString path;
    int kind = 0;

    bool operator==(const UploadEntry&) const = default;
};

} // namespace zanvo
