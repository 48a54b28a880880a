#include "framework/controls/ChoiceControls.h"

#include "framework/controls/NumberEdit.h"
#include "framework/look/Icons.h"

#include <QStandardItemModel>

namespace zanvo {

namespace {

constexpr int kVisibleItems = 20;
constexpr int kNarrowestTextCombo = 10;
constexpr int kNarrowestListWidth = 90;

} // namespace

CComboboxButton::CComboboxButton(const Choices& choices, QWidget* parent) : QComboBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMaxVisibleItems(kVisibleItems);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    SetChoices(choices);
    connect(this, &QComboBox::activated, this, &CComboboxButton::Committed);
}

// One long choice must not keep a panel from being made narrow.
QSize CComboboxButton::minimumSizeHint() const
{
    const QSize hint = QComboBox::minimumSizeHint();
    return {std::min(hint.width(), kNarrowestListWidth), hint.height()};
}

void CComboboxButton::SetChoices(const Choices& choices)
{
    if (choices == m_choices)
        return;
    const std::optional<int> value = Value();
    m_choices = choices;
    clear();
    for (const Choice& choice : m_choices) {
        addItem(Icon(choice.icon), choice.text, choice.value);
        setItemData(count() - 1, choice.tip, Qt::ToolTipRole);
    }
    setCurrentIndex(value ? findData(*value) : -1);
}

void CComboboxButton::SetChoiceEnabled(int value, bool enabled)
{
    if (QStandardItem* item = static_cast<QStandardItemModel*>(model())->item(findData(value)))
        item->setEnabled(enabled);
}

std::optional<int> CComboboxButton::Value() const
{
    return currentIndex() < 0 ? std::nullopt : std::optional(currentData().toInt());
}

void CComboboxButton::SetValue(std::optional<int> value)
{
    setPlaceholderText(value ? u" "_qs : kMixedText);
    setCurrentIndex(value ? findData(*value) : -1);
}

TextCombo::TextCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(NoInsert);
    setCompleter(nullptr);
    setFocusPolicy(Qt::StrongFocus);
    setMaxVisibleItems(kVisibleItems);
    setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(kNarrowestTextCombo);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QComboBox::activated, this, &TextCombo::Committed);
}

void TextCombo::SetItems(const QStringList& items)
{
    if (items == m_items)
        return;
    const QString text = Value();
    m_items = items;
    clear();
    addItems(items);
    SetValue(text);
}

void TextCombo::SetValue(const QString& text)
{
    if (const int index = findText(text); index != currentIndex())
        setCurrentIndex(index);
    if (text != currentText())
        setEditText(text);
}

} // namespace zanvo
