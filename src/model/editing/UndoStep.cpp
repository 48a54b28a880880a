/*
 * A pending text edit is committed before the undo state is recorded, and the destructor leaves
 * replace-all mode on when an outer step is still running.
 */
#include "model/editing/UndoStep.h"

namespace zanvo {

UndoStep::UndoStep(CDocObj& movie, const QString& description, UndoKind kind)
    : m_movie(movie), m_batch(&movie), m_nested(movie.IsUndoSuspended())
{
    movie.CommitPendingTextEdit();
    movie.RecordUndo(description, kind);
    movie.SetReplaceAllMode(true);
}

UndoStep::~UndoStep()
{
    m_movie.SetReplaceAllMode(m_nested);
    m_movie.InvalidateStageView();
}

bool UndoStep::KeepIf(bool changed)
{
    if (!changed && !m_nested) {
        m_movie.SetReplaceAllMode(false);
        m_movie.DiscardLastUndoState();
    }
    return changed;
}

} // namespace zanvo
