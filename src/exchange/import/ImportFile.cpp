/*
 * Imports a file into an open movie, choosing the importer from the requested type and the file
 * extension. ImportFile empties the movie's change report, lets RunImporter dispatch, and shows
 * the collected corrections only after a full success. A movie file is loaded into a temporary
 * document, reduced to the selected scenes and passed to MergeMovie, which InsertComponentMovie
 * also uses. There the library clashes are planned first, without touching either document, and
 * carried out inside one undo step, after which the scenes are appended or packed into a
 * container. Scripted callers pass empty dialog callbacks, and the code then takes stored or
 * computed answers instead.
 */
#include "exchange/import/Import.h"
#include "exchange/import/ImportSupport.h"
#include "model/DocObj.h"
#include "model/editing/InsertCommands.h"
#include "model/editing/UndoStep.h"
#include "model/movie/CopyNames.h"
#include "model/storage/ProjectFile.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/SpriteObj.h"
#include "platform/CommonTexts.h"
#include "platform/Prompts.h"
#include "swf/reports/ReportText.h"
#include "text/TextObj.h"

#include <QFileInfo>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_INSERT_ZVO, 0, "Insert ZVO drawing");

// The media readers take any container that the general decoder knows: the filters list the common ones, and
// every file besides.
ZANVO_TEXT(IDS_FILTER_SOUND, 7029,
           "All Audio Files|*.wav;*.mp3;*.mpa;*.mp2;*.wma;*.au;*.aif;*.aiff;*.snd;*.ogg;*.oga;*.opus;*.flac;*.m4a;"
           "*.aac|Wave Files (*.wav)|*.wav|MPEG Audio Files (*.mp3)|*.mp3;*.mpa;*.mp2|Windows Media Audio Files "
           "(*.wma)|*.wma|Other Audio Files|*.au;*.aif;*.aiff;*.snd;*.ogg;*.oga;*.opus;*.flac;*.m4a;*.aac|All Files "
           "(*.*)|*.*||");
ZANVO_TEXT(IDS_FILTER_VIDEO, 7461,
           "All Video Files|*.flv;*.avi;*.mov;*.moov;*.qt;*.gif;*asf;*.mpg;*.mpeg;*.m1v;*.asf;*.wmv;*.wm;*.mp4;*.m4v;"
           "*.mkv;*.webm;*.ogv;*.3gp|Flash Video Files (*.flv)|*.flv|AVI Files (*.avi)|*.avi|Quicktime Video Files "
           "(*.mov;*.qt)|*.mov;*.moov;*.qt|Animated GIF Files (*.gif)|*.gif|MPEG Video Files (*.mpg;*.mpeg)|*.mpg;"
           "*.mpeg;*.m1v|MPEG-4 Video Files (*.mp4;*.m4v)|*.mp4;*.m4v|Windows Media Video Files (*.wmv;*.asf)|*.asf;"
           "*.wmv;*.wm|Other Video Files|*.mkv;*.webm;*.ogv;*.3gp|All Files (*.*)|*.*||");
ZANVO_TEXT(IDS_FILTER_IMAGE, 7256,
           "All Image Files|*.bmp; *.dib; *.gif; *.jpg; *.jif; *.jpe; *.jpeg; *.png|Bitmap Files "
           "(*.bmp;*.dib)|*.bmp;*.dib|GIF Files (*.gif)|*.gif|JPEG Files (*.jpg;*.jpeg)|*.jpg;*.jif;*.jpe;*.jpeg|PNG "
           "Files (*.png)|*.png||");
ZANVO_TEXT(IDS_FILTER_ANIMATION, 7136,
           "All Animation Files|*.zvo;*.swf;*.exe;*.gif|Zanvo Movie Files (*.zvo)|*.zvo|Flash Movie Files "
           "(*.swf)|*.swf|Projectors (*.exe)|*.exe|GIF Animation Files (*.gif)|*.gif||");
