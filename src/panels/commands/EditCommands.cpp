/*
 * Registers undo and redo, the clipboard commands, selecting and deselecting all, and the
 * properties command. Several of them act either on the characters of a text being edited or on
 * the selection in the movie. GetEditedText makes that distinction for actions, tests and captions
 * alike, so the three have to be changed together. Plain Paste goes into an edited text, while its
 * variants ignore the text and always go to the movie. Select All also looks first for a field
 * that has the keyboard focus.
 */
#include "exchange/Clipboard.h"
#include "exchange/ClipboardFormats.h"
#include "framework/commands/EditCommandIds.h"
#include "model/editing/SelectionCommands.h"
#include "model/editing/StageSelection.h"
#include "panels/commands/MovieCommands.h"
#include "panels/import/ImportDialogs.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/tools/drawing/PolyTool.h"
#include "stage/view/ViewWnd.h"
#include "stage/workspace/Workspace.h"
#include "text/TextObj.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>

#include <algorithm>
#include <array>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_MENU_DELETE_TEXT, 7459, "Delete Text");
ZANVO_TEXT(IDS_MENU_DELETE_EFFECT, 7469, "Delete Effect");
ZANVO_TEXT(IDS_MENU_DELETE_EVENT, 7462, "Delete Event");
ZANVO_TEXT(IDS_MENU_DELETE_OBJECT, 7472, "Delete Object");
ZANVO_TEXT(IDS_MENU_DELETE_SCENE, 7470, "Delete Scene");
ZANVO_TEXT(IDS_MENU_COPY_TEXT, 7519, "Copy Text");
ZANVO_TEXT(IDS_MENU_COPY_EFFECT, 7521, "Copy Effect");
ZANVO_TEXT(IDS_MENU_COPY_EVENT, 7520, "Copy Event");
ZANVO_TEXT(IDS_MENU_COPY_OBJECT, 7524, "Copy Object");
ZANVO_TEXT(IDS_MENU_COPY_SCENE, 7522, "Copy Scene");
ZANVO_TEXT(IDS_MENU_CUT_TEXT, 7523, "Cut Text");
ZANVO_TEXT(IDS_MENU_CUT_EFFECT, 7375, "Cut Effect");
ZANVO_TEXT(IDS_MENU_CUT_EVENT, 7370, "Cut Event");
ZANVO_TEXT(IDS_MENU_CUT_OBJECT, 7525, "Cut Object");
ZANVO_TEXT(IDS_MENU_CUT_SCENE, 7384, "Cut Scene");
ZANVO_TEXT(IDS_MENU_SELECT_ALL_TEXT, 7551, "Select All Text");
ZANVO_TEXT(IDS_MENU_SELECT_ALL_EFFECTS, 7547, "Select All Effects");
ZANVO_TEXT(IDS_MENU_SELECT_ALL_EVENTS, 7548, "Select All Events");
ZANVO_TEXT(IDS_MENU_SELECT_ALL_OBJECTS, 7549, "Select All Objects");
ZANVO_TEXT(IDS_MENU_SELECT_ALL_SCENES, 7550, "Select All Scenes");
ZANVO_TEXT(IDS_MENU_PASTE_TEXT, 7212, "Paste Text");
ZANVO_TEXT(IDS_MENU_PASTE_METAFILE, 7516, "Paste EMF");
ZANVO_TEXT(IDS_MENU_PASTE_PICTURE, 7517, "Paste Image");
ZANVO_TEXT(IDS_MENU_PASTE_EFFECT, 7514, "Paste Effect");
ZANVO_TEXT(IDS_MENU_PASTE_SCRIPT, 7526, "Paste Script");
ZANVO_TEXT(IDS_MENU_PASTE_OBJECT, 7090, "Paste Object");
ZANVO_TEXT(IDS_MENU_PASTE_SCENE, 7515, "Paste Scene");
ZANVO_TEXT(IDS_MENU_PASTE_IN_PLACE, 7615, "Paste In Place");

// What a command is called, by what it acts on.
struct Captions {
    // The members are references, so a copy of the struct inside a handler still points to the
    // texts above, which last as long as the program. The braces that fill it rely on this order.
    const ResString& text;
    const ResString& effect;
    // Filled with the texts that speak of events: a selection of the kind Script appears under
    // that word in the menu.
    const ResString& script;
    const ResString& object;
    const ResString& scene;
};

