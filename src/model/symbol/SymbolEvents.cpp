/*
 * Keeps an object's events in order of frame and answers questions about them. Pasting and
 * reinserting pass through AddEvents, which refuses a read-only script and unsupported events, and
 * then AppendEvent, which makes neither check but inserts and sorts. The methods that change the
 * list work under a CScriptEditBatch, and as they call one another, the batches nest. Events()
 * flushes pending script edits before it hands out the list, while AnyEvent reads the list as it
 * stands.
 */
#include "model/symbol/SceneObj.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"

#include <algorithm>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_EVENT_NOT_FOR_OBJECT, 6077, "You can't apply a %1 event to this %2 object");

} // namespace

ChildRange<CEventObj> CSymbolObj::Events() const
{
    FlushScriptEdits();
    return m_events.Items();
}

void CSymbolObj::SortEvents()
{
    if (!m_events.HasChildren())
        return;
    const CScriptEditBatch batch(this);
    const auto frameOf = [](const CZanvoObj& event) {
        // Frames below kNoFrame are raised to it, so such events compare as equal.
        return std::max(static_cast<const CEventObj&>(event).GetFrame(), kNoFrame);
    };
    m_events.SortChildren([&](const CZanvoObj& a, const CZanvoObj& b) { return frameOf(a) < frameOf(b); });
}

CZanvoObj::ChildList CSymbolObj::DetachEvents()
{
    const CScriptEditBatch batch(this);
    return m_events.DetachAllChildren();
}

void CSymbolObj::ClearEvents()
{
    const CScriptEditBatch batch(this);
    m_events.MergeFrom({});
}

int CSymbolObj::AppendEvent(std::unique_ptr<CEventObj> event)
{
    const CScriptEditBatch batch(this);
    CEventObj* added = m_events.AppendChild(std::move(event));
    SortEvents();
    // Only for an object without a parent, or alone in it, does the new event become the current
    // one.
    if (const CZanvoObj* parent = GetParent(); !parent || parent->GetChildCount() <= 1)
        m_events.MakeCurrentChild(added);
    return m_events.GetChildPosition(added);
}

// Returns the position of the last event accepted, or kNoPosition if none was. An event that the
// object does not support brings a warning and is dropped with the vector.
int CSymbolObj::AddEvents(std::vector<std::unique_ptr<CEventObj>> events)
{
    if (IsScriptReadOnly())
        return kNoPosition;
    const CScriptEditBatch batch(this);
    m_events.DeselectAll();
    int position = kNoPosition;
    for (auto& event : events) {
        if (event->IsSupportedBy(*this))
            position = AppendEvent(std::move(event));
        else
            ShowWarning(IDS_EVENT_NOT_FOR_OBJECT(event->GetName(), GetTypeName()));
    }
    return position;
}

int CSymbolObj::PasteEventList(std::vector<std::unique_ptr<CEventObj>> events)
{
    const CScriptEditBatch batch(this);
    return AddEvents(std::move(events));
}

int CSymbolObj::PasteEvent(std::unique_ptr<CEventObj> event)
{
    std::vector<std::unique_ptr<CEventObj>> events;
    events.push_back(std::move(event));
    return PasteEventList(std::move(events));
}

int CSymbolObj::ReinsertEvent(int position)
{
    const CScriptEditBatch batch(this);
    const CEventObj* event = GetEventAt(position);
    // Checked before the removal, because AddEvents would refuse a read-only script and the
    // detached event would be lost.
    if (!event || !event->IsAtFrameEvent() || IsScriptReadOnly())
        return kNoPosition;
    return PasteEvent(StaticCast<CEventObj>(m_events.RemoveChildAt(position)));
}

int CSymbolObj::ReinsertCurrentEvent()
{
    const CScriptEditBatch batch(this);
    const int position = ReinsertEvent(m_events.GetCurrentPosition());
    // AppendEvent may leave the current event alone, so it is set here.
    if (position != kNoPosition)
        m_events.MakeCurrentPosition(position);
    return position;
}

bool CSymbolObj::AnyEvent(const std::function<bool(const CEventObj&)>& test) const
{
    return std::ranges::any_of(m_events.Items(), [&](const CEventObj* event) { return test(*event); });
}

bool CSymbolObj::HasEventToCompile() const
{
    return AnyEvent(&CEventObj::HasBody);
}

bool CSymbolObj::HasScriptEvents() const
{
    return AnyEvent(std::not_fn(&CEventObj::IsButtonEvent));
}

bool CSymbolObj::HasButtonEventCode(quint32 flags) const
{
    // One shared bit is enough: flags of 6 match an event that has 2.
    return AnyEvent([flags](const CEventObj& event) { return event.IsButtonEvent() && (event.GetFlags() & flags); });
}

bool CSymbolObj::HasSelfEventCode(quint32 flags) const
{
    return AnyEvent([flags](const CEventObj& event) { return event.IsSelfEvent() && (event.GetFlags() & flags); });
}

bool CSymbolObj::HasOwnMouseEvents() const
{
    // An object inside a button reports none, unless it is a button itself.
    return (IsButtonObj() || !FindButtonAncestor()) && HasMouseEvents();
}

bool CSymbolObj::HasMouseEventsBelow() const
{
    return std::ranges::any_of(
        Symbols(), [](const CSymbolObj* child) { return child->HasMouseEvents() || child->HasMouseEventsBelow(); });
}

bool CSymbolObj::RegisterEvents(CSwf* swf)
{
    const CScriptEditBatch batch(this);
    int sounds = 0;
    // A sum rather than any_of, so that each event is scanned even after one has reported sounds.
    for (CEventObj* event : Events())
        sounds += event->ScanBodyPass3(swf);
    return sounds > 0;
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
