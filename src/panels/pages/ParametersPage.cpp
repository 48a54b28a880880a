/*
 * Lists the component parameters of the edited object as a tree of groups and typed editors, and
 * writes edits back. The page loads the grid from the selection; an editor commits its value to
 * its row, the grid notes the row as edited and emits PropertyChanged, and the page applies the
 * change and reloads. An apply gives the edited object the whole grid, but the other selected
 * objects only the edited rows. The flags m_showing, m_updating and m_applying keep values set by
 * code from counting as edits and keep loading and applying from nesting.
 */
#include "panels/pages/ParametersPage.h"

#include "framework/commands/Menus.h"
#include "framework/dialogs/Dialog.h"
#include "framework/look/Icons.h"
#include "model/DocObj.h"
#include "model/document/ZanvoDoc.h"
#include "model/symbol/SymbolObj.h"
#include "panels/PanelTexts.h"
#include "panels/color/ColorButton.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "script/objects/ZSObjectBase.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/workspace/Panels.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QValidator>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PARAMETERS_PANEL, 5129, "Parameters");
ZANVO_TEXT(IDS_GRID_TRUE, 0, "true");
ZANVO_TEXT(IDS_GRID_FALSE, 0, "false");
ZANVO_TEXT(IDS_UNDO_CHANGE_PROPERTIES, 0, "Change properties for %1");
ZANVO_TEXT(IDS_UNDO_CHANGE_PROPERTY, 0, "Change property for %1");
ZANVO_TEXT(IDS_TIP_EDIT_TEXT, 0, "Edit the whole text");

constexpr QStringView kSettings = u"Settings";
constexpr QStringView kColumnWidth = u"PPColWid";
// Opaque, red 0x7A, green 0xBA, blue 0xFF.
constexpr quint32 kNewColor = 0xFF7ABAFF;
constexpr int kLargeEditLines = 8;
const QColor kGroupBackground(0xF0, 0xF0, 0xF0);
const QColor kGroupText(0x35, 0x35, 0xFD);

using Type = ePropertyType;
using Control = ePropertyControlType;

// Either the type or the control is enough to make a parameter a heading, which has no value and
// no editor.
bool IsGroup(const ComponentParameter& parameter)
{
    return parameter.type == Type::Group || parameter.control == Control::Group;
}

bool HasOptions(const ComponentParameter& parameter)
{
    return parameter.control == Control::List || parameter.control == Control::Combo;
}

// Loading, rebuilding and comparing all skip parameters by this same test; if one of them used
// another, rows and parameters would no longer line up.
bool IsUsable(const ComponentParameter& parameter)
{
    return !parameter.name.isEmpty() && parameter.type != Type::Unknown;
}

// The row's value as the script stores it.
CZSValue RowValue(const ComponentParameter& parameter, const IntRange& range, const CZSValue& stored)
{
    // An undefined number becomes 0, an undefined text becomes empty and an undefined colour
    // becomes kNewColor. Integers are clamped to the range on loading, so a row can differ from
    // what the object stores.
    switch (parameter.type) {
    case Type::Int: return range.Clamp(stored.ToInt());
    case Type::Number: return stored.IsUndefined() ? 0.0 : stored.ToNumber();
    case Type::String: return stored.IsUndefined() ? QString() : stored.ToString();
    case Type::Boolean: return stored.ToBool();
    case Type::Color: return stored.IsUndefined() ? static_cast<int>(kNewColor) : stored.ToInt();
    default: return stored;
    }
}

QString NumberText(double number)
{
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 shows as 0.3.
    return QString::number(number, 'g', 15);
}

CColor ColorOf(const CZSValue& value)
{
    // The value is made unsigned so that shifting the alpha down brings in no sign bits.
    // 0xFF7ABAFF splits into alpha 255, red 122, green 186 and blue 255.
    const auto argb = static_cast<quint32>(value.ToInt());
    return CColor(int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF), int(argb >> 24));
}