// The text that has the caret on the stage.
CTextObj* GetEditedText(const CDocObj& movie)
{
    // Null if no text is being edited, or if the edited object is no CTextObj. Callers take null
    // to mean that the movie's selection counts.
    return GetWorkspace().IsTextBeingEdited() ? dynamic_cast<CTextObj*>(movie.GetEditState().editedText.Get())
                                              : nullptr;
}

// Builds the function that names a command. The way to find the kind is passed in, because Select
// All asks a different question from Delete, Copy and Cut.
CommandFunction<void, CommandState&> CaptionBy(SelectionKind (*getKind)(const CDocObj&), Captions captions)
{
    return [=](CZanvoDoc& document, CommandState& state) {
        if (GetEditedText(*document.GetDocObj())) {
            state.text = captions.text;
            return;
        }
        // With nothing selected, the command keeps the caption it had.
        switch (getKind(*document.GetDocObj())) {
        case SelectionKind::None: break;
        case SelectionKind::Effect: state.text = captions.effect; break;
        case SelectionKind::Script: state.text = captions.script; break;
        case SelectionKind::Object: state.text = captions.object; break;
        case SelectionKind::Scene: state.text = captions.scene; break;
        }
    };
}

// While a text is edited, its selected characters are what counts.
MovieTest OrSelectedCharacters(bool (*test)(const CDocObj&))
{
    // A caret without selected characters disables the command, even if the test for the movie
    // would pass.
    return [test](const CDocObj& movie) {
        const CTextObj* text = GetEditedText(movie);
        return text ? !text->GetSelectedRange().IsEmpty() : test(movie);
    };
}

// The cases run from the narrowest to the widest, and the first that fits wins: points under the
// pen tool, points while subselecting, characters, and at last the whole selection. Were
// DeleteSelection tried earlier, objects would go where only points were meant.
void Delete(CDocObj& movie)
{
    if (auto* pen = GetWorkspace().GetCurrentTool<CPolyTool>(); pen && HasSelectedPoints(movie))
        pen->DeleteSelectedVertex(movie, true);
    else if (movie.IsSubselecting() && HasSelectedPoints(movie))
        DeleteSelectedPoints(movie);
    else if (CTextObj* text = GetEditedText(movie))
        text->DeleteCharBeforeCaret(true);
    else
        DeleteSelection(movie);
}

// CopySelection may answer null, and the clipboard then keeps what it holds. Otherwise the
// clipboard takes ownership of the data, hence the release().
void Copy(CDocObj& movie)
{
    if (const CTextObj* text = GetEditedText(movie))
        text->CopySelectionToClipboard();
    else if (std::unique_ptr<QMimeData> data = CopySelection(movie))
        QApplication::clipboard()->setMimeData(data.release());
}

void Cut(CDocObj& movie)
{
    if (CTextObj* text = GetEditedText(movie)) {
        text->CutSelection();
        return;
    }
    // The copy is made from the selection, so it has to come before the deletion.
    Copy(movie);
    DeleteSelection(movie);
}

// What the paste operation would make of the clipboard, whatever the text tool is doing.
ClipboardContent GetMovieClipboardContent(const CDocObj& movie)
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // The clipboard may have no data object at all, which counts as holding nothing.
    return data ? GetPasteContent(movie, *data) : ClipboardContent::Nothing;
}

// What Paste takes: while a text is edited, plain text for its characters.
ClipboardContent GetClipboardContent(const CDocObj& movie)
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data && GetEditedText(movie)) {
        // The program's own content is refused here even if it carries plain text too, so copied
        // objects do not end up as characters in the edited text.
        return data->hasText() && !HoldsOwnClipboardContent(*data) ? ClipboardContent::Text : ClipboardContent::Nothing;
    }
    return GetMovieClipboardContent(movie);
}

bool CanPaste(const CDocObj& movie)
{
    return GetClipboardContent(movie) != ClipboardContent::Nothing;
}

// While a text is edited, this can be true where CanPaste is false: with copied objects on the
// clipboard, Paste has no characters to insert, but a variant can still place the objects.
bool CanPasteVariant(const CDocObj& movie)
{
    return GetMovieClipboardContent(movie) != ClipboardContent::Nothing;
}

