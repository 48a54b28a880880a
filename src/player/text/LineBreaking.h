#pragma once

#include <QString>

#include <span>
#include <vector>

namespace zanvo {

constexpr bool IsBreakCharacter(QChar character)
{
    return character == u' ' || character == u'-';
}

constexpr bool IsLineEnd(QChar character)
{
    return character == u'\r' || character == u'\n';
}

// Measures share one unit, whichever it is.
struct LineBreakOptions {
    bool wordWrap = false;
    double width = 0;
    double indent = 0;
    // 0 measures a tab like any other character.
    double tabSpacing = 0;
    // From where the tab stops are counted to the start of a line.
    double tabOffset = 0;
    int movieVersion = 0;
};

// The index of each line's first character, and then the length of the text. Sets the widths of tabs.
std::vector<int> LayoutField(QStringView text, std::span<double> widths, const LineBreakOptions& options);

} // namespace zanvo
