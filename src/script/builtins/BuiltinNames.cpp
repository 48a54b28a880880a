/*
 * Answers two questions about a built-in from its name, without evaluating the call: whether
 * constant arguments allow it to be folded, and what type it gives. Both answers come from
 * scanning fixed name tables through IsAmong. The purity tables and the result tables are
 * independent: random has a result type but is not pure, while concat is pure but has no result
 * type. Nothing here changes state, so the two questions can come in any order.
 */
#include "script/builtins/BuiltinCall.h"

namespace zanvo {

namespace {

// A name belongs here only if its result rests on its operands alone. random, randomInt,
// randomRange, chance, getTimer and ticks are left out because two equal calls can differ, and
// folding one would freeze a single value. For a name that is left out, IsPureBuiltin answers
// false.
constexpr QStringView kPureFunctions[] = {
    u"abs",          u"acos",     u"acosdeg",  u"approach", u"asin",        u"asindeg",    u"atan",
    u"atandeg",      u"atan2",    u"atan2deg", u"Boolean",  u"ceil",        u"charCodeAt", u"clamp",
    u"cos",          u"cosdeg",   u"degrees",  u"distance", u"distancesq",  u"exp",        u"floor",
    u"indexOf",      u"int",      u"isNan",    u"isFinite", u"lastIndexOf", u"length",     u"log",
    u"log10",        u"max",      u"mblength", u"mbord",    u"min",         u"Number",     u"ord",
    u"parseFloat",   u"parseInt", u"pow",      u"radians",  u"round",       u"sign",       u"sin",
    u"sindeg",       u"sqrt",     u"tan",      u"tandeg",   u"charAt",      u"chr",        u"concat",
    u"fromCharCode", u"mbchr",    u"slice",    u"String",   u"substr",      u"substring",  u"toLowerCase",
    u"toUpperCase",  u"toString", u"trim",     u"trimLeft", u"trimRight"};

// A version-4 movie computes these with series and iterations whose last digits differ from the editor's, so they are
// not folded there.
constexpr QStringView kSeriesInVersion4[] = {
    u"acos", u"acosdeg", u"asin", u"asindeg", u"atan", u"atandeg",  u"atan2", u"atan2deg", u"cos",   u"cosdeg",
    u"sin",  u"sindeg",  u"tan",  u"tandeg",  u"sqrt", u"distance", u"exp",   u"log",      u"log10", u"pow"};

// chance, random and randomRange have a type here though they are not pure: the type of a result
// can be known before its value is. round stands here, while ceil and floor count as int.
constexpr QStringView kNumberResults[] = {u"abs",         u"acos",          u"acosdeg",
                                          u"approach",    u"asin",          u"asindeg",
                                          u"atan",        u"atandeg",       u"atan2",
                                          u"atan2deg",    u"chance",        u"clamp",
                                          u"cos",         u"cosdeg",        u"degrees",
                                          u"distance",    u"distancesq",    u"exp",
                                          u"hitTest",     u"log",           u"log10",
                                          u"max",         u"min",           u"Number",
                                          u"parseFloat",  u"percentLoaded", u"getPercentLoaded",
                                          u"pow",         u"radians",       u"random",
                                          u"randomRange", u"round",         u"sin",
                                          u"sindeg",      u"sqrt",          u"tan",
                                          u"tandeg",      u"push",          u"unshift",
                                          u"getDate",     u"getTime",       u"getTimezoneOffset",
                                          u"getUTCDate"};

constexpr QStringView kIntResults[] = {u"ceil",
                                       u"charCodeAt",
                                       u"floor",
                                       u"getBytesLoaded",
                                       u"getBytesTotal",
                                       u"getDepth",
                                       u"getTimer",
                                       u"indexOf",
                                       u"int",
                                       u"lastIndexOf",
                                       u"mbord",
                                       u"ord",
                                       u"parseInt",
                                       u"randomInt",
                                       u"sign",
                                       u"getCode",
                                       u"getAscii",
                                       u"getDay",
                                       u"getFullYear",
                                       u"getHours",
                                       u"getMilliseconds",
                                       u"getMinutes",
                                       u"getMonth",
                                       u"getSeconds",
                                       u"getUTCDay",
                                       u"getUTCFullYear",
                                       u"getUTCHours",
                                       u"getUTCMilliseconds",
                                       u"getUTCMinutes",
                                       u"getUTCMonth",
                                       u"getUTCSeconds",
                                       u"getYear"};

// The tables go by name, not by the code behind it: ticks is uint and getTimer is int, yet both
// run Milliseconds.
constexpr QStringView kUintResults[] = {u"length", u"mblength", u"ticks"};

constexpr QStringView kBooleanResults[] = {u"Boolean",      u"frameLoaded", u"isNan",           u"isFinite",
                                           u"isNearTarget", u"isNearThis",  u"sceneFrameLoaded"};

constexpr QStringView kStringResults[] = {u"charAt",      u"chr",         u"fromCharCode", u"getVersion", u"mbchr",
                                          u"String",      u"substr",      u"substring",    u"targetPath", u"toString",
                                          u"toLowerCase", u"toUpperCase", u"trim",         u"trimLeft",   u"trimRight"};

// FindFunction compares names with the same ScriptNamesEqualIn, so lookup here and lookup for
// evaluation follow one rule. A plain == could make them disagree.
bool IsAmong(std::span<const QStringView> names, const QString& name, const CScriptCodeContext* context)
{
    return std::ranges::any_of(names, [&](QStringView known) { return ScriptNamesEqualIn(name, known, context); });
}

} // namespace

// For a version-4 movie atan2 is refused, and from version 5 it is accepted. parseInt with one
// argument is accepted in both, but with two only from version 5.
bool IsPureBuiltin(const QString& name, int argumentCount, const CScriptCodeContext* context)
{
    constexpr int kMathObjectVersion = 5;
    // Without a context there is no version to test, so the name is judged as for version 5 and
    // later.
    if (context && context->TargetsVersionBelow(kMathObjectVersion)) {
        // Nor does a version-4 movie know another base than ten: the compiler refuses the radix whatever it is.
        const bool hasRadix = argumentCount == 2 && (ScriptNamesEqualIn(name, u"toString", context) ||
                                                     ScriptNamesEqualIn(name, u"parseInt", context));
        // distance is refused here for its square root, while distancesq, made of differences,
        // products and a sum, goes on to the pure table.
        if (hasRadix || IsAmong(kSeriesInVersion4, name, context))
            return false;
    }
    return IsAmong(kPureFunctions, name, context);
}

QString GetBuiltinResultType(const QString& name, const CScriptCodeContext* context)
{
    // The pair holds a reference to the type's text, so each type must be a lasting QString. A
    // literal converted on the spot would be gone before the loop reads it.
    const std::pair<std::span<const QStringView>, const QString&> results[] = {{kNumberResults, ScriptType::Number},
                                                                               {kIntResults, ScriptType::Int},
                                                                               {kUintResults, ScriptType::Uint},
                                                                               {kBooleanResults, ScriptType::Boolean},
                                                                               {kStringResults, ScriptType::String}};
    // The first table that holds the name wins. No name stands in two of them, so their order has
    // no effect; one added to a second table would take the earlier type.
    for (const auto& [names, type] : results) {
        if (IsAmong(names, name, context))
            return type;
    }
    return {};
}

} // namespace zanvo