ZANVO_TEXT(IDS_FILTER_VECTOR, 7507, "All Vector Files|*.wmf;*.emf|Metafile Files (*.wmf;*.emf)|*.wmf;*.emf||");
ZANVO_TEXT(IDS_FILTER_TEXT, 7509, "Plain Text Files (*.txt)|*.txt||");
ZANVO_TEXT(IDS_TITLE_SOUND, 7481, "Insert Sound");
ZANVO_TEXT(IDS_TITLE_VIDEO, 7480, "Insert Video");
ZANVO_TEXT(IDS_TITLE_IMAGE, 7482, "Insert Image");
ZANVO_TEXT(IDS_TITLE_ANIMATION, 7564, "Insert Animation");
ZANVO_TEXT(IDS_TITLE_VECTOR, 7342, "Insert Vector");
ZANVO_TEXT(IDS_TITLE_TEXT, 7506, "Insert Text");

// The first placeholder takes the component's version and the second the movie's, in the order
// InsertComponentMovie passes them.
ZANVO_TEXT(IDS_COMPONENT_VERSION, 6071,
           "The component requires export to SWF%1!d!, but the movie exports to SWF%2!d!.");
ZANVO_TEXT(IDS_COMPONENT_SWF6, 6248,
           "The component requires that SWF6 properties be exposed, but the movie does not expose them.");
ZANVO_TEXT(IDS_COMPONENT_PHYSICS, 6245,
           "The component requires that Physics properties be exposed, but the movie does not expose them.");
ZANVO_TEXT(IDS_COMPONENT_INCOMPATIBLE, 6246,
           "This component was saved with settings which are incompatible with the current movie.");
ZANVO_TEXT(IDS_COMPONENT_ADJUST, 6247, "Do you want the movie's settings updated accordingly?");
ZANVO_TEXT(IDS_UNDO_ADJUST_FOR_COMPONENT, 0, "Adjust settings for insert incompatible component");
ZANVO_TEXT(IDS_CONTENT_NAME_USED, 6192, "Content with the name '%1' already exists. Please choose a different name");

// Loading and saving the options must use the same section, or the choices made in the dialog
// would not come back at the next import.
constexpr QStringView kMovieSection = u"InsertZVO";

// What becomes of one library item of the imported movie.
struct MergeStep {
    // Belongs to the library of the loaded movie until MergeLibrary moves it. The plan keeps plain
    // pointers, so neither library may lose items between planning and merging.
    CZanvoObj* item;
    // The item of the receiving movie that holds the name, or null when the name is free.
    CZanvoObj* clashing = nullptr;
    // True only when both items have exactly the same class, which is the condition for
    // overwriting.
    bool sameKind = false;
    // Stays empty for an item without a clash. During planning it is also empty for clashes left
    // to the blanket overwrite answer, until the last loop fills them in.
    std::optional<ConflictAnswer::Action> action;
    // Goes to the imported or the existing item, depending on the action; unused for an overwrite.
    QString newName;
};

// typeid compares the exact dynamic classes, so an object of a derived class does not count as the
// same kind as one of its base class.
bool IsSameClass(const CZanvoObj& a, const CZanvoObj& b)
{
    return typeid(a) == typeid(b);
}

