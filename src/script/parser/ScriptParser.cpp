/*
 * Supplies the basic steps over the token stream, which read, test or demand a token, and the
 * shared checks on a node's type and height.
 */
#include "script/parser/ScriptParser.h"

namespace zanvo {

CScriptParser::CScriptParser(CScriptTokenStream& stream) : m_stream(stream)
{
    m_stream.Reset();
}

void CScriptParser::Advance()
{
    // Copied before NextToken replaces the token; later messages name it as the text before the
    // error.
    m_previousText = Token().GetText();
    m_stream.NextToken();
}

bool CScriptParser::Accept(char16_t symbol)
{
    const bool isThere = Token().IsSymbol(symbol);
    if (isThere)
        Advance();
    return isThere;
}

bool CScriptParser::AcceptWord(QStringView word)
{
    const bool isThere = Token().IsWord(word);
    if (isThere)
        Advance();
    return isThere;
}

bool CScriptParser::Require(char16_t symbol)
{
    return Accept(symbol) || FailExpectedSymbol(symbol);
}

CScriptParser::Failure CScriptParser::FailExpectedSymbol(char16_t symbol)
{
    RaiseExpectedSymbol(symbol, Token().GetText());
    return Failed();
}

bool CScriptParser::CheckType(const CScript& node, const QString& type)
{
    if (node.IsOfType(nullptr, type))
        return true;
    RaiseExpectingButFound(type, node.GetStaticTypeAlone());
    return Failed();
}

ScriptNode CScriptParser::CheckHeight(ScriptNode node)
{
    // A height of 1000 passes and 1001 fails. The node must not be null.
    constexpr int kMaxHeight = 1000;
    return node->GetHeight() > kMaxHeight ? FailTooComplex() : std::move(node);
}

} // namespace zanvo
