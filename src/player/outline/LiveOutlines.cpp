/*
 * Builds the outlines of shapes and texts from the live objects that their characters refer to.
 * For a shape, a LayerWalker per layer registers the styles, moves each edge to output units, and
 * sends its curves to the EdgeBuilder for fills and to a StrokeBuilder for lines. For a text,
 * DrawLetters produces runs of curves, which are kept with the text and reused while the matrix
 * and the nearby area stay the same. Colours are applied after that, so the kept curves do not
 * depend on the colour transform.
 */
#include "geometry/Numbers.h"
#include "player/display/PlacedObject.h"
#include "player/movie/Movie.h"
#include "player/outline/BezierCurves.h"
#include "player/outline/CharacterOutlines.h"
#include "player/outline/LiveText.h"
#include "player/outline/StyleTables.h"
#include "player/render/BitmapCore.h"
#include "player/render/StrokeBuilder.h"
#include "shapes/LiveShape.h"
#include "swf/LiveObjects.h"

#include <unordered_map>

namespace zanvo {

namespace {

// The character's data opens with the 32-bit number under which the movie's live objects are
// searched. Reading through a copy leaves the position of the data alone, so this can be repeated.
// Callers must expect null.
template <class T>
const T* LiveObjectOf(const PlacedObject& object)
{
    return object.character->movie->liveObjects->Find<T>(SwfReader(object.character->data).ReadU32());
}

ColorQuad16 ToQuad(const CColor& color)
{
    return ColorQuad16::FromPixel(color.GetArgb());
}

// The four factors become fixed-point numbers, while the shift is rounded to whole units: a factor
// of 0.5 becomes half of kFixedOne, a shift of 12.4 becomes 12.
FixedMatrix ToFixedMatrix(const CMatrix3& m)
{
    return {RoundToInt(m.A() * kFixedOne),
            RoundToInt(m.B() * kFixedOne),
            RoundToInt(m.C() * kFixedOne),
            RoundToInt(m.D() * kFixedOne),
            RoundToInt(m.Tx()),
            RoundToInt(m.Ty())};
}

// Curves are split in output units, so that they stay smooth at any zoom.
CDoublePointArray ToOutput(CDoublePointArray points, const FixedMatrix& matrix, double scale = 1)
{
    for (CDoublePoint& point : points) {
        // Points are rounded after the scale but before the matrix, so a matrix that enlarges also
        // enlarges that rounding.
        const TwipPoint moved =
            MatrixTransformPoint(matrix, {RoundToInt(point.x * scale), RoundToInt(point.y * scale)});
        point = {double(moved.x), double(moved.y)};
    }
    return points;
}

// Hairlines, anti-aliasing and the rounding of points reach a little beyond what a curve covers.
constexpr int kMarginPixels = 2;

// Where a curve, and a line of that width along it, must keep its shape.
TwipRect ShownArea(const EdgeBuilder& edges, int32_t lineWidth)
{
    // A line width of 40 at 20 units per pixel grows the area by 40 + 2 * 20 = 80 on each side.
    // The sum is 64 bits wide until it is limited.
    return RectGrown(edges.Nearby(),
                     LimitCoordinate(int64_t(lineWidth) + kMarginPixels * edges.Quality().UnitsPerPixel()));
}

FillRecord MakeFill(const LiveFill& fill, const PlayerPlacement& placement, RenderQuality quality)
{
    using enum LiveFill::Kind;
    if (fill.kind == Solid)
        return FillRecord::Solid(ToQuad(fill.color), placement.cxform);
    if (fill.kind == TiledImage || fill.kind == ClippedImage) {
        return FillRecord::Bitmap(std::make_shared<SBitmapCore>(fill.image), {fill.kind == ClippedImage, fill.smoothed},
                                  ToFixedMatrix(fill.matrix), placement, quality);
    }
    std::vector<GradientStop> stops;
    for (const LiveGradientStop& stop : fill.stops)
        stops.push_back({stop.ratio, ToQuad(stop.color)});
    // Whatever is neither solid nor an image ends up here, and only RadialGradient sets the radial
    // flag.
    return FillRecord::Gradient(fill.kind == RadialGradient, stops, ToFixedMatrix(fill.matrix), placement, quality);
}

TwipRect BoundsOf(const CDoublePointArray& points)
{
    TwipRect bounds;
    for (const CDoublePoint& point : points)
        RectIncludePoint(bounds, {RoundToInt(point.x), RoundToInt(point.y)});
    // The box of the control points holds the whole curve; the extra unit makes up for their
    // rounding.
    return RectGrown(bounds, 1);
}

// Adds the fills and the solid or dashed lines of one layer.
class LayerWalker {
public:
    LayerWalker(const LiveLayer& layer, const PlayerPlacement& placement, EdgeBuilder& edges)
        : m_layer(layer), m_matrix(placement.matrix), m_edges(edges), m_stroke(edges), m_shown(ShownArea(edges, 0))
    {
        // Styles are added in the layer's order, because the edges refer to them by index.
        for (const LiveFill& fill : layer.fills)
            m_styles.fills.push_back(edges.AddFill(MakeFill(fill, placement, edges.Quality())));
        for (const LiveLine& line : layer.lines) {
            m_styles.lines.push_back({MatrixTransformDistance(m_matrix, line.width),
                                      edges.AddFill(FillRecord::Solid(ToQuad(line.color), placement.cxform))});
        }
    }

