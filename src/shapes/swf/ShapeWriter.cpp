/*
 * Writes shapes in two ways: as definition tags for a finished movie, and as LiveShape tags for
 * previews, which carry only an id, bounds and the number of an object handed to the movie's live
 * objects. For a finished movie, WriteSwfAs sends each layer's outline through rounding, closing
 * of fills and dash cutting to a RecordWriter, with a StyleWriter for the arrays. For previews,
 * MakeLiveShape reuses work kept in m_drawing under its mutex: a Drawing holds the edges, a live
 * shape adds the resolved styles, and a summary makes the check for changes cheap. Glyphs share
 * the RecordWriter but have no style arrays.
 */
#include "shapes/ShapeCore.h"
#include "shapes/swf/ShapeFormat.h"
#include "swf/Swf.h"

#include <algorithm>
#include <span>
#include <typeinfo>

namespace zanvo {

using namespace shape_format;

namespace {

constexpr int kFirstVersionWithUnsmoothedFills = 7;
constexpr int kEmSquare = 1024;
constexpr int kTextRecordWithFontAndColor = 0x8C;
constexpr int kUsesScalingStrokes = 0x01;

// Writes edges with the style changes and moves that they need.
class RecordWriter {
public:
    RecordWriter(CSwf& swf, int scale) : m_swf(swf), m_scale(scale) {}

    // Indexes run from 0 for no style up to the count itself, so the widths come from the counts.
    // Five fills and one line need 3 bits and 1 bit, which gives the byte 0x31. AnnounceNewStyles
    // must be called before this, since its zero indexes are written in the widths of the old
    // layer.
    void BeginLayer(int fillCount, int lineCount)
    {
        m_fillBits = BitLength(fillCount);
        m_lineBits = BitLength(lineCount);
        m_swf.WriteUI8(m_fillBits << 4 | m_lineBits);
    }

    // Comes before the arrays of every layer but the first.
    void AnnounceNewStyles() { WriteChange({}, kNewStyles | kFill0 | kFill1 | kLine, {}); }

    // Compares each edge with the styles last written and emits a change record only for what
    // differs. An edge that does not start a path must begin where the one before it ended,
    // because no position is written for it.
    void Write(const Outline& outline)
    {
        for (const OutlineEdge& edge : outline) {
            const CDoublePointArray& p = edge.points;
            const std::uint32_t flags =
                (edge.startsPath ? kMoveTo : 0) | (edge.styles.fill0 != m_styles.fill0 ? kFill0 : 0) |
                (edge.styles.fill1 != m_styles.fill1 ? kFill1 : 0) | (edge.styles.line != m_styles.line ? kLine : 0);
            if (flags != 0)
                WriteChange(edge.styles, flags, p[0].ToPoint());
            if (p.size() == 2)
                m_swf.WriteLine(p[0], p[1]);
            else if (p.size() == 3)
                m_swf.WriteCurvedEdge(p[0], p[1], p[2]);
            else
                m_swf.WriteCubicCurve(p[0], p[1], p[2], p[3], m_scale);
        }
    }

    void End()
    {
        // One zero bit for a record that is no edge and five zero flags: the end record. The flush
        // then fills up the last byte, so that whatever follows starts on a whole one.
        m_swf.WriteBits(0, 6);
        m_swf.FlushBits();
    }

private:
    // The flags take five bits, so writing six puts the zero type bit in front. The fields must
    // follow in this order, the one in which ReadStyleChange takes them.
    void WriteChange(const EdgeStyles& styles, std::uint32_t flags, const QPoint& start)
    {
        m_swf.WriteBits(flags, 6);
        if (flags & kMoveTo)
            m_swf.WriteMoveTo(start.x(), start.y());
        if (flags & kFill0)
            m_swf.WriteBits(styles.fill0, m_fillBits);
        if (flags & kFill1)
            m_swf.WriteBits(styles.fill1, m_fillBits);
        if (flags & kLine)
            m_swf.WriteBits(styles.line, m_lineBits);
        m_styles = styles;
    }

