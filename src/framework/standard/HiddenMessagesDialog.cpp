/*
 * Shows the hideable messages as a list of check boxes, where a tick means that the message
 * appears. Load fills the list from the stored states, ticks change only the list, and Apply
 * writes the differences back. Each row carries its message id, which links the two steps.
 */
#include "framework/standard/HiddenMessagesDialog.h"

#include "platform/HiddenMessages.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_HIDDEN_MESSAGES_TITLE, 0, "Warnings");
ZANVO_TEXT(IDS_HIDDEN_MESSAGES_LABEL, 0, "Warn on the following conditions:");
ZANVO_TEXT(IDS_HIDDEN_MESSAGES_DISABLE_ALL, 0, "&Disable All");
ZANVO_TEXT(IDS_HIDDEN_MESSAGES_ENABLE_ALL, 0, "&Enable All");

constexpr int kHiddenMessagesHelpId = 5914;
constexpr int kMessageIdRole = Qt::UserRole;

} // namespace

HiddenMessagesDialog::HiddenMessagesDialog() : CXPropertyPage(IDS_HIDDEN_MESSAGES_TITLE), m_list(new QListWidget)
{
    SetHelpId(kHiddenMessagesHelpId);
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins({});
    row->addWidget(new QLabel(IDS_HIDDEN_MESSAGES_LABEL), 1);
    const auto addButton = [this, row](const QString& text, Qt::CheckState state) {
        auto* button = new QPushButton(text);
        // Keeps Enter from pressing one of these buttons in place of the dialog's default button.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, state] { SetAll(state); });
        row->addWidget(button);
    };
    addButton(IDS_HIDDEN_MESSAGES_DISABLE_ALL, Qt::Unchecked);
    addButton(IDS_HIDDEN_MESSAGES_ENABLE_ALL, Qt::Checked);
    AddWidget(header);
    m_list->setWordWrap(true);
    AddWidget(m_list);
    connect(m_list, &QListWidget::itemChanged, this, &CXPropertyPage::Modified);
}

void HiddenMessagesDialog::Load()
{
    m_list->clear();
    for (const ListedMessage& message : ListMessages()) {
        // An entry that is not a number gives 0 and is left out below, as is an id without a text.
        const int id = message.entry.toInt();
        const QString text = id != 0 ? LoadResString(id) : QString();
        // The start-up screen is stored among the messages but is no warning; SetStartupScreenOn
        // switches it.
        if (text.isEmpty() || id == IDS_HIDEABLE_STARTUP_SCREEN.id)
            continue;
        auto* item = new QListWidgetItem(text);
        item->setData(kMessageIdRole, id);
        // The item gets its data and its tick before it joins the list, so filling the list sends
        // no itemChanged and does not mark the page as modified.
        item->setCheckState(message.hidden ? Qt::Unchecked : Qt::Checked);
        m_list->addItem(item);
    }
}

void HiddenMessagesDialog::SetAll(Qt::CheckState state)
{
    // Rows whose state really changes send itemChanged, which marks the page as modified; nothing
    // is stored before Apply.
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setCheckState(state);
}

bool HiddenMessagesDialog::Apply()
{
    for (int row = 0; row < m_list->count(); ++row) {
        const int id = m_list->item(row)->data(kMessageIdRole).toInt();
        const bool shown = m_list->item(row)->checkState() == Qt::Checked;
        // A message that stays hidden keeps its remembered answer.
        if (shown != IsMessageShown(id))
            SetMessageState(id, shown ? MessageState::Shown : MessageState::Hidden);
    }
    return true;
}

} // namespace zanvo
