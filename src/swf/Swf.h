#pragma once

#include "swf/LiveObjects.h"
#include "swf/MovieSource.h"
#include "swf/actions/ActionWriter.h"
#include "swf/reports/ReportCategories.h"
#include "swf/writer/SoundStart.h"

#include <atomic>
#include <deque>
#include <typeindex>
#include <unordered_map>

namespace zanvo {

class CCharacter;
class CHasAssetAttributes;
class CTag;
class CZanvoObj;
class FillImage;

enum class PreviewMode { Off = 0, Stage = 1, InsideSymbol = 2 };

struct SwfExportOptions {
    QString outputPath = {}; // empty: the movie stays in memory
    QString testMovieFolder = {};
    CDoublePoint offset{0, 0};
    MovieScope scope = {};
    bool removeOffStage = false;
    bool clipToStage = false;
    bool textAsText = false;
    bool compress = false;
    bool projector = false;
    bool writeFile = true; // false: only work out the size that the file would have
    // With writeFile false: the movie in memory is handed on as the exported movie, so it is not only measured.
    bool keepMovie = false;
    bool writeScripts = true;
    bool scriptTracing = false;
    QString stubFolder = {}; // where the projector's program lies; empty: beside this program
};

// The fields of a PlaceObject2 tag; what is left at its default is not written.
struct PlaceObjectFields {
    CharacterId characterId = 0;
    int depth = 0;
    const CMatrix3* matrix = nullptr;
    const CColorTransform* colorTransform = nullptr;
    bool isMove = false;
    QString name = {};
    int clipDepth = 0;
    int ratio = 0;
    bool forceRatio = false; // write it even when it is 0
};

// Generates one SWF movie. Those constructors that take a source of content generate it at once.
class CSwf : public CActionWriter {
public:
    // Empty, for a caller that writes into it.
    CSwf();
    // Exports the movie, or generates it into memory.
    CSwf(MovieSource& movie, const SwfExportOptions& options);
    // The picture of the stage.
    CSwf(MovieSource& movie, const MovieScope& scope, bool editingInsideSymbol);
    // A movie of one empty frame with the given content, for trying out a sound.
    explicit CSwf(const std::function<void(CSwf&)>& writeFrame);
    ~CSwf() override;

    // Makes the generator ready for a new movie of `movie`, or of nothing; every constructor starts with it.
    void Reset(MovieSource* movie, PreviewMode mode);

    // The outcome
    bool IsMovieReady() const { return m_movieReady; }
    QByteArray GetMovieBytes() { return GetStream(StreamKind::Movie).GetBytes().toByteArray(); }
    int GetFileLength() const { return m_fileLength; }
    qint64 GetWrittenSize() const { return m_writtenSize; }
    // What the private tags of the movie refer to.
    LiveObjects& GetLiveObjects() { return *m_liveObjects; }
    std::shared_ptr<const LiveObjects> ShareLiveObjects() const { return m_liveObjects; }
    // Works out what the finished movie is made of, section by section and frame by frame, and hands the text to
    // `show`, which puts it in front of the user.
    void ShowSizeReport(const std::function<void(const QString& report)>& show);
    // The bytes of each frame in `bytes`, and last those that follow its last ShowFrame.
    static std::vector<qint64> CountFramesAndSizes(QByteArrayView bytes);
    // Adds the tags in `bytes` to `tallies` by category. With `sprites`, each movie clip met is appended with what its
    // own tags come to.
    static void ClassifyTags(QByteArrayView bytes, CategoryTallies& tallies, std::vector<SpriteTallies>* sprites);

    // Modes and switches
    MovieSource* GetMovie() const { return m_movie; }
    const SwfExportOptions& GetOptions() const { return m_options; }
    const QString& GetOutputPath() const { return m_options.outputPath; }
    bool HasOutputPath() const { return !m_options.outputPath.isEmpty(); }
    // What relative file names in the movie are relative to; empty when no file is asked for.
    const QString& GetBaseFolder() const { return m_options.testMovieFolder; }
    PreviewMode GetPreviewMode() const { return m_previewMode; }
    bool IsPreviewMode() const override { return m_previewMode != PreviewMode::Off; }
    bool IsPlainOutput() const override { return !HasOutputPath() && !IsPreviewMode(); }
    // An empty generator, or an export that only works out the size of its file.
    bool IsMeasuring() const override { return m_measuring; }
    bool WritesScripts() const { return m_options.writeScripts; }
    bool IsWritingObjectCode() const { return m_writingObjectCode; }
    void SetWritingObjectCode(bool writing) { m_writingObjectCode = writing; }
    // The only member that another thread may touch.
    bool IsCancelled() const { return m_cancelled; }
    void SetCancelled(bool cancelled) { m_cancelled = cancelled; }
    // Whether the movie has prepared its objects' scripts for this generator.
    bool IsExportPrepared() const { return m_exportPrepared; }

