/*
 * Provides the common base of the panes that edit a single script statement, and the registry that
 * finds the pane for a statement by its runtime class name. A pane asks its owner for the
 * statement, loads its forms in UpdateFromStatement and commits them in StoreToStatement.
 * ApplyAndUpdate joins the two: updates asked for during the store are only noted, and one reload
 * follows at the end. Committing a form may destroy the pane, so the code checks that it still
 * exists before it touches members again.
 */
#include "panels/script/dialogs/ActionSubDlg.h"

#include "framework/controls/MenuButton.h"
#include "framework/form/FormBase.h"
#include "framework/script/ScriptEdit.h"
#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/ScriptEditBatch.h"
#include "model/symbol/SymbolObj.h"
#include "script/ScriptErrors.h"
#include "statements/ActionObj.h"
#include "statements/events/EventObj.h"
#include "statements/events/EventParser.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <map>

namespace zanvo {

namespace {

// An apply that starts while another runs, in this dialog or in any other, would store half-applied values.
bool g_applyRunning = false;

// Created on first use, because registration objects in several source files run before main in no
// fixed order among files. The keys are views, so registered names must live as long as the
// program, as string literals do.
std::map<std::string_view, StatementDialogFactory>& Registry()
{
    static std::map<std::string_view, StatementDialogFactory> registry;
    return registry;
}

// These statements have nothing to set and share one pane.
const StatementDialogRegistration kNoOptions({"CActionBreak", "CActionCloseBlock", "CActionContinue", "CActionDefault",
                                              "CActionDo", "CActionFinally", "CActionStopDrag", "CActionStopSounds",
                                              "CActionTry", "CEventLoad", "CEventChanged"},
                                             NewStatementDialog<CActionNoOptionsDlg>);

} // namespace

// A name registered twice keeps the factory registered last.
StatementDialogRegistration::StatementDialogRegistration(std::initializer_list<std::string_view> classNames,
                                                         StatementDialogFactory factory)
{
    for (std::string_view name : classNames)
        Registry()[name] = factory;
}

StatementDialogFactory FindStatementDialog(std::string_view className)
{
    const auto found = Registry().find(className);
    return found == Registry().end() ? nullptr : found->second;
}

// Gives null both for an object without a class record and for a class that has no pane.
StatementDialogFactory FindDialogFor(const CZanvoObj& object)
{
    const CRuntimeClass* record = object.GetRuntimeClass();
    return record ? FindStatementDialog(record->name) : nullptr;
}

CActionSubDlg::CActionSubDlg(StatementDialogOwner* owner, QWidget* parent) : m_owner(owner)
{
    setParent(parent);
}

CActionObj* CActionSubDlg::GetStatement() const
{
    return m_owner ? m_owner->GetEditedStatement() : nullptr;
}

CEventObj* CActionSubDlg::GetEvent() const
{
    return m_owner ? m_owner->GetCurrentEvent() : nullptr;
}

CSymbolObj* CActionSubDlg::GetScriptObject() const
{
    return m_owner ? m_owner->GetScriptObject() : nullptr;
}

// An empty result means that the text parses. The message is fetched right after the failed parse,
// before another one could replace it.
QString CActionSubDlg::CheckAsEventScript(const QString& text) const
{
    return ParseScriptText(text, GetScriptObject()) ? QString() : GetScriptError().message;
}

void CActionSubDlg::ApplyToScript(bool recordUndo)
{
    if (m_owner)
        m_owner->ApplyStatementEdit(recordUndo);
}

void CActionSubDlg::EndDirectEditing() const
{
    if (const CSymbolObj* object = GetScriptObject()) {
        if (CDocObj* movie = object->GetDocObj())
            movie->EndDirectEditing();
    }
}

void CActionSubDlg::Load()
{
    UpdateFromStatement();
}

bool CActionSubDlg::UpdateFromStatement()
{
    // Noted before the test below, so a call refused during an apply is still remembered and
    // ApplyAndUpdate can make up for it.
    m_updatePending = true;
    if (m_applying)
        return false;
    // Runs once, at the first load. The base constructor would be too early, since derived panes
    // create their fields only after it has finished.
    if (!std::exchange(m_formsWatched, true)) {
        for (auto* edit : findChildren<CXNoColourEditForScript*>())
            edit->SetCheckContext(this);
        for (auto* combo : findChildren<CXComboBoxForScript*>())
            combo->SetCheckContext(this);
        for (FormBase* form : FormsIn(*this)) {
            // A change that a form writes by itself is followed by the same reload as an apply.
            form->SetApplyMode(FormBase::ApplyMode::AtOnce);
            connect(form, &FormBase::Applied, this, [this] {
                if (!m_applying)
                    UpdateFromStatement();
            });
        }
    }
    LoadFromStatement();
    CSubDlg::Load();
    return true;
}

bool CActionSubDlg::StoreToStatement(bool recordUndo)
{
    EndDirectEditing();
    // The flag holds for this call only and is put back at the end, so nested stores each keep
    // their own value.
    const bool previous = std::exchange(m_recordUndo, recordUndo);
    bool stored = false;
    const QPointer<CActionSubDlg> alive = this;
    for (FormBase* form : FormsIn(*this)) {
        const QPointer<FormBase> formAlive = form;
        // The forms report through a signal whether they wrote anything. The lambda refers to a
        // local variable, so the connection must not outlast this call.
        const auto connection = connect(form, &FormBase::Applied, [&stored] { stored = true; });
        form->Commit();
        if (!alive)
            return stored;
        if (formAlive)
            disconnect(connection);
    }
    m_recordUndo = previous;
    return stored;
}

bool CActionSubDlg::ApplyAndUpdate()
{
    // The flag is shared by all panes, so an apply set off by another one, for example through a
    // change of focus, is dropped.
    if (g_applyRunning)
        return false;
    m_updatePending = false;
    const QPointer<CActionSubDlg> alive = this;
    const QPointer<QWidget> focus = QApplication::focusWidget();
    {
        const bool wasApplying = std::exchange(m_applying, true);
        const bool wasRunning = std::exchange(g_applyRunning, true);
        StoreToStatement(true);
        // Reset before the test for a destroyed pane: the flag is global, and left set it would
        // block each later apply in every pane. The member flag can be restored only if the pane
        // survives.
        g_applyRunning = wasRunning;
        if (!alive)
            return false;
        // With m_applying still set this only notes that an update is due; the real load runs
        // below, once the flag is restored.
        UpdateFromStatement();
        m_applying = wasApplying;
    }
    bool shown = false;
    if (m_updatePending)
        shown = UpdateFromStatement();
    m_updatePending = false;
    // The reload may have moved the focus or disabled the field, so the focus returns only to a
    // widget that still exists and can take it.
    if (focus && isAncestorOf(focus) && focus->isEnabled() && focus->isVisible())
        focus->setFocus();
    return shown;
}

// Stops at two, as the caller only asks whether there are fewer. A lone editable combo box counts
// as one, although its line edit is a child widget too.
int CActionSubDlg::CountTabStops() const
{
    int count = 0;
    for (const QWidget* child : findChildren<QWidget*>()) {
        if (!child->isEnabled() || !child->isVisibleTo(this) || !(child->focusPolicy() & Qt::TabFocus))
            continue;
        if (qobject_cast<const QLabel*>(child))
            continue;
        // The edit part of a combo box is the combo box's own.
        if (qobject_cast<const QLineEdit*>(child) && qobject_cast<const QComboBox*>(child->parentWidget()))
            continue;
        if (++count == 2)
            break;
    }
    return count;
}

bool CActionSubDlg::focusNextPrevChild(bool next)
{
    // With one field, Tab is the author's way of saying the value is done; the focus has nowhere to go.
    if (!KeepsTabKey() && CountTabStops() < 2) {
        // Queued so that the key event is finished first, because the apply may destroy this pane.
        // Qt drops the call if the pane is gone by then.
        QMetaObject::invokeMethod(this, &CActionSubDlg::ApplyAndUpdate, Qt::QueuedConnection);
        return true;
    }
    return CSubDlg::focusNextPrevChild(next);
}

void CActionSubDlg::CollectTargetNames(CMenuButton& button, const CActionObj* statement)
{
    if (!statement)
        return;
    const CZanvoObj* host = statement->GetScriptHost();
    // Names come from the timeline that the statement's target path leads to, or from the host's
    // own when the statement itself names the target. A path that leads nowhere adds nothing.
    if (host && !statement->NamesTarget())
        host = host->FindByTargetPath(statement->GetTargetPath());
    if (host)
        CollectDeclaredNames(button, host->FindTimelineAncestor());
}

void CActionSubDlg::CollectDeclaredNames(CMenuButton& button, const CZanvoObj* timeline)
{
    // A cast of null gives null, so a missing timeline and one that is not a scene both leave the
    // menu as it is.
    const auto* scene = dynamic_cast<const CSceneObj*>(timeline);
    if (!scene)
        return;
    if (scene->GetOptions().labelScene)
        button.AddItem(scene->GetQuotedName());
    const CScriptEditBatch batch(scene);
    for (const CEventObj* event : scene->GetEventList().ChildrenOf<CEventObj>()) {
        for (const QString& label : event->ScanLabels().labels)
            button.AddItem(label);
    }
}

} // namespace zanvo
