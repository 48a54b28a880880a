/*
 * The upload window, its dialogs, the saved sites and the remote folder list are tested here,
 * mostly around one upload engine. The engine holds the queue and the current site, so a test acts
 * on a window and looks at the engine, or the other way round. Messages are recorded instead of
 * shown, and the answer to a question is set before the action that asks it. Tests that transfer
 * or browse start a server first and point the engine's settings at it. Sites go through the
 * settings store, which other tests write directly to imitate unusual contents.
 */
#include "ftp/dialogs/FtpDlg.h"
#include "ftp/dialogs/RemoteFolderList.h"
#include "ftp/dialogs/SiteDialogs.h"
#include "ftp/engine/SiteSettings.h"
#include "ftp/engine/UploadEngine.h"
#include "ftp/engine/UploadTexts.h"
#include "ftp/progress/UploadProgressDlg.h"

#include "platform/Settings.h"
#include "platform/SettingsRoot.h"

#include "support/FtpTestServer.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace zanvo {
namespace {

TEST(FtpDlg, RemovingAndTogglingRowsKeepsTheQueueInStep)
{
    // The engine is declared before the dialog, so it is destroyed after the dialog that uses it.
    CFtpUploadEngine engine;
    QStringList paths;
    for (const char16_t* name : {u"a.txt", u"B.swf", u"c.txt", u"D.swf", u"e.txt"})
        paths.append(MakeTestFile(QString::fromUtf16(name), "x"));
    CFtpDlg dialog(engine);
    dialog.AddFiles(paths);
    // The duplicate is refused with a message, and the list keeps its five rows.
    dialog.AddFiles({paths[0]}); // already listed
    EXPECT_EQ(Recorded().LastText(), u"The item is already in the list.");
    QTreeWidget* list = dialog.UploadList();
    ASSERT_EQ(list->topLevelItemCount(), 5);
    // A comparison that heeds case would put B.swf and D.swf ahead of a.txt.
    EXPECT_EQ(list->topLevelItem(1)->text(1), u"B.swf"); // by name, ignoring case
    list->clearSelection();
    // The two rows are not neighbours: removing row 1 first moves D.swf from 3 to 2, so removal by
    // stale positions would take the wrong file.
    list->topLevelItem(1)->setSelected(true);
    list->topLevelItem(3)->setSelected(true);
    dialog.RemoveSelectedFiles();
    ASSERT_EQ(engine.Queue().size(), 3u);
    EXPECT_EQ(engine.Queue()[0].fileName, u"a.txt");
    EXPECT_EQ(engine.Queue()[1].fileName, u"c.txt");
    EXPECT_EQ(engine.Queue()[2].fileName, u"e.txt");
    // The user data of a row is its index in the queue. The remaining rows had 0, 2 and 4 and must
    // be renumbered to 0, 1 and 2.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list->topLevelItem(row)->data(0, Qt::UserRole).toInt(), row);

    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(1)->setSelected(true);
    // The mode changes behind the list's back. The toggle goes by what the rows show, so both
    // entries end with mode 2; flipping each engine value would have taken entry 1 away from it.
    engine.SetItemMode(1, 2);
    dialog.ToggleSelectedModes(); // "A" and "A" before the engine's change was shown
    EXPECT_EQ(engine.Queue()[0].mode, 2);
    EXPECT_EQ(engine.Queue()[1].mode, 2);
}

TEST(FtpDlg, ClosingEmptiesTheQueueAndRemembersTheSite)
{
    CFtpSiteSettings site;
    site.host = u"example.org"_qs;
    // The site is saved before the window is built, as the window fills its site list then.
    ASSERT_TRUE(site.Save(u"Home"_qs, false));
    CFtpUploadEngine engine;
    CFtpDlg dialog(engine);
    ASSERT_EQ(dialog.SiteList()->count(), 1);
    dialog.SiteList()->setCurrentIndex(0);
    // A combo box does not emit activated when its index is set in code, so the choice is passed
    // on directly.
    dialog.ChooseSite(0);
    EXPECT_EQ(engine.Settings().host, u"example.org");
    dialog.AddFiles({MakeTestFile(u"a.txt"_qs, "x")});
    dialog.reject();
    EXPECT_TRUE(engine.Queue().empty());
    // An engine with an empty queue counts as finished.
    EXPECT_TRUE(engine.Finished());
    EXPECT_EQ(ReadLastSite(), u"Home");
}

TEST(FtpDlg, NewFolderNamesWithSeparatorsOrLineBreaksAreRefused)
{
    CNewFolderDlg dialog;
    auto& name = *dialog.findChild<QLineEdit*>();
    // The first refused character in the text is the one reported: "a\nb/c" names the line break
    // and not the slash.
    const struct {
        const char16_t* name;
        char16_t refused; // 0 when the name is taken
    } cases[] = {{u"a/b", u'/'}, {u"x\\y", u'\\'}, {u"*.old", u'*'}, {u"a\nb/c", u'\n'}, {u"new folder", 0}};
    for (const auto& c : cases) {
        Recorded().messages.clear();
        // One dialog serves all cases, so its result and the recorded messages are cleared before
        // each name.
        dialog.setResult(QDialog::Rejected);
        name.setText(QString::fromUtf16(c.name));
        dialog.accept();
        if (c.refused) {
            EXPECT_EQ(Recorded().LastText(), IDS_FTP_BAD_FOLDER_CHARACTER(int(c.refused)));
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        } else {
            EXPECT_TRUE(Recorded().messages.empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
}

TEST(FtpDlg, TheSiteDialogOffersItsTestWithSavedSitesAndShowsItsChoiceInTheWindow)
{
    CFtpUploadEngine engine;
    {
        // Without saved sites there is nothing to choose or test, so the index is -1 and both
        // controls are off.
        CSiteConfigDlg dialog(engine, u"/"_qs, {}, -1, nullptr);
        EXPECT_FALSE(dialog.findChild<QComboBox*>()->isEnabled());
        for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == IDS_FTP_TEST.Text())
                EXPECT_FALSE(button->isEnabled());
        }
    }
    for (const char16_t* host : {u"one.example", u"two.example"}) {
        CFtpSiteSettings site;
        site.host = QString::fromUtf16(host);
        site.uploadFolder = u"/www"_qs;
        ASSERT_TRUE(site.Save(site.host, false));
    }
    CFtpDlg window(engine);
    CSiteConfigDlg dialog(engine, u"/"_qs, {u"one.example"_qs, u"two.example"_qs}, 0, &window);
    // The signal carries the index of the site, which suits the window's list because both hold
    // the sites in the same order.
    QObject::connect(&dialog, &CSiteConfigDlg::SiteChosen, window.SiteList(), &QComboBox::setCurrentIndex);
    auto& sites = *dialog.findChild<QComboBox*>();
    EXPECT_TRUE(sites.isEnabled());
    sites.setCurrentIndex(1);
    // The signal is emitted by hand to imitate a choice by the user, which setting the index does
    // not do.
    emit sites.activated(1);
    EXPECT_EQ(engine.Settings().host, u"two.example");
    // The folder was set only in the saved site, so finding it here shows that the choice loaded
    // the whole record.
    EXPECT_EQ(dialog.Settings().uploadFolder, u"/www");
    EXPECT_EQ(window.SiteList()->currentText(), u"two.example");
}

// Deleting a site asks first and leaves no other site chosen in its place; without sites the controls are off.
TEST(FtpDlg, DeletingASiteLeavesNoOtherChosenAndTheLastTurnsTheSiteControlsOff)
{
    for (const char16_t* host : {u"one.example", u"two.example"}) {
        CFtpSiteSettings site;
        site.host = QString::fromUtf16(host);
        ASSERT_TRUE(site.Save(site.host, false));
    }
    CFtpUploadEngine engine;
    CSiteConfigDlg dialog(engine, u"/"_qs, {u"one.example"_qs, u"two.example"_qs}, 0, nullptr);
    auto& sites = *dialog.findChild<QComboBox*>();
    const auto button = [&dialog](const QString& text) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == text)
                return button;
        }
        // The cast gives this return the same type as the one in the loop, which the deduced
        // return type of the lambda requires. A missing button gives null.
        return static_cast<QPushButton*>(nullptr);
    };
    QPushButton* remove = button(IDS_FTP_DELETE);
    ASSERT_NE(remove, nullptr);
    // The answer must be waiting before the click, because the question is asked while the click
    // is handled.
    Recorded().WillAnswer(Answer::No);
    remove->click();
    EXPECT_EQ(ListSites().size(), 2);
    Recorded().WillAnswer(Answer::Yes);
    remove->click();
    EXPECT_EQ(Recorded().LastText(), IDS_FTP_DELETE_SITE(u"one.example"_qs));
    EXPECT_EQ(ListSites(), QStringList{u"two.example"_qs});
    EXPECT_EQ(sites.count(), 1);
    // A combo box that loses its current row normally moves on to a neighbour. The index of -1
    // keeps a second click on Delete from removing a site that nobody chose.
    EXPECT_EQ(sites.currentIndex(), -1);
    EXPECT_EQ(dialog.SelectedSite(), -1);
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_TRUE(sites.isEnabled());

    // Choosing the remaining site turns Delete on again. A click on a disabled button does
    // nothing, so the empty list afterwards proves it.
    sites.setCurrentIndex(0);
    emit sites.activated(0);
    Recorded().WillAnswer(Answer::Yes);
    remove->click();
    EXPECT_TRUE(ListSites().isEmpty());
    EXPECT_FALSE(sites.isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(button(IDS_FTP_TEST)->isEnabled());
}