    // What the writers of other tiers keep for the length of one movie
    template <class T>
    T& State()
    {
        std::shared_ptr<void>& slot = m_states[typeid(T)];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    template <class T>
    T* Keep(std::unique_ptr<T> object)
    {
        T* kept = object.get();
        m_keptObjects.emplace_back(std::move(object));
        return kept;
    }
    // An object that finds itself first here writes its placement again.
    std::deque<const CZanvoObj*>& GetReplaceList() { return m_replaceList; }
    // The name under which the size report lists a sprite.
    void SetCharacterName(CharacterId id, const QString& name) { m_namesById[id] = name; }

    // Definitions (writer/SwfDefinitions.cpp)
    CharacterId NextCharacterId();
    // The id that NextCharacterId hands out next, and a way past as many as output written before took.
    int PeekNextCharacterId() const { return m_lastId + 1; }
    void SkipCharacterIds(int count);
    // Returns the frame that the definition belongs to.
    int SelectStreamByPlacement(PlacementKind kind, int frame = -1);
    void SetPreloadFrameToCurrent();
    void WriteCharacter(CTag* tag, CharacterId requestedId = kAutomaticId, CharacterOwner* owner = nullptr);
    // Drops the tag just completed if an identical one of that kind was written before, and returns the earlier
    // id; else its own id. Without `skipId` the whole bodies are compared and the result is a tag code.
    CharacterId FindDuplicateDefinition(DefinitionKind kind, bool skipId, VideoSource* video = nullptr,
                                        CharacterOwner* owner = nullptr);
    void FindDuplicateInit() { FindDuplicateDefinition(DefinitionKind::Init, false); }
    CharacterId FindDuplicateSound() { return FindDuplicateDefinition(DefinitionKind::Sound, true); }
    CharacterId FindDuplicateExternal() { return FindDuplicateDefinition(DefinitionKind::External, true); }
    CharacterId FindDuplicateButton() { return FindDuplicateDefinition(DefinitionKind::Button, true); }
    CharacterId FindDuplicateText() { return FindDuplicateDefinition(DefinitionKind::Text, true); }
    CharacterId FindDuplicateSprite() { return FindDuplicateDefinition(DefinitionKind::Sprite, true); }
    CharacterId FindDuplicateBitmap() { return FindDuplicateDefinition(DefinitionKind::Bitmap, true); }
    CharacterId FindDuplicateShape() { return FindDuplicateDefinition(DefinitionKind::Shape, true); }
    CharacterId FindDuplicateFont() { return FindDuplicateDefinition(DefinitionKind::Font, true); }
    CharacterId FindDuplicateTextRecord() { return FindDuplicateDefinition(DefinitionKind::TextRecord, true); }
    CharacterId FindDuplicateMedia(VideoSource* video, CharacterOwner* owner)
    {
        return FindDuplicateDefinition(DefinitionKind::Media, true, video, owner);
    }
    // The tag that begins at `newTagStart` of the current stream against the one at `oldTagStart` of the other.
    // `skipFive` leaves out the id and the frame count of a video stream, which is patched at the end.
    bool CompareTagWithEarlier(int newTagStart, StreamId stream, int oldTagStart, bool skipId, bool skipFive);
    // 0 past the end of the stream.
    int GetTagCodeAt(StreamId stream, int position);
    CharacterId GetCharacterIdAt(StreamId stream, int position);
    VideoStreamExporter* GetVideoExporter(CharacterId id) const;
    // A rectangle filled with the picture, by default of its size and centred on the origin; 0 without pixels.
    CharacterId WriteBitmapShape(const std::shared_ptr<FillImage>& image, const std::optional<IntRect>& rect = {},
                                 CharacterId requestedId = kAutomaticId);

    // A definition written between these two ends up in front of the one in progress. EndNestedDefinition is
    // true when it ended the outermost one.
    void BeginNestedDefinition();
    bool EndNestedDefinition();
    void AppendNestedStreams();

    void WriteExportAssets(CharacterId id, const QString& identifier, const QString& className);
    void ExportAutoNamed(CharacterId id, const QString& className);
    void ExportButtonWrapper(CharacterId id);
    CharacterId WriteImportAssets(CharacterId id, const QString& url, const QString& name);
    void WriteImportTag(CharacterId id, const QString& url, const QString& name);
    CharacterId WriteLinkage(CharacterId id, const CHasAssetAttributes* linkage);

    // Timelines (writer/SwfFrames.cpp)
    void BeginDefineSprite(CharacterId id, int frameCount);
    void EndDefineSprite(bool showFrame);
    // For a caller that writes a sprite's tags itself.
    void EnterSprite() { ++m_spriteDepth; }
    void LeaveSprite() { --m_spriteDepth; }
    void WritePlaceObject2(const PlaceObjectFields& placement);
    void WriteRemoveObject2(int depth);
    void WriteSetBackgroundColor(const CColor& color);
    int WriteFrameActions();
    void BeginInitActionBlock(CharacterId spriteId);
    void EndInitActionBlock(CharacterId spriteId);
    void WriteDoInitAction(CharacterId spriteId);
    void WriteInitActions();
    void WriteShowFrame();
    void RecordFrameStart();
    // Moves the frames written so far, and before them their definitions, into the body; once per scene.
    void FlushFrame();
    int GetCurrentFrameNumber() const { return m_frameNumber; }

    void WriteStartSound(const SoundStart& start);
    void WriteStopSound(CharacterId soundId, bool withTag);

    // The file (Swf.cpp, writer/SwfOutputFile.cpp)
    void WriteSignature();
    // Writes the rest of the header and notes that the body starts here. The rate is in 8.8 fixed point.
    void WriteMovieHeader(const IntRect& frame, int frameRate, int frameCount);
    void FinishMovie();

private:
    struct OpenSprite {
        CMatrix3 matrix;
        CColorTransform colorTransform;
        ActionContext outerActions;
    };

    struct InitActions {
        ParkedActions parked; // the sprite's own actions; while its block is open, those of the outer list
        bool isOpen = false;
    };

    bool CheckOutputPlace();
    bool GenerateMovie();
    QByteArray PackMovie();
    bool WriteFile();
    void EstimateFileSize();

    void RegisterDefinition(CCharacter& character, CharacterOwner* owner);
    int WriteActionTag(TagCode code, std::optional<CharacterId> spriteId, QByteArrayView actions);
    void JoinStreams();

    MovieSource* m_movie = nullptr;
    SwfExportOptions m_options;
    PreviewMode m_previewMode = PreviewMode::Off;
    bool m_movieReady = false;
    bool m_measuring = false;
    bool m_writingObjectCode = false;
    bool m_exportPrepared = false;
    std::atomic<bool> m_cancelled = false;

    CharacterId m_lastId = 0;
    bool m_outOfIds = false;
    bool m_jpegTablesWritten = false;
    std::optional<int> m_preloadFrame;
    std::optional<StreamId> m_nestingSavedStream;
    std::map<QString, CharacterId> m_exportNames;
    std::map<std::pair<QString, QString>, CharacterId> m_imports;
    std::map<CharacterId, QString> m_namesById;

    int m_spriteDepth = 0;
    std::vector<OpenSprite> m_openSprites;
    std::map<CharacterId, InitActions> m_initActions;
    int m_frameNumber = 0;
    int m_frameAtLastFlush = 0;
    std::vector<int> m_unflushedFrameStarts;
    std::vector<int> m_bodyFrameStarts;
    // The body start, then per flush where its definitions and its frames start, then the file length.
    std::vector<int> m_sectionBoundaries;
    int m_bodyStart = 0;
    int m_fileLength = 0;
    qint64 m_writtenSize = 0;

    std::deque<const CZanvoObj*> m_replaceList;
    std::vector<std::shared_ptr<void>> m_keptObjects;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_states;
    std::map<CharacterId, std::unique_ptr<VideoStreamExporter>> m_videoExporters;
    std::shared_ptr<LiveObjects> m_liveObjects = std::make_shared<LiveObjects>();
};

} // namespace zanvo
