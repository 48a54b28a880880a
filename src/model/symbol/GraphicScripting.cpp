/*
 * Lets scripts read and change a shape as plain records and arrays. GetNamedProperty and
 * SetNamedProperty look a name up in the tables kProperties and kMethods before they turn to the
 * base class, and the table entries lead to the functions that convert styles, layers and handles.
 * Scripts count layers and styles from 0, while style arrays count from 1 and edges use 0 for no
 * style, so indices shift by one on the way. The methods that alter artwork finish with
 * NoteShapeChange.
 */
#include "images/BitsCore.h"
#include "model/DocObj.h"
#include "model/object/ScriptInterface.h"
#include "model/symbol/GraphicObj.h"
#include "script/objects/ZSObjectBase.h"

namespace zanvo {

namespace {

constexpr double kPerCent = 100;
// The record of a star or polygon that holds the number of points.
constexpr int kCountRecord = 2;

// Read in both directions: GetFillValue looks for the type, MakeFill for the name in any letter
// case. The patterns are here for reading, since MakeFill makes none.
constexpr std::pair<FillType, QStringView> kFillNames[] = {
    {FillType::Solid, u"solid"},
    {FillType::LinearGradient, u"linearGradient"},
    {FillType::RadialGradient, u"radialGradient"},
    {FillType::RaggedCrossHatch, u"patternRaggedCrossHatch"},
    {FillType::DiagonalLines, u"patternDiagonalLines"},
    {FillType::CrossHatchLines, u"patternCrossHatchLines"},
    {FillType::Stipple, u"patternStipple"},
    {FillType::TiledBitmap, u"tiledImage"},
    {FillType::ClippedBitmap, u"singleImage"},
};

CZSValue ColorToScript(const CColor& color)
{
    // The colour is handed out as a signed number, so opaque black, 0xFF000000, reads as
    // -16777216.
    return static_cast<int>(color.GetArgb());
}

// An opaque colour may be given as a negative integer or as a number beyond the integers.
CColor ColorFromScript(const CZSValue& value)
{
    // The remainder keeps the number within what the integer cast can hold, and the unsigned cast
    // then wraps it: -16777216 and 4278190080 both give 0xFF000000. A value that is no finite
    // number counts as 0.
    return CColor::FromArgb(
        static_cast<quint32>(static_cast<qint64>(std::fmod(FiniteNumber(value).value_or(0), 0x1p32))));
}

CZSValue PointToScript(const CDoublePoint& point)
{
    return MakeScriptRecord({{"x", point.x}, {"y", point.y}});
}

// A missing member gives an empty string instead of the text of an undefined value, so callers can
// test it with isEmpty.
QString TextMember(const CZSValue& value, const QString& name)
{
    const CZSValue member = value.Get(name);
    return member.IsUndefined() ? QString() : member.ToString();
}

// A missing or negative index is the first.
int IndexArgument(const ScriptArguments& arguments, std::size_t position)
{
    // The upper limit lets callers add 1 without overflow. An index beyond the last layer or style
    // is still possible, and the caller then gets null from the lookup.
    return position < arguments.size() ? std::clamp(arguments[position].ToInt(), 0, CFillStyleArray::kMaxStyles) : 0;
}

CShapeWithStyle* LayerArgument(CGraphicObj& shape, const ScriptArguments& arguments)
{
    return shape.GetShapeCore().GetLayer(IndexArgument(arguments, 0));
}

// For scripts a gradient of scale 1 spans the shorter side of the shape.
double MatrixFactor(const CGraphicObj& shape, const CFillStyle& fill)
{
    const CDoubleRect bounds = shape.GetShapeCore().GetBounds();
    // Bounds of 2000 by 1000 give kSquareSide / 1000. A shape without extent gets 1 instead of a
    // division by zero, as does a fill that is no gradient.
    const double side = std::min(bounds.Width(), bounds.Height());
    return fill.IsGradient() && side > 0 ? CFillGrad::kSquareSide / side : 1;
}

} // namespace

// Describes a fill by the members that its kind has; a missing one becomes a record with the style
// "noFill". SetFillFromValue understands the same member names.
CZSValue CGraphicObj::GetFillValue(const CFillStyle* fill) const
{
    const CGraphicObj& shape = *this;
    if (!fill)
        return MakeScriptRecord({{"style", u"noFill"}});
    const ScriptObjectHandle value = MakeScriptRecord({});
    // The name of the link is reported even when the library has no such entry; the entry itself
    // only when the document finds it.
    if (const QString& link = fill->GetLinkName(); !link.isEmpty()) {
        value->SetProperty("libraryItemName", link);
        const CDocObj* movie = shape.GetDocObj();
        if (CZanvoObj* item = movie ? movie->FindLibraryItem(link) : nullptr)
            value->SetProperty("libraryItem", item->GetScriptObject());
    }
    for (const auto& [type, name] : kFillNames) {
        if (type == fill->GetType())
            value->SetProperty("style", name.toString());
    }
    // A pattern reports its style but no colour.
    if (fill->GetType() == FillType::Solid)
        value->SetProperty("color", ColorToScript(static_cast<const CFillSolid*>(fill)->GetColor()));
    if (fill->IsGradient()) {
        const CSmartHandle<CGradient> gradient = static_cast<const CFillGrad*>(fill)->GetGradientHandle();
        std::vector<CZSValue> colors;
        std::vector<CZSValue> ratios;
        // The first null record ends the loop, and both arrays are filled together, so they have
        // the same length.
        for (int index = 0; const CGradRecord* stop = gradient->GetRecord(index); ++index) {
            colors.push_back(ColorToScript(stop->GetColor()));
            ratios.emplace_back(stop->GetRatio());
        }
        value->SetProperty("colorArray", MakeScriptArray(colors));
        value->SetProperty("posArray", MakeScriptArray(ratios));
    }
    if (const CMatrix3* matrix = fill->GetMatrix())
        value->SetProperty("matrix", MatrixToScript(*matrix, MatrixFactor(shape, *fill), TwipsToPixels::Multiplied));
    return value;
}

namespace {

// Null for a style that scripts cannot ask for.
std::unique_ptr<CFillStyle> MakeFill(CGraphicObj& shape, const QString& style)
{
    // An empty or unknown style finds nothing and gives null, which makes SetFillFromValue keep
    // the fill that is there.
    const auto named = std::ranges::find_if(
        kFillNames, [&](const auto& entry) { return entry.second.compare(style, Qt::CaseInsensitive) == 0; });
    if (named == std::end(kFillNames))
        return nullptr;
    const FillType type = named->first;
    const CColor white(255, 255, 255);
    // New fills begin with plain defaults, a gradient from black to white and a solid in white,
    // which the caller then overwrites with what the value holds.
    if (type == FillType::LinearGradient || type == FillType::RadialGradient)
        return std::make_unique<CFillGrad>(CColor(0, 0, 0), white, CMatrix3(), type == FillType::RadialGradient);
    if (type == FillType::TiledBitmap || type == FillType::ClippedBitmap) {
        // A bitmap of its own, which shares the placeholder's pixels.
        auto bitmap = std::make_shared<CBitsJPEG>(shape.GetDocObj());
        if (CDocObj* movie = shape.GetDocObj())
            bitmap->Assign(*movie->GetPlaceholderBitmap());
        return std::make_unique<CFillBitmap>(std::move(bitmap), type == FillType::TiledBitmap ? BitmapRepeat::Tiled
                                                                                              : BitmapRepeat::Clipped);
    }
    // The names that are left are solid and the patterns, and a pattern gives null.
    return type == FillType::Solid ? std::make_unique<CFillSolid>(white) : nullptr;
}

void SetStops(CGradient& gradient, const CZSValue& colors, const CZSValue& ratios)
{
    const CZSValue colorCount = colors.Get("length");
    const CZSValue ratioCount = ratios.Get("length");
    // The shorter array sets the number of stops: three colours with two ratios give two stops.
    const CZSValue shorter = ratioCount.IsLess(colorCount) ? ratioCount : colorCount;
    const int count = std::min(shorter.ToInt(), CGradient::kMaxStops);
    // Returning before RemoveAll keeps the old stops when the value brings none.
    if (count <= 0)
        return;
    gradient.RemoveAll();
    for (int index = 0; index < count; ++index) {
        const QString key = QString::number(index);
        // Only the lowest 8 bits of a ratio count, so 255 stays 255 and 256 becomes 0.
        gradient.AddColor(ColorFromScript(colors.Get(key)), ratios.Get(key).ToInt() & 0xFF);
    }
}

// An object from the library wins and gives its name. Any other defined libraryItem is taken as
// the name if it is a string and clears the link if not. Only without that member is
// libraryItemName read, and without either the link stays.
void SetFillLink(CFillStyle& fill, const CZSValue& value)
{
    const CZSValue item = value.Get("libraryItem");
    if (const CZanvoObj* object = CZanvoObj::FromScriptObject(item.ToObject().get()))
        fill.SetLinkName(object->GetName());
    else if (!item.IsUndefined())
        fill.SetLinkName(item.IsString() ? item.ToString() : QString());
    else if (const CZSValue name = value.Get("libraryItemName"); !name.IsUndefined())
        fill.SetLinkName(name.ToString());
}

} // namespace

void CGraphicObj::SetFillFromValue(CFillStyleArray& fills, int index, const CZSValue& value)
{
    CGraphicObj& shape = *this;
    CFillStyle* fill = fills.Get(index);
    // The fill is replaced only when the value asks for another type. Setting the style that it
    // already has keeps its colours, stops and matrix.
    if (auto wanted = MakeFill(shape, TextMember(value, "style"));
        wanted && (!fill || fill->GetType() != wanted->GetType())) {
        if (fill)
            fills.Set(index, std::move(wanted));
        else
            index = fills.Add(std::move(wanted), Duplicates::Allow);
        // The old pointer is stale after the replacement, so the fill is fetched again. It is
        // fitted to the shape before the matrix is read below, so a matrix in the value has the
        // last word.
        if ((fill = fills.Get(index)))
            shape.GetShapeCore().FitFills(fill);
    }
    if (!fill)
        return;
    // A colour is ignored for gradients, bitmaps and patterns.
    if (const CZSValue color = value.Get("color"); !color.IsUndefined() && fill->GetType() == FillType::Solid)
        static_cast<CFillSolid*>(fill)->GetColorHandle()->SetColor(ColorFromScript(color));
    if (fill->IsGradient())
        SetStops(*static_cast<CFillGrad*>(fill)->GetGradientHandle(), value.Get("colorArray"), value.Get("posArray"));
    // The factor is the one that GetFillValue uses, so a matrix that a script has read can be
    // written back.
    if (CMatrix3* matrix = fill->GetMatrix())
        *matrix = MatrixFromScript(value.Get("matrix"), *matrix, MatrixFactor(shape, *fill));
    SetFillLink(*fill, value);
}

// A missing line becomes a record with nothing but the style for no stroke. The dash pattern is
// also given as text, beside the name of its kind, and the width is turned from twips into pixels.
CZSValue CGraphicObj::GetStrokeValue(const CLineStyle* line)
{
    if (!line)
        return MakeScriptRecord({{"style", DashKindName(DashKind::NoStroke)}});
    return MakeScriptRecord({{"style", DashKindName(DashKindOf(line->GetDashes()))},
                             {"custom", DashPatternToText(line->GetDashes())},
                             {"color", ColorToScript(line->GetColor())},
                             {"thickness", line->GetWidth() * kPixelsPerTwip}});
}

void CGraphicObj::SetStrokeFromValue(CLineStyle& line, const CZSValue& value)
{
    const QString style = TextMember(value, "style");
    const QString custom = TextMember(value, "custom");
    // A pattern without a style counts as custom. With a style, the pattern is read only if that
    // style is the custom one. When both are missing, the dashes stay as they are.
    if (!style.isEmpty() || !custom.isEmpty()) {
        const DashKind kind = style.isEmpty() ? DashKind::Custom : DashKindFromName(style);
        line.SetDashes(kind == DashKind::Custom ? ParseDashPattern(custom) : DashPatternOf(kind));
    }
    if (const CZSValue color = value.Get("color"); !color.IsUndefined())
        line.SetColor(ColorFromScript(color));
    // Truncated toward zero, within what 16 bits hold.
    if (const std::optional<double> pixels = FiniteNumber(value.Get("thickness")))
        line.SetWidth(static_cast<int>(std::clamp(std::trunc(*pixels * kTwipsPerPixel), 0.0, 65535.0)));
}

namespace {

// Which of a layer's styles a call addresses, counted from 1: one, or StyleChange::kAny.
using StyleEdit = void (*)(CGraphicObj&, CShapeWithStyle& layer, int index, const CZSValue& value);

// Four cases: taking fills away, giving a first fill to a layer without any, changing one fill,
// and changing each of them.
void SetLayerFill(CGraphicObj& shape, CShapeWithStyle& layer, int index, const CZSValue& value)
{
    CFillStyleArray& fills = layer.Fills();
    if (TextMember(value, "style") == u"noFill") {
        // The edges let go of the fill on both sides before the array is emptied, so none is left
        // pointing at a removed entry.
        if (!fills.IsEmpty())
            layer.SetEdgeStyles({.fill0 = StyleChange{index, 0}, .fill1 = StyleChange{index, 0}});
        // When a single fill is taken away its entry stays, because removing it would shift the
        // numbers that edges use for the fills after it.
        if (index == StyleChange::kAny)
            fills.RemoveAll();
    } else if (fills.IsEmpty()) {
        shape.SetFillFromValue(fills, 1, value);
        // If the value named no style that can be made, the count is still 0 and the change maps 0
        // to 0.
        layer.SetEdgeStyles({.fill0 = StyleChange{0, fills.GetCount()}, .fillUnfilled = true});
    } else if (index != StyleChange::kAny) {
        shape.SetFillFromValue(fills, index, value);
    } else {
        // The loop passes the same value to each fill, and replacing a fill keeps its place, so
        // the count holds while it runs.
        for (int each = 1; each <= fills.GetCount(); ++each)
            shape.SetFillFromValue(fills, each, value);
    }
}

void SetLayerStroke(CGraphicObj&, CShapeWithStyle& layer, int index, const CZSValue& value)
{
    CLineStyleArray& lines = layer.Lines();
    if (DashKindFromName(TextMember(value, "style")) == DashKind::NoStroke) {
        // As with fills, the edges are changed first, and the entries are removed only when every
        // line is addressed.
        if (!lines.IsEmpty())
            layer.SetEdgeStyles({.line = StyleChange{index, 0}});
        if (index == StyleChange::kAny)
            lines.RemoveAll();
        return;
    }
    if (lines.IsEmpty()) {
        // The number of the new line replaces the one asked for, so the loop below applies the
        // value to that line even if the script named another.
        index = lines.AddNew(CColor(0, 0, 0));
        layer.SetEdgeStyles({.line = StyleChange{.to = index}});
    }
    for (int each = 1; each <= lines.GetCount(); ++each) {
        // An index beyond the last line matches none, and nothing is changed.
        if (index == StyleChange::kAny || index == each)
            CGraphicObj::SetStrokeFromValue(*lines.Get(each), value);
    }
}

// The bounds are dropped before the change is announced, so whoever measures the shape in response
// gets new ones.
void NoteShapeChange(CGraphicObj& shape)
{
    shape.InvalidateBounds();
    shape.NotifyContentChanged();
}

// (value, layer, style); without an index, every layer or style. A value that is missing or no object has no members,
// so a layer without lines still gets its new stroke.
template <StyleEdit edit>
CZSValue SetStyle(CGraphicObj& shape, const ScriptArguments& arguments)
{
    const CZSValue value = arguments.empty() ? CZSValue() : arguments[0];
    // A script's setFill(value, 0, 1) addresses the second fill of the first layer, and
    // setFill(value) each fill of each layer.
    const int style = arguments.size() > 2 ? IndexArgument(arguments, 2) + 1 : StyleChange::kAny;
    for (int index = 0; CShapeWithStyle* layer = shape.GetShapeCore().GetLayer(index); ++index) {
        if (arguments.size() < 2 || index == IndexArgument(arguments, 1))
            edit(shape, *layer, style, value);
    }
    // Runs even when the layer index matched nothing.
    NoteShapeChange(shape);
    return {};
}

// Describes one point with its anchor in pixels. A record that starts a contour has no styles or
// control points and returns early.
CZSValue RecordToScript(const CShapeRecord& record)
{
    constexpr const char16_t* kVertexNames[] = {u"cusp", u"smooth", u"symmetrical"};
    constexpr const char16_t* kEdgeNames[] = {u"start", u"linear", u"quadratic", u"cubic"};
    const ScriptObjectHandle value = PointToScript(record.GetPoint(0) / kTwipsPerPixel).ToObject();
    // The vertex type of a star's or polygon's count record holds a number of points, which would
    // reach past the three names, so only real vertex types are looked up.
    if (const int type = record.GetVertexType(); type >= kVertexCusp && type <= kVertexSymmetrical)
        value->SetProperty("vertexType", kVertexNames[type]);
    value->SetProperty("isLine", record.IsStraight());
    // The names have to stay in the order of the edge kinds, as the kind is the index.
    value->SetProperty("edgeType", kEdgeNames[static_cast<int>(record.GetEdgeKind())]);
    const CEdge* edge = record.AsEdge();
    if (!edge)
        return value;

    const EdgeStyles& styles = edge->Styles();
    if (styles.line != 0)
        value->SetProperty("stroke", styles.line - 1);
    if (styles.fill0 != 0)
        value->SetProperty("fill", styles.fill0 - 1);
    // The second side is given only when it differs from the first. With fill0 = 2 and fill1 = 0
    // the script sees fill 1 and fill1 -1, where -1 says that this side has no fill.
    if (styles.fill1 != styles.fill0)
        value->SetProperty("fill1", styles.fill1 - 1);
    std::vector<CZSValue> controls;
    // Point 0 is the anchor reported above, so the control points start at 1.
    for (int index = 1; index <= edge->ControlPoints().size(); ++index)
        controls.push_back(PointToScript(edge->GetPoint(index) / kTwipsPerPixel));
    value->SetProperty("controlPoints", MakeScriptArray(controls));
    return value;
}

CZSValue LayerToScript(const CGraphicObj& shape, const CShapeWithStyle& layer)
{
    std::vector<CZSValue> fills;
    for (const auto& fill : layer.Fills())
        fills.push_back(shape.GetFillValue(fill.get()));
    std::vector<CZSValue> strokes;
    for (const auto& line : layer.Lines())
        strokes.push_back(CGraphicObj::GetStrokeValue(line.get()));
    std::vector<CZSValue> contours;
    std::vector<CZSValue> records;
    for (int index = 0; const CShapeRecord* record = layer.GetAt(index); ++index) {
        records.push_back(RecordToScript(*record));
        // A contour ends where the next record is no edge or there is none. Start, edge, edge,
        // start, edge gives contours of three and two records, and the exchange leaves the list
        // empty for the next.
        if (const CShapeRecord* next = layer.GetAt(index + 1); !next || !next->IsEdge())
            contours.emplace_back(MakeScriptArray(std::exchange(records, {})));
    }
    const ScriptObjectHandle value = MakeScriptRecord({{"contours", MakeScriptArray(contours)}});
    // Layers without fills or strokes lack the member altogether instead of having an empty array.
    if (!fills.empty())
        value->SetProperty("fills", MakeScriptArray(fills));
    if (!strokes.empty())
        value->SetProperty("strokes", MakeScriptArray(strokes));
    return value;
}

CZSValue GetShape(CGraphicObj& shape, const ScriptArguments&)
{
    // The arrays are built anew for each call, so a script that writes to them does not change the
    // shape.
    std::vector<CZSValue> layers;
    for (const auto& layer : shape.GetShapeCore().GetLayers())
        layers.push_back(LayerToScript(shape, *layer));
    return MakeScriptArray(layers);
}

// Null for any other kind of shape, and for a layer too short to have the record. Both the getter
// and the setter of the count rely on this.
CShapeRecord* FindCountRecord(const CShapeCore& core)
{
    const AutoShapeKind kind = core.GetAutoShapeKind();
    const CShapeWithStyle* layer =
        kind == AutoShapeKind::Star || kind == AutoShapeKind::Polygon ? core.GetLayer(0) : nullptr;
    return layer ? layer->GetAt(kCountRecord) : nullptr;
}

CZSValue SetAutoShapeCount(CGraphicObj& shape, const ScriptArguments& arguments)
{
    if (CShapeRecord* record = FindCountRecord(shape.GetShapeCore()); record && !arguments.empty()) {
        // The count is kept in the field for the vertex type and limited to what the shapers
        // allow. Without an argument, or for another kind of shape, nothing changes.
        record->StoreVertexType(
            std::clamp(arguments[0].ToInt(), CAutoShaper::kMinPointCount, CAutoShaper::kMaxPointCount));
        NoteShapeChange(shape);
    }
    return {};
}

// Scripts see the point P of an auto-shape as (P - origin) / unit: a handle in per cent of the frame, others in twips.
struct HandleScale {
    CDoublePoint origin{0, 0};
    CDoublePoint unit{1, 1};
};

// The first two points are opposite corners of the frame, so there must be at least two. With
// corners (0,0) and (400,200), half is (200,100). A free handle at (300,100) is measured from the
// centre in units of (2,1) and reads as (50,0).
HandleScale ScaleOfHandle(std::span<const AutoShapePoint> points, int code)
{
    const CDoublePoint corner = points[0].point;
    CDoublePoint half = (points[1].point - corner) / 2;
    // An inset is the same length on both axes, so the longer half shrinks to the shorter one and
    // keeps its own sign: (200,-100) becomes (100,-100).
    if (code == kHandleInset && std::abs(half.y) < std::abs(half.x))
        half.x = std::copysign(half.y, half.x);
    else if (code == kHandleInset)
        half.y = std::copysign(half.x, half.y);
    if (code == kHandleInset || code == kHandleCornerRadius)
        return {corner, half / kPerCent};
    // The test needs the codes of all handles measured from the centre to lie between these two. A
    // code outside that range is passed on in twips.
    return code >= kHandleFree && code <= kHandleHeartDip ? HandleScale{corner + half, half / kPerCent} : HandleScale();
}

// At the size that the shape has been given; empty without a frame.
std::vector<AutoShapePoint> GetScaledHandles(const CShapeCore& core)
{
    // Only the scale of the matrix is applied, so its rotation and position do not show in the
    // values.
    const CDoublePoint scale = core.GetMatrix().GetScale();
    std::vector<AutoShapePoint> points = core.GetAutoShapePoints(CMatrix3::Scaling(scale.x, scale.y));
    return points.size() < 2 ? std::vector<AutoShapePoint>() : points;
}

CZSValue GetAutoShapePoints(CGraphicObj& shape, const ScriptArguments&)
{
    if (!shape.GetShapeCore().IsAutoShape())
        return {};
    // A flat frame has a unit of 0 on one axis, and its handles read as 0 there instead of
    // dividing by zero. Results are rounded to whole numbers.
    const auto share = [](double length, double unit) { return IsAlmostZero(unit) ? 0 : RoundToInt(length / unit); };
    const std::vector<AutoShapePoint> points = GetScaledHandles(shape.GetShapeCore());
    std::vector<CZSValue> values;
    for (const auto& [point, code] : points) {
        const auto [origin, unit] = ScaleOfHandle(points, code);
        values.emplace_back(
            MakeScriptRecord({{"x", share(point.x - origin.x, unit.x)}, {"y", share(point.y - origin.y, unit.y)}}));
    }
    return MakeScriptArray(values);
}

// The reverse of GetAutoShapePoints, with the values found under the numbers 0, 1, 2 and so on of
// the first argument.
CZSValue SetAutoShapePoints(CGraphicObj& shape, const ScriptArguments& arguments)
{
    const CShapeCore& core = shape.GetShapeCore();
    // The scale is divided by below, which a singular matrix would not allow.
    if (arguments.empty() || core.GetMatrix().IsSingular())
        return {};
    const CDoublePoint scale = core.GetMatrix().GetScale();
    // The handles are taken once before the loop, so each is measured against the old frame even
    // when the same call moves a corner.
    const std::vector<AutoShapePoint> points = GetScaledHandles(core);
    for (int index = 0; index < std::ssize(points); ++index) {
        const CZSValue value = arguments[0].Get(QString::number(index));
        const std::optional<double> x = FiniteNumber(value.Get("x"));
        const std::optional<double> y = FiniteNumber(value.Get("y"));
        // An entry that lacks either coordinate leaves its handle in place, so a script can fill
        // in only the handles it wants to move.
        if (!x || !y)
            continue;
        const auto [origin, unit] = ScaleOfHandle(points, points[index].code);
        // In the frame from (0,0) to (400,200), x = 50 gives 200 + 50 * 2 = 300. If the shape is
        // scaled by 2 across, 150 is stored.
        const CDoublePoint stored((origin.x + *x * unit.x) / scale.x, (origin.y + *y * unit.y) / scale.y);
        // The number of a handle is also the number of its record in the first layer.
        core.GetLayer(0)->GetAt(index)->SetAnchor(stored.ToPoint());
    }
    NoteShapeChange(shape);
    return {};
}

using Arguments = const ScriptArguments&;

// The functions that read take (layer, style), whereas setFill and setStroke take the value first.
// A layer that does not exist gives undefined.
constexpr NamedMethod<CGraphicObj> kMethods[] = {
    {u"fillCount",
     [](CGraphicObj& shape, Arguments arguments) {
         const CShapeWithStyle* layer = LayerArgument(shape, arguments);
         return layer ? CZSValue(layer->Fills().GetCount()) : CZSValue();
     }},
    {u"strokeCount",
     [](CGraphicObj& shape, Arguments arguments) {
         const CShapeWithStyle* layer = LayerArgument(shape, arguments);
         return layer ? CZSValue(layer->Lines().GetCount()) : CZSValue();
     }},
    {u"getFill",
     [](CGraphicObj& shape, Arguments arguments) {
         const CShapeWithStyle* layer = LayerArgument(shape, arguments);
         // For a style that does not exist the lookup gives null, which GetFillValue reports as
         // "noFill" and not as undefined.
         return layer ? shape.GetFillValue(layer->Fills().Get(IndexArgument(arguments, 1) + 1)) : CZSValue();
     }},
    {u"getStroke",
     [](CGraphicObj& shape, Arguments arguments) {
         const CShapeWithStyle* layer = LayerArgument(shape, arguments);
         return layer ? CGraphicObj::GetStrokeValue(layer->Lines().Get(IndexArgument(arguments, 1) + 1)) : CZSValue();
     }},
    {u"setFill", SetStyle<SetLayerFill>},
    {u"setStroke", SetStyle<SetLayerStroke>},
    {u"fit",
     [](CGraphicObj& shape, Arguments) {
         shape.GetShapeCore().FitFills();
         NoteShapeChange(shape);
         return CZSValue();
     }},
    {u"getAutoshapeCount",
     [](CGraphicObj& shape, Arguments) {
         const CShapeRecord* record = FindCountRecord(shape.GetShapeCore());
         return record ? CZSValue(record->GetVertexType()) : CZSValue();
     }},
    {u"setAutoshapeCount", SetAutoShapeCount},
    {u"getAutoshapePoints", GetAutoShapePoints},
    {u"setAutoshapePoints", SetAutoShapePoints},
    {u"getShape", GetShape},
};

// The size of a shape follows from its points.
void IgnoreSize(CGraphicObj&, const CZSValue&) {}

// Entries with one function can be read only. The four for the size have no getter, and their
// setter drops the value.
constexpr NamedProperty<CGraphicObj> kProperties[] = {
    {u"fillOverlaps", [](CGraphicObj& shape) { return CZSValue(shape.GetShapeCore().GetFillOverlaps()); },
     [](CGraphicObj& shape, const CZSValue& value) { shape.GetShapeCore().SetFillOverlaps(value.ToBool()); }},
    {u"shapeQuality", [](CGraphicObj& shape) { return CZSValue(shape.GetShapeQuality()); },
     [](CGraphicObj& shape, const CZSValue& value) {
         // A value that is no finite number sets the present quality again, which also leaves the
         // cached export scale alone.
         shape.SetShapeQuality(FiniteNumber(value).value_or(shape.GetShapeQuality()));
     }},
    {u"hasBitmapFill", [](CGraphicObj& shape) { return CZSValue(shape.HasBitmapFill()); }},
    {u"hasGradientFill", [](CGraphicObj& shape) { return CZSValue(shape.HasGradientFill()); }},
    {u"contourCount", [](CGraphicObj& shape) { return CZSValue(shape.GetShapeCore().GetLayerCount()); }},
    {u"autoshapeName",
     [](CGraphicObj& shape) {
         const CAutoShaper* shaper = CAutoShaper::Find(shape.GetShapeCore().GetAutoShapeKind());
         return CZSValue(shaper ? shaper->scriptName.toString() : QString());
     }},
    {u"_width", nullptr, IgnoreSize},
    {u"width", nullptr, IgnoreSize},
    {u"_height", nullptr, IgnoreSize},
    {u"height", nullptr, IgnoreSize},
};

} // namespace

// Properties come before methods and both before the base class, so a name in these tables hides
// the same name there.
bool CGraphicObj::GetNamedProperty(const QString& name, CZSValue& value)
{
    return ReadProperty(kProperties, *this, name, value) || ReadMethod(kMethods, name, value) ||
           CSymbolObj::GetNamedProperty(name, value);
}

bool CGraphicObj::SetNamedProperty(const QString& name, const CZSValue& value)
{
    // When the property already has the value the answer is true at once, and no setter runs.
    return HasPropertyValue(name, value) || WriteProperty(kProperties, *this, name, value) ||
           CSymbolObj::SetNamedProperty(name, value);
}

} // namespace zanvo
