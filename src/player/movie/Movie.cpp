/*
 * Collects a movie's bytes, reads its header and keeps the dictionary of its characters. PushData
 * gathers the signature first, which may come in pieces, then allocates the whole declared length
 * at once and copies further data into it. After each arrival OnDataArrived tries the frame header
 * until it is complete, extends the tag reader and counts the frames loaded. ShareData enters the
 * same path with another movie's bytes, and Reset undoes it all so that loading can start again.
 */
#include "player/movie/Movie.h"

#include "player/Player.h"

#include <algorithm>

namespace zanvo {

namespace {

constexpr size_t kSignatureSize = kSwfSignatureSize;
constexpr size_t kMaxMovieSize = size_t(1) << 30;
constexpr Fixed16 kRateForZero = ToFixed(12);

} // namespace

SMovie::SMovie(SPlayer& owner, int levelNumber) : STimeline(owner, nullptr), level(levelNumber)
{
    movie = this;
}

SMovie::~SMovie()
{
    Reset();
}

void SMovie::Reset()
{
    // The member is emptied first, so the movie no longer refers to the stream when the player is
    // told.
    if (const auto open = std::exchange(openStream, {}).lock())
        SPlayer::StreamDetached(*open);
    Stop();
    // A level's root goes with the movie. Any other root object stays placed and only loses its
    // children.
    if (rootObject && rootObject->character->type == CharacterType::LevelRoot)
        player.Display().Remove(*rootObject);
    else if (rootObject)
        player.Display().RemoveChildren(*rootObject);
    // The dictionary is already empty while the sounds are stopped; the exchanged copy keeps the
    // entries alive for the loop.
    for (const auto& [id, entry] : std::exchange(m_dictionary, {})) {
        if (entry->type == CharacterType::Sound)
            player.Mixer().StopSound(entry.get());
    }
    m_exports.clear();
    stream.ReadHead({});
    variables.ClearVariables();
    frameLabel.clear();
    m_signature.clear();
    tags = {};
    jpegTables.reset();
    frameRect = {};
    bytes.reset();
    liveObjects.reset();
    m_length = m_totalLength = m_scanPosition = firstTag = 0;
    currentFrame = framesLoaded = -1;
    frameCount = version = frameRate = frameDelay = 0;
    headerParsed = atEnd = false;
    error = PlayResult::Ok;
}

void SMovie::PushData(QByteArrayView data)
{
    SwfReader incoming(reinterpret_cast<const uint8_t*>(data.data()), 0, size_t(data.size()));
    // After an error, bytes stays null and further data is ignored until Reset.
    if (!bytes && error == PlayResult::Ok) {
        std::ranges::copy(incoming.ReadBytes(kSignatureSize - m_signature.size()), std::back_inserter(m_signature));
        if (m_signature.size() == kSignatureSize)
            ReadSignature();
    }
    if (!bytes)
        return;
    // Starts behind what the signature took from this same piece, and takes no more than the
    // buffer has room for.
    const auto taken = incoming.ReadBytes(m_totalLength - m_length);
    std::ranges::copy(taken, bytes.get() + m_length);
    m_length += taken.size();
    OnDataArrived();
}

void SMovie::ReadSignature()
{
    SwfReader header(m_signature);
    const bool isMovie = std::ranges::equal(header.ReadBytes(3), std::string_view("FWS"));
    const int declaredVersion = header.ReadU8();
    const auto length = int32_t(header.ReadU32());
    if (!isMovie || length < kSwfSignatureSize) {
        error = PlayResult::BadHeader;
        return;
    }
    // Characters point into the bytes, so they never move. Memory that no data arrives for stays untouched.
    uint8_t* buffer = size_t(length) <= kMaxMovieSize ? new (std::nothrow) uint8_t[size_t(length)] : nullptr;
    // Lengths over 1 GiB end here too, without an attempt to allocate.
    if (!buffer) {
        error = PlayResult::OutOfMemory;
        return;
    }
    bytes.reset(buffer);
    // The buffer holds the file from its first byte, so positions in it are file positions.
    std::ranges::copy(m_signature, buffer);
    version = declaredVersion;
    m_totalLength = size_t(length);
    m_length = kSignatureSize;
}

void SMovie::ShareData(const SMovie& source)
{
    url = source.url;
    bytes = source.bytes;
    liveObjects = source.liveObjects;
    version = source.version;
    // Taking the loaded length as the total makes this movie complete at once. Its header must not
    // have been parsed yet, or OnDataArrived would keep the old one.
    m_length = m_totalLength = source.m_length;
    OnDataArrived();
}

void SMovie::ReadFrameHeader()
{
    SwfReader header(bytes.get(), kSignatureSize, m_length);
    const TwipRect rect = header.ReadRect();
    // Rate and count need 4 bytes. Nothing is stored before they are there, so the next arrival
    // simply starts over from the signature's end.
    if (header.Rest().size() < 4)
        return;
    frameRect = rect;
    // The file has 8 fraction bits and Fixed16 has 16. A rate of 12 gives a delay of 1000 / 12,
    // cut to 83 ms.
    frameRate = header.ReadU16() << 8;
    frameDelay = ToFixed(1000) / (frameRate != 0 ? frameRate : kRateForZero);
    frameCount = header.ReadU16();
    m_scanPosition = firstTag = header.Position();
    tags = header;
    framesLoaded = 0;
    headerParsed = true;
}

void SMovie::OnDataArrived()
{
    if (!headerParsed)
        ReadFrameHeader();
    if (!headerParsed) {
        if (IsComplete())
            error = PlayResult::BadHeader;
        return;
    }
    // Keeps the play position and only raises the limit to the new data.
    tags = {bytes.get(), tags.Position(), m_length};
    if (IsComplete()) {
        // Scripts and playback can ask for any frame now, even in a movie with more than 16000.
        framesLoaded = std::max(kAllFramesLoaded, frameCount);
        return;
    }
    // Counts only tags that are complete. GetTag stays in front of a partial one, so the next scan
    // resumes there and no ShowFrame counts twice.
    SwfReader scan = tags.At(m_scanPosition);
    while (const auto tag = scan.GetTag())
        framesLoaded += tag->code == TagCode::ShowFrame;
    m_scanPosition = scan.Position();
}

bool SMovie::PlaceLevelRoot()
{
    if (!rootObject && level >= 0)
        player.Display().PlaceLevel(*this);
    return rootObject != nullptr;
}

CharacterPtr SMovie::FindCharacter(CharacterId id) const
{
    const auto found = m_dictionary.find(id);
    return found == m_dictionary.end() ? nullptr : found->second;
}

CharacterPtr SMovie::MakeCharacter(CharacterId id, CharacterType type)
{
    return std::make_shared<CharacterEntry>(CharacterEntry{.movie = this, .bytes = bytes, .id = id, .type = type});
}

CharacterPtr SMovie::NewCharacter(CharacterId id, CharacterType type)
{
    // Creates an empty slot for a new id, which is filled below; a filled one means that the id is
    // taken.
    CharacterPtr& slot = m_dictionary[id];
    if (slot)
        return nullptr;
    return slot = MakeCharacter(id, type);
}

void SMovie::FreeCharacter(CharacterId id)
{
    // The extracted node keeps the entry alive until the mixer has let go of it. An unknown id
    // gives an empty node and does nothing.
    if (const auto node = m_dictionary.extract(id); node && node.mapped()->type == CharacterType::Sound)
        player.Mixer().StopSound(node.mapped().get());
}

} // namespace zanvo
