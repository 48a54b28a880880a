/*
 * Shows the movie tabs, the current message, the position and the export size in one row. The
 * constructor builds the panes and remembers the tab width in the settings; ShowValues then writes
 * texts made by the two format functions, which depend on nothing but their arguments.
 */
#include "app/frame/StatusBar.h"

#include "app/documents/DocumentSelector.h"
#include "app/frame/StoredLayouts.h"
#include "framework/look/Look.h"
#include "platform/Settings.h"
#include "stage/workspace/Workspace.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSplitter>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_UNKNOWN_EXPORT_SIZE, 7449, "Unknown Size");
ZANVO_TEXT(IDS_EXPORT_SIZE_BYTES, 0, "%d bytes");
ZANVO_TEXT(IDS_CARET_COLUMN, 7565, "Col");
ZANVO_TEXT(IDS_CARET_ROW, 7566, "Row");
ZANVO_TEXT(IDS_CARET_OVERWRITES, 59140, "OVR");
ZANVO_TEXT(IDS_CARET_INSERTS, 7555, "INS");

constexpr double kKilobyte = 1024;
constexpr double kMegabyte = kKilobyte * kKilobyte;
constexpr int kNarrowestTabs = 100;
constexpr int kFirstTabsWidth = 480;
constexpr QStringView kTabsWidthEntry = u"tw";

QLabel* NewPane(const QString& widestText)
{
    auto* pane = new QLabel;
    pane->setAlignment(Qt::AlignCenter);
    // Reserving room for the widest expected text keeps the panes from shifting while the numbers
    // change.
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(widestText) + kGroupSpacing);
    return pane;
}

} // namespace

QString FormatExportSize(qint64 bytes)
{
    const auto size = static_cast<double>(bytes);
    // Units change at ten times their size, so small values keep their precision: 10239 shows as
    // "10239 bytes" and 10240 as "10.0 KB". A negative size means unknown and falls through to the
    // last line.
    if (size >= 10 * kMegabyte)
        return FormatText(u"%.1f MB", size / kMegabyte);
    if (size >= 10 * kKilobyte)
        return FormatText(u"%.1f KB", size / kKilobyte);
    return bytes < 0 ? IDS_UNKNOWN_EXPORT_SIZE.Text() : IDS_EXPORT_SIZE_BYTES(bytes);
}

QString FormatPosition(const StatusValues& values)
{
    // A text caret takes the place of the stage position, as in "Col 5, Row 3 INS".
    if (!values.caret)
        return FormatText(u"x=%.1f y=%.1f", values.stagePosition.x, values.stagePosition.y);
    return FormatText(u"%s %d, %s %d %s", IDS_CARET_COLUMN, values.caret->column, IDS_CARET_ROW, values.caret->row,
                      values.caret->overwrite ? IDS_CARET_OVERWRITES : IDS_CARET_INSERTS);
}

CXStatusBar::CXStatusBar(CXDocManager& documents)
    : m_position(NewPane(u"x=9999.9 y=9999.9"_qs)), m_exportSize(NewPane(IDS_UNKNOWN_EXPORT_SIZE))
{
    auto* tabs = new DocumentSelectorTabCtrl(documents);
    tabs->setMinimumWidth(kNarrowestTabs);
    auto* message = new QLabel;
    message->setTextFormat(Qt::PlainText);
    message->setIndent(kLabelSpacing);
    // Ignoring the width of the text keeps a long message from forcing the window wider.
    message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    connect(this, &QStatusBar::messageChanged, message, &QLabel::setText);

    auto* splitter = new QSplitter;
    splitter->addWidget(tabs);
    splitter->addWidget(message);
    splitter->setChildrenCollapsible(false);
    // Extra width goes to the message, so the tabs keep the width the user chose.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({GetProfileInt(WorkspaceSection(), kTabsWidthEntry, kFirstTabsWidth), kNarrowestTabs});
    // Tabs come and go; the bar is to keep its height.
    splitter->setFixedHeight(fontMetrics().height() + 2 * kRowSpacing);
    // The position of the first handle equals the width of the tabs, so it can be stored as it is.
    connect(splitter, &QSplitter::splitterMoved, this,
            [](int width) { WriteProfileInt(WorkspaceSection(), kTabsWidthEntry, width); });

    addPermanentWidget(splitter, 1);
    addPermanentWidget(m_position);
    addPermanentWidget(m_exportSize);
}

void CXStatusBar::ShowValues(const StatusValues& values)
{
    m_position->setText(FormatPosition(values));
    m_exportSize->setText(FormatExportSize(values.exportSize));
}

void CXStatusBar::RepaintPosition()
{
    // Paints at once instead of waiting for the event loop, as update() would.
    m_position->repaint();
}

} // namespace zanvo
