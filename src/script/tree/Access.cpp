/*
 * Evaluates the nodes that reach a value through a dot, a subscript or eval. GetTargetPath tries
 * to express the node as path text and answers an empty string where it cannot, Evaluate gives the
 * value, and Locate gives a ScriptPlace, the name and object from which the value can be loaded.
 * The InObject methods do the same with another object put in front of the leftmost operand. An
 * incomplete node yields an empty result.
 */
#include "script/tree/Access.h"

#include "platform/names/TargetPath.h"
#include "script/objects/ZSScope.h"
#include "script/tree/Names.h"

namespace zanvo {

namespace {

// Searched by GetKeyConstant without regard to case, so Key.Enter and Key.ENTER both give 13.
constexpr std::pair<QStringView, int> kKeyCodes[] = {
    {u"ALT", 18},    {u"BACKSPACE", 8}, {u"CAPSLOCK", 20}, {u"CONTROL", 17}, {u"DELETEKEY", 46},
    {u"DOWN", 40},   {u"END", 35},      {u"ENTER", 13},    {u"ESCAPE", 27},  {u"HOME", 36},
    {u"INSERT", 45}, {u"LEFT", 37},     {u"PGDN", 34},     {u"PGUP", 33},    {u"RIGHT", 39},
    {u"SHIFT", 16},  {u"SPACE", 32},    {u"TAB", 9},       {u"UP", 38}};

// The value of a constant expression, without touching the run that asks.
QString ConstantText(const CScript& node, const CScriptCodeContext& asking)
{
    // Evaluation works on a copy, so whatever it changes in the context's own members does not
    // reach the caller.
    CScriptCodeContext context = asking;
    return node.EvaluateWithoutScope(context).ToString();
}

} // namespace

// Puts the object in front of the left operand, not of the whole: a.b qualified with x becomes
// (x.a).b.
void CScript_Dot::QualifyLeft(ScriptNode object)
{
    m_operand1 = Adopt(std::make_shared<CScript_Dot>(std::move(object), m_operand1));
}

int CScript_Dot::GetKeyConstant() const
{
    // The word Key must be written exactly so, though the name after it may be in any case. The
    // answer -1 means that this is no key constant.
    if (!IsComplete() || !m_operand1->IsId() || !m_operand2->IsId() || m_operand1->GetTokenText() != u"Key")
        return -1;
    const QString name = m_operand2->GetTokenText().toLower();
    for (const auto& [key, code] : kKeyCodes) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return code;
    }
    if (name.size() == 1 && name[0] >= u'a' && name[0] <= u'z')
        return name[0].unicode();
    // The letter n followed by a digit gives that digit's character code, so Key.n5 is 53.
    if (name.size() == 2 && name[0] == u'n' && name[1] >= u'0' && name[1] <= u'9')
        return name[1].unicode();
    return -1;
}

bool CScript_Dot::IsSideEffectFree() const
{
    return IsComplete() && m_operand1->IsSideEffectFree() && m_operand2->IsSideEffectFree();
}

QString CScript_Dot::GetStaticType(const CScriptCodeContext* context) const
{
    // The type is that of the right operand, and only if it is itself a dot or a property;
    // otherwise it is empty.
    const bool isTyped = m_operand2 && (m_operand2->IsDot() || m_operand2->IsProperty());
    return isTyped ? m_operand2->GetStaticType(context) : QString();
}

QString CScript_Dot::GetTargetPath(const CScriptCodeContext* context) const
{
    if (!IsComplete())
        return {};
    const QString object = m_operand1->GetTargetPath(context);
    const QString member = m_operand2->GetTargetPath(context);
    // One side without a path leaves the whole without one, so that no partial path is handed out.
    return object.isEmpty() || member.isEmpty() ? QString() : SplitLevelTarget(object, member, u'/');
}

QString CScript_Dot::GetName(CScriptCodeContext& context) const
{
    return IsComplete() ? m_operand2->GetName(context) : QString();
}

