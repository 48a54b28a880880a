/*
 * Builds the texts of the branch, loop, switch, catch, label and comment statements, and reads and
 * writes their fields. Each Serialize lets its base class go first and then takes its own fields
 * in file order, with older conditions and return values converted on the way. Editor texts follow
 * the script texts but show placeholders for blanks, and for a switch or a do loop they sketch the
 * whole construct. Labels take a path of their own: they live in the object's name and pass
 * through SanitizeLabelName both when stored and when fetched.
 */
#include "statements/FlowStatements.h"

#include "platform/StringTable.h"
#include "platform/names/ScriptText.h"
#include "statements/StatementRecord.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PLACEHOLDER_CATCH_TYPE, 7402, "`destination variable type`");
ZANVO_TEXT(IDS_PLACEHOLDER_STATEMENTS, 7527, "`statements`");
ZANVO_TEXT(IDS_PLACEHOLDER_CASE_VALUE, 7528, "`test-value`");
ZANVO_TEXT(IDS_PLACEHOLDER_FOR_START, 7529, "`init-loop-statement`");
ZANVO_TEXT(IDS_PLACEHOLDER_FOR_CONDITION, 7530, "`loop-condition`");
ZANVO_TEXT(IDS_PLACEHOLDER_FOR_STEP, 7531, "`end-loop-statement`");
ZANVO_TEXT(IDS_PLACEHOLDER_WHILE_CONDITION, 7532, "`loop-condition`");
ZANVO_TEXT(IDS_PLACEHOLDER_SWITCH_VALUE, 7533, "`value-to-test`");
ZANVO_TEXT(IDS_PLACEHOLDER_CATCH_VARIABLE, 7546, "`destination variable`");
ZANVO_TEXT(IDS_PLACEHOLDER_LABEL, 7556, "`label`");
ZANVO_TEXT(IDS_PLACEHOLDER_CONDITION, 7590, "`condition`");
ZANVO_TEXT(IDS_PLACEHOLDER_WITH_OBJECT, 0, "`object`");

// For texts with a single field. Statements with several fields, such as for and catch, show
// placeholders only when all are blank.
QString OrPlaceholder(const QString& text, const ResString& placeholder)
{
    return text.isEmpty() ? placeholder.Text() : text;
}

// The sketch of a case in the editor: a line to fill in and a break, each on its own indented
// line. The break's text comes from a temporary CActionBreak, so the two can't drift apart.
QString CaseBody()
{
    const QString newLine = u'\n' + MakeIndent();
    return newLine + IDS_PLACEHOLDER_STATEMENTS.Text() + newLine + CActionBreak().GetScriptText();
}

// In the for-in form the second text is left out: "i", "" and "list" give "for (i in list) {".
// Otherwise the three are separated by semicolons, even if empty.
QString ForLine(bool forIn, const QString& first, const QString& second, const QString& third)
{
    return "for (" + first + (forIn ? " in " : "; " + second + "; ") + third + ") {";
}

// Without a type the colon goes too: "catch (e) {" as against "catch (e : Error) {".
QString CatchLine(const QString& variable, const QString& type)
{
    return "catch (" + variable + (type.isEmpty() ? type : " : " + type) + ") {";
}

// An empty label is left unquoted, so the call then has no argument at all.
QString LabelLine(bool anchor, const QString& label)
{
    return (anchor ? "setLabelAnchor(" : "setLabel(") + (label.isEmpty() ? label : QuoteScriptString(label)) + ");";
}

} // namespace

// The numbers are the highest versions that the Serialize methods below test for. A new field
// needs a higher number here and a test for it there, or older files would be read out of step.
ZANVO_SERIAL_CLASS(CActionIf, 3);
ZANVO_SERIAL_CLASS(CActionElse, 4);
ZANVO_SERIAL_CLASS(CActionWhile, 4);
ZANVO_SERIAL_CLASS(CActionDo, 1);
ZANVO_SERIAL_CLASS(CActionFor, 2);
ZANVO_SERIAL_CLASS(CActionWith, 1);
ZANVO_SERIAL_CLASS(CActionSwitch, 1);
ZANVO_SERIAL_CLASS(CActionCase, 1);
ZANVO_SERIAL_CLASS(CActionDefault, 1);
ZANVO_SERIAL_CLASS(CActionTry, 1);
ZANVO_SERIAL_CLASS(CActionCatch, 1);
ZANVO_SERIAL_CLASS(CActionFinally, 1);
ZANVO_SERIAL_CLASS(CActionThrow, 1);
ZANVO_SERIAL_CLASS(CActionBlock, 1);
ZANVO_SERIAL_CLASS(CActionCloseBlock, 1);
ZANVO_SERIAL_CLASS(CActionBreak, 1);
ZANVO_SERIAL_CLASS(CActionContinue, 1);
ZANVO_SERIAL_CLASS(CActionReturn, 3);
ZANVO_SERIAL_CLASS(CActionLabel, 2);
ZANVO_SERIAL_CLASS(CActionComment, 2);

// The limits are versions of this class alone. CActionElse and CActionWhile made the same changes
// one version later, so theirs are 3 and 4.
void CActionIf::Serialize(CArchive& ar)
{
    CConditionalAction::Serialize(ar);
    RecordOf(ar, *this).Text(condition, 1, {.operatorsBelow = 2, .syntaxBelow = 3});
}

QString CActionIf::GetEditorText() const
{
    return "if (" + OrPlaceholder(condition, IDS_PLACEHOLDER_CONDITION) + ") {";
}

// Version 1 had neither field, so such a record keeps what the constructor set, by default a plain
// else.
void CActionElse::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    record.Text(condition, 2, {.operatorsBelow = 3, .syntaxBelow = 4});
    record.Flag(elseIf, 2);
}

