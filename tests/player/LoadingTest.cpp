/*
 * Runs short scripts that ask a player to load movies, pictures and variables, then compares
 * variables, pixels, warnings and prompts with what each address should give. Most tests write
 * files below the test folder, build a scripted movie, issue requests through the GetUrl helper
 * and read the result back from the movie or its host. Network cases talk to a real socket on the
 * loopback address, served by a thread that takes one connection and keeps what the client sent.
 * The folder and network rules hold for a whole run, so those tests depend on the order of their
 * reads, sends and queued answers. The last group calls the HTTP code directly and checks the
 * exact bytes sent and received.
 */
#include "platform/Compression.h"
#include "player/ScriptFixtures.h"
#include "player/loading/LoadedContent.h"
#include "player/loading/Request.h"
#include "player/script/ScriptEngine.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

#include <thread>

#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace zanvo::testswf {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Flag bits of the GetURL2 action. The tests add the sending method in the low bits: 1 sends the
// variables with GET, 2 with POST, and 0 sends none.
constexpr int kToClip = 0x40;
constexpr int kVariables = 0x80;

// Pushes the address and the target, then runs GetURL2 with the flags as its one operand byte. The
// address goes in as a C string, so it must hold no zero byte.
Code GetUrl(const QByteArray& url, const char* target, int flags = 0)
{
    return Seq(url.constData(), target, Code(A::GetURL2, U8(flags)));
}

// A movie with one empty clip, "a", placed 50 pixels to the right. What is loaded into a level
// starts at x = 0 and what is loaded into the clip at x = 50, so one pixel probe for each tells
// them apart.
struct Loading : Scripted {
    explicit Loading(int version = 6)
    {
        // Relative addresses are looked up from here, so a test can name the files it makes
        // without their full path.
        host.baseFolder = TestPath();
        Load(Sprite(1, 1, ShowFrame()) + Place(1, 1, {.matrix = At(50, 0), .name = "a"}), version);
    }
};

QString MakeProgram(const QString& name)
{
    // The file holds no command after the interpreter line, so it would do nothing even if it were
    // run. What matters is the execute permission set next.
    const QString path = MakeTestFile(name, "#!/bin/sh\n");
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QByteArray Gzip(const QByteArray& data)
{
    // A zlib stream is a two-byte header, the deflate data and a four-byte checksum. Dropping
    // those six bytes leaves the bare deflate data, which gzip wraps in its own ten-byte header
    // and eight-byte trailer.
    const QByteArray zlib = ZlibCompress(data);
    QByteArray gzip = Hex("1F8B 0800 00000000 0003") + zlib.sliced(2, zlib.size() - 6);
    const uint32_t check = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
    // The gzip trailer is the CRC-32 and then the length of the unpacked data, both little-endian,
    // which is how the words lie in memory on a little-endian host.
    for (const uint32_t word : {check, uint32_t(data.size())})
        gzip.append(reinterpret_cast<const char*>(&word), 4);
    return gzip;
}

QByteArray Jpeg(bool progressive)
{
    // The size is small and uneven on purpose for the probes: 16 columns and 8 rows, so column 15
    // and row 7 are the last that show blue.
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(kBlue);
    QBuffer buffer;
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return buffer.data();
}

// Answers the first request that reaches it; an empty answer leaves the client waiting.
class OneShotServer {
public:
    // With `keepsReading` the client's whole request is read before the answer goes out.
    explicit OneShotServer(const QByteArray& answer, bool keepsReading = false)
    {
        // The port stays zero, so the system picks a free one and tests that run side by side do
        // not collide. The number is read back with getsockname before the address is written.
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(m_socket, reinterpret_cast<sockaddr*>(&address), size), 0);
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size);
        // Listening starts before the thread does, so a client may connect as soon as the
        // constructor returns; the connection waits in the queue until it is accepted.
        listen(m_socket, 1);
        url = "http://127.0.0.1:" + QByteArray::number(ntohs(address.sin_port));
        // The answer is captured by value because the thread may outlive the constructor's
        // argument.
        m_thread = std::thread([this, answer, keepsReading] { Serve(answer, keepsReading); });
    }
    ~OneShotServer()
    {
        // The thread must have ended before the socket is closed, or it could still be waiting on
        // a descriptor that no longer belongs to it.
        Received();
        close(m_socket);
    }

    // Ends the service and returns all that the client sent. It waits for the client to close its
    // side, and may be called again, since the thread is joined only once. An empty result is how
    // the tests show that nothing was sent.
    std::string Received()
    {
        // Wakes a thread still blocked in accept when no client ever came; without it the join
        // below would wait for ever.
        shutdown(m_socket, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        return m_request;
    }

    // Scheme, address and port without a closing slash, so tests append the path themselves.
    QByteArray url;

private:
    void Serve(const QByteArray& answer, bool keepsReading)
    {
        // Fails once Received has shut the listening socket down, and the thread then ends with an
        // empty request.
        const int client = accept(m_socket, nullptr, nullptr);
        if (client < 0)
            return;
        std::array<char, 4096> buffer;
        // Stops at the blank line that ends the request's header. A body, if there is one, is
        // picked up by the loop after the answer. A receive that gives zero or less means the
        // client has gone.
        while (keepsReading && m_request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t size = recv(client, buffer.data(), buffer.size(), 0);
            if (size <= 0)
                break;
            m_request.append(buffer.data(), size_t(size));
        }
        if (!answer.isEmpty()) {
            // A client that has already hung up would otherwise raise SIGPIPE here and end the
            // whole test program.
            send(client, answer.data(), size_t(answer.size()), MSG_NOSIGNAL);
            // Closing only the sending side marks the end of the answer, while the rest of the
            // request can still be received.
            shutdown(client, SHUT_WR);
        }
        // Reads until the client closes. Closing first with unread data could reset the connection
        // and cost the client its answer. After an empty answer this is also what keeps the client
        // waiting on an open connection.
        for (ssize_t size; (size = recv(client, buffer.data(), buffer.size(), 0)) > 0;)
            m_request.append(buffer.data(), size_t(size));
        close(client);
    }

    // Opened before the constructor's body runs, which needs it for bind. It stays constant so
    // that the thread and the owner can both use it without a lock.
    const int m_socket = socket(AF_INET, SOCK_STREAM, 0);
    // Written by the thread alone and read only after the join, so it needs no lock.
    std::string m_request;
    std::thread m_thread;
};

