/*
 * Carries one script request to where it belongs: the host, the trace, a clip, a level or the
 * browser. Run chooses by the prefix of the address, then by the clip flag, then by the name of
 * the target. Loads get their bytes from LoadURL, which fetches and converts them, and end in
 * ReadFormData for variables or in Feed for a movie. The old content of a level or clip is removed
 * before the fetch, so a load that fails does not bring it back.
 */
#include "player/loading/UrlDispatch.h"

#include "platform/Prompts.h"
#include "player/Player.h"
#include "player/loading/FormData.h"
#include "player/loading/LoadedContent.h"
#include "player/movie/ByteText.h"
#include "player/script/Clips.h"
#include "player/script/ScriptEngine.h"
#include "player/script/TargetPaths.h"

#include <QUrl>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_PLAYER_ASK_START_PROGRAM, 0, "The movie wants to start this program:\n\n%1\n\nDo you want to start it?");
ZANVO_TEXT(IDS_PLAYER_ASK_OPEN_ADDRESS, 0,
           "The movie wants to open this address with another program:\n\n%1\n\nDo you want to open it?");

// Addresses that only a browser could act on, and the line that the trace shows instead.
constexpr std::pair<QByteArrayView, QStringView> kTracedSchemes[] = {
    {"javascript:", u"JAVASCRIPT %s"}, {"print:", u"PRINT %s"}, {"printAsBitmap:", u"PRINTASBITMAP %s"}};

// One request on its way. The movie that made it may be unloaded meanwhile, so its version is kept.
class Dispatch {
public:
    // The request is held by reference and must outlive this object. An address of nothing but
    // spaces keeps one of them, so it counts as having a leading blank, not as empty.
    Dispatch(SPlayer& player, const UrlRequest& request)
        : m_player(player),
          m_host(player.Host()),
          m_request(request),
          m_url(TrimTrailingSpaces(request.url).toByteArray()),
          m_version(player.Version())
    {
    }

    void Run();

private:
    QString Wide(QByteArrayView text) const { return TextToWide(text, m_version >= kFirstUtf8Version); }
    // Every argument must be movie text in bytes, as each is widened by the version's encoding
    // before it is put into the format.
    template <class... Args>
    void Trace(QStringView format, const Args&... args) const
    {
        m_host.ShowPlayerMessage(FormatText(format, Wide(args)...), false);
    }
    void Warn(ScriptReport report) const { (m_player.Scripts().*report)(nullptr, m_url); }
    // Control characters count as blanks too; the unsigned cast keeps bytes from 0x80 up from
    // doing so.
    bool HasLeadingBlank() const { return !m_url.isEmpty() && uint8_t(m_url.front()) <= ' '; }
    bool LoadsVariables() const { return m_request.flags & UrlRequest::kLoadVariables; }

    void FSCommand(QByteArrayView command);
    void OpenInBrowser();
    void LoadIntoLevel(int level);
    void LoadIntoTarget();
    std::optional<QByteArray> LoadURL(QByteArrayView window = {});
    void Feed(SMovie& movie, const QByteArray& bytes);

    SPlayer& m_player;
    PlayerHost& m_host;
    const UrlRequest& m_request;
    const QByteArray m_url;
    const int m_version;
};

// The prefixes are tested first, so such an address is never fetched, whatever its target. They
// are matched against the address as requested, with its trailing spaces, and without regard to
// case.
void Dispatch::Run()
{
    if (const auto command = PrefixMatch(m_request.url, "FSCommand:"))
        return FSCommand(*command);
    for (const auto& [scheme, format] : kTracedSchemes) {
        if (const auto rest = PrefixMatch(m_request.url, scheme))
            return Trace(format, *rest);
    }
    if (m_request.flags & UrlRequest::kTargetIsClip)
        LoadIntoTarget();
    else if (const int level = LevelNumber(m_request.target); level >= 0)
        LoadIntoLevel(level);
    else
        OpenInBrowser();
}

void Dispatch::FSCommand(QByteArrayView command)
{
    const bool startsProgram = m_player.Scripts().NamesEqual(command, "exec");
    // The host is told of every command, including "exec", which is then carried out below as
    // well.
    m_host.FSCommand(Wide(command), Wide(m_request.target));
    // Only the text before the first space names the program: "tool a b" gives "tool", and a
    // target that starts with a space gives nothing to start.
    const QString program = Wide(m_request.target).section(u' ', 0, 0);
    if (!startsProgram || program.isEmpty())
        return;
    const QString path = m_host.FindProgram(program);
    if (!path.isEmpty() && AskYesNo(IDS_PLAYER_ASK_START_PROGRAM(path), Answer::No))
        m_host.StartProgram(path);
}

