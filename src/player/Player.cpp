/*
 * Builds the player and takes its movies from the first byte to the first frame and back to
 * nothing. A load opens a stream for a movie, and each piece written to it is parsed at once, so
 * playing can begin before the last byte has come. The movie and its stream refer to each other,
 * and the link is cut when another load takes over. Level 0 is a member that is emptied but never
 * deleted, while the other levels are created and destroyed on demand.
 */
#include "player/Player.h"

#include "geometry/Numbers.h"
#include "player/movie/ByteText.h"
#include "player/movie/StandardTags.h"
#include "player/script/ScriptEngine.h"
#include "player/sound/NativeSoundMix.h"
#include "player/text/FieldBindings.h"

namespace zanvo {

namespace {

std::unique_ptr<CSoundMix> MakeMixer(PlayerHost& host, SoundRoute route)
{
    // The clock keeps a reference to the host, which must outlive the mixer.
    const auto clock = [&host] { return host.Clock(); };
    return route == SoundRoute::Device ? std::make_unique<NativeSoundMix>(clock) : std::make_unique<CSoundMix>(clock);
}

} // namespace

// Members are built in the order of their declaration. The script engine and the field bindings
// receive the player before its mixer, display list and root exist, so their constructors must not
// use those.
SPlayer::SPlayer(PlayerHost& host, SoundRoute sound)
    : startTime(host.Clock()),
      m_host(host),
      m_tags(StandardTags()),
      m_scripts(std::make_unique<ScriptEngine>(*this)),
      m_fields(std::make_unique<FieldBindings>(*this)),
      m_mixer(MakeMixer(host, sound)),
      m_display(*this),
      m_root(*this)
{
}

// Defined here because the header only declares ScriptEngine and FieldBindings, and deleting them
// needs the full types.
SPlayer::~SPlayer() = default;

QString SPlayer::DecodeText(QByteArrayView text) const
{
    return TextToWide(text, Version() >= kFirstUtf8Version);
}

bool SPlayer::LoadFromMemory(QByteArrayView movie, std::shared_ptr<const LiveObjects> liveObjects)
{
    const std::shared_ptr<MovieStream> stream = BeginLoad(std::move(liveObjects));
    StreamWrite(*stream, movie);
    // Writing can already run scripts. If the movie was reset meanwhile, the stream has let go of
    // it and its URL is left alone.
    if (stream->movie)
        m_root.url.clear();
    return m_started;
}

std::shared_ptr<MovieStream> SPlayer::BeginLoad(std::shared_ptr<const LiveObjects> liveObjects)
{
    m_display.ResetBackground();
    // Must come before the new stream is connected, since resetting the root makes it let go of
    // its stream.
    UnloadMovie();
    // What the movie before left waiting carries its variables, and is no request of the new one.
    m_scripts->GetUrlRequests().clear();
    m_root.liveObjects = std::move(liveObjects);
    std::shared_ptr<MovieStream> stream = ConnectStream(m_root, "pipe");
    stream->reportFrameSize = true;
    return stream;
}

std::shared_ptr<MovieStream> SPlayer::ConnectStream(SMovie& movie, const QByteArray& url)
{
    auto stream = std::make_shared<MovieStream>(MovieStream{&movie});
    // The movie holds its stream weakly, so the caller must keep the returned pointer for as long
    // as it has data to write. An earlier stream is detached, and writing to it then returns
    // false.
    if (const auto earlier = std::exchange(movie.openStream, stream).lock())
        StreamDetached(*earlier);
    movie.url = url;
    return stream;
}

bool SPlayer::StreamWrite(MovieStream& stream, QByteArrayView bytes)
{
    SMovie* movie = stream.movie;
    if (!movie)
        return false;
    movie->PushData(bytes);
    // Still true, as the movie is there and merely needs more bytes.
    if (!movie->headerParsed)
        return true;
    // The exchange clears the flag, so the size is reported once per load, with the first piece
    // that completes the header.
    if (std::exchange(stream.reportFrameSize, false)) {
        AdjustWindowSize({movie->frameRect.Width() / kTwipsPerPixel, movie->frameRect.Height() / kTwipsPerPixel});
    }
    if (movie == &m_root) {
        // Runs for every further piece too; FirstFrame itself sees to it that the movie starts
        // once. Movies in other levels or clips start playing regardless of m_playOnLoad.
        FirstFrame();
    } else if (movie->currentFrame < 0) {
        movie->playing = true;
        movie->Seek(0, false);
    }
    return true;
}

void SPlayer::FirstFrame()
{
    ApplyCamera();
    if (m_started)
        return;
    m_root.playing = m_playOnLoad;
    // A first frame that is not there yet is tried again with the next piece. Once all data has
    // come, the movie starts even if the seek fails.
    if (m_root.Seek(0, false) != PlayResult::Ok && !m_root.IsComplete())
        return;
    m_started = true;
    // A movie of at most one frame starts in high quality; ApplyCamera has to follow to put the
    // change into effect.
    if (autoQuality && m_root.frameCount <= 1)
        highQuality = true;
    ApplyCamera();
    StartTimers();
    // Comes last: if a script unloads the movie here, the timers are already running and get
    // stopped. Started afterwards, they would run for nothing.
    RunActions();
}

void SPlayer::UnloadMovie()
{
    // Timers stop first, and the levels go before the root. Queued actions are dropped so that
    // none runs for a movie that has gone. The play-on-load and quality settings are not touched
    // here and carry over to the next movie.
    StopTimers();
    m_levels.clear();
    m_root.Reset();
    m_mixer->StopAll();
    m_display.Actions().Clear();
    m_started = m_overText = false;
    m_panOrigin.reset();
    m_focus = {};
    keyChar = keyCode = keyModifiers = 0;
    ApplyCamera();
}

SMovie* SPlayer::FindLevel(int level)
{
    // Level 0 is not in the map and is found even when it is empty.
    if (level == 0)
        return &m_root;
    const auto found = m_levels.find(level);
    return found == m_levels.end() ? nullptr : found->second.get();
}

SMovie& SPlayer::OpenLevel(int level, bool keep)
{
    // Level 0 with nothing in it has nothing to give way, and the other levels stay.
    if (!keep && (level != 0 || m_root.bytes))
        UnloadLevel(level);
    if (SMovie* movie = FindLevel(level))
        return *movie;
    // The map holds pointers, so the reference stays valid while other levels come and go, until
    // this level is unloaded.
    return *(m_levels[level] = std::make_unique<SMovie>(*this, level));
}

void SPlayer::UnloadLevel(int level)
{
    if (level == 0)
        UnloadMovie();
    else
        m_levels.erase(level);
}

} // namespace zanvo
