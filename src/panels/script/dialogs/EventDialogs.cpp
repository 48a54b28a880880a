// The dialogs of the event handlers: mouse and key conditions, frames, the first frame and functions.

#include "framework/look/Icons.h"
#include "framework/views/Tree.h"
#include "model/document/ZanvoDoc.h"
#include "model/movie/CopyNames.h"
#include "model/symbol/SceneObj.h"
#include "panels/script/dialogs/ArgumentList.h"
#include "panels/script/dialogs/DialogKit.h"
#include "statements/events/EventKinds.h"

namespace zanvo {

namespace {

// %1 takes the name that the event has when the undo step is recorded, before the new values are
// written.
ZANVO_TEXT(IDS_UNDO_CHANGE_EVENT, 0, "Change event %1");
ZANVO_TEXT(IDS_UNDO_CHANGE_FUNCTION, 0, "Change Function %1");
ZANVO_TEXT(IDS_EVENT_PRESS, 2083, "Press");
ZANVO_TEXT(IDS_EVENT_RELEASE, 2084, "Release");
ZANVO_TEXT(IDS_EVENT_RELEASE_OUTSIDE, 2085, "Release outside");
ZANVO_TEXT(IDS_EVENT_ROLL_OVER, 2087, "Roll over");
ZANVO_TEXT(IDS_EVENT_ROLL_OUT, 2086, "Roll out");
ZANVO_TEXT(IDS_EVENT_DRAG_OVER, 2080, "Drag over");
ZANVO_TEXT(IDS_EVENT_DRAG_OUT, 2079, "Drag out");
ZANVO_TEXT(IDS_EVENT_KEY, 0, "Key press:");
ZANVO_TEXT(IDS_TIP_EVENT_KEY, 2081, "The key that runs the script; a name in angle brackets or one character");
ZANVO_TEXT(IDS_TIP_EVENT_KEYS, 2082, "Choose a key");
ZANVO_TEXT(IDS_EVENT_AT_FRAME, 0, "At frame:");
ZANVO_TEXT(IDS_TIP_EVENT_AT_FRAME, 1605, "The frame whose script this is");
ZANVO_TEXT(IDS_EVENT_AFTER_PLACED, 1602, "For placed objects, after their events");
ZANVO_TEXT(IDS_EVENT_INCLUDING_FIRST, 1604, "Every frame, including the first");
ZANVO_TEXT(IDS_EVENT_FUNCTION_NAME, 0, "Function:");
ZANVO_TEXT(IDS_TIP_EVENT_FUNCTION_NAME, 1606, "Name of the function");
ZANVO_TEXT(IDS_EVENT_FUNCTION_PARAMETERS, 0, "Parameters:");

// Mouse and key conditions are written to the event, which rewrites its own header in the script.
template <class Event, class V>
class EventDlg : public CActionSubDlg {
public:
    using CActionSubDlg::CActionSubDlg;

    // Null when there is no event or it is of another class, so callers must test it.
    Event* GetEditedEvent() const { return dynamic_cast<Event*>(GetEvent()); }

protected:
    // Ties the form to the edited event: `read` makes a V from it and `write` puts a changed V
    // back. A derived dialog calls this once in its constructor, after adding its controls.
    template <class Read, class Write>
    void EditEvent(Read read, Write write, const ResString& undoText = IDS_UNDO_CHANGE_EVENT)
    {
        m_form.template Edit<Event>({.objects = [this] { return OneOrNone(GetEditedEvent()); },
                                     .read = read,
                                     .write =
                                         [this, write](Event& event, const V& values, const V&) {
                                             // Direct editing ends before `write` touches the
                                             // event, so the two do not change it at the same
                                             // time.
                                             EndDirectEditing();
                                             write(event, values);
                                         },
                                     .recordUndo =
                                         [this, undoText](const std::vector<Event*>& events) {
                                             // The name is taken from the first event, which is
                                             // enough because the form is given one object at
                                             // most.
                                             if (RecordsUndo())
                                                 events.front()->RecordUndo(undoText(events.front()->GetName()));
                                         }});
    }