// Asks about each clash by name, in library order. Nothing when the user cancels.
std::optional<std::vector<MergeStep>> PlanLibraryMerge(const CDocObj& movie, const CDocObj& loaded,
                                                       const ImportDialogs& dialogs)
{
    // Nothing is renamed or removed while planning. A cancel halfway through the questions
    // therefore leaves both libraries as they were.
    std::vector<MergeStep> steps;
    bool alwaysOverwrite = false;
    // Names given out so far in this plan. They are not yet set on any item, so a library lookup
    // alone would let two items receive the same new name.
    QStringList chosenNames;
    for (CZanvoObj* item : loaded.GetLibrary().ChildrenOf()) {
        MergeStep& step = steps.emplace_back(MergeStep{item});
        // An item of the same library kind is preferred, as it may be overwritten. If that lookup
        // finds none of the same class, whichever item holds the name counts as the clash, and
        // only renaming can settle it.
        CZanvoObj* same = movie.FindLibraryItem(item->GetName(), item->GetLibraryKind());
        step.clashing = same && IsSameClass(*same, *item) ? same : movie.FindLibraryItem(item->GetName());
        if (!step.clashing)
            continue;
        step.sameKind = IsSameClass(*step.clashing, *item);
        // The blanket answer covers only clashes of the same kind; one between different kinds is
        // still asked about. Once given, the answer stays, because the branch that could change it
        // is reached only by clashes skipped here.
        if (step.sameKind && alwaysOverwrite)
            continue;
        // Without a dialog even a clash of the same kind is renamed, so an unattended import never
        // replaces an existing item.
        if (!dialogs.resolveConflict) {
            // The imported item takes a free name, and its instances follow it.
            const QString name = MakeFreeName(item->GetName(), item->IsSymbolObj(), [&](const QString& candidate) {
                // A candidate must be free in three places: the receiving library, the library
                // still to be moved, and the names already handed out by this plan.
                return movie.FindLibraryItem(candidate) || loaded.GetLibrary().FindItem(candidate) ||
                       chosenNames.contains(candidate, Qt::CaseInsensitive);
            });
            step.action = ConflictAnswer::Action::RenameImported;
            step.newName = name;
            chosenNames.append(name);
            continue;
        }
        // Overwriting is proposed only where it is possible; for different kinds the proposal
        // starts at renaming the imported item.
        ConflictAnswer proposal{step.sameKind ? ConflictAnswer::Action::Overwrite
                                              : ConflictAnswer::Action::RenameImported,
                                item->GetName(), alwaysOverwrite};
        // Repeats until the answer is usable or the user cancels the whole import.
        for (;;) {
            const std::optional<ConflictAnswer> answer =
                dialogs.resolveConflict({item->GetName(), step.sameKind, alwaysOverwrite}, proposal);
            if (!answer)
                return std::nullopt;
            // A refused answer becomes the next proposal, so the dialog opens again with what the
            // user entered.
            proposal = *answer;
            if (answer->action == ConflictAnswer::Action::Overwrite && step.sameKind) {
                alwaysOverwrite = answer->alwaysOverwrite;
                step.action = answer->action;
                break;
            }
            // Spaces around the name do not count, so a name made only of spaces is refused as
            // empty.
            const QString name = answer->newName.trimmed();
            if (name.isEmpty()) {
                ShowError(IDS_CONTENT_NAME_EMPTY);
            } else if (movie.FindLibraryItem(name) || loaded.GetLibrary().FindItem(name) ||
                       chosenNames.contains(name, Qt::CaseInsensitive)) {
                ShowError(IDS_CONTENT_NAME_USED(name));
            } else {
                // An overwrite answer can get here only when the kinds differ. It is then taken as
                // renaming the imported item, using the name that has just been checked.
                step.action = answer->action == ConflictAnswer::Action::Overwrite
                                  ? ConflictAnswer::Action::RenameImported
                                  : answer->action;
                step.newName = name;
                chosenNames.append(name);
                break;
            }
        }
    }
    // Gives the overwrite action to the clashes passed over after the blanket answer. Explicit
    // answers are kept, since only steps without an action are changed.
    for (MergeStep& step : steps) {
        if (step.clashing && step.sameKind && !step.action && alwaysOverwrite)
            step.action = ConflictAnswer::Action::Overwrite;
    }
    return steps;
}

// Moves the library of the loaded movie into this one. Run inside the import's undo step, since items may go.
void MergeLibrary(CDocObj& movie, CDocObj& loaded, const std::vector<MergeStep>& steps)
{
    // All clashes are settled before the first imported item moves across, so the names are free
    // when the items arrive. A step without an action matches none of the branches, because an
    // empty optional equals no value.
    for (const MergeStep& step : steps) {
        using Action = ConflictAnswer::Action;
        if (step.action == Action::Overwrite)
            movie.GetLibrary().RemoveChildAt(movie.GetLibrary().GetChildPosition(step.clashing));
        else if (step.action == Action::RenameImported)
            step.item->SetName(step.newName);
        else if (step.action == Action::RenameExisting)
            step.clashing->SetName(step.newName);
    }
    while (loaded.GetLibrary().HasChildren())
        movie.AddToLibrary(loaded.GetLibrary().RemoveChildAt(0));
    // Replaced items and shared namesakes can close a cycle between the two movies' symbols.
    movie.BreakSymbolCycles();
}

