/*
 * Builds the tables that turn calls of global functions, object methods and key methods into
 * player actions. An entry ties names, separated by blanks, to an operand pattern and to a routine
 * that writes the actions. Where a second routine stands last, the first serves version 4 and the
 * second calls the player's own function or method in later versions. In a pattern, a capital
 * letter marks an operand that may be left out, and a star lets more follow. The small routines
 * before the tables emulate conversions with version 4 actions or report calls that do not fit.
 */
#include "script/emit/calls/CallSite.h"

namespace zanvo {

using namespace routine;
using enum ActionCode;

namespace {

// Adding 0 makes the player convert the value, so the text "12" becomes the number 12.
Routine AsNumber(Site c)
{
    return {c[0], 0, Add};
}

// Whatever is not known to be a text is joined to the empty text, which gives its text.
Routine AsText(Site c)
{
    return c.arguments[0]->GetStaticType(&c.context) == ScriptType::String ? c[0] : Routine{c[0], "", StringAdd};
}

// In version 4 a number is a text that adding 0 leaves as it is.
Routine IsFinite(Site c)
{
    // Register 0 keeps the value for the comparison, so the argument is computed once. "12" plus 0
    // gives 12, which matches its text; "abc" counts as 0, which does not match "abc".
    return {AssignAndKeep(0, c[0]), 0, Add, Register(0), StringEquals};
}

// Version 4 knows no other base than ten.
template <int kArguments, CallCode kCode>
Routine WithoutRadix(Site c)
{
    // kArguments is the count without a radix: 1 where the value is itself an argument, 0 where it
    // is the object of a method call. So parseInt("12", 8) is refused.
    if (c.Count() == kArguments)
        return kCode(c);
    RaiseWrongArgumentCount(c.name);
    return c.Failed();
}

// A method's toString takes a radix alone: a first argument that cannot be a number does not fit the call.
template <CallCode kCode>
Routine WithRadix(Site c)
{
    // The count is tested first because there may be no argument to ask. A numeric radix passes
    // here, but in version 4 the wrapped WithoutRadix<0> still refuses it.
    if (c.Count() > 0 && !c.arguments[0]->CanBeNumber(&c.context)) {
        RaiseWrongArgumentCount(c.name);
        return c.Failed();
    }
    return kCode(c);
}

Routine ObjectItself(Site c)
{
    return c.Value(c.object);
}

template <const ResString& kVersion4Message>
constexpr CallForm Method(const char* names, std::string_view operands)
{
    // The message is a template argument, so each message yields its own refusing routine for
    // version 4, while later versions get a method call that leaves a value.
    return {names, operands, Refuse<kVersion4Message>, Leaves::Value, EmitAsMethodCall};
}

} // namespace

const CallTable& GetGlobalCalls()
{
    static const CallTable table = {
        {"getVersion", "", [](Site) { return Variable(kPlayerVersionPath); }},
        {"ticks getTimer", "", Actions<GetTime>},
        {"set", "vv", Actions<SetVariable>, Leaves::Nothing},
        {"Boolean", "v", Actions<Not, Not>},
        {"int", "v", Actions<ToInteger>},
        {"Number", "v", AsNumber},
        {"String", "v", Actions<>, Leaves::Value, AsText},
        {"isNan", "v",
         [](Site c) {
             return Routine{IsFinite(c), Not};
         },
         Leaves::Value,
         // The player's spelling, which matters from version 7 on.
         [](Site c) {
             return Routine{c.Arguments(), "isNaN", CallFunction};
         }},
        {"isFinite", "v", IsFinite, Leaves::Value, EmitCallFunction},
        {"parseFloat", "s", AsNumber, Leaves::Value, EmitCallFunction},
        {"parseInt", "sV", WithoutRadix<1, Actions<ToInteger>>, Leaves::Value, EmitCallFunction},
        {"toString", "vN", WithoutRadix<1, Actions<>>, Leaves::Value, EmitCallMethodOnFirstArgument},
        {"fscommand2", "v*",
         [](Site c) {
             return Routine{c.Arguments(), FSCommand2};
         }},
        {"stopAllSounds", "", Actions<StopSounds>, Leaves::Nothing},
        {"toggleHighQuality", "", Actions<ToggleQuality>, Leaves::Nothing},
    };
    return table;
}

const CallTable& GetObjectMethods()
{
    // toString is spelled out instead of using Method because version 4 can answer it, without a
    // radix, with the object's own value.
    static const CallTable table = {
        Method<IDS_SCRIPT_SWF4_ARRAY_METHODS>("pop shift reverse", ""),
        Method<IDS_SCRIPT_SWF4_ARRAY_METHODS>("join", "V"),
        Method<IDS_SCRIPT_SWF4_ARRAY_METHODS>("split", "VV"),
        Method<IDS_SCRIPT_SWF4_ARRAY_METHODS>("sort", "V*"),
        Method<IDS_SCRIPT_SWF4_ARRAY_METHODS>("push unshift sortOn", "v*"),
        Method<IDS_SCRIPT_SWF4_ARRAY_METHODS>("splice", "vv*"),
        Method<IDS_SCRIPT_SWF4_DATE_METHODS>(
            "getDate getDay getFullYear getHours getMilliseconds getMinutes getMonth getSeconds getTime "
            "getTimezoneOffset getUTCDate getUTCDay getUTCFullYear getUTCHours getUTCMilliseconds getUTCMinutes "
            "getUTCMonth getUTCSeconds getYear",
            ""),
        Method<IDS_SCRIPT_SWF4_DATE_METHODS>("setFullYear setUTCFullYear", "vVV"),
        Method<IDS_SCRIPT_SWF4_DATE_METHODS>("setMonth setUTCMonth", "vV"),
        Method<IDS_SCRIPT_SWF4_DATE_METHODS>(
            "setDate setHours setMilliseconds setMinutes setSeconds setTime setUTCDate setUTCHours "
            "setUTCMilliseconds setUTCMinutes setUTCSeconds setYear",
            "v"),
        Method<IDS_SCRIPT_NEEDS_SWF5>("getBounds", "V"),
        Method<IDS_SCRIPT_NEEDS_SWF5>("globalToLocal localToGlobal swapDepths", "v"),
        Method<IDS_SCRIPT_NEEDS_SWF5>("hitTest", "vVV"),
        {"toString", "V", WithRadix<WithoutRadix<0, ObjectItself>>, Leaves::Value, WithRadix<EmitAsMethodCall>},
        {"sceneFrameLoaded fscommand fscommand2 gotoSceneAndPlay gotoSceneAndStop javascript mailto mailTo "
         "nextSceneAndPlay nextSceneAndStop nextScene prevSceneAndPlay prevSceneAndStop prevScene stopAllSounds "
         "stopDrag toggleHighQuality unloadMovieNum",
         "V*", BareCall, Leaves::ValueIfWanted},
    };
    return table;
}

const CallTable& GetKeyMethods()
{
    static const CallTable table = {
        Method<IDS_SCRIPT_SWF4_KEY_METHODS>("isDown isToggled", "v"),
        Method<IDS_SCRIPT_SWF4_KEY_METHODS>("getCode getAscii", ""),
    };
    return table;
}

} // namespace zanvo
