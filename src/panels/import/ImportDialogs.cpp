/*
 * Asks the user which files to import and how, and passes the files to ImportFile. The commands
 * come in through ImportFilesWithDialog and ready lists of paths through ImportFilesByType; both
 * end in ImportEach, which takes the files one at a time. MakeImportDialogs bundles the four Ask
 * functions that ImportFile receives as callbacks. An Ask function changes or returns options only
 * when its dialog was accepted. ConvertVideoToFlv stands apart: it opens one video and converts it
 * without going through ImportEach.
 */
#include "panels/import/ImportDialogs.h"

#include "framework/dialogs/Dialog.h"
#include "framework/look/ToolTips.h"
#include "model/DocObj.h"
#include "model/document/ZanvoDoc.h"
#include "model/symbol/SceneObj.h"
#include "panels/import/FileDialogEx.h"
#include "panels/library/LibraryDialogs.h"
#include "panels/media/InsertVideoDlg.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zanvo {

namespace {

// In the labels below, an ampersand marks the letter that works as the keyboard shortcut of its
// button or box.
ZANVO_TEXT(IDS_IMPORT_OPTIONS_CAPTION, 0, "Import");
ZANVO_TEXT(IDS_OPEN_CAPTION, 7559, "Open");
ZANVO_TEXT(IDS_INSERT_CONTENT_CAPTION, 7279, "Insert Content");
ZANVO_TEXT(IDS_IMPORT_EMF_CAPTION, 0, "Import EMF/WMF");
ZANVO_TEXT(IDS_COMBINE_GROUP, 0, "One &group with an object per frame");
ZANVO_TEXT(IDS_COMBINE_CLIP, 0, "A &movie clip");
ZANVO_TEXT(IDS_COMBINE_SCENE, 0, "A new &scene");
ZANVO_TEXT(IDS_COMBINE_TITLE, 0, "Combine as");
ZANVO_TEXT(IDS_FRAMES_TITLE, 0, "Frames to import");
ZANVO_TEXT(IDS_SCENES_TITLE, 0, "Scenes to import");
ZANVO_TEXT(IDS_FILE_DETAILS, 0, "Show File Information...");
ZANVO_TEXT(IDS_TIP_FILE_DETAILS, 0, "Show a summary of what is in the imported file");
ZANVO_TEXT(IDS_TIP_FRAMES_TO_IMPORT, 0, "The frames to include from the imported file");
ZANVO_TEXT(IDS_SELECT_ALL_FRAMES, 0, "Select &All");
ZANVO_TEXT(IDS_COMBINE_GROUP_OF_SCENES, 7334, "One object per scene in a &group");
ZANVO_TEXT(IDS_INCLUDE_BACKGROUND, 0, "Include &background");
ZANVO_TEXT(IDS_MASKED, 0, "Mas&k the movie clip with the frame");
ZANVO_TEXT(IDS_IMPORT_SCRIPTS, 0, "Import s&cripts");
ZANVO_TEXT(IDS_TEXT_AS_SHAPES, 0, "Import text as s&hapes when its font is missing");
ZANVO_TEXT(IDS_GIF_FRAME_CONTENT, 0, "Frame content");
ZANVO_TEXT(IDS_GIF_KEEP, 0, "&Keep frames as imported");
ZANVO_TEXT(IDS_GIF_FILL_TRANSPARENT, 0, "Fill &transparent pixels");
ZANVO_TEXT(IDS_GIF_FILL_FULL, 0, "&Fill and make full size");
ZANVO_TEXT(IDS_MERGE_ONE_SHAPE, 0, "&Merge the imported objects into one shape");
ZANVO_TEXT(IDS_EMF_TEXT_AS_SHAPES, 0, "Import &text as shapes");
ZANVO_TEXT(IDS_NEW_SCENE, 0, "Put the objects into a new &scene");
ZANVO_TEXT(IDS_CONFLICT_CAPTION, 0, "Library Item Exists");
// %1 takes the name of the conflicting item, so a translation has to keep it.
ZANVO_TEXT(IDS_CONFLICT_TEXT, 0, "The library already holds an item named '%1'.");
ZANVO_TEXT(IDS_CONFLICT_OVERWRITE, 0, "&Replace the existing item");
ZANVO_TEXT(IDS_CONFLICT_RENAME_IMPORTED, 0, "Rename the &imported item:");
ZANVO_TEXT(IDS_CONFLICT_RENAME_EXISTING, 0, "Rename the &existing item:");
ZANVO_TEXT(IDS_CONFLICT_ALWAYS, 0, "&Always replace items of the same kind");

void SetImportButton(CXDialog& dialog)
{
    if (QPushButton* ok = dialog.Button(QDialogButtonBox::Ok))
        ok->setText(IDS_IMPORT_BUTTON);
}

// Fills `options` only on acceptance: the widgets start from its values and are read back after
// DoModal, so a cancel returns false with the caller's options untouched.
bool AskMovieOptions(const MovieImportChoice& choice, MovieImportOptions& options)
{
    CXDialog dialog(choice.opening ? QString(IDS_OPEN_CAPTION) : QString(IDS_IMPORT_OPTIONS_CAPTION),
                    DefaultDialogParent());
    dialog.SetResizable();
    SetImportButton(dialog);
    // The cast is unchecked and relies on the dialog body having a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(dialog.Body().layout());
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    // Only the frame list grows with the dialog.
    layout->setStretchFactor(top, 1);

    const bool isProject = choice.kind == MovieImportChoice::Kind::Movie;
    auto* framesBox = new QGroupBox(isProject ? IDS_SCENES_TITLE : IDS_FRAMES_TITLE);
    auto* frames = new QListWidget;
    frames->setObjectName("framesToImport");
    frames->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SetTip(frames, IDS_TIP_FRAMES_TO_IMPORT);
    // Frames without a name show their number.
    for (int index = 0; index < choice.frameCount; ++index)
        frames->addItem(choice.names.value(index, QString::number(index + 1)));
    // Everything starts selected, so accepting at once takes the whole file. With a single frame
    // the list is disabled below but stays selected, which gives the selection {0}.
    frames->selectAll();
    auto* selectAll = new QPushButton(IDS_SELECT_ALL_FRAMES);
    selectAll->setObjectName("selectAllFrames");
    // Buttons in a QDialog are auto-default, so without this Enter could press this button instead
    // of accepting the dialog.
    selectAll->setAutoDefault(false);
    QObject::connect(selectAll, &QPushButton::clicked, frames, &QListWidget::selectAll);
    // With one frame there is nothing to choose.
    frames->setEnabled(choice.frameCount > 1);
    selectAll->setEnabled(choice.frameCount > 1);
    // What the importer found in the file, in a window of its own.
    auto* details = new QPushButton(IDS_FILE_DETAILS);
    details->setObjectName("fileDetails");
    details->setAutoDefault(false);
    SetTip(details, IDS_TIP_FILE_DETAILS);
    details->setEnabled(!choice.report.isEmpty());
    // Capturing by reference holds because the button can only be clicked while DoModal runs
    // below, within the life of both `dialog` and `choice`.
    QObject::connect(details, &QPushButton::clicked, &dialog, [&dialog, &choice] {
        CDetailsDlg report(&dialog);
        report.SetReportText(choice.report);
        report.DoModal();
    });
    auto* framesLayout = new QVBoxLayout(framesBox);
    framesLayout->addWidget(frames, 1);
    auto* framesButtons = new QHBoxLayout;
    framesButtons->addWidget(details);
    framesButtons->addStretch(1);
    framesButtons->addWidget(selectAll);
    framesLayout->addLayout(framesButtons);
    top->addWidget(framesBox, 1);

    auto* combineBox = new QGroupBox(IDS_COMBINE_TITLE);
    auto* combineLayout = new QVBoxLayout(combineBox);
    // The group only keeps the buttons exclusive and does not own them. Their ids are the
    // CombineMode values, so the checked id casts straight back to a mode.
    QButtonGroup combine;
    for (const auto& [mode, text] :
         {std::pair(CombineMode::Group, isProject ? IDS_COMBINE_GROUP_OF_SCENES() : IDS_COMBINE_GROUP()),
          std::pair(CombineMode::MovieClip, IDS_COMBINE_CLIP()), std::pair(CombineMode::Scene, IDS_COMBINE_SCENE())}) {
        auto* button = new QRadioButton(text);
        // A library import can only become a movie clip, so the other two modes are shown but
        // disabled.
        button->setEnabled(!choice.toLibrary || mode == CombineMode::MovieClip);
        combine.addButton(button, int(mode));
        combineLayout->addWidget(button);
    }
    // button() answers null for an unknown id, so `options.combine` must be one of the three modes
    // added above.
    combine.button(int(options.combine))->setChecked(true);
    layout->addWidget(combineBox);

    // The box is created even when it is not to be shown. A hidden box keeps the state it was
    // given, so for a file that is not SWF the script and text options come back as they went in.
    const auto check = [&](const QString& text, bool on, bool shown) {
        auto* box = new QCheckBox(text);
        box->setChecked(on);
        box->setVisible(shown);
        layout->addWidget(box);
        return box;
    };
    const bool isSwf = choice.kind == MovieImportChoice::Kind::Swf;
    QCheckBox* background = check(IDS_INCLUDE_BACKGROUND, options.includeBackground, true);
    QCheckBox* masked = check(IDS_MASKED, options.masked, true);
    QCheckBox* scripts = check(IDS_IMPORT_SCRIPTS, options.importActions, isSwf);
    QCheckBox* textAsShapes = check(IDS_TEXT_AS_SHAPES, options.textAsShape, isSwf);
    // Masking belongs to the movie clip mode. A disabled box keeps its tick and is still read at
    // the end, so `options.masked` can be true with another mode; read it together with
    // `options.combine`.
    const auto enableMask = [&] { masked->setEnabled(combine.checkedId() == int(CombineMode::MovieClip)); };
    QObject::connect(&combine, &QButtonGroup::idClicked, &dialog, enableMask);
    // idClicked answers only to the user's clicks, not to setChecked, so the first state has to be
    // set by hand, after the initial mode is checked.
    enableMask();

    // Stays empty for files that are not GIFs; the group is declared out here because it is read
    // after the dialog closes.
    QButtonGroup gifFrames;
    if (choice.kind == MovieImportChoice::Kind::Gif) {
        using GifFrames = MovieImportOptions::GifFrames;
        auto* contentBox = new QGroupBox(IDS_GIF_FRAME_CONTENT);
        auto* contentLayout = new QVBoxLayout(contentBox);
        for (const auto& [mode, text] : {std::pair(GifFrames::AsImported, IDS_GIF_KEEP),
                                         std::pair(GifFrames::FillTransparent, IDS_GIF_FILL_TRANSPARENT),
                                         std::pair(GifFrames::FillFullSize, IDS_GIF_FILL_FULL)}) {
            auto* button = new QRadioButton(text);
            gifFrames.addButton(button, int(mode));
            contentLayout->addWidget(button);
        }
        layout->addWidget(contentBox);
        gifFrames.button(int(options.gifFrames))->setChecked(true);
    }

    if (!dialog.DoModal())
        return false;

    options.combine = CombineMode(combine.checkedId());
    options.includeBackground = background->isChecked();
    options.masked = masked->isChecked();
    options.importActions = scripts->isChecked();
    options.textAsShape = textAsShapes->isChecked();
    // checkedId is -1 for a group without buttons, so for other kinds of file the GIF option keeps
    // its value.
    if (gifFrames.checkedId() >= 0)
        options.gifFrames = MovieImportOptions::GifFrames(gifFrames.checkedId());
    // Holds zero-based positions in ascending order, not the numbers on display: with unnamed
    // frames, choosing the rows 1 and 3 gives {0, 2}. It is empty if the user deselected every
    // row.
    options.selected.clear();
    for (int index = 0; index < frames->count(); ++index) {
        if (frames->item(index)->isSelected())
            options.selected.push_back(index);
    }
    return true;
}

// Like AskMovieOptions, leaves `options` alone on a cancel. With `paste` the choice of a new scene
// is hidden.
bool AskMetafileOptions(MetafileImportOptions& options, bool paste)
{
    CXDialog dialog(IDS_IMPORT_EMF_CAPTION, DefaultDialogParent());
    SetImportButton(dialog);
    auto* layout = static_cast<QVBoxLayout*>(dialog.Body().layout());
    const auto check = [&](const QString& text, bool on) {
        auto* box = new QCheckBox(text);
        box->setChecked(on);
        layout->addWidget(box);
        return box;
    };
    QCheckBox* merge = check(IDS_MERGE_ONE_SHAPE, options.mergeAsOneShape);
    QCheckBox* text = check(IDS_EMF_TEXT_AS_SHAPES, options.textAsShape);
    QCheckBox* scene = check(IDS_NEW_SCENE, options.newScene);
    scene->setVisible(!paste);
    if (!dialog.DoModal())
        return false;
    options.mergeAsOneShape = merge->isChecked();
    options.textAsShape = text->isChecked();
    // The hidden box may still carry a tick from the options passed in, so a paste forces this to
    // false.
    options.newScene = !paste && scene->isChecked();
    return true;
}

// Asks what to do when an imported library item has the name of one already there. `proposal` sets
// the initial state of the dialog, and an empty result means the user cancelled.
std::optional<ConflictAnswer> AskConflict(const LibraryConflict& conflict, const ConflictAnswer& proposal)
{
    using Action = ConflictAnswer::Action;
    CXDialog dialog(IDS_CONFLICT_CAPTION, DefaultDialogParent());
    auto* layout = static_cast<QVBoxLayout*>(dialog.Body().layout());
    layout->addWidget(new QLabel(IDS_CONFLICT_TEXT(conflict.name)));
    QButtonGroup choice;
    auto* overwrite = new QRadioButton(IDS_CONFLICT_OVERWRITE);
    // An item can only be replaced by one of its own kind.
    overwrite->setEnabled(conflict.sameKind);
    choice.addButton(overwrite, int(Action::Overwrite));
    layout->addWidget(overwrite);
    // The proposed name goes only into the field of the action it was made for; the other field
    // starts with the conflicting name.
    auto* importedName = new QLineEdit(proposal.action == Action::RenameImported ? proposal.newName : conflict.name);
    auto* existingName = new QLineEdit(proposal.action == Action::RenameExisting ? proposal.newName : conflict.name);
    for (const auto& [action, text, edit] :
         {std::tuple(Action::RenameImported, IDS_CONFLICT_RENAME_IMPORTED, importedName),
          std::tuple(Action::RenameExisting, IDS_CONFLICT_RENAME_EXISTING, existingName)}) {
        auto* row = new QHBoxLayout;
        auto* button = new QRadioButton(text);
        choice.addButton(button, int(action));
        row->addWidget(button);
        row->addWidget(edit);
        layout->addLayout(row);
    }
    auto* always = new QCheckBox(IDS_CONFLICT_ALWAYS);
    always->setChecked(proposal.alwaysOverwrite);
    layout->addWidget(always);
    // A proposal to overwrite is not possible between different kinds and becomes a rename of the
    // imported item. With `sameKind` false, Overwrite turns into RenameImported while
    // RenameExisting stays as it is.
    const Action first =
        conflict.sameKind || proposal.action != Action::Overwrite ? proposal.action : Action::RenameImported;
    choice.button(int(first))->setChecked(true);
    // Only the field or box that belongs to the checked action can be edited. It is called once by
    // hand below, as checking a button from code does not emit idClicked.
    const auto update = [&] {
        importedName->setEnabled(choice.checkedId() == int(Action::RenameImported));
        existingName->setEnabled(choice.checkedId() == int(Action::RenameExisting));
        always->setEnabled(choice.checkedId() == int(Action::Overwrite));
    };
    QObject::connect(&choice, &QButtonGroup::idClicked, &dialog, update);
    update();
    if (!dialog.DoModal())
        return std::nullopt;
    const auto action = Action(choice.checkedId());
    // The name is returned as typed. For Overwrite it is the text of the disabled imported field,
    // which has no part in that action. The lasting answer counts only with Overwrite, since its
    // box keeps a tick while disabled.
    return ConflictAnswer{action, action == Action::RenameExisting ? existingName->text() : importedName->text(),
                          action == Action::Overwrite && always->isChecked()};
}

// Picks the number under which the file dialog remembers its folder, filter and preview. Any has
// no kind of its own and gives 0, the value a dialog has before SetKind.
int KindOf(ImportType type)
{
    switch (type) {
    case ImportType::Sound: return kFileKindSound;
    case ImportType::Video: return kFileKindVideo;
    case ImportType::Image: return kFileKindImage;
    case ImportType::Animation: return kFileKindAnimation;
    case ImportType::Vector: return kFileKindVector;
    case ImportType::Text: return kFileKindText;
    case ImportType::Any: break;
    }
    return 0;
}

// Several files go to the same place, one after another, and end up selected together.
bool ImportEach(CDocObj& movie, ImportType type, bool toLibrary, const QStringList& paths, bool opening)
{
    // Comes before the current symbol and scene are noted, so that these are taken after the text
    // edit has ended.
    movie.CommitPendingTextEdit();
    ImportDialogs dialogs = MakeImportDialogs();
    dialogs.opening = opening;
    CSymbolObj* const startOwner = GetTimelineOwner(movie);
    std::vector<CZanvoObj*> made;
    bool any = false;
    CSceneObj* const startScene = movie.GetCurrentScene();
    const bool several = paths.size() > 1;
    // Each file of several goes into the object that was being edited, which is found again by its id since an
    // import may rebuild what lies around it.
    const CSymbolObj* const editedAtStart = several ? movie.GetCurrentSymbol() : nullptr;
    // Stays empty for a single file, which leaves the selection as the import made it.
    const std::optional<UObjectId> edited = editedAtStart ? std::optional(editedAtStart->GetId()) : std::nullopt;
    for (const QString& path : paths) {
        if (path.isEmpty())
            continue;
        // Each file of several goes to the same place, even after one became a scene of its own.
        if (several && startScene && movie.GetCurrentScene() != startScene && movie.GetChildPosition(startScene) >= 0)
            movie.SelectChildObject(startScene);
        // A failure does not stop the run. If the second of three files fails, its message is
        // shown, the third is still imported, and the result is true as long as one import
        // succeeded without being cancelled.
        const ImportOutcome outcome = ImportFile(movie, type, toLibrary, path, dialogs);
        any = any || (outcome.succeeded && !outcome.cancelled);
        // Under the title of the dialog that chose the files; a drop has none.
        if (!outcome.succeeded && opening)
            ShowMessageBox({.text = outcome.message + u"\n\n"_qs + path, .caption = IDS_INSERT_CONTENT_CAPTION});
        else if (!outcome.succeeded)
            ShowMessageBox({.text = outcome.message + u'\n' + path, .caption = GetImportTitle(type)});
        else if (outcome.object)
            made.push_back(outcome.object);
        // Restores the edited object after each file, so the next one starts from the same place.
        // If the object no longer exists, the lookup gives null and the selection is left alone.
        if (CZanvoObj* again = edited ? movie.FindObjectById(*edited) : nullptr) {
            // A timeline is what is edited when nothing in it is selected.
            if (again->IsSceneObj())
                again->DeselectAll();
            SelectObject(movie, again);
            movie.ApplyDefaultTransformPoints();
        }
    }
    // The loop has moved the selection back each time, so the new objects are selected together
    // only here, in the timeline where the run began. A library import skips this.
    if (several && !made.empty() && startOwner && !toLibrary) {
        startOwner->DeselectAll();
        startOwner->SelectObjects(made);
    }
    return any;
}

// Gives an empty result when the dialog is cancelled. The output fields are filled in whatever the
// import mode, and the first field tells whether an external FLV was chosen.
std::optional<VideoImportChoice> AskVideoOptions(const CSmartHandle<CMediaCore>& core, bool toLibrary)
{
    CInsertVideoDlg dialog(DefaultDialogParent(), core, InsertVideoMode::Import, toLibrary);
    if (!dialog.Run())
        return std::nullopt;
    const FlvOutputChoice output = dialog.GetFlvOutput();
    return VideoImportChoice{dialog.GetImportAs() == VideoImportAs::ExternalFlv, output.path, output.frameRate,
                             output.player, output.componentPath};
}

} // namespace