    void Walk()
    {
        for (const OutlineEdge& edge : *m_layer.edges) {
            // A new path must not be joined to the last one, and its dashes begin with the first
            // entry again.
            if (edge.startsPath) {
                m_stroke.EndStroke();
                m_dashes.Restart();
            }
            if (edge.styles.line != m_lineIndex)
                SelectLine(edge.styles.line);
            m_edges.SelectFills(m_styles.FillAt(size_t(edge.styles.fill0)), m_styles.FillAt(size_t(edge.styles.fill1)));
            AddSegment(ToOutput(edge.points, m_matrix));
        }
        m_stroke.EndStroke();
    }

private:
    void SelectLine(int index)
    {
        // An open stroke was begun with the old width and fill, so it ends before they change.
        m_stroke.EndStroke();
        m_lineIndex = index;
        m_line = m_styles.LineAt(size_t(index));
        m_shown = ShownArea(m_edges, m_line.fill ? m_line.width : 0);
        std::vector<int32_t> pattern;
        // Without a fill the index names no line, and index - 1 must not be used. Otherwise index
        // 1 stands for the layer's first line.
        if (m_line.fill) {
            // Dash lengths are given in pixels: 5 becomes 5 * kTwipsPerPixel, which the matrix
            // then scales like the line's width. Negative lengths count as 0.
            for (int pixels : m_layer.lines[size_t(index - 1)].dashes)
                pattern.push_back(
                    MatrixTransformDistance(m_matrix, LimitCoordinate(int64_t(std::max(pixels, 0)) * kTwipsPerPixel)));
        }
        m_dashes.SetPattern(std::move(pattern));
    }

    void AddSegment(const CDoublePointArray& segment)
    {
        // The fills get the whole curve even when the line is dashed; a solid line is stroked
        // along the way.
        ForEachQuadratic(
            segment,
            [this](const QuadCurve& curve) {
                m_edges.AddCurve(curve);
                if (!m_dashes.IsDashed())
                    Stroke(curve);
            },
            m_shown);
        if (!m_dashes.IsDashed())
            return;
        // A gap ends the stroke, but the end of a segment does not, so a dash that runs on into
        // the next segment continues as one stroke without caps at the joint.
        m_dashes.Walk(segment, [this](const CDoublePointArray& part, bool isDash) {
            // A dash is closed by its round caps, so one that lies wholly outside leaves no mark inside.
            if (isDash && RectsTouch(BoundsOf(part), m_shown))
                ForEachQuadratic(
                    part, [this](const QuadCurve& curve) { Stroke(curve); }, m_shown);
            else
                m_stroke.EndStroke();
        });
    }

    void Stroke(const QuadCurve& curve)
    {
        // The stroke begins with its first curve, so a path whose dashes all lie outside opens
        // none.
        if (!m_stroke.IsActive())
            m_stroke.BeginStroke(m_line.width, m_line.fill);
        m_stroke.AddStrokeSegment(curve);
    }