    CSwf& m_swf;
    int m_scale;
    int m_fillBits = 0;
    int m_lineBits = 0;
    EdgeStyles m_styles;
};

void WriteGlyphOutline(CSwf& swf, Outline outline, int scale)
{
    // Glyphs have no styles of their own, so each edge gets fill 1 on one side and no line. The
    // outline is taken by value because its styles are overwritten.
    for (OutlineEdge& edge : outline)
        edge.styles = {.fill0 = 1};
    RecordWriter records(swf, scale);
    records.BeginLayer(1, 1);
    records.Write(outline);
    records.End();
}

// Cuts edges into dashes. The pattern runs on from edge to edge of a path.
class Dasher {
public:
    // Begins the pattern anew with its first run, a dash. Runs with an even index are dashes and
    // those with an odd index are gaps; unit turns their lengths into those of the outline.
    void Restart(const DashPattern& pattern, double unit)
    {
        m_pattern = pattern;
        m_unit = unit;
        m_run = 0;
        m_left = RunLength();
        m_startsDash = true;
    }
    bool Uses(const DashPattern& pattern) const { return pattern == m_pattern; }

    // Walks a flattened copy of the edge to measure lengths, but cuts the true curve at the
    // matching parameters. With runs of 10 and 5 on a straight edge of 40, the dashes cover 0 to
    // 0.25, 0.375 to 0.625 and 0.75 to 1, and the next edge starts with a gap of 5. At least one
    // run must be positive: with none, the inner loop would not end.
    void Cut(const OutlineEdge& edge, Outline& dashes)
    {
        CDoublePointArray line{edge.points.front()};
        std::vector<double> parameters{0};
        edge.points.FlattenBezier(line, m_unit / 80, &parameters);
        double lastCut = 0;
        for (size_t i = 1; i < line.size(); ++i) {
            const double length = line[i].DistanceTo(line[i - 1]);
            double walked = 0;
            while (length > 0 && walked + m_left <= length) {
                walked += m_left;
                // The flattening gives a curve parameter for each point, so the cut is
                // interpolated between those at the two ends of this segment.
                const double cut = std::lerp(parameters[i - 1], parameters[i], walked / length);
                Emit(edge, std::exchange(lastCut, cut), cut, dashes);
                m_run = (m_run + 1) % m_pattern.size();
                m_left = RunLength();
                m_startsDash = true;
            }
            // What is left of the run carries over to the next segment, and to the next edge of
            // the path.
            m_left -= length - walked;
        }
        // The last piece reaches the end of the edge but does not finish its run. Emit may join it
        // to the first piece of the next edge.
        Emit(edge, lastCut, 1, dashes);
    }

private:
    double RunLength() const { return m_pattern.empty() ? 0 : std::max(m_pattern[m_run], 0) * m_unit; }

    void Emit(const OutlineEdge& edge, double from, double to, Outline& dashes)
    {
        if (CDoublePointArray part; m_run % 2 == 0 && edge.points.SplitBezier(part, from, to)) {
            // A dash that bends around a corner comes in several pieces. Later pieces continue the
            // path if they begin, after rounding, where the last one ended; otherwise they get a
            // move of their own. The flag is cleared only when a piece is really added, so a gap
            // leaves it set for the next dash.
            const bool continues = !std::exchange(m_startsDash, false) && !dashes.empty() &&
                                   dashes.back().points.back().Round() == part.front().Round();
            dashes.push_back({std::move(part), {.line = edge.styles.line}, !continues});
        }
    }

