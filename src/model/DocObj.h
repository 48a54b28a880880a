#pragma once

#include "geometry/DoubleRect.h"
#include "model/ZanvoObj.h"
#include "model/document/DocumentObserver.h"
#include "model/document/EditState.h"
#include "model/library/ContentList.h"
#include "model/movie/ChangeReport.h"
#include "model/movie/MovieSettings.h"

#include <QStringList>

#include <atomic>
#include <optional>

namespace zanvo {

class CGraphicObj;
struct MovieArchiveState;
class CSymbolEditor;
class CTextObj;
class CZanvoDoc;
class UndoAssets;
struct CGuideLine;
class GuideFollowers;

// Holds the parameters of the HTML template.
class CExportSettingsObj : public CZanvoObj {
public:
    using CZanvoObj::CZanvoObj;
    void Serialize(CArchive& ar) override;
};

enum class PlayMode { Movie = 0, Scene = 1, Timeline = 2, Effect = 3, Frames = 4 };
enum class SelectToolMode { Transform = 0, Selection = 1, Perspective = 2 };

// What is going on with a movie right now. None of it is stored.
struct MovieActivity {
    // Objects are being copied through a memory archive (clipboard, drag, relinking).
    bool transferring = false;
    bool showProgress = true;
    bool generating = false;
    // Edits do not redraw each object; the stage is redrawn once afterwards.
    bool redrawSuppressed = false;
    bool playing = false;
    // The Expand command runs: a movie clip opens where it stands, whatever a double click would do.
    bool expandingInPlace = false;
    bool restartPreview = false;
    PlayMode previewMode = PlayMode::Movie;
    // Stops a load or an export; the only member that another thread may write.
    std::atomic<bool> cancelRequested = false;
};

// Names that an export collects for the page around the movie.
struct ExportedNames {
    QStringList anchors;
    QStringList fsCommands;
    QStringList urls;
    QStringList keywords;
};

// The root of a movie. Its children are the scenes; it also holds the library and the movie's settings.
class CDocObj : public CZanvoObj, public MovieSource {
public:
    // A movie without scenes. Without a document it has no undo and nobody observes it.
    explicit CDocObj(CZanvoDoc* document = nullptr);
    ~CDocObj() override;

    CZanvoDoc* GetDocument() const { return m_document; }
    void SetDocument(CZanvoDoc* document) { m_document = document; }
    void ResetMovie();
    CSceneObj* AddFirstScene();
    QString MakeNewSceneName() const;
    bool IsEmptyMovie() const;
    CZanvoObj* FindObjectById(const UObjectId& id);

    bool IsDocObj() const override { return true; }
    bool IsExpanded() const override { return true; }
    bool HasScriptScopeOwn() const override { return true; }
    bool CanHaveParent(const CZanvoObj*) const override { return false; }
    QString GetDisplayName() const override;
    std::vector<CZanvoObj*> GetOwnedLists() const override;
    CZanvoObj* GetCurrentChild() const override;
    bool GetNamedProperty(const QString& name, CZSValue& value) override;
    bool SetNamedProperty(const QString& name, const CZSValue& value) override;
    void NotifyContentChanged() override;
    void Invalidate() override { InvalidateStageView(); }

    // Storage.
    // A whole project file: header, movie and checksum. After a failed load the movie is empty.
    void Serialize(CArchive& ar) override;
    // The movie alone. Given a store of assets it is an undo snapshot, which holds large assets only by handle.
    void SerializeBody(CArchive& ar, UndoAssets* snapshot);
    bool IsSerializing() const { return m_serializing; }
    bool IsLoading() const { return m_loading; }
    bool IsUndoSnapshot() const { return m_snapshot != nullptr; }
    UndoAssets* GetUndoAssets() const { return m_snapshot; }
    // Tells the progress display how far the file has been read or written; throws when the user cancels.
    void StepArchiveProgress(CArchive& ar, const CZanvoObj& object);
    // The objects that step the progress of a store.
    int CountProgressSteps();
    static QString GetProgramCreator();
    // The movie the user is working on, for what belongs to no movie yet; null without one.
    static CDocObj* GetActive();
    static void SetActive(CDocObj* movie);
    const QString& GetCreatorVersion() const { return m_creator; }
    void SetCreatorVersion(const QString& creator) { m_creator = creator; }
    ChangeReport& GetChangeReport() { return m_changeReport; }
    void ClearChangeReport() { m_changeReport = {}; }
    void ShowChangeReport(const QString& path);
    void CheckLoadedMovie(const QString& path);