TEST(FtpDlg, TheProgressWindowOfAnUploadFromTheModalWindowCanBeCancelled)
{
    FtpTestServer server;
    ASSERT_TRUE(server.Started());
    CFtpUploadEngine engine;
    CFtpSiteSettings& site = engine.Settings();
    // The engine must have the server's address before the window is built.
    server.PointAt(site);
    CFtpDlg dialog(engine); // takes the site that the caller set up
    dialog.setModal(true);
    dialog.show();
    // The 64 MiB keep the upload running long enough to be cancelled.
    dialog.AddFiles({MakeTestFile(u"big.bin"_qs, QByteArray(64 * 1024 * 1024, 'b'))});
    dialog.Upload();
    // The pointer becomes null if the progress window is deleted, so later steps can detect that
    // instead of using a dead window.
    const QPointer<CUploadProgressDlg> progress = engine.ProgressWindow();
    ASSERT_NE(progress, nullptr);
    ASSERT_FALSE(engine.Finished());
    QPushButton* cancel = nullptr;
    for (QPushButton* button : progress->findChildren<QPushButton*>()) {
        if (button->text() == IDS_FTP_CANCEL.Text())
            cancel = button;
    }
    ASSERT_NE(cancel, nullptr);
    // A click that the modal FTP window blocked would leave the upload running. It goes through the window system,
    // where windows are blocked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(progress));
    // Waiting for the window runs the event loop, in which the upload could end and take the
    // window with it.
    ASSERT_FALSE(progress.isNull());
    // The click goes to the native window, so the centre of the button is converted to that
    // window's coordinates.
    QTest::mouseClick(progress->windowHandle(), Qt::LeftButton, {}, cancel->mapTo(progress, cancel->rect().center()));
    EXPECT_TRUE(engine.Finished());
    dialog.reject();
    // Closing the FTP window must leave no progress window behind.
    EXPECT_EQ(engine.ProgressWindow(), nullptr);
}

