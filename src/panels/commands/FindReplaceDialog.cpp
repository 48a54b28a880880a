/*
 * Finds and replaces text in the active movie from one modeless window, which comes in a find-only
 * and a find-and-replace form. FindSession points to the open window and keeps its two texts
 * between windows, while the other choices and the window's corner live in the settings. A click
 * on a request button commits the fields, looks up the active movie and hands both to FindNext,
 * Replace or ReplaceEverywhere. These turn the values into a MovieSearch, run it and bring up the
 * panel that suits the match. Closing in any way that ends in done() writes the session and the
 * settings back.
 */
#include "panels/commands/FindReplaceDialog.h"

#include "framework/look/Icons.h"
#include "framework/window/Placement.h"
#include "platform/Prompts.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/workspace/Workspace.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_FIND_CANNOT_FIND, 6008, "Cannot find '%1'");
ZANVO_TEXT(IDS_FIND_REACHED_START, 6203, "Find reached the starting point of the search");
ZANVO_TEXT(IDS_FIND_WHAT, 0, "Fi&nd what");
ZANVO_TEXT(IDS_FIND_REPLACE_WITH, 0, "Re&place with");
ZANVO_TEXT(IDS_FIND_WHOLE_WORD, 0, "Match &whole word only");
ZANVO_TEXT(IDS_FIND_MATCH_CASE, 0, "Match &case");
ZANVO_TEXT(IDS_FIND_DIRECTION, 0, "Direction");
ZANVO_TEXT(IDS_FIND_UP, 0, "&Up");
ZANVO_TEXT(IDS_FIND_DOWN, 0, "&Down");
ZANVO_TEXT(IDS_FIND_SCOPE, 0, "Search in");
ZANVO_TEXT(IDS_FIND_IN_LAYOUT, 0, "&Layout");
ZANVO_TEXT(IDS_FIND_IN_SCRIPTS, 0, "&Scripts");
ZANVO_TEXT(IDS_FIND_IN_DOCUMENT, 0, "&Entire document");
ZANVO_TEXT(IDS_FIND_IN_CURRENT_SCRIPT, 0, "Current scrip&t");
ZANVO_TEXT(IDS_FIND_NEXT_BUTTON, 0, "&Find Next");
ZANVO_TEXT(IDS_FIND_REPLACE_BUTTON, 0, "&Replace");
ZANVO_TEXT(IDS_FIND_REPLACE_ALL_BUTTON, 0, "Replace &All");

using Scope = MovieSearch::Scope;
using Values = CustomFindReplaceDialog::Values;

// Marks a coordinate that has not been stored yet. Zero or a small negative number would not do,
// because a window can really stand there, for example on a screen left of the main one.
constexpr int kNeverPlaced = std::numeric_limits<int>::min();
constexpr Option<bool> kFindWholeWord{u"Settings", u"FindWd", false};
constexpr Option<bool> kFindMatchCase{u"Settings", u"FindMc", false};
constexpr Option<bool> kFindDown{u"Settings", u"FindUD", true};
constexpr Option<Scope> kFindScope{u"Settings", u"FindIn", Scope::Everything};
constexpr Option<int> kFindLeft{u"Settings", u"FindXPos", kNeverPlaced};
constexpr Option<int> kFindTop{u"Settings", u"FindYPos", kNeverPlaced};

// The texts last until the program ends.
struct FindSession {
    // Null while no window is open. done() clears it at once, before the deferred deletion of the
    // window takes place.
    QPointer<CustomFindReplaceDialog> dialog;
    QString findText;
    QString replaceText;
};

FindSession& Session()
{
    static FindSession session;
    return session;
}

MovieSearch SearchOf(const Values& values)
{
    // Here matchCase comes before wholeWord, the reverse of their order in Values. Both are bool,
    // so a swap would still compile.
    return {values.findText, values.scope, values.down, values.matchCase, values.wholeWord};
}

