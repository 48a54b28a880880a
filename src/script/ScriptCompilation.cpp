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
    ScriptPass pass;
    int (CScript::*operation)(CScriptCodeContext&) const;
    const ResString* failurePrefix = nullptr; // null: failures are not reported
    ScriptSyntax syntax = ScriptSyntax::Statements;
};

constexpr Run kCompileValue{ScriptPass::Compile, &CScript::EmitValue, &IDS_SCRIPT_IN_EXPRESSION,
                            ScriptSyntax::Expression};
constexpr Run kCompileStatements{ScriptPass::Compile, &CScript::EmitStatement, &IDS_SCRIPT_IN_STATEMENT};
constexpr Run kExportScan{ScriptPass::Export, &CScript::RunExportPass, &IDS_SCRIPT_IN_COMMAND};
constexpr Run kSoundScan{ScriptPass::Sound, &CScript::RunSoundPass, &IDS_SCRIPT_IN_SOUND};
constexpr Run kSoundCount{ScriptPass::SoundCount, &CScript::RunSoundCountPass, &IDS_SCRIPT_IN_SOUND};
constexpr Run kLabelScan{ScriptPass::Label, &CScript::RunLabelPass};
constexpr Run kVariableScan{ScriptPass::Variable, &CScript::RunVariablePass};

int Perform(const Run& run, CScriptTokenStream& stream, CScriptCodeContext& context)
{
    // A scan leaves an earlier error standing: the compile that follows it reports that one.
    if (run.pass == ScriptPass::Compile)
        ClearScriptError();
    const ScriptSemanticsScope semantics(!context.TargetsVersionBelow(5));
    context.pass = run.pass;
    const ScriptNode tree = ParseScriptTree(stream, run.syntax, run.pass == ScriptPass::Compile);
    if (!tree)
        return 0;
    context.valid = true;

    const int count = std::invoke(run.operation, *tree, context);
    if (&run == &kCompileStatements && context.swf->HasOutputError())
        tree->Fail(context, IDS_SCRIPT_TOO_LONG, context.owner ? context.owner->GetOwnerPathName() : QString());
    if (!context.valid && run.failurePrefix) {
        // The sound count reports without the script's text.
        if (run.pass != ScriptPass::SoundCount)
            SetScriptErrorContext(tree->GetText());
        RaiseScriptError(IDS_SCRIPT_UNKNOWN_ERROR);
        ReportScriptErrorForStream(*run.failurePrefix, stream);
    }
    return count;
}

int Perform(const Run& run, CScriptTokenStream& stream, CSwf* swf, ScriptHost* owner)
{
    CScriptCodeContext context = CScriptCodeContext::For(swf, owner);
    return Perform(run, stream, context);
}

} // namespace

int CompileScriptValue(CScriptTokenStream& stream, CScriptCodeContext& context)
{
    return Perform(kCompileValue, stream, context);
}

int CompileScriptValue(const QString& text, CSwf& swf, ScriptHost* owner)
{
    CScriptSource source(text);
    source.Preprocess();
    CScriptTokenStream stream(&source);
    return Perform(kCompileValue, stream, &swf, owner);
}

int CompileScriptStatements(CScriptTokenStream& stream, CScriptCodeContext& context)
{
    return Perform(kCompileStatements, stream, context);
}

int CompileScriptStatements(CScriptTokenStream& stream, CSwf& swf, ScriptHost* owner)
{
    return Perform(kCompileStatements, stream, &swf, owner);
}

int RunScriptExportPass(CScriptTokenStream& stream, CSwf* swf, ScriptHost* owner)
{
    return Perform(kExportScan, stream, swf, owner);
}

int RunScriptSoundPass(CScriptTokenStream& stream, CSwf* swf, ScriptHost* owner)
{
    return Perform(kSoundScan, stream, swf, owner);
}

int RunScriptSoundCountPass(CScriptTokenStream& stream, CSwf* swf, ScriptHost* owner)
{
    return Perform(kSoundCount, stream, swf, owner);
}

int RunScriptLabelPass(CScriptTokenStream& stream, ScriptLabelScan& scan, ScriptHost* owner)
{
    CScriptCodeContext context = CScriptCodeContext::For(nullptr, owner);
    const int count = Perform(kLabelScan, stream, context);
    scan = {scan.labels + context.labels, context.callsStop, context.callsFrameNavigation, context.usesPreload};
    return count;
}

int RunScriptVariablePass(CScriptTokenStream& stream, QStringList& variables, ScriptHost* owner)
{
    CScriptCodeContext context = CScriptCodeContext::For(nullptr, owner);
    const int count = Perform(kVariableScan, stream, context);
    variables += context.variables;
    return count;
}

} // namespace zanvo
