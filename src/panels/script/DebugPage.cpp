/*
 * Shows trace output in a read-only text view and offers the controls of the preview download.
 * Speed, pause and progress live in the shared PreviewDownload: handlers write to it, and its
 * changed callback leads back to UpdateControls, which derives the controls' state from it. The
 * page makes itself the trace display while it lives and withdraws in its destructor. AppendTrace
 * keeps a bounded log beside the view, and the two have to be changed together. Initialisers that
 * run at program start register the panel and the way to open it, before any page exists.
 */
#include "panels/script/DebugPage.h"

#include "framework/controls/FlatControls.h"
#include "framework/controls/MenuButton.h"
#include "framework/controls/NumberEdit.h"
#include "framework/look/Look.h"
#include "framework/look/ToolTips.h"
#include "model/DocObj.h"
#include "platform/StringTable.h"
#include "stage/view/PreviewDownload.h"
#include "stage/workspace/Panels.h"
#include "stage/workspace/Workspace.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_DEBUG_PANEL_TITLE, 7147, "Debug");
ZANVO_TEXT(IDS_DEBUG_SPEED, 2524, "Speed:");
ZANVO_TEXT(IDS_DEBUG_KBPS, 1912, "kb/s");
ZANVO_TEXT(IDS_DEBUG_NO_LIMIT, 33266, "No limit");
ZANVO_TEXT(IDS_DEBUG_CUSTOM, 33263, "Custom");
ZANVO_TEXT(IDS_DEBUG_DIAL_UP, 33264, "Dial-up 56.6 kbit/s");
ZANVO_TEXT(IDS_DEBUG_ISDN, 33265, "ISDN 64 kbit/s");
ZANVO_TEXT(IDS_DEBUG_CABLE, 33262, "Cable 512 kbit/s");
ZANVO_TEXT(IDS_DEBUG_ADSL, 33261, "ADSL 1.5 Mbit/s");
ZANVO_TEXT(IDS_DEBUG_T1, 33267, "T1 3 Mbit/s");
ZANVO_TEXT(IDS_TIP_DEBUG_RESPOND, 1404, "List each statement that the movie runs");
ZANVO_TEXT(IDS_TIP_DEBUG_AUTO_SHOW, 3064, "Display the debug panel when trace output is generated");
ZANVO_TEXT(IDS_TIP_DEBUG_CLEAR, 1405, "Clear the debug output");
ZANVO_TEXT(IDS_TIP_DEBUG_PLAY, 2119, "Go on loading the movie");
ZANVO_TEXT(IDS_TIP_DEBUG_PAUSE, 2117, "Pause loading the movie");
ZANVO_TEXT(IDS_TIP_DEBUG_STOP, 1408, "Stop collecting debug output");
ZANVO_TEXT(IDS_TIP_DEBUG_START, 1407, "Collect debug output");

using Speed = PreviewDownload::Speed;

bool IsMovieOpen()
{
    const CDocObj* movie = PanelContext::GetDocObj();
    // A document without children counts as no open movie, which disables most of the controls.
    return movie && movie->HasChildren();
}

QToolButton* NewButton(QAnyStringView icon, const QString& tip, bool checkable = false)
{
    auto* button = new CFlatButton(icon, tip);
    // The tip doubles as the object name, so changing a text also changes the name by which the
    // button can be found.
    button->setObjectName(tip);
    button->setCheckable(checkable);
    return button;
}

// The variable exists for its initialiser, which installs the opener at start-up. Trace output can
// thus bring up the panel when no page has been made yet.
[[maybe_unused]] const bool kOpenerSet = [] {
    SetTraceDisplayOpener([] { GetWorkspace().ShowPanel(PanelId::Debug); });
    return true;
}();

} // namespace

CDebugPage::CDebugPage() : CTextPropPage(IDS_DEBUG_PANEL_TITLE)
{
    BuildControls();
    PreviewDownload& download = GetPreviewDownload();
    download.customSpeed = ClampCustomSpeed(download.customSpeed);
    // Set after BuildControls, because UpdateControls uses the widgets made there.
    download.changed = [this] { UpdateControls(); };
    SetTraceDisplay(this);
    UpdateControls();
}

CDebugPage::~CDebugPage()
{
    // The callback holds a plain pointer to this page and would be left dangling if it stayed.
    GetPreviewDownload().changed = nullptr;
    SetTraceDisplay(nullptr);
}

