#include "model/DocObj.h"
#include "model/output/OutputSupport.h"
#include "model/output/SupportClips.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/ScriptEditBatch.h"
#include "platform/names/ClipProperties.h"
#include "script/emit/ScriptCoder.h"
#include "script/objects/ZSObjectBase.h"
#include "statements/events/EventKinds.h"

using namespace Qt::StringLiterals;

namespace zanvo {
namespace {

constexpr int kFirstFunctionVersion = 5;
constexpr int kFirstInitVersion = 6;

struct InitEventCount {
    int value = 0;
};

struct FrameEventIndex {
    std::map<const CSceneObj*, std::multimap<int, CEventObj*>> byTimeline;
};

template <class Event>
std::vector<Event*> EventsOfKind(const CSymbolObj& object)
{
    std::vector<Event*> events;
    for (CZanvoObj* event : object.GetEventList().ChildrenOf()) {
        if (auto* ofKind = dynamic_cast<Event*>(event))
            events.push_back(ofKind);
    }
    return events;
}

QStringList ListParameters(const CSymbolObj& object)
{
    QStringList names;
    const_cast<CSymbolObj&>(object).GetParameterValues()->ListPropertyNames(names);
    return names;
}

} // namespace

// The sprite inside an object that runs its code. Its frames: the one that runs once, an empty one to loop back to,
// the one that runs all the time, and in version 4 one for each function.
class EventsSpriteWriter {
public:
    EventsSpriteWriter(CSymbolObj& object, CSwf& swf) : m_object(object), m_swf(swf), m_batch(&object) {}

    int Write();

private:
    bool HasFirstFrame() const;
    bool Loops() const { return m_object.UsesPhysics() || !m_enterFrames.empty(); }
    bool HasFunctionFrames() const { return m_swf.GetVersion() < kFirstFunctionVersion && !m_functions.empty(); }
    void WriteFirstFrame();
    void WriteLoop();
    void WriteFunctionFrames();
    int WriteLoadGuard();
    void WriteParameters();
    void CallPhysics(PhysicsFrame frame);
    void SetTargetParent() { SetTarget(u".."_s); }
    void SetTargetSelf() { SetTarget({}); }
    void SetTarget(const QString& path);

