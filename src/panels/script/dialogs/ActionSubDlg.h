#pragma once

#include "framework/script/ScriptCheck.h"
#include "panels/pages/SubDlg.h"

#include <initializer_list>
#include <string_view>

namespace zanvo {

class CActionObj;
class CEventObj;
class CMenuButton;
class CSymbolObj;
class CZanvoObj;

// What the statement and event dialogs need of the panel that shows them. The panel owns the statement being edited;
// a dialog reaches it through here on every use and keeps none of the answers.
class StatementDialogOwner {
public:
    // The statement under the caret, parsed into an object of its own; null for none.
    virtual CActionObj* GetEditedStatement() const = 0;
    // The event that holds the caret; null for none.
    virtual CEventObj* GetCurrentEvent() const = 0;
    // The object whose script is shown.
    virtual CSymbolObj* GetScriptObject() const = 0;
    // Writes the edited statement's script text over its old text in the editor.
    virtual void ApplyStatementEdit(bool recordUndo) = 0;

protected:
    ~StatementDialogOwner() = default;
};

// The base of the dialogs that the script panel shows above its editor for the statement or event under the caret.
// They have no OK: a value is applied as soon as the author leaves it, and the dialog then shows the statement as it
// reads back from the new script text.
class CActionSubDlg : public CSubDlg, public ScriptCheckContext {
    Q_OBJECT

public:
    explicit CActionSubDlg(StatementDialogOwner* owner = nullptr, QWidget* parent = nullptr);

    StatementDialogOwner* GetOwner() const { return m_owner; }
    void SetOwner(StatementDialogOwner* owner) { m_owner = owner; }

    // Each is null without an owner.
    CActionObj* GetStatement() const;
    CEventObj* GetEvent() const;
    CSymbolObj* GetScriptObject() const;
    // The script fields of the dialog belong to the script object.
    const void* GetCheckedObject() const override { return GetScriptObject(); }
    QString CheckAsEventScript(const QString& text) const override;
    // Lets the owner put the statement's new text into the script.
    void ApplyToScript(bool recordUndo);

    // Shows the statement's values; while they are being applied, only notes that this is wanted.
    void Load() override;
    bool UpdateFromStatement();
    // Takes what has been typed; true when the statement changed.
    virtual bool StoreToStatement(bool recordUndo);
    // Applies what has been typed, then shows the statement as it has become. False when nothing was shown anew.
    bool ApplyAndUpdate();

    // The frame labels of the timeline that the statement addresses, into the button's items.
    static void CollectTargetNames(CMenuButton& button, const CActionObj* statement);
    // The frame labels that a timeline declares, in the order of its scripts.
    static void CollectDeclaredNames(CMenuButton& button, const CZanvoObj* timeline);

protected:
    // Copies the statement's values into the dialog's controls.
    virtual void LoadFromStatement() {}
    // Whether Tab is left to the dialog even where it has a single field.
    virtual bool KeepsTabKey() const { return false; }
    // A writing step calls this before it changes the statement.
    void EndDirectEditing() const;
    // The flag of the store step that is running; true for a commit that a form starts by itself.
    bool RecordsUndo() const { return m_recordUndo; }

    bool focusNextPrevChild(bool next) override;

private:
    int CountTabStops() const;

    StatementDialogOwner* m_owner;
    bool m_applying = false;
    bool m_updatePending = false;
    bool m_recordUndo = true;
    bool m_formsWatched = false;
};

// Stands in the assist pane for a statement or event that has nothing to set.
class CActionNoOptionsDlg : public CActionSubDlg {
    Q_OBJECT

public:
    using CActionSubDlg::CActionSubDlg;
};

// Makes the dialog of one class. The same function stands for the same dialog class.
using StatementDialogFactory = CActionSubDlg* (*)(StatementDialogOwner* owner, QWidget* parent);

template <class Dialog>
CActionSubDlg* NewStatementDialog(StatementDialogOwner* owner, QWidget* parent)
{
    return new Dialog(owner, parent);
}

// The dialog of a statement or event class, by the name that the class is stored under; null for a class without
// one, for which the assist pane stays empty.
StatementDialogFactory FindStatementDialog(std::string_view className);
StatementDialogFactory FindDialogFor(const CZanvoObj& object);

// Each file of dialogs registers the classes that its dialogs edit, at file scope.
struct StatementDialogRegistration {
    StatementDialogRegistration(std::initializer_list<std::string_view> classNames, StatementDialogFactory factory);
};

} // namespace zanvo
