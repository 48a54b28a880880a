/*
 * Builds the script language of the control from the built-in one: a run of Add functions fills
 * the tables, and a hook runs the Define functions on an engine whose globals are built.
 */
#include "player/control/language/ControlDialect.h"

#include "player/script/ScriptEngine.h"

namespace zanvo {
namespace {

ScriptDialect MakeControlDialect()
{
    ScriptDialect dialect = ScriptDialect::BuiltIn();
    dialect.standardObjects = true;
    dialect.markers.clear();
    // AddDrawingMethods has to follow AddClipClasses, since it searches for an existing MovieClip
    // entry and adds nothing without one.
    for (const auto add :
         {AddStandardOperators, AddObjectActions, AddBlockActions, AddCoreClasses, AddValueClasses, AddDateClass,
          AddClipClasses, AddDrawingMethods, AddInputClasses, AddSoundClass, AddTextClasses, AddVideoClasses})
        add(dialect);
    dialect.onGlobalsBuilt = [](ScriptEngine& engine) {
        for (const auto define : {DefineGlobalFunctions, DefineValueMembers, DefineClipMembers, DefineInputMembers,
                                  DefineSoundMembers, DefineTextMembers, DefineVideoMembers})
            define(engine);
    };
    return dialect;
}

} // namespace

const ScriptDialect& ControlDialect()
{
    static const ScriptDialect dialect = MakeControlDialect();
    return dialect;
}

} // namespace zanvo
