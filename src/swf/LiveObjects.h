#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <memory>

namespace zanvo {

// What the private tags of a preview movie refer to: each such tag holds an index into this table.
class LiveObjects {
public:
    std::uint32_t Add(std::any object)
    {
        m_objects.push_back(std::move(object));
        return static_cast<std::uint32_t>(m_objects.size() - 1);
    }

    // Null when the index is unknown or names an entry of another type. An entry may be the object itself or a
    // share of one that several movies hold.
    template <class T>
    const T* Find(std::uint32_t index) const
    {
        if (index >= m_objects.size())
            return nullptr;
        if (const auto* shared = std::any_cast<std::shared_ptr<const T>>(&m_objects[index]))
            return shared->get();
        return std::any_cast<T>(&m_objects[index]);
    }

private:
    std::deque<std::any> m_objects;
};

} // namespace zanvo
