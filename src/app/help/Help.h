#pragma once

#include "framework/commands/CommandMap.h"
#include "platform/Settings.h"

#include <QObject>
#include <QPointer>

class QUrl;

namespace zanvo {

class CHtmlCtrl;

// The command that goes to an address is disabled while that is empty.
inline constexpr Option<QString> kHomePageAddress{u"WebAddresses", u"HomePage"};
inline constexpr Option<QString> kForumAddress{u"WebAddresses", u"Forum"};
inline constexpr Option<QString> kUserPortalAddress{u"WebAddresses", u"UserPortal"};
inline constexpr Option<QString> kAboutFlashAddress{u"WebAddresses", u"AboutFlash"};
// The update page is the program's own address; only the server that answers it is a setting.
inline constexpr Option<QString> kUpdatesHost{u"WebAddresses", u"UpdatesHost", u"www.zanvoworks.com"};
inline constexpr Option<QString> kSupportAddress{u"WebAddresses", u"Support"};
// The page about the company, linked from the credits of the about box.
inline constexpr Option<QString> kAboutCompanyAddress{u"WebAddresses", u"AboutCompany"};

// The help window and the commands of the Help menu. F1 on a menu item opens the help at that command.
class Help : public QObject {
public:
    // The user guide that ships with the program.
    static QString ShippedContentsPage();

    // The other pages of the guide lie beside `contentsPage`.
    explicit Help(QWidget& mainWindow, QString contentsPage = ShippedContentsPage());

    // A command without an entry, and kNoCommand, open the contents. When the contents page is missing, the user
    // may find it; the help then stays there.
    void ShowHelp(CommandId command);
    // The help page beside the template a movie was started from; a movie from no template is told so.
    void ShowTemplateHelp(const QString& templatePath);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FindContentsPage();
    void ShowPage(const QUrl& page);
    void AddWebCommands();

    QWidget& m_mainWindow;
    QString m_contentsPage;
    QPointer<CHtmlCtrl> m_viewer;
    CommandMap m_commands{CommandScope::Application};
};

// The update page for this version of the program, on the server of the setting.
QUrl UpdatesAddress();

// Explains a control of a dialog in a tip. False when there is nothing to say about it.
bool ShowControlHelp(QWidget& control);

} // namespace zanvo
