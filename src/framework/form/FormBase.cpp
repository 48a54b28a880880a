/*
 * Keeps the edits of a form apart from the values they change, with the struct type hidden behind
 * the create, copy and equal functions of m_type. m_loaded is what was last read, m_edits the
 * changes taken since then, and m_values the result of replaying them. A commit gathers the
 * controls' pending edits, checks the outcome and hands them to TakeEdits, which writes them at
 * once or keeps them until Apply. After writing, everything is read and shown again. m_busy holds
 * off the handlers while controls are filled, a warning is open or objects are written.
 */
#include "framework/form/FormBase.h"

#include "framework/FrameworkHost.h"
#include "framework/dialogs/HostLayout.h"
#include "framework/script/EditPopup.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QScopedValueRollback>

namespace zanvo {

using form_detail::Edit;
using form_detail::Typed;

FormBase::FormBase(QWidget* parent, ValueType type)
    : QWidget(parent), m_type(type), m_layout(*this), m_loaded(type.create()), m_values(type.create())
{
    if (parent)
        AddToHost(*parent, this);
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, &FormBase::OnFocusChanged);
}

FormBase::~FormBase()
{
    // The widget gives up the focus after these members are gone.
    disconnect(m_focusWatch);
    if (m_formulaPopup)
        m_formulaPopup->Finish(true);
    // A control that outlives these members could otherwise still send events or signals into
    // them.
    for (const Item& item : m_items) {
        item.control->removeEventFilter(this);
        item.control->disconnect(this);
    }
}

void FormBase::NextColumn()
{
    EndSection();
    m_layout.NextColumn();
}

void FormBase::EndColumns()
{
    EndSection();
    m_layout.EndColumns();
}

// Only marks the form. The source is first asked when something needs the values, so it may be set
// before the rows are added.
void FormBase::SetSource(Source source)
{
    m_source = std::move(source);
    m_needsLoad = true;
}

void FormBase::AddStoredField(Edit load, std::function<void(const void*, const void*)> save)
{
    m_storedFields.push_back({std::move(load), std::move(save)});
    m_needsLoad = true;
}

// Drops all edits. While a load is still due nothing is shown, because Load will show these values
// itself.
void FormBase::ReplaceValues(ErasedValues values)
{
    Q_ASSERT_X(!m_source.objects, "Form::SetValues", "this form reads its values itself");
    m_loaded = std::move(values);
    m_edits.clear();
    m_values = m_type.copy(m_loaded.get());
    if (!m_needsLoad)
        ShowValues(Typed::Replace);
}

const void* FormBase::CurrentValues()
{
    EnsureLoaded();
    return m_values.get();
}

// Asked anew each time, since in Automatic mode the answer depends on the window that holds the
// form now.
bool FormBase::AppliesAtOnce() const
{
    if (m_applyMode == ApplyMode::Automatic)
        return !qobject_cast<const QDialog*>(window());
    return m_applyMode == ApplyMode::AtOnce;
}

// A form without a source has no selection to miss, so only m_editableIf can make it read-only.
bool FormBase::IsEditable() const
{
    return (!m_source.objects || !m_loadedObjects.empty()) && (!m_editableIf || m_editableIf());
}

void FormBase::EnsureLoaded()
{
    if (m_needsLoad)
        Load();
}

void FormBase::Load()
{
    // Writing refreshes the panels, this one among them; it is loaded again when the writing is over.
    if (m_busy)
        return;
    // Copied before ReadValues replaces the list. Half-typed text is kept only if the same objects
    // are still selected.
    const std::vector<void*> previousObjects = m_loadedObjects;
    const bool wasLoaded = !std::exchange(m_needsLoad, false);
    ReadValues();
    ShowValues(wasLoaded && m_loadedObjects == previousObjects ? Typed::Keep : Typed::Replace);
}

// The copy function stands for the struct type. Values are copied, not shared, because stored
// fields load straight into m_loaded.
void FormBase::CopyValuesFrom(const FormBase& other)
{
    Q_ASSERT_X(m_type.copy == other.m_type.copy, "FormBase::CopyValuesFrom", "the forms hold different values");
    if (m_busy || &other == this || m_type.copy != other.m_type.copy)
        return;
    m_loadedObjects = other.m_loadedObjects;
    m_loaded = m_type.copy(other.m_loaded.get());
    m_others.clear();
    for (const ErasedValues& values : other.m_others)
        m_others.push_back(m_type.copy(values.get()));
    m_edits = other.m_edits;
    m_values = m_type.copy(other.m_values.get());
    m_needsLoad = false;
    ShowValues(Typed::Replace);
}

