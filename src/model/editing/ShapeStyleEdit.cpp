#include "model/editing/ShapeStyleEdit.h"

#include "geometry/Numbers.h"
#include "images/BitsCore.h"
#include "model/document/ZanvoDoc.h"
#include "model/editing/SelectionEdit.h"
#include "platform/StringTable.h"

namespace zanvo {

namespace {

// Each holds the beginning of the description for one shape, and that for several.
ZANVO_TEXT(IDS_UNDO_LINE_WIDTHS, 0, "Change line widths for \nChange line widths within ");
ZANVO_TEXT(IDS_UNDO_LINE_COLOR, 0, "Change line color for \nChange line color within ");
ZANVO_TEXT(IDS_UNDO_LINE_STYLE, 0, "Change line style for \nChange line styles within ");
ZANVO_TEXT(IDS_UNDO_FILL_TRANSFORM, 0, "Change fill transform for \nChange fill transform within ");
ZANVO_TEXT(IDS_UNDO_FILL_COLOR, 0, "Change fill color for \nChange fill color within ");
ZANVO_TEXT(IDS_UNDO_GRADIENT_COLOR, 0, "Change Gradient fill color for \nChange Gradient fill color within ");
ZANVO_TEXT(IDS_UNDO_BITMAP_COLOR, 0, "Change bitmap fill color for \nChange bitmap fill color within ");
ZANVO_TEXT(IDS_UNDO_FILL_STYLE, 0, "Change fill style for \nChange fill style within ");
ZANVO_TEXT(IDS_UNDO_SET_FILL_LINK, 0, "Set fill link for %1");
ZANVO_TEXT(IDS_UNDO_BREAK_FILL_LINK, 0, "Break fill link for %1");

FillKind KindOf(const CFillStyle* fill)
{
    if (!fill)
        return FillKind::None;
    return fill->IsGradient() ? FillKind::Gradient : fill->IsBitmap() ? FillKind::Image : FillKind::Solid;
}

void ReadFill(const CFillStyle* fill, ShapeStyle& style)
{
    style.fillKind = KindOf(fill);
    style.fillLink = fill ? fill->GetLinkName() : QString();
    style.fillMatrix = fill && fill->GetMatrix() ? *fill->GetMatrix() : CMatrix3();
    if (const auto* solid = dynamic_cast<const CFillSolid*>(fill)) {
        style.fillColor = solid->GetColor();
    } else if (const auto* gradient = dynamic_cast<const CFillGrad*>(fill)) {
        style.gradient = GradientValue::Of(*gradient->GetGradientHandle());
    } else if (const auto* bitmap = dynamic_cast<const CFillBitmap*>(fill)) {
        style.image = bitmap->GetBitsHandle();
        style.tiled = bitmap->IsTiledBitmap();
    }
}

// Without the link.
std::unique_ptr<CFillStyle> MakeFill(const ShapeStyle& style)
{
    switch (style.fillKind) {
    case FillKind::Solid: return std::make_unique<CFillSolid>(style.fillColor);
    case FillKind::Gradient: return std::make_unique<CFillGrad>(style.gradient.MakeGradient(), style.fillMatrix);
    case FillKind::Image:
        return std::make_unique<CFillBitmap>(style.image, style.tiled ? BitmapRepeat::Tiled : BitmapRepeat::Clipped,
                                             style.fillMatrix);
    case FillKind::None: break;
    }
    return nullptr;
}

bool HasArea(const CDoubleRect& box)
{
    return box.Width() > 0 && box.Height() > 0;
}

// Has the fill cover what another one covered, which had that box and matrix.
bool TakePlaceOf(CFillStyle& fill, const CDoubleRect& oldBox, const CMatrix3& oldMatrix)
{
    const CDoubleRect box = fill.GetNaturalBox();
    if (!HasArea(box) || !HasArea(oldBox))
        return false;
    fill.SetMatrix(
        CMatrix3::Scaling(oldBox.Width() / box.Width(), oldBox.Height() / box.Height()).Concatenate(oldMatrix));
    return true;
}

// Carries one change of style through the shapes.
class StyleEditor {
public:
    StyleEditor(const ShapeStyle& style, const ShapeStyle& before, const ShapeStyleUndo& undo)
        : m_style(style), m_before(before), m_undo(undo)
    {
    }