TEST(Loading, MoviesGoIntoLevelsAndClipsAndOutAgain)
{
    const QByteArray file =
        Movie(Box(1, {0, 0, 20, 20}, kRed) + Place(1, 1) + DoAction(Set("where", Var("_target"))) + ShowFrame(),
              {.version = 7});
    // A compressed movie keeps its first eight bytes unpacked: the letter C in place of the first
    // one, then the seven bytes that follow it. Everything from byte 8 on is one zlib stream.
    MakeTestFile("子/m.swf", 'C' + file.sliced(1, 7) + ZlibCompress(file.sliced(8)));
    Loading movie;
    // The first address mixes a backslash, a query and a trailing blank: the file is still found
    // and q=1 becomes a variable of the level. The second gives the same file as a full file
    // address, loaded into the clip.
    movie.Run(
        Seq(GetUrl("子\\m.swf?q=1 ", "_level2"), GetUrl("file://" + TestPath("子/m.swf").toUtf8(), "a", kToClip)));
    EXPECT_THAT(movie.TakeWarnings().toStdString(), HasSubstr("version 7 is higher than currently playing version 6"));
    ExpectCases(movie, {{Var("_level2.where"), "_level2"}, {Var("_level2.q"), "1"}, {Var("a.where"), "/a"}});
    // Both probes hit the red box at its own point (5, 5): once in the level at x = 5, and once in
    // the clip at 50 + 5 = 55.
    EXPECT_THAT((std::array{PixelOf(movie.player, 5, 5), PixelOf(movie.player, 55, 5)}), ElementsAre(kRed, kRed));

    // An empty address unloads the level. A missing file still empties the clip, and a leading
    // blank in the name is reported under its own number.
    movie.Run(Seq(GetUrl("", "_level2"), GetUrl("missing.swf", "a", kToClip), GetUrl(" m.swf", "_level3")));
    EXPECT_EQ(movie.TakeWarnings(), "6010 missing.swf|6080  m.swf");
    EXPECT_THAT((std::array{PixelOf(movie.player, 5, 5), PixelOf(movie.player, 55, 5)}), ElementsAre(kWhite, kWhite));
    // The clip lost its content but not its place, so a failed load does not reset the properties
    // of its target.
    EXPECT_EQ(movie.Value(Var("a._x")), "50");
}

// A compressed movie is taken only when its body inflates whole; what is cut short stays as it came.
TEST(Loading, ACompressedMovieIsInflatedOnlyWhole)
{
    const QByteArray file = Movie(Box(1, {0, 0, 20, 20}, kRed) + Place(1, 1) + ShowFrame());
    const QByteArray compressed = 'C' + file.sliced(1, 7) + ZlibCompress(file.sliced(8));
    EXPECT_EQ(InflateMovie(compressed), file);
    // Cutting four bytes takes just the checksum at the end of the zlib stream, eight bytes leave
    // a header without a body, and the last one was never compressed. Each must come back byte for
    // byte.
    for (const QByteArray& left : {compressed.chopped(4), compressed.first(8), file})
        EXPECT_EQ(InflateMovie(left), left) << left.size();
}

TEST(Loading, UnloadingLevelZeroUnloadsEveryLevel)
{
    MakeTestFile("m.swf", Movie(ShowFrame()));
    Loading movie;
    // Both requests go out in one run, so level 2 has to be filled before the unloading of level 0
    // clears it.
    movie.Run(Seq(GetUrl("m.swf", "_level2"), GetUrl("", "_level0")));
    EXPECT_EQ(movie.player.FindLevel(2), nullptr);
    // Level 0 itself remains as an object, because the player always hands out a root; only its
    // movie data is gone.
    EXPECT_FALSE(movie.player.Root().bytes);
    // An empty level 0 has nothing to give way when a movie is opened there, and the other levels stay.
    SMovie& one = movie.player.OpenLevel(1, false);
    movie.player.OpenLevel(0, false);
    // Comparing addresses shows that level 1 is the same object as before and was not dropped and
    // created again.
    EXPECT_EQ(movie.player.FindLevel(1), &one);
}

TEST(Loading, AnAddressAfterABlankIsReportedAndStillOpened)
{
    Loading movie;
    movie.host.allowsBrowser = true;
    movie.Run(GetUrl(" http://127.0.0.1/page", "_blank"));
    // The warning quotes the address as written, with its blank, while the browser is given it
    // without.
    EXPECT_EQ(movie.TakeWarnings(), "6080  http://127.0.0.1/page");
    EXPECT_THAT(movie.host.started, ElementsAre("http://127.0.0.1/page"));
}

TEST(Loading, AMovieThatReplacesItselfLetsThePlayerGoOn)
{
    // The file asks for itself in its first frame, so every copy that runs requests the next. A
    // run that followed them all would never return.
    MakeTestFile("again.swf", Movie(DoAction(GetUrl("again.swf", "/", kToClip)) + ShowFrame()));
    Loading movie;
    movie.Run(GetUrl("again.swf", "_level0"));
    EXPECT_EQ(movie.player.Root().url, "again.swf");
    const qsizetype loads = movie.host.lines.size();
    movie.player.StepFrame();
    // More lines in the host's log after one frame show that the chain goes on from frame to frame
    // instead of stopping at the first run.
    EXPECT_GT(movie.host.lines.size(), loads);
}