// Only Paste itself goes into the characters of an edited text; its variants place what they paste.
MovieAction PasteAt(PasteOptions::Place place, bool aboveCurrent, bool intoEditedText = false)
{
    // Only the settings are captured. The edited text, the view and the clipboard are looked up
    // when the command runs.
    return [=](CDocObj& movie) {
        if (CTextObj* text = intoEditedText ? GetEditedText(movie) : nullptr) {
            text->PasteText();
            return;
        }
        PasteOptions options{.place = place, .aboveCurrent = aboveCurrent, .dialogs = MakeImportDialogs()};
        // The point is passed on whenever the view has one, whatever the place asked for. It is
        // scaled from pixels to twips; without one, the option keeps its default.
        if (const CViewWnd* view = GetWorkspace().GetViewWnd(); view && view->GetPasteHerePoint())
            options.point = CDoublePoint(*view->GetPasteHerePoint()).Scaled(kTwipsPerPixel);
        // The data is used without a check for null. The action relies on CanPaste or
        // CanPasteVariant, both of which say no when there is none.
        Paste(movie, *QApplication::clipboard()->mimeData(), options);
    };
}

// Goes from the edited text to the text tool and then to the clipboard. The first that applies
// names the command, and if none does, the caption stays.
void NamePaste(CZanvoDoc& document, CommandState& state)
{
    const CDocObj& movie = *document.GetDocObj();
    if (GetEditedText(movie)) {
        state.text = IDS_MENU_PASTE_TEXT;
        return;
    }
    // The text tool would make a text of it, but objects are what it pastes.
    if (GetWorkspace().GetCurrentToolId() == ToolId::Text) {
        state.text = IDS_MENU_PASTE_OBJECT;
        return;
    }
    // The caption names the first of these that the clipboard holds, whichever the paste itself would take.
    static const std::array<std::pair<ClipboardContent, const ResString*>, 7> kCaptions = {{
        {ClipboardContent::Script, &IDS_MENU_PASTE_SCRIPT},
        {ClipboardContent::Effects, &IDS_MENU_PASTE_EFFECT},
        {ClipboardContent::Objects, &IDS_MENU_PASTE_OBJECT},
        {ClipboardContent::Scenes, &IDS_MENU_PASTE_SCENE},
        {ClipboardContent::Metafile, &IDS_MENU_PASTE_METAFILE},
        {ClipboardContent::Picture, &IDS_MENU_PASTE_PICTURE},
        {ClipboardContent::Text, &IDS_MENU_PASTE_TEXT},
    }};
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const std::vector<ClipboardContent> held = data ? GetPasteContents(movie, *data) : std::vector<ClipboardContent>{};
    // The order of the table decides, not that of the clipboard. If a picture and plain text are
    // both held, the caption is "Paste Image", because Picture stands before Text.
    for (const auto& [content, caption] : kCaptions) {
        if (std::ranges::count(held, content) > 0) {
            state.text = *caption;
            return;
        }
    }
}

// The field that has the caret. A number field or an editable list takes its text as its line would.
QWidget* GetTypedField()
{
    // The cast removes const because the caller goes on to change the widget. Without a focused
    // widget all the casts below give null, and so does the function.
    auto* focus = const_cast<QWidget*>(Commands().FocusedWidget());
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
        qobject_cast<QAbstractSpinBox*>(focus))
        return focus;
    const auto* list = qobject_cast<QComboBox*>(focus);
    // The list itself cannot select its text, so the line inside it is returned. A list that is
    // not editable counts as no field.
    return list && list->isEditable() ? list->lineEdit() : nullptr;
}

bool IsTypingInField()
{
    return GetTypedField() != nullptr;
}

// Tries a field, then the edited text, then the movie. CanSelectEverything asks in the same order,
// so that the test speaks of the thing that will be selected.
void SelectEverything(CDocObj& movie)
{
    if (QWidget* field = GetTypedField()) {
        // The possible fields have no common base class that declares selectAll, but each has a
        // slot of that name, so it is called by name.
        QMetaObject::invokeMethod(field, "selectAll");
    } else if (CTextObj* text = GetEditedText(movie)) {
        text->SelectAllText();
        text->Invalidate();
    } else {
        const CSymbolObj* current = movie.GetCurrentSymbol();
        // The flag is true when there is a current symbol and it has events; without a symbol it
        // is false.
        SelectAll(movie, current && current->HasEvents());
    }
}

bool CanSelectEverything(const CDocObj& movie)
{
    if (IsTypingInField())
        return true;
    // An empty text has nothing to select, and the movie behind it is not considered instead.
    if (const CTextObj* text = GetEditedText(movie))
        return text->GetLength() > 0;
    // With the text tool chosen but no text object current, the command is off, whatever
    // CanSelectAll would say.
    const bool textToolIsIdle =
        GetWorkspace().GetCurrentToolId() == ToolId::Text && !movie.GetCurrentSymbol()->IsTextObj();
    return !textToolIsIdle && CanSelectAll(movie);
}