int ArgbOf(const CColor& color)
{
    // Packs the channels in the order that ColorOf reads. An alpha of 128 or more sets the top
    // bit, so the result is then negative as an int.
    return static_cast<int>(quint32(color.Alpha()) << 24 | quint32(color.Red()) << 16 | quint32(color.Green()) << 8 |
                            color.Blue());
}

// The first line, and "..." when more text follows.
QString FirstLine(const QString& text)
{
    const qsizetype end = text.indexOf(u'\n');
    if (end < 0)
        return text;
    // The carriage return of a Windows line end is dropped too. A text of "one", a line end and
    // "two" gives "one...", while "one" with nothing but blank lines after it gives "one".
    const QString first = text.left(end).chopped(text.left(end).endsWith(u'\r') ? 1 : 0);
    return text.mid(end).trimmed().isEmpty() ? first : first + u"..."_qs;
}

QString PromptForCell(const QString& prompt)
{
    // A prompt marks a line break with two characters, a backslash and an n. The cell shows the
    // prompt on one line, so the mark becomes a space here and a real line break in the tip.
    return QString(prompt).replace(u"\\n"_qs, u" "_qs);
}

QString PromptForTip(const QString& prompt)
{
    return QString(prompt).replace(u"\\n"_qs, u"\n"_qs);
}

// The whole text of a multi-line value, in a dialog of its own.
bool EditLongText(QWidget* parent, const QString& title, QString& text)
{
    CXDialog dialog(title, parent);
    auto* edit = new QPlainTextEdit(QString(text).replace(u"\r\n"_qs, u"\n"_qs));
    edit->setObjectName("text");
    edit->setMinimumHeight(edit->fontMetrics().lineSpacing() * kLargeEditLines);
    dialog.AddWidget(edit);
    if (!dialog.DoModal())
        return false;
    // The line ends are turned back before the comparison, so a text stored with Windows line ends
    // that was not touched counts as unchanged.
    const QString typed = edit->toPlainText().replace(u"\n"_qs, u"\r\n"_qs);
    if (typed == text)
        return false;
    text = typed;
    return true;
}

// Qt::UserRole itself holds the index of the parameter, so the prompt takes the role after it.
constexpr int kPromptRole = Qt::UserRole + 1;
constexpr int kPromptGap = 2;

// The name in bold, and below it the prompt, cut short with "..." where the cell ends.
class NameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString prompt = index.data(kPromptRole).toString();
        if (prompt.isEmpty())
            return QStyledItemDelegate::paint(painter, option, index);
        // The style draws the cell with its text removed, which keeps the usual background and
        // selection; the two lines of text are then painted over it.
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);
        const QRect text = option.rect.adjusted(3, 1, -3, -1);
        const QFont bold = index.data(Qt::FontRole).value<QFont>();
        const QFontMetrics boldMetrics(bold);
        painter->save();
        painter->setPen(
            option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(bold);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop,
                          boldMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->setFont(option.font);
        painter->drawText(text.adjusted(0, boldMetrics.height() + kPromptGap, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                          option.fontMetrics.elidedText(prompt, Qt::ElideRight, text.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Makes room for two lines, the gap and a margin: a font 16 pixels high needs at least 2 *
        // 16 + 2 + 4 = 38.
        if (!index.data(kPromptRole).toString().isEmpty())
            size.setHeight(std::max(size.height(), 2 * option.fontMetrics.height() + kPromptGap + 4));
        return size;
    }
};

} // namespace

CPropListCtrl::CPropListCtrl()
{
    setItemDelegateForColumn(0, new NameDelegate(this));
    setColumnCount(2);
    setHeaderLabels({IDS_GRID_NAME, IDS_GRID_VALUE});
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(false);
    // Scrolling to the current row opens its group, and a focus that lands in a closed group would undo the close.
    setAutoScroll(false);
    header()->setStretchLastSection(true);
    connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int width) {
        // Until resizeEvent has restored the stored width, changes made by the layout must not
        // overwrite it.
        if (section == 0 && m_widthInitialised)
            WriteProfileInt(kSettings, kColumnWidth, width);
    });
    // Opening or closing a group counts as an edit, because its state is saved in the flags of the
    // parameter. While the grid is being loaded m_showing is set, and the same signals are
    // ignored.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!m_showing)
            NoteEdited(item->data(0, Qt::UserRole).toInt());
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!m_showing)
            NoteEdited(item->data(0, Qt::UserRole).toInt());
    });
}

