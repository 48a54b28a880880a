/*
 * Emits the script around a text field in its wrapper clip, along two routes that split at version
 * 6. From 6 on, a wrapper class forwards the field's members and a single stopped frame can
 * install an onChanged handler. Older players instead get up to three frames: a two-frame loop
 * copies the variable into the field, and a labelled third frame handles typing. The FieldScripts
 * constructor settles the binding and the list of change handlers, and both the frame count and
 * the written frames depend on these.
 */
#include "text/output/FieldScripts.h"

#include "model/output/OutputSupport.h"
#include "model/output/WrapperClasses.h"
#include "platform/Prompts.h"
#include "platform/names/ReservedWords.h"
#include "statements/events/EventObj.h"
#include "text/TextObj.h"

using namespace Qt::StringLiterals;

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TEXT_VARIABLE_RESERVED, 6061,
           "ERROR: Text object '%1' uses reserved keyword '%2' as its associated variable");
ZANVO_TEXT(IDS_TEXT_NAMED_LIKE_VARIABLE, 6062,
           "ERROR: Text object '%1' cannot have same name as its associated variable '%2'");

// The variable that the field itself is bound to inside its clip.
const QString kOwnVariable = u"text"_s;

// Each group of members is written between one removal of the debugging resolver and its return.
struct ForwardedProperties {
    int firstVersion;
    bool readOnly;
    const char* names;
};

constexpr ForwardedProperties kTabProperties[] = {
    {7, false, "tabEnabled tabIndex"},
    {7, false, "menu"},
};

// Version 7 defines two of them again.
constexpr ForwardedProperties kFieldProperties[] = {
    {6, false,
     "autoSize background backgroundColor border borderColor bottomScroll condenseWhite embedFonts _height hscroll "
     "html htmlText maxChars mouseWheelEnabled multiline password restrict scroll selectable styleSheet text "
     "textColor type variable _width wordWrap"},
    {7, false, "mouseWheelEnabled styleSheet"},
    {8, false, "antiAliasType filters gridFitType sharpness thickness"},
    {6, true, "length maxhscroll maxscroll textHeight textWidth"},
};

// A group counts for its first version and every later one. With kFieldProperties, version 7 gets
// the first, second and last groups and skips the one for 8.
void EmitPropertyGroups(CSwf& swf, std::span<const ForwardedProperties> groups)
{
    for (const auto& [firstVersion, readOnly, names] : groups) {
        if (swf.GetVersion() >= firstVersion)
            EmitForwardedProperties(swf, kTextWrapperClass, QString(names).split(u' '), readOnly, kFieldInstanceName);
    }
}

void AddTextFieldTabMembers(CSwf& swf)
{
    EmitPropertyGroups(swf, kTabProperties);
}

void AddTextFieldMembers(CSwf& swf)
{
    constexpr int kFirstReplaceTextVersion = 7;
    constexpr int kAny = ForwardedMethod::kAnyCount;
    EmitPropertyGroups(swf, kFieldProperties);
    // The number is how many arguments the method takes; kAny marks those whose count varies, as
    // with setTextFormat.
    const ForwardedMethod methods[] = {{"addListener", 1},      {"getNewTextFormat", 0}, {"getFontList", 0},
                                       {"getTextFormat", kAny}, {"removeListener", 1},   {"removeTextField", 0},
                                       {"replaceSel", 1},       {"setNewTextFormat", 1}, {"setTextFormat", kAny}};
    EmitForwardedMethods(swf, kTextWrapperClass, methods, kFieldInstanceName);
    const ForwardedMethod laterMethods[] = {{"replaceText", 3}};
    if (swf.GetVersion() >= kFirstReplaceTextVersion)
        EmitForwardedMethods(swf, kTextWrapperClass, laterMethods, kFieldInstanceName);
}

} // namespace

// Returns 0 and writes nothing below version 6. The call below needs its namespace qualifier,
// since the plain name would find this member first.
CharacterId CTextObj::WriteWrapperClass(CSwf& swf)
{
    if (swf.GetVersion() < kFirstScriptedFieldVersion)
        return 0;
    // Its sprite carries an empty label.
    return zanvo::WriteWrapperClass(swf, kTextWrapperClass, {}, [&] {
        AddTextFieldTabMembers(swf);
        AddTextFieldMembers(swf);
        EmitButtonMembers(swf);
    });
}

// Static text has no field variable and so counts as unbound, like an empty name.
bool CheckFieldVariable(const CTextObj& text, bool inOwnClip)
{
    const QString variable = text.GetFieldVariable().value_or(QString());
    if (variable.isEmpty())
        return false;
    // The clash, which ignores case, leaves the field unbound, so no code that copies to or from
    // the variable is written.
    if (inOwnClip && text.GetName().compare(variable, Qt::CaseInsensitive) == 0) {
        ReportWarning(IDS_TEXT_NAMED_LIKE_VARIABLE(text.GetName(), variable));
        return false;
    }
    // Only the part after the last colon is checked: "a" is no concern in "a:b". A reserved name
    // is reported but stays bound.
    if (const QString name = variable.section(u':', -1); IsScriptReservedWord(name))
        ReportWarning(IDS_TEXT_VARIABLE_RESERVED(text.GetDisplayName(), name));
    return true;
}