TEST(Loading, VariablesArriveDecoded)
{
    // Covers the odd forms: a plus is a blank, %21 is an exclamation mark, the malformed %zz
    // leaves a single z, an entry without a name is harmless, and a name without a value gives an
    // empty string.
    MakeTestFile("plain.txt", "a1=1&b=hello+world%21%zz&=x&empty");
    // The two files start with a byte order mark, FEFF for high byte first and FFFE for low byte
    // first. Both spell w=中, and the second goes on with &x=1 to show that the separator is found
    // in wide text too.
    MakeTestFile("wide.txt", Hex("FEFF 0077 003D 4E2D"));
    MakeTestFile("little.txt", Hex("FFFE 7700 3D00 2D4E 2600 7800 3D00 3100"));
    Loading movie;
    movie.Run(Seq(GetUrl("plain.txt", "a", kToClip | kVariables), GetUrl("wide.txt", "_level5", kVariables),
                  GetUrl("little.txt", "_level6", kVariables)));
    // Loaded values are strings: adding 1 to a1 joins the two to "11", where a number would have
    // given 2.
    ExpectCases(movie, {{Seq(Var("a.a1"), 1, A::Add2), "11"},
                        {Var("a.b"), "hello world!z"},
                        {Var("a.empty"), ""},
                        {Var("_level5.w"), "中"},
                        {Var("_level6.w"), "中"},
                        {Var("_level6.x"), "1"}});
}

TEST(Loading, APictureBecomesAMovie)
{
    MakeTestFile("plain.jpg", Jpeg(false));
    MakeTestFile("progressive.jpg", Jpeg(true));
    Loading movie;
    movie.Run(Seq(GetUrl("plain.jpg", "a", kToClip), GetUrl("progressive.jpg", "_level1")));
    // The picture is 16 wide and the clip starts at 50, so column 65 is its last and 66 lies
    // beside it. JPEG is lossy, hence the tolerance of 3 on the blue.
    EXPECT_THAT(PixelOf(movie.player, 65, 7), IsNearColor(kBlue, 3));
    EXPECT_EQ(PixelOf(movie.player, 66, 7), kWhite);
    // The two loads leave exactly one message between them. The plain picture alone, loaded by a
    // version 5 movie, leaves a different one.
    EXPECT_EQ(movie.TakeWarnings(), LoadResString(7299));
    Loading old(5);
    old.Run(GetUrl("plain.jpg", "a", kToClip));
    EXPECT_EQ(old.TakeWarnings(), LoadResString(7300));
}

TEST(Loading, NothingButWebPagesStartsWithoutConsent)
{
    // An empty address opens nothing, not the folder that it would name.
    const Code requests =
        Seq(GetUrl("FSCommand:exec", "tool -x"), GetUrl("", "_blank"), GetUrl("page.html", ""),
            GetUrl("ssh://host", ""), GetUrl("https://example.org/", "_blank"), GetUrl("javascript:go()", ""));
    Loading movie;
    // The two requests that go to the host as text are logged in any case; none of the six starts
    // anything yet.
    EXPECT_EQ(movie.Run(requests), "FSCOMMAND cmd=\"exec\" arg=\"tool -x\"|JAVASCRIPT go()");
    EXPECT_THAT(movie.host.started, ElementsAre());

    // With the browser allowed, the web page opens without a question. The program and the local
    // page need a yes, and no reply is queued here.
    movie.host.allowsBrowser = true;
    movie.Run(requests);
    EXPECT_THAT(movie.host.started, ElementsAre("https://example.org/"));
    {
        std::FILE* printed = std::tmpfile();
        // With nobody there to answer, the questions must count as refused, while the web page,
        // which needs none, still opens.
        UnattendedPrompts unattended(printed);
        const PromptsScope nobodyAsked(unattended);
        movie.Run(requests);
        std::fclose(printed);
    }
    EXPECT_THAT(movie.host.started, ElementsAre("https://example.org/", "https://example.org/"));

    // The program is made only now, and two answers are queued: one for the tool, one for the
    // local page. The ssh address is started in none of the runs.
    MakeProgram("tool");
    Recorded().WillAnswer(Answer::Yes);
    Recorded().WillAnswer(Answer::Yes);
    movie.Run(requests);
    // Skips the two web pages that the earlier runs opened.
    EXPECT_THAT(movie.host.started.sliced(2),
                ElementsAre(TestPath("tool"), "file://" + TestPath("page.html"), "https://example.org/"));
}

// A movie played from a file in "movie", with the Load Movie folder "loads" beside it.
struct Confined : Loading {
    Confined()
    {
        // Each file sets a variable named like the file itself, which is what Reads relies on to
        // tell whether it arrived.
        MakeTestFile("movie/own.txt", "own=1");
        MakeTestFile("loads/extra.txt", "extra=1");
        MakeTestFile("outside.txt", "outside=1");
        // The link lies inside the movie's folder but its target does not, so it tests that the
        // real place of a file counts and not its name.
        QFile::link(TestPath("outside.txt"), TestPath("movie/link.txt"));
        // Set after the base class has loaded its movie. From here on relative names start at
        // "movie" instead of the test folder.
        host.SetMovieAddress(TestPath("movie/m.swf"));
        host.loadFolders = {TestPath("loads")};
    }
    // Loads the variables into _root and answers whether they arrived.
    bool Reads(const QByteArray& url, int method = 0)
    {
        // The base name of the address is the variable to look for. "sub/../own.txt?x=1" gives
        // "own", since the part after the last dot is dropped, and a server address ending in
        // "/web" gives "web".
        const QByteArray name = QFileInfo(QString::fromUtf8(url)).completeBaseName().toUtf8();
        // The method goes into the low bits of the flags, so 1 or 2 also sends the variables of
        // _root along with the request.
        Run(GetUrl(url, "_root", kToClip | kVariables | method));
        return Value(Var(name.constData())) == "1";
    }
};