// Unapplied edits survive a refresh by being replayed on the fresh values. If a pending edit sets
// the width to 7 and the object's height has meanwhile become 3, m_values gets width 7 and height
// 3.
void FormBase::ReadValues()
{
    m_others.clear();
    if (m_source.objects) {
        const std::vector<void*> objects = m_source.objects();
        // Edits made for another selection must not reach the new one.
        if (std::exchange(m_loadedObjects, objects) != objects)
            m_edits.clear();
        m_loaded = m_type.create();
        if (!m_loadedObjects.empty())
            m_source.read(m_loadedObjects.front(), m_loaded.get());
        // Starts at 1 because the first object is already in m_loaded. Without showMixed m_others
        // stays empty.
        for (std::size_t i = 1; m_source.showMixed && i < m_loadedObjects.size(); ++i) {
            const ErasedValues other = m_type.create();
            m_source.read(m_loadedObjects[i], other.get());
            m_others.push_back(Edited(other.get(), m_edits));
        }
    }
    // Comes after the object is read, since that reading replaces the whole struct.
    for (const StoredField& field : m_storedFields)
        field.load(m_loaded.get());
    m_values = Edited(m_loaded.get(), m_edits);
}

void FormBase::ShowValues(Typed typed)
{
    // Filling a control may emit its signals, which must not count as user input. The rollback
    // restores the former value, so a nested call does not end an outer busy state.
    const QScopedValueRollback busy(m_busy, true);
    for (const Item& item : m_items) {
        for (const auto& onShow : item.onShow)
            onShow(m_values.get());
        if (item.binding)
            item.binding->Show(m_values.get(), m_others, typed);
    }
    ApplyRules(m_values.get());
}

// `values` may be m_values or a temporary copy that includes what is being typed.
void FormBase::ApplyRules(const void* values)
{
    const QScopedValueRollback busy(m_busy, true);
    const bool editable = IsEditable();
    const bool formulasOn = AreFormulasOn();
    for (const Item& item : m_items) {
        // With formulas on, a field that has a formula ignores its enabledIf rules: it is usable
        // only while the formula text is empty.
        const bool followsFormula = formulasOn && item.formula;
        const bool enabled = followsFormula ? item.formula->get(values).isEmpty() : item.IsEnabled(values);
        // Widgets without a visibility rule are left alone, so that hiding done elsewhere is not
        // undone here.
        const bool hasVisibilityRule = !item.visibleIf.empty() || (item.section && !item.section->visibleIf.empty());
        for (QWidget* widget : item.Widgets()) {
            bool shown = enabled;
            if (widget == item.label && !item.labelEnabledIf.empty())
                shown = item.IsLabelEnabled(values);
            else if (widget == item.unit && !item.unitEnabledIf.empty())
                shown = item.IsUnitEnabled(values);
            widget->setEnabled((editable || item.usableWhenReadOnly) && shown);
            if (hasVisibilityRule)
                widget->setVisible(item.IsVisible(values));
        }
    }
    const bool acceptable = !m_acceptIf || m_acceptIf(values);
    if (std::exchange(m_acceptable, acceptable) != acceptable)
        emit AcceptableChanged();
}

// Each edit carries its own consequences, so that it can be replayed on any object. The
// consequences then compare with that object's values from just before the edit.
std::vector<Edit> FormBase::PendingEdits() const
{
    std::vector<Edit> edits;
    for (const Item& item : m_items) {
        const Edit edit = item.binding ? item.binding->PendingEdit() : Edit();
        if (!edit)
            continue;
        edits.push_back([edit, copy = m_type.copy, consequences = item.onChange](void* values) {
            const ErasedValues before = copy(values);
            edit(values);
            for (const auto& consequence : consequences)
                consequence(values, before.get());
        });
    }
    return edits;
}

// Works on a copy. Edits run in the order they were made, so a later one sees the results of the
// earlier ones.
FormBase::ErasedValues FormBase::Edited(const void* values, const std::vector<Edit>& edits) const
{
    ErasedValues edited = m_type.copy(values);
    for (const Edit& edit : edits)
        edit(edited.get());
    return edited;
}

FormBase::Problem FormBase::FindProblem(const void* values)
{
    for (Item& item : m_items) {
        // Visibility is judged relative to this form, so fields are still checked when the form
        // itself sits on a hidden page.
        if (!item.binding || !item.control->isEnabledTo(this) || !item.control->isVisibleTo(this))
            continue;
        QString message = item.binding->Error();
        // A page must stay usable when an object already holds a value that it would refuse.
        if (message.isEmpty() && item.check && (!AppliesAtOnce() || item.binding->PendingEdit()))
            message = item.check(values);
        if (!message.isEmpty())
            return {&item, message};
    }
    return {};
}