void CPropListCtrl::Clear()
{
    // The rows point to the tree items that clear() deletes, so they go first; a focus event that
    // arrives meanwhile then finds no row with a dead item.
    m_rows.clear();
    m_edited.clear();
    clear();
}

// Walks the usable parameters in step with the rows. Names, prompts and ranges may differ, since
// ShowParameters can renew them in place; another type, control or grouping needs other widgets or
// another tree.
bool CPropListCtrl::HasSameShape(const std::vector<ComponentParameter>& parameters) const
{
    size_t row = 0;
    for (const ComponentParameter& parameter : parameters) {
        if (!IsUsable(parameter))
            continue;
        if (row >= m_rows.size() || m_rows[row].group != IsGroup(parameter) ||
            HasOptions(m_rows[row].parameter) != HasOptions(parameter) ||
            m_rows[row].parameter.type != parameter.type || m_rows[row].parameter.control != parameter.control)
            return false;
        ++row;
    }
    return row == m_rows.size();
}

void CPropListCtrl::ShowParameters(const CZanvoObj& object)
{
    const QScopedValueRollback showing(m_showing, true);
    const std::vector<ComponentParameter>& parameters = object.GetComponent().parameters;
    if (!HasSameShape(parameters)) {
        Rebuild(object);
    } else {
        const ScriptObjectHandle values = const_cast<CZanvoObj&>(object).GetParameterValues();
        size_t row = 0;
        for (int index = 0; index < std::ssize(parameters); ++index) {
            if (!IsUsable(parameters[index]))
                continue;
            // The row counter moves only for usable parameters, while the index counts them all:
            // when the second of three is unusable, the rows 0 and 1 stand for the parameters 0
            // and 2.
            CProp& shown = m_rows[row++];
            // An editor that is kept keeps the focus, and what is being typed into it.
            const bool sameEditor = shown.parameter == parameters[index];
            shown.index = index;
            shown.parameter = parameters[index];
            shown.range = ParseIntRange(shown.parameter.controlParams);
            shown.options = SplitControlOptions(shown.parameter.controlParams);
            shown.value = RowValue(shown.parameter, shown.range, values->Get(shown.parameter.name, true));
            shown.item->setData(0, Qt::UserRole, index);
            shown.item->setText(0, shown.parameter.name);
            shown.item->setData(0, kPromptRole, PromptForCell(shown.parameter.prompt));
            shown.item->setToolTip(0, PromptForTip(shown.parameter.prompt));
            if (QWidget* editor = itemWidget(shown.item, 1); editor && !shown.group && !sameEditor) {
                // The range, the choices and the object name are set when an editor is made, so a
                // parameter that changed in any respect gets a new editor.
                removeItemWidget(shown.item, 1);
                setItemWidget(shown.item, 1, MakeEditor(shown));
            }
            ShowValue(shown);
        }
    }
    for (CProp& row : m_rows) {
        // Flags of 0 stand for an open group, as they do in DiffersFrom and WriteValuesTo.
        if (row.group)
            row.item->setExpanded(row.parameter.flags == 0);
    }
}

