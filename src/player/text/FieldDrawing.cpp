/*
 * Measures an edit text field into its FieldLayout and turns it into fills and edges for the
 * renderer. DrawField makes a FieldPainter, which measures the fonts, breaks the text into lines,
 * stores widths, line starts and line heights in the field's layout, and then draws from that
 * layout. With an embedded outline font the layout is in the field's own twips and toOutput
 * carries the placement; with a device font it is already in output units and toOutput is the
 * identity. The EditTextField methods use the same measuring to fit the bounds to the text and to
 * convert horizontal scrolling between characters and twips, so a layout has to be measured before
 * they read it.
 */
#include "geometry/Numbers.h"
#include "player/Player.h"
#include "player/outline/CharacterOutlines.h"
#include "player/render/StrokeBuilder.h"
#include "player/text/DeviceGlyphs.h"
#include "player/text/EditTextField.h"
#include "player/text/FieldFont.h"
#include "player/text/LineBreaking.h"

#include <cmath>
#include <numeric>

namespace zanvo {
namespace {

// On each side, in twips. Measure takes it off the character's bounds and FitMeasured adds it back
// twice, so the two have to agree.
constexpr int kInset = 40;
constexpr int kCharactersPerTab = 4;
constexpr ColorQuad16 kWhite = {255, 255, 255, 255};
constexpr ColorQuad16 kBlack = {0, 0, 0, 255};
// Shares of the em square, for an embedded font that comes without measures.
constexpr double kDefaultAscent = 0.8;
constexpr double kDefaultAdvance = 0.6;

// The clamp comes before the rounding because llround has no dependable result for a value that
// does not fit its return type.
int32_t Round(double position)
{
    return LimitCoordinate(std::llround(std::clamp<double>(position, -kCoordinateLimit, kCoordinateLimit)));
}

} // namespace

// One measuring, and perhaps drawing, of a field with either kind of font.
class FieldPainter {
public:
    FieldPainter(EditTextField& field, RenderQuality quality);

    // A device font cannot be turned, skewed or mirrored.
    bool CanDraw() const { return m_outlines || MatrixIsPlainScale(m_placement.matrix); }
    bool UsesOutlines() const { return m_outlines; }
    void Measure();
    void Draw(EdgeBuilder& edges);

private:
    // The drawn characters of a line and the edges between them.
    struct Line {
        int first = 0;
        int end = 0;
        // Of a line that starts a paragraph.
        int indent = 0;
        // The left edge of each character from `first` on, then the right edge of the last, so
        // there is one entry more than there are characters. Widths of 60 and 50 from 0 on give 0,
        // 60, 110.
        std::vector<double> x;
        int32_t top = 0;
        int32_t bottom = 0;
        int32_t ascent = 0;
        FieldAlign align = FieldAlign::Left;

        // An index outside the line gives the line's nearer end, so a selection that reaches past
        // the line needs no test of its own.
        int32_t XOf(int index) const { return Round(x[std::clamp(index, first, end) - first]); }
    };

    // The matrix is 16.16 fixed point: with `a` at 0x18000, which is 1.5, 100 twips become 150.
    // Outlines go through toOutput later, so scaling them here as well would do it twice.
    int32_t ScaleX(int twips) const
    {
        return m_outlines ? twips : LimitCoordinate(int64_t(twips) * m_placement.matrix.a >> 16);
    }
    int32_t ScaleY(int twips) const
    {
        return m_outlines ? twips : LimitCoordinate(FixedMultiplyWide(twips, m_placement.matrix.d));
    }
    double Snap(double x) const;
    double Advance(int index);
    // The 0 covers both a field without runs, where m_formatOf is empty, and the index just after
    // the last character.
    int FormatIndex(int index) const { return size_t(index) < m_formatOf.size() ? m_formatOf[size_t(index)] : 0; }
    // Of the paragraph that the line starting there is in.
    FieldAlign AlignAt(int lineStart) const
    {
        return m_formats[size_t(FormatIndex(lineStart))].align.value_or(m_record.align);
    }
    void MeasureFont();
    void MeasureLines();
    Line PlaceLine(int index) const;
    double AlignmentShift(const Line& line) const;
    void Stroke(std::initializer_list<TwipPoint> points, const FixedMatrix& matrix, FillRecord* fill);
    void DrawBorder();
    void DrawGlyphs(const Line& line);
    void DrawCaret(const Line& line);

