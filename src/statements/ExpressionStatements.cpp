/*
 * Turns assignments, declarations, calls and free script text into script lines and moves them to
 * and from project files. Each Serialize runs its base class first, then asks a StatementRecord
 * which fields the stored version has. Old texts are converted while they load, so the rest of the
 * code meets the current syntax. The most work goes into assignments from before version 8, whose
 * layout and operator numbers differ. Editor texts use the same composing functions as script
 * texts, with placeholders for what is blank.
 */
#include "statements/ExpressionStatements.h"

#include "model/DocObj.h"
#include "model/movie/CopyNames.h"
#include "platform/NumberText.h"
#include "script/lexer/TextScanners.h"
#include "statements/StatementRecord.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PLACEHOLDER_FUNCTION_NAME, 7543, "`function name`");
ZANVO_TEXT(IDS_PLACEHOLDER_VALUE, 7545, "`value`");
ZANVO_TEXT(IDS_PLACEHOLDER_EXPRESSION, 7554, "`expression`");
ZANVO_TEXT(IDS_PLACEHOLDER_OBJECT_NAME, 7561, "`object name`");
ZANVO_TEXT(IDS_PLACEHOLDER_VARIABLE_NAME, 7562, "`variable name`");
ZANVO_TEXT(IDS_PLACEHOLDER_TYPE, 7563, "`type`");

// Indexed by the number of an AssignOperator, so both must keep the same order. The second "=", at
// index 6, belongs to SetText.
const QStringList kAssignOperatorTexts{"=",  "+=", "-=", "*=", "/=",  "%=",  "=",   "++",
                                       "--", "|=", "&=", "^=", "<<=", ">>=", ">>>="};

// Shared by statements whose own versions 2 and 3 brought these changes. Classes with other
// version numbers, such as CActionAssign, pass their own limits.
constexpr Conversions kConversionsOfVersion3{.operatorsBelow = 2, .syntaxBelow = 3};

// Leaves out the separator together with an empty text, so that optional parts vanish whole.
QString Suffix(const char* separator, const QString& text)
{
    return text.isEmpty() ? text : separator + text;
}

// Gives "var x : Number = 1;" for a full declaration and "var x;" when type and value are empty.
QString DeclarationLine(bool constant, const QString& name, const QString& type, const QString& value)
{
    return (constant ? "const " : "var ") + name + Suffix(" : ", type) + Suffix(" = ", value) + u';';
}

// One release wrote these versions without the two fields that the others have.
bool HasSecondName(const CArchive& ar, const StatementRecord& record)
{
    // Without a movie, or with one that names no creator version, the fields count as absent.
    const CDocObj* movie = record.Has(3, 5) ? GetArchiveDocObj(ar) : nullptr;
    return movie && !movie->GetCreatorVersion().isEmpty() && movie->GetCreatorVersion() != u"ZanvoStudio 2003.10.28";
}

// Expects an expression that is already converted. Without a target the name becomes
// variable(expression). With one, object and expression are joined, as a.b[i] for target "a.b."
// and expression "i", and split again into target and name.
void UseComputedName(CActionAssign& assignment, const QString& expression)
{
    assignment.name = "variable(" + expression + u')';
    if (!assignment.HasTarget())
        return;
    QString object = assignment.GetTarget().trimmed();
    while (object.endsWith(u'.'))
        object.chop(1);
    const CallStatementParts parts = SplitCallStatementText(object + u'[' + expression + u']');
    const bool splits = !parts.hasCall;
    // If the text doesn't split, the target has to be cleared: the name then holds the whole path,
    // and Compose would otherwise put the target in front of it a second time.
    assignment.SetTarget(splits ? parts.targetPath : QString());
    assignment.name = splits ? parts.name.text : object + u'[' + expression + u']';
}

// Reads the layouts from before version 8. The meaning of kind 5 depends on the version: a maximum
// before version 2, SetText in versions 2 and 3, and Modulo, its number in the enum, from version
// 4 on.
void LoadOldAssignment(CArchive& ar, const StatementRecord& record, CActionAssign& assignment)
{
    constexpr int kOldMaximum = 5;
    constexpr int kOldMinimum = 6;
    constexpr int kOldSetText = 5;
    constexpr int kPlainNameKind = 1;
    qint32 isComputed = 0;
    qint32 kind = 0;
    QString expression;
    if (record.Has(1))
        ar >> assignment.name >> isComputed >> expression >> kind >> assignment.value;
    // Maximum and minimum have no operator of their own and become plain assignments. Name "x"
    // with value "3" and kind 5 gives the value max(3,x) and the operation Set. This comes before
    // the conversions below, so that the variable put into the value is converted with it.
    if (!record.Has(2) && (kind == kOldMaximum || kind == kOldMinimum)) {
        const QString variable = isComputed ? "eval(" + expression + u')' : assignment.name;
        assignment.value = (kind == kOldMaximum ? "max(" : "min(") + assignment.value + u',' + variable + u')';
        kind = 0;
    }
    assignment.operation =
        !record.Has(4) && kind == kOldSetText ? AssignOperator::SetText : static_cast<AssignOperator>(kind);
    if (HasSecondName(ar, record)) {
        // Both fields are read even if the name is then dropped, because the next data follows
        // them.
        const bool isPlain = ar.ReadInt() == kPlainNameKind;
        if (const QString name = ar.ReadString(); isPlain)
            assignment.name = name;
    }
    record.Convert(expression, {.operatorsBelow = 5, .syntaxBelow = 7});
    record.Convert(assignment.name, {.syntaxBelow = 7});
    record.Convert(assignment.value, {.operatorsBelow = 5, .syntaxBelow = 7});
    // The computed name is built last, from the converted expression, and replaces the name that
    // was read.
    if (isComputed)
        UseComputedName(assignment, expression);
}

} // namespace