void CPropListCtrl::Rebuild(const CZanvoObj& object)
{
    Clear();
    const std::vector<ComponentParameter>& parameters = object.GetComponent().parameters;
    const ScriptObjectHandle values = const_cast<CZanvoObj&>(object).GetParameterValues();
    m_rows.reserve(parameters.size());
    QTreeWidgetItem* group = nullptr;
    for (int index = 0; index < std::ssize(parameters); ++index) {
        const ComponentParameter& parameter = parameters[index];
        if (!IsUsable(parameter))
            continue;
        CProp& row = m_rows.emplace_back();
        row.index = index;
        row.parameter = parameter;
        row.group = IsGroup(parameter);
        row.range = ParseIntRange(parameter.controlParams);
        row.options = SplitControlOptions(parameter.controlParams);
        row.value = RowValue(parameter, row.range, values->Get(parameter.name, true));
        // Groups do not nest. Each one sits at the top level and takes the rows that follow until
        // the next group; rows before the first group stay at the top level.
        row.item = row.group || !group ? new QTreeWidgetItem(this) : new QTreeWidgetItem(group);
        row.item->setData(0, Qt::UserRole, index);
        const QString prompt = PromptForCell(parameter.prompt);
        row.item->setText(0, parameter.name);
        row.item->setData(0, kPromptRole, prompt);
        row.item->setToolTip(0, PromptForTip(parameter.prompt));
        QFont bold = font();
        bold.setBold(true);
        row.item->setFont(0, bold);
        if (row.group) {
            group = row.item;
            row.item->setFirstColumnSpanned(true);
            for (int column = 0; column < 2; ++column) {
                row.item->setBackground(column, kGroupBackground);
                row.item->setForeground(column, kGroupText);
            }
            continue;
        }
        setItemWidget(row.item, 1, MakeEditor(row));
        // ShowValue finds the editor through the item, so the editor has to be attached first.
        ShowValue(row);
    }
}

