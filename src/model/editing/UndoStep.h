#pragma once

#include "model/document/ZanvoDoc.h"

namespace zanvo {

// Makes all that happens while it lives one undo step and one update of the views.
class UndoStep {
public:
    UndoStep(CDocObj& movie, const QString& description, UndoKind kind = UndoKind::Edit);
    ~UndoStep();
    Q_DISABLE_COPY_MOVE(UndoStep)

    // Takes the step back out of the undo list unless something has changed. Answers its argument.
    bool KeepIf(bool changed);

private:
    CDocObj& m_movie;
    CDocUpdateBatch m_batch;
    // An outer step covers this one.
    bool m_nested;
};

} // namespace zanvo
