/*
 * Parses a script and runs one of seven operations over its tree: two compiles and five scans. The
 * public functions differ in how they come by a stream and a context; all of them end in Perform,
 * which parses, runs, reports and hands back the operation's count. Overloads that take no context
 * make a fresh one that is gone on return, so what a caller wants from it besides the count must
 * be copied out, as the label and variable scans do.
 */
#include "script/ScriptCompilation.h"

#include "script/ScriptHost.h"
#include "script/ScriptParsing.h"
#include "script/lexer/ScriptTokenStream.h"
#include "script/tree/Script.h"
#include "swf/Swf.h"

namespace zanvo {

namespace {

// One kind of run over a script.
struct Run {
    // Empty for the compiles, which run in the pass that the context is in.
    std::optional<ScriptPass> pass;
    int (CScript::*operation)(CScriptCodeContext&) const;
    const ResString* failurePrefix = nullptr; // null: failures are not reported
    ScriptSyntax syntax = ScriptSyntax::Statements;

    // A compile starts a run of its own and reports its syntax errors; a scan leaves both to the compile.
    bool IsCompile() const { return !pass.has_value(); }
};

constexpr Run kCompileValue{std::nullopt, &CScript::EmitValue, &IDS_SCRIPT_IN_EXPRESSION, ScriptSyntax::Expression};
constexpr Run kCompileStatements{std::nullopt, &CScript::EmitStatement, &IDS_SCRIPT_IN_STATEMENT};
constexpr Run kExportScan{ScriptPass::Export, &CScript::RunExportPass, &IDS_SCRIPT_IN_COMMAND};
constexpr Run kSoundScan{ScriptPass::Sound, &CScript::RunSoundPass, &IDS_SCRIPT_IN_SOUND};
constexpr Run kSoundCount{ScriptPass::SoundCount, &CScript::RunSoundCountPass, &IDS_SCRIPT_IN_SOUND};
// This scan and the next name no prefix, so a failure during the run shows only in context.valid.
constexpr Run kLabelScan{ScriptPass::Label, &CScript::RunLabelPass};
constexpr Run kVariableScan{ScriptPass::Variable, &CScript::RunVariablePass};

int Perform(const Run& run, CScriptTokenStream& stream, CScriptCodeContext& context)
{
    // A scan leaves an earlier error standing: the compile that follows it reports that one.
    if (run.IsCompile())
        ClearScriptError();
    // Set before parsing and held until the return, so that parser and operation work under the
    // same rules. Version 4 gives false; 5 gives true, and so does 0, the version without a
    // writer.
    const ScriptSemanticsScope semantics(!context.TargetsVersionBelow(5));
    // The pass stays in the context afterwards: a compile that is given the same context runs in
    // the pass of the last scan.
    if (run.pass)
        context.pass = *run.pass;
    const ScriptNode tree = ParseScriptTree(stream, run.syntax, run.IsCompile());
    // Without a tree the answer is 0, the same as for a run that found nothing, and context.valid
    // keeps its earlier value.
    if (!tree)
        return 0;
    // A caller may share one context between runs; without this reset, the failure of an earlier
    // script would be reported against this one.
    context.valid = true;

    const int count = std::invoke(run.operation, *tree, context);
    // The run is recognised by its address, so Perform must be given the constant itself and not a
    // copy. The output error is looked at only after the whole tree has been written.
    if (&run == &kCompileStatements && context.swf && context.swf->HasOutputError()) {
        // The path stands in the message as it is, between the message's own quotes.
        SetScriptErrorMessage(IDS_SCRIPT_TOO_LONG(context.owner ? context.owner->GetOwnerPathName() : QString()));
        tree->Failed(context);
    }
    if (!context.valid && run.failurePrefix) {
        // The sound count reports without the script's text.
        if (run.pass != ScriptPass::SoundCount)
            SetScriptErrorContext(tree->GetText());
        SetScriptErrorMessageId(IDS_SCRIPT_UNKNOWN_ERROR);
        ReportScriptErrorForStream(*run.failurePrefix, stream);
    }
    return count;
}

} // namespace

int CompileScriptValue(CScriptTokenStream& stream, CScriptCodeContext& context)
{
    return Perform(kCompileValue, stream, context);
}

int CompileScriptValue(const QString& text, CScriptCodeContext& context)
{
    // The stream is given a pointer to the source, so the source is declared first and outlives
    // it; preprocessing is done before the stream exists.
    CScriptSource source(text);
    source.Preprocess();
    CScriptTokenStream stream(&source);
    return CompileScriptValue(stream, context);
}

int CompileScriptValue(const QString& text, CSwf& swf, ScriptHost* owner)
{
    CScriptCodeContext context = CScriptCodeContext::For(&swf, owner);
    return CompileScriptValue(text, context);
}

int CompileScriptStatements(CScriptTokenStream& stream, CScriptCodeContext& context)
{
    return Perform(kCompileStatements, stream, context);
}

int CompileScriptStatements(CScriptTokenStream& stream, CSwf& swf, ScriptHost* owner)
{
    CScriptCodeContext context = CScriptCodeContext::For(&swf, owner);
    return CompileScriptStatements(stream, context);
}

int RunScriptExportPass(CScriptTokenStream& stream, CScriptCodeContext& context)
{
    return Perform(kExportScan, stream, context);
}

int RunScriptExportPass(CScriptTokenStream& stream, CSwf* swf, ScriptHost* owner)
{
    CScriptCodeContext context = CScriptCodeContext::For(swf, owner);
    return RunScriptExportPass(stream, context);
}

int RunScriptSoundPass(CScriptTokenStream& stream, CScriptCodeContext& context)
{
    return Perform(kSoundScan, stream, context);
}

int RunScriptSoundPass(CScriptTokenStream& stream, CSwf* swf, ScriptHost* owner)
{
    CScriptCodeContext context = CScriptCodeContext::For(swf, owner);
    return RunScriptSoundPass(stream, context);
}

int RunScriptSoundCountPass(CScriptTokenStream& stream, CScriptCodeContext& context)
{
    return Perform(kSoundCount, stream, context);
}

int RunScriptSoundCountPass(CScriptTokenStream& stream, CSwf* swf, ScriptHost* owner)
{
    CScriptCodeContext context = CScriptCodeContext::For(swf, owner);
    return RunScriptSoundCountPass(stream, context);
}

int RunScriptLabelPass(CScriptTokenStream& stream, CScriptCodeContext& context)
{
    return Perform(kLabelScan, stream, context);
}

int RunScriptLabelPass(CScriptTokenStream& stream, ScriptLabelScan& scan, ScriptHost* owner)
{
    CScriptCodeContext context = CScriptCodeContext::For(nullptr, owner);
    const int count = RunScriptLabelPass(stream, context);
    // Labels add up over several scripts, while the three flags are those of this script alone: a
    // scan that holds "a" and meets "b" ends with both.
    scan = {scan.labels + context.labels, context.callsStop, context.callsFrameNavigation, context.usesPreload};
    return count;
}

int RunScriptVariablePass(CScriptTokenStream& stream, CScriptCodeContext& context)
{
    return Perform(kVariableScan, stream, context);
}

int RunScriptVariablePass(CScriptTokenStream& stream, QStringList& variables, ScriptHost* owner)
{
    CScriptCodeContext context = CScriptCodeContext::For(nullptr, owner);
    const int count = RunScriptVariablePass(stream, context);
    // Names are appended as found, so one that is already in the caller's list appears twice.
    variables += context.variables;
    return count;
}

} // namespace zanvo