    DashPattern m_pattern;
    double m_unit = 1;
    size_t m_run = 0;
    double m_left = 0;
    bool m_startsDash = true;
};

// Movies know no dashes: a dashed edge keeps only its fills, and its dashes follow as paths of their own.
Outline WithDashesCut(StyledOutline outline, int scale)
{
    Outline plain;
    Outline dashes;
    Dasher dasher;
    bool needsMove = false;
    for (OutlineEdge& edge : outline.edges) {
        const CLineStyle* line = outline.styles->Lines().Get(edge.styles.line);
        // The pattern also begins anew where the dashes change within a path, since the position
        // in one pattern means nothing in another.
        if (edge.startsPath || (line && !dasher.Uses(line->GetDashes())))
            dasher.Restart(line ? line->GetDashes() : DashPattern(), static_cast<double>(kTwipsPerPixel) / scale);
        needsMove |= edge.startsPath;
        // Without a positive run the line stays whole. This also keeps Cut from looping without
        // end.
        if (line && std::ranges::any_of(line->GetDashes(), [](int run) { return run > 0; })) {
            dasher.Cut(edge, dashes);
            edge.styles.line = 0;
            if (!edge.styles.HasFill()) {
                // The edge vanishes from the plain outline, so the next one kept no longer starts
                // where the pen is and must begin with a move.
                needsMove = true;
                continue;
            }
        }
        edge.startsPath = std::exchange(needsMove, false);
        plain.push_back(std::move(edge));
    }
    // The dashes come after all plain edges. The first of them always starts a path, so nothing is
    // drawn between the two lists.
    std::ranges::move(dashes, std::back_inserter(plain));
    return plain;
}

// Gives a style's colour, or its gradient with matrix and stops. For a bitmap only the kind is set
// here; ResolveStageFill adds the picture and its matrix.
LiveFill ResolveFill(const CFillStyle& style)
{
    LiveFill fill;
    if (const auto* solid = dynamic_cast<const CFillSolid*>(&style)) {
        fill.color = solid->GetColor();
    } else if (const auto* gradientFill = dynamic_cast<const CFillGrad*>(&style)) {
        const CSmartHandle<CGradient> gradient = gradientFill->GetGradientHandle();
        fill.kind = gradient->IsRadial() ? LiveFill::Kind::RadialGradient : LiveFill::Kind::LinearGradient;
        fill.matrix = *style.GetMatrix();
        for (int i = 0; const CGradRecord* stop = gradient->GetRecord(i); ++i)
            fill.stops.push_back({static_cast<std::uint8_t>(stop->GetRatio()), stop->GetColor()});
        // A gradient without records still gets one stop, so that users of the list find at least
        // one colour.
        if (fill.stops.empty())
            fill.stops.push_back({0, gradient->GetColorAt(0)});
    } else {
        fill.kind = style.IsTiledBitmap() ? LiveFill::Kind::TiledImage : LiveFill::Kind::ClippedImage;
    }
    return fill;
}

// One colour with an alpha below 255 is enough, in a fill, a gradient stop or a line, because the
// forms without alpha could not keep it.
bool NeedsAlpha(const CShapeWithStyle& styles)
{
    const auto isTranslucent = [](const CColor& color) { return color.Alpha() < 255; };
    const auto fillIsTranslucent = [&](const auto& style) {
        const LiveFill fill = ResolveFill(*style);
        return isTranslucent(fill.color) || std::ranges::any_of(fill.stops, isTranslucent, &LiveGradientStop::color);
    };
    return std::ranges::any_of(styles.Fills(), fillIsTranslucent) ||
           std::ranges::any_of(styles.Lines(), isTranslucent, &CLineStyle::GetColor);
}

// The oldest form that can hold the shape.
TagCode ChooseTagCode(const CShapeCore::Layers& layers)
{
    TagCode code = TagCode::DefineShape;
    for (const auto& layer : layers) {
        // Returned at once, since this form also covers what the other test looks for.
        if (NeedsAlpha(*layer))
            return TagCode::DefineShape3;
        // The first form can neither start new styles midway nor hold a long count: 254 fills
        // still fit, 255 do not. ReadArray keeps to the same rule when it reads.
        if ((layer != layers.front() && layer->HasStyles()) ||
            std::max(layer->Fills().GetCount(), layer->Lines().GetCount()) >= kLongCount)
            code = TagCode::DefineShape2;
    }
    return code;
}

using ImageDefinitions = std::map<const CFillStyle*, FillImage::Definition>;

// Keyed by the address of the fill, so the shape's fills must stay in place while the map is used.
// Fills without a picture get no entry.
ImageDefinitions DefineImages(CSwf& swf, const CShapeCore& shape)
{
    ImageDefinitions definitions;
    for (const CFillStyle* fill : shape.GetFillStyles()) {
        if (const auto* bitmap = dynamic_cast<const CFillBitmap*>(fill); bitmap && bitmap->GetBitsHandle())
            definitions[fill] = bitmap->GetBitsHandle()->DefineIn(swf);
    }
    return definitions;
}

// Writes the two style arrays of a layer in the layout of the chosen tag. The outlines already
// went through the scaled matrix, but line widths and fill matrices did not, so those are divided
// by the scale here: a width of 60 at a scale of 20 is written as 3.
struct StyleWriter {
    CSwf& swf;
    TagCode code;
    int scale;
    ImageDefinitions images;

