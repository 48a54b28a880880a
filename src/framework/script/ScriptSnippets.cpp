/*
 * Turns the tables of built-in functions into a menu of snippets. ScriptSnippetMenu walks the
 * three tables and has SnippetCaption write each entry, with placeholders in braces that
 * InsertionForMenuText takes out again.
 */
#include "framework/script/ScriptSnippets.h"

#include "platform/StringTable.h"
#include "script/builtins/BuiltinCall.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_SNIPPETS_MATH, 0, "&Math");
ZANVO_TEXT(IDS_SNIPPETS_STRING, 0, "&String");
ZANVO_TEXT(IDS_SNIPPETS_CONVERSION, 0, "&Conversion");

QString OperandPlaceholder(char letter)
{
    // The cast is needed because tolower is undefined for negative char values.
    switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'n': return u"number"_qs;
    case 's': return u"string"_qs;
    default: return u"value"_qs;
    }
}

} // namespace

QString SnippetCaption(const BuiltinFunction& function, QStringView prefix)
{
    std::string_view operands = function.operands;
    QString target;
    // The first operand becomes the object before the dot: a function "charAt" with operands "sn"
    // and no prefix gives "{string}.charAt({number})".
    if (function.target != BuiltinTarget::Ignored && !operands.empty()) {
        target = u'{' + OperandPlaceholder(operands.front()) + u"}."_qs;
        operands.remove_prefix(1);
    }
    QStringList placeholders;
    for (const char letter : operands) {
        // A star repeats the operand before it: "n*" gives "{number},{number...}". A star with no
        // placeholder before it adds nothing.
        if (letter == '*' && !placeholders.isEmpty())
            placeholders.append(u'{' + OperandPlaceholder(operands[operands.find('*') - 1]) + u"...}"_qs);
        else if (letter != '*')
            placeholders.append(u'{' + OperandPlaceholder(letter) + u'}');
    }
    return target + prefix.toString() + function.name.toString() + u'(' + placeholders.join(u',') + u')';
}

MenuItems ScriptSnippetMenu(CommandId firstId)
{
    CommandId next = firstId;
    const auto submenu = [&next](const QString& title, std::span<const BuiltinFunction> functions, QStringView prefix) {
        MenuItems items;
        // An "&" in a caption would mark a shortcut key, so it is doubled here.
        for (const BuiltinFunction& function : functions)
            items.emplace_back(next++, QString(SnippetCaption(function, prefix)).replace(u"&"_qs, u"&&"_qs));
        return Submenu(title, std::move(items));
    };
    // The submenus share one counter, and a braced list is evaluated in order, so ids run on from
    // Math to String to Conversion. Reordering the submenus or the functions shifts the ids.
    return {submenu(IDS_SNIPPETS_MATH, GetMathFunctions(), u"Math."),
            submenu(IDS_SNIPPETS_STRING, GetStringFunctions(), {}),
            submenu(IDS_SNIPPETS_CONVERSION, GetConversionFunctions(), {})};
}

} // namespace zanvo