// Returns whether there was a match. A match in a script opens the Script panel, one in a name
// opens the panels for the selection, and other matches leave the panels alone.
bool FindAndShow(CDocObj& movie, const Values& values, bool fromStart)
{
    const WaitCursor wait;
    const FoundIn found = FindNextMatch(movie, SearchOf(values), fromStart);
    if (found == FoundIn::Script)
        movie.GetDocument()->ShowPanel(DocumentPanel::Script);
    else if (found == FoundIn::Name)
        movie.GetDocument()->ShowSelectionPanels(false, false);
    return found != FoundIn::Nothing;
}

void FindNext(CDocObj& movie, const Values& values)
{
    if (!FindAndShow(movie, values, false)) {
        // The second search runs while the argument is being worked out, so its match is already
        // on show when the message appears. The user reads that the start was reached if this
        // search succeeds, and that the text cannot be found if it fails too.
        ShowInformation(FindAndShow(movie, values, true) ? QString(IDS_FIND_REACHED_START)
                                                         : IDS_FIND_CANNOT_FIND(values.findText));
    }
}

void Replace(CDocObj& movie, const Values& values)
{
    // The result is not looked at: the search moves on to the next match whether or not the
    // selection was replaced.
    ReplaceSelection(movie, SearchOf(values), values.replaceText);
    if (!FindAndShow(movie, values, false))
        ShowInformation(IDS_FIND_REACHED_START);
}

void ReplaceEverywhere(CDocObj& movie, const Values& values)
{
    if (ReplaceAll(movie, SearchOf(values), values.replaceText) == 0)
        ShowInformation(IDS_FIND_CANNOT_FIND(values.findText));
    // Runs after the message as well, so the panels are refreshed even when the count was 0.
    movie.GetDocument()->RefreshAllPanels();
}

const CommandMap kCommands(CommandScope::Document, [](CommandMap& map) {
    map.Add(ID_EDIT_FIND, [] { CustomFindReplaceDialog::ShowFindDialog(true); }).EnabledIf(HasScenes);
    map.Add(ID_EDIT_REPLACE, [] { CustomFindReplaceDialog::ShowFindDialog(false); }).EnabledIf(HasScenes);
});

} // namespace

CustomFindReplaceDialog& CustomFindReplaceDialog::ShowFindDialog(bool findOnly)
{
    // A reference to the session's own pointer, so the changes that reject() and the constructor
    // call cause are seen in the tests below. If a find-only window is open and replace is asked
    // for, reject() ends in done(), which saves the texts and sets this pointer to null; the next
    // test then creates the new window.
    QPointer<CustomFindReplaceDialog>& dialog = Session().dialog;
    if (dialog && dialog->m_findOnly != findOnly)
        dialog->reject();
    if (!dialog)
        dialog = new CustomFindReplaceDialog(findOnly);
    dialog->show();
    dialog->activateWindow();
    dialog->m_findField->setFocus();
    dialog->m_findField->selectAll();
    return *dialog;
}

CustomFindReplaceDialog::CustomFindReplaceDialog(bool findOnly)
    : CXDialog(CommandName(findOnly ? ID_EDIT_FIND : ID_EDIT_REPLACE), Host().MainWindow(), QDialogButtonBox::Close),
      m_findOnly(findOnly)
{
    setModal(false);
    // The rows must exist before the buttons, since AddRequest connects to m_findField.
    // RestorePlace comes last because it measures the window with sizeHint(), which depends on the
    // rows and buttons.
    AddRows();
    AddRequest(IDS_FIND_NEXT_BUTTON, FindNext);
    if (!findOnly) {
        AddRequest(IDS_FIND_REPLACE_BUTTON, Replace);
        AddRequest(IDS_FIND_REPLACE_ALL_BUTTON, ReplaceEverywhere);
    }
    RestorePlace();
}