QWidget* CPropListCtrl::MakeEditor(CProp& row)
{
    // The handlers below keep the index and look the row up when they run. A rebuild replaces the
    // contents of m_rows, so a captured reference to the row could dangle.
    const int index = row.index;
    const ComponentParameter& parameter = row.parameter;
    QWidget* editor = nullptr;
    // This case comes first, so a parameter with options gets a list whatever its type is.
    if (parameter.type == Type::Boolean || HasOptions(parameter)) {
        auto* list = new QComboBox;
        const bool typed = parameter.type != Type::Boolean && parameter.control == Control::Combo;
        list->setEditable(typed);
        list->addItems(parameter.type == Type::Boolean ? QStringList{IDS_GRID_TRUE, IDS_GRID_FALSE} : row.options);
        const auto commit = [this, index, list] {
            const CProp* shown = RowOf(index);
            if (!shown || m_showing)
                return;
            const QString text = list->currentText();
            switch (shown->parameter.type) {
            case Type::Boolean: Commit(index, text == IDS_GRID_TRUE.Text()); break;
            // Text that is no integer reads as 0 and is then clamped.
            case Type::Int: Commit(index, shown->range.Clamp(text.toInt())); break;
            case Type::Number: Commit(index, text.toDouble()); break;
            default: Commit(index, text);
            }
        };
        // Qt sends activated only for a choice of the user, so the index that ShowValue sets does
        // not come back as a commit.
        connect(list, &QComboBox::activated, this, commit);
        if (typed)
            connect(list->lineEdit(), &QLineEdit::editingFinished, this, commit);
        editor = list;
    } else if (parameter.type == Type::Color) {
        // Only the plain colour control drops the alpha; a colour with another control can be
        // edited with it.
        const bool alpha = parameter.control != Control::Color;
        auto* button = new CColorMenuButton(alpha ? ColorUse::WithAlpha : ColorUse::Opaque);
        button->SetDisplayFlag(alpha);
        connect(button, &DropdownButton::Committed, this,
                [this, index, button] { Commit(index, ArgbOf(button->Value())); });
        editor = button;
    } else if (parameter.type == Type::Int && parameter.control == Control::Spin) {
        auto* spin = new QSpinBox;
        spin->setRange(row.range.min, row.range.max);
        // A step of 0 would leave the arrows without effect, so the least step is 1.
        spin->setSingleStep(std::max(1, row.range.step));
        // Without tracking, typing 120 commits once when the entry is finished, not as 1, 12 and
        // 120, each with its own apply and reload.
        spin->setKeyboardTracking(false);
        connect(spin, &QSpinBox::valueChanged, this, [this, index](int value) {
            if (!m_showing)
                Commit(index, value);
        });
        editor = spin;
    } else if (parameter.type == Type::String && parameter.control == Control::LargeEdit) {
        auto* box = new QWidget;
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins({});
        layout->setSpacing(0);
        auto* shown = new QLineEdit;
        shown->setReadOnly(true);
        auto* more = new QToolButton;
        more->setText(u"..."_qs);
        more->setToolTip(IDS_TIP_EDIT_TEXT);
        layout->addWidget(shown, 1);
        layout->addWidget(more);
        connect(more, &QToolButton::clicked, this, [this, index] {
            const CProp* row = RowOf(index);
            if (!row)
                return;
            // The dialog starts from the value of the row, because the field beside the button
            // shows no more than the first line.
            QString text = row->value.ToString();
            if (EditLongText(this, row->parameter.name, text))
                Commit(index, text);
        });
        editor = box;
    } else {
        auto* edit = new QLineEdit;
        // A number beyond the range is taken and clamped, rather than left typed and never applied.
        if (parameter.type == Type::Int)
            edit->setValidator(new QIntValidator(edit));
        else if (parameter.type == Type::Number)
            edit->setValidator(new QDoubleValidator(edit));
        connect(edit, &QLineEdit::editingFinished, this, [this, index, edit] {
            const CProp* shown = RowOf(index);
            // The signal also comes when a field is left untouched. A stored third shows as
            // 0.333333333333333, and committing that text would replace the exact value with the
            // shortened one.
            if (!shown || m_showing || edit->text() == ShownText(index))
                return;
            switch (shown->parameter.type) {
            case Type::Int: Commit(index, shown->range.Clamp(edit->text().toInt())); break;
            case Type::Number: Commit(index, edit->text().toDouble()); break;
            default: Commit(index, edit->text());
            }
        });
        editor = edit;
    }
    editor->setObjectName(parameter.name);
    // Focus and key events often go to an inner widget, such as the line edit of a combo, so the
    // children are watched as well.
    editor->installEventFilter(this);
    for (QWidget* child : editor->findChildren<QWidget*>())
        child->installEventFilter(this);
    return editor;
}

// Gives the text that the editors display, which a plain field also compares with its own to tell
// whether anything was typed. An unknown index and a group both give an empty text.
QString CPropListCtrl::ShownText(int index) const
{
    const auto found = std::ranges::find(m_rows, index, &CProp::index);
    if (found == m_rows.end() || found->group)
        return {};
    switch (found->parameter.type) {
    case Type::Number: return NumberText(found->value.ToNumber());
    case Type::Boolean: return found->value.ToBool() ? IDS_GRID_TRUE.Text() : IDS_GRID_FALSE.Text();
    // Eight hexadecimal digits with the alpha first, padded with zeros: kNewColor shows as
    // #ff7abaff.
    case Type::Color: return u"#%1"_qs.arg(static_cast<quint32>(found->value.ToInt()), 8, 16, QChar(u'0'));
    case Type::String:
        return found->parameter.control == Control::LargeEdit ? FirstLine(found->value.ToString())
                                                              : found->value.ToString();
    default: return found->value.ToString();
    }
}

