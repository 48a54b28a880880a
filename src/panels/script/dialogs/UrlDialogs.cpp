// The dialogs of the statements that hand something to the browser or the player, and that load movies.

#include "panels/script/dialogs/TargetDlg.h"
#include "statements/UrlStatements.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_URL_URL, 0, "URL:");
ZANVO_TEXT(IDS_URL_WINDOW, 0, "Window:");
ZANVO_TEXT(IDS_URL_VARIABLES, 0, "Variables:");
ZANVO_TEXT(IDS_URL_NO_VARIABLES, 0, "Don't send");
ZANVO_TEXT(IDS_URL_GET, 0, "Send using GET");
ZANVO_TEXT(IDS_URL_POST, 0, "Send using POST");
ZANVO_TEXT(IDS_TIP_URL_URL, 1037, "The URL to open in the browser");
ZANVO_TEXT(IDS_TIP_URL_WINDOW, 1029, "Target frame for the URL");
ZANVO_TEXT(IDS_TIP_URL_WINDOWS, 1032, "Select a target frame for the URL");
ZANVO_TEXT(IDS_TIP_URL_NO_VARIABLES, 1017, "Do not send variables to the URL");
ZANVO_TEXT(IDS_TIP_URL_GET, 1018,
           "Send the variables via a 'GET'. This appends variables to the end of the URL (for few variables)");
ZANVO_TEXT(IDS_TIP_URL_POST, 1019,
           "Send the variables via a 'POST'. This sends variables in a separate HTTP header (for many variables)");
ZANVO_TEXT(IDS_FS_COMMAND, 0, "Command:");
ZANVO_TEXT(IDS_FS_ARGUMENT, 0, "Argument:");
ZANVO_TEXT(IDS_TIP_FS_COMMAND, 1737, "The FS command to execute");
ZANVO_TEXT(IDS_TIP_FS_ARGUMENT, 1733, "The command argument to send to the FS command");
ZANVO_TEXT(IDS_TIP_FS_COMMANDS, 1741, "Select an FS command from the one supported by projector exe");
ZANVO_TEXT(IDS_TIP_FS_COMMAND_EXPRESSION, 1743, "Calculate the FS command name");
ZANVO_TEXT(IDS_TIP_FS_ARGUMENT_EXPRESSION, 1742, "Calculate the argument value");
ZANVO_TEXT(IDS_JAVASCRIPT_TEXT, 0, "JavaScript:");
ZANVO_TEXT(IDS_MAIL_TO, 0, "To:");
ZANVO_TEXT(IDS_MAIL_COPY, 0, "Cc:");
ZANVO_TEXT(IDS_MAIL_SUBJECT, 0, "Subject:");
ZANVO_TEXT(IDS_MAIL_BODY, 0, "Message:");
ZANVO_TEXT(IDS_LOAD_URL, 2024, "URL:");
ZANVO_TEXT(IDS_LOAD_INTO, 0, "Load into:");
ZANVO_TEXT(IDS_LOAD_LEVEL, 7297, "Level:");
ZANVO_TEXT(IDS_LOAD_MOVIE_CLIP, 7298, "Movie Clip:");
ZANVO_TEXT(IDS_LOAD_INTO_LEVEL, 0, "Level");
ZANVO_TEXT(IDS_LOAD_INTO_CLIP, 0, "Movie clip");
ZANVO_TEXT(IDS_LOAD_CLIP_TARGET, 1028, "The object into which to load the movie");
ZANVO_TEXT(IDS_LOAD_VARIABLES, 1967, "Load variables, not a movie");

// The tip goes on the inner text field, so the picker and the expression toggle of the same
// control can carry tips of their own.
MarkedEdit* NewMarkedEdit(const QString& tip, MarkedEdit::Options options = {})
{
    auto* edit = new MarkedEdit(options);
    edit->Edit().setToolTip(tip);
    return edit;
}

