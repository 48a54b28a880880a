#pragma once

#include "player/movie/Timeline.h"

#include <optional>
#include <unordered_map>

namespace zanvo {

class LiveObjects;

// One load in progress: the way by which bytes reach a movie.
struct MovieStream {
    // Null once the movie has been reset or deleted.
    SMovie* movie = nullptr;
    // The host is still to be told the size of the frame.
    bool reportFrameSize = false;
};

// One uncompressed movie: its bytes as they arrive, its header and its dictionary.
class SMovie final : public STimeline {
public:
    // What framesLoaded says once everything is there.
    static constexpr int kAllFramesLoaded = 16000;

    explicit SMovie(SPlayer& player, int level = 0);
    ~SMovie() override;

    // Takes the next bytes of the file. What follows a bad header or the declared length is dropped.
    void PushData(QByteArrayView data);
    // Makes this a second instance of a complete movie.
    void ShareData(const SMovie& source);
    bool IsComplete() const { return bytes && m_length >= m_totalLength; }
    size_t BytesLoaded() const { return m_length; }
    size_t BytesTotal() const { return m_totalLength; }
    // Back to the state before the first byte.
    void Reset();

    // Puts the movie on the display list as a level, unless it is shown already.
    bool PlaceLevelRoot();

    // Null when the id is unknown.
    CharacterPtr FindCharacter(CharacterId id) const;
    // Null when the id is taken: the first definition stays.
    CharacterPtr NewCharacter(CharacterId id, CharacterType type);
    // An entry that is not in the dictionary.
    CharacterPtr MakeCharacter(CharacterId id, CharacterType type);
    void FreeCharacter(CharacterId id);
    // Another movie's character under an id of this one, unless the id is taken.
    void ImportCharacter(CharacterId id, CharacterPtr entry) { m_dictionary.try_emplace(id, std::move(entry)); }
    // Names ignore case. Null when there is no such asset.
    CharacterPtr FindExport(const QByteArray& name) const { return m_exports.value(name.toLower()); }
    void AddExport(const QByteArray& name, CharacterPtr entry) { m_exports.insert(name.toLower(), std::move(entry)); }

    // -1 for a movie in a clip.
    int level;
    QByteArray url;
    MovieBytes bytes;
    // Only a movie that the program built for its own preview has these, and only then its private tags count.
    std::shared_ptr<const LiveObjects> liveObjects;
    std::weak_ptr<MovieStream> openStream;
    bool headerParsed = false;
    int version = 0;
    int framesLoaded = -1;
    TwipRect frameRect;
    Fixed16 frameRate = 0;
    // In milliseconds.
    int frameDelay = 0;
    // What the movie's JPEGTables tag holds; DefineBits images decode only once it has been read.
    std::optional<std::span<const uint8_t>> jpegTables;

private:
    void ReadSignature();
    void OnDataArrived();
    void ReadFrameHeader();

    std::vector<uint8_t> m_signature;
    size_t m_length = 0;
    size_t m_totalLength = 0;
    // Where the counting of loaded frames goes on.
    size_t m_scanPosition = 0;
    std::unordered_map<CharacterId, CharacterPtr> m_dictionary;
    QHash<QByteArray, CharacterPtr> m_exports;
};

} // namespace zanvo
