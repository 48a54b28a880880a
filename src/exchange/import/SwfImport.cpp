/*
 * Turns a SWF movie, or the movie carried inside a projector, into a scene, a clip or a group of
 * the open document. ImportSwf runs in a fixed order: parse into a CSwfFile, ask for options, cut
 * the timeline down to the chosen frames, and then open the undo step and build. The frames handed
 * to AddFramesFromImport hold callbacks into the builder and raw pointers into the file's records,
 * so both have to live until that call returns.
 */
#include "exchange/import/Import.h"
#include "exchange/import/ImportSupport.h"
#include "exchange/import/SwfObjects.h"
#include "model/DocObj.h"
#include "model/editing/UndoStep.h"
#include "model/output/SWFObj.h"
#include "model/structure/ImportedFrame.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/SpriteObj.h"
#include "platform/Prompts.h"
#include "shapes/metafile/SwfFile.h"
#include "swf/reader/SwfArchive.h"

#include <QFileInfo>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNDO_INSERT_SWF, 0, "Insert SWF drawing %1");

constexpr QStringView kSwfSection = u"InsertSWF";

// Removes the frames that were not chosen, from the last to the first.
void KeepFrames(CDefineSprite& timeline, const std::vector<int>& selected)
{
    // Going backwards keeps the indexes still to be tested valid. With five frames and {0, 3}
    // selected, frames 4, 2 and 1 go, in that order. The binary search needs the selection in
    // rising order.
    for (int index = timeline.GetFrameCount() - 1; index >= 0; --index) {
        if (!std::ranges::binary_search(selected, index))
            timeline.RemoveFrame(index);
    }
}

// Starts from the stored options and lets the dialog change them. An empty result means the user
// declined; with no dialog given, the stored options are used with every frame selected.
std::optional<MovieImportOptions> AskOptions(const CImportReport& file, bool toLibrary, bool opening,
                                             const ImportDialogs& dialogs, int frameCount)
{
    MovieImportOptions options = LoadMovieImportOptions(kSwfSection.toString());
    if (toLibrary)
        options.combine = CombineMode::MovieClip;
    // The selection always starts as all frames of this movie, since indexes stored for another
    // one would mean nothing here.
    options.selected = AllIndexes(frameCount);
    if (dialogs.movieOptions) {
        const MovieImportChoice choice{MovieImportChoice::Kind::Swf, toLibrary, opening || dialogs.opening,
                                       file.GetReport(), frameCount};
        if (!dialogs.movieOptions(choice, options))
            return std::nullopt;
        // Reached only after the dialog was accepted, so declined choices are not stored.
        SaveMovieImportOptions(kSwfSection.toString(), options, toLibrary);
    }
    // KeepFrames searches this list by halves, and the dialog may return it in any order.
    std::ranges::sort(options.selected);
    return options;
}

} // namespace

ImportOutcome ImportSwf(CDocObj& movie, const QString& path, bool toLibrary, const ImportDialogs& dialogs, bool opening)
{
    const QString title = QFileInfo(path).completeBaseName();
    CSymbolObj* owner = GetTimelineOwner(movie);
    // A missing timeline owner is an obstacle only when placing on the timeline; a library import
    // goes on without one.
    if (!owner && !toLibrary)
        return ImportOutcome::Failure(GetUnreadableFileMessage());

    CSwfFile file(&movie);
    file.SetShowsProgress(movie.GetActivity().showProgress);
    bool read = false;
    if (QFileInfo(path).suffix().compare(u"exe", Qt::CaseInsensitive) == 0) {
        // A projector carries its movie after the player.
        CSWFObj projector;
        if (projector.LoadExecutable(path) > 0) {
            CSwfArchive archive(projector.GetMovieBytes(), &movie, path);
            read = file.ReadSwfTags(archive);
        }
    } else {
        read = file.ReadSwfFile(path);
    }
    CDefineSprite& timeline = file.GetTimeline();
    // A file that was read but holds no frames succeeds with nothing made. The result of the read
    // counts only here: if some frames came out, the import goes on with them.
    if (timeline.GetFrameCount() == 0)
        return read ? ImportOutcome::Made(nullptr) : ImportOutcome::Failure(GetUnreadableFileMessage());

    const std::optional<MovieImportOptions> options =
        AskOptions(file, toLibrary, opening, dialogs, timeline.GetFrameCount());
    if (!options)
        return ImportOutcome::Cancel();
    if (options->selected.empty())
        return ImportOutcome::Cancel();
    KeepFrames(timeline, options->selected);

    const IntRect frame = file.GetFrameRect();
    const CColor background = file.GetCharacterMap().GetBackgroundColor();
    SwfObjectBuilder builder(file.GetCharacterMap(), file.GetVersion(),
                             {options->importActions, !options->textAsShape});
    // Opened after the last point where the user can cancel, so a cancelled import gets no undo
    // step.
    const UndoStep step(movie, IDS_UNDO_INSERT_SWF(path));
    if (owner)
        owner->DeselectAll();

    if (options->combine == CombineMode::Scene && !toLibrary) {
        auto scene = std::make_unique<CSceneObj>(&movie);
        scene->AddFramesFromImport(builder.MakeFrames(timeline, false), false);
        // Tested before the background goes in, because that rectangle would make an empty scene
        // look filled.
        if (!scene->HasChildren() && scene->GetScriptText().isEmpty())
            return ImportOutcome::Failure(GetUnreadableFileMessage());
        scene->SetName(title);
        scene->DeselectAll();
        if (options->includeBackground)
            AddBackgroundRect(*scene, frame, background);
        CSceneObj* added = movie.AppendChild(std::move(scene));
        movie.SelectChildObject(added);
        added->RefreshGraphicShapes(true);
        return ImportOutcome::Made(nullptr);
    }

    CZanvoObj* parent = owner ? static_cast<CZanvoObj*>(owner) : &movie;
    // A library import is made a clip whatever the options say, so a dialog that returned Group or
    // Scene cannot change that.
    const bool asClip = options->combine != CombineMode::Group || toLibrary;
    std::unique_ptr<CSymbolObj> container;
    if (asClip) {
        auto clip = std::make_unique<CSpriteObj>(parent);
        clip->SetShowFirstFrame(true);
        clip->SetMasked(options->masked);
        container = std::move(clip);
    } else {
        container = std::make_unique<CSymbolObj>(parent);
    }
    container->SetName(title);
    // The container is filled with its reference point at the origin; its own type is noted here
    // and put back once the frames are in.
    const int refPointType = container->GetRefPointType();
    container->SetRefPointType(kRefOrigin, false);
    if (options->includeBackground)
        AddBackgroundRect(*container, frame, background);
    if (asClip && options->masked)
        AddMaskRect(*container, frame);
    // A clip places its objects at each frame; a group fills a group of its own from each frame.
    const bool filled = container->AddFramesFromImport(builder.MakeFrames(timeline, !asClip), false);
    container->SetRefPointType(refPointType, false);
    if (!filled)
        return ImportOutcome::Failure(GetUnreadableFileMessage());
    CSymbolObj* placed = PlaceImportedContainer(movie, std::move(container), toLibrary);
    if (!placed)
        return ImportOutcome::Failure(GetUnreadableFileMessage());
    return ImportOutcome::Made(placed);
}

} // namespace zanvo