// None leads to the unreadable file message. Media stands for the general sound and video readers,
// which RunImporter tells apart by the requested type.
enum class Importer { None, Swf, Movie, Gif, Text, Metafile, Image, Media };

// The extensions are compared exactly, so they must be written in lower case and without the dot,
// as RunImporter supplies them.
struct ImporterRow {
    ImportType type;
    std::initializer_list<QStringView> extensions;
    Importer importer;
};

// The first row that fits wins; a row fits its own type and Any.
const ImporterRow kImporters[] = {
    {ImportType::Animation, {u"swf", u"exe"}, Importer::Swf},
    {ImportType::Animation, {u"zvo", u"zbk"}, Importer::Movie},
    {ImportType::Animation, {u"gif"}, Importer::Gif},
    {ImportType::Text, {u"txt"}, Importer::Text},
    {ImportType::Vector, {u"wmf", u"emf"}, Importer::Metafile},
    {ImportType::Image, {u"bmp", u"dib", u"jpg", u"jif", u"jpe", u"jpeg", u"png"}, Importer::Image},
    {ImportType::Image, {u"gif"}, Importer::Gif},
};

// Falls back to the media readers only for Any, Video and Sound. For example, "gif" with Any stops
// at the Animation row, "gif" with Video fits no row and goes to Media, and "mp3" with Image gives
// None.
Importer ChooseImporter(ImportType type, const QString& extension)
{
    for (const ImporterRow& row : kImporters) {
        if ((type == row.type || type == ImportType::Any) &&
            std::ranges::any_of(row.extensions, [&](QStringView known) { return known == extension; }))
            return row.importer;
    }
    return type == ImportType::Any || type == ImportType::Video || type == ImportType::Sound ? Importer::Media
                                                                                             : Importer::None;
}

} // namespace

QString GetUnreadableFileMessage()
{
    return IDS_UNREADABLE_FILE;
}

// Any has no filter of its own and yields an empty string.
QString GetImportFilter(ImportType type)
{
    switch (type) {
    case ImportType::Sound: return IDS_FILTER_SOUND;
    case ImportType::Video: return IDS_FILTER_VIDEO;
    case ImportType::Image: return IDS_FILTER_IMAGE;
    case ImportType::Animation: return IDS_FILTER_ANIMATION;
    case ImportType::Vector: return IDS_FILTER_VECTOR;
    case ImportType::Text: return IDS_FILTER_TEXT;
    case ImportType::Any: break;
    }
    return {};
}

// Finds the filter whose lists contain the extension of the given file. Video is searched first,
// so "gif", which is in both the video and the image lists, returns the video filter.
QString GetMediaFilterFor(const QString& path)
{
    const QString extension = "." + QFileInfo(path).suffix().toLower();
    for (const QString& filter : {IDS_FILTER_VIDEO(), IDS_FILTER_SOUND(), IDS_FILTER_IMAGE()}) {
        // The separator after the extension prevents partial hits: ".mp" is not found in "*.mp3;".
        // A file without an extension searches for a lone dot before a separator, finds none and
        // gets the general filter.
        if (filter.contains(extension + ";") || filter.contains(extension + "|"))
            return filter;
    }
    return "*.*|*.*||";
}

QString GetImportTitle(ImportType type)
{
    switch (type) {
    case ImportType::Sound: return IDS_TITLE_SOUND;
    case ImportType::Video: return IDS_TITLE_VIDEO;
    case ImportType::Image: return IDS_TITLE_IMAGE;
    case ImportType::Animation: return IDS_TITLE_ANIMATION;
    case ImportType::Vector: return IDS_TITLE_VECTOR;
    case ImportType::Text: return IDS_TITLE_TEXT;
    case ImportType::Any: break;
    }
    return {};
}

