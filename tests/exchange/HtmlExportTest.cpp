/*
 * Publishes movies as HTML pages and checks the page text, the movie file written beside it and
 * the messages on failure. Most tests change the movie's settings first, then go through Publish
 * or PublishHtmlTo and search the page for fragments, so the rest of the template may change
 * freely. The functions that build tags are also called directly, where exact escaping matters.
 * The last test goes the whole way through a saved project and the program's command line.
 */
#include "exchange/HtmlExport.h"

#include "exchange/PublishOptions.h"
#include "model/output/ExportFixture.h"
#include "model/storage/ProjectFile.h"
#include "script/objects/ZSObjectBase.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

namespace zanvo {
namespace {

class HtmlExport : public ExportFixture {
protected:
    // Returns the page as text. A name without ".html" gets it on reading, as the export adds it
    // too: "page" is read from page.html. A failed export is reported with its message, but the
    // test goes on.
    QString Publish(const QString& name = "page.html")
    {
        const HtmlExportResult result = PublishHtmlTo(Movie(), TestPath(name));
        EXPECT_TRUE(result.succeeded) << qPrintable(Recorded().LastText());
        return QString::fromUtf8(FileBytes(TestPath(name.endsWith(".html") ? name : name + ".html")));
    }

    // Changes a copy of the settings and hands it back, so the movie sees the change only after
    // the callback is done and the fields it does not touch keep their values.
    void SetHtml(const std::function<void(HtmlExportSettings&)>& change)
    {
        HtmlExportSettings settings = Movie().GetHtmlSettings();
        change(settings);
        Movie().SetHtmlSettings(settings);
    }
};

TEST_F(HtmlExport, WritesThePageAndTheMovieItNames)
{
    Movie().SetBackgroundColor(CColor(255, 0, 128));
    const QString page = Publish("page");
    // CWS marks a compressed movie, and the byte after it is the version, here 6. The player
    // version 6,0,79,0 searched for below belongs to it.
    EXPECT_TRUE(FileBytes(TestPath("page.swf")).startsWith("CWS\x06"));
    EXPECT_TRUE(page.contains("data=\"page.swf\"")) << qPrintable(page);
    // The page was named without an extension; the id is that bare name, while the movie file has
    // .swf added.
    EXPECT_TRUE(page.contains("id=\"page\""));
    EXPECT_TRUE(page.contains("width=\"200\" height=\"100\""));
    EXPECT_TRUE(page.contains("#FF0080"));
    EXPECT_TRUE(page.contains("6,0,79,0"));
    // Nothing is asked of a page without anchors or handlers.
    EXPECT_FALSE(page.contains("<a id="));
    EXPECT_FALSE(page.contains("_DoFSCommand"));
    EXPECT_TRUE(Recorded().messages.empty());
}

TEST_F(HtmlExport, NamesThePlayerVersionByTheSwfVersion)
{
    // The ends of the range are held: 3 gets the same text as 4, and 10 the same as 9.
    const std::pair<int, QString> cases[] = {{3, "4,0,2,0"},  {4, "4,0,2,0"},  {5, "5,0,42,0"}, {7, "7,0,19,0"},
                                             {8, "8,0,22,0"}, {9, "9,0,28,0"}, {10, "9,0,28,0"}};
    for (const auto& [version, text] : cases)
        EXPECT_EQ(PlayerVersionText(version), text) << version;
    Configure([](SwfExportSettings& settings) { settings.version = 5; });
    EXPECT_TRUE(Publish().contains("version=5,0,42,0"));
}

TEST_F(HtmlExport, NamesTheMovieAsItsSettingsSay)
{
    const std::pair<QString, QString> cases[] = {
        {"banner", "banner.swf"}, {"banner.swf", "banner.swf"}, {"sites/intro.swf", "intro.swf"}};
    // The setting may come with or without the extension and with a folder. The folder is dropped,
    // so "sites/intro.swf" gives the file intro.swf and the id "intro".
    for (const auto& [setting, file] : cases) {
        SetHtml([&](HtmlExportSettings& html) {
            html.swfNamedLikePage = false;
            html.swfName = setting;
        });
        const PageMovieName name = GetPageMovieName(Movie(), TestPath("index.html"));
        EXPECT_EQ(name.file, file);
        EXPECT_EQ(name.id, "banner" == setting.left(6) ? "banner" : "intro");
    }
    // The last setting of the loop is still in force, hence intro.swf, written beside the page and
    // not in a folder "sites".
    const HtmlExportResult result = PublishHtmlTo(Movie(), TestPath("index.html"));
    EXPECT_EQ(result.swfPath, TestPath("intro.swf"));
    EXPECT_TRUE(QFile::exists(result.swfPath));
}

TEST_F(HtmlExport, EscapesWhatTheMovieBringsIntoThePage)
{
    EXPECT_EQ(BuildAnchorTags({"a\"b"}), "<a id=\"a&quot;b\" name=\"a&quot;b\"></a>\n");
    EXPECT_EQ(BuildKeywords({"zebra", "apple", "zebra"}), "apple, zebra");
    // Two hyphens may not stand within an HTML comment, so they are parted by a space. The
    // keywords are sorted, which puts "<b>" before "x--y".
    EXPECT_EQ(BuildKeywordCommentTags({"x--y", "<b>"}), "<!-- &lt;b&gt;, x- -y -->\n");
    EXPECT_EQ(BuildKeywordCommentTags({}), "");
    const QStringList words(40, u"word"_qs);
    const QString tags = BuildKeywordCommentTags(words);
    for (const QString& line : tags.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_LE(line.size(), 80 + 9) << qPrintable(line);
    EXPECT_EQ(BuildUrlCommentTags({"http://a/?x=1&y=2"}), "<!-- http://a/?x=1&amp;y=2 -->\n");

    const QString handlers = BuildFsCommandTag("my movie", {"quit", "say\"</script>"});
    // A space cannot be part of a function name and becomes an underscore. The handler is written
    // twice, once as a JavaScript function and once as a VBScript Sub.
    EXPECT_TRUE(handlers.contains("function my_movie_DoFSCommand(command, args)"));
    EXPECT_TRUE(handlers.contains("Sub my_movie_FSCommand(ByVal command, ByVal args)"));
    EXPECT_TRUE(handlers.contains("command == \"quit\""));
    // A closing script tag inside a string would still end the script element for the browser, so
    // the command must not appear as it was given.
    EXPECT_FALSE(handlers.contains("\"</script>")) << qPrintable(handlers);
    EXPECT_EQ(BuildFsCommandTag("m", {}), "");
}

TEST_F(HtmlExport, ATestPageLeansOnTheTestFolder)
{
    Scene().SetScriptText("onFrame (1) { fscommand(\"quit\"); getURL(\"http://example.com/?a=1&b=2\", \"_blank\"); }");
    // The slash at the end is needed, as file names are appended to the folder directly below.
    const QString folder = TestPath("test") + u'/';
    QDir().mkpath(folder);
    const HtmlExportResult result =
        ExportHtml(Movie(), {.pagePath = folder + "Untitled.html", .baseFolder = folder, .isTest = true});
    ASSERT_TRUE(result.succeeded) << qPrintable(Recorded().LastText());
    EXPECT_GT(result.swfSize, 0);
    const QString page = QString::fromUtf8(FileBytes(folder + "Untitled.html"));
    // The folder is absolute and starts with a slash, so the address in the page has three of them
    // after "file:".
    EXPECT_TRUE(page.contains("<base href=\"file://" + folder)) << qPrintable(page);
    EXPECT_TRUE(page.contains("Untitled_DoFSCommand"));
    EXPECT_TRUE(page.contains("<!-- http://example.com/?a=1&amp;b=2 -->"));
    EXPECT_TRUE(page.contains("Untitled.swf (200 x 100)"));
}

TEST_F(HtmlExport, AWriteProtectedPageOrAMissingTemplateFailsWithAMessage)
{
    const QString locked = MakeTestFile("locked.html", "old");
    QFile::setPermissions(locked, QFile::ReadOwner);
    EXPECT_FALSE(PublishHtmlTo(Movie(), locked).succeeded);
    EXPECT_TRUE(Recorded().LastText().contains("write-protected"));
    // The refusal must come before anything is written: the old content is still whole.
    EXPECT_EQ(FileBytes(locked), "old");

    SetOptionDefaultHTMLTemplate("missing");
    EXPECT_FALSE(PublishHtmlTo(Movie(), TestPath("page.html")).succeeded);
    EXPECT_TRUE(Recorded().LastText().contains("'missing' was not found"));
    // A missing template is noticed before the page is created, so no empty page stays behind.
    EXPECT_FALSE(QFile::exists(TestPath("page.html")));
}

TEST_F(HtmlExport, ParametersThatTheMovieNeverSetTakeTheDefaultsOfTheTemplate)
{
    const QString page = Publish();
    for (const char* attribute : {"quality=\"high\"", "scale=\"showall\"", "wmode=\"window\"", "loop=\"true\"",
                                  "menu=\"true\"", "background: #FFFFFF", "text-align: center"})
        EXPECT_TRUE(page.contains(attribute)) << attribute << "\n" << qPrintable(page);
    // The export leaves the movie as it was.
    CZSValue value;
    // The defaults are used for the page only. Were they stored in the movie, they would look like
    // the user's own choice and outlast a change of template.
    EXPECT_FALSE(Movie().GetExportSettingsObj().GetParameterValues()->GetProperty("quality", value, true));

    Movie().GetExportSettingsObj().GetParameterValues()->SetProperty("quality", u"low"_qs);
    EXPECT_TRUE(Publish().contains("quality=\"low\""));
}

TEST_F(HtmlExport, AFolderThatDoesNotExistFailsWithAMessageThatNamesIt)
{
    const QString page = TestPath("gone/page.html");
    EXPECT_FALSE(PublishHtmlTo(Movie(), page).succeeded);
    EXPECT_TRUE(Recorded().LastText().contains("does not exist")) << qPrintable(Recorded().LastText());
    EXPECT_TRUE(Recorded().LastText().contains(TestPath("gone"))) << qPrintable(Recorded().LastText());
    EXPECT_FALSE(Recorded().LastText().contains("Test/Load Movie Folder"));
    // The export does not create the folder; it names it in the message and leaves the disk as it
    // was.
    EXPECT_FALSE(QFile::exists(TestPath("gone")));
}

TEST_F(HtmlExport, UsesTheMoviesOwnTemplateAndItsParameters)
{
    // The first line declares a parameter with the default "hello" and does not appear in the
    // page. The second is the page itself, where the movie's value "hi" replaces the default and
    // the id comes from page.html.
    MakeTestFile("templates/plain.zvht", "$param greeting string \"Greeting\" hello\n${greeting} ${id} ‘ok’\n");
    kOptionHtmlTemplatesMode.Set(true);
    kOptionHtmlTemplatesFolder.Set(TestPath("templates"));
    SetHtml([](HtmlExportSettings& html) {
        html.useDefaultTemplate = false;
        html.templateName = "plain";
    });
    Movie().GetExportSettingsObj().GetParameterValues()->SetProperty("greeting", u"hi"_qs);
    Publish();
    // Text beyond ASCII is marked as UTF-8.
    EXPECT_EQ(FileBytes(TestPath("page.html")), "\xEF\xBB\xBFhi page \xE2\x80\x98ok\xE2\x80\x99\n");
}

TEST_F(HtmlExport, WorksFromTheCommandLineWithoutADisplay)
{
    Configure([](SwfExportSettings& settings) { settings.version = 5; });
    ASSERT_TRUE(SaveProjectFile(Movie(), TestPath("movie.zvo")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without these the program can neither reach a display nor be told which Qt platform to use,
    // as on a server.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    QProcess process;
    process.setProcessEnvironment(environment);
    // The project and the output are given as relative names, so the working directory has to be
    // the test folder.
    process.setWorkingDirectory(TestPath("."));
    process.start(QCoreApplication::applicationDirPath() + "/ZanvoStudio2", {"-exportHTML", "movie.zvo", "out"});
    ASSERT_TRUE(process.waitForFinished());
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The version set above has travelled through the saved project. FWS marks an uncompressed
    // movie; compression is only possible from version 6 on.
    EXPECT_TRUE(FileBytes(TestPath("out.swf")).startsWith("FWS\x05"));
    EXPECT_TRUE(FileBytes(TestPath("out.html")).contains("5,0,42,0"));
}

} // namespace
} // namespace zanvo
