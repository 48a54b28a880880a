/*
 * Keeps undo and redo as full snapshots of the movie. Push captures the movie before a change, and
 * Step captures the present for the opposite stack before it restores the newest state of its own.
 * Revision numbers tie the snapshots to the moment of saving, so moving between states also has to
 * set m_revision. Redo states that a Push displaces are held until a later call either returns or
 * discards them.
 */
#include "model/undo/StateList.h"

#include "media/MediaCache.h"
#include "model/DocObj.h"

namespace zanvo {

namespace {

constexpr qsizetype kMegabyte = 1024 * 1024;

} // namespace

CStateList::State CStateList::Capture(CDocObj& movie, const QString& description, UndoKind kind)
{
    State state{description, kind, m_revision, {}, {}, {}};
    {
        CArchive ar;
        ar.SetNamingEveryClass(true);
        movie.SerializeBody(ar, &state.assets);
        state.bytes = m_pieces.Cut(ar.Data());
    }
    // Encoded media outlives the objects that an undo rebuilds, as long as they still use it.
    MediaCache& cache = movie.GetMediaCache();
    movie.UnregisterTimelines(cache);
    cache.PurgeUnmarked();
    cache.BuildSaveMap();
    CArchive map;
    cache.SerializeMap(map);
    state.mediaMap = map.Data();
    return state;
}

void CStateList::Push(CDocObj& movie, const QString& description, UndoKind kind)
{
    std::optional<State> captured;
    while (!captured) {
        try {
            captured = Capture(movie, description, kind);
        } catch (const std::bad_alloc&) {
            // The oldest steps give way to the newest. Without one, what redo would bring back is gone for good.
            if (!ReduceMemory()) {
                m_redo.clear();
                ForgetSavedState();
                throw;
            }
        }
    }
    State& state = *captured;
    // The step before changed nothing.
    if (CanUndo() && m_undo.back().bytes == state.bytes && m_undo.back().assets == state.assets) {
        if (kind == UndoKind::ViewChange)
            state.kind = m_undo.back().kind;
        // The equal older state may be the saved one: with a saved revision of 3 and a present one
        // of 4, the new state takes 3, and undoing to it counts as saved.
        if (m_undo.back().revision == m_savedRevision)
            state.revision = m_savedRevision;
        m_undo.pop_back();
    }
    m_undo.push_back(std::move(state));
    m_displacedRedo = std::exchange(m_redo, {});
    // Counts up from the highest number given out, not the present one: after an undo from 5 to 4
    // the next change gets 6, so a saved 5 cannot match it.
    m_revision = ++m_lastRevision;
    if (const int megabytes = kMaxUndoRedoBufferSize.Get(); megabytes > 0)
        DropOldestAbove(megabytes * kMegabyte);
}

void CStateList::Step(CDocObj& movie, States& from, States& to)
{
    if (from.empty())
        return;
    const auto restore = [&movie](State& state) {
        CArchive ar(state.bytes.Joined());
        movie.SerializeBody(ar, &state.assets);
        MediaCache& cache = movie.GetMediaCache();
        CArchive map(state.mediaMap);
        cache.SerializeMap(map);
        cache.ReconcileAfterLoad();
        movie.RegisterTimelines(cache);
    };
    State present = Capture(movie, from.back().description, from.back().kind);
    try {
        restore(from.back());
    } catch (const CArchiveException&) {
        // Both stacks are still untouched here, so putting the present back leaves the list as it
        // was.
        restore(present);
        throw;
    }
    m_revision = from.back().revision;
    from.pop_back();
    to.push_back(std::move(present));
    m_displacedRedo.clear();
}

void CStateList::DropLast()
{
    if (!CanUndo() || CanRedo())
        return;
    m_revision = m_undo.back().revision;
    m_undo.pop_back();
    m_redo = std::exchange(m_displacedRedo, {});
}

void CStateList::Compact()
{
    // Otherwise the first DropLast would bring the displaced redo states back, and CanRedo would
    // end the loop.
    m_displacedRedo.clear();
    while (CanUndo() && !CanRedo() && m_undo.back().kind == UndoKind::ViewChange)
        DropLast();
}

qsizetype CStateList::GetMemoryUse() const
{
    qsizetype total = 0;
    for (const States* states : {&m_undo, &m_redo}) {
        for (const State& state : *states)
            total += state.bytes.Size();
    }
    return total;
}

// The newest state stays whatever its size, so that the last change can always be undone.
void CStateList::DropOldestAbove(qsizetype limit)
{
    // With undo states of 6, 5 and 4, no redo and a limit of 10, just the 6 goes. Redo states
    // count but are not dropped.
    for (qsizetype used = GetMemoryUse(); used > limit && m_undo.size() > 1; m_undo.pop_front())
        used -= m_undo.front().bytes.Size();
}

bool CStateList::ReduceMemory()
{
    m_displacedRedo.clear();
    const qsizetype before = GetMemoryUse();
    DropOldestAbove(before / 2);
    return GetMemoryUse() < before;
}

} // namespace zanvo
