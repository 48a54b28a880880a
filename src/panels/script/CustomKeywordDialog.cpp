#include "framework/dialogs/Dialog.h"
#include "framework/window/Placement.h"
#include "panels/script/ScriptPrefsPages.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMoveEvent>
#include <QPushButton>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_KEYWORDS_TITLE, 0, "Custom Keywords");
ZANVO_TEXT(IDS_KEYWORDS_ADD, 2989, "&Add");
ZANVO_TEXT(IDS_KEYWORDS_DELETE, 2990, "&Delete");
ZANVO_TEXT(IDS_KEYWORDS_DELETE_ALL, 3011, "Delete A&ll");
ZANVO_TEXT(IDS_KEYWORDS_SORT, 3042, "&Sort");
ZANVO_TEXT(IDS_KEYWORDS_DUPLICATE, 6226, "Duplicate entries are not allowed");

constexpr QStringView kPlacementSection = u"CSKD";

bool CaseInsensitiveLess(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// The words that the editor colours as keywords besides the language's own, one a row, each edited in place.
class CustomScriptKeywordDialog : public CXDialog {
public:
    explicit CustomScriptKeywordDialog(const QStringList& keywords, QWidget* parent)
        : CXDialog(IDS_KEYWORDS_TITLE, parent)
    {
        SetResizable();
        auto* body = new QWidget;
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins({});
        row->addWidget(m_list, 1);
        auto* buttons = new QVBoxLayout;
        m_add = NewButton(buttons, IDS_KEYWORDS_ADD, [this] { Add(); });
        m_delete = NewButton(buttons, IDS_KEYWORDS_DELETE, [this] { Delete(); });
        m_deleteAll = NewButton(buttons, IDS_KEYWORDS_DELETE_ALL, [this] {
            m_list->clear();
            UpdateButtons();
        });
        NewButton(buttons, IDS_KEYWORDS_SORT, [this] { Fill(Rows()); });
        buttons->addStretch();
        row->addLayout(buttons);
        AddWidget(body);

        connect(m_list, &QListWidget::currentRowChanged, this, &CustomScriptKeywordDialog::UpdateButtons);
        // A new row is checked when its editor closes, whether or not anything was typed; any other when it changes.
        connect(m_list->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
            if (QListWidgetItem* item = std::exchange(m_editing, nullptr))
                QMetaObject::invokeMethod(
                    this, [this, item] { EndEdit(item); }, Qt::QueuedConnection);
        });
        connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
            if (item != m_editing)
                QMetaObject::invokeMethod(
                    this, [this, item] { EndEdit(item); }, Qt::QueuedConnection);
        });
        m_list->installEventFilter(this);
        Fill(keywords);
        RestorePlacement();
    }

    // The non-empty rows as they are shown.
    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < m_list->count(); ++row) {
            if (const QString text = m_list->item(row)->text(); !text.isEmpty())
                rows.append(text);
        }
        return rows;
    }

    QListWidget* List() const { return m_list; }

    void Add()
    {
        const int at = m_list->count() == 0 ? 0 : m_list->currentRow() + 1;
        auto* item = new QListWidgetItem;
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        const QSignalBlocker quiet(m_list);
        m_list->insertItem(at, item);
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
        m_editing = item;
        m_list->editItem(item);
        UpdateButtons();
    }

    void Delete()
    {
        const int row = m_list->currentRow();
        if (row < 0)
            return;
        delete m_list->takeItem(row);
        m_list->setCurrentRow(std::min(row, m_list->count() - 1));
        UpdateButtons();
    }

    // An edit that leaves a row empty removes it, and so does one that repeats another row exactly.
    void EndEdit(QListWidgetItem* item)
    {
        if (m_list->row(item) < 0)
            return;
        const QString text = item->text();
        bool duplicate = false;
        for (int row = 0; row < m_list->count(); ++row)
            duplicate = duplicate || (m_list->item(row) != item && m_list->item(row)->text() == text);
        if (text.isEmpty() || duplicate) {
            const int row = m_list->row(item);
            delete m_list->takeItem(row);
            m_list->setCurrentRow(std::min(row, m_list->count() - 1));
            UpdateButtons();
        }
        if (duplicate && !text.isEmpty())
            ShowWarning(IDS_KEYWORDS_DUPLICATE);
    }

protected:
    // Enter on the last row asks for a new one.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_list && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            const bool atEnd = m_list->count() == 0 || m_list->currentRow() == m_list->count() - 1;
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && atEnd && !m_editing) {
                m_list->setCurrentRow(m_list->count() - 1);
                Add();
                return true;
            }
        }
        return CXDialog::eventFilter(watched, event);
    }

    void moveEvent(QMoveEvent* event) override
    {
        CXDialog::moveEvent(event);
        StorePlacement();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        CXDialog::resizeEvent(event);
        StorePlacement();
    }

    // A rectangle that was not used is replaced by the dialog's own placement at once.
    void showEvent(QShowEvent* event) override
    {
        CXDialog::showEvent(event);
        if (!std::exchange(m_restored, true))
            StorePlacement();
    }

private:
    QPushButton* NewButton(QVBoxLayout* column, const QString& text, std::function<void()> run)
    {
        auto* button = new QPushButton(text);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, std::move(run));
        column->addWidget(button);
        return button;
    }

    void Fill(QStringList keywords)
    {
        std::ranges::stable_sort(keywords, CaseInsensitiveLess);
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        for (const QString& keyword : keywords) {
            auto* item = new QListWidgetItem(keyword, m_list);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
        m_list->setCurrentRow(m_list->count() - 1);
        if (m_list->currentItem())
            m_list->scrollToItem(m_list->currentItem());
        UpdateButtons();
    }

    void UpdateButtons()
    {
        m_delete->setEnabled(m_list->currentRow() >= 0);
        m_deleteAll->setEnabled(m_list->count() > 0);
    }

    void RestorePlacement()
    {
        const QRect stored(QPoint(GetProfileInt(kPlacementSection, u"L"), GetProfileInt(kPlacementSection, u"T")),
                           QPoint(GetProfileInt(kPlacementSection, u"R"), GetProfileInt(kPlacementSection, u"B")));
        m_restored = stored.width() > 1 && stored.height() > 1 && GetDesktopRect(stored.center()).contains(stored);
        if (m_restored)
            setGeometry(stored);
        m_placed = true;
    }

    void StorePlacement()
    {
        if (!m_placed || !isVisible())
            return;
        const QRect frame = geometry();
        WriteProfileInt(kPlacementSection, u"L", frame.left());
        WriteProfileInt(kPlacementSection, u"T", frame.top());
        WriteProfileInt(kPlacementSection, u"R", frame.right());
        WriteProfileInt(kPlacementSection, u"B", frame.bottom());
    }

    QListWidget* m_list = new QListWidget;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_deleteAll = nullptr;
    QListWidgetItem* m_editing = nullptr;
    bool m_placed = false;
    bool m_restored = false;
};

} // namespace

bool EditCustomKeywords(QStringList& keywords, QWidget* parent)
{
    CustomScriptKeywordDialog dialog(keywords, parent);
    if (!dialog.DoModal())
        return false;
    keywords = dialog.Rows();
    return true;
}

} // namespace zanvo
