/*
 * Parses script text without running it, either to check the syntax or to get the tree. Each full
 * parse ends in CheckFullyParsed, which also fails a parse that stopped before the end of the
 * text.
 */
#include "script/ScriptParsing.h"

#include "script/parser/ScriptParser.h"

namespace zanvo {

namespace {

ScriptNode Parse(CScriptParser& parser, ScriptSyntax syntax)
{
    return syntax == ScriptSyntax::Statements ? parser.ParseStatementList() : parser.ParseExpression();
}

// An expression parsed from "a b" succeeds at a, but b is left over and raises "Unexpected b". If
// the parser has already recorded a message, that one stays.
bool CheckFullyParsed(const CScriptTokenStream& stream, bool parsed)
{
    const CScriptToken& token = stream.GetToken();
    if (parsed && token.IsEnd())
        return true;
    RecordScriptErrorPosition(stream);
    RaiseUnexpected(token.IsEnd() ? "EOF" : token.GetText());
    return false;
}

} // namespace

bool ParseScriptText(const QString& text, ScriptSyntax syntax, const QString& name)
{
    return ParseScriptText(
        text, [syntax](CScriptParser& parser) { return Parse(parser, syntax) != nullptr; }, name);
}

bool ParseScriptText(const QString& text, const std::function<bool(CScriptParser&)>& parse, const QString& name)
{
    // The caller reads the error afterwards, so one left from an earlier run must not remain.
    ClearScriptError();
    CScriptSource source(text);
    source.Preprocess(name);
    CScriptTokenStream stream(&source);
    CScriptParser parser(stream);
    return CheckFullyParsed(stream, parse(parser));
}

ScriptNode ParseScriptTree(CScriptTokenStream& stream, ScriptSyntax syntax, bool report)
{
    CScriptParser parser(stream);
    ScriptNode tree = Parse(parser, syntax);
    if (CheckFullyParsed(stream, tree != nullptr))
        return tree;
    // Without a report the error stays kept for the caller.
    if (report)
        ReportScriptErrorAtExpanded(IDS_SCRIPT_IN_SCRIPT, stream.GetText());
    return nullptr;
}

// Text after the name is not checked; a node that is not a plain identifier gives an empty string.
QString ParseNameFromText(const QString& text)
{
    CScriptSource source(text);
    source.Preprocess();
    CScriptTokenStream stream(&source);
    const ScriptNode name = CScriptParser(stream).ParseDeclaredName();
    return name && name->IsId() ? name->GetTokenText() : QString();
}

} // namespace zanvo