// Leaving a field enters what has been typed, which is then the first thing to be undone.
void StepThroughUndo(CZanvoDoc& document, void (CZanvoDoc::*step)())
{
    // The focus has to move before the step is taken. The other way round, the typed value would
    // be entered on top of the state just restored.
    if (IsTypingInField())
        GetWorkspace().FocusStage();
    (document.*step)();
}

void AddClipboardCommands(CommandMap& map)
{
    using Place = PasteOptions::Place;
    // Delete and Cut share the test CanDeleteSelection, while Copy has its own. All three are
    // named after the present selection.
    AddMovieCommand(map, ID_EDIT_CLEAR, Delete, OrSelectedCharacters(CanDeleteSelection))
        .Update(CaptionBy(GetSelectionKind, {IDS_MENU_DELETE_TEXT, IDS_MENU_DELETE_EFFECT, IDS_MENU_DELETE_EVENT,
                                             IDS_MENU_DELETE_OBJECT, IDS_MENU_DELETE_SCENE}));
    AddMovieCommand(map, ID_EDIT_COPY, Copy, OrSelectedCharacters(CanCopySelection))
        .Update(CaptionBy(GetSelectionKind, {IDS_MENU_COPY_TEXT, IDS_MENU_COPY_EFFECT, IDS_MENU_COPY_EVENT,
                                             IDS_MENU_COPY_OBJECT, IDS_MENU_COPY_SCENE}));
    AddMovieCommand(map, ID_EDIT_CUT, Cut, OrSelectedCharacters(CanDeleteSelection))
        .Update(CaptionBy(GetSelectionKind, {IDS_MENU_CUT_TEXT, IDS_MENU_CUT_EFFECT, IDS_MENU_CUT_EVENT,
                                             IDS_MENU_CUT_OBJECT, IDS_MENU_CUT_SCENE}));
    // The last argument lets this command alone paste into an edited text, which is why it is
    // paired with CanPaste and the variants below with CanPasteVariant. It also differs in not
    // asking for a place above the current object.
    AddMovieCommand(map, ID_EDIT_PASTE, PasteAt(Place::Centered, false, true), CanPaste).Update(NamePaste);
    AddMovieCommand(map, ID_EDIT_PASTE_HERE, PasteAt(Place::AtPointer, true), CanPasteVariant);
    AddMovieCommand(map, ID_EDIT_PASTE_CENTERED, PasteAt(Place::Centered, true), CanPasteVariant);
    // Only objects qualify. A picture, which the other variants accept, leaves this command
    // disabled.
    AddMovieCommand(map, ID_EDIT_PASTE_IN_PLACE, PasteAt(Place::Unchanged, true), [](const CDocObj& movie) {
        return GetMovieClipboardContent(movie) == ClipboardContent::Objects;
    }).Update([](CommandState& state) {
        // Reads the enabled state, so the test above must have been evaluated by then. While
        // disabled, the command keeps its former caption.
        if (state.enabled)
            state.text = IDS_MENU_PASTE_IN_PLACE;
    });
}

const CommandMap kCommands(CommandScope::Document, [](CommandMap& map) {
    // Undo and redo belong to the document and not to its movie, so they are added to the map
    // directly. Both go through StepThroughUndo, which deals with a half-typed field first.
    map.Add(ID_EDIT_UNDO, [](CZanvoDoc& document) { StepThroughUndo(document, &CZanvoDoc::Undo); })
        .EnabledIf([](CZanvoDoc& document) { return document.CanUndo(); });
    map.Add(ID_EDIT_REDO, [](CZanvoDoc& document) { StepThroughUndo(document, &CZanvoDoc::Redo); })
        .EnabledIf([](CZanvoDoc& document) { return document.CanRedo(); });
    AddClipboardCommands(map);
    // The caption follows GetSelectAllKind, since the present selection does not tell what the
    // command would select.
    AddMovieCommand(map, ID_EDIT_SELECT_ALL, SelectEverything, CanSelectEverything)
        .Update(CaptionBy(GetSelectAllKind,
                          {IDS_MENU_SELECT_ALL_TEXT, IDS_MENU_SELECT_ALL_EFFECTS, IDS_MENU_SELECT_ALL_EVENTS,
                           IDS_MENU_SELECT_ALL_OBJECTS, IDS_MENU_SELECT_ALL_SCENES}));
    AddMovieCommand(map, ID_EDIT_DESELECT_ALL, DeselectAll, CanDeselectAll);
    map.Add(ID_EDIT_PROPERTIES, [](CZanvoDoc& document) { document.ShowSelectionPanels(false, false); })
        .EnabledIf(HasScenes);
});

} // namespace

} // namespace zanvo
