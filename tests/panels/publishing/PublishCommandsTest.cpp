/*
 * Runs the export commands with the file chooser replaced by a callback, so no test waits for a
 * user to pick a file. A test sets the path the chooser is to answer with, runs a command, then
 * looks at the request that came in, the message that was recorded and the files on disk. The
 * chooser is shared state, so the fixture puts the former one back when it ends.
 */
#include "panels/publishing/PublishCommands.h"

#include "exchange/PublishOptions.h"
#include "platform/Options.h"
#include "stage/WorkspaceFixture.h"
#include "stage/commands/FileCommandIds.h"

#include <QDialog>
#include <QDir>
#include <QPlainTextEdit>

namespace zanvo {
namespace {

class PublishCommands : public WorkspaceFixture {
protected:
    PublishCommands()
    {
        kOptionShowExportSettings.Set(false);
        kOptionAskAboutEditHtmlOnExport.Set(false);
        ExportFileChooser() = [this](const ExportFileRequest& request) {
            requests.push_back(request);
            return chosen;
        };
    }

    ~PublishCommands() override { ExportFileChooser() = m_usualChooser; }

    // Stays empty unless a test sets it, and the chooser then answers with an empty path.
    QString chosen;
    std::vector<ExportFileRequest> requests;

private:
    // Members are initialised before the constructor body runs, so this copies the usual chooser
    // before the body replaces it.
    const std::function<QString(const ExportFileRequest&)> m_usualChooser = ExportFileChooser();
};

TEST_F(PublishCommands, ThePageIsProposedUnderTheMoviesNameAndAnOddExtensionIsAskedAbout)
{
    Movie().SetName("Intro.zvo");
    SetFolderOption(FolderKind::HtmlExport, TestPath("pages"));
    chosen = TestPath("index.txt");
    // Cancel is the answer to the question about .txt: the export returns false and leaves no
    // file.
    Recorded().WillAnswer(Answer::Cancel);
    EXPECT_FALSE(OnExportHtmlAndSwf(document));
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests.front().proposal, TestPath("pages") + "/Intro.html");
    EXPECT_TRUE(Recorded().LastText().contains("'html' file")) << qPrintable(Recorded().LastText());
    EXPECT_FALSE(QFile::exists(TestPath("index.txt")));

    // The page may also end in .htm. The movie goes beside it under the same base name, index.swf.
    chosen = TestPath("index.htm");
    EXPECT_TRUE(OnExportHtmlAndSwf(document));
    EXPECT_TRUE(FileBytes(TestPath("index.htm")).contains("data=\"index.swf\""));
    EXPECT_TRUE(QFile::exists(TestPath("index.swf")));
    EXPECT_EQ(workspace.GetStatusValues().exportSize, QFileInfo(TestPath("index.swf")).size());
}

TEST_F(PublishCommands, ARenderedExportAsksAboutAnOddExtensionNamingItsOwnWithTheDot)
{
    chosen = TestPath("movie.jpg");
    Recorded().WillAnswer(Answer::Cancel);
    Commands().Run(ID_EXPORT_PNG);
    // The extension is named with its dot here, while the HTML export names it without.
    EXPECT_TRUE(Recorded().LastText().contains("'.png' file")) << qPrintable(Recorded().LastText());
    EXPECT_FALSE(QFile::exists(TestPath("movie.jpg")));
}

TEST_F(PublishCommands, EachExportAsksWithItsOwnKindAndOnlyThePngExportDoesNotAskBeforeReplacing)
{
    const struct {
        int command;
        int kind;
        bool overwritePrompt;
    } exports[] = {
        {ID_EXPORT_SWF, 41008, true}, {ID_EXPORT_PROJECTOR, 41009, true}, {ID_EXPORT_HTML, 41010, true},
        {ID_EXPORT_GIF, 41011, true}, {ID_EXPORT_PNG, 41012, false},      {ID_EXPORT_AVI, 41013, true},
    };
    for (const auto& exported : exports) {
        // Cleared for each command, so a size of 1 counts this command's request alone.
        requests.clear();
        Commands().Run(exported.command);
        ASSERT_EQ(requests.size(), 1U) << exported.command;
        EXPECT_EQ(requests.front().kind, exported.kind);
        EXPECT_EQ(requests.front().overwritePrompt, exported.overwritePrompt) << exported.kind;
    }
}

TEST_F(PublishCommands, OnlyAFolderThatAnExportWroteToIsWhereTheNextOneStarts)
{
    SetFolderOption(FolderKind::SwfExport, TestPath("movies"));
    // No new file can be created in /proc, so the export fails only after a path was chosen, and
    // the folder option must stay as it was.
    chosen = u"/proc/x.swf"_qs;
    EXPECT_FALSE(ExportSwfWithDialog(document));
    EXPECT_EQ(GetFolderOption(FolderKind::SwfExport), TestPath("movies") + "/");

    chosen = TestPath("out/x.swf");
    ASSERT_TRUE(QDir().mkpath(TestPath("out")));
    EXPECT_TRUE(ExportSwfWithDialog(document));
    EXPECT_EQ(GetFolderOption(FolderKind::SwfExport), TestPath("out") + "/");
}

TEST_F(PublishCommands, TheReportListsWhatTheMovieIsMadeOf)
{
    QString report;
    // Set up before the call that opens the dialog; the text is copied out to be checked
    // afterwards.
    WhenOpened<QDialog>([&report](QDialog& dialog) { report = dialog.findChild<QPlainTextEdit*>()->toPlainText(); });
    ShowExportReport(document);
    EXPECT_TRUE(report.contains("Untitled.swf")) << qPrintable(report);
    EXPECT_GT(workspace.GetStatusValues().exportSize, 0);
}

} // namespace
} // namespace zanvo
