#pragma once

#include "codecs/FlvTag.h"
#include "codecs/media/MediaType.h"
#include "codecs/media/SampleDescription.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zanvo {

class CMediaObj;
class PacketAudioDecoder;

// One sample that a pin hands out: stored bytes and when they play, in 100 ns.
struct MediaSample {
    QByteArray bytes;
    int64_t start = 0;
    int64_t stop = 0;
    bool syncPoint = false;
    bool preroll = false;
    bool discontinuity = false;
    // Set when the sample's media type differs from the one before.
    std::optional<CMediaTypeObj> mediaType;
};

// Hands out the stored packets of one stream in time order, each with its time stamps, so that a decoder can pull
// them: packets of a media object, or tags of an FLV file. QuickTime sound comes out as 16-bit PCM.
class PacketPin {
public:
    PacketPin();
    ~PacketPin();
    PacketPin(const PacketPin&) = delete;
    PacketPin& operator=(const PacketPin&) = delete;

    enum class Result { Ok, NoMoreItems, InvalidArgument, Unexpected };
    // The types the pin offers, one at each position.
    Result GetMediaType(int position, CMediaTypeObj& type) const;
    bool CheckMediaType(const CMediaTypeObj& type) const;
    // The size that each sample buffer must have; 0 without a source.
    int BufferSize() const;

    // The sample at the current index, which then moves on. None at the end of the range.
    std::optional<MediaSample> FillBuffer();
    void SetStartIndex(int index);
    // Moves the current index to the last sync sample at or before the time (100 ns).
    void SeekTo(int64_t time);
    int CurrentIndex() const;
    int64_t StopTime() const { return m_stop; }
    bool HasSource() const { return m_tags || m_file; }

private:
    friend class PacketSource;
    struct Entry {
        int64_t position = 0; // offset of the first data byte in the file
        int size = 0;
        int64_t time = 0; // milliseconds
    };

    void Reset();
    void SetDuration(double seconds);
    bool IsSync(int index) const;
    int64_t StartOf(int index) const;

    mutable std::mutex m_lock;
    const std::vector<CFLVTag>* m_tags = nullptr;
    const std::vector<CMediaTypeObj>* m_types = nullptr;
    const std::vector<std::shared_ptr<CSampleDescriptionObj>>* m_descriptions = nullptr;
    QFile* m_file = nullptr;
    std::vector<Entry> m_table;
    std::optional<CMediaTypeObj> m_type; // the one type of a file's stream
    int m_first = 0;
    int m_current = 0;
    int m_last = -1;
    int m_largest = 0;
    double m_duration = 0;
    int64_t m_stop = 0;
    int m_lastTypeIndex = -1;
    const CSampleDescriptionObj* m_lastDescription = nullptr;
    std::unique_ptr<PacketAudioDecoder> m_soundDecoder;
};

// The two pins, video and audio, of a source of stored packets.
class PacketSource {
public:
    static constexpr int kVideoPin = 0;
    static constexpr int kAudioPin = 1;

    PacketSource();
    ~PacketSource();

    PacketPin& Pin(int index) { return m_pins[index == kAudioPin ? 1 : 0]; }

    // The pin plays tags first..last of the list, which must outlive the source.
    void SetPinSource(int pin, const std::vector<CFLVTag>& tags, const std::vector<CMediaTypeObj>& types,
                      const std::vector<std::shared_ptr<CSampleDescriptionObj>>& descriptions, int largest,
                      double duration, int first, int last);
    void SetStartIndex(int pin, int index) { Pin(pin).SetStartIndex(index); }
    // Builds both pins' tables from the tags of an FLV file. False when it cannot be read or is no FLV; the pins
    // keep what was read before a read error.
    bool LoadFlvFile(const QString& path, QString* error = nullptr);
    // Reads a QuickTime movie, or any file libavformat reads, and plays its packets.
    bool LoadQuickTimeMovie(const QString& path);

private:
    PacketPin m_pins[2];
    QFile m_file;
    std::unique_ptr<CMediaObj> m_movie;
};

} // namespace zanvo