void CPropListCtrl::ShowValue(const CProp& row)
{
    // Setting a value makes some editors send their change signals, and the flag stops those from
    // committing. The rollback restores the earlier state, so a call from within ShowParameters
    // leaves the flag set.
    const QScopedValueRollback showing(m_showing, true);
    QWidget* editor = itemWidget(row.item, 1);
    if (!editor)
        return;
    const QString text = ShownText(row.index);
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        const int at = list->findText(text);
        // A value outside the options leaves a fixed list with nothing chosen, while an editable
        // one shows it as typed text.
        if (at >= 0 || !list->isEditable())
            list->setCurrentIndex(at);
        else
            list->setEditText(text);
    } else if (auto* button = dynamic_cast<CColorMenuButton*>(editor)) {
        button->SetValue(ColorOf(row.value));
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->setValue(row.value.ToInt());
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
    } else if (auto* shown = editor->findChild<QLineEdit*>()) {
        // The box of a long text is a plain widget, known only by the field inside it. Spin boxes
        // and editable combos contain a line edit too, so this test has to stay last.
        shown->setText(text);
    }
}

// The pointer is good only until the rows are next cleared or rebuilt.
CProp* CPropListCtrl::RowOf(int index)
{
    const auto found = std::ranges::find(m_rows, index, &CProp::index);
    return found == m_rows.end() ? nullptr : &*found;
}

QWidget* CPropListCtrl::Editor(int index) const
{
    const auto found = std::ranges::find(m_rows, index, &CProp::index);
    return found == m_rows.end() ? nullptr : itemWidget(found->item, 1);
}

void CPropListCtrl::SetRowValue(int index, const CZSValue& value)
{
    // A value set by code gets the same clamping and defaults as a loaded one; groups are left
    // alone.
    if (const CProp* row = RowOf(index); row && !row->group)
        Commit(index, RowValue(row->parameter, row->range, value));
}

void CPropListCtrl::Commit(int index, const CZSValue& value)
{
    CProp* row = RowOf(index);
    if (!row)
        return;
    // An equal value ends here without an apply or an undo step. If a field limited to 100 already
    // holds 100 and 900 is typed, the field just goes back to 100.
    if (row->value == value) {
        // What was typed may differ from the value it came to.
        ShowValue(*row);
        return;
    }
    row->value = value;
    ShowValue(*row);
    // This comes last because the signal makes the page apply and reload the grid, which can
    // rebuild the rows and leave the pointer invalid.
    NoteEdited(index);
}

void CPropListCtrl::MoveToValueRow(int direction)
{
    std::vector<const CProp*> values;
    for (const CProp& row : m_rows) {
        if (!row.group)
            values.push_back(&row);
    }
    if (values.empty())
        return;
    const auto current = std::ranges::find(values, currentItem(), &CProp::item);
    const int count = static_cast<int>(values.size());
    // Without a current value row, moving forward starts at the first and moving back at the last.
    // Adding the count keeps the remainder from going negative: from row 0 of 5, one step back is
    // (0 - 1 + 5) % 5 = 4.
    int next = current == values.end() ? (direction > 0 ? 0 : count - 1)
                                       : (static_cast<int>(current - values.begin()) + direction + count) % count;
    const CProp* target = values[next];
    if (target->item->parent())
        target->item->parent()->setExpanded(true);
    setCurrentItem(target->item);
    // Automatic scrolling is off for this tree, so the row has to be brought into view explicitly.
    scrollToItem(target->item);
    if (QWidget* editor = itemWidget(target->item, 1))
        editor->setFocus(Qt::TabFocusReason);
}

bool CPropListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // The row whose editor gets the focus becomes the current one, which is where
        // MoveToValueRow starts counting.
        for (const CProp& row : m_rows) {
            const QWidget* editor = row.item ? itemWidget(row.item, 1) : nullptr;
            if (editor && (watched == editor || editor->isAncestorOf(qobject_cast<QWidget*>(watched))))
                setCurrentItem(row.item);
        }
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Losing the focus makes a text field finish its edit, so what was typed is committed
            // before another row becomes current.
            if (auto* widget = qobject_cast<QWidget*>(watched))
                widget->clearFocus();
            MoveToValueRow(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier) ? 1 : -1);
            // The key ends here; otherwise Qt would move the focus a second time along its own
            // chain.
            return true;
        }
    }
    return QTreeWidget::eventFilter(watched, event);
}

