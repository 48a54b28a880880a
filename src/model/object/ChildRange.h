#pragma once

#include <iterator>
#include <memory>
#include <vector>

namespace zanvo {

class CZanvoObj;

// A child list seen as plain pointers to T, in either direction. Adding or removing a child invalidates it.
template <class T>
class ChildRange {
public:
    using List = std::vector<std::unique_ptr<CZanvoObj>>;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = T*;

        Iterator() = default;
        Iterator(const List* list, std::ptrdiff_t index, int step) : m_list(list), m_index(index), m_step(step) {}

        T* operator*() const { return static_cast<T*>((*m_list)[m_index].get()); }
        Iterator& operator++()
        {
            m_index += m_step;
            return *this;
        }
        Iterator operator++(int)
        {
            const Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_index == other.m_index; }

    private:
        const List* m_list = nullptr;
        std::ptrdiff_t m_index = 0;
        int m_step = 1;
    };

    explicit ChildRange(const List& list, bool reversed = false) : m_list(&list), m_reversed(reversed) {}

    Iterator begin() const
    {
        return m_reversed ? Iterator(m_list, std::ssize(*m_list) - 1, -1) : Iterator(m_list, 0, 1);
    }
    Iterator end() const { return m_reversed ? Iterator(m_list, -1, -1) : Iterator(m_list, std::ssize(*m_list), 1); }
    bool empty() const { return m_list->empty(); }
    // From the bottom of the stage to the top.
    ChildRange Reversed() const { return ChildRange(*m_list, !m_reversed); }
    // A copy, for a loop that changes the list.
    std::vector<T*> ToVector() const { return {begin(), end()}; }

private:
    const List* m_list;
    bool m_reversed;
};

} // namespace zanvo
