#pragma once

#include "framework/controls/Choice.h"
#include "framework/controls/FlatControls.h"
#include "framework/form/FormItem.h"
#include "framework/form/FormLayout.h"

#include <QPointer>
#include <QWidget>

#include <deque>

namespace zanvo {

class CXEditPopup;

// Joins the changes made to one selection into one undo step, across all the forms that share it.
class UndoSession {
public:
    // The next change gets a step of its own. Call it when the undo history has moved for another reason.
    void Reset() { m_objects.clear(); }
    // True for the first change to these objects.
    bool Begin(const std::vector<void*>& objects) { return std::exchange(m_objects, objects) != objects; }

private:
    std::vector<void*> m_objects;
};

// The part of a form that does not depend on the type of its values.
class FormBase : public QWidget {
    Q_OBJECT

public:
    enum class ApplyMode {
        // On OK inside a dialog, at once anywhere else.
        Automatic,
        AtOnce,
        OnRequest,
    };

    ~FormBase() override;

    void SetApplyMode(ApplyMode mode) { m_applyMode = mode; }
    // While the condition is false, the whole form is disabled and writes nothing.
    void EditableIf(std::function<bool()> condition) { m_editableIf = std::move(condition); }
    // While the condition holds, a right click on a field with a formula edits the formula.
    void FormulasIf(std::function<bool()> condition) { m_formulasIf = std::move(condition); }

    // Reads the values again and shows them. Never writes.
    void Load();
    // Shows what another form of the same values shows, with what is waiting to be written there, as if it had been
    // loaded here. Never writes.
    void CopyValuesFrom(const FormBase& other);
    // Takes what has been typed, as Enter does. False, after telling the user, when something cannot be taken.
    bool Commit();
    // Commits, and writes the changes that are waiting for OK.
    bool Apply();
    bool HasUnappliedChanges() const { return !m_edits.empty(); }
    // True while a control that has lost the keyboard focus is committed: the focus is where the user moved it.
    bool IsCommittingOnFocusLoss() const { return m_committingOnFocusLoss; }
    // False while the condition given to AcceptIf does not hold.
    bool IsAcceptable() const { return m_acceptable; }

    // The next item goes on the row of the last one.
    void Beside() { m_layout.Beside(); }
    // The next row is subordinate to the one above.
    void Indent() { m_layout.Indent(); }
    // What follows goes into a new column at the right, until EndColumns.
    void NextColumn();
    void EndColumns();
    // Until EndTable, each item takes the next cell of the row begun with TableRow.
    void BeginTable(const QStringList& headings = {}) { m_layout.BeginTable(headings); }
    void SkipCell() { m_layout.SkipCell(); }
    // A thin line across the table, between groups of its rows.
    void TableDivider() { m_layout.TableDivider(); }
    void EndTable() { m_layout.EndTable(); }
    // What follows is no longer under the rules of the last section.
    void EndSection() { m_section = nullptr; }

signals:
    // The user changed a value.
    void Changed();
    // The user is typing into a field, whose text becomes a value when the field is left.
    void TextEdited();
    // A change was written.
    void Applied();
    void AcceptableChanged();

protected:
    using Item = form_detail::FormItem;
    using ErasedValues = form_detail::Values;
    template <class T>
    using Access = form_detail::Access<T>;

    struct ValueType {
        ErasedValues (*create)();
        ErasedValues (*copy)(const void*);
        bool (*equal)(const void*, const void*);
    };

    struct Source {
        std::function<std::vector<void*>()> objects;
        std::function<void(void* object, void* values)> read;
        std::function<void(void* object, const void* values, const void* before)> write;
        std::function<void(const std::vector<void*>&)> recordUndo;
        UndoSession* session = nullptr;
        bool showMixed = false;
    };

    FormBase(QWidget* parent, ValueType type);

    void SetSource(Source source);
    void ReplaceValues(ErasedValues values);
    const void* CurrentValues();
    void MakeEdit(form_detail::Edit edit);
    void SetAcceptCondition(form_detail::Condition condition) { m_acceptIf = std::move(condition); }

    void AddStoredField(form_detail::Edit load, std::function<void(const void* values, const void* before)> save);
    Item& AddItem(const QString& label, QWidget* control, bool spansLabelColumn = false);
    Item& AddSectionItem(const QString& title);
    Item& AddTableRowItem(const QString& label);
    Item& AddNoteItem(const QString& label, const QString& text);
    Item& AddButtonItem(QAbstractButton* button, std::function<void()> run);
    Item& AddCheckItem(QAbstractButton* button, Access<bool> access);
    Item& AddNumberItem(const QString& label, Access<double> access, bool wholeNumbers);
    Item& AddSliderItem(const QString& label, Access<int> access, int minimum, int maximum);
    Item& AddLineItem(const QString& label, Access<QString> access);
    Item& AddListItem(const QString& label, Access<int> access, const Choices& choices);
    Item& AddRadiosItem(const QString& label, Access<int> access, const Choices& choices, RadioGroup::Style style);

    template <class T>
    void Bind(Item& item, Access<T> access, typename form_detail::TypedBinding<T>::Control control)
    {
        item.binding = std::make_unique<form_detail::TypedBinding<T>>(std::move(access), std::move(control));
    }
    void OnControlCommitted();
    void OnTextEdited();

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Problem {
        Item* item = nullptr;
        QString message;
    };

    struct StoredField {
        form_detail::Edit load;
        std::function<void(const void* values, const void* before)> save;
    };

    bool AppliesAtOnce() const;
    bool IsEditable() const;
    bool AreFormulasOn() const { return m_formulasIf && m_formulasIf(); }
    void EnsureLoaded();
    void ReadValues();
    void ShowValues(form_detail::Typed typed);
    void ApplyRules(const void* values);
    void OnFocusChanged(QWidget* previous);
    std::vector<form_detail::Edit> PendingEdits() const;
    ErasedValues Edited(const void* values, const std::vector<form_detail::Edit>& edits) const;
    Problem FindProblem(const void* values);
    void Report(const Problem& problem);
    void TakeEdits(const std::vector<form_detail::Edit>& edits, form_detail::Typed typed);
    void WriteEdits();
    bool WriteObjects(const std::vector<form_detail::Edit>& edits);
    bool SaveStoredFields();
    void EditFormula(Item& item);

    ValueType m_type;
    Source m_source;
    form_detail::FormLayout m_layout;
    std::deque<Item> m_items;
    std::vector<StoredField> m_storedFields;
    const Item* m_section = nullptr;
    ApplyMode m_applyMode = ApplyMode::Automatic;
    std::function<bool()> m_editableIf;
    std::function<bool()> m_formulasIf;
    form_detail::Condition m_acceptIf;
    QMetaObject::Connection m_focusWatch;
    bool m_committingOnFocusLoss = false;
    QPointer<CXEditPopup> m_formulaPopup;

    // Only compared with the current selection, never followed: the objects may be gone.
    std::vector<void*> m_loadedObjects;
    ErasedValues m_loaded;
    ErasedValues m_values;
    // The values of the other selected objects, when mixed fields are shown.
    std::vector<ErasedValues> m_others;
    std::vector<form_detail::Edit> m_edits;
    bool m_needsLoad = true;
    bool m_busy = false;
    bool m_acceptable = true;
};

// The same for every form inside `root`, not counting those of dialogs that it has opened.
QList<FormBase*> FormsIn(const QWidget& root);
void LoadForms(const QWidget& root);
bool CommitForms(const QWidget& root);
bool ApplyForms(const QWidget& root);

} // namespace zanvo