void CPropListCtrl::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    // Runs once, when the viewport first has a width to halve as the default. The flag is set
    // after the resize, so restoring the width does not store it again.
    if (!m_widthInitialised && viewport()->width() > 0) {
        header()->resizeSection(0, GetProfileInt(kSettings, kColumnWidth, viewport()->width() / 2));
        m_widthInitialised = true;
    }
    // Keeps a strip of the value column in reach: in a viewport 200 pixels wide the names take at
    // most 195.
    const int usable = viewport()->width() - 5;
    if (header()->sectionSize(0) > usable && usable > 0)
        header()->resizeSection(0, usable);
}

bool CPropListCtrl::DiffersFrom(CZanvoObj& object) const
{
    const std::vector<ComponentParameter>& parameters = object.GetComponent().parameters;
    const auto usable = std::ranges::count_if(parameters, IsUsable);
    if (usable != std::ssize(m_rows))
        return true;
    const ScriptObjectHandle values = object.GetParameterValues();
    return std::ranges::any_of(m_rows, [&](const CProp& row) {
        // The number of usable parameters can match while the whole list has become shorter, so
        // the index is checked before it is used.
        if (row.index >= std::ssize(parameters))
            return true;
        // A group differs when its flags and the tree disagree, for example flags of 1, meaning
        // closed, with an open item.
        if (row.group)
            return (parameters[row.index].flags != 0) != !row.item->isExpanded();
        return !(values->Get(row.parameter.name, true) == row.value);
    });
}

void CPropListCtrl::NoteEdited(int index)
{
    // A row is listed once however often it is edited, but the signal goes out each time.
    if (std::ranges::find(m_edited, index) == m_edited.end())
        m_edited.push_back(index);
    emit PropertyChanged(index);
}

std::vector<int> CPropListCtrl::TakeEditedRows()
{
    return std::exchange(m_edited, {});
}

// A null list means all rows. Returns whether anything was written; a read-only object is left
// untouched and gives false.
bool CPropListCtrl::WriteValuesTo(CZanvoObj& object, const std::vector<int>* only) const
{
    if (object.AreParametersReadOnly())
        return false;
    std::vector<ComponentParameter>& parameters = object.GetComponent().parameters;
    const ScriptObjectHandle values = object.GetParameterValues();
    bool changed = false;
    for (const CProp& row : m_rows) {
        if (only && std::ranges::find(*only, row.index) == only->end())
            continue;
        // Another object may hold its parameters in another order or lack some of them, so the
        // match goes by name, and a row without a counterpart is passed over.
        const auto own = std::ranges::find(parameters, row.parameter.name, &ComponentParameter::name);
        if (own == parameters.end())
            continue;
        if (row.group) {
            const quint8 collapsed = row.item->isExpanded() ? 0 : 1;
            if (own->flags != collapsed) {
                own->flags = collapsed;
                changed = true;
            }
        } else if (!(values->Get(row.parameter.name, true) == row.value)) {
            values->SetProperty(row.parameter.name, row.value);
            changed = true;
        }
    }
    // One notification covers all the rows written, and none is sent when every value was already
    // the same.
    if (changed)
        object.NotifyChanged();
    return changed;
}

CPropListPage::CPropListPage() : CTextPropPage(IDS_PARAMETERS_PANEL), m_grid(new CPropListCtrl)
{
    m_grid->setObjectName("grid");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->addWidget(m_grid);
    setFocusProxy(m_grid);
    connect(m_grid, &CPropListCtrl::PropertyChanged, this, [this](int index) {
        // A change that arrives during an apply does not start a second one; its row stays noted
        // for the next apply.
        if (m_applying)
            return;
        ApplyChange();
        UpdateFromSelection();
        // The reload may have replaced the tree items, so the edited row is looked up again by its
        // index.
        for (const CProp& row : m_grid->Rows()) {
            if (row.index == index)
                m_grid->setCurrentItem(row.item);
        }
    });
}

