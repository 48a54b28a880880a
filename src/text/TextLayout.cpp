/*
 * Breaks a text into lines and places its letters, in twips. The letters are measured first, then
 * the lines are filled up to the wrap width, then their boxes give the height of the area, and
 * only then are baselines and letters set, since alignment needs the finished area. Fields and
 * static text take separate ways through measuring and wrapping and meet again in the placing. The
 * result holds lines, bounds and an extent per character, while the positions of the letters are
 * written into the letter objects themselves.
 */
#include "text/TextLayout.h"

#include "text/TextObj.h"
#include "text/fonts/SwfFont.h"

namespace zanvo {

namespace {

// Players from these versions on drop the space at which a line wraps, and leave trailing spaces out of its width.
constexpr int kFirstSpaceDroppingVersion = 6;
constexpr int kFirstSpaceTrimmingVersion = 8;
// The share of a blank in the room that justifying spreads, against 1 for a letter.
constexpr int kBlankStretch = 8;

// With 20 twips to the pixel, 29 twips become 20 and 31 become 40.
double RoundToPixels(double twips)
{
    return RoundToInt(twips / kTwipsPerPixel) * double(kTwipsPerPixel);
}

// A letter as the lines see it; lengths are twips along the line.
struct Item {
    CCharObj* letter = nullptr;
    // Index into the text. Several items may share one, such as a letter and its mark; the items
    // must come in ascending order of it, as the search in BreakLines and the walk over the
    // kerning runs rely on that.
    int index = 0;
    char16_t character = 0;
    bool blank = false;
    // Set for a pixel font, whose letters are put on whole pixels counted from the corner of the
    // area.
    bool onPixels = false;
    double advance = 0;
    // Kerning and character spacing towards the next letter of the text.
    double gap = 0;
    // What the letter is drawn back by at the start of a line, and how far it reaches at the end of one.
    double bearing = 0;
    double reach = 0;
    CharExtent ink;
    CDoublePoint offset;
};

struct Line {
    // An index into the text, unlike `first` and `end`, which count items.
    int start = 0;
    int paragraph = 0;
    // The items from `first` up to `end`.
    int first = 0;
    int end = 0;
    double indent = 0;
    // With the indent.
    double width = 0;
    // True when the paragraph goes on in the next line.
    bool wrapped = false;
};

// Good for one Run, which moves the result out. Text and request are held by reference and must
// outlive it. Lines are told apart by their address in m_lines, so the methods that ask for the
// first, last or next line must be given the element itself, not a copy.
class Layouter {
public:
    Layouter(const CTextObj& text, std::span<CCharObj* const> letters, const LayoutRequest& request);

    TextLayout Run();

private:
    void MeasureFieldLetter(Item& item) const;
    void MeasureStaticLetter(Item& item, const Item* next, const Kerning& kerning) const;
    void MeasureLetters();

    double GetWrapWidth() const;
    double BreakLines(double wrapWidth);
    int FillFieldLine(Line& line, int end, double wrapWidth) const;
    int FillStaticLine(Line& line, int end, double wrapWidth) const;

    LineBox GetFieldLineBox() const;
    LineBox GetStaticLineBox(const Line& line) const;
    double GetTextHeight() const;
    CDoubleRect MakeArea(double width) const;

    void PlaceLines();
    double GetStretchAfter(const Item& item, const Item& next) const;
    bool IsJustified(const Line& line, TextAlignment alignment) const;
    double GetLineStart(const Line& line, TextAlignment alignment) const;
    void PlaceLetters(const Line& line, double baseline);
    void PlaceLetter(const Item& item, double pen, double baseline);
    void FillExtentsAfter(const Line& line, int nextStart, double emptyPosition);

