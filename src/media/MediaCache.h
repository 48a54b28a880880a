#pragma once

#include "platform/ObjectId.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zanvo {

class CArchive;
class CMediaCore;
class CZanvoObj;

enum class MediaCacheKind : int { Video = 0, Audio = 1 };

// One frame of a timeline's streamed sound as the stream writer encoded it.
struct MediaCacheObjAudioFrame {
    double time = 0;
    QByteArray data;
    bool stale = true;
    int mp3FrameCount = 0;
    int byteCount = 0;
    int sampleCount = 0;
    bool hasSound = false;
};

// One encoded picture of a video object.
struct MediaCacheObjVideoFrame {
    double time = 0;
    QByteArray data;
    int width = 0;
    int height = 0;
    uint8_t flagA = 0;
    uint8_t flagB = 0;
    bool stale = true;
};

// The cached frames of one source. Entries are keyed by the ids of their object and core, so that they find the
// objects again that an undo or redo rebuilds.
class MediaCacheObj {
public:
    MediaCacheObj(CZanvoObj* object, CMediaCore* core, int serial);
    virtual ~MediaCacheObj() = default;
    virtual MediaCacheKind GetKind() const = 0;

    CZanvoObj* GetObject() const { return m_object; }
    const UObjectId& GetObjectId() const { return m_objectId; }
    CMediaCore* GetCore() const { return m_core; }
    const UObjectId& GetCoreId() const { return m_coreId; }
    int GetSerial() const { return m_serial; }
    int GetMark() const { return m_mark; }
    void SetMark(int mark) { m_mark = mark; }

    void BindObject(CZanvoObj* object);
    void BindCore(CMediaCore* core);

private:
    CZanvoObj* m_object = nullptr;
    UObjectId m_objectId{true};
    CMediaCore* m_core = nullptr;
    UObjectId m_coreId{true};
    int m_serial = 0;
    int m_mark = 0;
};

template <class Frame, MediaCacheKind kind>
class MediaCacheFrames : public MediaCacheObj {
public:
    using MediaCacheObj::MediaCacheObj;
    MediaCacheKind GetKind() const override { return kind; }

    // Fresh, stale records in place of the old ones.
    void SetFrameCount(int count) { m_frames.assign(static_cast<size_t>(std::max(count, 0)), Frame{}); }
    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
    // The index must lie below the frame count.
    Frame& GetFrame(int index) { return m_frames[static_cast<size_t>(index)]; }
    const Frame& GetFrame(int index) const { return m_frames[static_cast<size_t>(index)]; }
    // The bytes of every frame, for the memory figures of the property panels.
    qsizetype GetTotalBytes() const
    {
        qsizetype total = 0;
        for (const Frame& frame : m_frames)
            total += frame.data.size();
        return total;
    }

protected:
    std::vector<Frame> m_frames;
};

using MediaCacheObjAudio = MediaCacheFrames<MediaCacheObjAudioFrame, MediaCacheKind::Audio>;

class MediaCacheObjVideo : public MediaCacheFrames<MediaCacheObjVideoFrame, MediaCacheKind::Video> {
public:
    using MediaCacheFrames::MediaCacheFrames;

    // False, changing nothing, for an index at or past the frame count.
    bool StoreVideoFrame(const QByteArray& data, int index, double time, int width, int height, uint8_t flagA,
                         uint8_t flagB);
    // The same frames, sharing their bytes.
    void CopyFrom(const MediaCacheObjVideo& other) { m_frames = other.m_frames; }
};

// The saved form of one entry, which lets the entries find their owners again after an undo state is restored.
struct MediaCacheObjMap {
    int serial = 0;
    UObjectId objectId{true};
    UObjectId coreId{true};
    int kind = 0;
};

// Per movie, the results of encoding its streamed sound and its videos, so that an export replays what has not
// changed. Nothing of it goes into the project file.
class MediaCache {
public:
    MediaCache();
    ~MediaCache();
    MediaCache(const MediaCache&) = delete;
    MediaCache& operator=(const MediaCache&) = delete;

    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    bool HasEntriesOfKind(MediaCacheKind kind) const;
    MediaCacheObj* GetEntryAt(int index) const { return m_entries[static_cast<size_t>(index)].get(); }

    MediaCacheObj* FindEntry(MediaCacheKind kind, const CMediaCore* core) const;
    MediaCacheObj* FindEntry(MediaCacheKind kind, const CZanvoObj* object, const CMediaCore* core) const;
    MediaCacheObj* FindBySerial(int serial) const;
    MediaCacheObjAudio* FindAudioEntry(const CZanvoObj* object) const;
    MediaCacheObjVideo* FindVideoEntry(const CZanvoObj* object, const CMediaCore* core) const;

    // Replaces every audio entry of the object.
    MediaCacheObjAudio& NewAudioEntry(CZanvoObj* object);
    // Replaces the video entry of the object and core.
    MediaCacheObjVideo& NewVideoEntry(CZanvoObj* object, CMediaCore* core);
    // A new video entry for (object, new core) with the frames of the entry of that kind for the core, if any.
    void CloneVideoEntry(MediaCacheKind kind, const CMediaCore* core, CZanvoObj* object, CMediaCore* newCore);

    bool RemoveEntry(MediaCacheKind kind, const CZanvoObj* object, const CMediaCore* core);
    void RemoveCoreEntries(MediaCacheKind kind, const CMediaCore* core);
    void RemoveObjectEntries(MediaCacheKind kind, const CZanvoObj* object);
    void RemoveAllAudio();

    // The entries whose ids are those of the object or core point at it again.
    void RebindObject(CZanvoObj& object);
    void RebindCore(CMediaCore& core);
    // Without an object id, the entries that have no object match.
    void MarkEntries(const UObjectId* objectId, const UObjectId& coreId, int mark);
    void Clear();

    // Storing an undo state: drop the entries that nothing marked, then write the table of the rest.
    void PurgeUnmarked();
    void BuildSaveMap();
    void SerializeMap(CArchive& ar);
    // Restoring one: keep the entries that the table read lists, still with the same ids.
    void ReconcileAfterLoad();

private:
    template <class Test>
    void RemoveWhere(Test test);

    template <class Entry>
    Entry& Append(CZanvoObj* object, CMediaCore* core);

    std::vector<std::unique_ptr<MediaCacheObj>> m_entries;
    std::vector<MediaCacheObjMap> m_savedMap;
    // Serials stay unique for the life of the cache, so that a table read back never names a newer entry.
    int m_lastSerial = 0;
};

} // namespace zanvo