// Until MergeMovie runs, the receiving movie gains nothing but entries in its change report, so
// the early returns need no undo.
ImportOutcome ImportMovieFile(CDocObj& movie, const QString& path, bool toLibrary, const ImportDialogs& dialogs)
{
    // Lives only for this call, so whatever the import keeps must have gone over to the receiving
    // movie before the return.
    CDocObj loaded;
    if (LoadProjectFile(loaded, path).status != ProjectFileResult::Status::Done)
        return ImportOutcome::Failure(GetUnreadableFileMessage());
    // Corrections made while the other movie was read are reported as this import's.
    const ChangeReport& found = loaded.GetChangeReport();
    for (int index = 0; index < found.GetFontSubstitutionCount(); ++index) {
        const auto [wanted, used] = *found.GetFontSubstitution(index);
        movie.GetChangeReport().AddFontSubstitution(wanted, used);
    }
    for (const auto list : {&ChangeReport::renamedVariables, &ChangeReport::renamedObjects,
                            &ChangeReport::changedScripts, &ChangeReport::unlinkedInstances}) {
        const ChangeReport::Changes& changes = found.*list;
        ChangeReport::Changes& into = movie.GetChangeReport().*list;
        into.insert(into.end(), changes.begin(), changes.end());
    }
    // A movie without scenes ends here, ahead of the library merge, so its library items are not
    // brought over either.
    const int sceneCount = loaded.GetChildCount();
    if (sceneCount == 0)
        return ImportOutcome::Made(nullptr);
    // The stored choices come first, then the library case forces a movie clip. The forced value
    // does not replace the remembered one, because saving is told about toLibrary as well.
    MovieImportOptions options = LoadMovieImportOptions(kMovieSection.toString());
    if (toLibrary)
        options.combine = CombineMode::MovieClip;
    // Preselects every scene, which is what a run without a dialog imports.
    options.selected = AllIndexes(sceneCount);
    if (dialogs.movieOptions) {
        MovieImportChoice choice{MovieImportChoice::Kind::Movie, toLibrary, false, {}, sceneCount};
        const CDoublePoint size = loaded.GetMovieSize();
        choice.report = IDS_REPORT_FILENAME(QFileInfo(path).completeBaseName()) +
                        IDS_REPORT_FRAME_SIZE(std::lround(size.x), std::lround(size.y)) +
                        FormatFrameRateLine(loaded.GetFrameRate()) + loaded.GetTypeDisplayName(0);
        for (const CSceneObj* scene : loaded.ChildrenOf<CSceneObj>())
            choice.names.append(scene->GetName());
        if (!dialogs.movieOptions(choice, options))
            return ImportOutcome::Cancel();
        // Reached only when the dialog was accepted, so cancelling leaves the stored options
        // unchanged.
        SaveMovieImportOptions(kMovieSection.toString(), options, toLibrary);
    }
    // The binary search below needs ascending indexes, and the dialog may have left them in
    // another order.
    std::ranges::sort(options.selected);
    if (options.selected.empty())
        return ImportOutcome::Cancel();
    // Removing from the end keeps the lower indexes valid. With four scenes and 0 and 2 selected,
    // scene 3 goes first and then scene 1, and neither removal shifts a scene still to be checked.
    for (int index = sceneCount - 1; index >= 0; --index) {
        if (!std::ranges::binary_search(options.selected, index))
            loaded.RemoveChildAt(index);
    }
    return MergeMovie(movie, loaded, QFileInfo(path).completeBaseName(), options, dialogs, toLibrary);
}

