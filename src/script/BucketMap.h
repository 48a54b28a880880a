#pragma once

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zanvo {

// A map by name whose names enumerate as in a hash table of 17 buckets, newest first within a bucket.
// Scripts and stored files depend on that order.
template <class Value>
class BucketMap {
public:
    Value* Find(const QString& name)
    {
        const auto found = m_entries.find(name);
        return found == m_entries.end() ? nullptr : &found->second.value;
    }
    const Value* Find(const QString& name) const { return const_cast<BucketMap*>(this)->Find(name); }

    // A name that is already present keeps its place.
    void Set(const QString& name, Value value)
    {
        if (Value* existing = Find(name))
            *existing = std::move(value);
        else
            m_entries.emplace(name, Entry{std::move(value), Bucket(name), m_added++});
    }

    void Remove(const QString& name) { m_entries.erase(name); }
    void Clear() { m_entries.clear(); }
    int Count() const { return static_cast<int>(m_entries.size()); }

    QStringList Names() const
    {
        std::vector<const typename Entries::value_type*> order;
        for (const auto& entry : m_entries)
            order.push_back(&entry);
        std::sort(order.begin(), order.end(), [](auto* a, auto* b) {
            return std::pair(a->second.bucket, b->second.serial) < std::pair(b->second.bucket, a->second.serial);
        });
        QStringList names;
        for (const auto* entry : order)
            names.append(entry->first);
        return names;
    }

    // Visits the values in no particular order.
    template <class Visitor>
    void ForEachValue(Visitor visit)
    {
        for (auto& entry : m_entries)
            visit(entry.second.value);
    }

private:
    struct Entry {
        Value value;
        std::uint32_t bucket;
        std::uint64_t serial;
    };
    using Entries = std::unordered_map<QString, Entry>;

    static std::uint32_t Bucket(const QString& name)
    {
        constexpr std::uint32_t kBucketCount = 17;
        std::uint32_t hash = 0;
        for (const QChar unit : name)
            hash = hash * 33 + unit.unicode();
        return hash % kBucketCount;
    }

    Entries m_entries;
    std::uint64_t m_added = 0;
};

} // namespace zanvo