    // Properties and settings. No setter records undo.
    CDoublePoint GetMovieSize() const { return m_properties.size; }
    bool SetMovieSize(double width, double height);
    double GetFrameRate() const { return m_properties.frameRate; }
    void SetFrameRate(double rate);
    CColor GetBackgroundColor() const { return m_properties.background; }
    void SetBackgroundColor(const CColor& color) { m_properties.background = color; }
    bool GetStopAtEnd() const { return m_properties.stopAtEnd; }
    void SetStopAtEnd(bool stop) { m_properties.stopAtEnd = stop; }
    bool IsAspectLocked() const { return m_properties.aspectLocked; }
    void SetAspectLocked(bool locked) { m_properties.aspectLocked = locked; }
    void SetShowAllImages(bool show) { m_showAllImages = show; }
    double GetKeyframeSpacing() const { return m_keyframeSpacing; }
    void SetKeyframeSpacing(double pixels) { m_keyframeSpacing = pixels; }
    const GridSettings& GetGridSettings() const { return m_grid; }
    void SetGridSettings(const GridSettings& settings);

    const SwfExportSettings& GetSwfSettings() const { return m_swf; }
    void SetSwfSettings(const SwfExportSettings& settings);
    bool GetExposeSwf6Properties() const { return m_swf.exposeSwf6Properties; }
    void SetExposeSwf6Properties(bool on) { m_swf.exposeSwf6Properties = on; }
    void SetExposePhysicsProperties(bool on) { m_swf.physicsSupport = on; }
    // The SWF version to export: the user's choice, else the lowest that the movie's features allow.
    int GetMinimumPlayerVersion() const;
    int SetSwfVersion(int version);
    bool NeedsPlayer6(QString* reason = nullptr) const;
    bool IsSwfVersionSufficient(QString* reason = nullptr) const;

    const SoundExportSettings& GetSoundSettings() const { return m_sound; }
    // What encoding the movie's sound streams and videos has produced; none of it is saved.
    MediaCache& GetMediaCache() const { return *m_mediaCache; }
    void SetSoundSettings(const SoundExportSettings& settings);
    int ResolveSampleRate(int choice, const CMediaCore* leftOut = nullptr) const;
    int ResolveChannels(int choice, const CMediaCore* leftOut = nullptr) const;
    bool IsEightBitSound() const;

    const GifExportSettings& GetGifSettings() const { return m_gif; }
    void SetGifSettings(const GifExportSettings& settings);
    const RenderedOutputSettings& GetPngSettings() const { return m_png; }
    void SetPngSettings(const RenderedOutputSettings& settings);
    const AviExportSettings& GetAviSettings() const { return m_avi; }
    void SetAviSettings(const AviExportSettings& settings) { m_avi = settings; }
    const HtmlExportSettings& GetHtmlSettings() const { return m_html; }
    void SetHtmlSettings(const HtmlExportSettings& settings) { m_html = settings; }
    CExportSettingsObj& GetExportSettingsObj() { return m_templateParameters; }
    const std::vector<UploadEntry>& GetUploadList() const { return m_uploads; }
    void SetUploadList(std::vector<UploadEntry> uploads) { m_uploads = std::move(uploads); }

