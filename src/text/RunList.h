#pragma once

#include "geometry/Color.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace zanvo {

// The characters from `start` up to, but not including, `end`.
struct TextRange {
    int Length() const { return end - start; }
    bool IsEmpty() const { return end <= start; }
    bool operator==(const TextRange&) const = default;

    int start = 0;
    int end = 0;
};

// Whether two runs have the same style. A colour is what it shows: the hue that it keeps for a picker does not count.
template <class Value>
bool IsSameStyle(const Value& a, const Value& b)
{
    return a == b;
}
inline bool IsSameStyle(const CColor& a, const CColor& b)
{
    return a.GetArgb() == b.GetArgb();
}
struct SameStyle {
    template <class Value>
    bool operator()(const Value& a, const Value& b) const
    {
        return IsSameStyle(a, b);
    }
};

template <class Style>
struct StyleRun {
    bool operator==(const StyleRun&) const = default;

    int length = 0;
    Style style = {};
};

// One style for every character of a text. There is always a run. A run without characters holds the style of an empty
// text, or one that was chosen at the caret and waits for what is typed there.
template <class Style>
class RunList {
public:
    using Run = StyleRun<Style>;

    RunList() = default;
    // Cuts or stretches the runs to the length of the text.
    RunList(std::vector<Run> runs, int length) : m_runs(std::move(runs))
    {
        if (m_runs.empty())
            m_runs.emplace_back();
        size_t kept = 0;
        for (; kept < m_runs.size() && (length > 0 || kept == 0 || m_runs[kept].length == 0); ++kept) {
            m_runs[kept].length = std::clamp(m_runs[kept].length, 0, length);
            length -= m_runs[kept].length;
        }
        m_runs.resize(kept);
        m_runs.back().length += length;
    }

    int GetCount() const { return static_cast<int>(m_runs.size()); }
    const std::vector<Run>& Runs() const { return m_runs; }
    const Run& operator[](int run) const { return m_runs.at(run); }
    const Style& First() const { return m_runs.front().style; }
    bool operator==(const RunList& other) const
    {
        return std::ranges::equal(m_runs, other.m_runs, [](const Run& a, const Run& b) {
            return a.length == b.length && IsSameStyle(a.style, b.style);
        });
    }

    // The last run for an index beyond the text.
    int Find(int index) const
    {
        int run = 0;
        for (int end = m_runs.front().length; end <= index && run + 1 < GetCount();)
            end += m_runs[++run].length;
        return run;
    }
    const Style& At(int index) const { return m_runs[Find(index)].style; }

    // What all characters of the range have in common, if they do; for an empty range, what the character there has.
    // At the very start the first run answers, also one that holds no characters yet.
    template <class Getter, class Equal = SameStyle>
    auto Common(TextRange range, Getter get, Equal equal = {}) const
    {
        std::optional value(std::invoke(get, range == TextRange{} ? First() : At(range.start)));
        int start = 0;
        for (const Run& run : m_runs) {
            const bool inRange = run.length > 0 && start < range.end && start + run.length > range.start;
            if (value && inRange && !equal(*value, std::invoke(get, run.style)))
                value.reset();
            start += run.length;
        }
        return value;
    }

    // Gives the characters of the range the changed style: the runs are split at the range's ends and the changed
    // ones merge with equal neighbours. A run that already has the style and starts the range is left whole, as
    // `same` tells. A caret inside a run leaves a run of no characters there with the new style, for what is typed
    // next; a caret between two runs changes nothing. Answers whether any run changed.
    template <class Same = SameStyle>
    bool Change(TextRange range, const std::function<void(Style&)>& change, Same same = {})
    {
        if (GetCount() == 1 && range == TextRange{} && m_runs.front().length == 0) {
            const Style before = m_runs.front().style;
            change(m_runs.front().style);
            return !IsSameStyle(m_runs.front().style, before);
        }
        const auto hasStyle = [&](const Style& style) {
            Style changed = style;
            change(changed);
            return same(changed, style);
        };
        int start = std::max(range.start, 0);
        const int end = std::max(range.end, start);
        std::vector<Run> changed;
        int run = 0;
        for (int sum = 0; sum < end && run < GetCount(); ++run) {
            sum += m_runs[run].length;
            if (start >= sum)
                continue;
            if (changed.empty() && hasStyle(m_runs[run].style)) {
                start = sum;
                continue;
            }
            const Style old = m_runs[run].style;
            Run copy{changed.empty() ? sum - start : m_runs[run].length, old};
            if (end < sum) {
                copy.length -= sum - end;
                m_runs.insert(m_runs.begin() + run + 1, Run{sum - end, old});
                m_runs[run].length -= sum - end;
            }
            change(copy.style);
            changed.push_back(copy);
            m_runs[run].length -= copy.length;
            if (m_runs[run].length == 0)
                m_runs.erase(m_runs.begin() + run--);
        }
        if (changed.empty())
            return false;
        for (const Run& piece : changed) {
            if (run > 0 && IsSameStyle(m_runs[run - 1].style, piece.style))
                m_runs[run - 1].length += piece.length;
            else
                m_runs.insert(m_runs.begin() + run++, piece);
        }
        if (run > 0 && run < GetCount() && IsSameStyle(m_runs[run].style, m_runs[run - 1].style)) {
            m_runs[run - 1].length += m_runs[run].length;
            m_runs.erase(m_runs.begin() + run);
        }
        return true;
    }
    void ChangeRun(int run, const std::function<void(Style&)>& change) { change(m_runs.at(run).style); }
    void ChangeAll(const std::function<void(Style&)>& change)
    {
        for (Run& run : m_runs)
            change(run.style);
    }

    // The new characters take a style that waits at `index`, else that of the run that holds the model character.
    // No other run changes.
    void Lengthen(int index, int count, int model)
    {
        const int waiting = FindEmptyRunAt(index);
        m_runs[waiting >= 0 ? waiting : Find(model)].length += count;
    }

    // Takes the characters of the range out of the runs that hold them. A run that loses all its characters goes,
    // unless it is the last one left, and where it went the two runs that then meet merge when they look alike. Runs
    // without characters before or inside the range stay where they are.
    void Shorten(TextRange range)
    {
        int deleted = range.start;
        int end = 0;
        // Two runs may meet where characters or a run went.
        bool meet = false;
        int run = 0;
        for (; run < GetCount(); ++run) {
            end += m_runs[run].length;
            if (end <= deleted)
                continue;
            if (end >= range.end) {
                m_runs[run].length -= range.end - deleted;
                if (m_runs[run].length == 0 && GetCount() > 1) {
                    m_runs.erase(m_runs.begin() + run);
                    meet = true;
                }
                break;
            }
            m_runs[run].length -= end - deleted;
            deleted = end;
            meet = true;
            if (m_runs[run].length == 0)
                m_runs.erase(m_runs.begin() + run--);
        }
        if (meet && run > 0 && run < GetCount() && IsSameStyle(m_runs[run].style, m_runs[run - 1].style)) {
            m_runs[run - 1].length += m_runs[run].length;
            m_runs.erase(m_runs.begin() + run);
        }
    }

    void KeepFirst(int length) { m_runs = {Run{length, First()}}; }

private:
    int FindEmptyRunAt(int index) const
    {
        for (int run = 0, start = 0; run < GetCount(); start += m_runs[run++].length) {
            if (start == index && m_runs[run].length == 0)
                return run;
        }
        return -1;
    }

    std::vector<Run> m_runs{Run{}};
};

} // namespace zanvo
