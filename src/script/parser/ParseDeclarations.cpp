/*
 * Parses var and const declarations, both as statements and in the head of a for loop. The two
 * entry methods consume the keyword and then share ParseDeclarationList, which calls
 * ParseDeclarationItem for each name and joins the resulting CScript_Var nodes with commas. The
 * place passed along decides only which error is raised when a name is missing.
 */
#include "platform/names/TargetPath.h"
#include "script/parser/ScriptParser.h"
#include "script/tree/BinaryOperators.h"
#include "script/tree/Statements.h"

namespace zanvo {

ScriptNode CScriptParser::ParseDeclarationStatement()
{
    const bool isConst = Token().IsWord(u"const");
    Advance();
    // A statement must have a name after its keyword. The list method would accept none at all, so
    // the check is made here.
    if (Token().kind != TokenWord) {
        RaiseExpectingVariable(Token().GetText());
        return Failed();
    }
    ScriptNode declaration;
    return ParseDeclarationList(declaration, isConst, DeclarationPlace::Statement) ? declaration : nullptr;
}

bool CScriptParser::ParseVarDeclaration(ScriptNode& declaration)
{
    declaration = nullptr;
    // Having no declaration is a success with a null node; false is kept for errors.
    if (!Token().IsWord(u"var") && !Token().IsWord(u"const"))
        return true;
    const bool isConst = Token().IsWord(u"const");
    Advance();
    return ParseDeclarationList(declaration, isConst, DeclarationPlace::ForHead);
}

// The list ends quietly at anything but a name, so `declaration` may stay null.
bool CScriptParser::ParseDeclarationList(ScriptNode& declaration, bool isConst, DeclarationPlace place)
{
    while (Token().kind == TokenWord) {
        const ScriptNode item = ParseDeclarationItem(isConst, place);
        // The list grows to the left: `var a, b, c` becomes ((a, b), c). A failed item makes the
        // result null, which also drops the names joined so far.
        declaration = item && declaration ? Make<CScript_Comma>(declaration, item) : item;
        if (!declaration)
            return false;
        if (!Accept(u','))
            break;
    }
    return true;
}

ScriptNode CScriptParser::ParseDeclarationItem(bool isConst, DeclarationPlace place)
{
    const QString itemFirstToken = Token().GetText();
    const ScriptNode name = ParseDeclaredName();
    ScriptNode type;
    if (!ParseTypeAnnotation(type))
        return nullptr;
    if (!name) {
        if (place == DeclarationPlace::ForHead)
            RaiseExpectingVariable(Token().GetText());
        else
            RaiseExpectedStringOrNumeric(Token().GetText(), itemFirstToken);
        return Failed();
    }
    if (!name->IsId()) {
        SetScriptErrorVariableExpected();
        return Failed();
    }
    const QString typeName = type ? ResolveTargetPath(type->GetTargetPath(nullptr)) : QString();

    ScriptNode value;
    if (Accept(u'=')) {
        const QString valueFirstToken = Token().GetText();
        // Said here, this names the place better than "Unexpected" would.
        value = Token().IsSymbol(u';') ? nullptr : ParseConditional();
        if (!value) {
            RaiseExpectedStringOrNumeric(Token().GetText(), valueFirstToken);
            return Failed();
        }
        // Only an annotated name has its value checked: `var n: Number = x` is checked against
        // Number, `var n = x` is not.
        if (!typeName.isEmpty() && !CheckType(*value, typeName))
            return nullptr;
    }
    return Make<CScript_Var>(name, value, typeName, isConst);
}

} // namespace zanvo
