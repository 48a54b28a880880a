#include "platform/Compression.h"
#include "player/ScriptFixtures.h"
#include "player/loading/Request.h"

#include <QBuffer>
#include <QImageWriter>

#include <thread>

#include <netinet/in.h>
#include <unistd.h>

namespace zanvo::testswf {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

constexpr int kToClip = 0x40;
constexpr int kVariables = 0x80;

Code GetUrl(const QByteArray& url, const char* target, int flags = 0)
{
    return Seq(url.constData(), target, Code(A::GetURL2, U8(flags)));
}

struct Loading : Scripted {
    explicit Loading(int version = 6)
    {
        host.baseFolder = TestPath();
        Load(Sprite(1, 1, ShowFrame()) + Place(1, 1, {.matrix = At(50, 0), .name = "a"}), version);
    }
};

QByteArray Jpeg(bool progressive)
{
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
    explicit OneShotServer(const QByteArray& answer)
    {
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(m_socket, reinterpret_cast<sockaddr*>(&address), size), 0);
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size);
        listen(m_socket, 1);
        url = "http://127.0.0.1:" + QByteArray::number(ntohs(address.sin_port));
        m_thread = std::thread([this, answer] { Serve(answer); });
    }
    ~OneShotServer()
    {
        Received();
        close(m_socket);
    }

    std::string Received()
    {
        shutdown(m_socket, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        return m_request;
    }

    QByteArray url;

private:
    void Serve(const QByteArray& answer)
    {
        const int client = accept(m_socket, nullptr, nullptr);
        if (client < 0)
            return;
        if (!answer.isEmpty()) {
            send(client, answer.data(), size_t(answer.size()), MSG_NOSIGNAL);
            shutdown(client, SHUT_WR);
        }
        std::array<char, 4096> buffer;
        for (ssize_t size; (size = recv(client, buffer.data(), buffer.size(), 0)) > 0;)
            m_request.append(buffer.data(), size_t(size));
        close(client);
    }

    const int m_socket = socket(AF_INET, SOCK_STREAM, 0);
    std::string m_request;
    std::thread m_thread;
};

TEST(Loading, MoviesGoIntoLevelsAndClipsAndOutAgain)
{
    const QByteArray file =
        Movie(Box(1, {0, 0, 20, 20}, kRed) + Place(1, 1) + DoAction(Set("where", Var("_target"))) + ShowFrame(),
              {.version = 7});
    MakeTestFile("子/m.swf", 'C' + file.sliced(1, 7) + ZlibCompress(file.sliced(8)));
    Loading movie;
    movie.Run(
        Seq(GetUrl("子\\m.swf?q=1 ", "_level2"), GetUrl("file://" + TestPath("子/m.swf").toUtf8(), "a", kToClip)));
    EXPECT_THAT(movie.TakeWarnings().toStdString(), HasSubstr("version 7 is higher than currently playing version 6"));
    ExpectCases(movie, {{Var("_level2.where"), "_level2"}, {Var("_level2.q"), "1"}, {Var("a.where"), "/a"}});
    EXPECT_THAT((std::array{PixelOf(movie.player, 5, 5), PixelOf(movie.player, 55, 5)}), ElementsAre(kRed, kRed));

    movie.Run(Seq(GetUrl("", "_level2"), GetUrl("missing.swf", "a", kToClip), GetUrl(" m.swf", "_level3")));
    EXPECT_EQ(movie.TakeWarnings(), "6010 missing.swf|6080  m.swf");
    EXPECT_THAT((std::array{PixelOf(movie.player, 5, 5), PixelOf(movie.player, 55, 5)}), ElementsAre(kWhite, kWhite));
    EXPECT_EQ(movie.Value(Var("a._x")), "50");
}

TEST(Loading, AMovieThatReplacesItselfLetsThePlayerGoOn)
{
    MakeTestFile("again.swf", Movie(DoAction(GetUrl("again.swf", "/", kToClip)) + ShowFrame()));
    Loading movie;
    movie.Run(GetUrl("again.swf", "_level0"));
    EXPECT_EQ(movie.player.Root().url, "again.swf");
    const qsizetype loads = movie.host.lines.size();
    movie.player.StepFrame();
    EXPECT_GT(movie.host.lines.size(), loads);
}