void CustomFindReplaceDialog::AddRows()
{
    constexpr int kFieldWidth = 240;
    // Read once, when the window is built. Opening or closing the Script panel later does not
    // change which scopes this window offers.
    const bool showsScript = GetWorkspace().IsPanelShowing(PanelId::Script);
    m_findField = m_form.Add(IDS_FIND_WHAT, &Values::findText).Widget();
    m_findField->setMinimumWidth(kFieldWidth);
    if (!m_findOnly)
        m_form.Add(IDS_FIND_REPLACE_WITH, &Values::replaceText);
    m_form.Add(IDS_FIND_WHOLE_WORD, &Values::wholeWord);
    m_form.Add(IDS_FIND_MATCH_CASE, &Values::matchCase);
    m_form.AddRadios(IDS_FIND_DIRECTION, &Values::down, {{false, IDS_FIND_UP}, {true, IDS_FIND_DOWN}},
                     RadioGroup::Style::InRow);
    m_form
        .AddRadios(IDS_FIND_SCOPE, &Values::scope,
                   {{Scope::Layout, IDS_FIND_IN_LAYOUT},
                    {Scope::Scripts, IDS_FIND_IN_SCRIPTS},
                    {Scope::Everything, IDS_FIND_IN_DOCUMENT},
                    {Scope::CurrentScript, IDS_FIND_IN_CURRENT_SCRIPT}})
        .ChoiceEnabledIf(Scope::CurrentScript, [showsScript] { return showsScript; });
    const Scope scope = kFindScope.Get();
    // Relies on Layout being the lowest scope and CurrentScript the highest. With the Script panel
    // hidden the upper limit is Everything, so a stored CurrentScript falls back to Everything, as
    // does a stored number outside the range.
    const bool isOffered = scope >= Scope::Layout && scope <= (showsScript ? Scope::CurrentScript : Scope::Everything);
    // The values go in by position and must follow the order of the fields in Values.
    m_form.SetValues({Session().findText, Session().replaceText, kFindWholeWord.Get(), kFindMatchCase.Get(),
                      kFindDown.Get(), isOffered ? scope : Scope::Everything});
}

void CustomFindReplaceDialog::AddRequest(const QString& text, void (*request)(CDocObj&, const Values&))
{
    QPushButton* button = AddButton(text, [this, request] {
        // Brings the form up to date with the fields before its values are read. The movie is
        // looked up at each click because the user can switch documents while the window is open;
        // without one, the click does nothing.
        CommitContents();
        if (CDocObj* movie = GetWorkspace().GetActiveDocObj())
            request(*movie, m_form.Values());
    });
    // Only the Find Next button becomes the default one, recognised by its function pointer.
    button->setDefault(request == FindNext);
    // Sets the first state from the text that AddRows has just put in the field. From then on
    // textChanged keeps it right, so an empty search text cannot be requested from a button.
    button->setEnabled(!Session().findText.isEmpty());
    connect(m_findField, &QLineEdit::textChanged, button,
            [button](const QString& typed) { button->setEnabled(!typed.isEmpty()); });
}

void CustomFindReplaceDialog::RestorePlace()
{
    const QPoint corner(kFindLeft.Get(), kFindTop.Get());
    // Both coordinates must have been stored, otherwise the window keeps its default position. The
    // rectangle is pushed back inside the desktop area around the corner, which matters when a
    // screen has been removed or made smaller.
    if (corner.x() != kNeverPlaced && corner.y() != kNeverPlaced)
        move(KeepInside(QRect(corner, sizeHint()), GetDesktopRect(corner)).topLeft());
}

void CustomFindReplaceDialog::done(int result)
{
    CommitContents();
    const Values values = m_form.Values();
    // Also drops the pointer to this window, which lets ShowFindDialog build another one straight
    // away.
    Session() = {nullptr, values.findText, values.replaceText};
    kFindWholeWord.Set(values.wholeWord);
    kFindMatchCase.Set(values.matchCase);
    kFindDown.Set(values.down);
    kFindScope.Set(values.scope);
    kFindLeft.Set(x());
    kFindTop.Set(y());
    CXDialog::done(result);
    // The deletion waits for the event loop, because done() can be running inside a signal of one
    // of the window's own buttons.
    deleteLater();
}

} // namespace zanvo
