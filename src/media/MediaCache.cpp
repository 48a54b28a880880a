/*
 * Holds encoded sound and video frames in one flat list of entries, each tied to an object and a
 * core by pointer and by id. Lookups and removals compare pointers, while rebinding, marking and
 * reconciling compare ids, which a rebuilt object still has in common with its entry. Marks link
 * the undo steps: entries still wanted are marked, then PurgeUnmarked drops the rest and clears
 * the marks. BuildSaveMap takes down the survivors and SerializeMap writes them; on restoring,
 * SerializeMap reads the table and ReconcileAfterLoad marks what it lists before purging.
 */
#include "media/MediaCache.h"

#include "media/MediaCore.h"
#include "model/ZanvoObj.h"
#include "platform/Archive.h"

#include <algorithm>

namespace zanvo {

MediaCacheObj::MediaCacheObj(CZanvoObj* object, CMediaCore* core, int serial) : m_serial(serial)
{
    BindObject(object);
    BindCore(core);
}

// Pointer and id change together here, and the id is a copy, so it can still be compared once the
// object itself is gone.
void MediaCacheObj::BindObject(CZanvoObj* object)
{
    m_object = object;
    m_objectId = object ? object->GetId() : UObjectId(true);
}

void MediaCacheObj::BindCore(CMediaCore* core)
{
    m_core = core;
    m_coreId = core ? core->GetId() : UObjectId(true);
}

bool MediaCacheObjVideo::StoreVideoFrame(const QByteArray& data, int index, double time, int width, int height,
                                         uint8_t flagA, uint8_t flagB)
{
    // A new entry has no frames, so every index is refused until SetFrameCount has made room.
    if (index < 0 || index >= GetFrameCount())
        return false;
    // The last value clears the stale flag that a fresh record starts with.
    m_frames[static_cast<size_t>(index)] = {time, data, width, height, flagA, flagB, false};
    return true;
}

MediaCache::MediaCache() = default;
MediaCache::~MediaCache() = default;

// Ignores the object: if several objects have entries for the core, the one added first is
// returned.
MediaCacheObj* MediaCache::FindEntry(MediaCacheKind kind, const CMediaCore* core) const
{
    for (const auto& entry : m_entries) {
        if (entry->GetKind() == kind && entry->GetCore() == core)
            return entry.get();
    }
    return nullptr;
}

MediaCacheObj* MediaCache::FindEntry(MediaCacheKind kind, const CZanvoObj* object, const CMediaCore* core) const
{
    for (const auto& entry : m_entries) {
        if (entry->GetKind() == kind && entry->GetObject() == object && entry->GetCore() == core)
            return entry.get();
    }
    return nullptr;
}

MediaCacheObj* MediaCache::FindBySerial(int serial) const
{
    for (const auto& entry : m_entries) {
        if (entry->GetSerial() == serial)
            return entry.get();
    }
    return nullptr;
}

bool MediaCache::HasEntriesOfKind(MediaCacheKind kind) const
{
    return std::ranges::any_of(m_entries, [kind](const auto& entry) { return entry->GetKind() == kind; });
}

MediaCacheObjAudio* MediaCache::FindAudioEntry(const CZanvoObj* object) const
{
    // Audio entries are appended without a core, so the search has to ask for a null one.
    return static_cast<MediaCacheObjAudio*>(FindEntry(MediaCacheKind::Audio, object, nullptr));
}

MediaCacheObjVideo* MediaCache::FindVideoEntry(const CZanvoObj* object, const CMediaCore* core) const
{
    return static_cast<MediaCacheObjVideo*>(FindEntry(MediaCacheKind::Video, object, core));
}

template <class Entry>
Entry& MediaCache::Append(CZanvoObj* object, CMediaCore* core)
{
    // Counts up before use, so the first serial is 1. The returned reference survives growth of
    // the list, which moves the pointers and not the entries, and ends only when the entry is
    // removed.
    auto entry = std::make_unique<Entry>(object, core, ++m_lastSerial);
    Entry& added = *entry;
    m_entries.push_back(std::move(entry));
    return added;
}

MediaCacheObjAudio& MediaCache::NewAudioEntry(CZanvoObj* object)
{
    RemoveObjectEntries(MediaCacheKind::Audio, object);
    return Append<MediaCacheObjAudio>(object, nullptr);
}

MediaCacheObjVideo& MediaCache::NewVideoEntry(CZanvoObj* object, CMediaCore* core)
{
    RemoveEntry(MediaCacheKind::Video, object, core);
    return Append<MediaCacheObjVideo>(object, core);
}

void MediaCache::CloneVideoEntry(MediaCacheKind kind, const CMediaCore* core, CZanvoObj* object, CMediaCore* newCore)
{
    // A null result and an entry that is not a video both end up null here, so nothing is added.
    const auto* found = dynamic_cast<const MediaCacheObjVideo*>(FindEntry(kind, core));
    if (!found)
        return;
    const MediaCacheObjVideo source = *found;
    // Only the frames are taken over; serial, mark and bindings are the new entry's own.
    Append<MediaCacheObjVideo>(object, newCore).CopyFrom(source);
}

// Removal destroys the entries, so pointers got earlier from the Find methods must not be used for
// them afterwards.
template <class Test>
void MediaCache::RemoveWhere(Test test)
{
    std::erase_if(m_entries, [&](const std::unique_ptr<MediaCacheObj>& entry) { return test(*entry); });
}

bool MediaCache::RemoveEntry(MediaCacheKind kind, const CZanvoObj* object, const CMediaCore* core)
{
    const auto found = std::ranges::find_if(m_entries, [&](const auto& entry) {
        return entry->GetKind() == kind && entry->GetObject() == object && entry->GetCore() == core;
    });
    if (found == m_entries.end())
        return false;
    m_entries.erase(found);
    return true;
}

void MediaCache::RemoveCoreEntries(MediaCacheKind kind, const CMediaCore* core)
{
    RemoveWhere([&](const MediaCacheObj& entry) { return entry.GetKind() == kind && entry.GetCore() == core; });
}

void MediaCache::RemoveObjectEntries(MediaCacheKind kind, const CZanvoObj* object)
{
    RemoveWhere([&](const MediaCacheObj& entry) { return entry.GetKind() == kind && entry.GetObject() == object; });
}

void MediaCache::RemoveAllAudio()
{
    RemoveWhere([](const MediaCacheObj& entry) { return entry.GetKind() == MediaCacheKind::Audio; });
}

void MediaCache::RebindObject(CZanvoObj& object)
{
    for (const auto& entry : m_entries) {
        // Without the null test, entries that belong to no object could be bound to an object
        // whose id is null too.
        if (!entry->GetObjectId().IsNull() && entry->GetObjectId() == object.GetId())
            entry->BindObject(&object);
    }
}

void MediaCache::RebindCore(CMediaCore& core)
{
    for (const auto& entry : m_entries) {
        if (!entry->GetCoreId().IsNull() && entry->GetCoreId() == core.GetId())
            entry->BindCore(&core);
    }
}

void MediaCache::MarkEntries(const UObjectId* objectId, const UObjectId& coreId, int mark)
{
    for (const auto& entry : m_entries) {
        // A null pointer asks for entries without an object; it does not mean any object.
        const bool objectMatches = objectId ? entry->GetObjectId() == *objectId : entry->GetObjectId().IsNull();
        if (objectMatches && entry->GetCoreId() == coreId)
            entry->SetMark(mark);
    }
}

// The serial counter runs on, so entries added later get numbers not used before.
void MediaCache::Clear()
{
    m_entries.clear();
    m_savedMap.clear();
}

void MediaCache::PurgeUnmarked()
{
    // With marks 1, 0, 1 the second entry goes and the others stay with mark 0. A second call
    // without new marks would therefore empty the list.
    RemoveWhere([](const MediaCacheObj& entry) { return entry.GetMark() == 0; });
    for (const auto& entry : m_entries)
        entry->SetMark(0);
}

void MediaCache::BuildSaveMap()
{
    m_savedMap.clear();
    for (const auto& entry : m_entries) {
        m_savedMap.push_back(
            {entry->GetSerial(), entry->GetObjectId(), entry->GetCoreId(), static_cast<int>(entry->GetKind())});
    }
}

// Storing writes the table as it stands, so BuildSaveMap has to run first. One loop serves both
// directions, which keeps the field order the same for reading and writing.
void MediaCache::SerializeMap(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt(static_cast<int32_t>(m_savedMap.size()));
    } else {
        m_savedMap.clear();
        m_savedMap.resize(static_cast<size_t>(ar.CheckCount(ar.ReadInt(), 4)));
    }
    for (MediaCacheObjMap& record : m_savedMap) {
        ar.Int(record.serial);
        record.objectId.Serialize(ar);
        record.coreId.Serialize(ar);
        ar.Int(record.kind);
    }
}

void MediaCache::ReconcileAfterLoad()
{
    for (const MediaCacheObjMap& record : m_savedMap) {
        MediaCacheObj* entry = FindBySerial(record.serial);
        // A serial alone is not enough: both ids must agree as well. If the cache holds serials 3,
        // 5 and 7 and the table lists 3 and 5 with matching ids, 7 is purged.
        if (entry && entry->GetObjectId() == record.objectId && entry->GetCoreId() == record.coreId)
            entry->SetMark(1);
    }
    m_savedMap.clear();
    PurgeUnmarked();
}

} // namespace zanvo