// Stays busy while the warning is open and the focus moves, or the loss of focus would commit the
// same bad text again. The form may be gone when the warning closes. One that applies at once then
// goes back to the stored values.
void FormBase::Report(const Problem& problem)
{
    const QPointer<FormBase> alive = this;
    m_busy = true;
    ShowWarning(problem.message);
    if (!alive)
        return;
    if (!AppliesAtOnce())
        problem.item->control->setFocus(Qt::TabFocusReason);
    m_busy = false;
    if (AppliesAtOnce()) {
        ReadValues();
        ShowValues(Typed::Replace);
    }
}

bool FormBase::Commit()
{
    if (m_busy)
        return true;
    EnsureLoaded();
    const std::vector<Edit> edits = PendingEdits();
    // Checked on a temporary copy, so a refused commit adds nothing to m_edits.
    if (const Problem problem = FindProblem(Edited(m_values.get(), edits).get()); problem.item) {
        Report(problem);
        return false;
    }
    TakeEdits(edits, Typed::Replace);
    return true;
}

void FormBase::OnControlCommitted()
{
    if (m_busy)
        return;
    if (AppliesAtOnce()) {
        Commit();
        return;
    }
    // A dialog complains on OK only, so that Cancel can always be reached. Until then a bad text stays.
    TakeEdits(PendingEdits(), Typed::KeepUnreadable);
}

// Takes this one edit and not what is typed in other fields. That text is kept in a form that
// holds its edits, but writing at once replaces it.
void FormBase::MakeEdit(Edit edit)
{
    EnsureLoaded();
    TakeEdits({std::move(edit)}, Typed::Keep);
}

void FormBase::TakeEdits(const std::vector<Edit>& edits, Typed typed)
{
    if (edits.empty() || !IsEditable()) {
        ShowValues(typed);
        return;
    }
    m_edits.insert(m_edits.end(), edits.begin(), edits.end());
    m_values = Edited(m_values.get(), edits);
    // The other objects follow too, so that mixed fields settle: values 3 and 5 both become 4
    // after an edit to 4, and no longer differ.
    for (ErasedValues& other : m_others)
        other = Edited(other.get(), edits);

    const QPointer<FormBase> alive = this;
    if (AppliesAtOnce())
        WriteEdits();
    else
        ShowValues(typed);
    if (alive)
        emit Changed();
}

bool FormBase::Apply()
{
    const QPointer<FormBase> alive = this;
    if (!Commit())
        return false;
    if (alive && !m_busy && HasUnappliedChanges())
        WriteEdits();
    return true;
}

void FormBase::WriteEdits()
{
    // Taken out of m_edits before the values are read again. An edit that adds 1 turns 4 into 5;
    // replayed on the 5 just written, it would show 6.
    const std::vector<Edit> edits = std::exchange(m_edits, {});
    const QPointer<FormBase> alive = this;
    m_busy = true;
    // Must come before WriteObjects, which may destroy this form and its values.
    bool written = SaveStoredFields();
    if (m_source.objects) {
        // The call stands first in the condition so that it runs even when `written` is already
        // true.
        written = WriteObjects(edits) || written;
    } else {
        // Without objects m_loaded is itself the store, so it is compared first and then moved on
        // to the new values.
        written = !m_type.equal(m_values.get(), m_loaded.get());
        m_loaded = m_type.copy(m_values.get());
    }
    if (!alive)
        return;
    m_busy = false;
    ReadValues();
    ShowValues(Typed::Replace);
    if (written)
        emit Applied();
}

bool FormBase::SaveStoredFields()
{
    for (const StoredField& field : m_storedFields)
        field.save(m_values.get(), m_loaded.get());
    return !m_storedFields.empty() && !m_type.equal(m_values.get(), m_loaded.get());
}

bool FormBase::WriteObjects(const std::vector<Edit>& edits)
{
    struct Change {
        void* object;
        ErasedValues before;
        ErasedValues after;
    };

    // Writing may replace this page, so nothing of it is used once the writing has begun.
    const Source source = m_source;
    const std::vector<void*> objects = source.objects();
    // The selection has changed since it was loaded, so the edits are not meant for these objects.
    if (objects != m_loadedObjects)
        return false;

    // Edits are replayed on each object's own values: an edit of the width to 4 turns (3, 1) and
    // (5, 2) into (4, 1) and (4, 2). All results are ready before the first write, and objects
    // that stay equal are left out.
    std::vector<Change> changes;
    for (void* object : objects) {
        const ErasedValues before = m_type.create();
        source.read(object, before.get());
        const ErasedValues after = Edited(before.get(), edits);
        if (!m_type.equal(before.get(), after.get()))
            changes.push_back({object, before, after});
    }
    if (changes.empty())
        return false;

    const auto batch = Host().BeginUpdate(static_cast<bool>(source.recordUndo));
    // Recorded before the first write and for the whole selection, not only for the objects that
    // change.
    if (source.recordUndo && (!source.session || source.session->Begin(objects)))
        source.recordUndo(objects);
    for (const Change& change : changes)
        source.write(change.object, change.after.get(), change.before.get());
    return true;
}