    void Write(const CShapeWithStyle& styles)
    {
        WriteCount(styles.Fills().GetCount());
        for (const auto& fill : styles.Fills())
            WriteFill(*fill);
        WriteCount(styles.Lines().GetCount());
        for (const auto& line : styles.Lines()) {
            swf.WriteUI16(RoundToInt(static_cast<double>(line->GetWidth()) / scale));
            if (IsExtended(code))
                swf.WriteUI16(0); // round caps and joins
            swf.WriteRgb(line->GetColor(), HasAlpha(code));
        }
    }

    // A count of 254 is the single byte 0xFE, while 300 becomes 0xFF followed by 300 in 16 bits. A
    // count of 255 also takes the long way, because its byte is the mark itself.
    void WriteCount(int count)
    {
        swf.WriteUI8(std::min(count, kLongCount));
        if (count >= kLongCount)
            swf.WriteUI16(count);
    }

    void WriteMatrix(const CMatrix3& matrix)
    {
        const MatrixRecord record =
            MatrixRecord::FromMatrix(matrix.Concatenated(CMatrix3::Scaling(1.0 / scale, 1.0 / scale)));
        swf.WriteMatrixRecord(&record);
    }

    void WriteFill(const CFillStyle& style)
    {
        if (const auto* bitmap = dynamic_cast<const CFillBitmap*>(&style))
            return WriteBitmapFill(*bitmap);
        const LiveFill fill = ResolveFill(style);
        // Every style that calls itself solid is written with the plain solid code, so a pattern
        // keeps its colour but not its pattern.
        swf.WriteUI8(static_cast<int>(style.IsSolid() ? FillType::Solid : style.GetType()));
        if (style.IsSolid())
            return swf.WriteRgb(fill.color, HasAlpha(code));
        WriteMatrix(fill.matrix);
        swf.WriteUI8(static_cast<int>(fill.stops.size()));
        for (const LiveGradientStop& stop : fill.stops) {
            swf.WriteUI8(stop.ratio);
            swf.WriteRgb(stop.color, HasAlpha(code));
        }
    }