ImportDialogs MakeImportDialogs()
{
    // `opening` is not set here; ImportEach sets it for each run.
    return {AskMovieOptions, AskMetafileOptions, AskConflict, AskVideoOptions};
}

void ImportFilesWithDialog(CDocObj& movie, ImportType type, bool toLibrary)
{
    CFileDialogEx dialog(true, GetImportFilter(type), DefaultDialogParent(), FDX_FILES | FDX_PREVIEW | FDX_FILTERINDEX);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setWindowTitle(GetImportTitle(type));
    // Must come before DoModal, which works with what is remembered for the kind.
    dialog.SetKind(KindOf(type));
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // The result is not needed, as ImportEach has already shown a message for each file that
    // failed.
    ImportEach(movie, type, toLibrary, dialog.selectedFiles(), false);
}

void ConvertVideoToFlv(CDocObj& movie)
{
    // Differs from kFileKindVideo (41002), so conversion and video import each remember their own
    // folder.
    constexpr int kConvertVideoKind = 41014;
    CFileDialogEx source(true, GetImportFilter(ImportType::Video), DefaultDialogParent(), FDX_FILES | FDX_PREVIEW);
    source.setFileMode(QFileDialog::ExistingFile);
    source.setWindowTitle(IDS_CONVERT_TO_FLV_CAPTION);
    source.SetKind(kConvertVideoKind);
    if (source.DoModal() != QDialog::Accepted || source.selectedFiles().isEmpty())
        return;
    const CSmartHandle<CMediaCore> core = OpenMediaForConversion(movie, source.selectedFiles().front());
    // Without an opened medium there is nothing to convert, and no message is shown from here.
    if (!core)
        return;
    CInsertVideoDlg dialog(DefaultDialogParent(), core, InsertVideoMode::Convert, false);
    if (!dialog.Run())
        return;
    const FlvOutputChoice output = dialog.GetFlvOutput();
    // Only the path and the frame rate matter here; the player and component choices serve the
    // import. `core` has to stay alive until this returns.
    ConvertCoreToFlv(*core, output.path, output.frameRate);
}

bool ImportFilesByType(CDocObj& movie, const QStringList& paths)
{
    // A new empty movie that files are put into is those files being opened.
    const CZanvoDoc* document = movie.GetDocument();
    // Worked out once before the first import, since that may fill the movie; all files of the
    // list then count as opened. An empty movie that already has a path, or a movie without a
    // document, counts as an import.
    const bool opening = movie.IsEmptyMovie() && document && document->GetPathName().isEmpty();
    return ImportEach(movie, ImportType::Any, false, paths, opening);
}

} // namespace zanvo