// Uses up the loaded movie: its library is emptied into the receiving one, and its scenes supply
// the new content. The caller should treat it as spent afterwards.
ImportOutcome MergeMovie(CDocObj& movie, CDocObj& loaded, const QString& name, const MovieImportOptions& options,
                         const ImportDialogs& dialogs, bool toLibrary)
{
    // The questions come before the undo step is opened, so a cancel changes nothing in the movie.
    const std::optional<std::vector<MergeStep>> merge = PlanLibraryMerge(movie, loaded, dialogs);
    if (!merge)
        return ImportOutcome::Cancel();
    // Lasts until the function returns, so the library changes and the inserted content are undone
    // as one.
    const UndoStep step(movie, IDS_UNDO_INSERT_ZVO);
    MergeLibrary(movie, loaded, *merge);
    // The frame is in twips, twenty to each unit of the movie size: 550 by 400 becomes 11000 by
    // 8000.
    const IntRect frame{0, 0, int(std::lround(loaded.GetMovieSize().x * 20)),
                        int(std::lround(loaded.GetMovieSize().y * 20))};
    // A library import cannot become scenes, so it takes the container path even if the options
    // say otherwise.
    if (options.combine == CombineMode::Scene && !toLibrary) {
        movie.DeselectAll();
        CSceneObj* last = nullptr;
        for (const CSceneObj* source : loaded.ChildrenOf<CSceneObj>()) {
            auto scene = std::make_unique<CSceneObj>(&movie);
            // A scene whose content cannot be taken is dropped, and the others are still imported.
            if (!scene->TakeContentFrom(*source))
                continue;
            scene->SetName(source->GetName());
            if (options.includeBackground)
                AddBackgroundRect(*scene, frame, loaded.GetBackgroundColor());
            // Ownership passes to the movie here; the returned pointer is what remains usable
            // after the move.
            last = movie.AppendChild(std::move(scene));
            last->RefreshGraphicShapes(true);
        }
        if (last)
            movie.SelectChildObject(last);
        // Several scenes may have been added, so no single object is reported.
        return ImportOutcome::Made(nullptr);
    }
    // With no open timeline there is nowhere to place the content, though the library has been
    // merged by now. A library import goes on, with the movie itself as parent.
    CSymbolObj* owner = GetTimelineOwner(movie);
    if (!owner && !toLibrary)
        return ImportOutcome::Made(nullptr);
    CZanvoObj* parent = owner ? static_cast<CZanvoObj*>(owner) : &movie;
    std::unique_ptr<CSymbolObj> container;
    // Only a clip can carry a mask, so the masked option has no effect on a group.
    const bool asClip = options.combine == CombineMode::MovieClip || toLibrary;
    if (asClip) {
        auto clip = std::make_unique<CSpriteObj>(parent);
        clip->SetShowFirstFrame(true);
        clip->SetMasked(options.masked);
        container = std::move(clip);
    } else {
        container = std::make_unique<CSymbolObj>(parent);
    }
    container->SetName(name);
    if (options.includeBackground)
        AddBackgroundRect(*container, frame, loaded.GetBackgroundColor());
    if (asClip && options.masked)
        AddMaskRect(*container, frame);
    if (!container->ReplaceBy(loaded))
        return ImportOutcome::Failure(GetUnreadableFileMessage());
    // Null means that the container was empty or could not be placed; both are reported as a
    // failure.
    CSymbolObj* placed = PlaceImportedContainer(movie, std::move(container), toLibrary);
    return placed ? ImportOutcome::Made(placed) : ImportOutcome::Failure(GetUnreadableFileMessage());
}

