/*
 * Adds the tags for video, finer fonts, shared assets and initial actions to the player's tag
 * table. An import opens another movie as a library, runs its defining tags without playing it,
 * and enters the characters found under the importing movie's own ids. Libraries are kept by
 * address until the player is cleared, and FindAsset searches them after the clip's own movie.
 * Exported characters can be tied to a script class, whose constructor RunConstructor calls.
 */
#include "codecs/FlvFile.h"
#include "geometry/Numbers.h"
#include "player/control/ControlPlayer.h"
#include "player/loading/LoadedContent.h"
#include "player/movie/StandardTags.h"
#include "player/script/ScriptEngine.h"
#include "player/video/VideoSurface.h"

namespace zanvo {
namespace {

// Addresses that failed count too, as they keep their entry.
constexpr size_t kMaxLibraries = 128;

void DefineFont3(STimeline& timeline, SwfTag tag)
{
    constexpr int kFinerUnits = 20;
    if (const CharacterPtr entry = DefineCharacter(timeline, tag, CharacterType::Font)) {
        FontData font = FontData::ReadDefineFont2(tag.body);
        // The glyphs are drawn in units 20 times finer, so the em square grows by the same factor
        // and text keeps its size: 1024 becomes 20480.
        font.emSquare *= kFinerUnits;
        entry->typeData = std::move(font);
    }
}

void DefineVideoStream(STimeline& timeline, SwfTag tag)
{
    const CharacterPtr entry = DefineCharacter(timeline, tag, CharacterType::Video);
    // Without a new character there is nothing to fill in, so the tag is passed over.
    if (!entry)
        return;
    VideoData video;
    tag.body.Skip(sizeof(uint16_t)); // The number of frames, which the frames themselves tell.
    video.width = tag.body.ReadU16();
    video.height = tag.body.ReadU16();
    // The lowest bit alone is used; the others in this byte are ignored.
    video.smoothing = tag.body.ReadU8() & 0x01;
    video.codec = tag.body.ReadU8();
    // The size comes in pixels and bounds are in twips, 20 to a pixel: a width of 320 becomes
    // 6400.
    entry->bounds = {0, video.width * kTwipsPerPixel, 0, video.height * kTwipsPerPixel};
    entry->typeData = std::move(video);
    entry->draw = BuildVideo;
}

// A frame is kept where it lies in the movie; a timeline that plays again reads the same frame again.
void VideoFrame(STimeline& timeline, SwfTag tag)
{
    const CharacterPtr entry = timeline.movie->FindCharacter(tag.body.ReadU16());
    VideoData* video = entry ? entry->Get<VideoData>() : nullptr;
    if (!video)
        return;
    const int number = tag.body.ReadU16();
    const std::span<const uint8_t> packet = tag.body.Rest();
    // Screen video tells the kind of frame in the upper four bits of its first byte, so an empty
    // packet has to be ruled out first. For other codecs the H.263 header is asked.
    const bool isKey = video->codec == kFlvCodecScreen ? !packet.empty() && packet[0] >> 4 == kFlvKeyFrame
                                                       : VideoDecoder::IsH263KeyFrame(packet);
    // A replayed frame replaces the entry with its number, so the map does not grow with each
    // loop.
    video->frames.insert_or_assign(number, VideoData::Frame{tag.body, isKey});
}

// Calls `visit` with the id and the name of each asset in a list.
void ForEachAsset(SwfReader list, const std::function<void(CharacterId, const QByteArray&)>& visit)
{
    // Ends at the count or at the end of the data, whichever comes first, so a count that is too
    // high does no more than stop early.
    for (int count = list.ReadU16(); count > 0 && !list.AtEnd(); --count) {
        const CharacterId id = list.ReadU16();
        visit(id, list.ReadString().toByteArray());
    }
}

void ExportAssets(STimeline& timeline, SwfTag tag)
{
    ForEachAsset(tag.body, [&](CharacterId id, const QByteArray& name) {
        // An id that the movie has not defined is passed over. The export mark is what makes
        // OnClipStarting queue a constructor for clips of this character.
        if (const CharacterPtr entry = timeline.movie->FindCharacter(id)) {
            entry->isExported = true;
            timeline.movie->AddExport(name, entry);
        }
    });
}

// These run once, even in a frame that is passed over. Those of a library run in level 0.
void DoInitAction(STimeline& timeline, SwfTag tag)
{
    const CharacterPtr entry = timeline.movie->FindCharacter(tag.body.ReadU16());
    // The place of the tag in the movie identifies it, so a timeline that loops or jumps back does
    // not queue the same actions again.
    if (!entry || entry->initActions.contains(tag.start))
        return;
    entry->initActions.insert(tag.start);
    // A library has no root object, since it is not shown; its code needs a running timeline to
    // act on.
    STimeline* target = timeline.rootObject ? &timeline : &timeline.player.Root();
    timeline.player.Display().Actions().Push(
        {{timeline.movie->bytes, tag.body}, target, target->rootObject, ActionPhase::Initialize});
}

// A library is never played: only what it defines counts.
bool BelongsToPlaying(TagCode code)
{
    using enum TagCode;
    constexpr TagCode kCodes[] = {PlaceObject, PlaceObject2, RemoveObject,     RemoveObject2,
                                  DoAction,    StartSound,   SoundStreamBlock, PrivateFirst};
    // Tags that place, remove, act or sound would need a running timeline, so OpenLibrary leaves
    // them out.
    return std::ranges::find(kCodes, code) != std::end(kCodes);
}

} // namespace

void ControlPlayer::AddTags()
{
    Tags().Set(TagCode::DefineVideoStream, DefineVideoStream);
    Tags().Set(TagCode::VideoFrame, VideoFrame);
    Tags().Set(TagCode::DefineFont3, DefineFont3);
    Tags().Set(TagCode::ExportAssets, ExportAssets);
    Tags().Set(TagCode::DoInitAction, DoInitAction);
    for (const TagCode code : {TagCode::ImportAssets, TagCode::ImportAssets2})
        Tags().Set(code, [this](STimeline& timeline, SwfTag tag) { ImportAssets(timeline, tag); });
    Tags().Set(TagCode::SetBackgroundColor, [this](STimeline& timeline, SwfTag tag) {
        // A movie loaded into another level or clip does not change the background.
        if (&timeline != &Root())
            return;
        // Remembered even while the host's colour hides it, so that it can return when that is
        // taken away.
        m_movieBackground = tag.body.ReadColor(false).ToPixel();
        ApplyBackground();
    });
}

void ControlPlayer::ImportAssets(STimeline& timeline, SwfTag tag)
{
    // The address comes first in the tag, before the reserved bytes and the list.
    const SMovie* library = OpenLibrary(tag.body.ReadString().toByteArray());
    if (!library)
        return;
    if (tag.code == TagCode::ImportAssets2)
        tag.body.Skip(2); // Reserved.
    ForEachAsset(tag.body, [&](CharacterId id, const QByteArray& name) {
        // Names the library does not export are skipped. The others are exported again from this
        // movie, so a search by name finds them here as well.
        if (const CharacterPtr entry = library->FindExport(name)) {
            timeline.movie->ImportCharacter(id, entry);
            timeline.movie->AddExport(name, entry);
        }
    });
}

// Returns the library for an address, loading it on first use, or null if it cannot be had or the
// limit is reached.
SMovie* ControlPlayer::OpenLibrary(const QByteArray& url)
{
    if (m_libraries.contains(url) || m_libraries.size() >= kMaxLibraries)
        return m_libraries.contains(url) ? m_libraries[url].get() : nullptr;
    // The entry exists before the fetch, so a failure stays as null and is not tried again.
    // References into a map stay valid when a nested import adds further entries.
    std::unique_ptr<SMovie>& library = m_libraries[url];
    const Fetched fetched = noHttpLoad && IsHttpAddress(url) ? Fetched() : Host().Fetch(DecodeText(url), {});
    const std::optional<QByteArray>& bytes = fetched.content;
    if (!bytes) {
        // Told later, since the host may ask the user and the timeline is in the middle of a frame.
        if (!fetched.refused)
            Queue(*Root().rootObject, [this, url] { Scripts().ReportCannotLoadMovie(nullptr, url); });
        return nullptr;
    }
    // Stored before its tags run, so libraries that import each other find the entry and do not
    // load in an endless circle.
    library = std::make_unique<SMovie>(*this, -1);
    library->url = url;
    library->PushData(InflateMovie(*bytes));
    while (const std::optional<SwfTag> tag = library->tags.GetTag()) {
        if (!BelongsToPlaying(tag->code))
            Tags().Run(*library, *tag);
    }
    return library.get();
}

CharacterPtr ControlPlayer::FindAsset(const PlacedObject* clip, const QByteArray& name)
{
    // The clip's own movie wins, or level 0 without a clip. After that the libraries are searched
    // in the order of their addresses, and the first match is kept.
    CharacterPtr asset = (clip ? *clip->timeline->movie : Root()).FindExport(name);
    for (const auto& [url, library] : m_libraries) {
        if (!asset && library)
            asset = library->FindExport(name);
    }
    return asset;
}

void ControlPlayer::RunConstructor(SObjectInstance& clip)
{
    const PlacedObject* shown = clip.GetDisplayObject();
    SObjectInstance* constructor = shown ? shown->character->registeredClass : nullptr;
    if (!constructor || m_constructed.contains(&clip))
        return;
    // Marked before the call, so that a constructor which leads back here does not run twice.
    m_constructed.insert(&clip);
    // The class is set first, so the constructor already finds its methods on the clip.
    clip.SetConstructor(*constructor);
    Scripts().CallFunction(*constructor, &clip);
}

} // namespace zanvo
