// The dialogs of the branches, loops, blocks, jumps, labels and comments.

#include "panels/script/dialogs/DialogKit.h"
#include "platform/StringTable.h"
#include "statements/FlowStatements.h"

namespace zanvo {

namespace {

// Builds the forms in which the statements that steer a script are edited. A dialog with a single
// text hands OneTextDlg a pointer to that member of the statement and the words to show before and
// after it. The others gather their values in a small struct, bind form rows to its members, and
// then give EditStatement a reader that fills the struct from the statement and a writer that
// copies it back. What a row shows or allows is worked out from the struct, not from other
// widgets. The table at the end ties statement class names to the dialogs.
ZANVO_TEXT(IDS_TIP_CONDITION, 1311, "Condition to test");
ZANVO_TEXT(IDS_TIP_FOR_START, 1885, "Statement to run before the loop, or the variable that takes each key");
ZANVO_TEXT(IDS_TIP_FOR_STEP, 1697, "Statement to run after each loop, or the object whose keys are visited");
ZANVO_TEXT(IDS_TIP_FOR_IN, 1717, "Visit the keys of an object");
ZANVO_TEXT(IDS_TIP_CASE_VALUE, 1264, "Value that the switch value is compared with");
ZANVO_TEXT(IDS_TIP_SWITCH_VALUE, 2594, "Value to test");
ZANVO_TEXT(IDS_TIP_CATCH_VARIABLE, 0, "Variable that receives the exception value");
ZANVO_TEXT(IDS_TIP_TYPE, 2093, "Type of the value");
ZANVO_TEXT(IDS_TIP_LABEL_NAME, 1922, "Label of this frame");
ZANVO_TEXT(IDS_TIP_LABEL_ANCHOR, 1126, "Also make the label an anchor of the web page that shows the movie");
ZANVO_TEXT(IDS_IF_OPEN, 0, "if (");
ZANVO_TEXT(IDS_ELSE_IF_OPEN, 0, "else if (");
ZANVO_TEXT(IDS_WHILE_OPEN, 0, "while (");
ZANVO_TEXT(IDS_FOR_OPEN, 0, "for (");
ZANVO_TEXT(IDS_FOR_IN, 0, "in");
ZANVO_TEXT(IDS_FOR_IN_FORM, 0, "for ( ... in ... )");
ZANVO_TEXT(IDS_WITH_OPEN, 0, "with (");
ZANVO_TEXT(IDS_SWITCH_OPEN, 0, "switch (");
ZANVO_TEXT(IDS_CASE_OPEN, 0, "case");
ZANVO_TEXT(IDS_CATCH_VARIABLE, 0, "Exception variable:");
ZANVO_TEXT(IDS_CATCH_TYPE, 0, "Type:");
ZANVO_TEXT(IDS_THROW_VALUE, 0, "Exception to throw:");
ZANVO_TEXT(IDS_RETURN_KEYWORD, 0, "return");
ZANVO_TEXT(IDS_LABEL_CAPTION, 0, "Label:");
ZANVO_TEXT(IDS_LABEL_ANCHOR, 0, "Use as web page anchor");
ZANVO_TEXT(IDS_COMMENT_INLINE, 2915, "Inline comment");
ZANVO_TEXT(IDS_COMMENT_END_OF_LINE, 2916, "End-of-line comment");

// Height in lines of the condition edits, and also of the with, switch and case edits.
constexpr int kConditionLines = 2;

} // namespace

// The member pointer tells the base which string to edit, so no values struct is needed here. The
// edit sits between the two captions: the condition x > 1 reads as if (x > 1).
class CActionIfDlg : public OneTextDlg<CActionIf> {
public:
    CActionIfDlg(StatementDialogOwner* owner, QWidget* parent)
        : OneTextDlg(owner, parent, &CActionIf::condition, IDS_IF_OPEN, ")",
                     NewScriptEdit(kConditionLines, IDS_TIP_CONDITION))
    {
    }
};

class CActionWhileDlg : public OneTextDlg<CActionWhile> {
public:
    CActionWhileDlg(StatementDialogOwner* owner, QWidget* parent)
        : OneTextDlg(owner, parent, &CActionWhile::condition, IDS_WHILE_OPEN, ")",
                     NewScriptEdit(kConditionLines, IDS_TIP_CONDITION))
    {
    }
};

class CActionWithDlg : public OneTextDlg<CActionWith> {
public:
    CActionWithDlg(StatementDialogOwner* owner, QWidget* parent)
        : OneTextDlg(owner, parent, &CActionWith::object, IDS_WITH_OPEN, ")", NewPlainEdit())
    {
    }

private:
    // Static because it runs while the arguments of the base constructor are evaluated, when the
    // dialog does not exist yet and none of its members may be touched.
    static CXNoColourEditForScript* NewPlainEdit()
    {
        auto* edit = new CXNoColourEditForScript(kConditionLines);
        edit->EnableChecking(false);
        return edit;
    }
};

class CActionSwitchDlg : public OneTextDlg<CActionSwitch> {
public:
    CActionSwitchDlg(StatementDialogOwner* owner, QWidget* parent)
        : OneTextDlg(owner, parent, &CActionSwitch::value, IDS_SWITCH_OPEN, ")",
                     NewScriptEdit(kConditionLines, IDS_TIP_SWITCH_VALUE))
    {
    }
};

// The captions complete the source line, so the value 3 reads as case 3: in the dialog.
class CActionCaseDlg : public OneTextDlg<CActionCase> {
public:
    CActionCaseDlg(StatementDialogOwner* owner, QWidget* parent)
        : OneTextDlg(owner, parent, &CActionCase::value, IDS_CASE_OPEN, ":",
                     NewScriptEdit(kConditionLines, IDS_TIP_CASE_VALUE))
    {
    }
};

// There is no closing caption, because the text in front describes the value and is not script
// source.
class CActionThrowDlg : public OneTextDlg<CActionThrow> {
public:
    CActionThrowDlg(StatementDialogOwner* owner, QWidget* parent)
        : OneTextDlg(owner, parent, &CActionThrow::value, IDS_THROW_VALUE, {}, NewScriptEdit(1, {}))
    {
    }
};

class CActionReturnDlg : public OneTextDlg<CActionReturn> {
public:
    CActionReturnDlg(StatementDialogOwner* owner, QWidget* parent)
        : OneTextDlg(owner, parent, &CActionReturn::value, IDS_RETURN_KEYWORD, ";", NewScriptEdit(1, {}))
    {
    }
};

namespace {

// The condition is held apart from the flag, so it can be kept while the statement is a plain
// else.
struct ElseValues {
    bool elseIf = false;
    QString condition;
    bool operator==(const ElseValues&) const = default;
};

} // namespace

class CActionElseDlg : public StatementDlg<CActionElse, ElseValues> {
public:
    CActionElseDlg(StatementDialogOwner* owner, QWidget* parent) : StatementDlg(owner, parent)
    {
        m_form.AddCheck(IDS_ELSE_IF_OPEN, &ElseValues::elseIf);
        m_form.Beside();
        // The edit is only disabled for a plain else, not emptied. Ticking the box again brings
        // the same condition back.
        m_form.AddControl({}, &ElseValues::condition, NewScriptEdit(kConditionLines, IDS_TIP_CONDITION))
            .EnabledIf(&ElseValues::elseIf);
        m_form.Beside();
        m_form.AddWidget({}, NewCaption(")"));
        EditStatement(
            [](CActionElse& s) {
                return ElseValues{s.elseIf, s.condition};
            },
            [](CActionElse& s, const ElseValues& v) {
                // Written whatever the flag says, so a plain else keeps its condition text in the
                // statement too.
                s.condition = v.condition;
                s.elseIf = v.elseIf;
            });
    }
};

namespace {

// The members go by position, since their meaning depends on forIn. For a counting loop they are
// start, condition and step. For a for-in loop first is the variable and third the object, while
// second is hidden and unused by the form.
struct ForValues {
    QString first;
    QString second;
    QString third;
    bool forIn = false;
    bool operator==(const ForValues&) const = default;
};

} // namespace

class CActionForDlg : public StatementDlg<CActionFor, ForValues> {
public:
    CActionForDlg(StatementDialogOwner* owner, QWidget* parent) : StatementDlg(owner, parent)
    {
        // Shared by the parts that only the counting form has, so that they appear and vanish
        // together.
        const auto counting = [](const ForValues& v) { return !v.forIn; };
        // The for-in form takes a variable, which may be declared, and an object; the counting form takes
        // statements and a condition.
        using Edit = CXNoColourEditForScript;
        // Statements must be accepted in the for-in form because a declared variable, such as var
        // k, is a statement and not an expression. The mode depends on the check box, so it is set
        // on show and not once at creation.
        m_form.AddControl(IDS_FOR_OPEN, &ForValues::first, NewScriptEdit(1, IDS_TIP_FOR_START))
            .OnShow([](Edit& edit, const ForValues& v) { v.forIn ? edit.SetAcceptStatements() : edit.SetAcceptAny(); });
        m_form.Beside();
        m_form.AddWidget({}, NewCaption(";")).VisibleIf(counting);
        m_form.AddControl({}, &ForValues::second, NewScriptEdit(1, IDS_TIP_CONDITION))
            .VisibleIf(counting)
            .OnShow([](Edit& edit, const ForValues&) { edit.SetAcceptAny(); });
        m_form.Beside();
        // This semicolon and the word after it have opposite conditions, so exactly one of them is
        // visible. The row then reads either for ( first ; second ; third ) or for ( first in
        // third ).
        m_form.AddWidget({}, NewCaption(";")).VisibleIf(counting);
        m_form.AddWidget({}, NewCaption(IDS_FOR_IN)).VisibleIf(&ForValues::forIn);
        m_form.Beside();
        // Visible in both forms, as step or as object. Only the object has to be an expression.
        m_form.AddControl({}, &ForValues::third, NewScriptEdit(1, IDS_TIP_FOR_STEP))
            .OnShow([](Edit& edit, const ForValues& v) { v.forIn ? edit.SetAcceptExpression() : edit.SetAcceptAny(); });
        m_form.Beside();
        m_form.AddWidget({}, NewCaption(")"));
        m_form.AddCheck(IDS_FOR_IN_FORM, &ForValues::forIn).Tip(IDS_TIP_FOR_IN);
        EditStatement(
            [](CActionFor& s) {
                // The values are matched to the struct by position, so this order must follow the
                // declaration of ForValues. The three texts have the same type, and the compiler
                // would not notice two of them swapped.
                return ForValues{s.first, s.second, s.third, s.forIn};
            },
            [](CActionFor& s, const ForValues& v) {
                s.first = v.first;
                // Copied in the for-in form as well, so a condition typed earlier survives a
                // switch to that form and back.
                s.second = v.second;
                s.third = v.third;
                s.forIn = v.forIn;
            });
    }
};

namespace {

struct CatchValues {
    QString variable;
    QString type;
    bool operator==(const CatchValues&) const = default;
};

} // namespace

class CActionCatchDlg : public StatementDlg<CActionCatch, CatchValues> {
public:
    CActionCatchDlg(StatementDialogOwner* owner, QWidget* parent) : StatementDlg(owner, parent)
    {
        m_form.Add(IDS_CATCH_VARIABLE, &CatchValues::variable).Tip(IDS_TIP_CATCH_VARIABLE);
        m_form.Add(IDS_CATCH_TYPE, &CatchValues::type).Tip(IDS_TIP_TYPE);
        m_form.Beside();
        // Offers the known type names beside the field. The field itself stays free text, so other
        // types can be typed.
        auto* types = NewPickerButton(IDS_TIP_CHOOSE_TYPE);
        AddPickerItems(*types, ScriptTypeNames());
        m_form.AddWidget({}, types);
        // The chosen text is copied into the inner lambda before the form is changed, and it
        // replaces the whole type. The change goes through the form's values rather than straight
        // into the edit, so field and values cannot drift apart. With the dialog as context
        // object, Qt drops the connection when the dialog is destroyed.
        connect(types, &CMenuButton::Committed, this,
                [this, types] { m_form.Change([type = types->GetText()](CatchValues& v) { v.type = type; }); });
        EditStatement(
            [](CActionCatch& s) {
                return CatchValues{s.variable, s.type};
            },
            [](CActionCatch& s, const CatchValues& v) {
                s.variable = v.variable;
                s.type = v.type;
            });
    }
};

namespace {

// The label is a StatementValue and not a plain string because that is what a MarkedEdit is bound
// to.
struct LabelValues {
    StatementValue label;
    bool anchor = false;
    bool operator==(const LabelValues&) const = default;
};

} // namespace

class CActionLabelDlg : public StatementDlg<CActionLabel, LabelValues> {
public:
    CActionLabelDlg(StatementDialogOwner* owner, QWidget* parent) : StatementDlg(owner, parent)
    {
        // A label name is plain text, so the edit gets no switch to turn it into an expression,
        // and no expression colouring.
        auto* edit = new MarkedEdit({.expressionToggle = false, .coloursExpressions = false});
        edit->Edit().setToolTip(IDS_TIP_LABEL_NAME);
        m_form.AddControl(IDS_LABEL_CAPTION, &LabelValues::label, edit);
        m_form.AddCheck(IDS_LABEL_ANCHOR, &LabelValues::anchor).Tip(IDS_TIP_LABEL_ANCHOR);
        EditStatement(
            [](CActionLabel& s) {
                // Only the text of the StatementValue is given; its other members keep their
                // defaults.
                return LabelValues{{s.GetLabelName()}, s.anchor};
            },
            [](CActionLabel& s, const LabelValues& v) {
                // Only the text goes back, since the statement stores a label as a name and
                // nothing else.
                s.SetLabelName(v.label.text);
                s.anchor = v.anchor;
            });
    }
};

namespace {

enum class CommentForm { Block, EndOfLine };

// Each form has a text of its own, since one may hold line breaks as they are while the other
// needs comment marks after them. The form member tells which of the two is written to the
// statement.
struct CommentValues {
    QString blockText;
    QString lineText;
    CommentForm form = CommentForm::Block;
    bool operator==(const CommentValues&) const = default;
};

// A block comment of several lines becomes as many end-of-line comments.
QString AsLineComments(QString text)
{
    // Carriage returns go first, so that none is left in front of a line break: "a\r\nb" becomes
    // "a\nb" and then "a\n//b". The first line gets no marks here, because the caption of the line
    // field already shows them.
    return text.remove(u'\r').replace(u'\n', QStringLiteral("\n//"));
}

} // namespace

class CActionCommentDlg : public StatementDlg<CActionComment, CommentValues> {
public:
    CActionCommentDlg(StatementDialogOwner* owner, QWidget* parent) : StatementDlg(owner, parent)
    {
        // This test and the next are opposites, so the block row and the line row are never
        // visible together.
        const auto isBlock = [](const CommentValues& v) { return v.form == CommentForm::Block; };
        const auto isLine = [](const CommentValues& v) { return v.form == CommentForm::EndOfLine; };
        m_form
            .AddRadios({}, &CommentValues::form,
                       {{CommentForm::Block, IDS_COMMENT_INLINE}, {CommentForm::EndOfLine, IDS_COMMENT_END_OF_LINE}},
                       RadioGroup::Style::InRow)
            .OnChange([](CommentValues& v, const CommentValues& before) {
                // Both the old and the new form are compared, so a text is converted only when the
                // form really changes. Otherwise the text of the current form could be overwritten
                // by the other one. The way back copies the line text unchanged.
                if (before.form == CommentForm::Block && v.form == CommentForm::EndOfLine)
                    v.lineText = AsLineComments(v.blockText);
                else if (before.form == CommentForm::EndOfLine && v.form == CommentForm::Block)
                    v.blockText = v.lineText;
            });
        auto* block = new CXNoColourEditForScript(3);
        block->EnableChecking(false);
        m_form.AddControl("/*", &CommentValues::blockText, block).VisibleIf(isBlock);
        m_form.Beside();
        m_form.AddWidget({}, NewCaption("*/")).VisibleIf(isBlock);
        auto* line = new CXNoColourEditForScript(1);
        line->EnableChecking(false);
        m_form.AddControl("//", &CommentValues::lineText, line).VisibleIf(isLine);
        EditStatement(
            [](CActionComment& s) {
                // A copy, because replace works in place and would otherwise alter the statement
                // while it is only being read. The line field has a single line, so it gets spaces
                // for line breaks: "a\nb" shows as "a b". The block text keeps its breaks.
                QString lineText = s.text;
                return CommentValues{s.text, lineText.replace(u'\n', u' '),
                                     s.block ? CommentForm::Block : CommentForm::EndOfLine};
            },
            [](CActionComment& s, const CommentValues& v) {
                // Must be set before the text, as the next line reads the new value to choose
                // between the two texts.
                s.block = v.form == CommentForm::Block;
                // The values are const, so the carriage returns are removed from a temporary copy:
                // "a\r\nb" is stored as "a\nb".
                s.text = s.block ? QString(v.blockText).remove(u'\r') : v.lineText;
            });
    }
};

namespace {

// The keys are plain strings that the compiler does not check against the classes. When a
// statement class is renamed or a dialog added, the entry has to be changed by hand.
const StatementDialogRegistration kFlowDialogs[] = {
    {{"CActionIf"}, NewStatementDialog<CActionIfDlg>},
    {{"CActionElse"}, NewStatementDialog<CActionElseDlg>},
    {{"CActionWhile"}, NewStatementDialog<CActionWhileDlg>},
    {{"CActionFor"}, NewStatementDialog<CActionForDlg>},
    {{"CActionWith"}, NewStatementDialog<CActionWithDlg>},
    {{"CActionSwitch"}, NewStatementDialog<CActionSwitchDlg>},
    {{"CActionCase"}, NewStatementDialog<CActionCaseDlg>},
    {{"CActionCatch"}, NewStatementDialog<CActionCatchDlg>},
    {{"CActionThrow"}, NewStatementDialog<CActionThrowDlg>},
    {{"CActionReturn"}, NewStatementDialog<CActionReturnDlg>},
    {{"CActionLabel"}, NewStatementDialog<CActionLabelDlg>},
    {{"CActionComment"}, NewStatementDialog<CActionCommentDlg>},
};

} // namespace

} // namespace zanvo
