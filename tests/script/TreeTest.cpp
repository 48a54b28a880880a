/*
 * Checks the script tree by building small trees by hand and asking nodes about themselves:
 * whether they are complete, constant, typed, named or written reversed, and what text they hold.
 * Several tests are tables of a node and its expected answer, run through one loop. Name and
 * Number supply the usual leaves, and a null ScriptNode stands for an absent operand. The walk
 * test instead derives from the shape classes, so that dumping a tree leaves a trace of the nodes
 * it reached.
 */
#include "script/tree/Access.h"
#include "script/tree/BinaryOperators.h"
#include "script/tree/Literals.h"
#include "script/tree/Names.h"
#include "script/tree/Statements.h"
#include "script/tree/UnaryOperators.h"
#include "support/TestSupport.h"

namespace zanvo {
namespace {

ScriptNode Name(const char* name)
{
    return std::make_shared<CScript_Variable>(name);
}

ScriptNode Number(int value)
{
    return std::make_shared<CScript_Number>(value);
}

TEST(ScriptTree, NodesAreCompleteWhenTheirRequiredPartsArePresent)
{
    // Builds an if, else-if, else chain. The clause bodies are fixed numbers, so only the two
    // conditions and the else body can be missing.
    auto chain = [](ScriptNode first, ScriptNode second, ScriptNode elseBody) {
        auto node = std::make_shared<CScript_IfElse>();
        node->AddClause(std::move(first), Number(1));
        node->AddClause(std::move(second), Number(2));
        node->AddElse(std::move(elseBody));
        return ScriptNode(node);
    };
    // A null counts against a node only where the part is required. A for loop may lack all four
    // parts and a for-in its body, but not its second operand; a return may be bare, a throw may
    // not. A list or a call with a null entry is incomplete.
    const std::pair<ScriptNode, bool> cases[] = {
        {std::make_shared<CScript_For>(nullptr, nullptr, nullptr, nullptr), true},
        {std::make_shared<CScript_ForIn>(Name("k"), Name("o"), nullptr), true},
        {std::make_shared<CScript_ForIn>(Name("k"), nullptr, Number(1)), false},
        {chain(Name("a"), Name("b"), Number(3)), true},
        {chain(nullptr, Name("b"), Number(3)), false},
        {chain(Name("a"), Name("b"), nullptr), false},
        {std::make_shared<CScript_Return>(nullptr), true},
        {std::make_shared<CScript_Throw>(nullptr), false},
        {std::make_shared<CScript_Semicolon>(ScriptNodes{Number(1), nullptr}), false},
        {std::make_shared<CScript_Method>(Name("f"), ScriptNodes{Number(1), nullptr}), false},
    };
    for (int index = 0; const auto& [node, complete] : cases)
        EXPECT_EQ(node->IsComplete(), complete) << "case " << index++;
}

// A statement whose parts are all known is known as a whole, and is folded away; a loop or a list that declares,
// calls or jumps is not.
TEST(ScriptTree, StatementsOfConstantPartsAreConstant)
{
    // An empty list is itself constant, so as a body it leaves the verdict to the other operand.
    const ScriptNode nothing = std::make_shared<CScript_Semicolon>(ScriptNodes{});
    // Gaps are not treated alike: one in a list is passed over, so 1, null, 2 is constant, but an
    // if without its body is not. Nor are loops: condition 0 with an empty body makes a while or
    // do-while constant, yet not a for.
    const std::pair<ScriptNode, bool> cases[] = {
        {nothing, true},
        {std::make_shared<CScript_Semicolon>(ScriptNodes{Number(1), nullptr, Number(2)}), true},
        {std::make_shared<CScript_Semicolon>(ScriptNodes{Number(1), Name("a")}), false},
        {std::make_shared<CScript_If>(Number(1), nothing), true},
        {std::make_shared<CScript_If>(Name("a"), nothing), false},
        {std::make_shared<CScript_If>(Number(1), nullptr), false},
        {std::make_shared<CScript_While>(Number(0), nothing), true},
        {std::make_shared<CScript_DoWhile>(nothing, Number(0)), true},
        {std::make_shared<CScript_DoWhile>(nothing, Name("a")), false},
        {std::make_shared<CScript_TellTarget>(Number(1), nothing), true},
        {std::make_shared<CScript_With>(Number(1), std::make_shared<CScript_Empty>()), false},
        {std::make_shared<CScript_For>(nullptr, Number(0), nullptr, nothing), false},
    };
    for (int index = 0; const auto& [node, constant] : cases)
        EXPECT_EQ(node->IsConstantAlone(), constant) << "case " << index++;
}

TEST(ScriptTree, ACallIsNamedOnlyByAPlainIdentifier)
{
    EXPECT_EQ(CScript_Method(Name("f"), {}).GetCalleeName(), "f");
    // The empty string is the answer for a callee that is no plain variable, even though the last
    // part of a.f is a name.
    EXPECT_EQ(CScript_Method(std::make_shared<CScript_Dot>(Name("a"), Name("f")), {}).GetCalleeName(), "");
    // A missing argument leaves the name; the call is then neither constant nor typed.
    const CScript_Method incomplete(Name("max"), {Number(1), nullptr});
    EXPECT_EQ(incomplete.GetCalleeName(), "max");
    EXPECT_FALSE(incomplete.IsConstantAlone());
    // An empty string here means that no type is known.
    EXPECT_EQ(incomplete.GetStaticTypeAlone(), "");
}

TEST(ScriptTree, UnaryShapesFixTheTypeOfTheirOperators)
{
    // The operand is the same bare variable in each row, so the differing types come from the
    // operators.
    const std::pair<ScriptNode, QString> cases[] = {
        {std::make_shared<CScript_Void>(Name("a")), ScriptType::Void},
        {std::make_shared<CScript_Not>(Name("a")), ScriptType::Boolean},
        {std::make_shared<CScript_Delete>(Name("a")), ScriptType::Boolean},
        {std::make_shared<CScript_TypeOf>(Name("a")), ScriptType::String},
        {std::make_shared<CScript_BitNot>(Name("a")), ScriptType::Number},
        {std::make_shared<CScript_Negative>(Name("a")), ScriptType::Number},
        {std::make_shared<CScript_PostIncrement>(Name("a")), ScriptType::Number},
    };
    for (const auto& [node, type] : cases)
        EXPECT_EQ(node->GetStaticTypeAlone(), type) << type.toStdString();
    // The indexes tie these casts to the table above: 2 is the delete node and 6 the
    // post-increment. A row inserted before them would move the checks to another node.
    EXPECT_TRUE(dynamic_cast<const CScript_Unary_Boolean*>(cases[2].first.get()));
    EXPECT_TRUE(dynamic_cast<const CScript_Unary_Numeric*>(cases[6].first.get()));
    EXPECT_TRUE(dynamic_cast<const CScript_Nonary*>(std::make_shared<CScript_Empty>().get()));
    EXPECT_TRUE(dynamic_cast<const CScript_Nary*>(std::make_shared<CScript_Semicolon>(ScriptNodes{}).get()));
    EXPECT_TRUE(
        dynamic_cast<const CScript_Quadary*>(std::make_shared<CScript_For>(nullptr, nullptr, nullptr, nullptr).get()));
}

TEST(ScriptTree, OnlyGreaterAndLessOrEqualAreWrittenReversed)
{
    // IsReversed depends on a context, so these answers are pinned for version 5 only. Each
    // reversed operator is paired with its mirror image, which keeps its order: greater with less,
    // less-or-equal with greater-or-equal.
    const CScriptCodeContext version5{.version = 5};
    EXPECT_TRUE(CScript_GT(Name("a"), Name("b")).IsReversed(version5));
    EXPECT_TRUE(CScript_LEString(Name("a"), Name("b")).IsReversed(version5));
    EXPECT_FALSE(CScript_LT(Name("a"), Name("b")).IsReversed(version5));
    EXPECT_FALSE(CScript_GEString(Name("a"), Name("b")).IsReversed(version5));
}

// Nodes that note where a walk over the tree reaches them.
template <class Shape>
struct Walked : Shape {
    // The first two arguments serve the trace and the rest go on to the constructor of Shape, so
    // one template can instrument nodes with different numbers of operands.
    template <class... Operands>
    Walked(QStringList& walk, const char* name, Operands... operands)
        : Shape(std::move(operands)...), walk(walk), name(name)
    {
    }
    // Replaces the node's own dump with its name. The method is const but may append, because the
    // list is held by reference outside the node.
    void DumpNode() const override { walk.append(name); }