TEST(Loading, FilesComeOnlyFromTheMoviesFolders)
{
    const QByteArray own = TestPath("movie/own.txt").toUtf8();
    const QByteArray extra = TestPath("loads/extra.txt").toUtf8();
    const QByteArray outside = TestPath("outside.txt").toUtf8();
    // Address, whether it should arrive, and a piece of the expected warning; an empty piece
    // matches any text. Paths may climb with ".." as long as they end inside one of the two
    // folders, as "../loads/extra.txt" does.
    const std::tuple<QByteArray, bool, const char*> cases[] = {
        {"own.txt", true, ""},
        {"sub/../own.txt?x=1", true, ""},
        {"file://" + own, true, ""},
        {extra, true, ""},
        {"../loads/extra.txt", true, ""},
        {"../outside.txt", false, "outside the movie's folder"},
        {"..\\..\\movie\\..\\outside.txt", false, "outside the movie's folder"},
        {outside, false, "outside the movie's folder"},
        {"file://" + outside, false, "outside the movie's folder"},
        {"link.txt", false, "a link to a place outside"},
        {"missing.txt", false, "6010 missing.txt"},
    };
    for (const auto& [url, arrives, warning] : cases) {
        // A new movie for each case, so that no variable or warning of the case before can decide
        // this one.
        Confined movie;
        EXPECT_EQ(movie.Reads(url), arrives) << url.toStdString();
        const QString warnings = movie.TakeWarnings();
        EXPECT_THAT(warnings.toStdString(), HasSubstr(warning)) << url.toStdString();
        // A refusal must name the address and must not look like a file that was not found. Only a
        // missing file inside the folders gets the 6010 message.
        if (!arrives && QByteArrayView(warning) != "6010 missing.txt")
            EXPECT_THAT(warnings.toStdString(),
                        AllOf(StartsWith("ERROR: Cannot load '" + url.toStdString() + "'"), Not(HasSubstr("6010"))));
    }
    Confined movie;
    movie.Run(GetUrl("file://" + outside, "_level1"));
    EXPECT_THAT(movie.TakeWarnings().toStdString(), HasSubstr("outside the movie's folder"));
    // The refusal comes before a level is made, so none is left behind empty.
    EXPECT_EQ(movie.player.FindLevel(1), nullptr);
}

TEST(Loading, AMovieFromAFileReadsFilesOrUsesTheNetworkNotBoth)
{
    for (const int method : {1, 2}) {
        OneShotServer server("HTTP/1.0 200 OK\r\n\r\nweb=1");
        Confined movie;
        // The order matters: this read is what makes the request to the server below a question
        // for the user. No reply is queued, so the question ends in a refusal.
        ASSERT_TRUE(movie.Reads("own.txt"));
        EXPECT_FALSE(movie.Reads(server.url + "/web", method));
        EXPECT_THAT(movie.TakeWarnings().toStdString(),
                    AllOf(StartsWith("ERROR: Cannot send to '" + server.url + "/web"),
                          HasSubstr("(the movie has read files of this computer, and may not use the network as well)"),
                          Not(HasSubstr("6010"))));
        EXPECT_THAT(Recorded().LastText().toStdString(), HasSubstr("It could send what it has read"));
        EXPECT_EQ(Recorded().messages.back().defaultAnswer, Answer::No);
        // Nothing reached the server, not even the request line, whose address could carry data by
        // itself.
        EXPECT_EQ(server.Received(), "");
    }

    // Nor may it tell whether a file is there.
    for (const char* name : {"missing.txt", "../loads/gone.txt", "sub/"}) {
        // A read that failed counts like one that succeeded, because the failure already tells the
        // movie something. The query of the next request would pass that on.
        OneShotServer server("HTTP/1.0 200 OK\r\n\r\nweb=1");
        Confined movie;
        ASSERT_FALSE(movie.Reads(name));
        EXPECT_FALSE(movie.Reads(server.url + "/web?" + name));
        EXPECT_EQ(server.Received(), "") << name;
    }

    OneShotServer server("HTTP/1.0 200 OK\r\n\r\nweb=1");
    Confined movie;
    // Now the other way round: the network is used first, and reading files is what gets refused.
    ASSERT_TRUE(movie.Reads(server.url + "/web"));
    // Cleared so that the count below covers only the questions about reading.
    Recorded().messages.clear();
    EXPECT_FALSE(movie.Reads("own.txt"));
    EXPECT_THAT(movie.TakeWarnings().toStdString(), HasSubstr("has used the network, and may not read files"));
    // The answer stands for the rest of the run: nobody is asked again.
    EXPECT_FALSE(movie.Reads("../loads/extra.txt"));
    EXPECT_EQ(Recorded().messages.size(), 1u);
    // Opening a local page is a separate question from reading files, so the refusal above does
    // not settle it and one yes is enough.
    movie.host.allowsBrowser = true;
    Recorded().WillAnswer(Answer::Yes);
    movie.Run(GetUrl("file.html", "_blank"));
    EXPECT_EQ(movie.host.started.size(), 1);
}