void Dispatch::OpenInBrowser()
{
    const QByteArray window = m_request.target.isEmpty() ? "_self" : m_request.target;
    if (HasLeadingBlank())
        Warn(&ScriptEngine::ReportUrlLeadingSpaces);
    if (m_url.isEmpty() || !m_host.IsGetUrlSpawnAllowed())
        return;
    // Without post data nothing is fetched here, as the browser makes the request itself. With it,
    // the player posts the data first, and a failed post also keeps the browser from opening.
    if (!m_request.postData) {
        Trace(u"LOADING URL (GET) url=\"%s\" window=\"%s\"", m_url, window);
    } else if (const std::optional<QByteArray> answer = LoadURL(window); !answer) {
        // Only an answer that did not come over HTTP is played, in level 0. The bytes have been
        // through ConvertLoadedContent, so a compressed movie is already inflated when the
        // signature is tested.
        return;
    } else if (!IsHttpAddress(m_url) && answer->startsWith("FWS")) {
        Feed(m_player.OpenLevel(0, false), *answer);
    }
    const QString address = Wide(m_url).trimmed();
    // Without a ':' the address is taken for a file path, which the host makes absolute.
    const QUrl url = address.contains(u':') ? QUrl(address) : QUrl::fromLocalFile(m_host.MakeAbsolutePath(address));
    // QUrl gives the scheme in lower case, so these comparisons hold for any spelling in the
    // movie.
    const bool isHarmless = url.scheme() == u"http" || url.scheme() == u"https" || url.scheme() == u"mailto";
    // The host is asked before the user, so no question appears for an address that the host turns
    // down.
    if (url.isValid() && m_host.MayOpenAddress(url) &&
        (isHarmless || AskYesNo(IDS_PLAYER_ASK_OPEN_ADDRESS(url.toDisplayString()), Answer::No)))
        m_host.OpenUrl(url);
}

void Dispatch::LoadIntoLevel(int level)
{
    if (!LoadsVariables())
        m_player.UnloadLevel(level);
    const std::optional<QByteArray> bytes = LoadURL();
    if (!bytes)
        return;
    // Opened only after the fetch, so a failed load opens no level.
    SMovie& movie = m_player.OpenLevel(level, true);
    if (!LoadsVariables())
        return Feed(movie, *bytes);
    // Variables need a root object to live on. A level that has one keeps it, otherwise one is
    // placed, and if that fails the variables are dropped.
    if (movie.rootObject || movie.PlaceLevelRoot())
        ReadFormData(*bytes, movie);
}

void Dispatch::LoadIntoTarget()
{
    // Held weakly because the clip can go away while it is emptied or during the fetch; it is
    // tested again before use.
    WeakPtr<PlacedObject> clip = FindTarget(m_player.Scripts(), nullptr, m_request.target, false);
    if (!clip)
        return;
    // A clip without a parent is the root of a level, and its depth is the number of that level.
    if (!ParentOf(*clip))
        return LoadIntoLevel(clip->depth);
    if (!LoadsVariables())
        clip = EmptyClip(*clip);
    const std::optional<QByteArray> bytes = LoadURL();
    if (!bytes || !clip)
        return;
    if (LoadsVariables())
        return ReadFormData(*bytes, *clip->timeline);

    // The character shares ownership of the movie, so the movie lives on in the clip after this
    // function returns. The movie must be attached to the character before ReplaceClip takes it,
    // and is fed only once the clip has been replaced.
    const auto movie = std::make_shared<SMovie>(m_player, -1);
    CharacterPtr character = movie->MakeCharacter(kLoadedMovieId, CharacterType::LoadedMovie);
    character->typeData = LoadedMovieData{movie};
    if (ReplaceClip(*clip, std::move(character)))
        Feed(*movie, *bytes);
}

// Gives nothing for an empty address, an HTTP address while noHttpLoad is set, a leading blank, or
// a fetch without content.
std::optional<QByteArray> Dispatch::LoadURL(QByteArrayView window)
{
    if (m_url.isEmpty() || (m_player.noHttpLoad && IsHttpAddress(m_url)))
        return {};
    if (HasLeadingBlank()) {
        Warn(&ScriptEngine::ReportUrlLeadingSpaces);
        return {};
    }
    if (m_request.postData)
        Trace(u"LOADING URL (POST) url=\"%s\" window=\"%s\"\n data=\"%s\"", m_url, window, *m_request.postData);
    else
        Trace(u"LOADING URL (GET) url=\"%s\"\n window=\"%s\"", m_url, window);

    Fetched fetched = m_host.Fetch(Wide(m_url), m_request.postData);
    if (!fetched.content) {
        // A refusal by the host stays silent here; other failures are reported to the script
        // engine.
        if (!fetched.refused)
            Warn(&ScriptEngine::ReportCannotLoadMovie);
        return {};
    }
    LoadedContent content = ConvertLoadedContent(std::move(*fetched.content), m_version);
    // A warning does not stop the load, and the converted bytes are still returned.
    if (!content.warning.isEmpty())
        m_player.Scripts().ReportPlayerWarning(nullptr, 0, content.warning, true);
    return std::move(content.bytes);
}

void Dispatch::Feed(SMovie& movie, const QByteArray& bytes)
{
    // The variables of the query, "x=1" for "a.swf?x=1", are set before the first byte is
    // streamed, so they are there when the movie starts.
    if (const qsizetype query = m_url.indexOf('?'); query >= 0)
        ReadFormData(m_url.sliced(query + 1), movie);
    const std::shared_ptr<MovieStream> stream = SPlayer::ConnectStream(movie, m_url);
    m_player.StreamWrite(*stream, bytes);
    // Only a file is compared with the playing movie; an answer from the web is taken as it is.
    if (stream->movie && !IsHttpAddress(m_url) && movie.version > m_player.Version())
        m_player.Scripts().ReportLoadedVersionTooHigh(nullptr, m_url, m_player.Version(), movie.version);
}

} // namespace

void GetURLDispatch(SPlayer& player, const UrlRequest& request)
{
    Dispatch(player, request).Run();
}

} // namespace zanvo
