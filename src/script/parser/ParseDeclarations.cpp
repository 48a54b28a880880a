#include "platform/names/TargetPath.h"
#include "script/parser/ScriptParser.h"
#include "script/tree/BinaryOperators.h"
#include "script/tree/Statements.h"

namespace zanvo {

ScriptNode CScriptParser::ParseDeclarationStatement()
{
    ScriptNode declaration;
    if (!ParseVarDeclaration(declaration))
        return nullptr;
    if (!declaration)
        return Fail(IDS_SCRIPT_EXPECTING_VARIABLE, Token().GetText());
    return declaration;
}

// The list ends quietly at anything but a name, so `declaration` may stay null.
bool CScriptParser::ParseVarDeclaration(ScriptNode& declaration)
{
    const bool isConst = Token().IsWord(u"const");
    Advance();
    while (Token().kind == TokenWord) {
        const ScriptNode item = ParseDeclarationItem(isConst);
        declaration = item && declaration ? Make<CScript_Comma>(declaration, item) : item;
        if (!declaration)
            return false;
        if (!Accept(u','))
            break;
    }
    return true;
}

ScriptNode CScriptParser::ParseDeclarationItem(bool isConst)
{
    const ScriptNode name = ParseDeclaredName();
    ScriptNode type;
    if (!name || !ParseTypeAnnotation(type))
        return nullptr;
    if (!name->IsId())
        return Fail(IDS_SCRIPT_VARIABLE_EXPECTED);
    const QString typeName = type ? ResolveTargetPath(type->GetTargetPath(nullptr)) : QString();

    ScriptNode value;
    if (Accept(u'=')) {
        const QString firstToken = Token().GetText();
        // Said here, this names the place better than "Unexpected" would.
        value = Token().IsSymbol(u';') ? nullptr : ParseConditional();
        if (!value)
            return FailExpected(IDS_SCRIPT_STRING_OR_NUMERIC, firstToken);
        if (!typeName.isEmpty() && !CheckType(*value, typeName))
            return nullptr;
    }
    return Make<CScript_Var>(name, value, typeName, isConst);
}

} // namespace zanvo