TEST(Loading, TheUserMayLetOneRunReadFilesAndUseTheNetwork)
{
    OneShotServer server("HTTP/1.0 200 OK\r\n\r\nweb=1");
    Confined movie;
    movie.host.allowsBrowser = true;
    // Puts the run in the state where sending needs consent; without it the addresses below would
    // open freely.
    ASSERT_TRUE(movie.Reads("own.txt"));
    // A mail would carry what was read as well as a page.
    const QByteArray page = "file://" + TestPath("movie/page.html").toUtf8();
    // A query or a fragment on a local page, and a file address that names a host, are treated as
    // sending just like mail and web addresses.
    movie.Run(Seq(GetUrl("mailto:a@example.org?body=own", "_blank"), GetUrl("http://127.0.0.1/page?own=1", "_blank"),
                  GetUrl(page + "?own=1", "_blank"), GetUrl(page + "#own=1", "_blank"),
                  GetUrl("file://127.0.0.1/share/own=1", "_blank")));
    EXPECT_THAT(movie.host.started, ElementsAre());
    EXPECT_THAT(movie.TakeWarnings().toStdString(),
                AllOf(HasSubstr("Cannot send to 'file://127.0.0.1/share/own=1'"),
                      HasSubstr("Cannot send to 'mailto:a@example.org?body=own'"),
                      HasSubstr("Cannot send to 'http://127.0.0.1/page?own=1'"),
                      HasSubstr("Cannot send to '" + page.toStdString() + "?own=1'"),
                      HasSubstr("Cannot send to '" + page.toStdString() + "#own=1'")));

    // Setting the address again begins a new run and forgets the refusal given above, so the user
    // can be asked once more.
    movie.host.SetMovieAddress(TestPath("movie/m.swf"));
    ASSERT_TRUE(movie.Reads("own.txt"));
    // One yes covers the rest of the run: the POST to the server, another file from the second
    // folder and the page in the browser all pass without a warning.
    Recorded().WillAnswer(Answer::Yes);
    EXPECT_TRUE(movie.Reads(server.url + "/web", 2));
    EXPECT_TRUE(movie.Reads("../loads/extra.txt"));
    movie.Run(GetUrl("http://127.0.0.1/page", "_blank"));
    EXPECT_THAT(movie.host.started, ElementsAre("http://127.0.0.1/page"));
    EXPECT_EQ(movie.TakeWarnings(), "");
    EXPECT_THAT(server.Received(), StartsWith("POST /web HTTP/1.0\r\n"));

    // A movie played anew is asked about again.
    movie.host.SetMovieAddress(TestPath("movie/m.swf"));
    ASSERT_TRUE(movie.Reads("own.txt"));
    // The yes belonged to the run before. With no reply queued now, the request is refused before
    // anything is sent.
    EXPECT_FALSE(movie.Reads("http://127.0.0.1:9/fresh"));
    EXPECT_THAT(movie.TakeWarnings().toStdString(), HasSubstr("Cannot send to 'http://127.0.0.1:9/fresh'"));
}

TEST(Loading, AMovieFromTheNetworkReadsNoFiles)
{
    OneShotServer server("HTTP/1.0 200 OK\r\n\r\nnear=1");
    Confined movie;
    // The movie's address now lies on the server, so relative names are completed from /movies/
    // there and no longer from a folder of this computer.
    movie.host.SetMovieAddress(server.url + "/movies/m.swf");
    EXPECT_FALSE(movie.Reads("file://" + TestPath("movie/own.txt").toUtf8()));
    EXPECT_FALSE(movie.Reads(TestPath("movie/own.txt").toUtf8()));
    EXPECT_THAT(movie.TakeWarnings().toStdString(), HasSubstr("a movie played from the network may not read files"));
    // The server takes a single connection, so this succeeds only if the refused file addresses
    // above did not use it up.
    EXPECT_TRUE(movie.Reads("near.txt"));
    EXPECT_THAT(server.Received(), StartsWith("GET /movies/near.txt HTTP/1.0\r\n"));

    // Nor does it start a program, not even one in the folder of the movie played before it.
    MakeProgram("movie/tool");
    Recorded().WillAnswer(Answer::Yes);
    movie.Run(GetUrl("FSCommand:exec", "tool"));
    EXPECT_THAT(movie.host.started, ElementsAre());
    EXPECT_THAT(movie.TakeWarnings().toStdString(), HasSubstr("may not start programs of this computer"));
    // The queued yes was never asked for and must not answer a question in a later test.
    Recorded().replies.clear();
}

// Every name a movie can give a load, however it is spelt, reads nothing outside its folders, and a pipe, a device
// or a folder inside them is not read, so nothing waits for a writer that never comes.
TEST(Loading, NoNameLeadsOutOfTheFoldersOrBlocks)
{
    QDir().mkpath(TestPath("movie/dir.txt"));
    // Opening a pipe for reading blocks until someone opens it for writing, so a loader that tried
    // would hang the test here rather than fail it.
    ASSERT_EQ(mkfifo(QFile::encodeName(TestPath("movie/pipe.txt")).constData(), 0600), 0);
    // A device that never runs out of data: reading it to the end would not finish.
    QFile::link("/dev/zero", TestPath("movie/zero.txt"));
    const QByteArray outside = TestPath("outside.txt").toUtf8();
    // Spellings that could slip past a plain comparison of text: a host in the address,
    // backslashes, capitals in the scheme, percent signs, a file used as a folder, a path of more
    // than 6000 characters and a leading tab.
    const QByteArray names[] = {
        "pipe.txt",
        "zero.txt",
        "dir.txt",
        "//localhost" + outside,
        "\\\\localhost\\share\\outside.txt",
        "file:" + outside,
        "file://localhost" + outside,
        "FILE://" + outside,
        "%2e%2e/outside.txt",
        "own.txt/../../outside.txt",
        QByteArray("a/").repeated(3000) + "../../outside.txt",
        "\tpipe.txt",
    };
    for (const QByteArray& name : names) {
        Confined movie;
        movie.Run(GetUrl(name, "_root", kToClip | kVariables));
        // The variable would be 1 if outside.txt had been read by any of these names.
        EXPECT_EQ(movie.Value(Var("outside")), "undefined") << name.toStdString();
        EXPECT_NE(movie.TakeWarnings(), "") << name.toStdString();
    }

    Confined movie;
    Recorded().WillAnswer(Answer::Yes);
    // The same three are then asked for as programs. A yes is waiting, so only the check of the
    // file itself can keep them from starting.
    for (const char* program : {"pipe.txt", "zero.txt", "dir.txt"})
        movie.Run(GetUrl("FSCommand:exec", program));
    EXPECT_THAT(movie.host.started, ElementsAre());
    Recorded().replies.clear();
}

