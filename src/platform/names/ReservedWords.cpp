#include "platform/names/ReservedWords.h"

#include "platform/names/ClipProperties.h"

namespace zanvo {
namespace {

constexpr QStringView kKeywords[] = {
    u"as",     u"break",      u"case",   u"cast",  u"catch",      u"class",     u"const",     u"continue",  u"default",
    u"delete", u"do",         u"else",   u"enum",  u"extends",    u"false",     u"finally",   u"for",       u"function",
    u"if",     u"implements", u"import", u"in",    u"instanceof", u"interface", u"internal",  u"intrinsic", u"is",
    u"let",    u"native",     u"new",    u"null",  u"package",    u"private",   u"protected", u"public",    u"return",
    u"super",  u"switch",     u"this",   u"throw", u"to",         u"true",      u"try",       u"typeof",    u"use",
    u"var",    u"void",       u"while",  u"with"};
constexpr QStringView kCommandWords[] = {u"on",        u"onClipEvent",    u"onFrame",  u"onSelfEvent",
                                         u"playSound", u"preloadContent", u"setLabel", u"setLabelAnchor",
                                         u"stopSound", u"tellTarget",     u"trace",    u"set",
                                         u"not",       u"NEWLINE",        u"TAB"};
constexpr QStringView kMathConstants[] = {u"PI", u"E", u"LN10", u"LN2", u"LOG2E", u"LOG10E", u"SQRT2", u"SQRT1_2"};
constexpr QStringView kOperatorWords[] = {u"add", u"and", u"eq", u"ge", u"gt", u"le", u"lt", u"ne", u"or", u"plus"};
constexpr QStringView kFutureWords[] = {u"call",   u"debugger", u"decimal",   u"double",   u"dynamic",  u"each",
                                        u"final",  u"get",      u"goto",      u"include",  u"int",      u"namespace",
                                        u"native", u"override", u"prototype", u"rounding", u"standard", u"strict",
                                        u"uint",   u"set",      u"static",    u"type",     u"xml",      u"yield"};
constexpr QStringView kBuiltinClasses[] = {u"Accessibility", u"Arguments",
                                           u"Array",         u"Boolean",
                                           u"Button",        u"Camera",
                                           u"Color",         u"ContextMenuItem",
                                           u"ContextMenu",   u"Date",
                                           u"Error",         u"Function",
                                           u"int",           u"Key",
                                           u"LoadVars",      u"LocalConnection",
                                           u"Math",          u"Microphone",
                                           u"Mouse",         u"MovieClipLoader",
                                           u"MovieClip",     u"NetConnection",
                                           u"NetStream",     u"Number",
                                           u"Null",          u"Object",
                                           u"PrintJob",      u"Selection",
                                           u"SharedObject",  u"Sound",
                                           u"Stage",         u"String",
                                           u"StyleSheet",    u"System",
                                           u"TextField",     u"TextFormat",
                                           u"uint",          u"Video",
                                           u"void",          u"XMLNode",
                                           u"XMLSocket",     u"XML"};
constexpr QStringView kBuiltinNames[] = {u"length", u"NaN", u"_root", u"_parent", u"_global", u"Timer"};
// Counts as a keyword only where the case of typed words is being corrected.
constexpr QStringView kLooseKeywords[] = {u"yield"};

bool Contains(std::span<const QStringView> list, QStringView word, bool exact, QString* spelling = nullptr)
{
    for (const QStringView known : list) {
        if (known.size() != word.size() || known.compare(word, exact ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0)
            continue;
        if (spelling && !exact)
            *spelling = known.toString();
        return true;
    }
    return false;
}

// The word may be a view of `spelling` itself, so that is written last. A word found among the caseless ones is
// left as it was typed.
bool ContainsOrKeep(bool isCaseless, std::span<const QStringView> cased, QStringView word, bool exact,
                    QString* spelling)
{
    QString corrected;
    const bool found = isCaseless || Contains(cased, word, exact, &corrected);
    if (spelling && !exact)
        *spelling = corrected.isEmpty() ? word.toString() : corrected;
    return found;
}

} // namespace

bool IsScriptKeyword(QStringView word, bool exact, QString* spelling)
{
    return (!exact && Contains(kLooseKeywords, word, false, spelling)) ||
           ContainsOrKeep(false, kKeywords, word, exact, spelling);
}

bool IsScriptCommandWord(QStringView word, bool exact, QString* spelling)
{
    return ContainsOrKeep(Contains(kCommandWords, word, false), kMathConstants, word, exact, spelling);
}

bool IsScriptOperatorOrFutureWord(QStringView word, bool exact, QString* spelling)
{
    return ContainsOrKeep(IsScriptOperatorWord(word), kFutureWords, word, exact, spelling);
}

bool IsBuiltinClassName(QStringView word, bool exact, QString* spelling)
{
    return Contains(kBuiltinClasses, word, exact, spelling);
}

bool IsBuiltinName(QStringView word, bool exact, QString* spelling)
{
    return IsBuiltinClassName(word, exact, spelling) || Contains(kBuiltinNames, word, exact, spelling);
}

bool IsMoviePropertyName(QStringView word)
{
    return GetScriptPropertyIndex(word) >= 0;
}

bool IsScriptOperatorWord(QStringView word)
{
    return Contains(kOperatorWords, word, false);
}

bool IsScriptReservedWord(QStringView word)
{
    return IsScriptKeyword(word) || IsScriptCommandWord(word) || IsBuiltinName(word) || IsMoviePropertyName(word);
}

bool IsScriptOperatorOrReservedFutureWord(QStringView word)
{
    return IsScriptOperatorWord(word) || Contains(kFutureWords, word, true);
}

} // namespace zanvo
