/*
 * Checks the help windows and the update address through what a user would meet: the page shown,
 * its text and the messages raised. Each help test gives a Help object a bare QWidget, calls
 * ShowHelp or ShowTemplateHelp, then looks for the viewer among that widget's children. Messages
 * go to the shared Recorded() log, where an answer has to be set before the call that asks for it.
 * The last test needs no window and compares the parts of the URL from UpdatesAddress().
 */
#include "app/help/Help.h"
#include "framework/controls/Links.h"
#include "platform/Product.h"
#include "stage/commands/ControlCommandIds.h"
#include "stage/commands/WindowCommandIds.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

namespace zanvo {
namespace {

// Gives null for no viewer and also for two or more, so a non-null result proves that repeated
// calls on one window have kept to a single viewer.
CHtmlCtrl* Viewer(QWidget& window)
{
    const QList<CHtmlCtrl*> viewers = window.findChildren<CHtmlCtrl*>();
    return viewers.size() == 1 ? viewers.front() : nullptr;
}

TEST(Help, TheCommandsOpenTheGuideThatShipsWithTheProgram)
{
    const QString contents = Help::ShippedContentsPage();
    ASSERT_TRUE(QFileInfo(contents).isFile()) << contents.toStdString();
    // The closing slash matters: resolved() replaces whatever follows the last slash, so from
    // /a/help the page tutorials.htm would become /a/tutorials.htm instead of
    // /a/help/tutorials.htm.
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(contents).absolutePath() + u'/');
    QWidget window;
    Help help(window);
    const struct {
        CommandId command;
        QUrl page;
        QStringList shows;
    } cases[] = {
        {kNoCommand, QUrl::fromLocalFile(contents), {"A first movie", "Preview", "Export", "Panels", "Play Movie"}},
        {ID_HELP_TOPICS, QUrl::fromLocalFile(contents), {"A first movie"}},
        {ID_HELP_TUTORIALS, folder.resolved(QUrl("tutorials.htm")), {"Tutorials", "A moving shape"}},
        // The list of commands is made by the program, with the user's keys.
        {ID_PLAY_MOVIE, folder.resolved(QUrl("commands.htm#c33272")), {"Play Movie", "Ctrl+Enter"}},
    };
    for (const auto& [command, page, shows] : cases) {
        help.ShowHelp(command);
        CHtmlCtrl* viewer = Viewer(window);
        ASSERT_NE(viewer, nullptr);
        // QUrl equality includes the fragment, so the right file at the wrong anchor fails too.
        EXPECT_EQ(viewer->source(), page);
        for (const QString& text : shows)
            EXPECT_TRUE(viewer->toPlainText().contains(text))
                << page.toString().toStdString() << " lacks " << text.toStdString();
    }
    EXPECT_TRUE(Recorded().messages.empty());
}

TEST(Help, AMissingGuideCanBeFoundByTheUser)
{
    const QString missing = TestPath("gone/help.htm");
    QWidget window;
    Help help(window, missing);

    Recorded().WillAnswer(Answer::No);
    help.ShowHelp(kNoCommand);
    ASSERT_EQ(Recorded().messages.size(), 1u);
    EXPECT_EQ(Recorded().LastText(),
              "Cannot find the " + missing + " file.  Do you want to try to find this file yourself?");
    EXPECT_EQ(Viewer(window), nullptr);

    const QString found = MakeTestFile("elsewhere/guide.htm", "<h1>Moved guide</h1>");
    MakeTestFile("elsewhere/tutorials.htm", "<h1>Moved tutorials</h1>");
    Recorded().WillAnswer(Answer::Yes);
    // Queued before ShowHelp because that call does not return while the file dialog is open; the
    // dialog's own event loop runs this.
    QTimer::singleShot(0, [found] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(found);
        // QFileDialog::accept is protected, but it is public in QDialog; the virtual call still
        // reaches the override.
        static_cast<QDialog*>(dialog)->accept();
    });
    help.ShowHelp(kNoCommand);
    ASSERT_NE(Viewer(window), nullptr);
    EXPECT_EQ(Viewer(window)->source(), QUrl::fromLocalFile(found));

    // The help stays where the user found it, and its other pages are read from beside it.
    help.ShowHelp(ID_HELP_TUTORIALS);
    EXPECT_TRUE(Viewer(window)->toPlainText().contains("Moved tutorials"));
    // One question for each of the first two calls, and none for the tutorials.
    EXPECT_EQ(Recorded().messages.size(), 2u);
}

TEST(Help, TemplateHelpWithoutATemplateSaysSoAndOpensNothing)
{
    QWidget window;
    Help help(window);
    help.ShowTemplateHelp({});
    ASSERT_EQ(Recorded().messages.size(), 1u);
    EXPECT_EQ(Recorded().LastText(), "No template used");
    EXPECT_EQ(Viewer(window), nullptr);

    // The help page is found by the template's path with the ending changed: banner.zvt leads to
    // banner.html beside it.
    const QString templatePath = MakeTestFile("templates/banner.zvt", "");
    MakeTestFile("templates/banner.html", "<h1>Banner help</h1>");
    help.ShowTemplateHelp(templatePath);
    ASSERT_NE(Viewer(window), nullptr);
    EXPECT_TRUE(Viewer(window)->toPlainText().contains("Banner help"));
    EXPECT_EQ(Recorded().messages.size(), 1u);
}

TEST(Help, TheUpdatePageCarriesTheVersionAndTheHostOfTheSetting)
{
    const QUrl shipped = UpdatesAddress();
    EXPECT_EQ(shipped.host(), "www.zanvoworks.com");
    EXPECT_EQ(shipped.query(), "b=" + GetProgramProductVersion() + "&l=ENU");
    kUpdatesHost.Set(u"mirror.example.org"_qs);
    EXPECT_EQ(UpdatesAddress().host(), "mirror.example.org");
    EXPECT_EQ(UpdatesAddress().path(), shipped.path());
    // The setting outlives this test, so the shipped host is put back for whatever runs next in
    // the process.
    kUpdatesHost.Set(u"www.zanvoworks.com"_qs);
}

} // namespace
} // namespace zanvo
