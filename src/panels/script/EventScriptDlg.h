#pragma once

#include "framework/script/ScriptEditCtrl.h"
#include "platform/Object.h"

#include <QTimer>
#include <QWidget>

namespace zanvo {

class CSymbolObj;

// Holds the script editor of the Script panel and keeps its text in step with the shown object's script: typing is
// stored after the double-click time, when the editor is left and before an undo, each time as one undo step.
class CEventScriptDlg : public QWidget {
    Q_OBJECT

public:
    explicit CEventScriptDlg(QWidget* parent = nullptr);

    ScriptEditCtrl& Editor() const { return *m_editor; }
    // The edited object, or for a linked instance the symbol that its link leads to; null for none.
    static CSymbolObj* GetShownObject();
    CSymbolObj* GetLoadedObject() const { return m_loadedFor.Get(); }

    // Shows the object's script where the author left it.
    void UpdateFromStatement();
    // Writes what the editor holds into the object; true when the script text changed.
    bool StoreToStatement(bool recordUndo, bool leaving = false);
    // Whether the assist pane shows a statement; without one the caret selects the object's events.
    void SetShowsStatement(bool shows) { m_showsStatement = shows; }

    EditorRange GetSelection() const { return m_editor->GetSelection(); }
    void SetSelection(int start, int end, bool focus);
    void ScrollRangeIntoView(int start, int end);
    // A caret inside the range moves just behind the first character of the new text when that is shorter.
    void ReplaceRange(int start, int end, const QString& text);
    void MarkStatementRange(int start, int end);
    void Refresh();

signals:
    // The caret has come to rest after a move or a change.
    void CaretSettled();

private:
    bool Store(CSymbolObj& object, bool recordUndo, bool leaving);
    void OnEdited();
    void OnTimer();
    void HandCaretToObject();
    void RememberPosition(CSymbolObj& object);
    void EnableEditor();

    ScriptEditCtrl* m_editor;
    QTimer m_timer;
    WeakPtr<CSymbolObj> m_loadedFor;
    bool m_applying = false;
    bool m_loading = false;
    bool m_showsStatement = false;
    // The author has changed the text since it was last loaded or stored.
    bool m_typedSinceStore = false;
    int m_lastCaret = -1;
};

} // namespace zanvo