void FormBase::OnTextEdited()
{
    if (m_busy)
        return;
    // Lets the rules follow the typing before anything is committed. The edited copy is thrown
    // away and m_values stays as it is.
    if (!AppliesAtOnce())
        ApplyRules(Edited(m_values.get(), PendingEdits()).get());
    emit TextEdited();
}

void FormBase::OnFocusChanged(QWidget* previous)
{
    if (m_busy || m_needsLoad || !previous || !isAncestorOf(previous))
        return;
    // Leaving an untouched field must not commit, as that would write or refresh for nothing.
    const bool touched = std::ranges::any_of(m_items, [](const Item& item) {
        return item.binding && (item.binding->PendingEdit() || !item.binding->Error().isEmpty());
    });
    if (!touched)
        return;
    const QPointer<FormBase> alive = this;
    m_committingOnFocusLoss = true;
    OnControlCommitted();
    if (alive)
        m_committingOnFocusLoss = false;
}

void FormBase::EditFormula(Item& item)
{
    // The selection may change while the popup is open; its text is then dropped. Trimming turns a
    // blank text into an empty one, which ApplyRules takes as no formula.
    const auto finished = [this, set = item.formula->set, objects = m_loadedObjects](const QString& text) {
        if (objects == m_loadedObjects)
            MakeEdit([set, text](void* values) { set(values, text.trimmed()); });
    };
    m_formulaPopup = CXEditPopup::Open(*item.control, item.formula->get(m_values.get()), finished);
    m_formulaPopup->installEventFilter(this);
}

bool FormBase::event(QEvent* event)
{
    // Loads late, when the form is about to appear, so that rows and rules added after
    // construction are included.
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show)
        EnsureLoaded();
    return QWidget::event(event);
}

bool FormBase::eventFilter(QObject* watched, QEvent* event)
{
    // The popup is no item's control, so it is handled before the search through m_items.
    if (event->type() == QEvent::ContextMenu && m_formulaPopup && watched == m_formulaPopup) {
        m_formulaPopup->ShowInsertMenu();
        return true;
    }
    if (event->type() != QEvent::ContextMenu || !AreFormulasOn() || !IsEditable() || !isEnabled())
        return false;
    const auto item = std::ranges::find(m_items, watched, &Item::control);
    if (item == m_items.end() || !item->formula)
        return false;
    EditFormula(*item);
    event->accept();
    return true;
}

void FormBase::keyPressEvent(QKeyEvent* event)
{
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, which is therefore ignored; Ctrl+Enter is passed
    // on. In a dialog the key also goes on, so that it can reach the default button.
    if (isEnter && !(event->modifiers() & ~Qt::KeypadModifier) && AppliesAtOnce())
        Commit();
    else
        QWidget::keyPressEvent(event);
}

QList<FormBase*> FormsIn(const QWidget& root)
{
    QList<FormBase*> forms = root.findChildren<FormBase*>();
    // findChildren also goes into child windows. Forms in another dialog are left out, while those
    // in other kinds of window stay.
    forms.removeIf([&root](const FormBase* form) {
        return form->window() != root.window() && qobject_cast<const QDialog*>(form->window());
    });
    return forms;
}

namespace {

// One form's change may rebuild the pages that hold the others.
bool ForEachForm(const QWidget& root, bool (FormBase::*operation)())
{
    const QList<FormBase*> forms = FormsIn(root);
    const std::vector<QPointer<FormBase>> watched(forms.begin(), forms.end());
    // Stops at the first form that refuses. A form destroyed along the way counts as done.
    return std::ranges::all_of(watched, [operation](FormBase* form) { return !form || (form->*operation)(); });
}

} // namespace

void LoadForms(const QWidget& root)
{
    for (FormBase* form : FormsIn(root))
        form->Load();
}

bool CommitForms(const QWidget& root)
{
    return ForEachForm(root, &FormBase::Commit);
}

bool ApplyForms(const QWidget& root)
{
    // All forms commit before any is applied, so a refusal in the last one keeps the held edits of
    // the first from being written.
    return CommitForms(root) && ForEachForm(root, &FormBase::Apply);
}

} // namespace zanvo