    bool HasChanged() const { return m_recorded; }
    void Apply(CGraphicObj& shape);

private:
    template <class T>
    bool Differs(T ShapeStyle::*member) const
    {
        return !(m_style.*member == m_before.*member);
    }
    // Call before each change to the shape.
    void Touch(const QString& description);

    CLineStyle NewLine() const;
    void EditLines(CShapeWithStyle& layer);
    void SetLineKind(CShapeWithStyle& layer, bool isFirst);
    void SetFillKind(CShapeWithStyle& layer, bool isFirst);
    void EditFill(CShapeWithStyle& layer, int index);
    void SetFillContent(CShapeWithStyle& layer, int index, const ShapeStyle& own);
    void SetFillLink(CShapeWithStyle& layer, int index, ShapeStyle own);

    const ShapeStyle& m_style;
    const ShapeStyle& m_before;
    const ShapeStyleUndo& m_undo;
    CGraphicObj* m_shape = nullptr;
    bool m_shapeTouched = false;
    bool m_recorded = false;
};

void StyleEditor::Touch(const QString& description)
{
    if (!std::exchange(m_recorded, true) && m_undo.current) {
        const QStringList texts = (m_undo.description.isEmpty() ? description : m_undo.description).split(u'\n');
        if (texts.size() == 2)
            RecordSelectionUndo(*m_undo.current, texts.front(), texts.back());
        else
            m_undo.current->RecordUndo(texts.front());
    }
    if (!std::exchange(m_shapeTouched, true))
        m_shape->Invalidate();
}

void StyleEditor::Apply(CGraphicObj& shape)
{
    m_shape = &shape;
    m_shapeTouched = false;
    CShapeCore& core = shape.GetShapeCore();
    for (const auto& layer : core.GetLayers()) {
        const bool isFirst = layer.get() == core.GetLayer(0);
        EditLines(*layer);
        if (Differs(&ShapeStyle::lineKind) || Differs(&ShapeStyle::customDashes))
            SetLineKind(*layer, isFirst);
        if (Differs(&ShapeStyle::fillKind))
            SetFillKind(*layer, isFirst);
        for (int index = 1; index <= layer->Fills().GetCount(); ++index)
            EditFill(*layer, index);
    }
    const bool overlaps = m_style.fillOverlaps && m_style.fillKind == FillKind::Solid;
    if ((Differs(&ShapeStyle::fillOverlaps) || Differs(&ShapeStyle::fillKind)) && core.GetFillOverlaps() != overlaps) {
        Touch(IDS_UNDO_FILL_STYLE);
        core.SetFillOverlaps(overlaps);
    }
    if (!m_shapeTouched)
        return;
    // A path that is still being drawn may not use all its styles yet.
    const CDocObj* movie = shape.GetDocObj();
    if (!movie || movie->GetEditState().tool != EditState::Tool::Polygon)
        core.DropUnusedStyles();
    shape.InvalidateBounds();
    shape.Invalidate();
    shape.UpdateInTrees();
    if (shape.IsInContentList())
        shape.UpdateAllViews();
}

CLineStyle StyleEditor::NewLine() const
{
    const int width = RoundToInt(std::clamp(m_style.lineWidth, 0.0, ShapeStyle::kMaxLineWidth) * kTwipsPerPixel);
    const bool custom = m_style.lineKind == DashKind::Custom;
    return CLineStyle(m_style.lineColor, width, custom ? m_style.customDashes : DashPatternOf(m_style.lineKind));
}

void StyleEditor::EditLines(CShapeWithStyle& layer)
{
    const int width = NewLine().GetWidth();
    for (const auto& line : layer.Lines()) {
        if (Differs(&ShapeStyle::lineWidth) && line->GetWidth() != width) {
            Touch(IDS_UNDO_LINE_WIDTHS);
            line->SetWidth(width);
        }
        if (Differs(&ShapeStyle::lineColor) && line->GetColor().GetArgb() != m_style.lineColor.GetArgb()) {
            Touch(IDS_UNDO_LINE_COLOR);
            line->SetColor(m_style.lineColor);
        }
    }
}

void StyleEditor::SetLineKind(CShapeWithStyle& layer, bool isFirst)
{
    CLineStyleArray& lines = layer.Lines();
    const bool wantsLine = m_style.lineKind != DashKind::NoStroke;
    const DashPattern dashes = NewLine().GetDashes();
    const auto hasDashes = [&dashes](const auto& line) { return line->GetDashes() == dashes; };
    if (lines.IsEmpty() ? !wantsLine || !(isFirst || layer.HasStyles())
                        : wantsLine && std::ranges::all_of(lines, hasDashes))
        return;
    Touch(IDS_UNDO_LINE_STYLE);
    // The lines of every shape become the one line that the page shows.
    lines.RemoveAll();
    if (wantsLine)
        lines.AddCopy(NewLine());
    layer.SetEdgeStyles({.line = StyleChange{.to = wantsLine ? 1 : 0}});
}

void StyleEditor::SetFillKind(CShapeWithStyle& layer, bool isFirst)
{
    CFillStyleArray& fills = layer.Fills();
    const auto hasKind = [this](const auto& fill) { return KindOf(fill.get()) == m_style.fillKind; };
    const bool wasUnfilled = fills.IsEmpty();
    std::unique_ptr<CFillStyle> fill = MakeFill(m_style);
    if (wasUnfilled ? !fill || !(isFirst || layer.HasStyles()) : std::ranges::all_of(fills, hasKind))
        return;
    Touch(IDS_UNDO_FILL_STYLE);
    if (fill && fill->GetMatrix()) {
        const CFillStyle* old = fills.GetFirst();
        fill->SetMatrix({});
        const bool placed = old && old->GetMatrix() && TakePlaceOf(*fill, old->GetNaturalBox(), *old->GetMatrix());
        if (!placed && !fill->IsTiledBitmap())
            m_shape->GetShapeCore().FitFills(fill.get());
    }
    fills.RemoveAll();
    const StyleChange change{.to = fill ? fills.Add(std::move(fill)) : 0};
    layer.SetEdgeStyles({.fill0 = change, .fill1 = change, .fillUnfilled = wasUnfilled});
}

void StyleEditor::EditFill(CShapeWithStyle& layer, int index)
{
    CFillStyle* fill = layer.Fills().Get(index);
    if (Differs(&ShapeStyle::fillMatrix) && fill->GetMatrix() && *fill->GetMatrix() != m_style.fillMatrix) {
        Touch(IDS_UNDO_FILL_TRANSFORM);
        fill->SetMatrix(m_style.fillMatrix);
    }
    if (KindOf(fill) != m_style.fillKind)
        return;
    ShapeStyle own;
    ReadFill(fill, own);
    if (!Differs(&ShapeStyle::fillLink))
        SetFillContent(layer, index, own);
    else if (index == 1 && &layer == m_shape->GetShapeCore().GetLayer(0) && own.fillLink != m_style.fillLink)
        SetFillLink(layer, index, own);
}

void StyleEditor::SetFillContent(CShapeWithStyle& layer, int index, const ShapeStyle& own)
{
    ShapeStyle next = own;
    const auto take = [&](auto part) {
        if (!(part(m_style) == part(m_before)))
            part(next) = part(m_style);
    };
    if (own.fillKind == FillKind::Solid) {
        take([](auto& style) -> auto& { return style.fillColor; });
    } else if (own.fillKind == FillKind::Gradient) {
        take([](auto& style) -> auto& { return style.gradient.stops; });
        take([](auto& style) -> auto& { return style.gradient.radial; });
    } else {
        take([](auto& style) -> auto& { return style.image; });
        take([](auto& style) -> auto& { return style.tiled; });
    }
    if (next == own)
        return;
    Touch(own.fillKind == FillKind::Solid      ? IDS_UNDO_FILL_COLOR
          : own.fillKind == FillKind::Gradient ? IDS_UNDO_GRADIENT_COLOR
                                               : IDS_UNDO_BITMAP_COLOR);

    std::unique_ptr<CFillStyle> fill = MakeFill(next);
    TakePlaceOf(*fill, layer.Fills().Get(index)->GetNaturalBox(), own.fillMatrix);
    if (!own.fillLink.isEmpty() && next.image == own.image) {
        fill->SetLinkName(own.fillLink);
        if (const auto color = m_shape->FindLibraryColor(own.fillLink); color && own.fillKind == FillKind::Solid)
            color->SetColor(next.fillColor);
        if (const auto ramp = m_shape->FindLibraryGradient(own.fillLink); ramp && own.fillKind == FillKind::Gradient)
            next.gradient.StoreIn(*ramp);
        // The library item shows what it now paints with.
        if (const CDocObj* movie = m_shape->GetDocObj())
            if (CZanvoObj* item = movie->FindLibraryItem(own.fillLink))
                item->UpdateInTrees();
        m_shape->UpdateAllViews();
    }
    layer.Fills().Set(index, std::move(fill));
}

void StyleEditor::SetFillLink(CShapeWithStyle& layer, int index, ShapeStyle own)
{
    const QString& link = m_style.fillLink;
    Touch(link.isEmpty() ? IDS_UNDO_BREAK_FILL_LINK(own.fillLink) : IDS_UNDO_SET_FILL_LINK(link));
    // Made from what the old fill painted with, so that breaking a link changes nothing to look at.
    const CDoubleRect oldBox = layer.Fills().Get(index)->GetNaturalBox();
    layer.Fills().Set(index, MakeFill(own));
    CFillStyle& fill = *layer.Fills().Get(index);
    fill.SetLinkName(link);
    TakePlaceOf(fill, oldBox, own.fillMatrix);
}

} // namespace

void ShapeStyle::ReadFrom(const CGraphicObj& shape)
{
    const CShapeCore& core = shape.GetShapeCore();
    lineKind = DashKind::NoStroke;
    if (const CLineStyle* line = core.GetFirstLineStyle()) {
        lineKind = DashKindOf(line->GetDashes());
        if (lineKind == DashKind::Custom)
            customDashes = line->GetDashes();
        lineColor = line->GetColor();
        lineWidth = static_cast<double>(line->GetWidth()) / kTwipsPerPixel;
    }
    ReadFill(core.GetFirstFillStyle(), *this);
    fillOverlaps = core.GetFillOverlaps() && fillKind == FillKind::Solid && core.AreAllContoursClosed();
}

bool ApplyShapeStyle(std::span<CGraphicObj* const> shapes, const ShapeStyle& style, const ShapeStyle& before,
                     const ShapeStyleUndo& undo)
{
    const CDocUpdateBatch batch(shapes.empty() ? nullptr : shapes.front());
    StyleEditor editor(style, before, undo);
    for (CGraphicObj* shape : shapes) {
        if (!shape->ArePropertiesLocked())
            editor.Apply(*shape);
    }
    return editor.HasChanged();
}

bool AddFillToLibrary(CGraphicObj& shape, const QString& name, bool link, const QString& description)
{
    ShapeStyle style;
    style.ReadFrom(shape);
    CDocObj* movie = shape.GetDocObj();
    auto picture = std::dynamic_pointer_cast<CBitsJPEG>(style.image);
    const bool isImage = style.fillKind == FillKind::Image;
    if (!movie || style.fillKind == FillKind::None || (isImage && !picture))
        return false;
    const CDocUpdateBatch batch(movie);
    movie->RecordDocumentUndo(description);
    const CZanvoObj* item = isImage ? movie->MakeImageItem(std::move(picture), name)
                            : style.fillKind == FillKind::Solid
                                ? movie->MakeColorItem(std::make_shared<CSolidColor>(style.fillColor), name)
                                : movie->MakeGradientItem(style.gradient.MakeGradient(), name);
    if (link)
        shape.GetShapeCore().GetFirstFillStyle()->SetLinkName(item->GetName());
    return true;
}

std::optional<CMatrix3> FittedFillMatrix(const CGraphicObj& shape)
{
    const CShapeCore& core = shape.GetShapeCore();
    const CFillStyle* fill = core.GetFirstFillStyle();
    if (!fill || !HasArea(fill->GetNaturalBox()) || !HasArea(core.GetBoundsWithoutMatrix()))
        return std::nullopt;
    CMatrix3 matrix;
    matrix.SetFromFourPoints(fill->GetNaturalBox().GetCorners(), core.GetFillTarget());
    return matrix;
}

} // namespace zanvo
