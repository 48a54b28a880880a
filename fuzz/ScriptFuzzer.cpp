/*
 * Runs one text through the XML parser, the script evaluator and the script compiler. The compiler
 * gets it once for each of four movie versions and once more with other options, each time with a
 * fresh source and movie, so that no compilation sees what an earlier one left.
 */
#include "platform/Prompts.h"
#include "script/ScriptCompilation.h"
#include "script/ScriptEvaluation.h"
#include "script/lexer/ScriptTokenStream.h"
#include "script/objects/ZSGlobal.h"
#include "script/objects/ZSObject.h"
#include "script/objects/ZSScope.h"
#include "script/xml/XMLTag.h"
#include "swf/Swf.h"

using namespace zanvo;

namespace {

// Drops the reports that nearly every input earns.
class SilentPrompts : public UnattendedPrompts {
public:
    void AddWarningLine(const QString&) override {}
};

void Evaluate(const QString& text)
{
    const auto global = MakeScriptObject<CZSGlobal>();
    CZSScope scope;
    scope.Init(MakeScriptObject<CZSObject>(global.get()), global.get());
    CScriptCodeContext context{.scope = &scope, .evaluationBudget = 2000};
    EvaluateScriptText(text, ScriptSyntax::Statements, context, true);
}

void Compile(const QString& text, int version, ActionOptions options = {})
{
    CScriptSource source(text);
    source.Preprocess();
    CScriptTokenStream stream(&source);
    CSwf swf;
    swf.SetVersion(version);
    swf.GetActionOptions() = options;
    ScriptLabelScan scan;
    // The three passes share one stream and run in this order: labels, exports, then the
    // statements themselves.
    RunScriptLabelPass(stream, scan, nullptr);
    RunScriptExportPass(stream, &swf, nullptr);
    CompileScriptStatements(stream, swf, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SilentPrompts prompts;
    // Declared after the prompts it refers to, so it is destroyed before them.
    const PromptsScope silence(prompts);
    // Bytes that are not valid UTF-8 become replacement characters, so each input yields a text to
    // try.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ParseXML(text);
    Evaluate(text);
    for (const int version : {4, 5, 6, 7})
        Compile(text, version);
    // Version 4 with every support clip, whose routines are called rather than written inline.
    Compile(text, 4, {.propertyEmulation = true, .mouseSupport = true, .mathSupport = true});
    // The fuzzer runs many inputs in one process, so the record of warnings is emptied before the
    // next one.
    ClearReportedWarnings();
    return 0;
}