// While an upload that the window started runs, Upload stays off, also after the site configuration.
TEST(FtpDlg, UploadStaysOffWhileTheUploadRuns)
{
    FtpTestServer server;
    ASSERT_TRUE(server.Started());
    CFtpUploadEngine engine;
    server.PointAt(engine.Settings());
    CFtpDlg dialog(engine);
    QPushButton* upload = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == IDS_FTP_UPLOAD.Text())
            upload = button;
    }
    ASSERT_NE(upload, nullptr);
    dialog.AddFiles({MakeTestFile(u"big.bin"_qs, QByteArray(64 * 1024 * 1024, 'b'))});
    // A queued file is enough to turn Upload on, as long as nothing is being sent.
    EXPECT_TRUE(upload->isEnabled());
    dialog.Upload();
    ASSERT_TRUE(engine.IsUploading());
    EXPECT_FALSE(upload->isEnabled());
    QTimer::singleShot(0, &dialog, [] {
        // Configure runs a modal dialog and returns when it closes. The timer is set beforehand
        // and fires inside the dialog's event loop, where it closes the dialog.
        if (QWidget* configuration = QApplication::activeModalWidget())
            configuration->close();
    });
    dialog.Configure();
    EXPECT_TRUE(engine.IsUploading());
    // Coming back from the configuration updates the buttons, which must not turn Upload on during
    // the transfer.
    EXPECT_FALSE(upload->isEnabled());
    // Closing the window ends the upload that it started.
    dialog.reject();
    EXPECT_FALSE(engine.IsUploading());
}