    CSymbolObj& m_object;
    CSwf& m_swf;
    const CScriptEditBatch m_batch;
    const QStringList m_parameters = ListParameters(m_object);
    const std::vector<CEventLoad*> m_loads = EventsOfKind<CEventLoad>(m_object);
    const std::vector<CEventEnterFrame*> m_enterFrames = EventsOfKind<CEventEnterFrame>(m_object);
    const std::vector<CEventFunction*> m_functions = EventsOfKind<CEventFunction>(m_object);
};

bool EventsSpriteWriter::HasFirstFrame() const
{
    return m_object.UsesPhysics() || !m_parameters.isEmpty() || m_object.NeedsVariableInit(&m_swf) ||
           !m_loads.empty() || !m_functions.empty() ||
           std::ranges::any_of(m_enterFrames, &CEventObj::GetIncludingFirstFrame);
}

int EventsSpriteWriter::Write()
{
    const int functionFrames = HasFunctionFrames() ? static_cast<int>(m_functions.size()) : 0;
    const int id = m_object.BeginSwfDefinition(m_swf, HasFirstFrame() + (Loops() ? 2 : 0) + functionFrames);
    if (HasFirstFrame())
        WriteFirstFrame();
    if (Loops())
        WriteLoop();
    if (HasFunctionFrames())
        WriteFunctionFrames();
    return m_object.EndSwfDefinition(m_swf, id, false);
}

void EventsSpriteWriter::SetTarget(const QString& path)
{
    const ActionBlock block(m_swf);
    m_swf.ActionSetTarget(path);
}

// Returns the jump that skips the code when it has run before.
int EventsSpriteWriter::WriteLoadGuard()
{
    const QString own = m_object.GetLoadEventName();
    const QString guard = own.startsWith(u'_') ? own : u"_load"_s;
    const ActionBlock block(m_swf);
    m_swf.EmitDeleteGlobalResolve();
    m_swf.EmitGetVariable(guard);
    m_swf.EmitInstallDebugResolve();
    int jump = kNoJump;
    m_swf.ActionIf(jump);
    m_swf.PushVariableName(guard);
    m_swf.PushInteger(1);
    m_swf.EmitSetVariable();
    return jump;
}

void EventsSpriteWriter::WriteParameters()
{
    const bool wasWritingObjectCode = m_swf.IsWritingObjectCode();
    m_swf.SetWritingObjectCode(true);
    const ActionBlock block(m_swf);
    m_swf.PushVariableName(u"parameters"_s);
    for (const QString& name : m_parameters) {
        m_swf.PushString(name);
        routine::Literal(m_object.GetParameterValues()->Get(name)).Write(m_swf);
    }
    m_swf.PushInteger(static_cast<int>(m_parameters.size()));
    m_swf.ActionInitObject();
    m_swf.EmitSetVariable();
    m_swf.PushVariableName(u"properties"_s);
    m_swf.EmitGetVariable(u"parameters"_s);
    m_swf.EmitSetVariable();
    m_swf.SetWritingObjectCode(wasWritingObjectCode);
}

void EventsSpriteWriter::CallPhysics(PhysicsFrame frame)
{
    if (!m_object.UsesPhysics())
        return;
    const ActionBlock block(m_swf);
    m_swf.EmitGetOwnProperty(kPropertyTarget);
    m_swf.EmitCallFrameOfTarget(u'/' + kPhysicsClipName, static_cast<int>(frame));
}

void EventsSpriteWriter::WriteFirstFrame()
{
    const int skip = WriteLoadGuard();
    SetTargetParent();
    if (!m_parameters.isEmpty())
        WriteParameters();
    CallPhysics(PhysicsFrame::Start);
    if (!HasFunctionFrames()) {
        for (CEventFunction* function : m_functions)
            function->EmitFunctionDefinition(m_swf);
    }
    if (m_object.NeedsVariableInit(&m_swf))
        m_object.WriteVariableInit(m_swf);
    for (CEventObj* event : m_loads)
        event->EmitAsActionBlock(m_swf);
    for (CEventObj* event : m_enterFrames) {
        if (event->GetIncludingFirstFrame())
            event->EmitAsActionBlock(m_swf);
    }
    SetTargetSelf();

    m_swf.BeginActionBlock();
    m_swf.PatchJumpHere(skip);
    if (Loops()) {
        m_swf.ActionNextFrame();
        m_swf.ActionPlay();
    } else {
        m_swf.ActionStop();
    }
    m_swf.EndActionBlock();
    m_swf.WriteShowFrame();
}

void EventsSpriteWriter::WriteLoop()
{
    m_swf.WriteShowFrame();
    SetTargetParent();
    CallPhysics(PhysicsFrame::BeforeHandlers);
    for (CEventObj* event : m_enterFrames)
        event->EmitAsActionBlock(m_swf);
    CallPhysics(PhysicsFrame::AfterHandlers);
    SetTargetSelf();
    WriteGotoAndPlay(m_swf, HasFirstFrame() ? 1 : 0);
    m_swf.WriteShowFrame();
}

void EventsSpriteWriter::WriteFunctionFrames()
{
    for (CEventFunction* function : m_functions) {
        WriteFrameLabel(m_swf, function->GetFunctionName());
        SetTargetParent();
        function->EmitFunctionVersion4(m_swf);
        m_swf.WriteShowFrame();
    }
}

bool CSymbolObj::NeedsScriptSprite(const CSwf* swf) const
{
    const CScriptEditBatch batch(this);
    return UsesPhysics() || NeedsVariableInit(swf) || !ListParameters(*this).isEmpty() ||
           !EventsOfKind<CEventEnterFrame>(*this).empty() || !EventsOfKind<CEventLoad>(*this).empty() ||
           HasFunctionEvent();
}

void CSymbolObj::WriteEventsSprite(CSwf& swf)
{
    m_output.eventsSpriteId = 0;
    if (!swf.WritesScripts())
        return;
    const CScriptEditBatch batch(this);
    for (CEventInit* event : EventsOfKind<CEventInit>(*this)) {
        const QString label = u"_init"_s + QString::number(++swf.State<InitEventCount>().value);
        if (swf.GetVersion() >= kFirstInitVersion)
            WriteInitSprite(swf, label, [&] { event->EmitAsActionBlock(swf); });
    }
    if (!NeedsScriptSprite(&swf))
        return;
    const DefinitionScope scope(swf, *this);
    m_output.eventsSpriteId = EventsSpriteWriter(*this, swf).Write();
    swf.SetCharacterName(m_output.eventsSpriteId, u'[' + GetName() + " Events]");
}

void CSymbolObj::WriteEvents(CSwf& swf, int& depth)
{
    if (m_output.eventsSpriteId == 0 && IsExport(&swf) && NeedsScriptSprite(&swf))
        WriteEventsSprite(swf);
    // Version 4 calls a function as a frame of the sprite of this name.
    if (m_output.eventsSpriteId != 0)
        PlaceCharacter(swf, m_output.eventsSpriteId, depth++, HasFunctionEvent() ? u"_"_s : u""_s);
}

bool CSceneObj::WriteFrameEvents(CSwf& swf, int frame, bool afterPlacements)
{
    if (!HasEvents() || !swf.WritesScripts())
        return true;
    const CScriptEditBatch batch(this);
    const auto [index, isNew] = swf.State<FrameEventIndex>().byTimeline.try_emplace(this);
    if (isNew) {
        for (CEventObj* event : Events())
            index->second.emplace(event->GetFrame(), event);
    }
    for (auto [entry, end] = index->second.equal_range(frame); entry != end; ++entry) {
        if (IsOutputCancelled(swf, *this))
            return false;
        if (entry->second->GetAfterPlacedObjectEvents() == afterPlacements)
            entry->second->EmitAtFrame(swf, frame);
    }
    return true;
}

} // namespace zanvo
