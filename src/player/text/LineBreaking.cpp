/*
 * Splits text into lines in one walk that adds up the character widths. LayoutField remembers the
 * position after the latest break character, and when a character overflows, WrapPosition chooses
 * the next line's start from it. A tab's width depends on where it falls, so it is written into
 * the caller's widths during the walk.
 */
#include "player/text/LineBreaking.h"

#include <cmath>

namespace zanvo {
namespace {

double TabWidth(bool followsTab, double x, const LineBreakOptions& options)
{
    if (!followsTab)
        return options.tabSpacing;
    const double position = x + options.tabOffset;
    // With a spacing of 40, position 50 rounds to stop 1 and goes on to 80, a width of 30;
    // position 70 rounds to stop 2 and goes on to 120, a width of 50.
    return (std::round(position / options.tabSpacing) + 1) * options.tabSpacing - position;
}

// Where the next line starts when the character at `overflow` does not fit.
int WrapPosition(QStringView text, int overflow, int afterLastBreak, int version)
{
    const bool endsParagraph =
        overflow + 1 == text.size() || text[overflow + 1] == u'\0' || IsLineEnd(text[overflow + 1]);
    const bool breaksAtSpace = text[overflow] == u' ' && (version >= 6 || endsParagraph);
    int start = afterLastBreak < 0 || breaksAtSpace ? overflow : afterLastBreak;
    // How many spaces the break swallows: all from version 8 on, at most one in versions 6 and 7,
    // none before.
    const int limit = version >= 8 ? int(text.size()) : version >= 6 ? start + 1 : start;
    while (start < limit && text[start] == u' ')
        ++start;
    return start;
}

} // namespace

std::vector<int> LayoutField(QStringView text, std::span<double> widths, const LineBreakOptions& options)
{
    std::vector<int> starts = {0};
    double x = options.indent;
    int afterLastBreak = -1;
    const auto startLine = [&](int start, double indent) {
        starts.push_back(start);
        x = indent;
        afterLastBreak = -1;
        return start;
    };
    int i = 0;
    // A NUL ends the text as far as the lines go.
    while (i < text.size() && text[i] != u'\0') {
        if (text[i] == u'\t' && options.tabSpacing > 0)
            widths[i] = TabWidth(i > 0 && text[i - 1] == u'\t', x, options);
        if (IsLineEnd(text[i])) {
            i = startLine(i + 1, options.indent);
        } else if (options.wordWrap && x + widths[i] > options.width && x > 0) {
            // Reached only with x > 0: a character wider than the whole field stays on its line,
            // as wrapping it at x = 0 would return the same index for ever.
            i = startLine(WrapPosition(text, i, afterLastBreak, options.movieVersion), 0);
        } else {
            x += widths[i];
            if (IsBreakCharacter(text[i++]))
                afterLastBreak = i;
        }
    }
    // The index where the walk stopped, which is that of a NUL if there is one. Empty text gives
    // {0, 0}.
    starts.push_back(i);
    return starts;
}

} // namespace zanvo