TEST(SiteSettings, NamesThatWouldReachOtherKeysAreRefused)
{
    CFtpSiteSettings site;
    site.host = u"h"_qs;
    // Site names become part of a settings key, as in the "\\Ok Site" below, so separators would
    // lead to another key. Line breaks and names of blanks are refused as well.
    for (const char16_t* name : {u"a/b", u"..\\Settings", u"x\ny", u" "})
        EXPECT_FALSE(site.Save(QString::fromUtf16(name), false)) << qPrintable(QString::fromUtf16(name));
    EXPECT_TRUE(ListSites().isEmpty());
    site.password = u"pw"_qs;
    // The second argument says whether the password is stored too.
    ASSERT_TRUE(site.Save(u"Ok Site"_qs, true));
    CFtpSiteSettings read;
    read.Load(u"Ok Site"_qs);
    EXPECT_EQ(read.Compare(site), 0);
    // The password can be read back through Load, but its plain text must not appear in the stored
    // value.
    EXPECT_FALSE(GetProfileString(SitesKey() + u"\\Ok Site"_qs, u"Password").contains(u"pw"));
    // Saving the same site without its password also removes the one stored before.
    ASSERT_TRUE(site.Save(u"Ok Site"_qs, false));
    CFtpSiteSettings forgotten;
    forgotten.Load(u"Ok Site"_qs);
    EXPECT_TRUE(forgotten.password.isEmpty());
}

TEST(SiteSettings, ASiteThatCannotBeWrittenIsNotTakenForSaved)
{
    // The settings' folder is a file, so nothing can be written into it.
    const QString path = GetSettingsFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    // The folder must go first, since a file cannot take its name while it exists. Its parent is
    // made again below in case it is missing, as the copy needs it.
    QDir(folder).removeRecursively();
    ASSERT_TRUE(MakeTestFile(u"blocker"_qs, "x").size() > 0);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
    ASSERT_TRUE(QFile::copy(TestPath(u"blocker"_qs), folder));
    // The settings are opened again at the same path, now that it cannot be written.
    OpenSettings(path);

    CFtpSiteSettings site;
    site.host = u"h.example"_qs;
    EXPECT_FALSE(site.Save(u"Lost"_qs, false));
    CSaveSettingsDlg dialog(u"Lost"_qs, site, nullptr);
    dialog.findChild<QComboBox*>()->setEditText(u"Lost"_qs);
    dialog.accept();
    EXPECT_EQ(Recorded().LastText(), u"The site 'Lost' could not be saved: the settings file cannot be written."_qs);
    // The dialog stays open after the failure, so the entries are not lost.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The settings are closed before the blocking file is removed, which leaves the path free for
    // a real folder again.
    CloseSettings();
    QFile::remove(folder);
}

