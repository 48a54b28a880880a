/*
 * Turns the tokens of an expression into a tree of nodes, with one method for each level of
 * precedence, from the comma, which binds loosest, to the postfix operators. A binary level hands
 * its table of rules and the next tighter level to a shared helper, which parses the left operand,
 * looks up the current token and lets ParseOperator read the right operand and build the node. How
 * operators group depends on the helper and on the level given for the right side. The levels
 * share the token stream and the depth counters, and a null node travels up through them as
 * failure.
 */
#include "script/parser/ScriptParser.h"
#include "script/tree/BinaryOperators.h"
#include "script/tree/UnaryOperators.h"

#include <QScopedValueRollback>

namespace zanvo {

namespace {

// Selects the token test in FindRule. A word operator such as "and" matches in any case, while a
// keyword such as "instanceof" must be written exactly so.
enum class Spelling { Symbol, Keyword, WordInAnyCase };

} // namespace

// One operator between two operands, and how a missing or unfit right operand is reported.
struct ScriptBinaryRule {
    QStringView text;
    ScriptNode (*build)(ScriptNode, ScriptNode);
    // Receives the text of the token the parse stopped at and the operator as the script wrote it.
    // ParseOperator also compares this pointer with kBoolean to decide whether the operand is
    // checked, so another function here changes what a rule accepts, not just its message.
    void (*raise)(const QString& found, const QString& after);
    Spelling spelling = Spelling::Symbol;
};

namespace {

// Counts nested calls of ParseExpression: the twentieth level still parses, the twenty-first is
// refused as too complex.
constexpr int kMaxExpressionDepth = 20;

// Has no function for reporting, because ParseUnary passes a missing operand up as null without a
// message of its own.
struct UnaryRule {
    QStringView text;
    ScriptNode (*build)(ScriptNode);
    Spelling spelling = Spelling::Symbol;
};

// The operands are taken by value so that an instance fits the plain function pointers in the
// rules. Their number is deduced from the field that a table row fills: one for UnaryRule, two for
// ScriptBinaryRule.
template <class Node, class... Operands>
ScriptNode Build(Operands... operands)
{
    return std::make_shared<Node>(std::move(operands)...);
}

// The words plus and add are sums of one kind: of numbers, and of texts.
template <bool kNumericAdd, bool kStringAdd>
ScriptNode BuildAdd(ScriptNode left, ScriptNode right)
{
    return std::make_shared<CScript_Add>(std::move(left), std::move(right), kNumericAdd, kStringAdd);
}

constexpr auto* kAnyValue = RaiseExpectedStringOrNumeric;
constexpr auto* kNumber = RaiseExpectedNumeric;
constexpr auto* kText = RaiseExpectedStringExpression;
constexpr auto* kBoolean = RaiseExpectedBoolean;
constexpr Spelling kWord = Spelling::WordInAnyCase;
constexpr Spelling kKeyword = Spelling::Keyword;

// clang-format off
constexpr ScriptBinaryRule kComma[] = {{u",", Build<CScript_Comma>, kAnyValue}};
// IsAssignmentOperator searches this table too, so a new row also changes the answer its callers
// get.
constexpr ScriptBinaryRule kAssignments[] = {
    {u"=",    Build<CScript_Assign>,       kAnyValue},
    {u"+=",   Build<CScript_AddTo>,        kAnyValue},
    {u"-=",   Build<CScript_SubtractFrom>, kNumber},
    {u"*=",   Build<CScript_MultiplyBy>,   kNumber},
    {u"/=",   Build<CScript_DivideBy>,     kNumber},
    {u"%=",   Build<CScript_ModBy>,        kNumber},
    {u"&=",   Build<CScript_BitAndBy>,     kNumber},
    {u"^=",   Build<CScript_BitXorBy>,     kNumber},
    {u"|=",   Build<CScript_BitOrBy>,      kNumber},
    {u"<<=",  Build<CScript_BitLShiftBy>,  kAnyValue},
    {u">>=",  Build<CScript_BitRShiftBy>,  kAnyValue},
    // Unsigned, as the operator says: a signed shift would give negative numbers another value.
    {u">>>=", Build<CScript_BitURShiftBy>, kAnyValue},
};
constexpr ScriptBinaryRule kOr[] = {{u"||", Build<CScript_Or>, kBoolean}, {u"or", Build<CScript_Or>, kBoolean, kWord}};
constexpr ScriptBinaryRule kAnd[] = {{u"&&", Build<CScript_And>, kBoolean}, {u"and", Build<CScript_And>, kBoolean, kWord}};
constexpr ScriptBinaryRule kBitOr[] = {{u"|", Build<CScript_BitOr>, kNumber}};
constexpr ScriptBinaryRule kBitXor[] = {{u"^", Build<CScript_BitXor>, kNumber}};
constexpr ScriptBinaryRule kBitAnd[] = {{u"&", Build<CScript_BitAnd>, kNumber}};
constexpr ScriptBinaryRule kEqualities[] = {
    {u"==",  Build<CScript_EQ>,       kAnyValue},
    {u"===", Build<CScript_EQStrict>, kAnyValue},
    {u"!=",  Build<CScript_NE>,       kAnyValue},
    {u"<>",  Build<CScript_NE>,       kAnyValue},
    {u"!==", Build<CScript_NEStrict>, kAnyValue},
    {u"eq",  Build<CScript_EQString>, kText, kWord},
    {u"ne",  Build<CScript_NEString>, kText, kWord},
};
constexpr ScriptBinaryRule kRelations[] = {
    {u"<",  Build<CScript_LT>,       kNumber},
    {u">=", Build<CScript_GE>,       kNumber},
    {u">",  Build<CScript_GT>,       kNumber},
    {u"<=", Build<CScript_LE>,       kNumber},
    {u"lt", Build<CScript_LTString>, kText, kWord},
    {u"ge", Build<CScript_GEString>, kText, kWord},
    {u"gt", Build<CScript_GTString>, kText, kWord},
    {u"le", Build<CScript_LEString>, kText, kWord},
};
// Kept apart from kRelations because ParseRelational reads the right operand of these at a tighter
// level.
constexpr ScriptBinaryRule kTypeTests[] = {
    {u"instanceof", Build<CScript_Instanceof>, kAnyValue, kKeyword},
    {u"is",         Build<CScript_Is>,         kAnyValue, kKeyword},
    {u"as",         Build<CScript_As>,         kAnyValue, kKeyword},
};
constexpr ScriptBinaryRule kShifts[] = {
    {u"<<",  Build<CScript_BitLShift>,  kAnyValue},
    {u">>",  Build<CScript_BitRShift>,  kAnyValue},
    {u">>>", Build<CScript_BitURShift>, kNumber},
};
constexpr ScriptBinaryRule kAdditions[] = {
    {u"+",    Build<CScript_Add>,        kAnyValue},
    {u"-",    Build<CScript_Subtract>,   kNumber},
    {u"plus", BuildAdd<true, false>, kAnyValue, kWord},
    {u"add",  BuildAdd<false, true>, kText, kWord},
};
constexpr ScriptBinaryRule kMultiplications[] = {
    {u"*", Build<CScript_Multiply>, kNumber},
    {u"/", Build<CScript_Divide>,   kNumber},
    {u"%", Build<CScript_Mod>,      kNumber},
};
constexpr UnaryRule kPrefixes[] = {
    {u"+",      Build<CScript_Positive>},
    {u"-",      Build<CScript_Negative>},
    {u"!",      Build<CScript_Not>},
    {u"~",      Build<CScript_BitNot>},
    {u"++",     Build<CScript_PreIncrement>},
    {u"--",     Build<CScript_PreDecrement>},
    {u"not",    Build<CScript_Not>,    kWord},
    {u"typeof", Build<CScript_TypeOf>, kKeyword},
    {u"delete", Build<CScript_Delete>, kKeyword},
    {u"void",   Build<CScript_Void>,   kKeyword},
};
constexpr UnaryRule kPostfixes[] = {{u"++", Build<CScript_PostIncrement>}, {u"--", Build<CScript_PostDecrement>}};
// clang-format on

const auto* FindRule(const auto& rules, const CScriptToken& token)
{
    const auto found = std::ranges::find_if(rules, [&](const auto& rule) {
        if (rule.spelling == Spelling::Symbol)
            return token.IsOperator(rule.text);
        return rule.spelling == Spelling::Keyword ? token.IsWord(rule.text) : token.IsWordNoCase(rule.text);
    });
    // Null tells the caller that the token is no operator of its level and must be left unread.
    // Otherwise the result points into a constant table, so it stays valid after Advance has
    // replaced the token.
    return found == std::ranges::end(rules) ? nullptr : &*found;
}

} // namespace

bool CScriptParser::IsAssignmentOperator(const CScriptToken& token)
{
    return FindRule(kAssignments, token) != nullptr;
}

// Needs a left operand that is not null and the operator as the current token. The level passed as
// operand settles how much the right side takes in.
ScriptNode CScriptParser::ParseOperator(const ScriptBinaryRule& rule, ScriptNode left, Level operand)
{
    // Copied before Advance moves on. The rule's own text would not do for the message, since a
    // word operator may be written in another case.
    const QString written = Token().GetText();
    Advance();
    // Levels that group from the right come back here for each further operator, so a long a = b =
    // c = d deepens the call stack and has to be counted.
    ScriptNode right = Nest([&] { return (this->*operand)(); });
    // Only the right operand of a logical operator must be able to stand for a truth value.
    if (!right || (rule.raise == kBoolean && !right->CanBeBooleanOrNumber(nullptr))) {
        rule.raise(Token().GetText(), written);
        return Failed();
    }
    return CheckHeight(rule.build(std::move(left), std::move(right)));
}

// Takes at most one operator itself. If the right level is the calling level, further operators
// fall to the right operand, so a = b = c becomes a = (b = c). If it is a tighter level, as in
// ParseEquality, the second operator of a == b == c stays unread for the caller.
ScriptNode CScriptParser::ParseOneOperator(Rules rules, Level left, Level right)
{
    ScriptNode node = (this->*left)();
    const ScriptBinaryRule* rule = node ? FindRule(rules, Token()) : nullptr;
    return rule ? ParseOperator(*rule, std::move(node), right) : node;
}

// Groups from the left: for a - b - c the first pass makes a - b, and the second makes that the
// left operand of the next subtraction.
ScriptNode CScriptParser::ParseOperatorChain(Rules rules, Level operand)
{
    ScriptNode node = (this->*operand)();
    // The node is tested before the token, because ParseOperator answers null after an error and
    // no operator may be read then.
    while (const ScriptBinaryRule* rule = node ? FindRule(rules, Token()) : nullptr)
        node = ParseOperator(*rule, std::move(node), operand);
    return node;
}

ScriptNode CScriptParser::ParseExpression()
{
    // The old count comes back on either return, so expressions that follow one another do not add
    // up.
    const QScopedValueRollback depth(m_expressionDepth, m_expressionDepth + 1);
    if (m_expressionDepth > kMaxExpressionDepth)
        return FailTooComplex();
    return ParseOperatorChain(kComma, &CScriptParser::ParseAssignment);
}

ScriptNode CScriptParser::ParseAssignment()
{
    // The branches of a conditional enter here without passing through ParseOperator, so the
    // recursion is counted here as well.
    return Nest([this] {
        return ParseOneOperator(kAssignments, &CScriptParser::ParseConditional, &CScriptParser::ParseAssignment);
    });
}

// Both branches are read by ParseAssignment, so a comma ends them, and a ? b : c ? d : e becomes a
// ? b : (c ? d : e).
ScriptNode CScriptParser::ParseConditional()
{
    const ScriptNode condition = ParseLogicalOr();
    if (!condition || !Accept(u'?'))
        return condition;
    // An empty first branch leaves the whole empty; a missing ":" is this level's own error.
    const ScriptNode whenTrue = ParseAssignment();
    if (!whenTrue)
        return nullptr;
    if (!Accept(u':')) {
        RaiseExpectingButFound(":", Token().GetText());
        return Failed();
    }
    const ScriptNode whenFalse = ParseAssignment();
    return whenFalse ? Make<CScript_Conditional>(condition, whenTrue, whenFalse) : nullptr;
}

// The right operand is this same level, so a || b || c becomes a || (b || c). The left one comes
// from ParseLogicalAnd, which makes && bind tighter: a || b && c is a || (b && c).
ScriptNode CScriptParser::ParseLogicalOr()
{
    return ParseOneOperator(kOr, &CScriptParser::ParseLogicalAnd, &CScriptParser::ParseLogicalOr);
}

ScriptNode CScriptParser::ParseLogicalAnd()
{
    return ParseOneOperator(kAnd, &CScriptParser::ParseBitOr, &CScriptParser::ParseLogicalAnd);
}

ScriptNode CScriptParser::ParseBitOr()
{
    return ParseOperatorChain(kBitOr, &CScriptParser::ParseBitXor);
}

ScriptNode CScriptParser::ParseBitXor()
{
    return ParseOperatorChain(kBitXor, &CScriptParser::ParseBitAnd);
}

ScriptNode CScriptParser::ParseBitAnd()
{
    return ParseOperatorChain(kBitAnd, &CScriptParser::ParseEquality);
}

ScriptNode CScriptParser::ParseEquality()
{
    return ParseOneOperator(kEqualities, &CScriptParser::ParseRelational, &CScriptParser::ParseRelational);
}

// Takes one operator, but the right operand depends on which: in a < b + 1 it is the whole sum,
// while in a is B + 1 it is B alone and the + is left unread.
ScriptNode CScriptParser::ParseRelational()
{
    ScriptNode left = ParseShift();
    if (!left)
        return nullptr;
    if (const ScriptBinaryRule* rule = FindRule(kRelations, Token()))
        return ParseOperator(*rule, std::move(left), &CScriptParser::ParseShift);
    if (const ScriptBinaryRule* rule = FindRule(kTypeTests, Token()))
        return ParseOperator(*rule, std::move(left), &CScriptParser::ParseLeftHandSide);
    return left;
}

ScriptNode CScriptParser::ParseShift()
{
    return ParseOperatorChain(kShifts, &CScriptParser::ParseAdditive);
}

ScriptNode CScriptParser::ParseAdditive()
{
    return ParseOperatorChain(kAdditions, &CScriptParser::ParseMultiplicative);
}

ScriptNode CScriptParser::ParseMultiplicative()
{
    return ParseOperatorChain(kMultiplications, &CScriptParser::ParseUnary);
}

// Prefixes nest from the right: for !-a the call for ! waits for the one for -, so the negative is
// built first. Postfix operators bind tighter, so -a++ negates the value of a++.
ScriptNode CScriptParser::ParseUnary()
{
    const UnaryRule* rule = FindRule(kPrefixes, Token());
    if (!rule)
        return ParsePostfix();
    Advance();
    ScriptNode operand = Nest([this] { return ParseUnary(); });
    return operand ? CheckHeight(rule->build(std::move(operand))) : nullptr;
}

ScriptNode CScriptParser::ParsePostfix()
{
    ScriptNode node = Nest([this] { return ParseLeftHandSide(); });
    // CheckHeight may answer null inside the loop, so the node is tested again before each lookup.
    while (const UnaryRule* rule = node ? FindRule(kPostfixes, Token()) : nullptr) {
        Advance();
        node = CheckHeight(rule->build(std::move(node)));
    }
    return node;
}

} // namespace zanvo