    void WriteBitmapFill(const CFillBitmap& fill)
    {
        const FillImage::Definition image = images[&fill];
        // The id is tested first, so the picture is asked about smoothing only if it was defined.
        // Movies below version 7 get the ordinary code instead.
        const bool isUnsmoothed = image.characterId != 0 && !fill.GetBitsHandle()->IsSmoothed() &&
                                  swf.GetVersion() >= kFirstVersionWithUnsmoothedFills;
        swf.WriteUI8(static_cast<int>(fill.GetType()) | (isUnsmoothed ? kUnsmoothedBit : 0));
        swf.WriteUI16(image.characterId != 0 ? image.characterId : kNoBitmap);
        WriteMatrix(fill.GetPixelMatrix(image.pixelSize));
    }
};

IntRect Enclosing(const CDoubleRect& rect)
{
    constexpr double slack = 1e-6;
    return {-CeilToInt(-rect.Left() - slack), -CeilToInt(-rect.Top() - slack), CeilToInt(rect.Right() - slack),
            CeilToInt(rect.Bottom() - slack)};
}

// Only the two ends are rounded; control points keep their fractions. Neighbouring edges that
// share an end round it alike, so contours stay joined.
void RoundAnchors(Outline& outline)
{
    for (OutlineEdge& edge : outline) {
        edge.points.front() = edge.points.front().Round();
        edge.points.back() = edge.points.back().Round();
    }
}

// Adds to ResolveFill what only the stage needs: the picture, its smoothing, and a matrix that
// depends on the size of the picture in pixels.
LiveFill ResolveStageFill(const CFillStyle& style)
{
    LiveFill fill = ResolveFill(style);
    if (const auto* bitmap = dynamic_cast<const CFillBitmap*>(&style); bitmap && bitmap->GetBitsHandle()) {
        fill.image = bitmap->GetBitsHandle()->GetStageImage();
        fill.smoothed = bitmap->GetBitsHandle()->IsSmoothed();
        fill.matrix = bitmap->GetPixelMatrix(fill.image.size());
    }
    return fill;
}

LiveLine ResolveLine(const CLineStyle& line)
{
    return {line.GetWidth(), line.GetColor(), line.GetDashes()};
}

// Keeps the order of both arrays, since the edges refer to styles by position.
LiveLayer ResolveStyles(const CShapeWithStyle& styles)
{
    LiveLayer layer;
    for (const auto& style : styles.Fills())
        layer.fills.push_back(ResolveStageFill(*style));
    for (const auto& line : styles.Lines())
        layer.lines.push_back(ResolveLine(*line));
    return layer;
}

// The exact type is asked, which is quicker than a cast; a class derived from it is resolved in full.
bool IsExactlySolid(const CFillStyle& style)
{
    return typeid(style) == typeid(CFillSolid);
}

// What a fill of a plain colour resolves to.
bool IsPlainSolid(const LiveFill& fill)
{
    // A default fill supplies the expected smoothing and matrix, and is built only once.
    static const LiveFill kSolid;
    return fill.kind == LiveFill::Kind::Solid && fill.stops.empty() && fill.image.isNull() &&
           fill.smoothed == kSolid.smoothed && fill.matrix.GetElements() == kSolid.matrix.GetElements();
}

// A colour of the swatches, a gradient or a picture may have changed under the styles without the shape changing.
bool StylesResolveAsBefore(const CShapeWithStyle& styles, const LiveLayer& layer)
{
    // A plain colour, the most common fill by far, is compared without being resolved.
    const auto sameFill = [](const auto& style, const LiveFill& fill) {
        // The exact type check is what makes the static_cast valid.
        if (IsExactlySolid(*style))
            return IsPlainSolid(fill) && fill.color == static_cast<const CFillSolid&>(*style).GetColor();
        return IsSameFill(ResolveStageFill(*style), fill);
    };
    const auto sameLine = [](const auto& line, const LiveLine& live) { return IsSameLine(ResolveLine(*line), live); };
    return std::ranges::equal(styles.Fills(), layer.fills, sameFill) &&
           std::ranges::equal(styles.Lines(), layer.lines, sameLine);
}

} // namespace

void CShapeRecords::WriteGlyph(CSwf& swf, bool fullResolution) const
{
    // The outline is already in its final size here, so the records are written with a scale of 1.
    const double scale = fullResolution ? 1 : 1.0 / kTwipsPerPixel;
    WriteGlyphOutline(swf, GetOutline(CMatrix3::Scaling(scale, scale)), 1);
}

// Makes the part of a live shape that depends on geometry and not on the look of the styles. The
// stamp is taken before the outlines are built, and is what IsDrawnAsKept later checks for edits.
CShapeCore::Drawing CShapeCore::Draw() const
{
    Drawing drawing{LastShapeEditStamp(), m_matrix, m_autoShapeKind, {}, {}};
    for (const auto& layer : m_layers)
        drawing.styledLayers.push_back(layer->HasStyles());
    for (StyledOutline& outline : GetOutlines(m_matrix)) {
        DrawnLayer& drawn = drawing.layers.emplace_back(DrawnLayer{
            outline.styles, outline.styles->Fills().GetCount(), outline.styles->Lines().GetCount(), nullptr, {}});
        drawn.lineBoxes.reserve(outline.edges.size());
        // Each box is stored with its line index and without the line width, and before the ends
        // are rounded. MakeLiveShape adds the current width, so a line can become thicker without
        // the edges being drawn again.
        for (const OutlineEdge& edge : outline.edges)
            drawn.lineBoxes.emplace_back(edge.styles.line, edge.points.GetCurveBounds());
        RoundAnchors(outline.edges);
        CloseOpenFills(outline.edges);
        drawn.edges = std::make_shared<const Outline>(std::move(outline.edges));
    }
    return drawing;
}

// The matrix is compared exactly: the drawn edges went through it, and a change below the tolerance of CMatrix3 moves
// them too.
bool CShapeCore::IsDrawnAsKept(const Drawing& drawing) const
{
    // These tests come first: the style pointers of the drawing are followed only when they all
    // pass.
    if (!IsUnchangedSince(drawing.stamp) || drawing.matrix.GetElements() != m_matrix.GetElements() ||
        drawing.autoShapeKind != m_autoShapeKind ||
        !std::ranges::equal(drawing.styledLayers, m_layers, {}, {},
                            [](const auto& layer) { return layer->HasStyles(); }))
        return false;
    return std::ranges::all_of(drawing.layers, [](const DrawnLayer& layer) {
        return layer.styles->Fills().GetCount() == layer.fillCount &&
               layer.styles->Lines().GetCount() == layer.lineCount;
    });
}

// Asked of every kept shape for every picture: nothing is shared out, since each share taken and dropped is an atomic
// operation, which holds up the reading of the shapes after it.
bool CShapeCore::IsStillDrawnAs(const LiveShape& live) const
{
    // Shapes with moved points or an outline colour are made afresh each time and not kept, so no
    // live shape can count as still valid.
    if (m_stageLook.movedPoints || m_stageLook.outlineColor)
        return false;
    const std::lock_guard lock(m_drawing.mutex);
    return m_drawing.live.get() == &live && IsLiveShapeKept();
}

// Condenses a drawing and its live shape into fixed arrays that can be compared without resolving
// a style. An empty summary, with complete unset, is returned when something does not fit: too
// many layers or styles, a fill that is no plain colour, or a dashed line. IsLiveShapeKept then
// makes the full comparison.
CShapeCore::KeptSummary CShapeCore::Summarize(const Drawing& drawing, const LiveShape& live)
{
    KeptSummary summary{.stamp = drawing.stamp, .matrix = drawing.matrix, .autoShapeKind = drawing.autoShapeKind};
    if (drawing.styledLayers.size() > KeptSummary::kMostCoreLayers ||
        drawing.layers.size() > KeptSummary::kMostLayers || live.layers.size() != drawing.layers.size())
        return {};
    for (std::size_t index = 0; index < drawing.styledLayers.size(); ++index)
        summary.styledLayers |= std::uint32_t{drawing.styledLayers[index]} << index;
    summary.coreLayerCount = static_cast<std::uint8_t>(drawing.styledLayers.size());
    std::size_t styleCount = 0;
    for (std::size_t index = 0; index < drawing.layers.size(); ++index) {
        const DrawnLayer& drawn = drawing.layers[index];
        const LiveLayer& made = live.layers[index];
        if (std::ssize(made.fills) != drawn.fillCount || std::ssize(made.lines) != drawn.lineCount ||
            styleCount + made.fills.size() + made.lines.size() > KeptSummary::kMostStyles)
            return {};
        summary.layers[index] = {drawn.styles, drawn.fillCount, drawn.lineCount};
        for (const LiveFill& fill : made.fills) {
            if (!IsPlainSolid(fill))
                return {};
            // All styles share one flat list, each layer's fills before its lines. Two fills and a
            // line, followed by a layer with one fill, take the places 0, 1, 2 and 3.
            summary.styles[styleCount++] = {fill.color, 0};
        }
        for (const LiveLine& line : made.lines) {
            if (!line.dashes.empty())
                return {};
            summary.styles[styleCount++] = {line.color, line.width};
        }
    }
    summary.layerCount = static_cast<std::uint8_t>(drawing.layers.size());
    summary.complete = true;
    return summary;
}

// As IsDrawnAsKept and StylesResolveAsBefore over the drawing and the live shape that the summary was made of. A style
// of another kind than those summarized makes the live shape go, which the full comparison might have kept.
bool CShapeCore::IsDrawnAsSummarized(const KeptSummary& kept) const
{
    if (!IsUnchangedSince(kept.stamp) || kept.matrix.GetElements() != m_matrix.GetElements() ||
        kept.autoShapeKind != m_autoShapeKind || m_layers.size() != kept.coreLayerCount)
        return false;
    for (std::size_t index = 0; index < m_layers.size(); ++index) {
        if (m_layers[index]->HasStyles() != ((kept.styledLayers >> index & 1U) != 0))
            return false;
    }
    // Walks the flat list in the order in which Summarize filled it. The counts are compared
    // before each layer's styles, so the pointer stays in step with the layers.
    const KeptSummary::Style* style = kept.styles.data();
    for (const KeptSummary::Layer& layer : std::span(kept.layers).first(kept.layerCount)) {
        const CFillStyleArray& fills = layer.styles->Fills();
        const CLineStyleArray& lines = layer.styles->Lines();
        if (fills.GetCount() != layer.fillCount || lines.GetCount() != layer.lineCount)
            return false;
        for (const auto& fill : fills) {
            if (!IsExactlySolid(*fill) || static_cast<const CFillSolid&>(*fill).GetColor() != style++->color)
                return false;
        }
        for (const auto& line : lines) {
            if (line->GetWidth() != style->lineWidth || line->GetColor() != style->color || !line->GetDashes().empty())
                return false;
            ++style;
        }
    }
    return true;
}

// The caller must hold the mutex of m_drawing. A complete summary decides alone, even when its
// answer is no; the full comparison is for live shapes that could not be summarized.
bool CShapeCore::IsLiveShapeKept() const
{
    if (m_drawing.summary.complete)
        return IsDrawnAsSummarized(m_drawing.summary);
    const Drawing* drawn = m_drawing.drawing.get();
    return drawn && m_drawing.live && IsDrawnAsKept(*drawn) &&
           std::ranges::equal(drawn->layers, m_drawing.live->layers,
                              [](const DrawnLayer& layer, const LiveLayer& made) {
                                  return StylesResolveAsBefore(*layer.styles, made);
                              });
}

// Has three outcomes. A returned live shape can be used as it is. Null with drawing set means that
// the edges still hold and only the styles must be resolved again. Null with drawing empty means
// that everything must be made anew.
std::shared_ptr<const LiveShape> CShapeCore::FindKeptLiveShape(std::shared_ptr<const Drawing>& drawing) const
{
    const std::lock_guard lock(m_drawing.mutex);
    const Drawing* drawn = m_drawing.drawing.get();
    if (!drawn || !IsDrawnAsKept(*drawn)) {
        drawing.reset();
        return nullptr;
    }
    if (m_drawing.live && IsLiveShapeKept())
        return m_drawing.live;
    drawing = m_drawing.drawing;
    return nullptr;
}

std::shared_ptr<const LiveShape> CShapeCore::MakeLiveShape() const
{
    LiveShape shape;
    if (m_stageLook.movedPoints || m_stageLook.outlineColor) {
        std::vector<StyledOutline> outlines =
            GetOutlines(m_matrix, m_stageLook.movedPoints ? &*m_stageLook.movedPoints : nullptr);
        shape.bounds = BoundsOf(outlines, 1);
        for (StyledOutline& outline : outlines) {
            RoundAnchors(outline.edges);
            if (m_stageLook.outlineColor) {
                // Shown in outline, a layer has one line style of width 0 in the given colour, and
                // every edge is pointed at it. The fills go, so there are none to close.
                shape.layers.emplace_back().lines = {{0, *m_stageLook.outlineColor, {}}};
                for (OutlineEdge& edge : outline.edges)
                    edge.styles = {.line = 1};
            } else {
                shape.layers.push_back(ResolveStyles(*outline.styles));
                CloseOpenFills(outline.edges);
            }
            shape.layers.back().edges = std::make_shared<const Outline>(std::move(outline.edges));
        }
        return std::make_shared<const LiveShape>(std::move(shape));
    }

    // Pictures of the stage come one after another while most shapes stay as they are.
    std::shared_ptr<const Drawing> drawing;
    std::shared_ptr<const LiveShape> live = FindKeptLiveShape(drawing);
    if (live)
        return live;
    if (!drawing) {
        // Drawn without holding the lock, which is taken only to store the result. The live shape
        // and summary belonged to the old drawing and must go with it.
        drawing = std::make_shared<const Drawing>(Draw());
        const std::lock_guard lock(m_drawing.mutex);
        m_drawing.drawing = drawing;
        m_drawing.live.reset();
        m_drawing.summary = {};
    }

    for (const DrawnLayer& layer : drawing->layers) {
        shape.layers.push_back(ResolveStyles(*layer.styles));
        shape.layers.back().edges = layer.edges;
        for (const auto& [line, box] : layer.lineBoxes) {
            CDoubleRect inflated = box;
            const CLineStyle* style = layer.styles->Lines().Get(line);
            // Half the width lies on each side of the edge: a line of 40 adds 20 all around. An
            // edge without a line adds nothing.
            inflated.Inflate(style ? style->GetWidth() / 2.0 : 0);
            shape.bounds |= inflated;
        }
    }
    live = std::make_shared<const LiveShape>(std::move(shape));
    const std::lock_guard lock(m_drawing.mutex);
    // The lock was free while the styles were resolved, so another drawing may have been stored
    // meanwhile. The live shape is then still returned, but not kept beside a drawing it was not
    // made from.
    if (m_drawing.drawing == drawing) {
        m_drawing.live = live;
        m_drawing.summary = Summarize(*drawing, *live);
    }
    return live;
}

void CShapeCore::BeforeWriteSwf(CSwf& swf)
{
    // Previews need no image definitions, because their live shapes hold the pictures themselves.
    if (!swf.IsPreviewMode())
        DefineImages(swf, *this);
}

void CShapeCore::WriteSwf(CSwf& swf)
{
    if (!swf.IsPreviewMode())
        return WriteSwfAs(swf, ChooseTagCode(m_layers));
    std::shared_ptr<const LiveShape> shape = MakeLiveShape();
    swf.BeginTag(TagCode::LiveShape);
    swf.WriteUI16(GetCharacterId());
    swf.WriteRect(Enclosing(shape->bounds));
    // Must follow the writing of the bounds, since the shape is moved away here.
    swf.WriteUI32(swf.GetLiveObjects().Add(std::move(shape)));
    swf.EndTag();
}

void CShapeCore::WriteSwfAs(CSwf& swf, TagCode code) const
{
    // The images are defined before BeginTag, so that whatever DefineIn writes stays outside the
    // tag of the shape.
    StyleWriter styles{swf, code, m_exportScale, DefineImages(swf, *this)};
    const CShapeWithStyle noStyles;
    std::vector<StyledOutline> outlines = GetOutlines(GetScaledMatrix());
    if (outlines.empty())
        outlines.push_back({&noStyles, {}});
    for (StyledOutline& outline : outlines)
        RoundAnchors(outline.edges);

    swf.BeginTag(code);
    swf.WriteUI16(GetCharacterId());
    swf.WriteRect(Enclosing(BoundsOf(outlines, 1.0 / m_exportScale)));
    if (IsExtended(code)) {
        swf.WriteRect(Enclosing(BoundsOf(outlines, 0)));
        swf.WriteUI8(kUsesScalingStrokes);
    }
    RecordWriter records(swf, m_exportScale);
    for (StyledOutline& outline : outlines) {
        // The order within a layer is fixed: the change record in the old widths, then the arrays,
        // the new widths and the edges. The first layer has no change record, because its arrays
        // follow the header directly.
        if (&outline != &outlines.front())
            records.AnnounceNewStyles();
        styles.Write(*outline.styles);
        records.BeginLayer(outline.styles->Fills().GetCount(), outline.styles->Lines().GetCount());
        CloseOpenFills(outline.edges);
        records.Write(WithDashesCut(std::move(outline), m_exportScale));
    }
    records.End();
    swf.EndTag();
}

// Writes the shape as a font with a single glyph and a text that shows it, and returns the id of
// the text. All layers merge into one contour list, so only one colour survives: that of the first
// fill if it is solid, and otherwise the default colour.
int CShapeCore::WriteAsGlyphText(CSwf& swf) const
{
    Outline contours;
    for (StyledOutline& outline : GetOutlines(GetScaledMatrix())) {
        // The lines drawn across the face of an auto-shape are no part of its contour.
        if (IsAutoShape() && GetFirstFillStyle())
            std::erase_if(outline.edges, [](const OutlineEdge& edge) { return !edge.styles.HasFill(); });
        std::ranges::move(outline.edges, std::back_inserter(contours));
    }
    CharacterId fontId = swf.NextCharacterId();
    swf.BeginTag(TagCode::DefineFont);
    swf.WriteUI16(fontId);
    swf.WriteUI16(sizeof(std::uint16_t)); // the offset table of one glyph
    WriteGlyphOutline(swf, std::move(contours), m_exportScale);
    swf.EndTag();
    if (!swf.IsPreviewMode())
        fontId = swf.FindDuplicateFont();

    const auto* solid = dynamic_cast<const CFillSolid*>(GetFirstFillStyle());
    const CColor color = solid ? solid->GetColor() : CColor();
    const bool hasAlpha = color.Alpha() < 255;
    const CharacterId textId = swf.NextCharacterId();
    swf.BeginTag(hasAlpha ? TagCode::DefineText2 : TagCode::DefineText);
    swf.WriteUI16(textId);
    swf.WriteRect(Enclosing(GetBounds() / m_exportScale));
    swf.WriteMatrixRecord(nullptr);
    swf.WriteUI8(1); // bits of a glyph index
    swf.WriteUI8(1); // bits of an advance
    swf.WriteUI8(kTextRecordWithFontAndColor);
    swf.WriteUI16(fontId);
    swf.WriteRgb(color, hasAlpha);
    // A text height equal to the em square shows the glyph at its own size, so its coordinates
    // need no further scaling.
    swf.WriteUI16(kEmSquare);
    swf.WriteUI8(1); // one glyph, of index 0 and advance 0
    swf.WriteBits(0, 2);
    swf.WriteUI8(0); // no further records
    swf.EndTag();
    return swf.IsPreviewMode() ? textId : swf.FindDuplicateTextRecord();
}

} // namespace zanvo