TEST(SiteSettings, OverlongValuesAreNotReadAndAnEmptyAsciiListIsRestored)
{
    // The host of 300 characters is too long and is skipped, so the object keeps the host it had.
    // The user name beside it is still read, which shows that one bad value does not spoil the
    // rest.
    WriteProfileString(SitesKey() + u"\\Long"_qs, u"HostAddress", QString(300, u'h'));
    WriteProfileString(SitesKey() + u"\\Long"_qs, u"Username", u"bob"_qs);
    CFtpSiteSettings site;
    site.host = u"kept.example"_qs;
    site.Load(u"Long"_qs);
    EXPECT_EQ(site.host, u"kept.example");
    EXPECT_EQ(site.user, u"bob");

    WriteProfileString(SettingsKey(), u"AsciiExt", u"TXT;Htm"_qs);
    // The loaded list is in lower case with a semicolon at both ends, so a search for ";htm;"
    // cannot match a part of ";html;".
    EXPECT_EQ(LoadAsciiExtensions(), u";txt;htm;");
    // An empty entry brings back the default list and also writes it to the settings, there
    // without the outer semicolons.
    WriteProfileString(SettingsKey(), u"AsciiExt", QString());
    EXPECT_EQ(LoadAsciiExtensions(), u";txt;xml;htm;html;xmls;");
    EXPECT_EQ(GetProfileString(SettingsKey(), u"AsciiExt"), u"txt;xml;htm;html;xmls");
}

QStringList Names(const CRemoteFolderList& list)
{
    QStringList names;
    // The rows come in their displayed order and include ".." and the messages in angle brackets,
    // so an index into the result is also a row of the view.
    for (const RemoteEntry& entry : list.Entries())
        names.append(entry.name);
    return names;
}