void CDebugPage::BuildControls()
{
    m_speedMenu = new CMenuButton;
    m_speedMenu->SetShowSelection(true);
    // The order must match the values of Speed, since menu positions are cast to that type and
    // back.
    const ResString* const speeds[] = {&IDS_DEBUG_NO_LIMIT, &IDS_DEBUG_CUSTOM, &IDS_DEBUG_DIAL_UP, &IDS_DEBUG_ISDN,
                                       &IDS_DEBUG_CABLE,    &IDS_DEBUG_ADSL,   &IDS_DEBUG_T1};
    for (const ResString* speed : speeds)
        m_speedMenu->AddItem(*speed);
    m_speedMenu->SelectByPosition(static_cast<int>(GetPreviewDownload().speed));
    m_speedLabel = new QLabel(IDS_DEBUG_SPEED);
    m_customSpeed = new NumberEdit;
    m_customSpeed->SetRange(kMinCustomSpeed, kMaxCustomSpeed);
    m_customSpeed->SetValue(ClampCustomSpeed(GetPreviewDownload().customSpeed));
    m_unitLabel = new QLabel(IDS_DEBUG_KBPS);
    m_progress = new QProgressBar;
    // Progress is counted in thousandths, so a loadedShare of 250 fills a quarter of the bar.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(12);
    m_respondCheck = NewButton("view-list-text", IDS_TIP_DEBUG_RESPOND, true);
    m_autoShow = NewButton("window-new", IDS_TIP_DEBUG_AUTO_SHOW, true);
    m_clear = NewButton("edit-clear-all", IDS_TIP_DEBUG_CLEAR);
    m_play = NewButton("media-playback-start", IDS_TIP_DEBUG_PLAY);
    m_pause = NewButton("media-playback-pause", IDS_TIP_DEBUG_PAUSE, true);
    m_stop = NewButton("media-playback-stop", IDS_TIP_DEBUG_STOP);
    m_start = NewButton("media-record", IDS_TIP_DEBUG_START);
    m_edit = new QPlainTextEdit;
    m_edit->setReadOnly(true);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font = ScriptFont();
    font.setPointSize(9);
    m_edit->setFont(font);

    auto* row = new QHBoxLayout;
    row->setContentsMargins({});
    row->setSpacing(2);
    row->addWidget(m_speedMenu);
    row->addWidget(m_speedLabel);
    row->addWidget(m_customSpeed);
    row->addWidget(m_unitLabel);
    row->addWidget(m_progress, 1);
    for (QToolButton* button : {m_play, m_pause, m_respondCheck, m_autoShow, m_clear, m_stop, m_start})
        row->addWidget(button);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    column->addLayout(row);
    column->addWidget(m_edit, 1);

    connect(m_speedMenu, &CMenuButton::Committed, this, [this] {
        // Seven entries give positions 0 to 6. A position of -1 would become 0, the entry without
        // a limit, instead of a value outside the enumeration.
        GetPreviewDownload().speed = static_cast<Speed>(std::clamp(m_speedMenu->GetCommittedPosition(), 0, 6));
        UpdateControls();
    });
    // Text that yields no number falls back to the stored speed, which SetCustomSpeed then writes
    // into the field again.
    connect(m_customSpeed, &NumberEdit::editingFinished, this,
            [this] { SetCustomSpeed(m_customSpeed->TypedValue().value_or(GetPreviewDownload().customSpeed)); });
    // The clicked signal comes from the user alone. UpdateControls calls setChecked, which would
    // emit toggled but not clicked, so the handlers do not set each other off.
    connect(m_respondCheck, &QToolButton::clicked, this, [this](bool on) { m_echoesScripts = on; });
    connect(m_autoShow, &QToolButton::clicked, this, [this](bool on) {
        kOptionAutoShowDebug.Set(on);
        UpdateControls();
    });
    connect(m_clear, &QToolButton::clicked, this, [] { ClearTraceOutput(); });
    connect(m_play, &QToolButton::clicked, this, [this] {
        GetPreviewDownload().paused = false;
        UpdateControls();
    });
    connect(m_pause, &QToolButton::clicked, this, [this] {
        // Sets the state instead of flipping it; UpdateControls then shows the play button in
        // place of this one.
        GetPreviewDownload().paused = true;
        UpdateControls();
    });
    connect(m_stop, &QToolButton::clicked, this, [this] { SetCapturing(false); });
    connect(m_start, &QToolButton::clicked, this, [this] { SetCapturing(true); });
}

double CDebugPage::ClampCustomSpeed(double speed)
{
    return std::clamp(speed, kMinCustomSpeed, kMaxCustomSpeed);
}

void CDebugPage::SetCustomSpeed(double speed)
{
    GetPreviewDownload().customSpeed = ClampCustomSpeed(speed);
    // The field is written back from the stored value, so a number out of range is seen to change
    // to the nearest limit.
    m_customSpeed->SetValue(GetPreviewDownload().customSpeed);
}

void CDebugPage::SetCapturing(bool capturing)
{
    // What has been logged stays in the view; the flag affects the text that arrives from now on.
    m_captureStopped = !capturing;
    UpdateControls();
}