TEST(Loading, VariablesArriveDecoded)
{
    MakeTestFile("plain.txt", "a1=1&b=hello+world%21%zz&=x&empty");
    MakeTestFile("wide.txt", Hex("FEFF 0077 003D 4E2D"));
    Loading movie;
    movie.Run(Seq(GetUrl("plain.txt", "a", kToClip | kVariables), GetUrl("wide.txt", "_level5", kVariables)));
    ExpectCases(movie, {{Seq(Var("a.a1"), 1, A::Add2), "11"},
                        {Var("a.b"), "hello world!z"},
                        {Var("a.empty"), ""},
                        {Var("_level5.w"), "中"}});
}

TEST(Loading, APictureBecomesAMovie)
{
    MakeTestFile("plain.jpg", Jpeg(false));
    MakeTestFile("progressive.jpg", Jpeg(true));
    Loading movie;
    movie.Run(Seq(GetUrl("plain.jpg", "a", kToClip), GetUrl("progressive.jpg", "_level1")));
    EXPECT_THAT(PixelOf(movie.player, 65, 7), IsNearColor(kBlue, 3));
    EXPECT_EQ(PixelOf(movie.player, 66, 7), kWhite);
    EXPECT_EQ(movie.TakeWarnings(), LoadResString(7299));
    Loading old(5);
    old.Run(GetUrl("plain.jpg", "a", kToClip));
    EXPECT_EQ(old.TakeWarnings(), LoadResString(7300));
}

TEST(Loading, NothingButWebPagesStartsWithoutConsent)
{
    const Code requests = Seq(GetUrl("FSCommand:exec", "tool -x"), GetUrl("page.html", ""), GetUrl("ssh://host", ""),
                              GetUrl("https://example.org/", "_blank"), GetUrl("javascript:go()", ""));
    Loading movie;
    EXPECT_EQ(movie.Run(requests), "FSCOMMAND cmd=\"exec\" arg=\"tool -x\"|JAVASCRIPT go()");
    EXPECT_THAT(movie.host.started, ElementsAre());

    movie.host.allowsBrowser = true;
    movie.Run(requests);
    EXPECT_THAT(movie.host.started, ElementsAre("https://example.org/"));
    {
        std::FILE* printed = std::tmpfile();
        UnattendedPrompts unattended(printed);
        const PromptsScope nobodyAsked(unattended);
        movie.Run(requests);
        std::fclose(printed);
    }
    EXPECT_THAT(movie.host.started, ElementsAre("https://example.org/", "https://example.org/"));

    Recorded().WillAnswer(Answer::Yes);
    Recorded().WillAnswer(Answer::Yes);
    movie.Run(requests);
    EXPECT_THAT(movie.host.started.sliced(2),
                ElementsAre(TestPath("tool"), "file://" + TestPath("page.html"), "https://example.org/"));
}

TEST(Http, SendsTheClipsVariables)
{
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

TEST(Http, FailuresAreNotTakenForContent)
{
    for (const char* answer :
         {"HTTP/1.0 404 Not Found\r\n\r\na=1", "HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\na=1", ""}) {
        OneShotServer server(answer);
        EXPECT_FALSE((Request{.url = server.url, .timeout = std::chrono::milliseconds(200)}.Fetch())) << answer;
    }
    OneShotServer server("HTTP/1.0 200 OK\r\n\r\n");
    EXPECT_FALSE(Request{server.url + "/ HTTP/1.0\r\nCookie: x"}.Fetch());
    EXPECT_FALSE(Request{"file://" + MakeTestFile("secret", "x").toUtf8()}.Fetch());
    Loading movie;
    movie.player.noHttpLoad = true;
    movie.Run(GetUrl(server.url, "_level1"));
    EXPECT_EQ(server.Received(), "");
}

} // namespace
} // namespace zanvo::testswf
