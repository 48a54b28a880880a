#pragma once

#include "framework/commands/CommandMap.h"
#include "model/symbol/ScriptState.h"
#include "panels/TextPropPage.h"
#include "panels/script/dialogs/ActionSubDlg.h"
#include "platform/Settings.h"
#include "stage/workspace/Observers.h"

#include <QPointer>

#include <memory>

class QLabel;
class QSplitter;
class QToolButton;

namespace zanvo {

class CActionObj;
class CActionTree;
class CEventList;
class CEventObj;
class CEventScriptDlg;
class CMenuButton;
class CZanvoObj;

// What the Script panel keeps in the section "ScriptPanel".
inline constexpr Option<int> kOptionScriptSplitter{u"ScriptPanel", u"SplitterExpertVertical", -1};
inline constexpr Option<bool> kOptionScriptOutlineShown{u"ScriptPanel", u"ExpertSplitterMode", true};
inline constexpr Option<bool> kOptionScriptAssistShown{u"ScriptPanel", u"MuggleMode", false};
// The stored splitter position is a share of the panel's width in these units.
constexpr int kSplitterUnits = 16384;

// The Script panel: the script of the selected object or frame as text, with an outline of the objects that carry
// scripts at the left and, above, the dialog of the statement under the caret. A change in that dialog becomes
// script text at once and replaces the statement's text in the editor.
class CActionPage : public CTextPropPage, public StatementDialogOwner, private ActiveMovieObserver {
public:
    static constexpr int kMinimumPaneWidth = 100;
    static constexpr int kMinimumEditorHeight = 100;
    static constexpr int kSplitterWidth = 5;

    CActionPage();
    ~CActionPage() override;

    // The statement that the assist pane's dialog edits: a copy read from the text under the caret, or null.
    CActionObj* GetEditedStatement() const override;
    // The event selected under the edited object, which the event dialogs edit.
    CEventObj* GetCurrentEvent() const override;
    CSymbolObj* GetScriptObject() const override;
    // Puts the edited statement's script text in place of the text it was read from, in one undo step when asked.
    void ApplyStatementEdit(bool recordUndo) override;
    // Reads the statement under the caret again and shows its dialog.
    void RebuildAssistPane();
    // Moves the caret to the text of an event of the edited object.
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
    CActionSubDlg* GetCurrentSubDialog() const { return m_dialog; }
    ScriptRange GetStatementRange() const { return m_statementRange; }
    QString GetCaption() const;

    bool IsOutlineShown() const { return m_outlineShown; }
    bool IsAssistShown() const { return m_assistShown; }
    void SetOutlineShown(bool shown);
    void SetAssistShown(bool shown);
    // The outline's share of the panel's width; negative while none has been chosen.
    double GetSplitterFraction() const { return m_splitterFraction; }
    // As a stored setting would; out-of-range values move nothing.
    void MoveSplitter(int units);

    void UpdateFromSelection() override;
    void ApplyChange() override;
    bool CanEditSelection() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void LoadControls();
    void UpdateEnabling();
    void DropTemporaryStatement();
    void DestroyDialog();
    void ReadStatementAtCaret(CSymbolObj& object);
    void ShowDialogFor(const CZanvoObj* object);
    void Layout();
    void ApplySplitterFraction();
    void ToggleErrorHighlighting();
    void SaveSettings() const;
    bool DocumentAllowsScriptEdits() const;
    bool CanEditScript() const;

    void OnScriptChanged(CSymbolObj& object) override;
    void OnAskScriptSelection(const CSymbolObj& object, std::optional<ScriptRange>& selection) override;
    void OnScriptSelectionSet(CSymbolObj& object, const ScriptRange& range) override;
    void OnShowInScript(CZanvoObj& object) override;
    void OnMovieReplacing() override;

    bool m_outlineShown = true;
    bool m_assistShown = false;
    double m_splitterFraction = -1;
    bool m_busy = false;
    bool m_applyingSplitter = false;

    CommandMap m_commands{this};
    CMenuButton* m_addButton = nullptr;
    QToolButton* m_outlineCheck = nullptr;
    QToolButton* m_assistCheck = nullptr;
    QToolButton* m_errorsCheck = nullptr;
    QToolButton* m_settingsButton = nullptr;
    QWidget* m_buttonRow = nullptr;
    QLabel* m_caption = nullptr;
    QWidget* m_assistArea = nullptr;
    QSplitter* m_splitter = nullptr;
    CActionTree* m_tree = nullptr;
    CEventScriptDlg* m_editorDlg = nullptr;
    QPointer<CActionSubDlg> m_dialog;
    StatementDialogFactory m_dialogFactory = nullptr;

    // What the assist pane edits: a list under the edited object with one event and at most one statement.
    std::unique_ptr<CEventList> m_tempEvents;
    CEventObj* m_tempEvent = nullptr;
    ScriptRange m_statementRange{-1, -1};
};

} // namespace zanvo
