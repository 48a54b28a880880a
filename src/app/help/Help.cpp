/*
 * Shows the help pages in a single viewer window and the short help for a control in a small
 * popup. ShowHelp picks the contents, the tutorials or the entry of one command, after
 * FindContentsPage has made sure of the contents file, beside which the other pages are addressed.
 * The command page is put together in memory when the viewer asks for it. An event filter on the
 * application turns F1 in an open menu into a call of ShowHelp for the highlighted command.
 */
#include "app/help/Help.h"

#include "app/customize/KeyMap.h"
#include "app/frame/MainMenus.h"
#include "framework/controls/Links.h"
#include "framework/look/ToolTips.h"
#include "framework/standard/AboutDlg.h"
#include "model/document/ZanvoDoc.h"
#include "panels/import/FileDialogEx.h"
#include "platform/FileSpec.h"
#include "platform/Product.h"
#include "platform/Prompts.h"
#include "stage/commands/ToolCommandIds.h"
#include "stage/commands/WindowCommandIds.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QWhatsThis>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_HELP_WINDOW_TITLE, 0, "%1 Help");
ZANVO_TEXT(IDS_HELP_CONTENTS_LINK, 0, "Contents");
ZANVO_TEXT(IDS_HELP_STAGE_TOOLS, 0, "Stage tools");
ZANVO_TEXT(IDS_NO_TEMPLATE_USED, 0, "No template used");
ZANVO_TEXT(IDS_UPDATES_ADDRESS, 6183, "https://www.zanvoworks.com/update.htm?b=%1&l=ENU");
ZANVO_TEXT(IDS_TEMPLATE_HAS_NO_HELP, 0, "This template has no help.\n\n%1 was not found.");
ZANVO_TEXT(IDS_HELP_FILE_MISSING, 6055, "Cannot find the %1 file.  Do you want to try to find this file yourself?");
ZANVO_TEXT(IDS_HELP_FILE_FILTER, 0, "Help pages (*.htm;*.html)|*.htm;*.html|All files (*.*)|*.*||");
ZANVO_TEXT(IDS_ABOUT_CREDITS, 7142, "Designed, written and tested by the Zanvo Studio team at Zanvoworks.");

constexpr QSize kHelpWindowSize(760, 600);
constexpr int kMarginOfPage = 16;
constexpr QStringView kContentsPage = u"help.htm";
// Beside the contents, whichever folder that was found in.
constexpr QStringView kTutorialsPage = u"tutorials.htm";
// Only a name for HelpViewer::loadResource to recognise; the page is answered from memory and not
// read from a file.
constexpr QStringView kCommandsPage = u"commands.htm";

// Adds the stage tools as a last category. CommandReference writes its rows from this list and
// ShowHelp tests against it, so a command that counts as described has an entry to jump to.
std::vector<CommandCategory> DescribedCommands()
{
    std::vector<CommandCategory> categories = CommandCategories();
    categories.push_back(
        {IDS_HELP_STAGE_TOOLS,
         {ID_TOOL_SELECTION, ID_TOOL_SUBSELECTION, ID_TOOL_TRANSFORM, ID_TOOL_PERSPECTIVE, ID_TOOL_FILL_TRANSFORM,
          ID_TOOL_MOTION_PATH, ID_TOOL_LINE, ID_TOOL_PENCIL, ID_TOOL_PEN, ID_TOOL_TEXT, ID_TOOL_ELLIPSE,
          ID_TOOL_RECTANGLE, ID_TOOL_AUTO_SHAPE, ID_TOOL_HAND, ID_TOOL_ZOOM}});
    return categories;
}

// Made from the command declarations, so that it shows the user's own keys.
QString CommandReference()
{
    QString page = u"<p><a href=\"help.htm\">%1</a></p>"_qs.arg(IDS_HELP_CONTENTS_LINK);
    for (const CommandCategory& category : DescribedCommands()) {
        page += u"<h2>%1</h2><table width=\"100%\" cellpadding=\"3\">"_qs.arg(category.name.toHtmlEscaped());
        for (const CommandId id : category.commands) {
            // The name c plus the command number is the target of the links that ShowHelp makes,
            // so the two must change together. Texts are escaped, as an & or < in them would be
            // read as markup. All four are filled in by one call, so a % sign in a name is not
            // taken for a place to fill.
            page +=
                u"<tr><td width=\"30%\"><a name=\"c%1\"><b>%2</b></a></td><td width=\"22%\">%3</td><td>%4</td></tr>"_qs
                    .arg(QString::number(id), CommandName(id).toHtmlEscaped(), KeysText(id).toHtmlEscaped(),
                         CommandPrompt(id).toHtmlEscaped());
        }
        page += u"</table>"_qs;
    }
    return page;
}

