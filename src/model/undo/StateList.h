#pragma once

#include "model/ZanvoObj.h"
#include "model/undo/SnapshotPieces.h"
#include "model/undo/UndoAssets.h"
#include "platform/Settings.h"

#include <deque>

namespace zanvo {

// In megabytes; 0 is no limit.
inline constexpr Option<int> kMaxUndoRedoBufferSize{u"Options", u"MaxUndoRedoBufferSize", 0};

// The undo and redo states of a movie, each a snapshot of all of it, sharing the pieces that are alike. It also
// knows which state was last saved.
class CStateList {
public:
    // Keeps the movie as it is now, ahead of the change that the description names. Redo ends. Without the memory for
    // it, older states are dropped; throws std::bad_alloc when none is left to drop.
    void Push(CDocObj& movie, const QString& description, UndoKind kind);
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    int GetUndoCount() const { return static_cast<int>(m_undo.size()); }
    QString GetUndoDescription() const { return CanUndo() ? m_undo.back().description : QString(); }
    void Undo(CDocObj& movie) { Step(movie, m_undo, m_redo); }
    void Redo(CDocObj& movie) { Step(movie, m_redo, m_undo); }

    // For a state that turned out to precede no change. The redo states that it displaced come back.
    void DropLast();
    // Drops the newest states as long as they precede only view changes.
    void Compact();
    // Drops the oldest states until half the memory is free; false when there was nothing to drop.
    bool ReduceMemory();
    // The size of the snapshots, as the limit counts it.
    qsizetype GetMemoryUse() const;
    // What they take, with the pieces that they share counted once.
    qsizetype GetHeldMemory() const { return m_pieces.GetHeldBytes(); }

    bool IsAtSavedState() const { return m_revision == m_savedRevision; }
    void MarkSaved() { m_savedRevision = m_revision; }
    // After a change that no state covers, no step leads back to the saved movie for sure.
    void ForgetSavedState() { m_savedRevision = kNoRevision; }

private:
    static constexpr int kNoRevision = -1;

    struct State {
        QString description;
        UndoKind kind = UndoKind::Edit;
        int revision = 0;
        PiecedBytes bytes;
        UndoAssets assets;
        // The media cache's table of the entries that the state's objects use.
        QByteArray mediaMap;
    };
    using States = std::deque<State>;

    State Capture(CDocObj& movie, const QString& description, UndoKind kind);
    void Step(CDocObj& movie, States& from, States& to);
    void DropOldestAbove(qsizetype limit);

    SnapshotPieces m_pieces;
    States m_undo;
    States m_redo;
    States m_displacedRedo;
    int m_revision = 0;
    int m_lastRevision = 0;
    int m_savedRevision = 0;
};

} // namespace zanvo