    const LiveLayer& m_layer;
    FixedMatrix m_matrix;
    EdgeBuilder& m_edges;
    StrokeBuilder m_stroke;
    StyleTables m_styles;
    int m_lineIndex = 0;
    StyleTables::Line m_line;
    DashWalker m_dashes;
    TwipRect m_shown;
};

// The box is measured before any letter's matrix, so letters of different sizes can share it.
TwipRect BoundsOf(const Outline& outline, double scale)
{
    TwipRect bounds;
    for (const OutlineEdge& edge : outline) {
        for (const CDoublePoint& point : edge.points)
            RectIncludePoint(bounds, {RoundToInt(point.x * scale), RoundToInt(point.y * scale)});
    }
    return bounds;
}

// The letters in output units under the matrix. A letter's contours are closed, so one whose control points all lie
// outside the shown area winds around no point of it and is left out.
std::vector<LiveText::Drawn::Run> DrawLetters(const LiveText& text, const FixedMatrix& onScreen, const TwipRect& shown)
{
    constexpr double kEmSquare = 1024;
    std::vector<LiveText::Drawn::Run> runs;
    std::unordered_map<const Outline*, TwipRect> outlineBounds;
    std::optional<CColor> color;
    for (const LiveText::Letter& letter : text.letters) {
        if (!letter.outline)
            continue;
        const double units = letter.inTwentieths ? 0.05 : 1;
        // For a size of 12 and 20 twips per pixel this is 12 * 20 / 1024, about 0.234, in fixed
        // point.
        const Fixed16 scale = RoundToInt(letter.size * kTwipsPerPixel / kEmSquare * kFixedOne);
        const FixedMatrix matrix =
            MatrixConcat({scale, 0, 0, scale, letter.position.x(), letter.position.y()}, onScreen);
        // Letters that share an outline are measured once. The text holds the outlines meanwhile,
        // so their addresses can serve as keys.
        auto [bounds, isNew] = outlineBounds.try_emplace(letter.outline.get());
        if (isNew)
            bounds->second = BoundsOf(*letter.outline, units);
        if (!RectsTouch(RectGrown(MatrixTransformRect(matrix, bounds->second), 1), shown))
            continue;
        // A run is a stretch of drawn letters in one colour: red, red, blue, red gives three runs,
        // which keeps the order of painting. The colour starts out empty, so the first letter
        // drawn opens a run and runs.back() below exists.
        if (std::exchange(color, letter.color) != letter.color)
            runs.push_back({letter.color, {}});
        std::vector<QuadCurve>& curves = runs.back().curves;
        for (const OutlineEdge& edge : *letter.outline) {
            ForEachQuadratic(
                ToOutput(edge.points, matrix, units), [&](const QuadCurve& curve) { curves.push_back(curve); }, shown);
        }
    }
    return runs;
}

// Those drawn longest ago go first, beyond the number of places or of curves that are kept; the first one stays.
void DropOldPlaces(std::vector<LiveText::Drawn::Place>& places)
{
    using Drawn = LiveText::Drawn;
    size_t curves = 0;
    const auto beyond = std::ranges::find_if(places, [&](const Drawn::Place& place) {
        for (const Drawn::Run& run : place.runs)
            curves += run.curves.size();
        return curves > Drawn::kKeptCurves;
    });
    // With a limit of 1000 curves and places of 600, 300 and 200, the sums are 600, 900 and 1100,
    // so the third place goes. A first place that exceeds the limit alone is kept, since the
    // caller is about to draw it; the list must therefore not be empty.
    places.erase(std::max(beyond, std::next(places.begin())), places.end());
    if (places.size() > Drawn::kKeptPlaces)
        places.erase(places.begin() + Drawn::kKeptPlaces, places.end());
}

} // namespace

bool HaveSameAuthoringLook(const PlacedObject& a, const PlacedObject& b)
{
    if (a.character->tagCode != b.character->tagCode)
        return false;
    if (a.character->tagCode == TagCode::LiveShape) {
        const LiveShape* first = LiveObjectOf<LiveShape>(a);
        const LiveShape* second = LiveObjectOf<LiveShape>(b);
        // The same object needs no comparison of layers. A shape that is not found matches
        // nothing, not even itself.
        return first && second && (first == second || std::ranges::equal(first->layers, second->layers, IsSameLayer));
    }
    if (a.character->tagCode == TagCode::LiveText) {
        const LiveText* first = LiveObjectOf<LiveText>(a);
        const LiveText* second = LiveObjectOf<LiveText>(b);
        return first && second && first->letters == second->letters;
    }
    return false;
}

void BuildAuthoringShape(PlacedObject& object, EdgeBuilder& edges)
{
    if (const LiveShape* shape = LiveObjectOf<LiveShape>(object)) {
        // Each layer has style lists of its own, so each gets a new walker.
        for (const LiveLayer& layer : shape->layers)
            LayerWalker(layer, object.onScreen, edges).Walk();
    }
}

void BuildAuthoringText(PlacedObject& object, EdgeBuilder& edges)
{
    const LiveText* text = LiveObjectOf<LiveText>(object);
    if (!text)
        return;
    LiveText::Drawn unshared;
    // A text without a store of its own draws into a local one, so both cases take the same path.
    LiveText::Drawn& drawn = text->drawn ? *text->drawn : unshared;
    // Held to the end of the method, because the curves are read from the list that another
    // thread's drawing could reorder or shorten.
    const std::lock_guard lock(drawn.mutex);
    const FixedMatrix& onScreen = object.onScreen.matrix;
    // The nearby area must match too: letters outside it were left out, and curves outside it
    // became straight lines.
    auto place = std::ranges::find_if(drawn.places, [&](const LiveText::Drawn::Place& kept) {
        return kept.matrix == onScreen && kept.nearby == edges.Nearby();
    });
    if (place == drawn.places.end()) {
        drawn.places.push_back({onScreen, edges.Nearby(), DrawLetters(*text, onScreen, ShownArea(edges, 0))});
        place = std::prev(drawn.places.end());
    }
    // Moves the place to the front and the ones before it back by one: A B C with C in use becomes
    // C A B. This must precede DropOldPlaces, which drops from the back and spares the front.
    std::rotate(drawn.places.begin(), place, std::next(place));
    DropOldPlaces(drawn.places);
    for (const LiveText::Drawn::Run& run : drawn.places.front().runs) {
        // Letters are filled on one side of their curves, so the second fill is null.
        edges.SelectFills(edges.AddFill(FillRecord::Solid(ToQuad(run.color), object.onScreen.cxform)), nullptr);
        for (const QuadCurve& curve : run.curves)
            edges.AddCurve(curve);
    }
}

} // namespace zanvo