ZANVO_SERIAL_CLASS(CActionAssign, 8);
ZANVO_SERIAL_CLASS(CActionDeclaration, 1);
ZANVO_SERIAL_CLASS(CActionStatement, 3);
ZANVO_SERIAL_CLASS(CActionTrace, 3);
ZANVO_SERIAL_CLASS(CActionIfRandom, 2);
ZANVO_SERIAL_CLASS(CActionCall, 3);
ZANVO_SERIAL_CLASS(CActionCallFunction, 3);

// A number outside the list, as a damaged file may hold, gives an empty text.
QString GetAssignOperatorText(AssignOperator operation)
{
    return kAssignOperatorTexts.value(static_cast<int>(operation));
}

AssignOperator FindAssignOperator(const QString& text)
{
    // The search returns the first match, so "=" gives Set and never SetText. A missing text gives
    // -1, which is raised to 0, also Set.
    return static_cast<AssignOperator>(std::max<qsizetype>(kAssignOperatorTexts.indexOf(text), 0));
}

void CActionAssign::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    // Old records are read in full by LoadOldAssignment, so nothing of the current layout may
    // follow.
    if (!record.Has(8)) {
        LoadOldAssignment(ar, record, *this);
        return;
    }
    ar.String(name);
    ar.Int(operation);
    ar.String(value);
}

// Name "x" with Add and "2" gives "x += 2;" after the target prefix. Increment gives "x++;" and
// ignores any value still stored.
QString CActionAssign::Compose(const QString& shownName, const QString& shownValue) const
{
    const QString sign = GetAssignOperatorText(operation);
    return GetTargetPrefix() + shownName + (TakesValue() ? u' ' + sign + Suffix(" ", shownValue) : sign) + u';';
}

// Placeholders appear only when name and value are both empty; one filled field is enough to show
// the script as it is.
QString CActionAssign::GetEditorText() const
{
    const bool isBlank = name.isEmpty() && value.isEmpty();
    return isBlank ? Compose(IDS_PLACEHOLDER_OBJECT_NAME, IDS_PLACEHOLDER_EXPRESSION) : GetScriptText();
}

void CActionDeclaration::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    ar.Byte(constant);
    // The order of this list is the order in the file.
    for (QString* text : {&name, &type, &value})
        ar.String(*text);
}

QString CActionDeclaration::GetScriptText() const
{
    return DeclarationLine(constant, name, type, value);
}

QString CActionDeclaration::GetEditorText() const
{
    if (!name.isEmpty() || !type.isEmpty() || !value.isEmpty())
        return GetScriptText();
    return DeclarationLine(constant, IDS_PLACEHOLDER_VARIABLE_NAME, IDS_PLACEHOLDER_TYPE, IDS_PLACEHOLDER_VALUE);
}

void CActionStatement::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    RecordOf(ar, *this).Text(text, 1, kConversionsOfVersion3);
}

void CActionStatement::SetName(const QString& name)
{
    text = name;
    // Only semicolons at the very end go: "a;;" becomes "a", but "a; " stays, as its last
    // character is a space.
    while (text.endsWith(u';'))
        text.chop(1);
}

// Adds a semicolon only where the trimmed text lacks one. An empty statement stays empty instead
// of becoming a lone semicolon.
QString CActionStatement::GetScriptText() const
{
    const QString line = text.trimmed();
    return line.isEmpty() || line.endsWith(u';') ? line : line + u';';
}

QString CActionTrace::GetEditorText() const
{
    return expression.isEmpty() ? "trace(" + IDS_PLACEHOLDER_EXPRESSION.Text() + ");" : GetScriptText();
}

void CActionTrace::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    RecordOf(ar, *this).Text(expression, 1, kConversionsOfVersion3);
}

void CActionIfRandom::Serialize(CArchive& ar)
{
    CConditionalAction::Serialize(ar);
    // Version 1 stored the chance as a number; it is now script text, so that number is turned
    // into its text form.
    if (const auto record = RecordOf(ar, *this); record.Has(2))
        ar.String(chance);
    else
        chance = DoubleToString(ar.ReadDouble());
}

void CActionCall::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    if (record.Has(3)) {
        record.Value(frame);
        return;
    }
    // Older records hold both a plain frame and an expression, with a flag telling which counts.
    // All three must be read to stay in step, and only then is one chosen for the text.
    QString expression;
    record.Text(frame.text, 1);
    record.Flag(frame.isExpression, 1);
    record.Text(expression, 1, kConversionsOfVersion3);
    if (frame.isExpression)
        frame.text = expression;
}

void CActionCallFunction::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    record.Text(functionName, 1);
    // Every argument gets the same conversions as a single expression would.
    if (record.Has(1))
        ar.Array(arguments, [&](QString& argument) { record.Text(argument, 1, kConversionsOfVersion3); });
}

// Both texts differ only in the name shown for an unnamed function. Arguments are joined by commas
// without spaces, as in f(a,b);
QString CActionCallFunction::Compose(const QString& missingName) const
{
    return GetTargetPrefix() + (functionName.isEmpty() ? missingName : functionName) + u'(' + arguments.join(u',') +
           ");";
}

QString CActionCallFunction::GetScriptText() const
{
    return Compose(IDS_NAME_UNNAMED);
}

QString CActionCallFunction::GetEditorText() const
{
    return Compose(IDS_PLACEHOLDER_FUNCTION_NAME);
}

} // namespace zanvo