// A video stream and a library of shared symbols are named as loads are, and keep to the same folders.
TEST(Loading, StreamsAndLibrariesKeepToTheMoviesFolders)
{
    QDir().mkpath(TestPath("movie"));
    // Lies inside the movie's folder, so its place is no reason to refuse it; what counts is that
    // playing it does not wait for a writer.
    ASSERT_EQ(mkfifo(QFile::encodeName(TestPath("movie/pipe.flv")).constData(), 0600), 0);
    MakeTestFile("outside.flv", "FLV");
    Controlled movie;
    movie.host.SetMovieAddress(TestPath("movie/m.swf"));
    // The library is requested while the movie loads, before any script has run, and is refused
    // under the same rule.
    movie.Load(Tag(TagCode::ImportAssets, Text("../outside.swf") + U16(0)));
    EXPECT_THAT(movie.TakeWarnings().toStdString(), HasSubstr("Cannot load '../outside.swf'"));
    const auto play = [](const char* name) { return Seq(Method(Var("s"), "play", {name}), A::Pop); };
    movie.Run(Seq(Set("s", New("NetStream", {New("NetConnection")})), play("pipe.flv"), play("../outside.flv")));
    EXPECT_THAT(movie.TakeWarnings().toStdString(),
                AllOf(HasSubstr("Cannot load '../outside.flv'\n  (the file lies outside"), Not(HasSubstr("pipe"))));
}

// Reading and sending are counted for the run, whichever level or loaded movie does them.
TEST(Loading, AReadInOneLevelStopsASendFromAnother)
{
    OneShotServer server("HTTP/1.0 200 OK\r\n\r\nweb=1");
    MakeTestFile("movie/second.swf",
                 Movie(DoAction(GetUrl(server.url + "/second", "_level0", kVariables | 2)) + ShowFrame()));
    Confined movie;
    // The file is read by level 1, while the request that follows comes from level 0.
    movie.Run(GetUrl("own.txt", "_level1", kVariables));
    ASSERT_EQ(movie.Value(Var("_level1.own")), "1");
    movie.Run(GetUrl(server.url + "/root", "_level0", kVariables | 2));
    // A second movie in level 0 is loaded from a file itself, and sends no more than the first.
    movie.Run(GetUrl("second.swf", "_level0"));
    // Runs the script of the movie just loaded, which holds the second attempt to send.
    movie.player.RunActions();
    // One question for both attempts: the first refusal also answers for the movie that took the
    // place of the one that was asked.
    EXPECT_EQ(Recorded().messages.size(), 1u);
    EXPECT_THAT(movie.TakeWarnings().toStdString(), AllOf(HasSubstr("Cannot send to '" + server.url + "/root'"),
                                                          HasSubstr("Cannot send to '" + server.url + "/second'")));
    EXPECT_EQ(server.Received(), "");

    OneShotServer web("HTTP/1.0 200 OK\r\n\r\nweb=1");
    Confined fetching;
    ASSERT_TRUE(fetching.Reads(web.url + "/web"));
    // Loading a movie from a file counts as reading it, so after the network was used it is
    // refused like variables and no level appears.
    fetching.Run(GetUrl("second.swf", "_level2"));
    EXPECT_EQ(fetching.player.FindLevel(2), nullptr);
    EXPECT_THAT(fetching.TakeWarnings().toStdString(), HasSubstr("has used the network, and may not read files"));
}

// A movie that the host starts anew inherits nothing of the run before it, not even the requests left waiting.
TEST(Loading, ANewRunSendsNothingThatTheRunBeforeLeftWaiting)
{
    OneShotServer server("HTTP/1.0 200 OK\r\n\r\nweb=1");
    // Each copy sends and then loads itself again, more often than one run of scripts hands requests on.
    MakeTestFile("movie/chain.swf", Movie(DoAction(Seq(Set("own", Var("_level0.own")),
                                                       GetUrl(server.url + "/leak", "_level0", kVariables | 1),
                                                       GetUrl("chain.swf", "_level1"))) +
                                          ShowFrame()));
    Confined movie;
    ASSERT_TRUE(movie.Reads("own.txt"));
    // Each copy takes over the value read from the file and sends it in the query of a GET
    // request, so a request that slipped through would show at the server.
    movie.Run(GetUrl("chain.swf", "_level1"));
    // Without requests still in the queue, the rest of the test would prove nothing.
    ASSERT_FALSE(movie.player.Scripts().GetUrlRequests().empty());
    movie.host.SetMovieAddress(TestPath("movie/m.swf"));
    movie.Load(DoAction(Set("fresh", 1)));
    // The new movie's script did run, so the silence of the server is not due to a player that has
    // stopped.
    EXPECT_EQ(movie.Value(Var("fresh")), "1");
    EXPECT_EQ(server.Received(), "");
}

