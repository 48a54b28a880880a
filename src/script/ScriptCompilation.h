#pragma once

#include "script/ScriptCodeContext.h"

namespace zanvo {

class CScriptTokenStream;

// Each run parses the stream from its start and answers a count: of action records, or of what the scan found.
// The owner may be null. Errors go to the warning list, except that the scans leave syntax errors to the compile.

// Writes the actions of one expression, which leave its value on the stack.
int CompileScriptValue(CScriptTokenStream& stream, CScriptCodeContext& context);
int CompileScriptValue(const QString& text, CSwf& swf, ScriptHost* owner);
int CompileScriptStatements(CScriptTokenStream& stream, CScriptCodeContext& context);
int CompileScriptStatements(CScriptTokenStream& stream, CSwf& swf, ScriptHost* owner);

// Writes the tags that the script stands for: frame labels, sound starts and stops.
int RunScriptExportPass(CScriptTokenStream& stream, CSwf* swf, ScriptHost* owner);
// Writes the script's sounds as bare records, for a button.
int RunScriptSoundPass(CScriptTokenStream& stream, CSwf* swf, ScriptHost* owner);
int RunScriptSoundCountPass(CScriptTokenStream& stream, CSwf* swf, ScriptHost* owner);

// What a script means for its timeline.
struct ScriptLabelScan {
    QStringList labels;
    bool callsStop = false;
    bool callsFrameNavigation = false;
    bool usesPreload = false;
};

// These two append to the list that they are given.
int RunScriptLabelPass(CScriptTokenStream& stream, ScriptLabelScan& scan, ScriptHost* owner);
int RunScriptVariablePass(CScriptTokenStream& stream, QStringList& variables, ScriptHost* owner);

} // namespace zanvo