CZSValue CScript_Dot::Evaluate(CScriptCodeContext& context) const
{
    // Comes before the operands are evaluated, so Key.ENTER gives 13 without looking for an object
    // called Key.
    if (const int key = GetKeyConstant(); key >= 0)
        return key;
    if (!IsComplete())
        return {};
    return m_operand2->EvaluateOn(context, m_operand1->GetTargetPath(&context), m_operand1);
}

CZSValue CScript_Dot::EvaluateInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    // Evaluates a.b in x as (x.a).b through a temporary node. The grouping is that of QualifyLeft,
    // but this node keeps its operands.
    return CScript_Dot(std::make_shared<CScript_Dot>(object, m_operand1), m_operand2).Evaluate(context);
}

ScriptPlace CScript_Dot::Locate(CScriptCodeContext& context) const
{
    return IsComplete() ? m_operand2->LocateInObject(context, m_operand1) : ScriptPlace{{}, CZSValue()};
}

ScriptPlace CScript_Dot::LocateInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return CScript_Dot(std::make_shared<CScript_Dot>(object, m_operand1), m_operand2).Locate(context);
}

QString CScript_Subscript::GetTargetPath(const CScriptCodeContext* context) const
{
    // Without a context the version is unknown, so there is no path. The left operand must be a
    // plain name.
    if (!context || !context->TargetsVersionBelow(5) || !IsComplete() || !m_operand1->IsId() || m_arguments.empty())
        return {};
    if (!std::ranges::all_of(m_arguments, [&](const ScriptNode& index) { return index->IsConstant(context); }))
        return {};
    const QString name = m_operand1->GetTokenText();
    // The last of several indices counts, as in LocateInObject: a[1, 2] gives the text a[2].
    const QString index = ConstantText(*m_arguments.back(), *context);
    if (IsClipWord(*m_operand1, context))
        return SplitLevelTarget(m_operand1->GetTargetPath(context), index, u'/');
    return name + u'[' + index + u']';
}

CZSValue CScript_Subscript::Evaluate(CScriptCodeContext& context) const
{
    return Locate(context).Load(context);
}

CZSValue CScript_Subscript::EvaluateInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    return LocateInObject(context, object).Load(context);
}

ScriptPlace CScript_Subscript::LocateInObject(CScriptCodeContext& context, const ScriptNode& object) const
{
    ScriptPlace place{{}, CZSValue()};
    if (!IsComplete() || m_arguments.empty())
        return place;
    // The object is evaluated before the indices, which fixes the order of their side effects. A
    // null object means that the left operand is evaluated on its own.
    place.object = object ? m_operand1->EvaluateInObject(context, object) : m_operand1->Evaluate(context);
    // Each index is evaluated for its effects, and the last one leaves its text as the name.
    for (const ScriptNode& index : m_arguments)
        place.name = index->Evaluate(context).ToString();
    return place;
}

QString CScript_Eval::GetTargetPath(const CScriptCodeContext* context) const
{
    return context && IsComplete() && m_operand1->IsConstant(context) ? ConstantText(*m_operand1, *context) : QString();
}

CZSValue CScript_Eval::Evaluate(CScriptCodeContext& context) const
{
    if (!IsComplete())
        return {};
    const QString name = m_operand1->Evaluate(context).ToString();
    // Constants go before the scope. An entry that is found but is not constant gives an empty
    // value and ends the search, so a variable of the same name is not consulted.
    if (const ScriptNode constant = context.constants.value(name))
        return constant->IsConstant(&context) ? constant->Evaluate(context) : CZSValue();
    // The scope may be null, in which case the version name and then the base class are tried.
    if (CZSValue value; context.scope && context.scope->Lookup(name, value))
        return value;
    if (context.version > 0 && ScriptNamesEqualIn(name, kExportVersionName, &context))
        return context.version;
    return CScript::Evaluate(context);
}

ScriptPlace CScript_Eval::Locate(CScriptCodeContext& context) const
{
    // Just the name is given here, while an incomplete node gets an explicit empty object.
    return IsComplete() ? ScriptPlace{m_operand1->Evaluate(context).ToString()} : ScriptPlace{{}, CZSValue()};
}

} // namespace zanvo