void CPropListPage::UpdateFromSelection()
{
    // The update script may change the movie, which asks the panel to update again.
    if (m_applying || m_updating)
        return;
    const QScopedValueRollback updating(m_updating, true);
    CSymbolObj* object = GetEditedObject();
    if (!object || !object->HasParameters()) {
        m_grid->Clear();
        m_grid->setEnabled(false);
        return;
    }
    {
        // The inner block ends the batch before the grid starts to read the parameters.
        const CDocUpdateBatch batch(object);
        object->BuildScriptScope();
    }
    m_grid->ShowParameters(*object);
    const CSymbolObj* symbol = GetEditedSymbolObj();
    // A locked object still has its values listed; only the editing is switched off.
    m_grid->setEnabled(!object->HasLinkName() && !object->AreParametersReadOnly() &&
                       !(symbol && symbol->AreParametersReadOnly()));
}

bool CPropListPage::HasChanges() const
{
    CSymbolObj* object = GetEditedObject();
    return object && object->HasParameters() && m_grid->DiffersFrom(*object);
}

void CPropListPage::ApplyChange()
{
    // The flag falls when this method returns, which lets the handler of PropertyChanged reload
    // the grid right after it.
    const QScopedValueRollback applying(m_applying, true);
    // The others take what was edited since the last apply, and keep their other values.
    const std::vector<int> edited = m_grid->TakeEditedRows();
    CSymbolObj* object = GetEditedObject();
    CDocObj* movie = object ? object->GetDocObj() : nullptr;
    // The edited rows have been taken by now, so they are dropped when there is nothing to apply.
    if (!object || !movie || !HasChanges())
        return;
    CZanvoObj* container = object->GetParent();
    std::vector<CZanvoObj*> others;
    if (container && container->GetSelection().size() > 1) {
        // An effect or an event among the selection stands for the object that it belongs to.
        for (auto selected = container->GetSelection().rbegin(); selected != container->GetSelection().rend();
             ++selected) {
            CZanvoObj* other = (*selected)->FindSymbolAncestor();
            // Several selected parts can lead to the same object, which is taken once. The edited
            // object is left out because it gets the whole grid below.
            if (other && other != object && std::ranges::find(others, other) == others.end())
                others.push_back(other);
        }
    }
    const CDocUpdateBatch batch(movie);
    const WaitCursor wait;
    // The undo step is recorded before the first write, since it needs the old values. Its text
    // names the object, or the container when several objects change.
    if (others.empty())
        object->RecordUndo(IDS_UNDO_CHANGE_PROPERTY(object->GetDisplayName()));
    else
        object->RecordUndo(IDS_UNDO_CHANGE_PROPERTIES(container->GetDisplayName()));
    for (CZanvoObj* other : others)
        m_grid->WriteValuesTo(*other, &edited);
    m_grid->WriteValuesTo(*object);
    object->UpdateAllViews();
    // The reset may run code that ends the life of the movie, so the weak pointer is made before
    // it and tested after it.
    const WeakPtr<CZanvoObj> alive(movie);
    movie->ResetScriptState();
    if (alive)
        movie->UpdateDocumentViews();
}

void CPropListPage::contextMenuEvent(QContextMenuEvent* event)
{
    const MenuItems items = {ID_HIDE_IN_LAYOUT, ID_LOCK_IN_LAYOUT,   ID_VIEW_AS_OUTLINES,
                             ID_TRACK_AS_MENU,  ID_AUTHOR_COMPONENT, ID_OBJECT_PROPERTIES};
    ShowContextMenu(items, event->globalPos(), this);
}

namespace {
// The constant exists for its initialiser, which registers the panel when the program loads.
const bool kRegistered = RegisterPanel<CPropListPage>(PanelId::Parameters);
} // namespace

} // namespace zanvo