QString CActionElse::GetEditorText() const
{
    return elseIf ? "else if (" + OrPlaceholder(condition, IDS_PLACEHOLDER_CONDITION) + ") {" : GetScriptText();
}

// The loop kind came with version 2; an older record leaves it at its default, a loop that tests
// first.
void CActionWhile::Serialize(CArchive& ar)
{
    CConditionalAction::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    record.Text(condition, 1, {.operatorsBelow = 3, .syntaxBelow = 4});
    record.Flag(doWhile, 2);
}

// A do-while loop shows only "do {" here, as its condition stands in the closing text.
QString CActionWhile::GetEditorText() const
{
    return doWhile ? GetScriptText() : "while (" + OrPlaceholder(condition, IDS_PLACEHOLDER_WHILE_CONDITION) + ") {";
}

// Shows both ends of the loop, because this statement has no condition field to display.
QString CActionDo::GetEditorText() const
{
    return "do {\n} while (" + IDS_PLACEHOLDER_WHILE_CONDITION.Text() + u')';
}

void CActionFor::Serialize(CArchive& ar)
{
    CConditionalAction::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    // The order is the file's. The second text is stored for a for-in loop too, although its
    // script doesn't use it.
    for (QString* text : {&first, &second, &third})
        record.Text(*text, 1);
    record.Flag(forIn, 2);
}

QString CActionFor::GetScriptText() const
{
    return ForLine(forIn, first, second, third);
}

// One filled part is enough to show the script itself, so that parts left empty on purpose don't
// turn into placeholders.
QString CActionFor::GetEditorText() const
{
    if (!first.isEmpty() || !second.isEmpty() || !third.isEmpty())
        return GetScriptText();
    return ForLine(forIn, IDS_PLACEHOLDER_FOR_START, IDS_PLACEHOLDER_FOR_CONDITION, IDS_PLACEHOLDER_FOR_STEP);
}

void CActionWith::Serialize(CArchive& ar)
{
    CConditionalAction::Serialize(ar);
    RecordOf(ar, *this).Text(object, 1);
}

// The object to fill in is marked, as the conditions of the other blocks are.
QString CActionWith::GetEditorText() const
{
    return "with (" + OrPlaceholder(object, IDS_PLACEHOLDER_WITH_OBJECT) + ") {";
}

void CActionSwitch::Serialize(CArchive& ar)
{
    CConditionalAction::Serialize(ar);
    RecordOf(ar, *this).Text(value, 1);
}

// Sketches a switch with one case and a default. Both come from temporary statements without a
// parent, so the case shows its own placeholder, whatever cases the real body holds.
QString CActionSwitch::GetEditorText() const
{
    return "switch (" + OrPlaceholder(value, IDS_PLACEHOLDER_SWITCH_VALUE) + ") {\n" + CActionCase().GetEditorText() +
           u'\n' + CActionDefault().GetEditorText() + "\n}";
}

void CActionCase::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    RecordOf(ar, *this).Text(value, 1);
}

QString CActionCase::GetEditorText() const
{
    return "case " + OrPlaceholder(value, IDS_PLACEHOLDER_CASE_VALUE) + u':' + CaseBody();
}

// The same body as a case, after "default:".
QString CActionDefault::GetEditorText() const
{
    return GetScriptText() + CaseBody();
}

void CActionCatch::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    // The variable comes before the type in the file.
    record.Text(variable, 0);
    record.Text(type, 0);
}

QString CActionCatch::GetScriptText() const
{
    return CatchLine(variable, type);
}

QString CActionCatch::GetEditorText() const
{
    const bool isBlank = variable.isEmpty() && type.isEmpty();
    return isBlank ? CatchLine(IDS_PLACEHOLDER_CATCH_VARIABLE, IDS_PLACEHOLDER_CATCH_TYPE) : GetScriptText();
}

void CActionThrow::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    RecordOf(ar, *this).Text(value, 0);
}

// An empty value is valid and gives a bare return.
void CActionReturn::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    RecordOf(ar, *this).Text(value, 0, {.operatorsBelow = 2, .syntaxBelow = 3});
}

// The base class has to run first, since the label is kept in the object's name. The label is
// cleaned up only on loading, so saving leaves the name alone.
void CActionLabel::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    // Labels of older files may hold characters that frame labels no longer take.
    if (ar.IsLoading() && record.Has(1))
        SetLabelName(CZanvoObj::GetName());
    record.Flag(anchor, 2);
}

QString CActionLabel::GetScriptText() const
{
    return LabelLine(anchor, GetLabelName());
}

// The placeholder stands in quotes here, because the script text of an empty label would show no
// argument.
QString CActionLabel::GetEditorText() const
{
    const QString label = GetLabelName();
    return label.isEmpty() ? "setLabel(\"" + IDS_PLACEHOLDER_LABEL.Text() + "\");" : GetScriptText();
}

// Sanitized on each call, as the name may have been set by a way other than SetLabelName.
QString CActionLabel::GetLabelName() const
{
    return SanitizeLabelName(CZanvoObj::GetName());
}

// Stores the sanitized form, so the name may differ from the text passed in.
void CActionLabel::SetLabelName(const QString& label)
{
    StoreName(SanitizeLabelName(label));
}

void CActionComment::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    record.Text(text, 1);
    // Version 1 didn't store the kind. A text with a Windows line break is taken as a block,
    // because a line comment would end at the first break: "a\r\nb" becomes a block, "a" a line
    // comment.
    if (record.Has(2))
        ar.Byte(block);
    else
        block = text.contains(u"\r\n");
}

} // namespace zanvo
