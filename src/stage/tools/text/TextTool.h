#pragma once

#include "stage/select/OverridableTool.h"
#include "stage/tools/FigureDrag.h"

#include <QRect>

namespace zanvo {

class CTextObj;

// Makes texts with a click or by dragging out a box, and edits them where they stand.
class CTextTool : public OverridableTool {
public:
    void OnActivateTool() override;
    void OnDeactivateTool() override;
    void ResetTool() override;
    virtual QString GetToolName() const { return QStringLiteral("TextTool"); }
    bool WantsTabKey() const override { return GetEditedText() != nullptr; }
    std::optional<QRect> GetCaretRect() const override;
    void SetComposedText(const QString& text) override { m_composed = text; }

    // The text of the active movie that has the caret, as long as it is selected.
    static CTextObj* GetEditedText();
    // Characters that follow one another share an undo step.
    bool InsertCharacter(const QString& characters);
    void EndTextEditing();

protected:
    void OnPress(ToolView& view, const MouseInput& mouse) override;
    bool OnRightClick(ToolView& view, const MouseInput& mouse) override;
    bool OnKeyDown(ToolView& view, const KeyInput& key) override;
    // The object panel goes back to the selection.
    void OnActionDone(ToolView& view) override;
    void OnOwnPress(ToolView& view, const MouseInput& mouse) override;
    void OnOwnClick(ToolView& view, const MouseInput& mouse) override;
    void OnOwnDoubleClick(ToolView& view, const MouseInput& mouse) override;
    void OnOwnBeginDrag(ToolView& view, const MouseInput& mouse) override;
    void OnOwnDrag(ToolView& view, const MouseInput& mouse) override;
    void OnOwnEndDrag(ToolView& view, const MouseInput& mouse) override;
    // The position and the hint come before the select tool's part, which may lend it the mouse.
    void OnHover(ToolView& view, const MouseInput& mouse) override;
    StageCursor OnOwnSetCursor(ToolView& view, const MouseInput& mouse) override;
    bool OnOwnChar(ToolView&, const QString& text) override { return InsertCharacter(text); }
    bool AllowsAutoScroll(ToolView& view) const override;
    void DrawObjectSelection(QPainter& painter, CSymbolObj& object) override;
    void DrawDragFeedback(QPainter& painter, CDocObj& movie) override;

private:
    // What the last press has landed on.
    enum class Target { EmptyStage, Handle, EditedText, OtherText };

    PressHit HitTestTextHandles(const CDocObj& movie, const MouseInput& mouse) const;
    static CTextObj* FindTextAt(const CDocObj& movie, const MouseInput& mouse);
    // The handles it offers on a text: a box that follows its lines is stretched only along them.
    static HandleSet GetTextHandles(const CSymbolObj& object);
    // All four corners of the edited text lie in the view.
    static bool IsEditedTextVisible(const ToolView& view);
    bool CanEdit(const CTextObj& text) const;
    void PressOnText(ToolView& view, const MouseInput& mouse, CTextObj& text);
    // Blinks the caret; always true.
    bool OnCaretTimer();
    // Moves the end of the selection to the pointer; false once the pointer has left the view or come back over the
    // text.
    bool ExtendSelection();
    // Draws the caret and blinks it from now on.
    void RestartCaret();
    // Has the typing style and the text page follow the edited text.
    void RefreshTextPanels();

    // New texts (TextCreation.cpp).
    void DragBox(ToolView& view, const MouseInput& mouse);
    void CreateText(ToolView& view, const MouseInput& mouse);

    // Keys (TextKeys.cpp).
    bool EditByKey(CTextObj& text, const KeyInput& key);

    MemberTimer<CTextTool, &CTextTool::OnCaretTimer> m_caretTimer{*this};
    // Keeps a selection growing while the mouse rests beside the edited field, which scrolls it.
    MemberTimer<CTextTool, &CTextTool::ExtendSelection> m_selectionTimer{*this};
    Target m_target = Target::EmptyStage;
    std::optional<FigureDrag> m_box;
    // Where a double click has selected a word: a further click there, before the double-click time is over,
    // selects the paragraph.
    std::optional<QRect> m_tripleClickArea;
    QString m_composed;
    // The movie's count of changes after the last character, while the next one may join its undo step.
    std::optional<int> m_typingRun;
    // A text has been taken up, by its caret or by a handle, since editing last ended: a click away from it ends the
    // editing rather than making a new text.
    bool m_editing = false;
};

} // namespace zanvo
