/*
 * Keeps processed pixels in one process-wide list ordered by last use. Find moves a hit to the
 * front and Store trims from the back, so a returned pointer or reference holds only until its
 * entry is evicted or removed.
 */
#include "images/ProcessingCache.h"

#include <list>

namespace zanvo::ProcessingCache {

namespace {

// Enough for the pictures of a movie and their previews, without keeping every state the user ever tried.
constexpr std::size_t kMaxEntries = 96;

struct Entry {
    ProcessingKey key;
    ProcessedPixels value;
};

std::list<Entry>& Entries()
{
    static std::list<Entry> entries;
    return entries;
}

} // namespace

ProcessedPixels* Find(const ProcessingKey& key)
{
    std::list<Entry>& entries = Entries();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->key == key) {
            // Splicing relinks the node without copying pixels or moving the entry in memory.
            entries.splice(entries.begin(), entries, it);
            return &entries.front().value;
        }
    }
    return nullptr;
}

ProcessedPixels& Store(const ProcessingKey& key, PixelArray pixels)
{
    if (ProcessedPixels* existing = Find(key)) {
        existing->pixels = std::move(pixels);
        // The old encoding belongs to the replaced pixels.
        existing->encoding.reset();
        return *existing;
    }
    std::list<Entry>& entries = Entries();
    entries.push_front({key, {std::move(pixels), std::nullopt, false}});
    while (entries.size() > kMaxEntries)
        entries.pop_back();
    return entries.front().value;
}

void RemoveEntriesOf(const CBitsObj* pixelData)
{
    // Keys compare addresses, so entries left behind could match new pixel data allocated at the
    // same address.
    Entries().remove_if([pixelData](const Entry& entry) { return entry.key.pixelData == pixelData; });
}

int EntryCount()
{
    return int(Entries().size());
}

} // namespace zanvo::ProcessingCache
