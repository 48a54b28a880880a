/*
 * Gives script statements their shared behaviour: reading the target, finding the object they run
 * on and building indented script text. A statement takes its host from its parent, so the answer
 * comes down from the enclosing event or block, and a target may redirect it. A block asks its
 * child statements for their lines, so nested blocks come out by recursion.
 */
#include "statements/ActionObj.h"

#include "model/symbol/SceneObj.h"
#include "platform/Options.h"
#include "platform/names/ScriptText.h"
#include "platform/names/TargetPath.h"
#include "statements/StatementRecord.h"

namespace zanvo {

namespace {

constexpr int kStatementVersion = 4;

QString Blanks(int level)
{
    return QString(level * ScriptIndentWidth(), u' ');
}

} // namespace

ZANVO_SERIAL_CLASS(CActionObj, kStatementVersion);
ZANVO_SERIAL_CLASS(CConditionalAction, 1);

QString MakeIndent()
{
    return kOptionScriptKeepTabs.Get() ? QStringLiteral("\t") : Blanks(1);
}

QString StatementValue::ToScript() const
{
    return isExpression ? text : QuoteScriptString(text);
}

void CActionObj::Serialize(CArchive& ar)
{
    CZanvoObj::Serialize(ar);
    const StatementRecord record(ar, *this, kStatementVersion);
    record.Text(m_target, 2);
    if (record.Has(2, 3)) {
        const bool isExpression = ar.ReadInt() != 0;
        // Both values are read before the test, because the archive has to move past them even
        // when the flag is off. An expression x becomes the target eval(x).
        if (const QString expression = ar.ReadString(); isExpression && !expression.isEmpty())
            m_target = "eval(" + expression + u')';
    }
}

QString CActionObj::GetName() const
{
    return GetStatementDescription(GetCommand());
}

CZanvoObj* CActionObj::GetScriptHost() const
{
    // The statement runs wherever the event or the block around it does.
    CZanvoObj* host = GetParent() ? GetParent()->GetScriptHost() : nullptr;
    return host && HasTarget() && NamesTarget() ? host->FindByTargetPath(GetTargetPath()) : host;
}

QString CActionObj::GetIndentedLine(int level) const
{
    return Blanks(level) + GetScriptText().remove(u'\r');
}

QString CActionObj::GetTargetPrefix(bool bare) const
{
    // The dot comes only with a name before it: target a gives "a.", no target gives nothing, or
    // "this." when bare is false.
    return HasTarget() || !bare ? GetTargetText(bare) + u'.' : QString();
}

QString CActionObj::GetTargetPath(bool bare) const
{
    return HasTarget() || bare ? NormalizeTargetPath(m_target) : ".";
}

bool CActionObj::IsInsideSetTarget() const
{
    const auto* outer = dynamic_cast<const CActionObj*>(GetParent());
    return SwitchesTarget() || (outer && outer->IsInsideSetTarget());
}

bool CActionObj::HostIsPlacedObject(bool orMovie) const
{
    // Where the statement runs, not the scene that a jump names.
    const CZanvoObj* host = CActionObj::GetScriptHost();
    return host && !host->IsSceneObj() && (orMovie || !host->IsDocObj());
}

bool CActionObj::HostIsOwnScene() const
{
    // The virtual call, unlike the one in HostIsPlacedObject, so an override's answer counts here.
    const CZanvoObj* host = GetScriptHost();
    return host && host == FindSceneAncestor();
}

void CConditionalAction::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    ar.Version(1);
}

QString CConditionalAction::GetIndentedLine(int level) const
{
    const QString newLine = u'\n' + Blanks(level);
    // A line that already ends in a brace gets no second one.
    const auto opened = [&](const QString& line) { return line.endsWith(u'{') ? line : line + newLine + u'{'; };
    QString text = opened(CActionObj::GetIndentedLine(level));
    for (const CActionObj* child : ChildrenOf<CActionObj>()) {
        // An else first closes the body above it. It is asked for level 0 because newLine has
        // indented it already.
        if (child->IsElse())
            text += newLine + "} " + opened(child->GetIndentedLine(0));
        else
            text += u'\n' + child->GetIndentedLine(level + 1);
    }
    return text + newLine + GetClosingText().remove(u'\r');
}

} // namespace zanvo
