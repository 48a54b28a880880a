#include "model/output/KeptStill.h"

#include "effects/EffectObj.h"
#include "model/DocObj.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SceneObj.h"
#include "shapes/LiveShape.h"
#include "swf/Swf.h"

#include <atomic>
#include <cstring>
#include <typeinfo>

namespace zanvo {

namespace {

thread_local quint64 t_picture = 0;
thread_local bool t_sparing = false;
std::atomic<quint64> g_lastPicture = 0;

} // namespace

KeptStill::Picture::Picture(CDocObj& movie) : m_outer(t_picture)
{
    t_picture = ++g_lastPicture;
    for (CSceneObj* scene : movie.ChildrenOf<CSceneObj>())
        scene->GetKeptStill().MarkUnchanged(*scene, t_picture);
}

KeptStill::Picture::~Picture()
{
    t_picture = m_outer;
}

KeptStill::Sparing::Sparing() : m_outer(std::exchange(t_sparing, true)) {}

KeptStill::Sparing::~Sparing()
{
    t_sparing = m_outer;
}

quint64 KeptStill::CurrentPicture()
{
    return t_picture;
}

bool KeptStill::IsSparing()
{
    return t_sparing;
}

// Only a plain shape writes nothing but its live shape and its placement in the still frame, reading nothing but
// what the look holds. Outlines, the running drag and glyphs make the shape anew for every picture; effects are not
// written on the stage, and count only through the depths that they take, which the context holds. A hidden shape
// is not written at all, so its entry goes. A linkage name would have the shape exported by it.
bool KeptStill::CanKeep(const CSymbolObj& object)
{
    if (typeid(object) != typeid(CGraphicObj) || object.HasEvents() || object.HasLinkName() || object.IsMask() ||
        !object.GetLinkageIdentifier().isEmpty())
        return false;
    const auto& shape = static_cast<const CGraphicObj&>(object);
    const CShapeCore& core = shape.GetShapeCore();
    const StageLook& stageLook = core.GetStageLook();
    if (stageLook.movedPoints || stageLook.outlineColor || core.GetFillOverlaps() || shape.IsOutlineOnly())
        return false;
    return std::ranges::none_of(
        object.Effects(), [](const CEffectObj* effect) { return effect->IsTextEffect() || effect->HasChildren(); });
}

KeptStill::Look KeptStill::LookOf(const CSymbolObj& object, std::shared_ptr<const LiveShape> drawing)
{
    return {.attributes = object.GetAttributeBits(),
            .name = object.GetName(),
            .matrix = object.GetMatrix(),
            .color = object.GetColorTransform(),
            .drawing = std::move(drawing)};
}

bool KeptStill::Look::IsLookOf(const CGraphicObj& shape) const
{
    return drawing && attributes == shape.GetAttributeBits() && color == shape.GetColorTransform() &&
           matrix.GetElements() == shape.GetMatrix().GetElements() && name == shape.GetName() &&
           shape.GetShapeCore().IsStillDrawnAs(*drawing);
}

bool KeptStill::Writer::operator==(const Writer& other) const
{
    return stream == other.stream && version == other.version && color == other.color &&
           originOffset.x == other.originOffset.x && originOffset.y == other.originOffset.y &&
           matrix.GetElements() == other.matrix.GetElements();
}

void KeptStill::MarkUnchanged(const CSceneObj& timeline, quint64 picture)
{
    if (m_entries.empty())
        return;
    for (const CSymbolObj* child : timeline.Symbols()) {
        CSymbolObj::KeptMark& mark = child->GetKeptMark();
        if (mark.recordedIn != m_recorded || mark.entry >= m_entries.size() || m_entries[mark.entry].object != child)
            continue;
        // Only shapes have entries. One drawn anew lets go of its old drawing before the new one is made.
        Entry& entry = m_entries[mark.entry];
        if (CanKeep(*child) && entry.look.IsLookOf(static_cast<const CGraphicObj&>(*child)))
            mark.keptIn = picture;
        else
            entry.look.drawing.reset();
    }
}

bool KeptStill::WriteAgain(CSwf& swf, const CSymbolObj& child, const Context& context)
{
    if (!child.IsKeptInPicture())
        return false;
    const Entry& kept = m_entries[child.GetKeptMark().entry];
    if (kept.position != context.position || !(context.writer == m_writer) ||
        (!m_next.empty() && !(context.writer == m_nextWriter)))
        return false;
    const int start = swf.GetWritePosition();
    swf.WriteBytes(QByteArrayView(m_bytes).sliced(kept.start, kept.end - kept.start));
    swf.SkipCharacterIds(kept.idCount);
    swf.GetLiveObjects().Add(kept.look.drawing);
    swf.SetTagStart(start + kept.lastTag);
    // The entry of the picture before is not looked at again.
    Entry again = std::move(m_entries[child.GetKeptMark().entry]);
    again.start = start;
    again.end = swf.GetWritePosition();
    Add(std::move(again), context.writer);
    ++m_nextWrittenAgain;
    return true;
}

void KeptStill::Record(CSwf& swf, const CSymbolObj& child, const Context& context, int start)
{
    LiveObjects& live = swf.GetLiveObjects();
    if (swf.GetCurrentStream() != context.writer.stream || (!m_next.empty() && !(context.writer == m_nextWriter)) ||
        live.GetCount() != context.position.liveCount + 1)
        return;
    std::shared_ptr<const LiveShape> drawing =
        live.FindShared<LiveShape>(static_cast<std::uint32_t>(context.position.liveCount));
    if (!drawing || !CanKeep(child))
        return;
    Add({.object = &child,
         .look = LookOf(child, std::move(drawing)),
         .position = context.position,
         .start = start,
         .end = swf.GetWritePosition(),
         .lastTag = swf.GetTagStart() - start,
         .idCount = swf.PeekNextCharacterId() - context.position.nextId},
        context.writer);
}

void KeptStill::Add(Entry entry, const Writer& writer)
{
    if (m_next.empty()) {
        m_next.reserve(m_entries.size());
        m_nextWriter = writer;
    }
    CSymbolObj::KeptMark& mark = entry.object->GetKeptMark();
    mark.recordedIn = CurrentPicture();
    mark.entry = m_next.size();
    m_next.push_back(std::move(entry));
}

void KeptStill::EndPicture(CSwf& swf)
{
    m_entries.swap(m_next);
    m_next.clear();
    m_writer = m_nextWriter;
    m_recorded = CurrentPicture();
    m_writtenAgain = std::exchange(m_nextWrittenAgain, 0);
    if (m_entries.empty()) {
        m_bytes.clear();
        return;
    }
    const int first = m_entries.front().start;
    // The buffer of the picture before serves again.
    const QByteArrayView written =
        swf.GetStream(m_writer.stream).GetBytes().sliced(first, m_entries.back().end - first);
    m_bytes.resize(written.size());
    std::memcpy(m_bytes.data(), written.data(), written.size());
    for (Entry& entry : m_entries) {
        entry.start -= first;
        entry.end -= first;
    }
}

void KeptStill::Forget()
{
    m_entries.clear();
    m_next.clear();
    m_bytes.clear();
    m_recorded = 0;
    m_writtenAgain = m_nextWrittenAgain = 0;
}

} // namespace zanvo