    EditTextField& m_field;
    const FieldRecord& m_record;
    // The field's own layout, not a copy: Measure writes through it, and the field's caret and
    // scrolling code reads the result.
    FieldLayout& m_layout;
    SPlayer& m_player;
    PlayerPlacement m_placement;
    RenderQuality m_quality;
    ResolvedFont m_font;
    // Null for a device font. The constructor's choice settles which coordinates the whole layout
    // is in.
    const FontData* m_outlines = nullptr;
    QString m_text;
    // The formats of the characters, each once, and which one each character has; without runs all have the first.
    std::vector<CharFormat> m_formats;
    std::vector<ResolvedFont> m_fonts;
    std::vector<int> m_formatOf;
    // Filled by MeasureFont for a device font and left empty for outlines, so Advance must not run
    // before it.
    std::vector<std::optional<DeviceGlyphs>> m_deviceGlyphs;
    // Of each format.
    std::vector<int> m_ascents;
    std::vector<int> m_descents;

    // This and the fill pointers below are null until Draw sets them.
    EdgeBuilder* m_edges = nullptr;
    FillRecord* m_backgroundFill = nullptr;
    // One for each format.
    std::vector<FillRecord*> m_textFills;
    FillRecord* m_textFill = nullptr;
    FillRecord* m_blackFill = nullptr;
    FillRecord* m_selectedFill = nullptr;
    FillRecord* m_borderFill = nullptr;
};

// A password is replaced by as many asterisks as it has characters, so indexes into widths,
// formats and selection fit both texts.
FieldPainter::FieldPainter(EditTextField& field, RenderQuality quality)
    : m_field(field),
      m_record(field.record),
      m_layout(field.m_layout),
      m_player(field.m_object.Player()),
      m_placement(field.m_object.onScreen),
      m_quality(quality),
      m_font(field.Font()),
      m_text(m_record.Has(EditTextData::Password) ? QString(field.Length(), u'*') : field.m_text),
      m_formats{field.FieldCharFormat()}
{
    if (field.HasRuns()) {
        m_formats.clear();
        for (const CharFormat& format : field.m_formats) {
            const auto known = std::ranges::find(m_formats, format);
            // The index is taken before the format is added: an unknown one yields the current
            // size, which is the place that push_back then gives it. Formats A, A, B give
            // m_formatOf 0, 0, 1 and m_formats A, B.
            m_formatOf.push_back(int(known - m_formats.begin()));
            if (known == m_formats.end())
                m_formats.push_back(format);
        }
    }
    for (const CharFormat& format : m_formats)
        m_fonts.push_back(field.FontOf(format));
    if (m_record.Has(EditTextData::UseOutlines) && m_font.Data() && !m_font.Data()->IsDeviceFont()) {
        m_outlines = m_font.Data();
        return;
    }
    // Device text is drawn with the alpha part of its colour transform reset and each format
    // opaque. The background, border and selection fills use the same transform, so the reset
    // reaches them too.
    m_placement.cxform.alpha = {};
    for (CharFormat& format : m_formats)
        format.color.alpha = 255;
}

// Small-text fonts are designed for whole pixels.
double FieldPainter::Snap(double x) const
{
    // Outlines are laid out in twips and device text in output units, so a whole pixel has a
    // different size in each.
    const int pixel = m_outlines ? kTwipsPerPixel : m_quality.UnitsPerPixel();
    return m_font.smallText ? std::round(x / pixel) * pixel : x;
}

double FieldPainter::Advance(int index)
{
    const QChar character = m_text[index];
    const int format = FormatIndex(index);
    if (!m_outlines) {
        return double(m_deviceGlyphs[size_t(format)]->Advance(character.unicode())) * m_quality.UnitsPerPixel() /
               kTwipsPerPixel;
    }
    const int glyph = m_outlines->FindGlyphIndex(character.unicode());
    // A character that the font lacks takes no room, and DrawGlyphs leaves it out as well.
    if (glyph < 0)
        return 0;
    const int height = m_fonts[size_t(format)].height;
    // Without measures in the font, a height of 240 gives each character 144 twips; small text
    // then snaps that to 140, seven pixels of 20 twips.
    return Snap(m_outlines->hasLayout ? int64_t(m_outlines->Advance(glyph)) * height / m_outlines->emSquare
                                      : height * kDefaultAdvance);
}

// The lines are as high as the largest of the formats needs.
void FieldPainter::MeasureFont()
{
    // The highest ascent and the deepest descent may come from different formats. They are kept
    // apart because the glyphs of a line share one baseline.
    int ascent = 0;
    int descent = 0;
    m_deviceGlyphs.clear();
    m_ascents.clear();
    m_descents.clear();
    for (size_t format = 0; format < m_formats.size(); ++format) {
        const int height = m_fonts[format].height;
        int formatAscent = 0;
        int formatHeight = height;
        if (!m_outlines) {
            const DeviceGlyphs& glyphs =
                m_deviceGlyphs
                    .emplace_back(std::in_place, m_player.Host(), m_fonts[format], m_placement.matrix, m_quality,
                                  CxformApplyRgba(m_placement.cxform, m_formats[format].color), m_player.Version())
                    .value();
            formatAscent = glyphs.Ascent() * m_quality.UnitsPerPixel();
            formatHeight = glyphs.Height() * m_quality.UnitsPerPixel();
        } else if (m_outlines->hasLayout) {
            formatAscent = int(int64_t(height) * m_outlines->ascent / m_outlines->emSquare);
            formatHeight = formatAscent + int(int64_t(height) * m_outlines->descent / m_outlines->emSquare);
        } else {
            // formatHeight stays the full font height here, so a height of 240 is split into an
            // ascent of 192 and a descent of 48.
            formatAscent = int(height * kDefaultAscent);
        }
        m_ascents.push_back(formatAscent);
        m_descents.push_back(formatHeight - formatAscent);
        ascent = std::max(ascent, formatAscent);
        descent = std::max(descent, formatHeight - formatAscent);
    }
    m_layout.ascent = ascent;
    // A negative leading could use up the whole height; at least 1 keeps each line below the one
    // before.
    m_layout.lineHeight = std::max(ascent + descent + ScaleY(m_record.leading), 1);
}

void FieldPainter::Measure()
{
    // Comes first: Advance reads the device glyphs, and MeasureLines the ascents and descents,
    // that this collects.
    MeasureFont();
    TwipRect inner = m_field.m_object.character->bounds;
    // A field under 80 twips in either direction has no room for both insets. It gets an empty
    // rectangle at the origin rather than one turned inside out.
    if (inner.IsEmpty() || inner.Width() < 2 * kInset || inner.Height() < 2 * kInset)
        inner = RectFromPoint({});
    else
        RectInset(inner, kInset);
    m_layout.toOutput = m_outlines ? m_placement.matrix : FixedMatrix();
    m_layout.rect = MatrixTransformRect(m_outlines ? FixedMatrix() : m_placement.matrix, inner);

    // One entry more than there are characters, so the position after the last one has a width of
    // 0, even in an empty text.
    m_layout.widths.assign(m_text.size() + 1, 0);
    for (int i = 0; i < m_text.size(); ++i)
        m_layout.widths[i] = Advance(i);

    // Device glyphs grow with the vertical scale in both directions, so that scale keeps the lines the same.
    LineBreakOptions options{
        .wordWrap = m_record.Has(EditTextData::WordWrap),
        .width = double(ScaleY(inner.Width() - m_record.leftMargin - m_record.rightMargin)),
        .indent = double(ScaleY(m_record.indent)),
        .movieVersion = m_player.Version(),
    };
    if (!m_outlines) {
        // A tab column is four average characters of the first format wide, also in a text with
        // several formats.
        options.tabSpacing = kCharactersPerTab * m_deviceGlyphs.front()->AverageCharWidth() * m_quality.UnitsPerPixel();
        options.tabOffset = double(m_layout.rect.xmin) + ScaleX(m_record.leftMargin) - m_player.Display().Camera().tx;
    }
    m_layout.lineStarts = LayoutField(m_text, m_layout.widths, options);
    // A starting value: Draw replaces it for each line that it places, with indent, alignment and
    // margins worked in, and ClickAt goes by the result.
    m_layout.lineX.assign(m_layout.LineCount(), m_layout.rect.xmin);
    MeasureLines();
    m_field.m_isLayoutStale = false;
}

// A line is as high as the largest of its characters; an empty one as its neighbour's format.
void FieldPainter::MeasureLines()
{
    m_layout.lineAscents.clear();
    // Ends up with one entry more than there are lines, so the last one is the height of the whole
    // text.
    m_layout.lineTops = {0};
    const int length = int(m_text.size());
    for (int line = 0; line < m_layout.LineCount(); ++line) {
        // An empty last line starts at the text's length and is moved back to the character before
        // it. In an empty text `from` is 0 and `to` is 1, and FormatIndex answers 0 for the
        // character that is not there.
        const int from = std::min(m_layout.lineStarts[line], std::max(length - 1, 0));
        const int to = std::max(std::min(m_layout.lineStarts[line + 1], length), from + 1);
        int ascent = 0;
        int descent = 0;
        for (int i = from; i < to; ++i) {
            const size_t format = size_t(FormatIndex(i));
            ascent = std::max(ascent, m_ascents[format]);
            descent = std::max(descent, m_descents[format]);
        }
        m_layout.lineAscents.push_back(ascent);
        m_layout.lineTops.push_back(m_layout.lineTops.back() +
                                    std::max(ascent + descent + ScaleY(m_record.leading), 1));
    }
}

FieldPainter::Line FieldPainter::PlaceLine(int index) const
{
    const int start = m_layout.lineStarts[index];
    int end = m_layout.lineStarts[index + 1];
    // The line end is not drawn and takes no part in the alignment.
    if (end > start && IsLineEnd(m_text[end - 1]))
        --end;

    double x = double(m_layout.rect.xmin) + ScaleX(m_record.leftMargin) - ScaleX(m_record.scrolledLeft);
    const int indent = start == 0 || IsLineEnd(m_text[start - 1]) ? ScaleX(m_record.indent) : 0;
    // For centring, half of the indent is added here, while AlignmentShift counts all of it in the
    // width. With an indent of 100, a text 200 wide and 1000 of room without margins, the start is
    // 50, the shift (1000 - 300) / 2 = 350, and the text runs from 400 to 600, in the middle.
    if (indent != 0)
        x = AlignAt(start) == FieldAlign::Center ? Snap(x + indent - indent / 2) : x + indent;

    // Horizontal scrolling counts characters, so the first one drawn begins at the line's usual
    // start, however wide the hidden ones are.
    Line line{.first = std::min(start + m_field.m_horizontalScroll, end), .x = {x}, .align = AlignAt(start)};
    line.indent = indent;
    const double limit = double(m_layout.rect.xmax) - ScaleX(m_record.rightMargin);
    bool fits = true;
    // The character that crosses the limit is still taken in, so that the clip cuts through it
    // instead of leaving a gap: from 0, with a limit of 100 and widths of 60, two characters are
    // drawn.
    for (line.end = line.first; line.end < end && fits; ++line.end) {
        line.x.push_back(x += m_layout.widths[line.end]);
        fits = x <= limit || m_record.Has(EditTextData::WordWrap);
    }
    // A line that is too long stays at the left whatever its alignment, so its beginning can be
    // seen.
    const double shift = fits ? AlignmentShift(line) : 0;
    for (double& position : line.x)
        position += shift;
    return line;
}

double FieldPainter::AlignmentShift(const Line& line) const
{
    const FieldAlign align = line.align;
    if (align != FieldAlign::Right && align != FieldAlign::Center)
        return 0;
    int end = line.end;
    // From version 8 on, spaces and control characters at the end do not push the text aside. One
    // character is always left, so a line of spaces keeps a width.
    while (m_player.Version() >= 8 && end > line.first + 1 && m_text[end - 1] <= u' ')
        --end;
    // The indent counts in the width, as in line breaking; a centred line has already given back half of it.
    const double width = line.indent + line.x[end - line.first] - line.x[0];
    const double room = m_layout.rect.Width() - ScaleX(m_record.leftMargin) - width;
    return std::max(align == FieldAlign::Right ? room : Snap(room / 2), 0.0);
}

// Draws an open line through the points; a closed one has to repeat its first point at the end.
// Only the points go through the matrix, while the width of 1 is passed on as it is.
void FieldPainter::Stroke(std::initializer_list<TwipPoint> points, const FixedMatrix& matrix, FillRecord* fill)
{
    StrokeBuilder stroke(*m_edges);
    stroke.BeginStroke(1, fill);
    for (auto point = points.begin(); point + 1 != points.end(); ++point)
        stroke.AddStrokeSegment(
            CurveFromLine(MatrixTransformPoint(matrix, point[0]), MatrixTransformPoint(matrix, point[1])));
    stroke.EndStroke();
}

// The bounds are in the field's own twips with either kind of font. That is why the placement's
// matrix is used here and not toOutput, which is the identity for device text.
void FieldPainter::DrawBorder()
{
    const TwipRect& r = m_field.m_object.character->bounds;
    if (m_record.Has(EditTextData::Border))
        Stroke({{r.xmin, r.ymin}, {r.xmax, r.ymin}, {r.xmax, r.ymax}, {r.xmin, r.ymax}, {r.xmin, r.ymin}},
               m_placement.matrix, m_borderFill);
    if (m_record.hasBackground)
        m_edges->AddRectangle(r, m_backgroundFill, m_placement.matrix);
}

void FieldPainter::DrawGlyphs(const Line& line)
{
    const FieldSelection& selection = m_field.m_selection;
    const TwipRect clip = MatrixTransformRect(m_layout.toOutput, m_layout.rect);
    const int32_t baseline = line.top + line.ascent;
    // Cuts characters off at the edge of the inner rectangle. It is taken back at the end, so the
    // caret, which is drawn next, is not clipped.
    m_edges->SetClip(clip);
    for (int i = line.first; i < line.end; ++i) {
        const bool isSelected = i >= selection.Start() && i < selection.End();
        const size_t format = size_t(FormatIndex(i));
        if (!m_outlines) {
            const TwipPoint pen{Round(Snap(line.XOf(i))), Round(Snap(baseline))};
            // Device glyphs are told whether they are selected; outlines show it by the choice of
            // fill.
            m_deviceGlyphs[format]->RenderDeviceGlyph(m_text[i].unicode(), isSelected, pen, clip, *m_edges);
        } else if (const int glyph = m_outlines->FindGlyphIndex(m_text[i].unicode()); glyph >= 0) {
            BuildGlyph(*m_outlines, glyph, m_fonts[format].height, {line.XOf(i), baseline}, m_layout.toOutput,
                       isSelected ? m_selectedFill : m_textFills[format], *m_edges);
        }
    }
    // XOf clamps both ends to this line, so an empty selection or one on other lines has no width
    // and adds nothing. On a line of characters 10 to 20, a selection from 5 to 12 is marked from
    // 10 to 12.
    const TwipRect highlight{line.XOf(selection.Start()), line.XOf(selection.End()), line.top, line.bottom};
    if (highlight.xmin < highlight.xmax)
        m_edges->AddRectangle(highlight, m_blackFill, m_layout.toOutput);
    m_edges->SetClip({});
}

void FieldPainter::DrawCaret(const Line& line)
{
    const int caret = m_field.m_selection.caret;
    if (caret < line.first || caret > line.end)
        return;
    // After a character that is cut off at the right the caret would lie outside the field, so it
    // is held at the edge.
    const TwipPoint top{std::min(line.XOf(caret), m_layout.rect.xmax), line.top};
    Stroke({top, {top.x, line.bottom}}, m_layout.toOutput, m_textFill);

    // The input method follows the caret in whole pixels. It gets the field's own font, not that
    // of the run at the caret.
    const TwipPoint onScreen = MatrixTransformPoint(m_layout.toOutput, top);
    m_player.Host().PlaceInputMethod(QPoint(onScreen.x, onScreen.y) / m_quality.UnitsPerPixel(),
                                     {m_font.face, m_font.bold, m_font.italic, m_font.height / kTwipsPerPixel});
}

// Needs Measure on the same painter first, for the layout and for the device glyphs.
void FieldPainter::Draw(EdgeBuilder& edges)
{
    m_edges = &edges;
    // Each fill paints over the ones before: background, text, border and selection, selected text.
    m_backgroundFill = edges.AddFill(FillRecord::Solid(m_record.backgroundColor, m_placement.cxform));
    for (const CharFormat& format : m_formats)
        m_textFills.push_back(edges.AddFill(FillRecord::Solid(format.color, m_placement.cxform)));
    m_textFill = m_textFills.front();
    m_borderFill = edges.AddFill(FillRecord::Solid(m_record.borderColor, m_placement.cxform));
    m_blackFill = edges.AddFill(FillRecord::Solid(kBlack, m_placement.cxform));
    m_selectedFill = edges.AddFill(FillRecord::Solid(kWhite, m_placement.cxform));
    // A filled background would make a mask of the whole box instead of the letters.
    if ((m_record.Has(EditTextData::Border) || m_record.hasBackground) && !edges.IsMask())
        DrawBorder();

    const bool showsCaret =
        m_player.focusedText == &m_field.m_object && m_player.caretOn && !m_record.Has(EditTextData::ReadOnly);
    // A scroll position past the end still shows the last line.
    const int first = std::min(m_field.m_scroll + m_record.scrolledLines, m_layout.LineCount() - 1);
    const int visible = m_layout.VisibleLines(first);
    for (int row = 0; row < visible && first + row < m_layout.LineCount(); ++row) {
        Line line = PlaceLine(first + row);
        line.top = m_layout.rect.ymin + m_layout.LineTop(first + row) - m_layout.LineTop(first);
        line.ascent = m_layout.LineAscent(first + row);
        // The last visible row ends without the leading, so its highlight and caret do not reach
        // into the space below.
        line.bottom =
            line.top + m_layout.LineHeightOf(first + row) - (row + 1 == visible ? ScaleY(m_record.leading) : 0);
        m_layout.lineX[first + row] = line.XOf(line.first);
        DrawGlyphs(line);
        // Where a line wraps, the caret's index is both the end of one line and the start of the
        // next, and DrawCaret would accept either; CaretLine picks one.
        if (showsCaret && m_field.CaretLine() == first + row)
            DrawCaret(line);
    }
}

// Divides the device scale out of the layout's measures. An outline field placed by the identity
// gets 1 from either branch. The lower limit keeps a scale of 0 out of divisions.
double EditTextField::LayoutScaleX() const
{
    return m_layout.toOutput == FixedMatrix() ? std::max(double(m_object.onScreen.matrix.a) / kFixedOne, 1e-6) : 1;
}

double EditTextField::LayoutScaleY() const
{
    return m_layout.toOutput == FixedMatrix() ? std::max(double(m_object.onScreen.matrix.d) / kFixedOne, 1e-6) : 1;
}

// The placement has to be up to date first, since a device font is measured through its matrix.
QSizeF EditTextField::TextExtent()
{
    m_object.displayList.UpdateBounds();
    return MeasuredExtent();
}

// Leaves its measures in the field's layout, which the scrolling methods rely on after they have
// called TextExtent. The result is in the field's twips.
QSizeF EditTextField::MeasuredExtent()
{
    FieldPainter(*this, m_object.displayList.Quality()).Measure();
    double widest = 0;
    for (int line = 0; line < m_layout.LineCount(); ++line) {
        int end = m_layout.lineStarts[line + 1];
        if (end > m_layout.lineStarts[line] && IsLineEnd(m_text[end - 1]))
            --end;
        widest = std::max(widest, std::accumulate(m_layout.widths.begin() + m_layout.lineStarts[line],
                                                  m_layout.widths.begin() + end, 0.0));
    }
    const int lines = m_text.isEmpty() ? 0 : m_layout.LineCount();
    const double height = m_layout.LineTop(lines) - (lines > 0 ? record.leading * LayoutScaleY() : 0);
    return {widest / LayoutScaleX(), std::max(height, 0.0) / LayoutScaleY()};
}

void EditTextField::FitToText()
{
    m_object.displayList.UpdateBounds();
    FitMeasured();
}

// While the field is drawn, the places on the screen are up to date and must stay as they are.
void EditTextField::FitMeasured()
{
    if (record.autoSize == FieldAutoSize::None)
        return;
    const QSizeF text = MeasuredExtent();
    TwipRect bounds = m_object.character->bounds;
    const int width = int(std::ceil(text.width())) + 2 * kInset + record.leftMargin + record.rightMargin;
    // A wrapped field keeps its width, on which its line breaks depend, and only its height
    // follows the text.
    if (!record.Has(EditTextData::WordWrap)) {
        switch (record.autoSize) {
        case FieldAutoSize::None:
        case FieldAutoSize::Left: bounds.xmax = bounds.xmin + width; break;
        case FieldAutoSize::Right: bounds.xmin = bounds.xmax - width; break;
        case FieldAutoSize::Center:
            // Keeps the middle in place: 0 to 1000 with a width of 400 becomes 300 to 700. The sum
            // is taken in 64 bits because two coordinates could overflow 32.
            bounds.xmin = int32_t((int64_t(bounds.xmin) + bounds.xmax - width) / 2);
            bounds.xmax = bounds.xmin + width;
            break;
        }
    }
    bounds.ymax = bounds.ymin + int(std::ceil(text.height())) + 2 * kInset;
    SetBounds(bounds);
}

int EditTextField::WidestLine() const
{
    int widest = 0;
    // Below any sum of widths from 0 up, so the first line wins even when all are empty; among
    // equal lines the first is kept.
    double widestWidth = -1;
    for (int line = 0; line < m_layout.LineCount(); ++line) {
        const double width = std::accumulate(m_layout.widths.begin() + m_layout.lineStarts[line],
                                             m_layout.widths.begin() + m_layout.lineStarts[line + 1], 0.0);
        if (width > widestWidth)
            widest = line, widestWidth = width;
    }
    return widest;
}

// Turns the scrolled characters into twips along the widest line, the one that SetHorizontalScroll
// counts on as well. With widths of 100, a scroll of 3 gives 300 at a scale of 1.
int EditTextField::HorizontalScroll()
{
    TextExtent();
    const FieldLayout& layout = m_layout;
    if (record.Has(EditTextData::WordWrap) || layout.LineCount() == 0)
        return 0;
    const int start = layout.lineStarts[WidestLine()];
    const int end = std::min(start + m_horizontalScroll, layout.lineStarts[WidestLine() + 1]);
    return int(
        std::lround(std::accumulate(layout.widths.begin() + start, layout.widths.begin() + end, 0.0) / LayoutScaleX()));
}

// To the last character that starts at or before the place, and no farther than the lines reach.
void EditTextField::SetHorizontalScroll(int twips)
{
    // Also measures the field, so the layout read below is fresh.
    const int farthest = MaxHorizontalScroll();
    const FieldLayout& layout = m_layout;
    if (record.Has(EditTextData::WordWrap) || layout.LineCount() == 0)
        return;
    const int line = WidestLine();
    const double target = std::clamp(twips, 0, farthest) * LayoutScaleX();
    int scroll = 0;
    // Leaves at least one character of the line in view. With widths of 100, a target of 250
    // passes 100 and 200 but not 300, so the scroll is 2; the half unit allows for a rounded
    // position.
    for (double x = 0; layout.lineStarts[line] + scroll < layout.lineStarts[line + 1] - 1;) {
        x += layout.widths[layout.lineStarts[line] + scroll];
        if (x > target + 0.5)
            break;
        ++scroll;
    }
    m_horizontalScroll = scroll;
    m_object.Invalidate();
}

int EditTextField::MaxHorizontalScroll()
{
    TextExtent();
    const FieldLayout& layout = m_layout;
    if (record.Has(EditTextData::WordWrap) || layout.LineCount() == 0)
        return 0;
    const int line = WidestLine();
    const double width = std::accumulate(layout.widths.begin() + layout.lineStarts[line],
                                         layout.widths.begin() + layout.lineStarts[line + 1], 0.0);
    const double shown = layout.rect.Width() - (record.leftMargin + record.rightMargin) * LayoutScaleX();
    return int(std::lround(std::max(width - shown, 0.0) / LayoutScaleX()));
}

// Before the first drawing nothing is measured here, and the caller gets the layout as it stands.
const FieldLayout& EditTextField::Layout()
{
    if (m_isDrawn && m_isLayoutStale)
        FieldPainter(*this, m_object.displayList.Quality()).Measure();
    return m_layout;
}

void EditTextField::DrawField(EdgeBuilder& edges)
{
    FieldPainter painter(*this, edges.Quality());
    // A field with a device font adds nothing to a mask, and m_isDrawn stays as the last drawing
    // left it.
    if (edges.IsMask() && !painter.UsesOutlines())
        return;
    // While this is false, editing commands and clicks have no effect on the text or the caret.
    m_isDrawn = painter.CanDraw();
    if (!m_isDrawn)
        return;
    // May change the bounds, from which Measure takes its rectangle, so the painter has to measure
    // afterwards even though fitting has done so already.
    FitMeasured();
    painter.Measure();
    // Stands between measuring and drawing: it needs the new lines, and the scroll that it sets
    // has to apply to this drawing. The flag is cleared, so that later scrolling may leave the
    // caret out of view.
    if (std::exchange(m_revealCaret, false))
        KeepCaretVisible();
    painter.Draw(edges);
    // Comes after the drawing, as a step of scrolling made here shows in the next one.
    DragTo();
}

} // namespace zanvo