TEST(Loading, ProgramsStartOnlyFromTheMoviesFolders)
{
    const QString own = MakeProgram("movie/tool");
    const QString extra = MakeProgram("loads/helper");
    MakeProgram("elsewhere");
    // The program behind the link is executable, but it lies outside both folders.
    QFile::link(TestPath("elsewhere"), TestPath("movie/linked"));
    // The words after the program's name are left out when the file is looked up. "sh" is not
    // searched for among the system's programs, and "own.txt" lies in the folder but may not be
    // executed.
    const std::tuple<const char*, QString> cases[] = {
        {"tool -x", own}, {"helper", extra}, {"../elsewhere", ""}, {"linked", ""}, {"sh", ""}, {"own.txt", ""},
    };
    for (const auto& [argument, started] : cases) {
        Confined movie;
        Recorded().messages.clear();
        Recorded().WillAnswer(Answer::Yes);
        movie.Run(GetUrl("FSCommand:exec", argument));
        EXPECT_EQ(movie.host.started, started.isEmpty() ? QStringList() : QStringList{started}) << argument;
        // Only a program that may start leads to a question. A refused one is not asked about, so
        // its yes stays queued and is cleared at the end of the round.
        EXPECT_EQ(Recorded().messages.size(), started.isEmpty() ? 0u : 1u) << argument;
        if (started.isEmpty())
            EXPECT_THAT(movie.TakeWarnings().toStdString(), HasSubstr("only a program in the movie's folder"));
        Recorded().replies.clear();
    }
}

// What a fetch hands back, or nothing when it failed.
std::optional<HttpExchange> Fetched(const QByteArray& url, const std::optional<QByteArray>& post = {},
                                    std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    // The first field goes in as the data to post and comes back as the whole request. The marker
    // text in the others shows whether the fetch wrote to them.
    HttpExchange exchange{post.value_or("untouched"), "untouched", "untouched"};
    if (!Request{timeout}.Fetch(post.has_value(), url, exchange.sent, exchange.headers, exchange.body)) {
        // A failed fetch must leave all three as they were, so callers never see half an answer.
        EXPECT_EQ(std::tuple(exchange.sent, exchange.headers, exchange.body),
                  std::tuple(post.value_or("untouched"), QByteArray("untouched"), QByteArray("untouched")));
        return {};
    }
    return exchange;
}

TEST(Http, SendsTheClipsVariables)
{
    // The clip's own variables are encoded with a blank as a plus and the rest as percent codes:
    // "a b&." becomes a+b%26%2E. GET puts them into the address and ends with the blank line, POST
    // puts them after it.
    const std::tuple<int, const char*, const char*> cases[] = {
        {1, "GET /?name=a+b%26%2E&n=2 HTTP/1.0\r\n", "\r\n\r\n"},
        {2, "POST / HTTP/1.0\r\n", "application/x-www-form-urlencoded\r\n\r\nname=a+b%26%2E&n=2"},
    };
    for (const auto& [method, start, end] : cases) {
        OneShotServer server("HTTP/1.0 200 OK\r\n\r\nreply=yes");
        Loading movie;
        movie.Run(Seq(Set("name", "a b&."), Set("n", 2), GetUrl(server.url, "", kToClip | kVariables | method)));
        EXPECT_EQ(movie.Value(Var("reply")), "yes");
        EXPECT_THAT(server.Received(), AllOf(StartsWith(start), HasSubstr("Host: 127.0.0.1\r\n"), EndsWith(end)));
    }
}

TEST(Http, AddressesAreReadAsTheLoaderReadsThem)
{
    // The scheme is put in capitals and is HTTP when absent, and the port is 80 for every scheme
    // unless given. The host ends at the first character that cannot belong to one, so "who@h"
    // gives the host "who", and all that follows becomes the path.
    const std::tuple<QByteArray, QByteArray, QByteArray, int, QByteArray> cases[] = {
        {"http://h.example:8080/a/b.swf", "HTTP", "h.example", 8080, "/a/b.swf"},
        {"HTTP://h", "HTTP", "h", 80, "/"},
        {"http://h?x=1#top", "HTTP", "h", 80, "?x=1#top"},
        {"http://who@h/", "HTTP", "who", 80, "@h/"},
        {"http://h/a b/\xC3\xA9", "HTTP", "h", 80, "/a%20b/%C3%A9"},
        {"h-1.example/x", "HTTP", "h-1.example", 80, "/x"},
        {"ftp://h/", "FTP", "h", 80, "/"},
        // Each part is cut to its room: the scheme to 20 characters, the host to 256, the path to 1024.
        {QByteArray(25, 'x') + "://h/", "XXXXXXXXXXXXXXXXXXXX", "h", 80, "/"},
        {"http://" + QByteArray(300, 'h') + "/p", "HTTP", QByteArray(256, 'h'), 80, "/p"},
        {"http://h/" + QByteArray(1100, 'p'), "HTTP", "h", 80, "/" + QByteArray(1023, 'p')},
    };
    for (const auto& [url, scheme, host, port, path] : cases) {
        const HttpAddress address = ParseHttpAddress(url);
        EXPECT_EQ(std::tuple(address.scheme, address.host, address.port, address.path),
                  std::tuple(scheme, host, port, path))
            << url.toStdString();
    }
}

