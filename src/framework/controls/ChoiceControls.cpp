/*
 * Provides two combo boxes, one for integer-valued choices and one for free text, that tell their
 * listeners about the user's picks. Committed comes from QComboBox::activated, which the user's
 * action raises, so SetValue, SetChoices and SetItems stay silent. The list setters skip an
 * unchanged list. Otherwise they read the current value, clear, refill and put the value back, in
 * that order. The choice list does its own painting, so that ShownText and the screen agree on the
 * cut text.
 */
#include "framework/controls/ChoiceControls.h"

#include "framework/controls/NumberEdit.h"
#include "framework/look/Icons.h"

#include <QContextMenuEvent>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace zanvo {

namespace {

constexpr int kVisibleItems = 20;
constexpr int kNarrowestTextCombo = 10;
constexpr int kNarrowestListWidth = 90;
// Between the icon and the text of the field, as the styles draw it.
constexpr int kIconGap = 4;
constexpr int kTextInset = 1;

} // namespace

void CComboboxButton::contextMenuEvent(QContextMenuEvent* event)
{
    event->ignore();
}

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
    // A hint of 240 pixels becomes 90, while one of 60 stays 60.
    const QSize hint = QComboBox::minimumSizeHint();
    return {std::min(hint.width(), kNarrowestListWidth), hint.height()};
}

QString CComboboxButton::ShownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QString text = currentIndex() < 0 ? placeholderText() : option.currentText;
    QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The edit field includes the icon, so its width and the gap come off before the text is
    // measured.
    if (!option.currentIcon.isNull())
        field.setLeft(field.left() + option.iconSize.width() + kIconGap);
    return option.fontMetrics.elidedText(text, Qt::ElideRight, field.width() - 2 * kTextInset);
}

// A name of the user's own, such as that of a library fill, can be wider than a list made to line up with others.
void CComboboxButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
    option.currentText = ShownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void CComboboxButton::SetChoices(const Choices& choices)
{
    if (choices == m_choices)
        return;
    // Read before clear, which drops the item that holds the value.
    const std::optional<int> value = Value();
    m_choices = choices;
    // The items are made afresh, so choices turned off by SetChoiceEnabled come back enabled.
    clear();
    for (const Choice& choice : m_choices) {
        addItem(Icon(choice.icon), choice.text, choice.value);
        setItemData(count() - 1, choice.tip, Qt::ToolTipRole);
    }
    // Set even when it is -1, because filling an empty combo box can select its first item.
    setCurrentIndex(value ? findData(*value) : -1);
}

void CComboboxButton::SetChoiceEnabled(int value, bool enabled)
{
    // A value that is not offered gives row -1, for which the model has no item, so nothing
    // happens. The cast relies on the model that QComboBox creates by default.
    if (QStandardItem* item = static_cast<QStandardItemModel*>(model())->item(findData(value)))
        item->setEnabled(enabled);
}

std::optional<int> CComboboxButton::Value() const
{
    return currentIndex() < 0 ? std::nullopt : std::optional(currentData().toInt());
}

void CComboboxButton::SetValue(std::optional<int> value)
{
    // An unknown value and no value both end at index -1, so the placeholder is what tells them
    // apart on screen.
    setPlaceholderText(value ? u" "_qs : kMixedText);
    setCurrentIndex(value ? findData(*value) : -1);
}

TextCombo::TextCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // Typed text stays in the field and is not added to the list.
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
    // Clearing the list also clears the edit field, so the text is saved first.
    const QString text = Value();
    m_items = items;
    clear();
    addItems(items);
    SetValue(text);
}

void TextCombo::SetValue(const QString& text)
{
    // The index goes first because changing it overwrites the edit field. Text outside the list
    // gives -1, which empties the field, and the next step writes the text into it.
    if (const int index = findText(text); index != currentIndex())
        setCurrentIndex(index);
    if (text != currentText())
        setEditText(text);
}

} // namespace zanvo
