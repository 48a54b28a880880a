#include "model/symbol/SceneObj.h"

#include <algorithm>

// TODO(statements): the queue of script edits and CScriptEditBatch; SortEvents and AppendEvent; the commands that add
// events and statements; the questions about kinds of events and what the frame scripts say.

namespace zanvo {

QString CSymbolObj::GetScriptText() const
{
    // TODO(statements): apply the queued edits first.
    return m_script.text;
}

bool CSymbolObj::SetScriptText(const QString& text)
{
    if (text == m_script.text)
        return false;
    m_events.DetachAllChildren();
    m_script.text = text;
    m_script.parsed = false;
    m_script.valid = true;
    m_script.errorText.clear();
    m_script.errorPosition = -1;
    // TODO(statements): parse the text into the event list.
    return true;
}

bool CSymbolObj::HasButtonEvents() const
{
    return false; // TODO(statements): any "on" handler.
}

bool CSymbolObj::HasScriptEvents() const
{
    return false; // TODO(statements): any event but an "on" handler.
}

bool CSymbolObj::HasMouseEvents() const
{
    return false; // TODO(statements): any "on" or "onSelfEvent" handler.
}

bool CSymbolObj::HasOwnMouseEvents() const
{
    return (IsButtonObj() || !FindButtonAncestor()) && HasMouseEvents();
}

bool CSymbolObj::HasMouseEventsBelow() const
{
    return std::ranges::any_of(
        Symbols(), [](const CSymbolObj* child) { return child->HasMouseEvents() || child->HasMouseEventsBelow(); });
}

bool CSymbolObj::SupportsEvents() const
{
    return SupportsButtonEvents() || SupportsFrameEvents() || SupportsClipEvents() || SupportsFunctionEvents() ||
           SupportsTextEvents() || SupportsSelfEvents();
}

QString CSymbolObj::GetLoadEventName() const
{
    return QStringLiteral("load");
}

} // namespace zanvo
