/*
 * Builds the items of a form: a control is created, placed by AddItem, tied to the values through
 * Bind and connected to the commit path. TypedBinding calls the functions given to Bind; it reads
 * a control back right after showing a value and takes that reading as untouched. A click, a step
 * or a choice goes to OnControlCommitted, while typing goes to OnTextEdited. The order of calls
 * matters, because an item gets the section that is current when it is added and a place that
 * depends on what came before.
 */
#include "framework/form/FormBase.h"

#include "framework/controls/ChoiceControls.h"
#include "framework/controls/NumberEdit.h"
#include "framework/look/Look.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace zanvo {

namespace {

constexpr int kNarrowestNote = 160;

// The heading has no parent until Place gives it one. Its Expanding width makes Place stretch it
// across the row, and its Fixed height keeps it from taking spare height. The gap above is left
// out in the first row of a column.
QWidget* NewHeading(const QString& title, bool isAtTop)
{
    auto* heading = new QWidget;
    heading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(heading);
    layout->setContentsMargins(0, isAtTop ? 0 : kLabelSpacing, 0, 0);
    layout->setSpacing(kLabelSpacing);
    if (!title.isEmpty()) {
        auto* label = new QLabel(title);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        layout->addWidget(label);
    }
    layout->addWidget(new Divider, 1);
    return heading;
}

} // namespace

FormBase::Item& FormBase::AddItem(const QString& label, QWidget* control, bool spansLabelColumn)
{
    // m_items is a deque, so adding at the end leaves references to earlier items valid. The
    // returned reference, m_section and the section pointers of other items rely on that.
    Item& item = m_items.emplace_back();
    item.control = control;
    item.section = m_section;
    m_layout.Place(item, label, spansLabelColumn);
    control->installEventFilter(this);
    // Items can be added after the form has been loaded, so the new control still has to be
    // filled.
    m_needsLoad = true;
    return item;
}

FormBase::Item& FormBase::AddSectionItem(const QString& title)
{
    // The old section must end before AddItem runs, or the new heading would fall under the rules
    // of the one before. Ending the table puts the heading on a line of its own instead of in a
    // cell.
    EndSection();
    EndTable();
    Item& item = AddItem({}, NewHeading(title, m_layout.IsAtTop()), true);
    m_section = &item;
    return item;
}

FormBase::Item& FormBase::AddTableRowItem(const QString& label)
{
    Item& item = m_items.emplace_back();
    // The row's label itself serves as the control, so that rules can be set for it. The item
    // skips Place and therefore has neither a separate label nor a unit.
    item.control = m_layout.NextTableRow(label);
    item.section = m_section;
    return item;
}

FormBase::Item& FormBase::AddNoteItem(const QString& label, const QString& text)
{
    auto* note = new QLabel(text);
    note->setTextFormat(Qt::PlainText);
    note->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (label.isEmpty() && !text.isEmpty()) {
        // The size hint is taken before word wrap is on, so it is the width of the unwrapped text.
        // A note 90 pixels wide keeps 90 as its minimum, and one of 400 may shrink to 160 and
        // wrap.
        note->setMinimumWidth(std::min(kNarrowestNote, note->sizeHint().width()));
        note->setWordWrap(true);
    }
    return AddItem(label, note, true);
}

FormBase::Item& FormBase::AddButtonItem(QAbstractButton* button, std::function<void()> run)
{
    connect(button, &QAbstractButton::clicked, this, [this, run] {
        // Committing can run code that deletes the form, so the pointer is checked before going
        // on. Values typed elsewhere in the form are committed before the action runs.
        // OnControlCommitted returns no result, so the action runs whatever came of the commit.
        const QPointer<FormBase> alive = this;
        OnControlCommitted();
        if (alive)
            run();
    });
    return AddItem({}, button, true);
}

