#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <memory>
#include <typeinfo>

namespace zanvo {

// What the private tags of a preview movie refer to: each such tag holds an index into this table.
class LiveObjects {
public:
    std::uint32_t Add(std::any object)
    {
        m_objects.push_back({nullptr, nullptr, std::move(object)});
        return static_cast<std::uint32_t>(m_objects.size() - 1);
    }
    // A share of an object that several movies hold; it is held without a copy of its own.
    template <class T>
    std::uint32_t Add(std::shared_ptr<const T> object)
    {
        m_objects.push_back({std::move(object), &typeid(T), {}});
        return static_cast<std::uint32_t>(m_objects.size() - 1);
    }

    std::size_t GetCount() const { return m_objects.size(); }
    // Whether the entries at the index here and there are of one kind.
    bool IsSameKindAt(std::uint32_t index, const LiveObjects& other) const
    {
        const Entry& entry = m_objects[index];
        const Entry& theirs = other.m_objects[index];
        if (entry.sharedType || theirs.sharedType)
            return entry.sharedType && theirs.sharedType && *entry.sharedType == *theirs.sharedType;
        return entry.object.type() == theirs.object.type();
    }
    // The share at the index, when it is one of a T.
    template <class T>
    std::shared_ptr<const T> FindShared(std::uint32_t index) const
    {
        if (index >= m_objects.size() || !m_objects[index].sharedType || *m_objects[index].sharedType != typeid(T))
            return nullptr;
        return std::static_pointer_cast<const T>(m_objects[index].shared);
    }

    // Null when the index is unknown or names an entry of another type. An entry may be the object itself or a
    // share of one that several movies hold.
    template <class T>
    const T* Find(std::uint32_t index) const
    {
        if (index >= m_objects.size())
            return nullptr;
        const Entry& entry = m_objects[index];
        if (entry.sharedType)
            return *entry.sharedType == typeid(T) ? static_cast<const T*>(entry.shared.get()) : nullptr;
        if (const auto* shared = std::any_cast<std::shared_ptr<const T>>(&entry.object))
            return shared->get();
        return std::any_cast<T>(&entry.object);
    }

private:
    struct Entry {
        std::shared_ptr<const void> shared;
        const std::type_info* sharedType;
        std::any object;
    };

    std::deque<Entry> m_objects;
};

} // namespace zanvo
