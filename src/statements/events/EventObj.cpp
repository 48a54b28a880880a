/*
 * Keeps an event handler in two forms: as settings, namely flags and a self switch, and as the
 * pieces of text around it in the owner's script. ReadTextsFrom cuts the script into those pieces
 * at the stored positions, and GetFullText joins them again. A changed setting drops the stored
 * header and queues the generated one as an edit of the owner's script. The positions count in
 * whichever source GetScriptSource returns, the owner's or the handler's own, so source and
 * positions have to be replaced together.
 */
#include "statements/events/EventObj.h"

#include "model/document/DocumentObserver.h"
#include "model/symbol/SymbolObj.h"
#include "script/lexer/ScriptTokenStream.h"
#include "statements/ClipStatements.h"
#include "statements/StatementRecord.h"

namespace zanvo {

namespace {

constexpr int kEventVersion = 8;
constexpr int kEventIcon = 650;

// Before version 7 the two menu transitions had each other's bits.
quint32 SwapMenuTransitions(quint32 flags)
{
    constexpr quint32 kIntoButton = 0x080;
    constexpr quint32 kOutOfButton = 0x100;
    // The two bits are neighbours, so one shift each way swaps them: 0x080 becomes 0x100, 0x100
    // becomes 0x080, and 0x180 stays as it is.
    return (flags & ~(kIntoButton | kOutOfButton)) | (flags & kIntoButton) << 1 | (flags & kOutOfButton) >> 1;
}

} // namespace

ZANVO_SERIAL_CLASS(CEventObj, kEventVersion);

void CEventObj::Serialize(CArchive& ar)
{
    CZanvoObj::Serialize(ar);
    const StatementRecord record(ar, *this, kEventVersion);
    if (ar.IsLoading()) {
        // An old record may lack some of these fields, so they are reset first and do not keep
        // earlier values.
        m_flags = 0;
        m_self = false;
        m_texts = {};
        ResetScriptPositions();
    }
    if (record.Has(1))
        ar.Dword(m_flags);
    if (record.Has(2))
        ar.Byte(m_self);
    // A version 8 record ends with the two settings; the rest reads and converts older ones. The
    // old texts must be read first, because the last conversion works on the body.
    if (record.Has(kEventVersion))
        return;
    LoadOldTexts(ar, record.GetVersion());
    if (!record.Has(3))
        ConvertTransformStatements(*this);
    if (!record.Has(7))
        m_flags = SwapMenuTransitions(m_flags);
    record.Convert(m_texts.body, {.syntaxBelow = kEventVersion});
}

// Versions 6 and 7 hold five strings, the second of which is dropped; version 5 holds the body and
// then the leading text, version 4 the body alone. Values without a use are still read or skipped,
// which keeps the archive in step for whatever comes next.
void CEventObj::LoadOldTexts(CArchive& ar, int version)
{
    if (version >= 6) {
        SetLeadingText(ar.ReadString());
        ar.ReadString();
        ar >> m_texts.open >> m_texts.body >> m_texts.close;
    } else if (version >= 4) {
        ar >> m_texts.body;
        if (version == 5)
            SetLeadingText(ar.ReadString());
    }
    if (version >= 5)
        ar.Skip(2 * sizeof(quint32));
}

void CEventObj::CopyEventFrom(const CEventObj& other)
{
    CopyBaseFrom(other);
    m_positions = other.m_positions;
    m_texts = other.m_texts;
    // Assigned directly, because the setters would queue a header edit in the owner's script.
    m_flags = other.m_flags;
    m_self = other.m_self;
}

// A null parent passes the tests made here. A real one must accept events and stand either at the
// top or directly under a symbol.
bool CEventObj::CanHaveParent(const CZanvoObj* parent) const
{
    return CZanvoObj::CanHaveParent(parent) &&
           (!parent || (parent->AcceptsEvents() && (!parent->GetParent() || parent->GetParent()->IsSymbolObj())));
}

QString CEventObj::GetName() const
{
    QString name = m_texts.header.isEmpty() ? GetHeaderText() : m_texts.header;
    return name.remove(u'\r').replace(u'\n', u' ');
}

int CEventObj::GetTreeIconId() const
{
    return kEventIcon;
}

CZanvoObj* CEventObj::GetScriptHost() const
{
    // A button handler runs in the timeline around its owner, so the owner is asked for its host;
    // without an owner the base class answers.
    const CSymbolObj* owner = RunsInParentScope() ? FindSymbolAncestor() : nullptr;
    return owner ? owner->GetScriptHost() : CZanvoObj::GetScriptHost();
}

bool CEventObj::IsSupportedBy(const CSymbolObj& object) const
{
    // A handler with a key alone needs just the support for its kind, while one with mouse
    // conditions also needs an object that accepts mouse events.
    const bool mouse = (GetFlags() & kMouseConditions) != 0;
    return (IsAtFrameEvent() && object.SupportsFrameEvents()) ||
           (IsButtonEvent() && object.SupportsButtonEvents() && (!mouse || object.AcceptsButtonMouseEvents())) ||
           (IsSelfEvent() && object.SupportsSelfEvents() && (!mouse || object.AcceptsSelfMouseEvents())) ||
           (IsClipEvent() && object.SupportsClipEvents()) || (IsFunctionEvent() && object.SupportsFunctionEvents()) ||
           (IsChangedEvent() && object.SupportsTextEvents());
}

bool CEventObj::IsSupportedByOwner() const
{
    const CSymbolObj* owner = FindSymbolAncestor();
    return owner && IsSupportedBy(*owner);
}

void CEventObj::OnAddedToSelection()
{
    NotifyObservers([this](DocumentObserver& observer) { observer.OnShowInScript(*this); });
}

// Conditions come in the order of kMouseConditionNames with the key last, whatever order the
// script had. Without any the result is "on ()".
QString CEventObj::GetHeaderText() const
{
    QStringList conditions;
    for (const MouseCondition& condition : kMouseConditionNames) {
        if (m_flags & condition.mask)
            conditions.append(condition.name.toString());
    }
    if (const QString key = KeyTextFromFlags(m_flags); !key.isEmpty())
        conditions.append("keyPress(" + key + u')');
    return (m_self ? "onSelfEvent (" : "on (") + conditions.join(u',') + u')';
}

QString CEventObj::GetNewHandlerText(int* braceOffset) const
{
    const QString header = GetHeaderText();
    if (braceOffset)
        *braceOffset = static_cast<int>(header.size() + GetDefaultBody().indexOf(u'{'));
    return header + GetDefaultBody();
}

void CEventObj::SetLeadingText(const QString& text)
{
    m_texts.leading = text.trimmed();
    if (!m_texts.leading.isEmpty())
        m_texts.leading += u'\n';
}

// A stored body brings its own braces. An empty one, or one composed from child statements, does
// not, unless the open text already ends with a brace.
bool CEventObj::NeedsBraces() const
{
    return (m_texts.body.isEmpty() || HasChildren()) && !m_texts.open.trimmed().endsWith(u'{');
}

QString CEventObj::GetOpenText() const
{
    return NeedsBraces() ? m_texts.open + " {\n" : m_texts.open;
}

QString CEventObj::GetCloseText() const
{
    // Asks the same question as GetOpenText, so that the braces pair up. The final line break
    // keeps the next handler off this line.
    const QString text = NeedsBraces() ? m_texts.close + u'}' : m_texts.close;
    return text.endsWith(u'\n') ? text : text + u'\n';
}

QString CEventObj::ComposeBody() const
{
    if (!HasChildren())
        return m_texts.body;
    QString body;
    for (const CActionObj* statement : ChildrenOf<CActionObj>())
        body += statement->GetIndentedLine(1) + u'\n';
    return body;
}

QString CEventObj::GetFullText() const
{
    // The directive that includes a handler is part of the text around it.
    if (m_positions.headerStart.fixedColumn)
        return m_texts.leading;
    const QString header = m_texts.header.isEmpty() ? GetHeaderText() : m_texts.header;
    return QString(m_texts.leading + header + GetOpenText() + ComposeBody() + GetCloseText()).remove(u'\r');
}

int CEventObj::NormaliseTexts()
{
    int changed = 0;
    if (!m_texts.header.isEmpty() && m_texts.header != GetHeaderText()) {
        // With the stored header gone, GetName and GetFullText fall back to the generated one.
        m_texts.header.clear();
        ++changed;
    }
    for (QString* text : {&m_texts.leading, &m_texts.open, &m_texts.body, &m_texts.close}) {
        if (text->contains(u'\r')) {
            text->remove(u'\r');
            ++changed;
        }
    }
    return changed;
}

int CEventObj::ReadTextsFrom(const QString& script, int from)
{
    const auto takeUpTo = [&](int end) {
        // Never moves backwards: with `from` at 20 and an end of 12 the piece is empty and `from`
        // stays at 20.
        const int start = std::exchange(from, std::max(from, end));
        return script.mid(start, from - start);
    };
    m_texts.leading = takeUpTo(m_positions.headerStart.scriptOffset);
    if (m_positions.headerStart.fixedColumn)
        return from;
    m_texts.header = takeUpTo(m_positions.headerEnd.scriptOffset);
    m_texts.open = takeUpTo(m_positions.bodyStart.scriptOffset);
    m_texts.body = takeUpTo(m_positions.bodyEnd.scriptOffset);
    // The close text takes blanks and semicolons behind the body and at most one line break. Other
    // text on the same line is left for the next handler's leading text.
    int lineEnd = from;
    while (lineEnd < script.size() && QStringView(u" \t\r;").contains(script[lineEnd]))
        ++lineEnd;
    m_texts.close = takeUpTo(lineEnd < script.size() && script[lineEnd] == u'\n' ? lineEnd + 1 : lineEnd);
    return from;
}

bool CEventObj::HasEditableRange() const
{
    const auto& [headerStart, headerEnd, bodyStart, bodyEnd] = m_positions;
    return headerStart.scriptOffset >= 0 && bodyEnd.scriptOffset > headerStart.scriptOffset &&
           !headerStart.fixedColumn && !headerEnd.fixedColumn && !bodyStart.fixedColumn && !bodyEnd.fixedColumn;
}

void CEventObj::RewriteHeaderInScript()
{
    // Dropped even when no edit can be queued, since the old spelling no longer fits the settings.
    m_texts.header.clear();
    CSymbolObj* owner = FindSymbolAncestor();
    if (!owner || owner->IsBeingDeleted() || !HasEditableRange())
        return;
    owner->QueueScriptEdit(m_positions.headerStart.scriptOffset, m_positions.headerEnd.scriptOffset, GetHeaderText());
    UpdateInTrees();
}

const CScriptSource* CEventObj::GetScriptSource() const
{
    if (m_ownScript)
        return m_ownScript.get();
    const CSymbolObj* owner = FindSymbolAncestor();
    return owner ? &owner->GetScriptState().source : nullptr;
}

void CEventObj::ReplaceScript(const QString& body)
{
    m_ownScript = std::make_unique<CScriptSource>(body);
    m_ownScript->Preprocess(GetQualifiedName());
    // The script offsets are left at their equal defaults, so HasEditableRange refuses this
    // handler and no setter writes into the owner's script.
    m_positions = {};
    m_positions.bodyStart.expandedOffset = 0;
    m_positions.bodyEnd.expandedOffset = static_cast<int>(m_ownScript->GetExpandedText().size());
    m_texts = {.body = body};
}

bool CEventObj::HasBody() const
{
    // Positions that were reset have equal offsets and so count as no body.
    return m_positions.bodyStart.expandedOffset < m_positions.bodyEnd.expandedOffset;
}

// Positions and source change together, so edits that are still queued do not matter here.
std::unique_ptr<CScriptTokenStream> CEventObj::MakeBodyTokenStream() const
{
    const CScriptSource* source = GetScriptSource();
    if (!source || !HasBody())
        return nullptr;
    auto stream = std::make_unique<CScriptTokenStream>(source);
    stream->SetRange(m_positions.bodyStart.expandedOffset, m_positions.bodyEnd.expandedOffset);
    stream->Reset();
    return stream;
}

} // namespace zanvo
