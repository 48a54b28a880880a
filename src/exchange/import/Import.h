#pragma once

#include "geometry/DoublePoint.h"
#include "platform/SmartHandle.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace zanvo {

class CDocObj;
class CMediaCore;
class CSymbolObj;

// The kinds of file that the import commands ask for; Any lets the extension alone decide.
enum class ImportType { Any = -1, Sound = 0, Video = 1, Image = 2, Animation = 3, Vector = 4, Text = 5 };

// How the frames or scenes of an imported movie are put together.
enum class CombineMode { Group = 0, MovieClip = 1, Scene = 2 };

// Options of an imported SWF, project file or animated GIF. Each kind remembers its own.
struct MovieImportOptions {
    bool includeBackground = false;
    CombineMode combine = CombineMode::MovieClip;
    bool masked = false;
    // SWF: scripts are turned back into script text.
    bool importActions = false;
    // SWF: texts whose font is missing become shapes.
    bool textAsShape = false;
    // GIF: how each frame's picture is made.
    enum class GifFrames { AsImported = 0, FillTransparent = 1, FillFullSize = 2 };
    GifFrames gifFrames = GifFrames::FillTransparent;
    // The frames or scenes to take, rising; an empty list takes none.
    std::vector<int> selected;
};

// What the options dialog of a movie import shows.
struct MovieImportChoice {
    enum class Kind { Swf, Movie, Gif };
    Kind kind = Kind::Swf;
    bool toLibrary = false;
    // The file is being opened rather than imported into a movie.
    bool opening = false;
    QString report;
    int frameCount = 0;
    // Of a project file's scenes; frames are numbered instead.
    QStringList names = {};
};

struct MetafileImportOptions {
    bool mergeAsOneShape = false;
    bool textAsShape = false;
    bool newScene = false;
};

// A library item of an imported movie whose name an item of this movie has already.
struct LibraryConflict {
    QString name;
    // The item here is of the same class, so that it can be overwritten.
    bool sameKind = false;
    bool alwaysOverwrite = false;
};

struct ConflictAnswer {
    enum class Action { Overwrite, RenameImported, RenameExisting };
    Action action = Action::RenameImported;
    QString newName = {};
    // Overwrites every later clash with an item of the same class without asking.
    bool alwaysOverwrite = false;
};

// What plays an external FLV in the movie: nothing but the video, a component that steers the video named
// "VideoPlayer", or a component that fetches the file by itself.
enum class FlvPlayerKind { None = 0, PlaybackControls = 1, VideoPlayer = 2 };

// How the user wants a video imported: embedded in the movie, or converted to an FLV file that the movie plays.
struct VideoImportChoice {
    bool external = false;
    QString flvPath = {};
    double frameRate = 12;
    FlvPlayerKind player = FlvPlayerKind::None;
    // The component movie that plays it.
    QString componentPath = {};
};

// What the user is asked during an import. Each answers false when the user cancels. Without one, the remembered
// options are taken and every frame.
struct ImportDialogs {
    std::function<bool(const MovieImportChoice&, MovieImportOptions&)> movieOptions = {};
    // `paste` leaves out the new-scene choice.
    std::function<bool(MetafileImportOptions&, bool paste)> metafileOptions = {};
    // Nothing to cancel the whole import. Without it, an imported item that clashes takes a free name.
    std::function<std::optional<ConflictAnswer>(const LibraryConflict&, const ConflictAnswer& proposal)>
        resolveConflict = {};
    // Decides how a video goes in, and sets the core's settings; nothing when the user cancels. Without it, the video
    // is embedded as it is.
    std::function<std::optional<VideoImportChoice>(const CSmartHandle<CMediaCore>& core, bool toLibrary)> videoOptions =
        {};
    // The file is being opened as a movie of its own rather than imported into one.
    bool opening = false;
};

// The outcome of one file. A failure carries the text of the reason; a cancel and a success that made no object
// (an item added to the library, a new scene) are no failures.
struct ImportOutcome {
    bool succeeded = false;
    bool cancelled = false;
    CSymbolObj* object = nullptr;
    QString message = {};
    // Done, with nothing of the load to report: an item went into the library, or a file is played from outside.
    bool nullOk = false;

    static ImportOutcome Failure(const QString& message) { return {false, false, nullptr, message}; }
    static ImportOutcome Cancel() { return {true, true}; }
    static ImportOutcome Made(CSymbolObj* object) { return {true, false, object}; }
    static ImportOutcome NullOk(CSymbolObj* object = nullptr) { return {true, false, object, {}, true}; }
};

// Picks the importer by the type and the file's extension, and runs it as one undo step.
ImportOutcome ImportFile(CDocObj& movie, ImportType type, bool toLibrary, const QString& path,
                         const ImportDialogs& dialogs = {});

// The importers, one undo step each.
ImportOutcome ImportSwf(CDocObj& movie, const QString& path, bool toLibrary, const ImportDialogs& dialogs,
                        bool opening = false);
ImportOutcome ImportImage(CDocObj& movie, const QString& path, bool toLibrary);
ImportOutcome ImportGif(CDocObj& movie, const QString& path, bool toLibrary, const ImportDialogs& dialogs);
ImportOutcome ImportMetafile(CDocObj& movie, const QString& path, bool toLibrary, const ImportDialogs& dialogs);
// A sound, or a video with its sound (or any other media file), placed as the object that plays it or added to the
// library.
ImportOutcome InsertSound(CDocObj& movie, const QString& path, bool toLibrary);
ImportOutcome InsertVideo(CDocObj& movie, const QString& path, bool toLibrary, const ImportDialogs& dialogs = {});
// Converting a video to FLV: the file read into a core of the movie (null after saying why), then the core written
// at the given frame rate. False, after saying why unless the user cancelled, when the writing fails.
CSmartHandle<CMediaCore> OpenMediaForConversion(CDocObj& movie, const QString& source);
bool ConvertCoreToFlv(CMediaCore& core, const QString& output, double frameRate);
// The content of a loaded movie as new scenes or a clip or group, with its library merged. The loaded movie gives
// up what it had.
ImportOutcome MergeMovie(CDocObj& movie, CDocObj& loaded, const QString& name, const MovieImportOptions& options,
                         const ImportDialogs& dialogs, bool toLibrary);
// A component's movie as a clip in the open timeline, with a name that no other object there has, its reference
// point at the position (scene pixels) when one is given. Asks whether to adjust the movie's settings to the
// component's. Null when nothing could be inserted.
CSymbolObj* InsertComponentMovie(CDocObj& movie, CDocObj& component, std::optional<CDoublePoint> position = {});
ImportOutcome ImportMovieFile(CDocObj& movie, const QString& path, bool toLibrary, const ImportDialogs& dialogs);

// The file filter of the import dialog of each type, and its title.
QString GetImportFilter(ImportType type);
QString GetImportTitle(ImportType type);
// The filter of the kind of the file: videos, sounds, pictures, or any file.
QString GetMediaFilterFor(const QString& path);
// The text of the failure that an unsupported or unreadable file gives.
QString GetUnreadableFileMessage();

} // namespace zanvo
