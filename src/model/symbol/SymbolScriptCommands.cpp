/*
 * Adds event handlers and statements to an object's script by editing its text, from which the
 * events are then parsed again. AddEvent finds the place for a new handler or selects the one that
 * already exists. AddScriptStatement obtains a handler through ProvideEventForStatement, for a
 * range of frames if the timeline has one selected, and passes it on to InsertStatement. Positions
 * of events are valid just for the text they were parsed from, so pending edits are applied before
 * offsets are used.
 */
#include "model/symbol/SceneObj.h"
#include "script/lexer/TextScanners.h"
#include "statements/FlowStatements.h"
#include "statements/StatementCommands.h"
#include "statements/events/EventCommands.h"

namespace zanvo {

namespace {

// An object has one handler for each frame and one of each clip event.
bool IsSameHandler(const CEventObj& a, const CEventObj& b)
{
    return (a.IsAtFrameEvent() || a.IsClipEvent()) && typeid(a) == typeid(b) && a.GetFrame() == b.GetFrame();
}

// The stretch between the braces.
ScriptRange InsideBody(const CEventObj& event)
{
    const EventPositions& positions = event.GetScriptPositions();
    // A body that is not closed yet keeps its last character. For "{ab}" at offset 10 the result
    // is 11 to 13.
    const bool closed = event.GetBodyText().endsWith(u'}');
    return {positions.bodyStart.scriptOffset + 1, positions.bodyEnd.scriptOffset - (closed ? 1 : 0)};
}

ScriptRange WidenOverBlanks(const QString& text, ScriptRange range)
{
    while (range.start > 0 && text[range.start - 1].isSpace())
        --range.start;
    while (range.end < text.size() && text[range.end].isSpace())
        ++range.end;
    return range;
}

QString IndentOfLineAt(const QString& text, int offset)
{
    // Offset 0 is treated apart because lastIndexOf takes a start of -1 as the last character. If
    // there is no line break before the offset, the -1 it returns becomes 0, the start of the
    // text.
    const qsizetype start = offset > 0 ? text.lastIndexOf(u'\n', offset - 1) + 1 : 0;
    qsizetype end = start;
    while (end < offset && (text[end] == u' ' || text[end] == u'\t'))
        ++end;
    return text.mid(start, end - start);
}

// The first placeholder, else the place to go on typing.
ScriptRange SelectionInStatement(const QString& text, const CActionObj& statement)
{
    const int first = static_cast<int>(text.indexOf(u'`'));
    // Both backticks belong to the selection, so that typing replaces them too: "goto(`frame`);"
    // gives 5 to 12.
    if (const int second = static_cast<int>(text.indexOf(u'`', first + 1)); first >= 0 && second > first)
        return {first, second + 1};
    const auto* comment = dynamic_cast<const CActionComment*>(&statement);
    // In a block comment the caret goes before the two closing characters.
    const int caret = static_cast<int>(text.size()) - (comment && comment->block ? 2 : 0);
    return {caret, caret};
}

} // namespace

// Returns true as well when the handler already exists, in which case it is selected and the text
// stays as it is.
bool CSymbolObj::AddEvent(int command)
{
    const auto event = IsScriptReadOnly() ? nullptr : CreateEventForCommand(command, *this);
    if (!event || !event->IsSupportedBy(*this))
        return false;
    ApplyScriptEdits();
    // An object without events gets the handler at the end of its text. Otherwise it goes after
    // the last editable event that comes before a later frame: with handlers for frames 1, 5 and
    // 9, one for frame 7 follows that of frame 5, and one for frame 0 goes to the very start.
    int offset = HasEvents() ? 0 : static_cast<int>(m_script.text.size());
    bool beforeLaterFrames = true;
    for (CEventObj* other : m_events.Items()) {
        if (IsSameHandler(*event, *other)) {
            m_events.SelectChildObject(other);
            return true;
        }
        beforeLaterFrames &= other->GetFrame() <= std::max(event->GetFrame(), kNoFrame);
        if (beforeLaterFrames && other->HasEditableRange())
            offset = other->GetScriptPositions().bodyEnd.scriptOffset;
    }

    int brace = 0;
    QString handler = event->GetNewHandlerText(&brace);
    if (offset < m_script.text.size())
        handler = offset > 0 ? handler.trimmed() : handler + u'\n';
    const QString gap = offset > 0 ? "\n\n" : "";
    StoreScriptText(QString(m_script.text).insert(offset, gap + handler));
    // Puts the caret just behind the opening brace: offset 40, a gap of 2 and a brace at 9 give
    // 52.
    const int caret = offset + static_cast<int>(gap.size()) + brace + 1;
    SetScriptSelection({caret, caret});
    SelectEventAtScriptPosition(caret);
    return true;
}

namespace {

// The object has to support the kind, the command has to belong to it, and the command has to be
// enabled for this object at present.
bool CanAddEventOfKind(const CSymbolObj& object, int command, bool supported, EventKind kind)
{
    return supported && GetEventCommandKind(command) == kind && IsEventCommandEnabled(command, &object);
}

} // namespace

bool CSymbolObj::CanAddButtonEvent(int command) const
{
    return CanAddEventOfKind(*this, command, SupportsButtonEvents(), EventKind::Button);
}

bool CSymbolObj::CanAddFrameEvent(int command) const
{
    return CanAddEventOfKind(*this, command, SupportsEvents(), EventKind::Frame);
}

bool CSymbolObj::CanAddClipEvent(int command) const
{
    return CanAddEventOfKind(*this, command, SupportsClipEvents(), EventKind::Clip);
}

bool CSymbolObj::CanAddFunctionEvent(int command) const
{
    return CanAddEventOfKind(*this, command, SupportsFunctionEvents(), EventKind::Function);
}

bool CSymbolObj::CanAddTextEvent(int command) const
{
    return CanAddEventOfKind(*this, command, SupportsTextEvents(), EventKind::Text);
}

bool CSymbolObj::CanAddSelfEvent(int command) const
{
    return CanAddEventOfKind(*this, command, SupportsSelfEvents(), EventKind::Self);
}

bool CSymbolObj::CanAddScriptStatement(int command) const
{
    return SupportsScriptStatements() && IsStatementCommand(command) && CanInsertStatement(command, this);
}

bool CSymbolObj::AddFrameEvent(int command)
{
    return SupportsFrameEvents() && AddEvent(command);
}

bool CSymbolObj::AddButtonEvent(int command)
{
    return !IsScriptReadOnly() && SupportsButtonEvents() && AddEvent(command);
}

bool CSymbolObj::InsertStatement(const CActionObj& statement, const CEventObj& event)
{
    if (IsScriptReadOnly() || !SupportsScriptStatements())
        return false;
    QString inserted = statement.GetEditorText();
    // A statement that opens a block is closed at once, so that the braces in the script stay
    // balanced.
    if (inserted.endsWith(u'{'))
        inserted += "\n}";
    // Applying the edits can parse the script anew and delete the event. The weak pointer is
    // tested first below, before the reference is used again.
    const WeakPtr<const CEventObj> handler(&event);
    ApplyScriptEdits();
    if (!handler || !event.HasEditableRange() || !event.HasBody())
        return false;

    QString text = m_script.text;
    const ScriptRange body = InsideBody(event);
    // A selection that is not wholly inside the body is ignored, and the statement goes to the end
    // of the body.
    ScriptRange range = GetScriptSelection();
    if (range.start < body.start || range.end > body.end || range.start > range.end)
        range = {body.end, body.end};
    // A caret within a statement, or between it and its terminator, would split it: the new one follows it instead.
    if (range.start == range.end) {
        const StatementSpan span = CScriptSource(text).FindStatementAt(range.start);
        const bool beforeTerminator = range.start == span.textEnd && span.selectionEnd > span.textEnd &&
                                      QStringView(text).sliced(span.textEnd).startsWith(u';');
        if ((span.textStart < range.start && range.start < span.textEnd) || beforeTerminator)
            range.start = range.end = std::min(span.selectionEnd, body.end);
    }
    // The blanks around the place are replaced by fresh line breaks and indents. In a closed body
    // the braces stop the widening.
    range = WidenOverBlanks(text, range);
    const QString nextIndent = IndentOfLineAt(text, range.end);
    // Before a closing brace the statement is set one level deeper than the brace; before another
    // statement it takes that one's indent.
    const QString indent =
        QStringView(text).sliced(range.end).startsWith(u'}') ? nextIndent + MakeIndent() : nextIndent;
    inserted.prepend(u'\n').replace(u'\n', u'\n' + indent);

    // Measured in the indented text, so adding range.start gives offsets in the script.
    const ScriptRange placed = SelectionInStatement(inserted, statement);
    const ScriptRange selection{range.start + placed.start, range.start + placed.end};
    // Stored before the text is set, so that the handler under the new selection becomes the selected one.
    m_script.position.selectionStart = selection.start;
    m_script.position.selectionEnd = selection.end;
    SetScriptText(text.replace(range.start, range.end - range.start, inserted + u'\n' + nextIndent));
    // Set again after the text is stored, because this call also tells the observers.
    SetScriptSelection(selection);
    return true;
}

bool CSymbolObj::AddStatementToEvent(int command, CEventObj* event, bool* hasOptions)
{
    if (IsScriptReadOnly() || !SupportsScriptStatements() || !event)
        return false;
    const auto statement = CreateStatementForCommand(command, event);
    if (!statement)
        return false;
    // Set as soon as the statement exists, even if the insertion then fails.
    if (hasOptions)
        *hasOptions = statement->HasOptions();
    return InsertStatement(*statement, *event);
}

// The event that a statement is added to, made and selected where need be.
CEventObj* CSymbolObj::ProvideEventForStatement()
{
    // For a scene AddEvent selects the handler of the frame if there is one and makes it
    // otherwise. Other objects use the current event, then their last one, and then a new release
    // handler if they create button events by default. The result can be null, which
    // AddStatementToEvent accepts.
    if (IsSceneObj())
        return AddFrameEvent(kAddOnFrame) ? GetCurrentEvent() : nullptr;
    if (!GetCurrentEvent() && HasEvents())
        SelectEventPosition(m_events.GetChildCount() - 1);
    if (!GetCurrentEvent() && CreatesButtonEventByDefault())
        AddButtonEvent(kAddOnRelease);
    return GetCurrentEvent();
}

bool CSymbolObj::AddScriptStatement(int command, bool* hasOptions)
{
    // Creating the statement once as a trial keeps a command that yields none from leaving an
    // empty handler behind.
    if (IsScriptReadOnly() || !SupportsScriptStatements() || !CreateStatementForCommand(command, nullptr))
        return false;
    const CScriptEditBatch batch(this);
    auto* scene = IsSceneObj() ? static_cast<CSceneObj*>(this) : nullptr;
    const TimelineView view = scene ? scene->GetTimelineView() : TimelineView();
    // Objects other than scenes have to leave here, since scene is null for them; this relies on a
    // default TimelineView having a negative selection.
    if (view.selectionStart < 0 || view.selectionEnd < 0)
        return AddStatementToEvent(command, ProvideEventForStatement(), hasOptions);

    // From the anchor to the end, which leaves the end current.
    bool added = false;
    // The range may run backwards: from 5 to 2 the step is -1 and the loop handles 5, 4, 3 and 2.
    const int step = view.selectionEnd < view.selectionStart ? -1 : 1;
    for (int frame = view.selectionStart; frame != view.selectionEnd + step; frame += step) {
        scene->SetCurrentFrame(frame, true);
        // The call stands to the right of |=, which does not short-circuit, so later frames are
        // still handled after a success.
        added |= AddStatementToEvent(command, ProvideEventForStatement(), hasOptions);
    }
    return added;
}

} // namespace zanvo
