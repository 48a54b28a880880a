#pragma once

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
    bool operator==(const RunList&) const = default;

    // The last run for an index beyond the text.
    int Find(int index) const
    {
        int run = 0;
        for (int end = m_runs.front().length; end <= index && run + 1 < GetCount();)
            end += m_runs[++run].length;
        return run;
    }
    const Style& At(int index) const { return m_runs[Find(index)].style; }

    // What all characters of the range have in common, if they do; for an empty range, what the one there has.
    template <class Getter, class Equal = std::equal_to<>>
    auto Common(TextRange range, Getter get, Equal equal = {}) const
    {
        std::optional value(std::invoke(get, At(range.start)));
        int start = 0;
        for (const Run& run : m_runs) {
            const bool inRange = run.length > 0 && start < range.end && start + run.length > range.start;
            if (value && inRange && !equal(*value, std::invoke(get, run.style)))
                value.reset();
            start += run.length;
        }
        return value;
    }

    // Answers whether any style differs afterwards.
    bool Change(TextRange range, const std::function<void(Style&)>& change)
    {
        const std::vector<Run> before = m_runs;
        const int length = TotalLength();
        range.start = std::clamp(range.start, 0, length);
        range.end = std::clamp(range.end, range.start, length);
        if (length == 0) {
            change(m_runs.front().style);
        } else if (!range.IsEmpty()) {
            DropEmptyRuns();
            for (int run = SplitAt(range.start), last = SplitAt(range.end); run < last; ++run)
                change(m_runs[run].style);
        } else {
            change(m_runs[RunForTyping(range.start)].style);
        }
        MergeEqualRuns();
        return m_runs != before;
    }
    void ChangeAll(const std::function<void(Style&)>& change)
    {
        for (Run& run : m_runs)
            change(run.style);
    }

    // The new characters take a style that waits there, else that of the model character.
    void Insert(int index, int count, int model)
    {
        const int waiting = FindEmptyRunAt(index);
        m_runs[waiting >= 0 ? waiting : Find(model)].length += count;
        DropEmptyRuns();
    }

    void Remove(TextRange range)
    {
        int start = 0;
        for (Run& run : m_runs) {
            const int end = start + run.length;
            run.length -= std::max(std::min(end, range.end) - std::max(start, range.start), 0);
            start = end;
        }
        DropEmptyRuns();
    }

    void KeepFirst(int length) { m_runs = {Run{length, First()}}; }

private:
    int TotalLength() const
    {
        int length = 0;
        for (const Run& run : m_runs)
            length += run.length;
        return length;
    }

    int FindEmptyRunAt(int index) const
    {
        for (int run = 0, start = 0; run < GetCount(); start += m_runs[run++].length) {
            if (start == index && m_runs[run].length == 0)
                return run;
        }
        return -1;
    }

    // The waiting run starts from the style of the character after the caret, or at the end from the last one.
    int RunForTyping(int index)
    {
        if (const int waiting = FindEmptyRunAt(index); waiting >= 0)
            return waiting;
        DropEmptyRuns();
        const int run = SplitAt(index);
        m_runs.insert(m_runs.begin() + run, Run{0, m_runs[std::min(run, GetCount() - 1)].style});
        return run;
    }

    // Answers the run that starts at the index.
    int SplitAt(int index)
    {
        int run = 0;
        for (; run < GetCount() && index >= m_runs[run].length; ++run)
            index -= m_runs[run].length;
        if (index == 0)
            return run;
        m_runs[run].length -= index;
        m_runs.insert(m_runs.begin() + run, Run{index, m_runs[run].style});
        return run + 1;
    }

    void DropEmptyRuns()
    {
        const Run first = m_runs.front();
        std::erase_if(m_runs, [](const Run& run) { return run.length == 0; });
        if (m_runs.empty())
            m_runs.push_back(first);
        MergeEqualRuns();
    }

    void MergeEqualRuns()
    {
        size_t last = 0;
        for (size_t run = 1; run < m_runs.size(); ++run) {
            if (m_runs[run].style == m_runs[last].style)
                m_runs[last].length += m_runs[run].length;
            else
                m_runs[++last] = m_runs[run];
        }
        m_runs.resize(last + 1);
    }

    std::vector<Run> m_runs{Run{}};
};

} // namespace zanvo