    // Belongs to the test, so it has to outlive the nodes that refer to it.
    QStringList& walk;
    QString name;
};

TEST(ScriptTree, AWalkVisitsThePresentOperandsAndTheArgumentsInOrder)
{
    QStringList walk;
    const auto pair = [&](const char* name, ScriptNode a, ScriptNode b) -> ScriptNode {
        return std::make_shared<Walked<CScript_Binary>>(walk, name, std::move(a), std::move(b));
    };
    const ScriptNode callee = pair("callee", Name("f"), nullptr);
    // The gaps are deliberate: "a" has only a left operand, "b" only a right one, and a null
    // argument stands between "a" and "c". The walk must step over each of them and go on.
    const ScriptNodes arguments{pair("a", pair("b", nullptr, Name("x")), nullptr), nullptr,
                                pair("c", Number(1), nullptr)};
    Walked<CScript_ArgPlusNary>(walk, "call", callee, arguments).DumpTree(0);
    // A node is noted before its operands, hence "a" before the "b" inside it. The callee is
    // traced too but leaves no entry: the expected walk covers the arguments alone.
    EXPECT_EQ(walk, QStringList({"call", "a", "b", "c"}));
}

TEST(ScriptTree, LeavesKeepTheirTextAndType)
{
    // The type of a whole number follows its sign, Uint for 7 and Int for -7; a fraction such as
    // 7.5 is a plain Number.
    EXPECT_EQ(CScript_Number(7).GetStaticTypeAlone(), ScriptType::Uint);
    EXPECT_EQ(CScript_Number(-7).GetStaticTypeAlone(), ScriptType::Int);
    EXPECT_EQ(CScript_Number(7.5).GetStaticTypeAlone(), ScriptType::Number);
    EXPECT_EQ(CScript_Newline().GetTokenText(), "\n");
    EXPECT_EQ(CScript_Tab().GetTokenText(), "\t");
    // Undefined and null have no token text of their own, unlike false and new below.
    EXPECT_EQ(CScript_Undefined().GetTokenText(), "");
    EXPECT_EQ(CScript_Null().GetTokenText(), "");
    EXPECT_EQ(CScript_False().GetTokenText(), "false");
    EXPECT_EQ(CScript_New().GetTokenText(), "new");
    // Comparing the 64-bit patterns makes a constant fail even when it is off by its last bit.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(CScript_LOG10E().GetValue().ToNumber()), 0x3FDBCB7B1526E50Eu);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(CScript_SQRT1_2().GetValue().ToNumber()), 0x3FE6A09E667F3BCDu);
    // The lookup by name has to give the constant's own node class, not just a number of the same
    // value.
    EXPECT_TRUE(dynamic_cast<const CScript_PI*>(MakeMathConstant(u"PI").get()));
}

} // namespace
} // namespace zanvo