// Splits the path at its last colon: "_root.a:b" gives target "_root.a" and name "b", while plain
// "b" gives an empty target. Construction can report warnings through CheckFieldVariable.
FieldScripts::FieldScripts(const CTextObj& text, CSwf& swf)
    : m_text(text),
      m_swf(swf),
      m_target(text.GetVariablePath().section(u':', 0, -2)),
      m_name(text.GetVariablePath().section(u':', -1)),
      m_bound(CheckFieldVariable(text, true))
{
    if (!text.HasChangedEvent() || !swf.WritesScripts())
        return;
    for (CEventObj* event : text.Events()) {
        if (event->IsChangedEvent())
            m_changedEvents.push_back(event);
    }
}

// Must agree with WriteFrames, which writes the frames but leaves the end of the last one to its
// caller.
int FieldScripts::GetFrameCount() const
{
    if (m_swf.GetVersion() >= kFirstScriptedFieldVersion)
        return 1;
    // The changed frame is the third even for an unbound field, whose second frame is then empty.
    if (!m_changedEvents.empty() || (m_bound && m_text.IsInputText()))
        return 3;
    return m_bound ? 2 : 1;
}

void FieldScripts::WriteFrames()
{
    const bool oldPlayer = m_swf.GetVersion() < kFirstScriptedFieldVersion;
    // The second frame jumps back to the first, so the comparison with the variable runs again on
    // each pass.
    if (oldPlayer && m_bound) {
        WriteFollowVariable();
        m_swf.WriteShowFrame();
        WriteGotoAndPlay(m_swf, 0);
    } else {
        {
            // The inner scope destroys the action block before the frame is ended.
            const ActionBlock block(m_swf);
            if (!oldPlayer && !m_changedEvents.empty())
                WriteChangeHandler();
            m_swf.ActionStop();
        }
        if (GetFrameCount() > 1)
            m_swf.WriteShowFrame();
    }
    // This ends the second frame, so the label lands on the third, outside the loop.
    if (GetFrameCount() > 2) {
        m_swf.WriteShowFrame();
        WriteChangedFrame();
    }
}

// The target switches only where a handler runs elsewhere than the one before it, and is back at the field's clip
// at the end.
void FieldScripts::EmitChangedEvents()
{
    // For handlers with parent scope false, true, true, false, the target is switched before the
    // second and the fourth only.
    bool inParent = false;
    for (CEventObj* event : m_changedEvents) {
        if (event->RunsInParentScope() != inParent) {
            inParent = !inParent;
            m_swf.ActionSetTarget(inParent ? u".."_s : QString());
        }
        event->EmitCode(m_swf, EventWrap::None);
    }
    if (inParent)
        m_swf.ActionSetTarget({});
}

void FieldScripts::WriteChangeHandler()
{
    // Setting a member takes the object, its name and the value from the stack, pushed in that
    // order.
    m_swf.PushMemberReference(kFieldInstanceName, u"onChanged"_s);
    PushFunction(m_swf, {}, [this] { EmitChangedEvents(); });
    m_swf.ActionSetMember();
}

void FieldScripts::WriteVariableInit()
{
    if (!m_bound)
        return;
    // The jump leaves the scope unless the variable equals the empty string, so a value already
    // set by other code is kept.
    m_swf.BeginJumpScope();
    m_swf.EmitGetTargetVariable(m_target, m_name);
    m_swf.PushString({});
    m_swf.ActionStringEquals();
    m_swf.EmitIfFalseToScopeEnd();
    m_swf.PushTargetVariableName(m_target, m_name);
    m_swf.EmitGetVariable(kOwnVariable);
    m_swf.EmitSetTargetVariable();
    m_swf.EndJumpScope();
}

void FieldScripts::WriteFollowVariable()
{
    const ActionBlock block(m_swf);
    // This has to precede the copy below, or an empty variable would wipe the field's starting
    // text. With "Hi" in the field, the first pass sets the variable to "Hi" and the copy finds
    // them equal. The guard variable then keeps later passes out, so a variable that a script
    // empties later clears the field instead of being refilled.
    if (!m_text.GetDisplayText().isEmpty()) {
        const QString guard = u"_loadWrapper"_s;
        m_swf.BeginJumpScope();
        m_swf.EmitGetVariable(guard);
        m_swf.EmitIfToScopeEnd();
        m_swf.PushVariableName(guard);
        m_swf.PushInteger(1);
        m_swf.EmitSetVariable();
        WriteVariableInit();
        m_swf.EndJumpScope();
    }
    // Setting the same text again would take the caret away.
    m_swf.BeginJumpScope();
    m_swf.EmitGetTargetVariable(m_target, m_name);
    m_swf.EmitGetVariable(kOwnVariable);
    m_swf.ActionStringEquals();
    m_swf.EmitIfToScopeEnd();
    m_swf.PushVariableName(kOwnVariable);
    m_swf.EmitGetTargetVariable(m_target, m_name);
    m_swf.EmitSetVariable();
    m_swf.EndJumpScope();
}

// Old players call the frame of this label when the user has changed the variable.
void FieldScripts::WriteChangedFrame()
{
    WriteFrameLabel(m_swf, kOwnVariable + "_changed");
    const ActionBlock block(m_swf);
    // The typed text goes into the variable before the handlers run, so they read the new value.
    // Without this copy, the loop would find the two different and put the old value back over
    // what was typed.
    if (m_bound && m_text.IsInputText()) {
        m_swf.PushTargetVariableName(m_target, m_name);
        m_swf.EmitGetVariable(kOwnVariable);
        m_swf.EmitSetTargetVariable();
    }
    EmitChangedEvents();
}

} // namespace zanvo
