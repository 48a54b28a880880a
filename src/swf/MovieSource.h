#pragma once

#include "swf/TagCode.h"
#include "swf/writer/SwfBuffer.h"

#include <QString>

#include <memory>

namespace zanvo {

class CSwf;
class CSymbolObj;

// Where in the movie a definition goes. The values are stored in project files.
enum class PlacementKind : std::int32_t {
    AtFirstUse = 0,
    BeforeScene = 1,
    BeforeMovie = 2,
    AtPreloadFrame = 3,
    FromOwner = 4,
    AtFrame = 5,
};

// The part of a document that one generator writes; by default the whole movie.
struct MovieScope {
    CSymbolObj* timeline = nullptr; // built alone
    CSymbolObj* focus = nullptr;    // a movie clip within it that plays, or shows its frame, in place
    // The frames of the timeline to repeat; -1 for no bound.
    int firstFrame = -1;
    int lastFrame = -1;
};

// The document settings that steer the generator and head its size report.
struct MovieInfo {
    int swfVersion = 5;
    double width = 0; // pixels
    double height = 0;
    double frameRate = 0;
    bool includeTracing = false;
    bool swf4PropertyEmulation = false;
    bool swf4MouseSupport = false;
    bool swf4MathSupport = false;
};

// What the generator needs of a document.
class MovieSource {
public:
    virtual ~MovieSource() = default;

    virtual MovieInfo GetMovieInfo() const = 0;
    virtual int GetTotalFrameCount() const = 0;
    // Empty when there is no such scene.
    virtual QString GetSceneName(int index) const = 0;
    virtual bool IsReadyToGenerate() const { return true; }

    virtual void PrepareMovieExport(CSwf& swf) = 0;
    // Writes everything after the signature; false stops the export.
    virtual bool WriteSwfMovie(CSwf& swf, const MovieScope& scope) = 0;
};

// The document object behind a character, as far as the placing of its definition goes.
class CharacterOwner {
public:
    virtual ~CharacterOwner() = default;

    // The preload mode of the nearest placed object, already resolved through scene and movie.
    virtual PlacementKind GetDefinitionPlacement() const { return PlacementKind::AtFirstUse; }
    virtual bool IsVideoObj() const { return false; }

    int GetDefinitionFrame() const { return m_definitionFrame; }
    void SetDefinitionFrame(int frame) { m_definitionFrame = frame; }

private:
    int m_definitionFrame = 0;
};

class VideoSource;

// Writes the frames of one video stream definition; the generator keeps it under the stream's id.
class VideoStreamExporter {
public:
    virtual ~VideoStreamExporter() = default;
    virtual bool HasSameSource(const VideoSource& source, const CharacterOwner* owner) const = 0;
    // Writes the picture for that time into the current frame, unless the stream has it already, and returns its
    // number in the stream.
    virtual int WriteFrameAt(CSwf& swf, double seconds) = 0;
    // Once, when the movie's last frame has been written.
    virtual void Finish(CSwf& swf) = 0;
};

// A media character that holds video.
class VideoSource {
public:
    virtual ~VideoSource() = default;

    // The stream's 16-bit frame count lies at `frameCountPosition` of `stream`, to be patched at the end.
    virtual std::unique_ptr<VideoStreamExporter> CreateExporter(CSwf& swf, CharacterId id, CharacterOwner* owner,
                                                                StreamId stream, int frameCountPosition) = 0;
};

} // namespace zanvo