    // Exporting.
    MovieInfo GetMovieInfo() const override;
    int GetTotalFrameCount() const override;
    QString GetSceneName(int index) const override;
    bool IsReadyToGenerate() const override { return !m_loading; }
    void PrepareMovieExport(CSwf& swf) override;
    bool WriteSwfMovie(CSwf& swf, const MovieScope& scope) override;
    bool IsExporting() const { return m_exporting; }
    // False when an open symbol editor is in the way and the user keeps it open.
    bool SetExporting(bool exporting);
    bool HasChangedSinceExport() const { return m_changedSinceExport; }
    void SetExported() { m_changedSinceExport = false; }
    ExportedNames& GetExportedNames() { return m_exportedNames; }
    void AddNamedAnchor(const QString& name);
    void RecordFSCommand(const QString& command);
    void RecordUrl(const QString& url);

    // The library.
    CContentList& GetLibrary() { return m_library; }
    const CContentList& GetLibrary() const { return m_library; }
    // LibraryKind::None finds an item of any kind.
    CZanvoObj* FindLibraryItem(const QString& name, LibraryKind kind = LibraryKind::None) const;
    CSymbolObj* FindLibrarySymbol(const QString& name) const;
    CContentObj* FindLibraryMedia(const QString& name) const;
    // Returns the item that now stands for the object: itself under a free name, or an identical one.
    CZanvoObj* AddToLibrary(std::unique_ptr<CZanvoObj> object);
    CSymbolObj* AddSymbolToLibrary(std::unique_ptr<CSymbolObj> symbol);
    CSmartHandle<CSolidColor> FindLibraryColor(const QString& name) const;
    CSmartHandle<CGradient> FindLibraryGradient(const QString& name) const;
    CZanvoObj* MakeColorItem(CSmartHandle<CSolidColor> color, const QString& name);
    CZanvoObj* MakeGradientItem(CSmartHandle<CGradient> gradient, const QString& name);
    CSmartHandle<CBitsJPEG> FindLibraryImage(const QString& name) const;
    CZanvoObj* MakeImageItem(CSmartHandle<CBitsJPEG> bitmap, const QString& name);
    // The picture of new image fills and of objects that show nothing else; made on first use.
    const CSmartHandle<CBitsJPEG>& GetPlaceholderBitmap();
    // Every placed object whose chain of links ends at the symbol.
    std::vector<CSymbolObj*> FindInstancesOf(const CSymbolObj& symbol);
    void PropagateRefPoint(CSymbolObj& symbol, int code, CDoublePoint customPoint, bool instancesFirst);
    // The library symbol that holds the place, its working copy in the symbol editor counting as the symbol; null
    // for a place in the scenes.
    CZanvoObj* GetHoldingSymbol(const CZanvoObj& place) const;
    // Whether an instance of the named symbol, put at the place, would make a symbol show itself, directly or
    // through instances of other symbols.
    bool WouldHoldItself(const CZanvoObj& place, const QString& symbolName) const;
    // The same for every link within the object, which is to be put at the place.
    bool WouldHoldItself(const CZanvoObj& place, const CZanvoObj& object) const;
    // Whether the library symbol, under that name, would show itself through a link that names nothing yet.
    bool WouldShowItselfUnder(const CZanvoObj& symbol, const QString& name) const;
    CSceneObj* FindInsertTargetForSymbol(const QString& symbolName) const;
    // Unlinks every instance that makes a symbol show itself, as a damaged or hand-made file can hold, and lists it
    // in the change report. Returns how many were unlinked.
    int BreakSymbolCycles();

