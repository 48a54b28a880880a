/*
 * Shows the newest report of a crash log in a dialog, and after that a message about the movies
 * that were saved. The text comes from LastCrashReport, which picks it out of the log; the list of
 * movies is taken as the caller passes it.
 */
#include "app/help/Help.h"
#include "app/startup/CrashHandler.h"
#include "framework/controls/Links.h"
#include "framework/dialogs/Dialog.h"
#include "framework/look/Look.h"
#include "platform/Product.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUrlQuery>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_CRASH_TITLE, 0, "%1 - Application Error");
ZANVO_TEXT(IDS_CRASH_EXPLANATION, 0, "%1 has ended unexpectedly. This report has been added to:");
ZANVO_TEXT(IDS_CRASH_CALL_SUPPORT, 0, "Contact support");
ZANVO_TEXT(IDS_CRASH_RESCUED, 6170, "%1 has saved the current movie to:\n\n%2");
ZANVO_TEXT(IDS_CRASH_NOTHING_RESCUED, 7324, "There was no unsaved movie that could be saved.");

constexpr QSize kReportSize(640, 320);

// The subject carries the program's version. Setting the query replaces one that the address in
// the setting may already have, and the full encoding turns the spaces of the subject into "%20".
QString SupportLink()
{
    QUrl address(kSupportAddress.Get());
    address.setQuery(QUrlQuery{{u"subject"_qs, u"ZanvoStudio Application Error "_qs + GetProgramProductVersion()}});
    return address.toString(QUrl::FullyEncoded);
}

} // namespace

void ShowCrashReport(const QString& logPath, const QStringList& rescuedMovies)
{
    const QString product = GetProgramProductName();
    CXDialog dialog(IDS_CRASH_TITLE(product), nullptr, QDialogButtonBox::Ok);
    auto* path = new QLineEdit(logPath);
    path->setReadOnly(true);
    auto* report = new QPlainTextEdit(LastCrashReport(logPath));
    report->setReadOnly(true);
    // Long lines, such as those of the call stack, stay whole and are scrolled sideways.
    report->setLineWrapMode(QPlainTextEdit::NoWrap);
    report->setFont(ScriptFont());
    report->setMinimumSize(kReportSize);
    dialog.AddWidget(new QLabel(IDS_CRASH_EXPLANATION(product)));
    dialog.AddWidget(path);
    dialog.AddWidget(report);
    // Without an address the link would consist of nothing but its query, so it is left out.
    if (!kSupportAddress.Get().isEmpty())
        dialog.AddWidget(new CHyperLink(IDS_CRASH_CALL_SUPPORT, SupportLink()));
    dialog.SetResizable();
    dialog.DoModal();
    // Comes after the dialog has been closed. Two rescued movies appear as two lines below the
    // sentence.
    ShowWarning(rescuedMovies.isEmpty() ? IDS_CRASH_NOTHING_RESCUED.Text()
                                        : IDS_CRASH_RESCUED(product, rescuedMovies.join(u'\n')));
}

} // namespace zanvo