void CDebugPage::AppendTrace(const QString& text)
{
    // Text that arrives while stopped is dropped, not held back for a later start.
    if (m_captureStopped)
        return;
    // Brings mixed line breaks to CR LF without doubling any. For "a CR LF b LF c CR d", the first
    // step leaves LF, LF, CR, the second makes all three CR, and the last turns each into CR LF.
    QString added = QString(text).replace(u"\r\n"_qs, u"\n"_qs).replace(u'\n', u'\r').replace(u"\r"_qs, u"\r\n"_qs);
    if (!added.isEmpty() && !added.endsWith(u'\n')) {
        // Trailing spaces go only from text that does not end in a line break: "ab" with two
        // spaces is logged as "ab" and CR LF, and a text of spaces alone as an empty line. Empty
        // text adds nothing.
        while (added.endsWith(u' '))
            added.chop(1);
        added += u"\r\n"_qs;
    }
    m_log += added;
    // The limit counts characters of the log, in which each line break takes two.
    const bool trimmed = m_log.size() > kMaxLogLength;
    if (trimmed) {
        m_log = m_log.right(kMaxLogLength);
        // The cut falls at a line break, unless one line is all that is left.
        if (const qsizetype feed = m_log.indexOf(u'\n'); feed > 0 && feed < m_log.size() - 1)
            m_log.remove(0, feed + 1);
    }
    // Painting is held back so that the view is not drawn between the change of text and the
    // scrolling.
    m_edit->setUpdatesEnabled(false);
    if (trimmed) {
        // The front of the log was cut, so the view is filled anew from it. The view gets bare LF
        // breaks, while the log keeps CR LF.
        m_edit->setPlainText(QString(m_log).remove(u'\r'));
    } else {
        // The user can click or select in the view although it is read-only. Without this move the
        // text would land there, or replace the selection.
        m_edit->moveCursor(QTextCursor::End);
        // Removing the CRs changes the local text, which is possible here because the log has
        // already taken it.
        m_edit->insertPlainText(added.remove(u'\r'));
    }
    m_edit->setUpdatesEnabled(true);
    m_edit->verticalScrollBar()->setValue(m_edit->verticalScrollBar()->maximum());
}

void CDebugPage::Clear()
{
    m_log.clear();
    m_edit->clear();
    UpdateControls();
}

void CDebugPage::BringToFront()
{
    // A page hidden behind another one in its frame also counts as not visible, so it is brought
    // up too.
    if (!isVisible())
        GetWorkspace().ShowPanel(PanelId::Debug);
}

bool CDebugPage::CanEditSelection() const
{
    // The page does not depend on what is selected; UpdateControls does the enabling by the open
    // movie.
    return true;
}

void CDebugPage::UpdateFromSelection()
{
    UpdateControls();
}

void CDebugPage::UpdateControls()
{
    const PreviewDownload& download = GetPreviewDownload();
    const bool movieOpen = IsMovieOpen();
    const bool custom = download.speed == Speed::Custom;
    const bool limited = download.speed != Speed::Unlimited;
    const bool running = download.downloading;
    m_speedMenu->setEnabled(movieOpen);
    m_customSpeed->setEnabled(movieOpen);
    for (QWidget* part : {static_cast<QWidget*>(m_speedLabel), static_cast<QWidget*>(m_customSpeed),
                          static_cast<QWidget*>(m_unitLabel)})
        part->setVisible(custom);
    m_speedLabel->setEnabled(movieOpen);
    m_unitLabel->setEnabled(movieOpen);
    // Pause and play take turns, and neither is shown without a running download at a limited
    // speed. While paused, play is the one shown.
    m_pause->setVisible(limited && running && !download.paused);
    m_play->setVisible(limited && running && download.paused);
    // The button is checkable and flips itself when clicked, so its state is set again from the
    // download's.
    m_pause->setChecked(download.paused);
    m_progress->setVisible(limited && running);
    m_progress->setValue(std::clamp(download.loadedShare, 0, 1000));
    m_stop->setVisible(!m_captureStopped);
    m_stop->setEnabled(movieOpen);
    m_start->setVisible(m_captureStopped);
    m_respondCheck->setEnabled(movieOpen);
    m_respondCheck->setChecked(m_echoesScripts);
    m_clear->setEnabled(movieOpen);
    m_edit->setEnabled(movieOpen);
    // Read from the setting and not from a member, so that a change made elsewhere shows at the
    // next update.
    m_autoShow->setChecked(GetAutoShowDebugSetting());
}

// Runs at program start. A const at namespace scope is local to its source file, so the same name
// elsewhere does not clash.
const bool kRegistered = RegisterPanel<CDebugPage>(PanelId::Debug);

} // namespace zanvo
