/*
 * Keeps the script text of an object, the events parsed from it and the edits waiting for it in
 * agreement. QueueScriptEdit collects small changes, and reading the text flushes them unless a
 * CScriptEditBatch holds them back. StoreScriptText is where new text is taken over: it parses the
 * text, merges the events and tells the observers. In the other direction BuildScriptText joins
 * the events' texts again, for instance when rebuildFromEvents is set. A full check for errors is
 * put off until CheckScript runs.
 */
#include "model/DocObj.h"
#include "model/document/DocumentObserver.h"
#include "model/document/ZanvoDoc.h"
#include "model/symbol/SymbolObj.h"
#include "script/ScriptErrors.h"
#include "script/lexer/ScriptTokenStream.h"
#include "statements/events/EventParser.h"

namespace zanvo {

namespace {

// Where an offset lies once the edit is made.
int MoveWithEdit(int offset, const ScriptEdit& edit)
{
    const int newEnd = edit.start + static_cast<int>(edit.text.size());
    // Offsets from the end of the edit on shift with the text, while those inside it are capped at
    // its new end. When 10 to 20 is replaced by four characters, 25 becomes 19, 17 becomes 14 and
    // 5 stays.
    return offset >= edit.end ? offset + newEnd - edit.end : std::min(offset, newEnd);
}

// Joins two edits that overlap or touch into one over their combined range. Queued "ab" for 5 to 8
// and a new "x" for 3 to 5 give "xab" for 3 to 8. Within the queued range a new text replaces the
// queued one, and an empty one leaves it as it is.
void MergeEdit(ScriptEdit& queued, const ScriptEdit& edit)
{
    if (edit.start <= queued.start && edit.end >= queued.end && queued.start < queued.end)
        queued.text = edit.text;
    else if (edit.start < queued.start)
        queued.text.prepend(edit.text);
    else if (edit.end > queued.end)
        queued.text.append(edit.text);
    else if (!edit.text.isEmpty())
        queued.text = edit.text;
    queued.start = std::min(queued.start, edit.start);
    queued.end = std::max(queued.end, edit.end);
}

} // namespace

CScriptEditBatch::CScriptEditBatch(const CSymbolObj* object) : m_object(const_cast<CSymbolObj*>(object))
{
    if (!m_object)
        return;
    // Flushed before the count goes up, so the batch starts from current text. In a nested batch
    // the count is already above zero and this does nothing.
    m_object->FlushScriptEdits();
    ++m_object->GetScriptState().holdBackCount;
}

CScriptEditBatch::~CScriptEditBatch()
{
    if (!m_object)
        return;
    int& count = m_object->GetScriptState().holdBackCount;
    count = std::max(count - 1, 0);
    // Takes effect when the outermost batch ends, because until then the count is not zero.
    m_object->FlushScriptEdits();
}

QString CSymbolObj::GetScriptText() const
{
    FlushScriptEdits();
    return m_script.text;
}

bool CSymbolObj::SetScriptText(const QString& text)
{
    // Applied even within a batch, since the comparison needs the current text. When
    // ApplyScriptEdits itself calls this method, the queue is already empty and the call returns
    // at once.
    ApplyScriptEdits();
    if (text == m_script.text)
        return false;
    StoreScriptText(text);
    const CZanvoObj* parent = GetParent();
    const bool isOnlySelection = parent && parent->HasSingleSelection() && parent->IsChildSelected(this);
    // Selecting an event clears the object's other selections, which a rewrite of the text must leave alone.
    if (isOnlySelection && !HasSelection() && !m_effects.HasSelection())
        SelectEventsInScriptRange(m_script.position.selectionStart, m_script.position.selectionEnd);
    return true;
}

void CSymbolObj::StoreScriptText(const QString& text)
{
    const bool changed = std::exchange(m_script.text, text) != text;
    // Queued offsets refer to the text that has just been replaced.
    m_script.edits.clear();
    m_script.rebuildFromEvents = false;
    m_script.source = CScriptSource(text);
    // Marks the text as read but not yet checked, which makes IsScriptValid run CheckScript when
    // it is next asked.
    m_script.parsed = !TrimScriptText(text).isEmpty();
    m_script.valid = true;
    m_script.errorText.clear();
    m_script.errorPosition = -1;

    ParsedEvents parsed;
    if (m_script.parsed) {
        const ScriptErrorScope quiet;
        m_script.source.Preprocess(GetPathName());
        CScriptTokenStream stream(&m_script.source);
        parsed = CheckObjectScript(stream, this);
    }
    int end = 0;
    // Passing on the end of one event as the start of the next leaves no gap between them. What
    // follows the last one becomes the trailing text, which is the whole text if there are no
    // events.
    for (const auto& event : parsed.events)
        end = event->ReadTextsFrom(text, end);
    m_script.trailingText = text.mid(end);
    if (!parsed.events.empty())
        m_events.MergeFrom(std::move(parsed.events));
    else if (HasEvents())
        ClearEvents();
    // The events have been merged even if the text is the same, but observers hear of a changed
    // text alone.
    if (!changed)
        return;
    NotifyContentChanged();
    NotifyObservers([this](DocumentObserver& observer) { observer.OnScriptChanged(*this); });
}

// Offsets refer to m_script.text without the queued edits. The queue stays sorted and its ranges
// do not overlap, which ApplyScriptEdits needs. With 2 to 4 and 6 to 9 queued, an edit of 3 to 7
// joins the first entry and then draws in the second, leaving one entry for 2 to 9.
void CSymbolObj::QueueScriptEdit(int start, int end, const QString& text)
{
    const int length = static_cast<int>(m_script.text.size());
    start = std::clamp(start, 0, length);
    const ScriptEdit edit{start, std::clamp(end, start, length), text};
    std::vector<ScriptEdit>& edits = m_script.edits;
    const auto met = std::ranges::find_if(edits, [&](const ScriptEdit& queued) { return queued.end >= start; });
    if (met == edits.end() || edit.end < met->start) {
        edits.insert(met, edit);
        return;
    }
    MergeEdit(*met, edit);
    // Of the later entries that the range reaches, only one that sticks out keeps its text.
    for (auto next = met + 1; next != edits.end() && next->start < met->end; next = edits.erase(next)) {
        if (next->end > met->end)
            MergeEdit(*met, *next);
    }
}

// Reading the script may have to catch up first; what the object stands for does not change by that.
void CSymbolObj::FlushScriptEdits() const
{
    if (m_script.holdBackCount == 0)
        const_cast<CSymbolObj*>(this)->ApplyScriptEdits();
}

// Applies the queue whether or not a batch is open; FlushScriptEdits is the variant that respects
// batches.
void CSymbolObj::ApplyScriptEdits()
{
    if (m_script.rebuildFromEvents) {
        // Writing the text anew from the events covers what was queued for them.
        m_script.rebuildFromEvents = false;
        // Flag and queue have to be cleared before the text is built: BuildScriptText opens a
        // batch, whose flush would otherwise come back here without end.
        m_script.edits.clear();
        StoreScriptText(BuildScriptText());
        return;
    }
    if (m_script.edits.empty())
        return;
    // Asked before the text changes, so that the selection can be moved along with the edits.
    const std::optional<ScriptRange> shown = GetPanelSelection();
    ScriptRange selection = shown.value_or(ScriptRange{});
    QString text = m_script.text;
    // Going from back to front keeps the offsets of the remaining entries valid.
    for (auto edit = m_script.edits.rbegin(); edit != m_script.edits.rend(); ++edit) {
        text.replace(edit->start, edit->end - edit->start, edit->text);
        if (!shown)
            continue;
        selection = {MoveWithEdit(selection.start, *edit), MoveWithEdit(selection.end, *edit)};
        if (m_script.errorPosition >= edit->end)
            m_script.errorPosition += static_cast<int>(edit->text.size()) - (edit->end - edit->start);
    }
    m_script.edits.clear();
    SetScriptText(text);
    if (shown && selection != *shown)
        SetScriptSelection(selection);
}

std::optional<ScriptRange> CSymbolObj::GetPanelSelection() const
{
    std::optional<ScriptRange> selection;
    NotifyObservers([&](DocumentObserver& observer) { observer.OnAskScriptSelection(*this, selection); });
    return selection;
}

ScriptRange CSymbolObj::GetScriptSelection() const
{
    return GetPanelSelection().value_or(ScriptRange{m_script.position.selectionStart, m_script.position.selectionEnd});
}

void CSymbolObj::SetScriptSelection(const ScriptRange& range)
{
    m_script.position.selectionStart = m_script.keptPosition.selectionStart = range.start;
    m_script.position.selectionEnd = m_script.keptPosition.selectionEnd = range.end;
    NotifyObservers([&](DocumentObserver& observer) { observer.OnScriptSelectionSet(*this, range); });
}

bool CSymbolObj::CheckScript()
{
    const QString text = GetScriptText();
    // Reset after the text is fetched, because fetching can store new text and set the flag again.
    // From here on IsScriptValid answers from the stored result.
    m_script.parsed = false;
    // A kind of event that this object cannot have leaves the parse valid with its message kept, but no writer
    // compiles that event: the user is told as of any other fault in the script.
    m_script.valid =
        TrimScriptText(text).isEmpty() || (ParseScriptText(text, this) && GetScriptError().message.isEmpty());
    m_script.errorText = m_script.valid ? QString() : GetScriptError().message;
    m_script.errorPosition = m_script.valid ? -1 : GetScriptError().script.offset;
    return m_script.valid;
}

bool CSymbolObj::IsScriptValid()
{
    FlushScriptEdits();
    return m_script.parsed ? CheckScript() : m_script.valid;
}

void CSymbolObj::CheckScriptForExport()
{
    if (GetScriptText().isEmpty())
        return;
    // The object's path and its include files may have changed since the text was read.
    ApplyScriptEdits();
    // SetScriptText would return early for an unchanged text. The copy is needed because
    // StoreScriptText takes a reference and replaces m_script.text while it still uses the
    // argument.
    StoreScriptText(QString(m_script.text));
    if (CheckScript())
        return;
    SetScriptErrorSource(GetPathName());
    ReportScriptErrorAtScript(IDS_SCRIPT_IN_SCRIPT, m_script.text);
}

QString CSymbolObj::BuildScriptText() const
{
    // Keeps the events from being parsed anew while their texts are being joined.
    const CScriptEditBatch batch(this);
    QString text;
    for (const CEventObj* event : m_events.Items())
        text += event->GetFullText();
    return text.append(m_script.trailingText).remove(u'\r');
}

// Children come before the object itself, and the result adds up the changes that NormaliseTexts
// reports.
int CSymbolObj::NormaliseScriptsDeep()
{
    int changed = 0;
    for (CSymbolObj* child : Symbols())
        changed += child->NormaliseScriptsDeep();
    return changed + RebuildOwnScript(true);
}

int CSymbolObj::RebuildScriptsDeep()
{
    int changed = 0;
    for (CSymbolObj* child : Symbols())
        changed += child->RebuildScriptsDeep();
    RebuildOwnScript(false);
    return changed;
}

int CSymbolObj::RebuildOwnScript(bool normalise)
{
    // Statements and texts that were put into the events count as a change of the list.
    if (!m_script.rebuildFromEvents)
        ApplyScriptEdits();
    int changed = 0;
    if (normalise) {
        for (CEventObj* event : Events())
            changed += event->NormaliseTexts();
    }
    const QString text = BuildScriptText();
    // The scripts of the whole scene are written anew: every tree that shows their events is brought up to date.
    if (const CDocObj* movie = GetDocObj(); IsSceneObj() && movie && movie->GetDocument())
        movie->GetDocument()->RefreshTrees();
    // Parsing the text again gives the events positions that match what was just written.
    StoreScriptText(text);
    return changed;
}

// Finds the last event whose header starts at or before the offset, which relies on the events
// being in script order. With headers at 0, 40 and 90, offset 60 gives the second. A negative
// offset, or one before the first header, gives null.
CEventObj* CSymbolObj::FindEventAtScriptPosition(int offset) const
{
    CEventObj* found = nullptr;
    for (CEventObj* event : Events()) {
        if (offset < 0 || event->GetScriptPositions().headerStart.scriptOffset > offset)
            break;
        found = event;
    }
    return found;
}

void CSymbolObj::SelectEventsInScriptRange(int start, int end)
{
    const int first = m_events.GetChildPosition(FindEventAtScriptPosition(start));
    const int last = m_events.GetChildPosition(FindEventAtScriptPosition(end));
    // A range with an end outside every event selects none.
    SelectionList wanted;
    for (int position = first; first != kNoPosition && position <= last; ++position)
        wanted.push_back(GetEventAt(position));
    if (wanted != m_events.GetSelectionInOrder())
        m_events.SelectObjects(wanted);
}

// On entry start and end hold the present range. If either end lies in this event or in a selected
// one, the result is false and the arguments stay untouched; otherwise they receive the header's
// range, and anchor the end of the body. A negative start or end skips that test.
bool CSymbolObj::GetEventScriptRange(const CEventObj& event, int& start, int& end, int& anchor) const
{
    const CScriptEditBatch batch(this);
    for (int position = 0; start >= 0 && end >= 0 && GetEventAt(position); ++position) {
        const CEventObj* candidate = GetEventAt(position);
        if (candidate != &event && !m_events.IsChildSelected(candidate))
            continue;
        const CEventObj* next = GetEventAt(position + 1);
        // Text before the first header counts as part of the first event, and the last event
        // reaches to the end of the script.
        const int from = position == 0 ? 0 : candidate->GetScriptPositions().headerStart.scriptOffset;
        const int to = next ? next->GetScriptPositions().headerStart.scriptOffset : std::numeric_limits<int>::max();
        if ((start >= from && start < to) || (end > from && end < to))
            return false;
    }
    const EventPositions& positions = event.GetScriptPositions();
    start = positions.headerStart.scriptOffset;
    end = positions.headerEnd.scriptOffset;
    anchor = positions.bodyEnd.scriptOffset;
    return true;
}

} // namespace zanvo