// A viewer that supplies the command page itself and leaves other pages to its base class.
class HelpViewer : public CHtmlCtrl {
public:
    using CHtmlCtrl::CHtmlCtrl;

    QVariant loadResource(int type, const QUrl& name) override
    {
        // fileName() leaves out the part after #, so a link to a single command matches too.
        if (name.fileName() == kCommandsPage)
            return CommandReference();
        return CHtmlCtrl::loadResource(type, name);
    }
};

void CheckForUpdates()
{
    OpenWebAddress(UpdatesAddress().toString());
}

void ShowAbout()
{
    CXAboutDlg::Details details;
    details.company = GetVersionCompanyName();
    details.legalNotice = GetVersionLegalNotice();
    details.credits = IDS_ABOUT_CREDITS;
    details.companyAddress = kHomePageAddress.Get();
    details.authorsAddress = kAboutCompanyAddress.Get();
    CXAboutDlg(details).DoModal();
}

} // namespace

QString Help::ShippedContentsPage()
{
    return ShippedFolder(u"help") + kContentsPage.toString();
}

Help::Help(QWidget& mainWindow, QString contentsPage)
    : m_mainWindow(mainWindow), m_contentsPage(std::move(contentsPage))
{
    // kNoCommand is not a described command, so ShowHelp ends up at the contents.
    m_commands.Add(ID_HELP_TOPICS, [this] { ShowHelp(kNoCommand); });
    m_commands.Add(ID_HELP_TUTORIALS, [this] { ShowHelp(ID_HELP_TUTORIALS); });
    m_commands.Add(ID_HELP_TEMPLATE, [this](CZanvoDoc& document) { ShowTemplateHelp(document.GetTemplateName()); })
        .EnabledIf([](CZanvoDoc& document) { return !document.GetTemplateName().isEmpty(); });
    m_commands.Add(ID_APP_ABOUT, ShowAbout);
    AddWebCommands();
    // Menus are windows of their own and get the keys while open, so a filter on the main window
    // would miss them.
    qApp->installEventFilter(this);
}

void Help::AddWebCommands()
{
    const auto add = [this](CommandId id, const Option<QString>& address) {
        // Capturing a reference by reference binds to the option itself, so this stays valid after
        // add returns, as long as the option lives. The address is read at each use, and an empty
        // one disables the command.
        m_commands.Add(id, [&address] { OpenWebAddress(address.Get()); }).EnabledIf([&address] {
            return !address.Get().isEmpty();
        });
    };
    add(ID_HELP_HOME_PAGE, kHomePageAddress);
    add(ID_HELP_FORUM, kForumAddress);
    add(ID_HELP_USER_PORTAL, kUserPortalAddress);
    add(ID_HELP_ABOUT_FLASH, kAboutFlashAddress);
    m_commands.Add(ID_HELP_CHECK_FOR_UPDATES, CheckForUpdates);
}

// Commands without an entry of their own lead to the contents. Nothing opens when the contents
// page is missing and the user does not supply one.
void Help::ShowHelp(CommandId command)
{
    const bool isDescribed = std::ranges::any_of(DescribedCommands(), [command](const CommandCategory& category) {
        return std::ranges::count(category.commands, command) > 0;
    });
    if (!FindContentsPage())
        return;
    // Other pages are resolved against this address: with help.htm in some folder, command 500
    // leads to commands.htm#c500 in the same folder.
    const QUrl contents = QUrl::fromLocalFile(m_contentsPage);
    if (command == ID_HELP_TUTORIALS)
        ShowPage(contents.resolved(QUrl(kTutorialsPage.toString())));
    else if (isDescribed && command != ID_HELP_TOPICS)
        ShowPage(contents.resolved(QUrl(kCommandsPage.toString() + u"#c%1"_qs.arg(command))));
    else
        ShowPage(contents);
}