// Returns the placed clip, or null if nothing was inserted. A refusal to adjust the settings does
// not stop the insertion.
CSymbolObj* InsertComponentMovie(CDocObj& movie, CDocObj& component, std::optional<CDoublePoint> position)
{
    QStringList incompatible;
    const int needed = component.GetMinimumPlayerVersion();
    const int exported = movie.GetMinimumPlayerVersion();
    if (needed > exported)
        incompatible.append(IDS_COMPONENT_VERSION(needed, exported));
    // Only what the component needs and the movie lacks is reported. A property exposed by the
    // movie alone is no conflict.
    const bool needsSwf6 = component.GetExposeSwf6Properties() && !movie.GetExposeSwf6Properties();
    if (needsSwf6)
        incompatible.append(IDS_COMPONENT_SWF6);
    const bool needsPhysics = component.GetSwfSettings().physicsSupport && !movie.GetSwfSettings().physicsSupport;
    if (needsPhysics)
        incompatible.append(IDS_COMPONENT_PHYSICS);
    // The adjustment and the insertion are undone together.
    std::optional<UndoStep> adjusting;
    if (!incompatible.isEmpty() &&
        AskYesNo(IDS_COMPONENT_INCOMPATIBLE + u'\n' + incompatible.join(u'\n') + u"\n\n"_qs + IDS_COMPONENT_ADJUST)) {
        // Created only after a yes, and kept alive to the end of the function so that it encloses
        // the undo step opened by MergeMovie.
        adjusting.emplace(movie, IDS_UNDO_ADJUST_FOR_COMPONENT);
        // Each setting is changed only if it was among the reported conflicts. A movie at version
        // 8 is not lowered for a component that needs 6.
        if (needed > exported)
            movie.SetSwfVersion(needed);
        if (needsSwf6)
            movie.SetExposeSwf6Properties(true);
        if (needsPhysics)
            movie.SetExposePhysicsProperties(true);
    }
    MovieImportOptions options;
    options.combine = CombineMode::MovieClip;
    // The empty dialogs mean that clashing library items are renamed without a question.
    const ImportOutcome merged = MergeMovie(movie, component, component.GetName(), options, {}, false);
    if (!merged.succeeded || !merged.object)
        return nullptr;
    CSymbolObj* inserted = merged.object;
    inserted->SetExpanded(false);
    movie.MakeInstanceNameUnique(*inserted);
    if (position)
        inserted->MoveRefPointTo(*position);
    return inserted;
}

namespace {

// The suffix is what follows the last dot, in lower case, so "clip.old.GIF" is handled as "gif".
ImportOutcome RunImporter(CDocObj& movie, ImportType type, bool toLibrary, const QString& path,
                          const ImportDialogs& dialogs)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    switch (ChooseImporter(type, extension)) {
    case Importer::Swf: return ImportSwf(movie, path, toLibrary, dialogs);
    case Importer::Movie: return ImportMovieFile(movie, path, toLibrary, dialogs);
    case Importer::Gif: return ImportGif(movie, path, toLibrary, dialogs);
    case Importer::Metafile: return ImportMetafile(movie, path, toLibrary, dialogs);
    case Importer::Image: return ImportImage(movie, path, toLibrary);
    case Importer::Text: {
        CTextObj* text = InsertTextFile(movie, path, toLibrary);
        // A text put into the library is a success without an object on the timeline, while a null
        // from the reader is a failure.
        return text ? ImportOutcome::Made(toLibrary ? nullptr : text)
                    : ImportOutcome::Failure(GetUnreadableFileMessage());
    }
    case Importer::Media:
        // Only an explicit Sound request reaches the sound reader. With Any, an "mp3" file goes to
        // InsertVideo.
        return type == ImportType::Sound ? InsertSound(movie, path, toLibrary)
                                         : InsertVideo(movie, path, toLibrary, dialogs);
    case Importer::None: break;
    }
    return ImportOutcome::Failure(GetUnreadableFileMessage());
}

} // namespace

ImportOutcome ImportFile(CDocObj& movie, ImportType type, bool toLibrary, const QString& path,
                         const ImportDialogs& dialogs)
{
    // Importers add to the report as they run, so entries left from an earlier import must go
    // first.
    movie.ClearChangeReport();
    const ImportOutcome outcome = RunImporter(movie, type, toLibrary, path, dialogs);
    // What the import had to correct, such as names and fonts.
    if (outcome.succeeded && !outcome.cancelled && !outcome.nullOk)
        movie.ShowChangeReport(path);
    else
        movie.ClearChangeReport();
    return outcome;
}

} // namespace zanvo