    Form<V> m_form{this};
};

// Both members come from the same flag word of the event. `flags` still holds the key's bits as
// read, but on writing FlagsOf takes the key from `key` alone.
struct MouseValues {
    quint32 flags = 0;
    QString key;
    bool operator==(const MouseValues&) const = default;
};

// The order here is the order of the boxes. The dialog and FlagsOf both run through this table, so
// a new condition needs only a new row; a flag that is neither here nor part of the key is not
// carried over by FlagsOf.
constexpr std::pair<EventFlag, const ResString*> kConditionBoxes[] = {
    {kOnPress, &IDS_EVENT_PRESS},
    {kOnRelease, &IDS_EVENT_RELEASE},
    {kOnReleaseOutside, &IDS_EVENT_RELEASE_OUTSIDE},
    {kOnRollOver, &IDS_EVENT_ROLL_OVER},
    {kOnRollOut, &IDS_EVENT_ROLL_OUT},
    {kOnDragOver, &IDS_EVENT_DRAG_OVER},
    {kOnDragOut, &IDS_EVENT_DRAG_OUT},
};

// A box stands for all its bits, and is ticked when any of them is set.
auto ConditionBit(EventFlag mask)
{
    // A mask may have several bits. With a mask of 0x30, flags of 0x10 already show a tick;
    // ticking sets 0x30 and unticking clears both bits, leaving the other conditions alone.
    return Via([mask](const MouseValues& v) { return (v.flags & mask) != 0; },
               [mask](MouseValues& v, bool on) { v.flags = on ? v.flags | mask : v.flags & ~quint32(mask); });
}

// The flags that the boxes and the key stand for.
quint32 FlagsOf(const MouseValues& v)
{
    // An empty key adds no bits. Key bits left in v.flags are not copied, so clearing the key text
    // really removes the key.
    quint32 flags = v.key.isEmpty() ? 0 : KeyFlagsFromText(v.key);
    for (const auto& [mask, text] : kConditionBoxes) {
        // One set bit brings in the whole mask: 0x10 under a mask of 0x30 becomes 0x30. Running
        // the result through again changes nothing.
        if (v.flags & mask)
            flags |= mask;
    }
    return flags;
}

} // namespace

// Edits the mouse conditions and the key of an event as one flag word. LoadFromStatement works out
// which boxes the owner of the event allows, and the boxes ask for that through their EnabledIf
// conditions.
class CEventDlg : public EventDlg<CEventObj, MouseValues> {
public:
    CEventDlg(StatementDialogOwner* owner, QWidget* parent) : EventDlg(owner, parent)
    {
        for (const auto& [mask, text] : kConditionBoxes) {
            auto field = m_form.AddCheck(*text, ConditionBit(mask)).EnabledIf([this] { return m_mouseEnabled; });
            // m_releaseOutsideEnabled is true only if m_mouseEnabled is too, so this condition is
            // enough by itself.
            if (mask == kOnReleaseOutside)
                field.EnabledIf([this] { return m_releaseOutsideEnabled; });
        }
        m_form.Add(IDS_EVENT_KEY, &MouseValues::key).Tip(IDS_TIP_EVENT_KEY);
        m_form.Beside();
        auto* keys = NewPickerButton(IDS_TIP_EVENT_KEYS);
        AddPickerItems(*keys, {"Space", "Left", "Right", "Up", "Down", "Home", "End", "PageUp", "PageDown", "Insert",
                               "Delete", "Backspace", "Tab", "Enter", "Escape"});
        m_form.AddWidget({}, keys);
        // The list shows bare names, while the key text has them in angle brackets: picking "Left"
        // sets "<Left>". It goes through the form's values like any other change.
        connect(keys, &CMenuButton::Committed, this,
                [this, keys] { m_form.Change([key = "<" + keys->GetText() + ">"](MouseValues& v) { v.key = key; }); });
        EditEvent(
            [](CEventObj& event) {
                return MouseValues{event.GetFlags(), KeyTextFromFlags(event.GetFlags())};
            },
            [](CEventObj& event, const MouseValues& v) {
                // The boxes and the key are written as a whole, so that a partial drag bit is completed.
                if (FlagsOf(v) == event.GetFlags())
                    return;
                // Reached only if the flags differ; a change in the key text that yields the same
                // flags leaves the event alone.
                event.SetFlags(FlagsOf(v));
                RefreshAllTrees();
            });
    }

