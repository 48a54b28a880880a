/*
 * Turns an HTML template with bracketed placeholders into the page shown while no movie is open.
 * The constructor loads the template once and ties the link names of the page to commands. Refresh
 * expands the untouched template again each time, so it has to be called before the page first
 * shows and whenever the lists or settings behind it change.
 */
#include "app/frame/StartPage.h"

#include "app/documents/FileLists.h"
#include "framework/standard/AboutDlg.h"
#include "platform/Settings.h"
#include "stage/commands/FileCommandIds.h"
#include "stage/commands/WindowCommandIds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace zanvo {

namespace {

// Placeholders take a single digit, so this cannot grow past 9 without a change to the pattern in
// ExpandStartPage.
constexpr int kListedFiles = 8;
constexpr int kLongestName = 70;
constexpr int kMarginOfPage = 24;

QString ReadPage(const QString& path)
{
    // A file that cannot be opened gives an empty string, which the constructor takes as the sign
    // to use the built-in page.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString SampleName(const QString& path)
{
    // Drops just the last suffix: "a.b.fla" is shown as "a.b".
    return QFileInfo(path).completeBaseName().left(kLongestName);
}

QString RecentName(const QString& path)
{
    return QFileInfo(path).fileName().left(kLongestName);
}

// A page may quote a full path in a script string, where a backslash must be doubled.
QString QuotablePath(QString path)
{
    return path.replace(u'\\', u"\\\\"_qs);
}

// A page and the pictures it names are looked for where the program was started from.
QString CurrentFolder()
{
    return QDir::currentPath();
}

// What is put in is not searched again, so a file name cannot pose as a placeholder.
QString Expansion(const QRegularExpressionMatch& match, const QStringList& recent, const QStringList& samples)
{
    const QString folder = CurrentFolder();
    // Pages count from 1, so "#1" is index 0. A number beyond the list, or "#0" with index -1,
    // makes value() return an empty string.
    const int index = match.captured(u"number").toInt() - 1;
    if (const QString list = match.captured(u"list"); list == u"RECENT_FULL_PATH")
        return QuotablePath(recent.value(index));
    else if (list == u"SAMPLE")
        return SampleName(samples.value(index));
    else if (!list.isEmpty())
        return RecentName(recent.value(index));
    // Asks whether the group took part in the match, not whether it holds text, because the
    // pattern also allows an empty section name.
    if (match.hasCaptured(u"section"))
        return GetProfileString(match.captured(u"section"), match.captured(u"entry"));
    // A file beside the page wins over the built-in resource of the same name.
    if (const QString file = match.captured(u"file"); !file.isEmpty())
        return QFileInfo::exists(folder + u'/' + file) ? folder + u'/' + file : u"qrc:/"_qs + file;
    if (match.captured() == u"[STARTUP_SCREEN_CHECK]")
        return IsStartupScreenOn() ? u"☑"_qs : u"☐"_qs;
    return match.captured() == u"[CURRENT_DIR]" ? folder
                                                : QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace

QString ExpandStartPage(QString page)
{
    static const QRegularExpression placeholder(
        uR"(\[(?<list>RECENT|RECENT_FULL_PATH|SAMPLE) #(?<number>\d)\]|\[LOAD_RESOURCE\]/(?<file>[^"]+))"_qs +
        uR"(|\[REGISTRY_STRING\]\[(?<section>[^]]*)\]\[(?<entry>[^]]*)\])"_qs +
        uR"(|\[(EXE_FILE_NAME|CURRENT_DIR|STARTUP_SCREEN_CHECK)\])"_qs);
    const QStringList recent = GetRecentFiles();
    const QStringList samples = GetSampleFiles();
    QString expanded;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(page)) {
        // Copies the text since the last match, then the escaped value, so that "&" or "<" in a
        // file name stays text. In "a[CURRENT_DIR]b" the match spans 1 to 14: "a" is copied first
        // and "b" is left for the return.
        expanded += page.mid(done, match.capturedStart() - done) + Expansion(match, recent, samples).toHtmlEscaped();
        done = match.capturedEnd();
    }
    return expanded + page.mid(done);
}

StartPage::StartPage() : m_template(ReadPage(CurrentFolder() + u"/splash.htm"_qs))
{
    // An empty splash.htm counts as a missing one.
    if (m_template.isEmpty())
        m_template = ReadPage(u":/pages/splash.htm"_qs);
    QHash<QString, CommandId> commands = {{u"New"_qs, ID_FILE_NEW},
                                          {u"NewFromTemplate"_qs, ID_FILE_NEW_FROM_TEMPLATE},
                                          {u"Open"_qs, ID_FILE_OPEN},
                                          {u"Help"_qs, ID_HELP_TOPICS},
                                          {u"Tutorials"_qs, ID_HELP_TUTORIALS},
                                          {u"StartupScreen"_qs, ID_TOGGLE_START_PAGE}};
    for (int index = 0; index < kListedFiles; ++index) {
        // Link names count from 1 like the placeholders: Sample1 runs the first sample id and
        // Sample8 the eighth.
        commands.insert(u"Sample%1"_qs.arg(index + 1), ID_FIRST_LISTED_SAMPLE + index);
        if (ID_FILE_FIRST_RECENT + index <= ID_FILE_LAST_RECENT)
            commands.insert(u"Recent%1"_qs.arg(index + 1), ID_FILE_FIRST_RECENT + index);
    }
    SetCommands(commands);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    document()->setDocumentMargin(kMarginOfPage);
}

void StartPage::Refresh()
{
    WriteHTML(ExpandStartPage(m_template));
}

} // namespace zanvo
