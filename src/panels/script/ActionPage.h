#pragma once

#include "model/symbol/ScriptState.h"
#include "panels/TextPropPage.h"

#include <QPointer>

#include <memory>

class QLabel;
class QSplitter;
class QToolButton;

namespace zanvo {

class CActionObj;
class CActionSubDlg;
class CActionTree;
class CEventList;
class CEventObj;
class CEventScriptDlg;
class CMenuButton;
class CZanvoObj;

// The Script panel: the script of the selected object or frame as text, with an outline of the objects that carry
// scripts at the left and, above, the dialog of the statement under the caret. A change in that dialog becomes
// script text at once and replaces the statement's text in the editor.
class CActionPage : public CTextPropPage {
public:
    CActionPage();
    ~CActionPage() override;

    // The statement that the assist pane's dialog edits: a copy read from the text under the caret, or null.
    CActionObj* GetEditedStatement() const;
    // The event selected under the edited object, which the event dialogs edit.
    CEventObj* GetCurrentEvent() const;
    // Puts the edited statement's script text in place of the text it was read from, in one undo step when asked.
    void ApplyStatementEdit(bool recordUndo);
    // Reads the statement under the caret again and shows its dialog.
    void RebuildAssistPane();
    // Moves the caret to the text of a statement or event of the edited object.
    void ShowObjectInScript(const CZanvoObj* object);

    // In UTF-16 offsets of the script text, ordered.
    ScriptRange GetEditorSelection() const;
    // Equal ends place the caret.
    void SetEditorSelection(int start, int end, bool focus);
    // The range of the statement under the caret, which the editor may mark; -1, -1 for none.
    void MarkStatementRange(int start, int end);
    void ApplyEditorFont();
    void RefreshEditor();

    // The parts, for the outline, the dialogs and tests; each may be null.
    CEventScriptDlg* GetEditorDlg() const { return m_editorDlg; }
    CActionTree* GetTree() const { return m_tree; }
    CActionSubDlg* GetCurrentSubDialog() const;
    ScriptRange GetStatementRange() const { return m_statementRange; }

    bool IsOutlineShown() const { return m_outlineShown; }
    bool IsAssistShown() const { return m_assistShown; }
    void SetOutlineShown(bool shown);
    void SetAssistShown(bool shown);
    // The outline's share of the panel's width; negative while none has been chosen.
    double GetSplitterFraction() const { return m_splitterFraction; }

    void UpdateFromSelection() override;
    void ApplyChange() override;
    bool CanEditSelection() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void LoadControls();
    void UpdateEnabling();
    void DropTemporaryStatement();
    void DestroyDialog();
    // Reads the statement around the selection start into the temporary event; true when one was made.
    void ReadStatementAtCaret(CSymbolObj& object);
    void ShowDialogFor(const CZanvoObj* object);
    void Layout();
    void OnSplitterMoved();
    void ToggleErrorHighlighting();

    bool m_outlineShown = true;
    bool m_assistShown = false;
    double m_splitterFraction = -1;
    bool m_busy = false;

    CMenuButton* m_addButton = nullptr;
    QToolButton* m_outlineCheck = nullptr;
    QToolButton* m_assistCheck = nullptr;
    QToolButton* m_errorsCheck = nullptr;
    QToolButton* m_settingsButton = nullptr;
    QLabel* m_caption = nullptr;
    QWidget* m_assistArea = nullptr;
    QSplitter* m_splitter = nullptr;
    CActionTree* m_tree = nullptr;
    CEventScriptDlg* m_editorDlg = nullptr;
    QPointer<CActionSubDlg> m_dialog;
    QString m_dialogClass;

    // What the assist pane edits: a list under the edited object with one event and at most one statement.
    std::unique_ptr<CEventList> m_tempEvents;
    CEventObj* m_tempEvent = nullptr;
    ScriptRange m_statementRange{-1, -1};
};

} // namespace zanvo
