/*
 * Runs script text in the editor: the text is preprocessed, read as tokens, parsed to a tree, and
 * the tree is evaluated in a context. EvaluateScriptText requires the whole text to parse and
 * reports a failed evaluation; the EvaluateExpressionText and EvaluateStatementsText forms lead to
 * it. EvaluateConstantText takes only a constant expression, runs it in a context of its own and
 * answers through its result; the integer and string forms build on it and differ in which
 * constants they accept.
 */
#include "script/ScriptEvaluation.h"

#include "script/objects/ZSGlobal.h"
#include "script/objects/ZSScope.h"
#include "script/parser/ScriptParser.h"

#include <QScopedValueRollback>

namespace zanvo {

namespace {

// Reading a property can start another evaluation, so the stack holds several trees at once.
CZSValue EvaluateWithinStackLimit(const CScript& tree, CScriptCodeContext& context)
{
    // Each running evaluation is charged its tree's height plus 20, so flat trees count too. Trees
    // of height 10 cost 30 each: 100 of them nested reach 3000 and still run, the next one fails.
    // The rollback takes the charge back on return.
    constexpr int kLevelsPerEvaluation = 20;
    constexpr int kMaxLevels = 3000;
    static thread_local int levels = 0;
    const QScopedValueRollback nested(levels, levels + tree.GetHeight() + kLevelsPerEvaluation);
    if (levels <= kMaxLevels)
        return tree.Evaluate(context);
    tree.Fail(context, IDS_SCRIPT_EVALUATION_TOO_LONG);
    return {};
}

std::optional<CZSValue> EvaluateConstant(const QString& text)
{
    CZSValue value;
    return EvaluateConstantText(text, &value) ? std::optional(std::move(value)) : std::nullopt;
}

} // namespace

CZSValue EvaluateScriptText(const QString& text, ScriptSyntax syntax, CScriptCodeContext& context, bool resetErrors)
{
    if (resetErrors)
        ClearScriptError();
    // Stays in force until the return, so it covers the parse and the evaluation alike.
    const ScriptSemanticsScope semantics(!context.TargetsVersionBelow(5));
    CScriptSource source(text);
    source.Preprocess();
    CScriptTokenStream stream(&source);
    const ScriptNode tree = ParseScriptTree(stream, syntax, resetErrors);
    if (!tree)
        return {};
    // Nothing here sets context.valid back to true; that is left to the caller who reuses a
    // context.
    CZSValue value = EvaluateWithinStackLimit(*tree, context);
    if (!context.valid) {
        // Both setters only fill gaps: a message recorded by the evaluation stays, and the unknown
        // error shows when there is none. They must come before the report, which clears the
        // error.
        SetScriptErrorContext(tree->GetText());
        SetScriptErrorMessage(IDS_SCRIPT_UNKNOWN_ERROR);
        ReportScriptErrorForStream(IDS_SCRIPT_IN_EXPRESSION, stream);
    }
    return value;
}

CZSValue EvaluateExpressionText(const QString& text, CScriptCodeContext& context)
{
    return EvaluateScriptText(text, ScriptSyntax::Expression, context, true);
}

CZSValue EvaluateStatementsText(const QString& text, CScriptCodeContext& context)
{
    return EvaluateScriptText(text, ScriptSyntax::Statements, context, true);
}

CZSValue EvaluateExpressionText(const QString& text, CZSScope* scope)
{
    CScriptCodeContext context{.scope = scope};
    return EvaluateExpressionText(text, context);
}

CZSValue EvaluateStatementsText(const QString& text, CZSScope* scope)
{
    CScriptCodeContext context{.scope = scope};
    return EvaluateStatementsText(text, context);
}

bool EvaluateConstantText(const QString& text, CZSValue* value)
{
    if (text.isEmpty())
        return false;
    CScriptSource source(text);
    source.Preprocess();
    CScriptTokenStream stream(&source);
    const ScriptNode tree = CScriptParser(stream).ParseExpression();
    if (!tree || !tree->IsConstantAlone())
        return false;
    if (!value)
        return true;
    // One context and scope serve every constant of the program, so built-in calls find the global object.
    static CZSScope scope = [] {
        CZSScope global;
        global.Init(CZSGlobal::GetGlobal(), CZSGlobal::GetGlobal().get());
        return global;
    }();
    // Shared between calls, so a constant that failed would leave it invalid for the next one;
    // hence the reset below.
    static CScriptCodeContext context{.scope = &scope};
    context.valid = true;
    *value = tree->Evaluate(context);
    // The value is written even when the evaluation failed, so use it only on true.
    return context.valid;
}

std::optional<int> EvaluateConstantInt(const QString& text)
{
    const std::optional<CZSValue> value = EvaluateConstant(text);
    return value ? value->TryMakeInt() : std::nullopt;
}

std::optional<QString> EvaluateConstantString(const QString& text)
{
    const std::optional<CZSValue> value = EvaluateConstant(text);
    return value ? std::optional(value->ToString()) : std::nullopt;
}

// Stricter than EvaluateConstantInt, which lets TryMakeInt decide for other kinds of constant: a
// quoted "12" gives nothing here.
std::optional<int> TryEvaluateInteger(const QString& text)
{
    const std::optional<CZSValue> value = EvaluateConstant(text);
    return value && (value->IsInteger() || value->IsNumber()) ? std::optional(value->ToInt()) : std::nullopt;
}

// EvaluateConstantString would turn the constant 12 into text; this one answers nothing for it.
std::optional<QString> TryEvaluateString(const QString& text)
{
    const std::optional<CZSValue> value = EvaluateConstant(text);
    return value && value->IsString() ? std::optional(value->ToString()) : std::nullopt;
}

} // namespace zanvo