TEST(RemoteFolderList, BrowsesMakesAndDeletesThroughTheWindow)
{
    FtpTestServer server;
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(QDir(server.Root()).mkpath(u"site/zeta"_qs));
    for (const char* name : {"site/readme", "site/b.swf", "site/A.txt"}) {
        QFile file(server.Root() + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A size of 1000 bytes is the smallest that shows the thousands separator. The file is
        // closed, and so written, when it goes out of scope.
        file.write(QByteArray(1000, 'x'));
    }
    CFtpUploadEngine engine;
    CFtpDlg dialog(engine);
    CFtpSiteSettings& site = engine.Settings();
    server.PointAt(site);
    CRemoteFolderList& list = *dialog.RemoteList();
    // The remote list stays hidden until the first refresh.
    EXPECT_TRUE(list.isHidden());

    // The path is typed with a backslash and must come out as "/site".
    dialog.findChild<QLineEdit*>()->setText(u"\\site"_qs);
    dialog.RefreshRemoteView();
    EXPECT_FALSE(list.isHidden());
    EXPECT_EQ(dialog.RemotePath(), u"/site");
    // Folders first, then files, each in the locale's order.
    EXPECT_EQ(Names(list), (QStringList{u".."_qs, u"zeta"_qs, u"A.txt"_qs, u"b.swf"_qs, u"readme"_qs}));
    const auto text = [&list](int row, int column) { return list.model()->index(row, column).data().toString(); };
    EXPECT_EQ(text(4, 1), u"1,000");
    EXPECT_EQ(text(1, 2), u"Folder");
    // The row for the parent folder has no size.
    EXPECT_EQ(text(0, 1), u"");

    dialog.NewRemoteFolder(u"new"_qs);
    EXPECT_TRUE(QDir(server.Root() + u"/site/new"_qs).exists());
    EXPECT_TRUE(Names(list).contains(u"new"_qs));

    // The row is looked up by name, because sorting decides where the new folder lands.
    list.setCurrentIndex(list.model()->index(Names(list).indexOf(u"new"_qs), 0));
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(list.CurrentFolder(), u"/site/new");
    EXPECT_EQ(Names(list), QStringList{u".."_qs});
    // Backspace goes up one folder, back to where Return had entered.
    QTest::keyClick(&list, Qt::Key_Backspace);
    EXPECT_EQ(list.CurrentFolder(), u"/site");

    // With nothing selected the command gives a message and deletes nothing.
    list.clearSelection();
    dialog.DeleteRemoteEntries();
    EXPECT_EQ(Recorded().LastText(), u"Select the files to delete from the remote folder");
    // A folder and a file are selected together, since the server needs a different command for
    // each. Select without Clear adds the second row to the first.
    for (const QString& name : {u"new"_qs, u"readme"_qs})
        list.selectionModel()->select(list.model()->index(Names(list).indexOf(name), 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialog.DeleteRemoteEntries();
    EXPECT_FALSE(QDir(server.Root() + u"/site/new"_qs).exists());
    EXPECT_FALSE(QFile::exists(server.Root() + u"/site/readme"_qs));
    EXPECT_EQ(Names(list), (QStringList{u".."_qs, u"zeta"_qs, u"A.txt"_qs, u"b.swf"_qs}));

    // A folder that the server will not list, one that does not exist, then no connection at all.
    ASSERT_TRUE(QDir(server.Root()).mkpath(u"site/unlistable"_qs));
    // A folder that cannot be listed still offers the way up, while after a failed connection the
    // message is the only row.
    list.Browse(u"/site/unlistable"_qs);
    EXPECT_EQ(Names(list), QStringList{u".."_qs});
    list.Browse(u"/missing"_qs);
    EXPECT_EQ(Names(list), (QStringList{u".."_qs, u"<The folder does not exist>"_qs}));
    // The list uses the engine's settings, so changing the password there makes the next Browse
    // fail to connect.
    site.password = u"wrong"_qs;
    list.Browse(u"/site"_qs);
    EXPECT_EQ(Names(list), QStringList{u"<Connection failed>"_qs});
}

TEST(RemoteFolderList, ChildPathsAndFormats)
{
    CRemoteFolderList list;
    // ".." cuts off the last part of the path, and the root is its own parent. A folder that
    // already ends in a slash gets no second one: "/a/" and "c" give "/a/c".
    const struct {
        const char16_t* folder;
        const char16_t* name;
        const char16_t* path;
    } cases[] = {{u"/a/b", u"..", u"/a"}, {u"/a", u"..", u"/"}, {u"/", u"..", u"/"}, {u"/a/", u"c", u"/a/c"}};
    for (const auto& c : cases) {
        list.Browse(QString::fromUtf16(c.folder)); // no engine: only the message row
        EXPECT_EQ(list.ChildPath(QString::fromUtf16(c.name)), c.path) << QString::fromUtf16(c.folder).toStdString();
    }
    // 999 has a single group of digits and stays as it is; 1234567 is split from the right into 1,
    // 234 and 567.
    EXPECT_EQ(FormatThousands(999), u"999");
    EXPECT_EQ(FormatThousands(1000), u"1,000");
    EXPECT_EQ(FormatThousands(1234567), u"1,234,567");
    EXPECT_EQ(RemoteTypeName(u"zzqqdata"_qs), u"File"); // unknown to the desktop, no extension
    // The type is made from the extension in upper case when the desktop knows none for it.
    EXPECT_EQ(RemoteTypeName(u"x.zzqq"_qs), u"ZZQQ File");
}

} // namespace
} // namespace zanvo