    // What is being edited. While the symbol editor is open it takes the place of the current scene.
    CSceneObj* GetCurrentScene() const;
    CSymbolObj* GetCurrentSymbol() const;
    CSceneObj* GetEditingTimeline() const;
    CSceneObj* GetEditingTimelineWithFrames() const;
    int GetCurrentTypeNameId() const;
    bool CanEditTimeline() const;
    // Scripts may be edited while the object that is current in the edited timeline, or that timeline, has nothing
    // read-only.
    bool AllowsScriptEdits() const;
    void MakeInstanceNameUnique(CZanvoObj& object) const;
    void ApplyDefaultTransformPoints();
    void ApplyOffsetToScenes(const CDoublePoint& offset);
    // Preview Frame: the stage shows the current frame, so that moving an object edits its effects. Never while
    // the movie plays or in the symbol editor.
    bool IsEditingInsideSymbol() const;
    void SetEditMode(bool previewFrame);
    // The mode of the select tool that the movie opens with; every change is remembered for the next movie.
    SelectToolMode GetSelectToolMode() const { return m_selectToolMode; }
    void SetSelectToolMode(SelectToolMode mode);
    // Selection mode, with the group that stood for a multiple selection let go.
    void SetSelectToolDefault();
    bool IsSubselecting() const;
    // The select tool is in Perspective mode, and the movie has taken that mode.
    bool IsPerspectiveActive() const;
    bool CanStartSelectionCommand() const;
    // Whether dragging a handle resizes the current object rather than scaling it.
    bool CanUseCurrentInMode() const;
    EditState& GetEditState() { return m_editState; }
    const EditState& GetEditState() const { return m_editState; }
    MovieActivity& GetActivity() { return m_activity; }
    const MovieActivity& GetActivity() const { return m_activity; }
    void EndDirectEditing();
    void CommitPendingTextEdit();
    // The hidden text whose style new texts and typed characters take; made on first use.
    CTextObj& GetScratchTextObj();
    CTextObj* FindScratchTextObj() const { return m_scratchText.get(); }
    // The hidden shape whose first line and fill new shapes take; made on first use.
    CGraphicObj& GetScratchGraphicObj();
    // Has the scratch text or shape look like the object: a text at its selection, a shape in its first styles.
    void PickUpStyleFrom(const CSymbolObj& object);
    // Follows the current text, unless the scratch text holds the style for what is typed next.
    void SyncScratchObjects();

    bool IsSymbolEditorOpen() const { return m_symbolEditor != nullptr; }
    CSymbolEditor* GetSymbolEditor() const { return m_symbolEditor.get(); }
    // The working copy of the library symbol that is being edited.
    CSymbolObj* GetEditedSymbol() const;
    // The working copy while the library symbol is open in the symbol editor, else null.
    CSymbolObj* GetEditedCopyOf(const CZanvoObj& librarySymbol) const;
    CSymbolObj* OpenInSymbolEditor(CSymbolObj& librarySymbol);
    // Writes the working copy back and returns the library symbol.
    CSymbolObj* CloseSymbolEditor();
    // Asks before closing an open symbol editor; false when it stays open.
    bool ConfirmCloseSymbolEditor();

    // The stage view.
    CMatrix3& GetMasterViewMatrix() { return m_viewMatrix; }
    CMatrix3 GetEditViewMatrix() const;
    void SetEditViewMatrix(const CMatrix3& matrix);
    CMatrix3 GetMatrixAtCurrentFrame() const override { return GetEditViewMatrix(); }
    // The part of the stage that the view last showed, in twips.
    const std::optional<CDoubleRect>& GetVisibleRect() const { return m_visibleRect; }
    void SetVisibleRect(const CDoubleRect& rect) { m_visibleRect = rect; }
    // Where new objects go: the centre of what the view shows, as a point of the view like those of the mouse.
    CDoublePoint GetInsertionPoint() const;

    // Guides belong to the whole movie or to the timeline being edited.
    CGuideLine* AddGuide(bool horizontal, double position, bool recordUndo, bool documentLevel);
    void RemoveGuide(int index, bool documentLevel, bool recordUndo);
    void RemoveAllGuides();
    CGuideLine* GetGuide(int index, bool documentLevel) const;
    int GetGuideCount(bool documentLevel) const;
    // While a guide is dragged with Snap to Guides on, the objects that lie on it go with it.
    void BeginGuideSnapDrag(int index, bool documentLevel);
    void MoveGuideSnappedObjects(int index, bool documentLevel) const;
    void EndGuideSnapDrag();

