#pragma once

#include "player/script/ScriptDialect.h"

namespace zanvo {

// The language of the player control. Only a ControlPlayer can run it.
const ScriptDialect& ControlDialect();

// Its parts. Each Add changes the tables; each Define completes the classes once an engine has made them.
void AddStandardOperators(ScriptDialect& dialect);
void AddObjectActions(ScriptDialect& dialect);
void AddBlockActions(ScriptDialect& dialect);

void AddCoreClasses(ScriptDialect& dialect);
void AddValueClasses(ScriptDialect& dialect);
void AddDateClass(ScriptDialect& dialect);
void AddClipClasses(ScriptDialect& dialect);
// After the clip classes, whose tables these extend.
void AddDrawingMethods(ScriptDialect& dialect);
void AddInputClasses(ScriptDialect& dialect);
void AddSoundClass(ScriptDialect& dialect);
void AddTextClasses(ScriptDialect& dialect);
void AddVideoClasses(ScriptDialect& dialect);

void DefineGlobalFunctions(ScriptEngine& engine);
void DefineValueMembers(ScriptEngine& engine);
void DefineClipMembers(ScriptEngine& engine);
void DefineInputMembers(ScriptEngine& engine);
void DefineSoundMembers(ScriptEngine& engine);
void DefineTextMembers(ScriptEngine& engine);
void DefineVideoMembers(ScriptEngine& engine);

} // namespace zanvo
