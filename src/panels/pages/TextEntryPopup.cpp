#include "panels/pages/TextEntryPopup.h"

#include "framework/window/Placement.h"
#include "platform/Options.h"
#include "platform/StringTable.h"
#include "platform/names/ScriptText.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyleHints>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TEXT_POPUP_TITLE, 5146, "Enter Text", "输入文本");
ZANVO_TEXT(IDS_TEXT_POPUP_AUTO_UPDATE, 0, "Update the stage as you type", "自动更新场景");
ZANVO_TEXT(IDS_TEXT_POPUP_APPLY, 12321, "Apply", "应用");
ZANVO_TEXT(IDS_TEXT_POPUP_CLOSE, 0, "Close", "关闭");

constexpr Option<bool> kAutoUpdate{u"TextPopup", u"UpD", false};
constexpr Option<int> kLeft{u"TextPopup", u"L", 0};
constexpr Option<int> kTop{u"TextPopup", u"T", 0};
constexpr Option<int> kRight{u"TextPopup", u"R", 0};
constexpr Option<int> kBottom{u"TextPopup", u"B", 0};
constexpr int kMaxGrowthPercent = 500;

} // namespace

TextEntryPopupDialog::TextEntryPopupDialog(QWidget* owner)
    : CXDialog(IDS_TEXT_POPUP_TITLE, owner, {}),
      m_edit(new QPlainTextEdit),
      m_autoUpdate(new QCheckBox(IDS_TEXT_POPUP_AUTO_UPDATE))
{
    setModal(false);
    setWindowFlag(Qt::Tool);
    setObjectName("textEntry");
    m_edit->setObjectName("text");
    m_autoUpdate->setObjectName("autoUpdate");
    m_autoUpdate->setChecked(kAutoUpdate.Get());
    AddWidget(m_edit);
    AddWidget(m_autoUpdate);
    m_apply = AddButton(IDS_TEXT_POPUP_APPLY, [this] { ApplyText(); });
    m_apply->setObjectName("apply");
    m_apply->setDefault(true);
    AddButton(IDS_TEXT_POPUP_CLOSE, [this] { close(); })->setObjectName("close");
    SetResizable(kMaxGrowthPercent, kMaxGrowthPercent);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_autoUpdate->isChecked())
            ApplyText();
    });
    connect(m_edit, &QPlainTextEdit::textChanged, this, &TextEntryPopupDialog::OnTextChanged);
    connect(m_autoUpdate, &QCheckBox::toggled, this, [this](bool on) {
        m_timer.stop();
        UpdateControls();
        if (on)
            ApplyText();
    });
    connect(qApp, &QApplication::focusChanged, this, &TextEntryPopupDialog::OnFocusChanged);
    UpdateControls();
}

TextEntryPopupDialog::~TextEntryPopupDialog()
{
    // The focus moves while the window goes.
    disconnect(qApp, nullptr, this, nullptr);
    kAutoUpdate.Set(m_autoUpdate->isChecked());
}

void TextEntryPopupDialog::Attach(Receiver receiver, const QString& text)
{
    const bool wasAttached = static_cast<bool>(m_receiver);
    m_receiver = std::move(receiver);
    if (wasAttached != static_cast<bool>(m_receiver) || text != GetText())
        FillEdit(text);
    UpdateControls();
}

void TextEntryPopupDialog::ApplyText()
{
    m_timer.stop();
    if (m_receiver)
        m_receiver(GetText());
}

QString TextEntryPopupDialog::GetText() const
{
    return CrLfToCr(m_edit->toPlainText()).replace(u'\n', u'\r');
}

void TextEntryPopupDialog::FillEdit(const QString& text)
{
    m_filling = true;
    m_edit->setPlainText(CrLfToCr(text).replace(u'\r', u'\n'));
    m_filling = false;
}

void TextEntryPopupDialog::OnTextChanged()
{
    m_timer.stop();
    if (!m_filling && m_autoUpdate->isChecked())
        m_timer.start(QGuiApplication::styleHints()->mouseDoubleClickInterval() / 2);
}

void TextEntryPopupDialog::OnFocusChanged(QWidget* old, QWidget* now)
{
    // Clicking a control of the window keeps the text; going elsewhere hands it over.
    if (old == m_edit && now && !isAncestorOf(now))
        ApplyText();
}

void TextEntryPopupDialog::UpdateControls()
{
    const bool attached = static_cast<bool>(m_receiver);
    m_edit->setEnabled(attached);
    m_autoUpdate->setEnabled(attached);
    m_apply->setEnabled(attached && !m_autoUpdate->isChecked());
}

// The close box, Escape and the Close button hand the text over before the window goes.
void TextEntryPopupDialog::done(int)
{
    ApplyText();
    kAutoUpdate.Set(m_autoUpdate->isChecked());
    Close();
}

void TextEntryPopupDialog::Close()
{
    m_timer.stop();
    // The keys go back to the window that owns this one. Most window managers do that themselves; without one they
    // would reach no window at all, and the main window's shortcuts would wait for a click.
    const bool wasActive = isActiveWindow();
    CXDialog::done(QDialog::Rejected);
    if (QWidget* owner = parentWidget(); owner && wasActive)
        owner->window()->activateWindow();
    // Told even while detached: the page keeps the window open in its own state until it hears otherwise.
    emit Closed();
}

void TextEntryPopupDialog::OnInitDialog()
{
    // It may grow, but not shrink below the size of its contents.
    setMinimumSize(sizeHint());
}

void TextEntryPopupDialog::showEvent(QShowEvent* event)
{
    CXDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // A place that lies wholly on the work area is taken again; any other gives way to the default one, which is kept.
    const QRect stored(QPoint(kLeft.Get(), kTop.Get()), QPoint(kRight.Get(), kBottom.Get()));
    if (!stored.isEmpty() && GetDesktopRect(stored.center()).contains(stored))
        setGeometry(stored);
    else
        StorePlace();
    activateWindow();
    m_edit->setFocus();
    m_edit->moveCursor(QTextCursor::Start);
}

void TextEntryPopupDialog::moveEvent(QMoveEvent* event)
{
    CXDialog::moveEvent(event);
    StorePlace();
}

void TextEntryPopupDialog::resizeEvent(QResizeEvent* event)
{
    CXDialog::resizeEvent(event);
    StorePlace();
}

void TextEntryPopupDialog::StorePlace()
{
    if (!isVisible())
        return;
    const QRect place = geometry();
    kLeft.Set(place.left());
    kTop.Set(place.top());
    kRight.Set(place.right());
    kBottom.Set(place.bottom());
}

} // namespace zanvo