FormBase::Item& FormBase::AddCheckItem(QAbstractButton* button, Access<bool> access)
{
    Item& item = AddItem({}, button, true);
    auto* box = qobject_cast<QCheckBox*>(button);
    const auto show = [button, box](bool on) {
        if (box)
            box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        else
            button->setChecked(on);
    };
    // A partly checked box reads as empty, which PendingEdit takes as no change, so the differing
    // values stay as they are.
    const auto read = [button, box]() -> std::optional<bool> {
        if (box && box->checkState() == Qt::PartiallyChecked)
            return std::nullopt;
        return button->isChecked();
    };
    // A button that is not a check box has no third state and shows mixed values as off. That
    // reading of false counts as untouched; one click on a checkable button then reads true and
    // becomes an edit.
    const auto showMixed = [button, box] {
        if (box)
            box->setCheckState(Qt::PartiallyChecked);
        else
            button->setChecked(false);
    };
    Bind<bool>(item, std::move(access), {show, read, showMixed});
    // clicked comes from the user and not from setChecked or setCheckState, so showing a value
    // does not commit it.
    connect(button, &QAbstractButton::clicked, this, &FormBase::OnControlCommitted);
    return item;
}

FormBase::Item& FormBase::AddNumberItem(const QString& label, Access<double> access, bool wholeNumbers)
{
    auto* edit = new NumberEdit;
    edit->SetWholeNumbers(wholeNumbers);
    Item& item = AddItem(label, edit);
    // While error returns a text, PendingEdit yields no edit. limit is applied when the edit is
    // made, so the value that is set can differ from the typed one.
    Bind<double>(item, std::move(access),
                 {.show = [edit](double value) { edit->SetValue(value); },
                  .read = [edit] { return edit->TypedValue(); },
                  .showMixed = [edit] { edit->SetValue(kMixedValue); },
                  .limit = [edit](double value) { return edit->Limited(value); },
                  .error = [edit] { return edit->Error(); }});
    connect(edit, &NumberEdit::Stepped, this, &FormBase::OnControlCommitted);
    connect(edit, &NumberEdit::TextEdited, this, &FormBase::OnTextEdited);
    return item;
}

FormBase::Item& FormBase::AddSliderItem(const QString& label, Access<int> access, int minimum, int maximum)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(minimum, maximum);
    // Without tracking, dragging the handle emits valueChanged on release, so one drag gives one
    // commit instead of one for each position passed.
    slider->setTracking(false);
    Item& item = AddItem(label, slider);
    // A handle that the user is holding must not be pulled away by a refresh.
    const auto show = [slider](int value) {
        if (!slider->isSliderDown())
            slider->setValue(value);
    };
    // Without showMixed, the slider shows the form's own value even when other objects differ.
    // QSlider keeps to its range: with 0 to 100, a value of 150 shows as 100, and since 100 is
    // also the untouched reading, it is not written back.
    Bind<int>(item, std::move(access), {show, [slider] { return slider->value(); }});
    connect(slider, &QSlider::valueChanged, this, &FormBase::OnControlCommitted);
    return item;
}

FormBase::Item& FormBase::AddLineItem(const QString& label, Access<QString> access)
{
    auto* edit = new QLineEdit;
    Item& item = AddItem(label, edit, true);
    // setText would move the cursor and drop the selection, so an unchanged text is left alone.
    // For a new text, the cursor goes to the start so that the beginning of a long one is visible.
    const auto show = [edit](const QString& text) {
        if (text == edit->text())
            return;
        edit->setText(text);
        edit->setCursorPosition(0);
    };
    Bind<QString>(item, std::move(access), {show, [edit] { return edit->text(); }, [show] { show(kMixedText); }});
    connect(edit, &QLineEdit::textEdited, this, &FormBase::OnTextEdited);
    return item;
}

FormBase::Item& FormBase::AddListItem(const QString& label, Access<int> access, const Choices& choices)
{
    auto* list = new CComboboxButton(choices);
    Item& item = AddItem(label, list, true);
    // The third function shows a mixed field by passing an empty value. What Value returns after
    // that is the untouched reading, so a list left alone makes no edit.
    Bind<int>(item, std::move(access),
              {[list](int value) { list->SetValue(value); }, [list] { return list->Value(); },
               [list] { list->SetValue(std::nullopt); }});
    connect(list, &CComboboxButton::Committed, this, &FormBase::OnControlCommitted);
    return item;
}

FormBase::Item& FormBase::AddRadiosItem(const QString& label, Access<int> access, const Choices& choices,
                                        RadioGroup::Style style)
{
    auto* group = new RadioGroup(choices, style);
    Item& item = AddItem(label, group, true);
    Bind<int>(item, std::move(access),
              {[group](int value) { group->SetValue(value); }, [group] { return group->Value(); },
               [group] { group->SetValue(std::nullopt); }});
    connect(group, &RadioGroup::Committed, this, &FormBase::OnControlCommitted);
    return item;
}

} // namespace zanvo