// The list is built on the first call and then shared by reference between the browser dialog and
// the movie dialog. An entry ties a SendMethod value to its label and tip, so the entries may be
// reordered without changing what is stored.
const Choices& MethodChoices()
{
    static const Choices choices = {{SendMethod::None, IDS_URL_NO_VARIABLES, {}, IDS_TIP_URL_NO_VARIABLES},
                                    {SendMethod::Get, IDS_URL_GET, {}, IDS_TIP_URL_GET},
                                    {SendMethod::Post, IDS_URL_POST, {}, IDS_TIP_URL_POST}};
    return choices;
}

// A snapshot of the statement's fields for the form to work on; the statement itself changes when
// the writer passed to EditStatement runs. The defaulted comparison covers a member added later
// without further work.
struct UrlValues {
    StatementValue url;
    StatementValue window;
    SendMethod method = SendMethod::None;
    bool operator==(const UrlValues&) const = default;
};

} // namespace

class CActionGotoURLDlg : public StatementDlg<CActionGotoURL, UrlValues> {
public:
    CActionGotoURLDlg(StatementDialogOwner* owner, QWidget* parent) : StatementDlg(owner, parent)
    {
        m_form.AddControl(IDS_URL_URL, &UrlValues::url, NewMarkedEdit(IDS_TIP_URL_URL));
        MarkedEdit* window = NewMarkedEdit(IDS_TIP_URL_WINDOW);
        // These are the reserved frame names of HTML, offered as a shortcut beside the text field.
        AddPickerItems(window->AddPicker(IDS_TIP_URL_WINDOWS), {"_self", "_blank", "_parent", "_top"});
        m_form.AddControl(IDS_URL_WINDOW, &UrlValues::window, window);
        m_form.AddRadios(IDS_URL_VARIABLES, &UrlValues::method, MethodChoices(), RadioGroup::Style::InRow);
        // The first function reads the statement into values and the second writes them back, so a
        // new field has to be added to both. The braces in the reader fill UrlValues by position:
        // url and window have the same type, and swapping them would still compile.
        EditStatement(
            [](CActionGotoURL& s) {
                return UrlValues{s.url, s.window, s.method};
            },
            [](CActionGotoURL& s, const UrlValues& v) {
                s.url = v.url;
                s.window = v.window;
                s.method = v.method;
            });
    }
};

namespace {

// Both members have the same type, so the reader's braces below must keep this order, command
// before argument.
struct FSCommandValues {
    StatementValue command;
    StatementValue argument;
    bool operator==(const FSCommandValues&) const = default;
};

} // namespace

class CActionFSCommandDlg : public StatementDlg<CActionFSCommand, FSCommandValues> {
public:
    CActionFSCommandDlg(StatementDialogOwner* owner, QWidget* parent) : StatementDlg(owner, parent)
    {
        // A command name is rarely an expression; neither field is coloured.
        MarkedEdit* command = NewMarkedEdit(IDS_TIP_FS_COMMAND, {.coloursExpressions = false});
        // The toggle that turns the field into an expression gets its own tip, because the one
        // given to NewMarkedEdit describes the plain text.
        command->ExpressionToggle()->setToolTip(IDS_TIP_FS_COMMAND_EXPRESSION);
        AddPickerItems(command->AddPicker(IDS_TIP_FS_COMMANDS),
                       {"quit", "fullscreen", "allowscale", "showmenu", "Exec"});
        m_form.AddControl(IDS_FS_COMMAND, &FSCommandValues::command, command);
        MarkedEdit* argument = NewMarkedEdit(IDS_TIP_FS_ARGUMENT, {.coloursExpressions = false});
        argument->ExpressionToggle()->setToolTip(IDS_TIP_FS_ARGUMENT_EXPRESSION);
        m_form.AddControl(IDS_FS_ARGUMENT, &FSCommandValues::argument, argument);
        // Command and argument are copied independently, so an empty argument is written back as
        // it is and does not affect the command.
        EditStatement(
            [](CActionFSCommand& s) {
                return FSCommandValues{s.command, s.argument};
            },
            [](CActionFSCommand& s, const FSCommandValues& v) {
                s.command = v.command;
                s.argument = v.argument;
            });
    }
};