    const CTextObj& m_text;
    const TextContent& m_content;
    const TextOptions& m_options;
    const LayoutRequest& m_request;
    // Must stay declared ahead of m_vertical, which is initialised from it.
    const TextFlow m_flow;
    const bool m_vertical;
    const bool m_isField;
    const bool m_snaps;
    // The player sets the lines of a field by its first paragraph.
    const bool m_centredField;
    std::vector<CSwfFont*> m_runFonts;
    // The font of a device text at the size that it has on the screen.
    CGlyphCache* m_screenFont = nullptr;
    std::vector<Item> m_items;
    std::vector<Line> m_lines;
    // The bounds without the gutter of a field.
    CDoubleRect m_area;
    TextLayout m_result;
};

Layouter::Layouter(const CTextObj& text, std::span<CCharObj* const> letters, const LayoutRequest& request)
    : m_text(text),
      m_content(text.GetShownContent()),
      m_options(text.GetOptions()),
      m_request(request),
      m_flow(text.GetEffectiveTextFlow()),
      m_vertical(IsVerticalFlow(m_flow)),
      m_isField(text.IsEditText()),
      m_snaps(text.SnapsToPixels()),
      m_centredField(text.GetKind() != TextKind::Static &&
                     text.GetShownContent().GetParagraphs().front().alignment == kAlignCenter)
{
    for (const CFontStyle& run : m_content.fonts.Runs())
        m_runFonts.push_back(text.GetRunSwfFont(run.style));
    if (text.IsDeviceText()) {
        // The font is looked up at its size on the screen, so whatever is measured with it has to
        // be divided by the screen scale to become twips of the text.
        FontDescription onScreen = m_runFonts.front()->GetDescription();
        onScreen.size =
            RoundToInt(m_content.fonts.First().size * request.screenScale * kTwipsPerPixel) / kTwipsPerPixel;
        m_screenFont = &CGlyphCache::Find(onScreen);
    }
    m_items.reserve(letters.size());
    for (CCharObj* letter : letters) {
        Item& item = m_items.emplace_back();
        item.letter = letter;
        item.index = letter->GetCharIndex();
        item.character = m_content.GetText()[item.index].unicode();
    }
    m_result.boxWidth = m_options.boxWidth;
    // One more than there are characters, for the place behind the last one.
    m_result.extents.resize(m_content.GetLength() + 1);
}

void Layouter::MeasureFieldLetter(Item& item) const
{
    constexpr int kFirstPixelAdvanceVersion = 7;
    if (m_screenFont) {
        // An advance of 9 pixels at a screen scale of 1.5 makes 9 * 20 / 1.5 = 120 twips.
        item.advance = m_screenFont->GetGlyph(item.character).GetAdvance().x() * kTwipsPerPixel / m_request.screenScale;
        item.ink = {0, item.advance};
        return;
    }
    const double scale = GlyphScale(m_content.fonts.First().size);
    // Fractions are cut off letter by letter, before the line adds them up: three advances of
    // 100.7 make 300, not 302. The size is that of the first run for the whole field.
    item.advance = std::trunc(item.letter->GetGlyphAdvance().x * scale);
    if (m_text.IsPixelText() && m_request.playerVersion >= kFirstPixelAdvanceVersion)
        item.advance = RoundToPixels(item.advance);
    item.ink = {item.letter->GetGlyphBox().Left() * scale, item.letter->GetGlyphBox().Right() * scale};
}

void Layouter::MeasureStaticLetter(Item& item, const Item* next, const Kerning& kerning) const
{
    const CCharObj& letter = *item.letter;
    const int size = m_content.fonts[letter.GetFontRun()].style.size;
    const double scale = GlyphScale(size);
    const CDoubleRect box = letter.GetGlyphBox();
    const double ownAdvance = (m_vertical ? letter.GetGlyphAdvance().y : letter.GetGlyphAdvance().x) * scale;
    item.ink = m_vertical ? CharExtent{box.Top() * scale, box.Bottom() * scale}
                          : CharExtent{box.Left() * scale, box.Right() * scale};
    // A spacing of 5 per cent at size 12 is 5 * 12 * 20 / 100 = 12 twips.
    item.gap = kerning.spacing * size * kTwipsPerPixel / 100;

    // Shaping has kerned the letter already, and may have joined it to its neighbours.
    if (const auto& shaping = letter.GetShaping()) {
        // Letters on pixels keep the advance of their font, except where shaping gave none, as for
        // a mark; such a mark adds no spacing of its own either.
        item.advance = item.reach = item.onPixels && shaping->advance != 0 ? ownAdvance : shaping->advance * scale;
        item.offset = shaping->offset.Scaled(scale);
        item.ink = {0, item.advance};
        if (item.advance == 0)
            item.gap = 0;
        return;
    }
    item.reach = item.ink.end;
    // An ideograph keeps its square, and an accent that has no width of its own gets none.
    const bool closesUp = kerning.autoKern && ownAdvance != 0 && !StaysUpright(item.character);
    // Closing up takes away the empty margin behind the outline. A letter with an advance of 120
    // and ink from 10 to 100 advances by 100, and at the start of a line it is drawn back by 10.
    item.advance = closesUp ? item.ink.end : ownAdvance;
    item.bearing = closesUp ? item.ink.start : 0;
    if (closesUp && next) {
        // The pair is looked up as it stands on the page, and the letter that follows a
        // right-to-left one in the text stands to its left.
        const auto [left, right] = letter.IsRightToLeft() ? std::pair(next->character, item.character)
                                                          : std::pair(item.character, next->character);
        item.gap += m_runFonts[letter.GetFontRun()]->GetCache().GetKerning(left, right) * scale;
    }
}

void Layouter::MeasureLetters()
{
    int kernRun = 0;
    int kernEnd = m_content.kerning[0].length;
    for (Item& item : m_items) {
        // `kernEnd` is where the current run ends, exclusively. With runs of 3 and 4 characters,
        // index 3 moves on to the second run and the end becomes 7. The runs have to cover the
        // text, or this would step past the last one.
        while (kernEnd <= item.index)
            kernEnd += m_content.kerning[++kernRun].length;
        const QChar character(item.character);
        item.blank = !item.letter->HasVisibleGlyph() && (character.isSpace() || character < u' ');
        item.onPixels = IsPixelFontType(m_runFonts[item.letter->GetFontRun()]->GetFontType());
        // An item without a glyph keeps its zero measures, but has been marked as blank or not by
        // now.
        if (!item.letter->GetGlyph())
            continue;
        if (m_isField)
            MeasureFieldLetter(item);
        else
            MeasureStaticLetter(item, &item == &m_items.back() ? nullptr : &item + 1, m_content.kerning[kernRun].style);
    }
}

double Layouter::GetWrapWidth() const
{
    if (!m_snaps)
        return m_result.boxWidth;
    // For a centred field, 11 pixels stay 11, as 2 * ((11 + 1) / 2) - 1 = 11, while an even number
    // moves to an odd neighbour.
    const double width = RoundToPixels(m_result.boxWidth);
    // In an odd number of pixels a centred line falls on whole ones.
    return m_centredField ? 2 * RoundToPixels((width + kTwipsPerPixel) / 2) - kTwipsPerPixel : width;
}

// The player's way of wrapping. Answers the item with which the next line starts.
int Layouter::FillFieldLine(Line& line, int end, double wrapWidth) const
{
    const int version = m_request.playerVersion;
    const bool trims = version >= kFirstSpaceTrimmingVersion;
    // The pen starts behind the indent, so the width of the line includes it.
    double pen = line.indent;
    double visibleEnd = pen;
    std::optional<std::pair<int, double>> opportunity;
    for (line.end = line.first; line.end < end; ++line.end) {
        const Item& item = m_items[line.end];
        // Every line holds a character at least, so that no two lines start at the same place.
        if (pen + item.advance > wrapWidth && pen > 0 && line.end > line.first)
            break;
        pen += item.advance;
        if (item.character > u' ')
            visibleEnd = pen;
        // The line may break behind a space or hyphen. Kept are the item after it and the width
        // the line would then have.
        if (item.character == u' ' || item.character == u'-')
            opportunity = {line.end + 1, trims ? visibleEnd : pen};
    }
    line.width = trims ? visibleEnd : pen;
    if (line.end == end)
        return end;

    const bool dropsSpaces = version >= kFirstSpaceDroppingVersion;
    // Goes back to the last opportunity unless the item that does not fit is a space that may
    // itself end the line. With letters 10 wide, a width of 50 and version 8, "ab cdef" overflows
    // at "e", returns to item 3 and gets the width 20. Without an opportunity the word is cut
    // where it overflows.
    if (opportunity && !(m_items[line.end].character == u' ' && (dropsSpaces || line.end + 1 == end)))
        std::tie(line.end, line.width) = *opportunity;
    else if (opportunity && !trims)
        line.width = wrapWidth;
    int next = line.end;
    // Trimming versions skip the whole row of spaces, the ones before them a single space, and the
    // oldest none. Where the spaces reach the end of the paragraph, the line does not count as
    // wrapped.
    while (dropsSpaces && next < end && m_items[next].character == u' ' && (trims || next == line.end))
        ++next;
    return next;
}

int Layouter::FillStaticLine(Line& line, int end, double wrapWidth) const
{
    line.width = line.indent;
    // Drawn back by the bearing, so that the outline of the first letter, not its origin, touches
    // the edge.
    double pen = line.indent - (line.first < end ? m_items[line.first].bearing : 0);
    std::optional<std::pair<int, double>> opportunity;
    for (line.end = line.first; line.end < end; ++line.end) {
        const Item& item = m_items[line.end];
        // The glyphs of one character, or of one syllable, stay together.
        if (line.end > line.first && item.index != m_items[line.end - 1].index) {
            const Item& previous = m_items[line.end - 1];
            // Unlike in a field, the opportunity lies before the blank, so the width kept has no
            // blank in it. It is noted before the test for overflow, and a blank that does not fit
            // can end the line itself.
            if (item.blank || previous.character == u'-')
                opportunity = {line.end, line.width};
            // Rounded to whole twips, so that a small fraction too much does not wrap the line.
            // The first item gets past this test, and a line is never left without one.
            if (RoundToInt(pen + item.reach) > wrapWidth)
                break;
        }
        // A mark without an advance may widen the line but must not shorten it.
        line.width = item.advance == 0 ? std::max(line.width, pen + item.reach) : pen + item.reach;
        pen += item.advance + item.gap;
    }
    if (line.end < end && opportunity)
        std::tie(line.end, line.width) = *opportunity;
    int next = line.end;
    // The blanks at the break belong to neither line, and the next one starts with a visible
    // letter.
    while (next < end && m_items[next].blank)
        ++next;
    return next;
}

// Answers the width of the widest line.
double Layouter::BreakLines(double wrapWidth)
{
    // Run may call this a second time with a wider box.
    m_lines.clear();
    double widest = 0;
    const auto itemAt = [this](int index) {
        // The first item at or after the index; in an empty paragraph, start and end fall on the
        // same item.
        return static_cast<int>(std::ranges::lower_bound(m_items, index, {}, &Item::index) - m_items.begin());
    };
    for (int paragraph = 0; paragraph < m_content.GetParagraphCount(); ++paragraph) {
        const TextRange range = m_content.GetParagraphText(paragraph);
        const int indent = m_text.HasBox() ? m_content.GetParagraphs()[m_isField ? 0 : paragraph].indent : 0;
        const int end = itemAt(range.end);
        Line line{.start = range.start, .paragraph = paragraph, .first = itemAt(range.start)};
        line.indent = std::max(indent, 0);
        // Adds a line before it looks for the end, so an empty paragraph has its line too.
        for (;;) {
            const int next = m_isField ? FillFieldLine(line, end, wrapWidth) : FillStaticLine(line, end, wrapWidth);
            line.wrapped = next < end;
            widest = std::max(widest, line.width);
            m_lines.push_back(line);
            if (!line.wrapped)
                break;
            line.start = m_items[next].index;
            line.first = next;
            // A negative indent hangs: with -100 the first line starts at 0 and the following
            // lines of static text at 100.
            line.indent = m_isField ? 0 : std::max(-indent, 0);
        }
    }
    return widest;
}

LineBox Layouter::GetFieldLineBox() const
{
    if (m_screenFont) {
        const double scale = kTwipsPerPixel / m_request.screenScale;
        return {m_screenFont->GetMetrics().ascent * scale, m_screenFont->GetMetrics().descent * scale};
    }
    return m_text.GetRunLineMetrics(0, false, 0);
}

LineBox Layouter::GetStaticLineBox(const Line& line) const
{
    const bool withLeading = &line != &m_lines.front();
    const double spacing = m_content.GetParagraphs()[line.paragraph].lineSpacing;
    // A line without letters takes its height from the font run in force at its start.
    int run = line.first < line.end ? m_items[line.first].letter->GetFontRun() : m_content.fonts.Find(line.start);
    LineBox box = m_text.GetRunLineMetrics(run, withLeading, spacing);
    for (int position = line.first; position < line.end; ++position) {
        // Compares the run of the previous item with that of this one and moves on in the same
        // step, so metrics are fetched only where the run changes.
        if (std::exchange(run, m_items[position].letter->GetFontRun()) == m_items[position].letter->GetFontRun())
            continue;
        const LineBox other = m_text.GetRunLineMetrics(run, withLeading, spacing);
        // Both parts grow on their own: 200 over 50 together with 180 over 60 gives 200 over 60.
        box = {std::max(box.ascent, other.ascent), std::max(box.descent, other.descent)};
    }
    return box;
}

double Layouter::GetTextHeight() const
{
    if (!m_isField) {
        double height = 0;
        // Needs the boxes of all lines, and the field branch below needs `naturalLines`; Run fills
        // in both before it makes the area.
        for (const TextLine& line : m_result.lines)
            height += line.box.ascent + line.box.descent;
        return std::max(height, 0.0);
    }
    const bool fixed = m_options.kind != TextKind::Static && !m_options.autoHeight;
    const double height = fixed && m_options.heightInPixels
                              ? double(m_options.fieldHeight) * kTwipsPerPixel
                              : m_text.HeightForLines(fixed ? m_options.visibleLines : m_result.naturalLines);
    // The height of a field counts its gutter at both edges, the area does not.
    return std::max(height - 2 * kFieldGutter, 0.0);
}

CDoubleRect Layouter::MakeArea(double width) const
{
    // The area lies evenly about the origin. `width` runs along the lines, hence the swap for
    // vertical text.
    CDoublePoint half = CDoublePoint(width, GetTextHeight()).Round() / 2;
    if (m_vertical)
        std::swap(half.x, half.y);
    CDoubleRect area(half.Negated(), half);
    if (m_snaps)
        area.SnapToPixels(m_centredField);
    return area;
}

void Layouter::PlaceLines()
{
    const double direction = m_flow == kFlowColumnsLeftwards ? -1 : 1;
    // The edge where the first line begins; the lines then advance downwards, leftwards or
    // rightwards from it.
    double edge = !m_vertical ? m_area.Top() : direction < 0 ? m_area.Right() : m_area.Left();
    const CFontStyleCore& style = m_content.fonts.First();
    const double spacing = style.size * m_content.GetParagraphs().front().lineSpacing * kTwipsPerPixel / 100;
    for (size_t number = 0; number < m_lines.size(); ++number) {
        TextLine& line = m_result.lines[number];
        double height = line.box.ascent + line.box.descent;
        if (m_screenFont && number > 0) {
            // Lines after the first in a field also get leading and line spacing. Static lines
            // have theirs in the box already.
            height += m_screenFont->GetMetrics().leading * kTwipsPerPixel / m_request.screenScale + spacing;
        } else if (m_isField && number > 0) {
            height = std::trunc(line.box.ascent) + std::trunc(line.box.descent) + spacing +
                     std::trunc(m_runFonts.front()->GetMetrics().leading * GlyphScale(style.size));
        }
        line.nearEdge = edge;
        // The far edge of this line is the near edge of the next. From -100, a box of 200 over 50
        // reaches to 150 and puts the baseline at 100.
        line.farEdge = edge += direction * height;
        line.baseline = line.farEdge - direction * line.box.descent;
        // Here the tops of the letters face the far edge, and the space between two columns comes first.
        if (m_flow == kFlowColumnsRightwards) {
            const int run = m_content.fonts.Find(line.start);
            const double lineSpacing = m_content.GetParagraphs()[m_lines[number].paragraph].lineSpacing;
            line.baseline = line.nearEdge + line.box.descent +
                            m_text.GetRunLineMetrics(run, number > 0, lineSpacing).ascent -
                            m_text.GetRunLineMetrics(run, false, 0).ascent;
        }
        PlaceLetters(m_lines[number], line.baseline);
    }
}

double Layouter::GetStretchAfter(const Item& item, const Item& next) const
{
    if (item.blank)
        return kBlankStretch;
    // Two shaped letters may be joined, and spreading would tear them apart.
    return item.letter->GetShaping() && next.letter->GetShaping() ? 0 : 1;
}

bool Layouter::IsJustified(const Line& line, TextAlignment alignment) const
{
    const bool isLast = &line == &m_lines.back();
    // In a box, only lines that wrapped are spread, not the last of a paragraph. Without a box, a
    // line is spread when the next one has letters. The test for the last line must come first, as
    // there is nothing behind it to look at.
    if (alignment == kAlignFull)
        return m_text.HasBox() ? line.wrapped : !isLast && (&line + 1)->first < (&line + 1)->end;
    return alignment == kAlignFullEveryLine || (alignment == kAlignFullButLastLine && !isLast);
}

double Layouter::GetLineStart(const Line& line, TextAlignment alignment) const
{
    const double low = m_vertical ? m_area.Top() : m_area.Left();
    const double high = m_vertical ? m_area.Bottom() : m_area.Right();
    const bool leftwards = m_flow == kFlowRightToLeft;
    double start = low;
    // A line too wide for the area starts at its low edge whatever the alignment, and so runs over
    // at one end only.
    if (high - low > line.width && alignment == kAlignCenter)
        start = -line.width / 2;
    else if (high - low > line.width && (alignment == kAlignRight || (alignment >= kAlignFull && leftwards)))
        start = high - line.width;
    // The width contains the indent. Right to left it is left over at the right: with the edge at
    // 500, a width of 300 and an indent of 40, the letters fill 200 to 460.
    return leftwards ? start : start + line.indent;
}

void Layouter::PlaceLetters(const Line& line, double baseline)
{
    const std::span items(m_items.begin() + line.first, m_items.begin() + line.end);
    std::vector<int> levels;
    levels.reserve(items.size());
    for (const Item& item : items)
        levels.push_back(item.letter->GetLevel());
    // Levels follow the order of the text; from here on `place` counts along the line as it is
    // seen.
    const std::vector<int> order = VisualOrder(levels);

    const TextAlignment alignment =
        m_text.IsHtmlEffective() ? kAlignLeft : m_content.GetParagraphs()[m_isField ? 0 : line.paragraph].alignment;
    double stretches = 0;
    // For "ab c" the shares are 1, 1 and 8, so a room of 200 gives 20 between letters and 160
    // after the blank. A line that is not justified has no shares, and the extra stays 0.
    for (size_t place = 1; IsJustified(line, alignment) && place < order.size(); ++place)
        stretches += GetStretchAfter(items[order[place - 1]], items[order[place]]);
    // A blank that ends the line has its share of the room too, though nothing follows it.
    if (stretches > 0 && items[order.back()].blank)
        stretches += kBlankStretch - 1;
    const double room = (m_vertical ? m_area.Height() : m_area.Width()) - line.width;
    const double extra = stretches > 0 ? std::max(room, 0.0) / stretches : 0;

    // Spread letters fill the room themselves, so the line starts at the low edge; shifting it by
    // its alignment would count the room twice.
    const double start = GetLineStart(line, stretches > 0 ? kAlignLeft : alignment);
    double pen = start - (order.empty() ? 0 : items[order.front()].bearing);
    for (size_t place = 0; place < order.size(); ++place) {
        const Item& item = items[order[place]];
        PlaceLetter(item, pen, baseline);
        if (place + 1 == order.size())
            break;
        const Item& next = items[order[place + 1]];
        // Of two right-to-left letters, the one further right comes first in the text, and the gap
        // towards its successor is the one between them.
        const bool backwards = item.letter->IsRightToLeft() && next.letter->IsRightToLeft();
        pen += item.advance + (backwards ? next.gap : item.gap) + extra * GetStretchAfter(item, next);
    }
    FillExtentsAfter(line, &line == &m_lines.back() ? m_content.GetLength() + 1 : (&line + 1)->start, start);
}

void Layouter::PlaceLetter(const Item& item, double pen, double baseline)
{
    const CDoublePoint along(pen + item.offset.x, item.offset.y);
    CDoublePoint position = m_vertical ? CDoublePoint(baseline - along.y, along.x) : along + CDoublePoint(0, baseline);
    if (item.onPixels) {
        // Measured from the corner of the area, which need not lie on a whole pixel itself.
        const CDoublePoint inside = position - m_area.GetTopLeft();
        position = m_area.GetTopLeft() + CDoublePoint(RoundToPixels(inside.x), RoundToPixels(inside.y));
    } else {
        position = position.Round();
    }
    item.letter->SetLayoutPosition(position);

    // A mark leaves the extent to the letter that it sits on.
    const bool sharesCharacter = (&item > &m_items.front() && (&item - 1)->index == item.index) ||
                                 (&item < &m_items.back() && (&item + 1)->index == item.index);
    if (sharesCharacter && item.advance == 0)
        return;
    // Takes the shaping offset out again, so that caret and selection follow the pen and not the
    // shifted glyph.
    const double origin = (m_vertical ? position.y : position.x) - item.offset.x;
    // A screen font's letter ends where the pen, kept unrounded, comes to after it.
    CharExtent ink = m_screenFont ? CharExtent{origin, double(RoundToInt(pen + item.advance))}
                                  : CharExtent{origin + item.ink.start, origin + item.ink.end};
    // The start of a right-to-left letter is its right side. Swapped before the division below, so
    // that the parts run leftwards too.
    if (item.letter->IsRightToLeft())
        std::swap(ink.start, ink.end);
    const int count = static_cast<int>(item.letter->GetName().size());
    for (int part = 0; part < count; ++part) {
        // A glyph that stands for several characters is divided evenly: three characters over 0 to
        // 90 get 30 each.
        m_result.extents[item.index + part] = {std::lerp(ink.start, ink.end, double(part) / count),
                                               std::lerp(ink.start, ink.end, double(part + 1) / count)};
    }
}

// Dropped blanks and the line break have no width, and stand where the line ends.
void Layouter::FillExtentsAfter(const Line& line, int nextStart, double emptyPosition)
{
    const int first = line.end < std::ssize(m_items) ? m_items[line.end].index : m_content.GetLength();
    // Reads an extent that PlaceLetter has written, so the letters of the line must have been
    // placed. An empty line uses its start.
    const double position = first > line.start ? m_result.extents[first - 1].end : emptyPosition;
    for (int index = first; index < nextStart; ++index)
        m_result.extents[index] = {position, position};
}

TextLayout Layouter::Run()
{
    MeasureLetters();
    // A box that has no width yet takes that of the text.
    const bool hasWidth = m_text.HasBox() && (m_result.boxWidth > 0 || m_request.resizing);
    // Static text in a box wraps regardless of the option; a field wraps only when asked to.
    const bool wraps = hasWidth && (m_options.kind == TextKind::Static || m_options.wordWrap);
    double widest = BreakLines(wraps ? GetWrapWidth() : std::numeric_limits<double>::max());
    if (m_text.HasBox() && !hasWidth) {
        // Rounded up, so that the widest line still fits into the box it has made.
        m_result.boxWidth = m_snaps ? CeilToInt(widest / kTwipsPerPixel) * kTwipsPerPixel : CeilToInt(widest);
    } else if (wraps && RoundToInt(widest) > m_result.boxWidth) {
        m_result.boxWidth = RoundToInt(widest);
        // Something that could not be broken, such as a single wide letter, sticks out. The box
        // grows to hold it, and the lines are filled again for the new width.
        BreakLines(GetWrapWidth());
    }
    if (m_text.HasBox())
        widest = GetWrapWidth();

    // Made in step with m_lines, since PlaceLines pairs the two lists by number.
    for (const Line& line : m_lines)
        m_result.lines.push_back({.start = line.start, .box = m_isField ? GetFieldLineBox() : GetStaticLineBox(line)});
    m_result.naturalLines = m_result.GetLineCount();
    const int gutter = m_isField ? kFieldGutter : 0;
    m_area = m_request.keptBounds.IsNull() ? MakeArea(widest) : m_request.keptBounds;
    // Bounds that are kept include the gutter, so it comes off here and is added again for the
    // result.
    if (!m_request.keptBounds.IsNull())
        m_area.Inflate(-gutter);
    m_result.bounds = m_area;
    m_result.bounds.Inflate(gutter);
    PlaceLines();
    return std::move(m_result);
}

} // namespace

int TextLayout::FindLine(int index) const
{
    // The last line that starts at or before the index. An index before the first line, or a
    // layout without lines, gives 0.
    return std::max(static_cast<int>(std::ranges::upper_bound(lines, index, {}, &TextLine::start) - lines.begin()) - 1,
                    0);
}

// The text is const, yet the call is not without effect: it sets the layout position of the
// letters handed in.
TextLayout LayOutText(const CTextObj& text, std::span<CCharObj* const> letters, const LayoutRequest& request)
{
    return Layouter(text, letters, request).Run();
}

} // namespace zanvo