    // The form writes only when a shown value differs, and a half set condition looks the same as
    // a whole one. So when the form stored nothing, the flags are compared here: 0x10 read under a
    // mask of 0x30 is stored as 0x30. Returns true if the event was changed in either way.
    bool StoreToStatement(bool recordUndo) override
    {
        if (EventDlg::StoreToStatement(recordUndo))
            return true;
        // An event read with half of a drag condition gets the whole condition that its box stands for.
        CEventObj* event = GetEditedEvent();
        const quint32 flags = FlagsOf(m_form.Values());
        if (!event || flags == event->GetFlags())
            return false;
        const WaitCursor wait;
        // Lives until the return, so the undo step, the new flags and the refresh all fall within
        // one batch.
        const CDocUpdateBatch batch(event);
        // Recorded before SetFlags, while the event still has the flags that undoing must bring
        // back.
        if (recordUndo)
            event->RecordUndo(IDS_UNDO_CHANGE_EVENT(event->GetName()));
        event->SetFlags(flags);
        RefreshAllTrees();
        return true;
    }

protected:
    void LoadFromStatement() override
    {
        const CEventObj* event = GetEditedEvent();
        // `owner` is non-null only if `event` is, which is why the conditions below may use
        // `event` once they have tested `owner`. Without an owner both flags become false.
        const CSymbolObj* owner = event ? event->FindSymbolAncestor() : nullptr;
        m_mouseEnabled = owner && !(event->IsButtonEvent() && !owner->AcceptsButtonMouseEvents()) &&
                         !(event->IsSelfEvent() && !owner->AcceptsSelfMouseEvents());
        // Release outside is also ruled out for a button object and for a sprite that tracks as a
        // menu. m_mouseEnabled stands first because it guarantees an owner.
        m_releaseOutsideEnabled =
            m_mouseEnabled && !owner->IsButtonObj() && !(owner->IsSpriteObj() && owner->GetTrackAsMenu());
    }

private:
    bool m_mouseEnabled = true;
    bool m_releaseOutsideEnabled = true;
};

namespace {

struct FrameValues {
    // Counted from 1 as shown.
    int frame = 0;
    // Stored together with the frame, since the form compares and writes both as one value.
    bool afterPlaced = false;
    bool operator==(const FrameValues&) const = default;
};

} // namespace

class CEventAtFrameDlg : public EventDlg<CEventAtFrame, FrameValues> {
public:
    CEventAtFrameDlg(StatementDialogOwner* owner, QWidget* parent) : EventDlg(owner, parent)
    {
        m_form.Add(IDS_EVENT_AT_FRAME, &FrameValues::frame).Tip(IDS_TIP_EVENT_AT_FRAME);
        m_form.AddCheck(IDS_EVENT_AFTER_PLACED, &FrameValues::afterPlaced);
        EditEvent(
            [](CEventAtFrame& event) {
                const int frame = event.GetFrame();
                // Frames count from 0 in the event: 0 is shown as 1 and 4 as 5. A negative frame
                // is shown unchanged.
                return FrameValues{frame >= 0 ? frame + 1 : frame, event.GetAfterPlacedObjectEvents()};
            },
            [](CEventAtFrame& event, const FrameValues& v) {
                // The reverse step: 5 becomes 4 and 1 becomes 0. Zero and negative numbers pass
                // unchanged, so typing 0 gives the same frame as typing 1.
                const int frame = v.frame > 0 ? v.frame - 1 : v.frame;
                CSymbolObj* owner = event.FindSymbolAncestor();
                {
                    // Joins both setters and the move within the list into one script edit. The
                    // inner braces end it before the scene changes its frame below.
                    const CScriptEditBatch batch(owner);
                    event.SetFrame(frame);
                    event.SetAfterPlacedObjectEvents(v.afterPlaced);
                    // The list is kept in frame order.
                    if (owner) {
                        // ReinsertCurrentEvent moves whichever event is current, so this one must
                        // be made current first, and its new frame must already be set.
                        owner->GetEventList().MakeCurrentChild(&event);
                        owner->ReinsertCurrentEvent();
                    }
                }
                // Takes the scene to the frame whose script was edited. Negative frames and owners
                // that are not scenes are passed over.
                if (auto* scene = dynamic_cast<CSceneObj*>(owner); scene && scene->IsSceneObj() && frame >= 0)
                    scene->SetCurrentFrame(frame, true);
            });
    }
};

// The value is a single bool, so the check box is bound to the whole value rather than to a
// member.
class CEventEnterFrameDlg : public EventDlg<CEventObj, bool> {
public:
    CEventEnterFrameDlg(StatementDialogOwner* owner, QWidget* parent) : EventDlg(owner, parent)
    {
        m_form.AddCheck(IDS_EVENT_INCLUDING_FIRST, [](bool& v) -> bool& { return v; });
        EditEvent([](CEventObj& event) { return event.GetIncludingFirstFrame(); },
                  [](CEventObj& event, bool including) { event.SetIncludingFirstFrame(including); });
    }
};

namespace {

struct FunctionValues {
    QString name;
    // Compared with their order, so swapping two parameters counts as a change and is written.
    QStringList parameters;
    bool operator==(const FunctionValues&) const = default;
};

} // namespace

class CEventFunctionDlg : public EventDlg<CEventFunction, FunctionValues> {
public:
    CEventFunctionDlg(StatementDialogOwner* owner, QWidget* parent) : EventDlg(owner, parent)
    {
        m_form.Add(IDS_EVENT_FUNCTION_NAME, &FunctionValues::name).Tip(IDS_TIP_EVENT_FUNCTION_NAME);
        m_parameters = new ArgumentEditor;
        m_form.AddControl(IDS_EVENT_FUNCTION_PARAMETERS, &FunctionValues::parameters, m_parameters);
        EditEvent(
            [](CEventFunction& event) {
                return FunctionValues{event.GetFunctionName(), event.GetArguments()};
            },
            [](CEventFunction& event, const FunctionValues& v) {
                // Covers the name and all the parameters, which would otherwise be separate script
                // edits.
                const CScriptEditBatch batch(event.FindSymbolAncestor());
                event.SetFunctionName(v.name);
                // Cleared and added afresh, so that removed, added and reordered parameters need
                // no separate handling.
                event.ClearArguments();
                // An empty entry keeps its place under the text for unnamed items: of "a", "" and
                // "b", the second gets that text and "b" stays third.
                for (const QString& parameter : v.parameters)
                    event.AddArgument(parameter.isEmpty() ? IDS_NAME_UNNAMED.Text() : parameter);
            },
            IDS_UNDO_CHANGE_FUNCTION);
    }

    // Valid for as long as the dialog's controls are, as the editor is made in the constructor.
    ArgumentEditor& Parameters() const { return *m_parameters; }

private:
    ArgumentEditor* m_parameters;
};

namespace {

// Pairs the class name of an event with the function that makes its dialog. The name is a plain
// string, so a renamed event class has to be changed here by hand.
const StatementDialogRegistration kEventDialogs[] = {
    {{"CEventObj"}, NewStatementDialog<CEventDlg>},
    {{"CEventAtFrame"}, NewStatementDialog<CEventAtFrameDlg>},
    {{"CEventEnterFrame"}, NewStatementDialog<CEventEnterFrameDlg>},
    {{"CEventFunction"}, NewStatementDialog<CEventFunctionDlg>},
};

} // namespace

} // namespace zanvo