// With one field to edit, the value type is the StatementValue itself and no struct is wrapped
// around it. A second field would need a struct like those of the neighbouring dialogs.
class CActionJavascriptDlg : public StatementDlg<CActionJavascript, StatementValue> {
public:
    CActionJavascriptDlg(StatementDialogOwner* owner, QWidget* parent) : StatementDlg(owner, parent)
    {
        // There is no member to point at, so the accessor hands back its own argument. The
        // explicit reference in its return type matters: without it the lambda would return a
        // copy, and what is typed would never reach the form's values.
        m_form.AddControl(
            IDS_JAVASCRIPT_TEXT, [](StatementValue& v) -> StatementValue& { return v; },
            NewMarkedEdit({}, {.lines = 3}));
        // The reader has no explicit return type, so it returns the script by value, and editing
        // the form's copy leaves the statement alone until the writer runs.
        EditStatement([](CActionJavascript& s) { return s.script; },
                      [](CActionJavascript& s, const StatementValue& v) { s.script = v; });
    }
};

namespace {

// Four members of one type, filled by position in the reader below. A member inserted in the
// middle shifts the ones after it without a compile error, so change the struct and the reader
// together.
struct MailValues {
    StatementValue recipient;
    StatementValue copy;
    StatementValue subject;
    StatementValue body;
    bool operator==(const MailValues&) const = default;
};

} // namespace

class CActionMailtoDlg : public StatementDlg<CActionMailto, MailValues> {
public:
    CActionMailtoDlg(StatementDialogOwner* owner, QWidget* parent) : StatementDlg(owner, parent)
    {
        m_form.AddControl(IDS_MAIL_TO, &MailValues::recipient, NewMarkedEdit({}));
        m_form.AddControl(IDS_MAIL_COPY, &MailValues::copy, NewMarkedEdit({}));
        m_form.AddControl(IDS_MAIL_SUBJECT, &MailValues::subject, NewMarkedEdit({}));
        // The message is the one field here that gets three lines; the others keep the default
        // options.
        m_form.AddControl(IDS_MAIL_BODY, &MailValues::body, NewMarkedEdit({}, {.lines = 3}));
        EditStatement(
            [](CActionMailto& s) {
                return MailValues{s.recipient, s.copy, s.subject, s.body};
            },
            [](CActionMailto& s, const MailValues& v) {
                s.recipient = v.recipient;
                s.copy = v.copy;
                s.subject = v.subject;
                s.body = v.body;
            });
    }
};

namespace {

// This choice belongs to the dialog. Reading derives it from IsLevelForm(), and writing expresses
// it through the level text, which is left empty for a movie clip.
enum class LoadInto { Level, MovieClip };

// Target and level are held side by side, so switching between the two kinds in the dialog does
// not discard the text of the other. The reader fills the members by position, and the order there
// must match the order here.
struct LoadValues {
    QString target;
    StatementValue url;
    LoadInto into = LoadInto::MovieClip;
    QString level;
    bool loadVariables = false;
    SendMethod method = SendMethod::None;
    bool operator==(const LoadValues&) const = default;
};

// Level -1 is the author's way of saying "a clip, not a level".
bool MeansMovieClip(const LoadValues& v)
{
    // Spaces around the number are ignored, so with Level chosen and " -1 " typed the statement is
    // still written as one for a clip.
    return v.into == LoadInto::MovieClip || v.level.trimmed() == u"-1";
}

} // namespace

