#pragma once

#include "script/ScriptCodeContext.h"

namespace zanvo {

class CScriptTokenStream;

// Each run parses the stream from its start and answers a count: of action records, or of what the scan found.
// The owner may be null. Errors go to the warning list, except that the scans leave syntax errors to the compile.
// The forms that take a context run in it; the others make a fresh one for the writer and the owner.

// Writes the actions of one expression, which leave its value on the stack. The compiles keep the context's pass.
int CompileScriptValue(CScriptTokenStream& stream, CScriptCodeContext& context);
int CompileScriptValue(const QString& text, CScriptCodeContext& context);
int CompileScriptValue(const QString& text, CSwf& swf, ScriptHost* owner);
int CompileScriptStatements(CScriptTokenStream& stream, CScriptCodeContext& context);
int CompileScriptStatements(CScriptTokenStream& stream, CSwf& swf, ScriptHost* owner);

// Writes the tags that the script stands for: frame labels, sound starts and stops.
int RunScriptExportPass(CScriptTokenStream& stream, CScriptCodeContext& context);
int RunScriptExportPass(CScriptTokenStream& stream, CSwf* swf, ScriptHost* owner);
// Writes the script's sounds as bare records, for a button.
int RunScriptSoundPass(CScriptTokenStream& stream, CScriptCodeContext& context);
int RunScriptSoundPass(CScriptTokenStream& stream, CSwf* swf, ScriptHost* owner);
int RunScriptSoundCountPass(CScriptTokenStream& stream, CScriptCodeContext& context);
int RunScriptSoundCountPass(CScriptTokenStream& stream, CSwf* swf, ScriptHost* owner);

// What a script means for its timeline.
struct ScriptLabelScan {
    QStringList labels;
    bool callsStop = false;
    bool callsFrameNavigation = false;
    bool usesPreload = false;
};

// The forms with a context leave what they find in it; the others append to the list that they are given.
int RunScriptLabelPass(CScriptTokenStream& stream, CScriptCodeContext& context);
int RunScriptLabelPass(CScriptTokenStream& stream, ScriptLabelScan& scan, ScriptHost* owner);
int RunScriptVariablePass(CScriptTokenStream& stream, CScriptCodeContext& context);
int RunScriptVariablePass(CScriptTokenStream& stream, QStringList& variables, ScriptHost* owner);

} // namespace zanvo