// Asks the user only if the file is not where it is expected. Declining the question or cancelling
// the dialog leaves the path unchanged, so the next call asks again.
bool Help::FindContentsPage()
{
    if (QFileInfo(m_contentsPage).isFile())
        return true;
    if (!AskYesNo(IDS_HELP_FILE_MISSING(QDir::toNativeSeparators(m_contentsPage))))
        return false;
    CFileDialogEx dialog(true, IDS_HELP_FILE_FILTER, &m_mainWindow, 0);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(u"htm"_qs);
    dialog.setDirectory(QFileInfo(m_contentsPage).absolutePath());
    if (dialog.DoModal() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // Kept for later calls, which then find the file without asking.
    m_contentsPage = dialog.selectedFiles().front();
    return true;
}

// The help of a template lies beside it under the same name: Banner.xyz has its page in
// Banner.html.
void Help::ShowTemplateHelp(const QString& templatePath)
{
    if (templatePath.isEmpty()) {
        ShowInformation(IDS_NO_TEMPLATE_USED);
        return;
    }
    CFileSpec page(templatePath);
    page.SetExtension(u".html"_qs);
    if (QFileInfo(page.GetPath()).isFile())
        ShowPage(QUrl::fromLocalFile(page.GetPath()));
    else
        ShowInformation(IDS_TEMPLATE_HAS_NO_HELP(page.GetPath()));
}

void Help::ShowPage(const QUrl& page)
{
    // One window serves all pages while it is open. Closing deletes it, and the next page then
    // makes a new one.
    if (!m_viewer) {
        m_viewer = new HelpViewer(&m_mainWindow);
        // With a parent, the viewer would otherwise be placed inside the main window instead of
        // being a window of its own.
        m_viewer->setWindowFlag(Qt::Window);
        m_viewer->setAttribute(Qt::WA_DeleteOnClose);
        m_viewer->setWindowTitle(IDS_HELP_WINDOW_TITLE(GetProgramProductName()));
        m_viewer->resize(kHelpWindowSize);
        m_viewer->document()->setDocumentMargin(kMarginOfPage);
    }
    m_viewer->show();
    m_viewer->setSource(page);
    // A viewer that was already open may lie behind other windows.
    m_viewer->raise();
    m_viewer->activateWindow();
}

bool Help::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return false;
    // Elsewhere F1 is left to whoever handles it.
    const auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu)
        return false;
    // Read before the menus close, because closing them loses the highlighted entry.
    const CommandId command = CommandOf(menu->activeAction());
    // Submenus are popups too, so the loop goes on until the whole chain is closed. An open popup
    // would keep the mouse and keyboard from the help window.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    ShowHelp(command);
    return true;
}

// The setting replaces only the host; the path and the query with the version stay. A setting of
// nothing but spaces counts as not set.
QUrl UpdatesAddress()
{
    QUrl address(IDS_UPDATES_ADDRESS(GetProgramProductVersion()));
    const QString host = kUpdatesHost.Get().trimmed();
    if (!host.isEmpty())
        address.setHost(host);
    return address;
}

// False means that the control has no help text and nothing was shown. The text has the prompt on
// its first line and the tip after it: "Saves the movie\nSave" shows Save in bold above the
// sentence.
bool ShowControlHelp(QWidget& control)
{
    const QString text = ControlHelpText(control);
    if (text.isEmpty())
        return false;
    // The tip names the control; the prompt says what it does.
    const qsizetype lineBreak = text.indexOf(u'\n');
    // Without a line break the position is -1, for which left() returns the whole text, so all of
    // it becomes the prompt.
    const QString prompt = text.left(lineBreak).trimmed();
    const QString tip = lineBreak < 0 ? QString() : text.mid(lineBreak + 1).trimmed();
    QString shown = prompt.isEmpty() ? tip.toHtmlEscaped() : prompt.toHtmlEscaped();
    // A tip that only repeats the prompt is left out, and a text with just one of the two is shown
    // without a heading.
    if (!prompt.isEmpty() && !tip.isEmpty() && tip != prompt)
        shown = u"<b>%1</b><br>%2"_qs.arg(tip.toHtmlEscaped(), shown);
    // The qt tag makes Qt treat the text as rich text even when it holds no other markup;
    // otherwise the escaped characters would show as they are written.
    QWhatsThis::showText(control.mapToGlobal(control.rect().center()), u"<qt>%1</qt>"_qs.arg(shown), &control);
    return true;
}

} // namespace zanvo