// Serves both loading and unloading. The derived dialog differs in the controls that are built,
// not in how the statement is read or written.
class CActionLoadMovieDlg : public TargetDlg<CActionLoadMovie, LoadValues> {
public:
    // The difference is passed as a constructor argument because the controls are built during
    // construction, when a virtual call would not yet reach the derived class.
    CActionLoadMovieDlg(StatementDialogOwner* owner, QWidget* parent) : CActionLoadMovieDlg(owner, parent, true) {}

protected:
    // Without the URL, what remains is the level or clip to unload.
    CActionLoadMovieDlg(StatementDialogOwner* owner, QWidget* parent, bool withUrl)
        : TargetDlg(owner, parent, {.label = IDS_LOAD_MOVIE_CLIP, .tip = IDS_LOAD_CLIP_TARGET})
    {
        // Looks at the choice alone and not at a typed -1, so the level row does not vanish under
        // the cursor while the user is typing in it.
        const auto intoClip = [](const LoadValues& v) { return v.into == LoadInto::MovieClip; };
        if (withUrl)
            m_form.AddControl(IDS_LOAD_URL, &LoadValues::url, NewMarkedEdit({}));
        m_form.AddChoice(IDS_LOAD_INTO, &LoadValues::into,
                         {{LoadInto::Level, IDS_LOAD_INTO_LEVEL}, {LoadInto::MovieClip, IDS_LOAD_INTO_CLIP}});
        // The target row and the level row have opposite conditions, so one of the two is visible
        // at a time.
        AddTargetRow().VisibleIf(intoClip);
        m_form.AddControl(IDS_LOAD_LEVEL, &LoadValues::level, NewScriptEdit())
            .VisibleIf([intoClip](const LoadValues& v) { return !intoClip(v); });
        if (withUrl) {
            m_form.AddChoice(IDS_URL_VARIABLES, &LoadValues::method, MethodChoices());
            m_form.AddCheck(IDS_LOAD_VARIABLES, &LoadValues::loadVariables);
        }
        // When unloading, the URL, the method and the variables flag have no controls. They are
        // still read and written here, so they pass through the dialog with the values they had.
        EditStatement(
            [](CActionLoadMovie& s) {
                return LoadValues{
                    s.GetTarget(), s.url,           s.IsLevelForm() ? LoadInto::Level : LoadInto::MovieClip,
                    s.level,       s.loadVariables, s.method};
            },
            [](CActionLoadMovie& s, const LoadValues& v) {
                s.url = v.url;
                // An empty level stands for a clip, so a level field left blank has to become "0"
                // to remain a level. With Level chosen, "3" stays "3" and "" becomes "0"; with
                // Movie clip chosen, a leftover "3" is dropped and "" is stored.
                s.level = MeansMovieClip(v) ? QString() : v.level.isEmpty() ? QStringLiteral("0") : v.level;
                s.loadVariables = v.loadVariables;
                s.method = v.method;
                s.SetTarget(v.target);
            });
    }
};

// It inherits a reader and writer that take a CActionLoadMovie&, so a change to them affects
// unloading as well.
class CActionUnloadMovieDlg : public CActionLoadMovieDlg {
public:
    CActionUnloadMovieDlg(StatementDialogOwner* owner, QWidget* parent) : CActionLoadMovieDlg(owner, parent, false) {}
};

namespace {

// Ties the name of a statement class to the function that creates its dialog. The names are plain
// strings, so renaming a statement class gives no compile error here and the entry must be changed
// by hand. The unload statement needs its own entry even though its dialog derives from the other.
const StatementDialogRegistration kUrlDialogs[] = {
    {{"CActionGotoURL"}, NewStatementDialog<CActionGotoURLDlg>},
    {{"CActionFSCommand"}, NewStatementDialog<CActionFSCommandDlg>},
    {{"CActionJavascript"}, NewStatementDialog<CActionJavascriptDlg>},
    {{"CActionMailto"}, NewStatementDialog<CActionMailtoDlg>},
    {{"CActionLoadMovie"}, NewStatementDialog<CActionLoadMovieDlg>},
    {{"CActionUnloadMovie"}, NewStatementDialog<CActionUnloadMovieDlg>},
};

} // namespace

} // namespace zanvo