TEST(Http, AnswersAreTakenAsTheyCome)
{
    const QByteArray packed = Gzip("a=2");
    // The answer, then the header and body expected from it. The header ends with the first blank
    // line, so an answer that begins with one has just that as its header, and one without any is
    // all header and has no body.
    const std::tuple<QByteArray, const char*, QByteArray> cases[] = {
        {"HTTP/1.0 404 Not Found\r\nServer: x\r\n\r\na=1", "HTTP/1.0 404 Not Found\r\nServer: x\r\n\r\n", "a=1"},
        {"HTTP/1.0 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + packed,
         "HTTP/1.0 200 OK\r\nContent-Encoding: gzip\r\n\r\n", "a=2"},
        // The header is not read: neither a length nor a transfer coding changes the body.
        {"HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\na=1", "HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\n", "a=1"},
        {"HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\na=1", "HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\n", "a=1"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\na=1\r\n0\r\n\r\n",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "3\r\na=1\r\n0\r\n\r\n"},
        {"\r\na=1", "\r\n", "a=1"},
        // A server that closes in the header leaves the header as far as it came.
        {"HTTP/1.0 200 OK\r\nContent-Ty", "HTTP/1.0 200 OK\r\nContent-Ty", ""},
        {"HTTP/1.0 500 Internal Server Er", "HTTP/1.0 500 Internal Server Er", ""},
        {"a=1", "a=1", ""},
    };
    for (const auto& [answer, headers, body] : cases) {
        // The server reads the request before answering, so what it received can be compared with
        // the sent text down to the last byte.
        OneShotServer server(answer, true);
        const std::optional<HttpExchange> exchange = Fetched(server.url + "/a/b.swf");
        ASSERT_TRUE(exchange) << answer.toStdString();
        EXPECT_EQ(exchange->headers, headers) << answer.toStdString();
        EXPECT_EQ(exchange->body, body) << answer.toStdString();
        EXPECT_EQ(exchange->sent, "GET /a/b.swf HTTP/1.0\r\nUser-Agent: Shockwave Flash\r\nHost: 127.0.0.1\r\n"
                                  "Pragma: no-cache\r\nAccept-Encoding: gzip\r\n\r\n");
        EXPECT_EQ(server.Received(), exchange->sent.toStdString());
    }
    // An empty body is still posted with its content type, but without a length line.
    const std::tuple<QByteArray, const char*> posts[] = {
        {"a=1&b=2", "Content-Length: 7\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\na=1&b=2"},
        {"", "Content-Type: application/x-www-form-urlencoded\r\n\r\n"},
    };
    for (const auto& [data, end] : posts) {
        OneShotServer server("HTTP/1.0 200 OK\r\n\r\n");
        const std::optional<HttpExchange> posted = Fetched(server.url, data);
        ASSERT_TRUE(posted);
        EXPECT_EQ(posted->sent, "POST / HTTP/1.0\r\nUser-Agent: Shockwave Flash\r\nHost: 127.0.0.1\r\nPragma: "
                                "no-cache\r\nAccept-Encoding: gzip\r\n" +
                                    QByteArray(end));
        EXPECT_EQ(server.Received(), posted->sent.toStdString());
    }
}

TEST(Http, UnreachedOrUnfinishedAnswersGiveNothing)
{
    // Accepts the connection and never answers, so only the short time limit can end the fetch.
    OneShotServer silent("");
    EXPECT_FALSE(Fetched(silent.url, QByteArray("a=1"), std::chrono::milliseconds(200)));
    OneShotServer server("HTTP/1.0 200 OK\r\n\r\n");
    // Includes the colon, so the ftp address below points at a port that does listen and can fail
    // only because of its scheme.
    const QByteArray port = server.url.sliced(server.url.lastIndexOf(':'));
    // The first address holds blanks and a line break, which would add a line of its own to the
    // request's header.
    for (const QByteArray& url : {server.url + "/ HTTP/1.0\r\nCookie: x", "ftp://127.0.0.1" + port + "/",
                                  "file://" + MakeTestFile("secret", "x").toUtf8()})
        EXPECT_FALSE(Fetched(url)) << url.toStdString();
    Loading movie;
    movie.player.noHttpLoad = true;
    movie.Run(GetUrl(server.url, "_level1"));
    // Covers the refused addresses as well as the load with HTTP switched off: none of them may
    // have connected.
    EXPECT_EQ(server.Received(), "");
}

// A movie loads whatever the server answers, an error page too: a page of variables sets them, one that is no
// movie leaves the level empty, and a server that closes early leaves nothing to set.
TEST(Http, MoviesLoadWhatTheServerAnswers)
{
    // Only a file is compared with the version of the playing movie.
    const QByteArray movieFile = Movie(DoAction(Set("where", Var("_target"))) + ShowFrame(), {.version = 7});
    // The answer, the flags of the request and the value expected. Flags of zero ask for a movie,
    // whose script notes its own target; "undefined" means that nothing was set.
    const std::tuple<QByteArray, int, const char*> cases[] = {
        {"HTTP/1.0 404 Not Found\r\n\r\nv=missing", kVariables, "missing"},
        {"HTTP/1.0 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + Gzip("v=packed"), kVariables, "packed"},
        {"HTTP/1.0 200 OK\r\nContent-Ty", kVariables, "undefined"},
        {"HTTP/1.0 404 Not Found\r\n\r\n<html>gone</html>", 0, "undefined"},
        {"HTTP/1.0 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + Gzip(movieFile), 0, "_level1"},
        {"HTTP/1.0 200 OK\r\nContent-Ty", 0, "undefined"},
    };
    for (const auto& [answer, flags, value] : cases) {
        OneShotServer server(answer);
        Loading movie;
        movie.Run(GetUrl(server.url + "/x", "_level1", flags));
        // Variables are looked for as v, while a movie shows itself through the variable its
        // script sets.
        EXPECT_EQ(movie.Value(Var(flags ? "_level1.v" : "_level1.where")), value) << answer.toStdString();
        // Whatever the server sent counts as an answer, so there is no message about a missing
        // file, and the version 7 movie played by a version 6 one is not remarked on.
        EXPECT_THAT(movie.TakeWarnings().toStdString(), AllOf(Not(HasSubstr("6010")), Not(HasSubstr("higher"))))
            << answer.toStdString();
        EXPECT_THAT(server.Received(), StartsWith("GET /x HTTP/1.0\r\n"));
    }
}

} // namespace
} // namespace zanvo::testswf
