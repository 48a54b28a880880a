#pragma once

#include "script/lexer/ScriptTokenStream.h"
#include "script/tree/Script.h"

#include <span>

namespace zanvo {

class CScript_Catch;
struct ScriptBinaryRule;

// The recursive-descent parser. A routine that fails records the error and answers null; the stream is left
// where it failed. At the end of the text a routine may answer null without a message.
class CScriptParser {
public:
    // Resets the stream.
    explicit CScriptParser(CScriptTokenStream& stream);

    CScriptTokenStream& GetStream() const { return m_stream; }

    // Up to a closing brace or the end.
    ScriptNode ParseStatementList();
    ScriptNode ParseStatement();

    ScriptNode ParseExpression();
    ScriptNode ParseAssignment();
    ScriptNode ParseConditional();
    ScriptNode ParseLeftHandSide() { return ParseMemberChain(Calls::Allowed, Expect::Value, nullptr); }
    ScriptNode ParseDeclaredName() { return ParsePrimary(Expect::Value); }
    // Reads ": Class" or ": *" if it is there. `type` stays null without a class.
    bool ParseTypeAnnotation(ScriptNode& type);

    static bool IsAssignmentOperator(const CScriptToken& token);

private:
    enum class Calls { Allowed, Refused };
    enum class Expect { Value, Name };

    // What the enclosing statements permit.
    struct Surroundings {
        bool inConditionalOrLoop = false;
        bool breakAllowed = false;
        bool continueAllowed = false;
    };

    // What a failing routine answers, whether it yields a node or a yes or no.
    struct Failure {
        template <class Node>
        operator CSmartHandle<Node>() const
        {
            return nullptr;
        }
        operator bool() const { return false; }
    };

    using Level = ScriptNode (CScriptParser::*)();
    using Rules = std::span<const ScriptBinaryRule>;

    const CScriptToken& Token() const { return m_stream.GetToken(); }
    void Advance();
    bool Accept(char16_t symbol);
    bool AcceptWord(QStringView word);
    bool Require(char16_t symbol);

    template <class... Texts>
    Failure Fail(const ResString& message, const Texts&... arguments)
    {
        RecordScriptErrorPosition(m_stream);
        RaiseScriptErrorWith(message, arguments...);
        return {};
    }
    // Records where the parse failed; the message is raised beside it.
    Failure Failed()
    {
        RecordScriptErrorPosition(m_stream);
        return {};
    }
    // The symbol that should stand at the current token.
    Failure FailExpectedSymbol(char16_t symbol);
    bool CheckType(const CScript& node, const QString& type);
    ScriptNode CheckHeight(ScriptNode node);
    template <class Node, class... Arguments>
    ScriptNode Make(Arguments&&... arguments)
    {
        return CheckHeight(std::make_shared<Node>(std::forward<Arguments>(arguments)...));
    }
    // Runs a routine that may lead back to itself, counting the depth.
    template <class Routine>
    ScriptNode Nest(Routine routine)
    {
        constexpr int kMaxRecursion = 600;
        ScriptNode node = ++m_recursion > kMaxRecursion ? FailTooComplex() : routine();
        --m_recursion;
        return node;
    }
    ScriptNode FailTooComplex()
    {
        RaiseExpressionTooComplex(Token().GetText());
        return Failed();
    }

    ScriptNode ParseOperator(const ScriptBinaryRule& rule, ScriptNode left, Level operand);
    ScriptNode ParseOneOperator(Rules rules, Level left, Level right);
    ScriptNode ParseOperatorChain(Rules rules, Level operand);
    ScriptNode ParseLogicalOr();
    ScriptNode ParseLogicalAnd();
    ScriptNode ParseBitOr();
    ScriptNode ParseBitXor();
    ScriptNode ParseBitAnd();
    ScriptNode ParseEquality();
    ScriptNode ParseRelational();
    ScriptNode ParseShift();
    ScriptNode ParseAdditive();
    ScriptNode ParseMultiplicative();
    ScriptNode ParseUnary();
    ScriptNode ParsePostfix();

    ScriptNode ParsePrimary(Expect expect);
    ScriptNode ParseName(Expect expect);
    ScriptNode ParseParenthesis();
    ScriptNode ParseObjectInitialiser();
    ScriptNode ParseFunction();
    // Items separated by commas, up to the closer, which is left unread.
    bool ParseItems(char16_t closer, ScriptNodes& items);
    // The same, and the closer read.
    bool ParseList(char16_t closer, ScriptNodes& items);
    ScriptNode ParseMemberChain(Calls calls, Expect expect, const ScriptNode& prefix);
    ScriptNode ParseEval(const QString& word);
    ScriptNode ParseMember(Calls calls, ScriptNode object, bool objectIsMath);
    ScriptNode ParseSubscript(ScriptNode object);
    ScriptNode ParseCall(ScriptNode callee);
    ScriptNode ParseSubscriptCall(ScriptNode subscript);
    ScriptNode ParseConstruction(ScriptNode newWord);

    ScriptNode ParseSimpleStatement(Level form);
    bool ParseTerminator();
    // These take the mark, whatever the node: the text runs from it to the current token.
    QString TakeStatementText(int& mark, CScriptPositionInfo& start);
    ScriptNode AttachStatementText(ScriptNode node, int& mark);
    // The text from the mark to the end of the last token read, which a failed statement list passed over.
    QString TakeSkippedText(int& mark);
    ScriptNode ParseBody(Surroundings surroundings);
    ScriptNode ParseBracedBody();
    ScriptNode ParseBlock();
    ScriptNode ParseEmptyStatement();
    ScriptNode ParseExpressionStatement();
    ScriptNode ParseTrace();
    ScriptNode ParseThrow();
    ScriptNode ParseReturn();
    ScriptNode ParseBreakOrContinue();
    ScriptNode ParseTargetBlock();

    bool ParseLiteralArguments(std::span<const QString> types, ScriptNodes& arguments);
    ScriptNode ParseSetLabel();
    ScriptNode ParsePreloadContent();
    ScriptNode ParseStopSound();
    ScriptNode ParsePlaySound();

    // Where a declaration list stands; the two differ in what an empty name is called.
    enum class DeclarationPlace { Statement, ForHead };
    ScriptNode ParseDeclarationStatement();
    // A `var` or `const` list at the head of a `for`; any other token leaves `declaration` null, quietly.
    bool ParseVarDeclaration(ScriptNode& declaration);
    bool ParseDeclarationList(ScriptNode& declaration, bool isConst, DeclarationPlace place);
    ScriptNode ParseDeclarationItem(bool isConst, DeclarationPlace place);

    ScriptNode ParseCondition();
    bool RequireAfterCondition(char16_t symbol);
    ScriptNode ParseIf();
    ScriptNode ParseWhile();
    ScriptNode ParseDoWhile();
    ScriptNode ParseFor();
    ScriptNode ParseForIn(ScriptNode variable, bool isDeclared, int& mark);
    ScriptNode ParseSwitch();
    ScriptNode ParseCaseValue(const QString& switchType);
    ScriptNode ParseTry();
    CSmartHandle<CScript_Catch> ParseCatch(bool& catchesAll);

    CScriptTokenStream& m_stream;
    QString m_previousText;
    Surroundings m_surroundings;
    int m_statementDepth = 0;
    int m_expressionDepth = 0;
    int m_recursion = 0;
};

} // namespace zanvo
