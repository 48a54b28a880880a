/*
 * Carries out typing, deleting and the clipboard commands on a text object. The commands work out
 * which range goes, what comes in its place and how the undo step is called, and hand that to
 * Edit, which alone changes the content here and then renews caret and layout. They answer whether
 * they changed or copied something, and cutting builds on that answer.
 */
#include "model/DocObj.h"
#include "model/document/OwnClipboard.h"
#include "model/document/ZanvoDoc.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"
#include "text/TextObj.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_CANNOT_OPEN_CLIPBOARD, 7073, "Cannot open the Clipboard");
ZANVO_TEXT(IDS_UNDO_DELETE_TEXT_SELECTION, 0, "Delete Selection for %1");
ZANVO_TEXT(IDS_UNDO_DELETE_CHAR_AFTER, 0, "Delete char after caret for %1");
ZANVO_TEXT(IDS_UNDO_DELETE_CHAR_BEFORE, 0, "Delete char before caret for %1");
ZANVO_TEXT(IDS_UNDO_INSERT_TEXT, 0, "Insert text after caret for %1");

// There is none in a run without a display.
QClipboard* FindClipboard()
{
    // The clipboard belongs to the GUI application; with a plain QCoreApplication, or none, the
    // cast gives null.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

// Replaces `removed` by `inserted`, either of which may be empty; `removed.start` is the place of
// insertion even when nothing goes. The undo step is recorded before the content changes, and the
// object is invalidated before and after, as its bounds may differ.
void CTextObj::Edit(const QString& description, bool recordUndo, TextRange removed, const QString& inserted,
                    int caretLine)
{
    if (recordUndo)
        RecordUndo(description);
    const CDocUpdateBatch batch(this);
    Invalidate();
    // Has to be asked before the content changes and the caret moves.
    const bool typesAtCaret = GetSelectedRange().IsEmpty();
    if (!removed.IsEmpty())
        m_content.Remove(removed);
    const TextRange added{removed.start, removed.start + static_cast<int>(inserted.size())};
    if (!added.IsEmpty()) {
        m_content.Insert(added.start, inserted);
        const CDocObj* movie = GetDocObj();
        // A field has one style throughout.
        if (const CTextObj* model = movie && typesAtCaret && !IsEditText() ? movie->FindScratchTextObj() : nullptr) {
            // Overrides the styles that the insertion took from the neighbouring letters.
            SetFontStyleInRange(added, model->m_content.fonts.First());
            SetColorStyleInRange(added, model->m_content.colors[0]);
            SetKernStyleInRange(added, model->m_content.kerning.First());
        }
    }
    ResolveFaces(nullptr);
    // The layout finds the line where none is given, and keeps a given one at the end of a wrapped line.
    m_caret = m_anchor = {added.end, caretLine};
    m_caretShown = true;
    NotifyContentChanged();
    UpdateLayout();
    Invalidate();
    UpdateInTrees();
}

bool CTextObj::InsertTextAtCaret(const QString& text, bool recordUndo)
{
    if (!IsEditing() || text.isEmpty())
        return false;
    TextRange replaced = GetSelectedRange();
    // Chosen before overwriting widens the range, so that typing over letters is still named as an
    // insertion.
    const QString description =
        (replaced.IsEmpty() ? IDS_UNDO_INSERT_TEXT : IDS_UNDO_DELETE_TEXT_SELECTION)(GetDisplayName());
    // Typed over a selection, the text takes the selection's place alone: the letters after it were not chosen.
    if (const CDocObj* movie = GetDocObj(); movie && movie->GetEditState().overwriteText && replaced.IsEmpty()) {
        // Overwriting stops at the line break: with the caret at 3 and the paragraph ending at 5,
        // four typed letters replace two.
        const int paragraphEnd = m_content.GetParagraphText(m_content.FindParagraph(replaced.start)).end;
        replaced.end = std::min(replaced.start + static_cast<int>(text.size()), paragraphEnd);
    }
    Edit(description, recordUndo, replaced, text);
    return true;
}

bool CTextObj::DeleteSelection(bool recordUndo)
{
    if (GetSelectedRange().IsEmpty())
        return false;
    // The caret goes to the upper of the two lines at which the selection began and ended.
    Edit(IDS_UNDO_DELETE_TEXT_SELECTION(GetDisplayName()), recordUndo, GetSelectedRange(), {},
         std::min(m_caret.line, m_anchor.line));
    return true;
}

bool CTextObj::DeleteCharAfterCaret(bool recordUndo)
{
    const TextRange selected = GetSelectedRange();
    // With a selection this deletes it; at the end of the text the selection is empty, and the
    // answer is false.
    if (!IsEditing() || !selected.IsEmpty() || selected.start == GetLength())
        return DeleteSelection(recordUndo);
    Edit(IDS_UNDO_DELETE_CHAR_AFTER(GetDisplayName()), recordUndo, {selected.start, StepFrom(selected.start, 1)}, {},
         m_caret.line);
    return true;
}

bool CTextObj::DeleteCharBeforeCaret(bool recordUndo)
{
    const TextRange selected = GetSelectedRange();
    // At the start of the text there is nothing before the caret, and DeleteSelection answers
    // false for the empty selection.
    if (!selected.IsEmpty() || selected.start == 0)
        return DeleteSelection(recordUndo);
    Edit(IDS_UNDO_DELETE_CHAR_BEFORE(GetDisplayName()), recordUndo, {StepFrom(selected.start, -1), selected.start}, {});
    return true;
}

bool CTextObj::CopySelectionToClipboard() const
{
    const TextRange selected = GetSelectedRange();
    if (!IsEditing() || selected.IsEmpty())
        return false;
    QClipboard* clipboard = FindClipboard();
    if (clipboard)
        clipboard->setText(GetText().sliced(selected.start, selected.Length()));
    else
        ShowError(IDS_CANNOT_OPEN_CLIPBOARD);
    // True only when a clipboard was there to take the text.
    return clipboard != nullptr;
}

bool CTextObj::CutSelection()
{
    // The order matters: where copying fails, the selection stays in the text.
    return CopySelectionToClipboard() && DeleteSelection(true);
}

bool CTextObj::PasteText()
{
    const QClipboard* clipboard = FindClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // Goes the way of typed text, so pasting replaces a selection, obeys overwriting and fails
    // when no editing is under way.
    return data && data->hasText() && !HoldsOwnClipboardContent(*data) && InsertTextAtCaret(data->text(), true);
}

} // namespace zanvo
