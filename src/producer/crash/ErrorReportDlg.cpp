/*
 * Builds a dialog from a message, a row that leads to support, and read-only fields for the log's
 * path and the report. The caller fills the fields through the setters before running the dialog,
 * and the getters read them back, so the widgets hold the only copy of both texts. The support row
 * depends on SupportPage giving an address, but its link is created in either case, so SupportLink
 * can always refer to it.
 */
#include "producer/crash/ErrorReportDlg.h"

#include "framework/controls/Links.h"
#include "framework/look/Look.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUrlQuery>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_RSM_ERROR_TITLE, 0, "Reelsmith - Program Error", "Reelsmith - 程序错误");
ZANVO_TEXT(IDS_RSM_ERROR_STOPPED, 0, "Reelsmith stopped unexpectedly!!", "Reelsmith 意外中止！！");
// This text, the link and the text after it form one sentence in a row, so a translation must read
// on across the three in this order.
ZANVO_TEXT(IDS_RSM_ERROR_PLEASE, 0, "Please", "请");
ZANVO_TEXT(IDS_RSM_ERROR_CALL_SUPPORT, 0, "call support,", "呼叫支持，");
ZANVO_TEXT(IDS_RSM_ERROR_ATTACH_LOG, 0, "so that the error can be dealt with, and attach the log file.",
           "以便处理该错误，并将日志文件附上。");
ZANVO_TEXT(IDS_RSM_ERROR_SAVED_TO, 0,
           "Information about the error has been saved to this log file:", "有关该错误的信息已被保存到该日志文件中:");
ZANVO_TEXT(IDS_RSM_ERROR_DETAILS, 0, "Detailed error report:", "详细的错误报告:");

// The support site's page for reports; empty hides the link.
inline constexpr Option<QString> kOptionReelsmithSupportAddress{u"WebAddresses", u"ReelsmithSupport"};

constexpr QSize kReportSize(500, 220);

QString SupportPage()
{
    const QString address = kOptionReelsmithSupportAddress.Get();
    if (address.isEmpty())
        return {};
    QUrl page(address);
    // Replaces a query that the address may already have. The full encoding below turns the
    // subject's spaces into %20.
    page.setQuery(QUrlQuery{{u"subject"_qs, u"ZanvoSnap Application Error"_qs}});
    return page.toString(QUrl::FullyEncoded);
}

} // namespace

CErrorReportDlg::CErrorReportDlg(QWidget* parent)
    : CXDialog(IDS_RSM_ERROR_TITLE, parent, QDialogButtonBox::Close),
      m_logPath(new QLineEdit),
      m_report(new QPlainTextEdit),
      m_support(new CLinkLabel(IDS_RSM_ERROR_CALL_SUPPORT, SupportPage()))
{
    AddWidget(new QLabel(IDS_RSM_ERROR_STOPPED));
    auto* support = new QWidget;
    auto* row = new QHBoxLayout(support);
    row->setContentsMargins({});
    row->addWidget(new QLabel(IDS_RSM_ERROR_PLEASE));
    row->addWidget(m_support);
    row->addWidget(new QLabel(IDS_RSM_ERROR_ATTACH_LOG));
    row->addStretch();
    // The labels and the link are children of this widget, so hiding it removes the whole sentence
    // at once.
    support->setVisible(!SupportPage().isEmpty());
    AddWidget(support);
    AddWidget(new QLabel(IDS_RSM_ERROR_SAVED_TO));
    m_logPath->setReadOnly(true);
    AddWidget(m_logPath);
    AddWidget(new QLabel(IDS_RSM_ERROR_DETAILS));
    m_report->setReadOnly(true);
    // A long module path stays on the line of its stack frame, and the field scrolls sideways.
    m_report->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_report->setFont(ScriptFont());
    m_report->setMinimumSize(kReportSize);
    AddWidget(m_report);
    SetResizable();
}

void CErrorReportDlg::SetLogPath(const QString& path)
{
    m_logPath->setText(path);
}

void CErrorReportDlg::SetReportText(const QString& report)
{
    // Set as plain text, so a "<" in a path or name is not taken for markup.
    m_report->setPlainText(report);
}

QString CErrorReportDlg::GetLogPath() const
{
    return m_logPath->text();
}

QString CErrorReportDlg::GetReportText() const
{
    // Line ends come back as "\n" where the log has "\r\n", so the result can differ from the
    // string that was set.
    return m_report->toPlainText();
}

} // namespace zanvo