    // Undo and refreshing, all passed on to the document.
    bool RecordDocumentUndo(const QString& description) { return RecordUndo(description); }
    void DiscardLastUndoState();
    // For a run of changes that one state already covers, such as Replace All: objects record none of their own.
    void SetReplaceAllMode(bool on) { m_undoSuspended = on; }
    bool IsUndoSuspended() const { return m_undoSuspended; }
    // For a change that no undo state covers.
    void SetModified();
    // Redraws the object in every view; deep takes in the areas its children cover outside it.
    void InvalidateView(const CZanvoObj& object, bool deep = false);
    void InvalidateArea(const QRect& windowArea);
    void InvalidateStageView();
    void UpdateDocumentViews(ViewHint hint = ViewHint::None);
    void RefreshLive();
    void RefreshDocument();

protected:
    bool AcceptsChild(const CZanvoObj& child) const override { return child.IsSceneObj(); }
    bool NamesChildren() const override { return true; }
    QString MakeChildName(const CZanvoObj& child, const QString& wanted) const override;

private:
    friend class CZanvoDoc;

    static constexpr double kDefaultKeyframeSpacing = 10.0;

    int SerializeRecord(CArchive& ar);
    void SerializeSettings(CArchive& ar);
    void SerializeGuides(CArchive& ar);
    void SerializeSymbolEditor(CArchive& ar);
    void FinishLoading(int version, const MovieArchiveState& state);
    std::unique_ptr<CSymbolObj> TakeEditedSymbol();
    CSymbolObj* WriteBackToLibrary(std::unique_ptr<CSymbolObj> edited);
    void DropSymbolEditor();
    void NoteChange();
    std::vector<SoundFormat> CollectSoundFormats(const CMediaCore* leftOut) const;

    CZanvoDoc* m_document = nullptr;
    CContentList m_library;
    CExportSettingsObj m_templateParameters;
    std::unique_ptr<CSymbolEditor> m_symbolEditor;
    // The library symbol that the editor's working copy was made from, and its name at that time.
    UObjectId m_editedSymbolId{true};
    QString m_editedSymbolName;
    std::vector<std::unique_ptr<CGuideLine>> m_guides;
    std::unique_ptr<GuideFollowers> m_guideSnapFollowers;

    MovieProperties m_properties;
    GridSettings m_grid;
    SwfExportSettings m_swf;
    CSmartHandle<CBitsJPEG> m_placeholderBitmap;
    SoundExportSettings m_sound;
    std::unique_ptr<MediaCache> m_mediaCache;
    GifExportSettings m_gif;
    RenderedOutputSettings m_png;
    AviExportSettings m_avi;
    HtmlExportSettings m_html;
    std::vector<UploadEntry> m_uploads;
    CMatrix3 m_viewMatrix;
    double m_keyframeSpacing = kDefaultKeyframeSpacing;
    bool m_showAllImages = true;
    bool m_previewFrame = false;
    SelectToolMode m_selectToolMode;
    QString m_creator;

    EditState m_editState;
    std::shared_ptr<CTextObj> m_scratchText;
    std::shared_ptr<CGraphicObj> m_scratchGraphic;
    MovieActivity m_activity;
    ExportedNames m_exportedNames;
    ChangeReport m_changeReport;
    std::optional<CDoubleRect> m_visibleRect;
    UndoAssets* m_snapshot = nullptr;
    mutable std::optional<int> m_derivedSwfVersion;
    bool m_serializing = false;
    bool m_loading = false;
    bool m_exporting = false;
    bool m_closingSymbolEditor = false;
    bool m_undoSuspended = false;
    bool m_changedSinceExport = true;
};

// Makes the object the only selected one; without an object, clears the selection within the current scene.
void SelectObject(CDocObj& movie, CZanvoObj* object);
// Selects those of the objects that share the first one's parent.
void SelectObjectList(std::span<CZanvoObj* const> objects);
// Finds a scene by name, or by a placeholder such as "<next scene>" taken from the scene that holds `from`.
CSceneObj* FindSceneByName(const CZanvoObj& from, const QString& name);

} // namespace zanvo
