/*
 * Keeps the layers of a shape, their styles and the pending matrix consistent while they are
 * edited, copied and stored. A layer without styles draws with those of the nearest styled layer
 * before it, so code that removes layers or rebuilds styles first gives each layer its own. The
 * pending matrix acts on points only, which is why points and fills are often moved separately. An
 * auto-shape keeps handles instead of edges, and its outline is generated when asked for. Changes
 * to the list of layers take a new edit stamp.
 */
#include "shapes/ShapeCore.h"

#include <algorithm>

namespace zanvo {

ZANVO_SERIAL_CLASS(CShapeCore, 10);

namespace {

// Calls the function with every layer and the layer whose styles it uses.
template <class Function>
void ForEachLayer(const CShapeCore::Layers& layers, Function function)
{
    // The first layer always counts as the owner of its styles, even when it has none. With styles
    // only in layers 0 and 2 of four, the layers use 0, 0, 2 and 2.
    CShapeWithStyle* styles = nullptr;
    for (const auto& layer : layers) {
        if (!styles || layer->HasStyles())
            styles = layer.get();
        function(*layer, *styles);
    }
}

// False when an index named no style; it is then cleared.
bool KeepValidStyles(EdgeStyles& indexes, const CShapeWithStyle& styles)
{
    const EdgeStyles before = indexes;
    indexes.line = styles.Lines().Get(indexes.line) ? indexes.line : 0;
    indexes.fill0 = styles.Fills().Get(indexes.fill0) ? indexes.fill0 : 0;
    indexes.fill1 = styles.Fills().Get(indexes.fill1) ? indexes.fill1 : 0;
    return indexes == before;
}

} // namespace

CShapeCore::CShapeCore(TagCode code) : CCharacter(code) {}

CShapeWithStyle* CShapeCore::GetLayer(int index) const
{
    return index >= 0 && index < GetLayerCount() ? m_layers[index].get() : nullptr;
}

// A null layer becomes an empty one, so the list holds no null. The reference stays good when more
// layers are added, since the list holds pointers.
CShapeWithStyle& CShapeCore::AddShape(std::unique_ptr<CShapeWithStyle> layer)
{
    NoteEdit();
    m_layers.push_back(layer ? std::move(layer) : std::make_unique<CShapeWithStyle>());
    m_layers.back()->SetParent(this);
    return *m_layers.back();
}

std::unique_ptr<CShapeWithStyle> CShapeCore::RemoveShape(const CShapeWithStyle* layer)
{
    const auto found = std::ranges::find(m_layers, layer, &std::unique_ptr<CShapeWithStyle>::get);
    if (found == m_layers.end())
        return nullptr;
    // Must come before the layer is taken out, or the layers that relied on its styles would fall
    // back on those of an earlier one. The list itself is not changed by it, so the iterator still
    // holds.
    GiveEveryLayerItsStyles();
    NoteEdit();
    std::unique_ptr<CShapeWithStyle> removed = std::move(*found);
    m_layers.erase(found);
    removed->SetParent(nullptr);
    return removed;
}

void CShapeCore::GiveEveryLayerItsStyles()
{
    // The owner is chosen before a layer receives its copy, so a row of layers without styles
    // copies from the same owner and not from each other.
    ForEachLayer(m_layers, [](CShapeWithStyle& layer, const CShapeWithStyle& styles) {
        if (&layer != &styles)
            layer.CopyUsedStyles(styles);
    });
}

// Also true for a shape without layers.
bool CShapeCore::IsEmpty() const
{
    return std::ranges::all_of(m_layers, &CShapeWithStyle::IsEmpty);
}

bool CShapeCore::HasMoreThanOneStyledLayer() const
{
    return std::ranges::count_if(m_layers, &CShapeWithStyle::HasStyles) > 1;
}

bool CShapeCore::AreAllContoursClosed() const
{
    return std::ranges::all_of(m_layers, &CShapeWithStyle::AreAllContoursClosed);
}

CFillStyle* CShapeCore::GetFirstFillStyle() const
{
    return m_layers.empty() ? nullptr : m_layers.front()->Fills().GetFirst();
}

CLineStyle* CShapeCore::GetFirstLineStyle() const
{
    return m_layers.empty() ? nullptr : m_layers.front()->Lines().GetFirst();
}

CMatrix3* CShapeCore::GetFirstFillMatrix() const
{
    CFillStyle* fill = GetFirstFillStyle();
    return fill ? fill->GetMatrix() : nullptr;
}

std::vector<CFillStyle*> CShapeCore::GetFillStyles() const
{
    std::vector<CFillStyle*> fills;
    for (const auto& layer : m_layers) {
        for (const auto& fill : layer->Fills())
            fills.push_back(fill.get());
    }
    return fills;
}

bool CShapeCore::HasFill(bool (CFillStyle::*test)() const) const
{
    return std::ranges::any_of(GetFillStyles(), test);
}

// The bounds are taken before the pending matrix and their corners mapped afterwards, so the
// target turns and skews with the shape instead of being the upright box round it.
std::array<CDoublePoint, 4> CShapeCore::GetFillTarget() const
{
    CDoubleRect target = GetBoundsWithoutMatrix();
    if (const auto points = GetAutoShapePoints(); m_autoShapeKind == AutoShapeKind::Cube && points.size() > 2) {
        // Handles 1 and 2 span the front of a cube. If they leave no positive width and height,
        // the whole bounds are used.
        if (const CDoubleRect front(points[1].point, points[2].point); front.Width() > 0 && front.Height() > 0)
            target = front;
    }
    auto corners = target.GetCorners();
    m_matrix.MapPoints(corners);
    return corners;
}

void CShapeCore::FitFills(CFillStyle* fill)
{
    if (IsEmpty())
        return;
    const auto target = GetFillTarget();
    if (fill) {
        fill->FitMatrixToQuad(target);
        return;
    }
    for (const auto& layer : m_layers) {
        if (CFillStyle* first = layer->Fills().GetFirst())
            first->FitMatrixToQuad(target);
    }
}

// An auto-shape is left alone, because its records are handles while its outline uses the first
// fill and line.
void CShapeCore::RebuildStyles(Duplicates fills)
{
    if (IsAutoShape())
        return;
    // Without this step, a layer would drop styles that only the layers after it use.
    GiveEveryLayerItsStyles();
    for (const auto& layer : m_layers)
        layer->CopyUsedStyles(*layer, fills);
}

bool CShapeCore::UsesAssetAt(const void* asset) const
{
    return asset &&
           std::ranges::any_of(GetFillStyles(), [=](const CFillStyle* fill) { return fill->GetAsset() == asset; });
}

// A null asset changes nothing and answers false.
bool CShapeCore::ReleaseAssetAt(const void* asset)
{
    bool changed = false;
    for (const auto& layer : m_layers) {
        CFillStyleArray& fills = layer->Fills();
        for (int index = 1; asset && index <= fills.GetCount(); ++index) {
            CFillStyle* fill = fills.Get(index);
            if (fill->GetAsset() != asset)
                continue;
            changed = true;
            fill->SetLinkName({});
            // The fill stays in the array and only the edges let go of it, on both sides, so the
            // indexes of the other fills do not shift.
            if (fill->GetAsset() == asset)
                layer->SetEdgeStyles({.fill0 = StyleChange{index, 0}, .fill1 = StyleChange{index, 0}});
        }
    }
    if (changed)
        NoteEdit();
    return changed;
}

void CShapeCore::MakeAutoShape(AutoShapeKind kind, const CDoublePoint& from, const CDoublePoint& to)
{
    const CAutoShaper* shaper = CAutoShaper::Find(kind);
    if (!shaper)
        return;
    NoteEdit();
    // An empty shape gets a real layer first, because resize would otherwise add a null one.
    if (m_layers.empty())
        AddShape();
    m_layers.resize(1);
    m_layers.front()->Clear();
    // Each handle is stored as a move whose code GetAutoShapePoints reads back as the vertex type.
    for (const AutoShapePoint& handle : shaper->GetDefaultPoints(from, to))
        m_layers.front()->AddMoveTo(handle.point.ToPoint(), handle.code);
    m_autoShapeKind = kind;
}

std::vector<AutoShapePoint> CShapeCore::GetAutoShapePoints(const CMatrix3& matrix) const
{
    std::vector<AutoShapePoint> points;
    if (IsAutoShape() && !m_layers.empty()) {
        for (const auto& record : *m_layers.front())
            points.push_back({matrix.TransformPoint(record->GetAnchor()), record->GetVertexType()});
    }
    return points;
}

Outline CShapeCore::GenerateAutoShapeOutline(const CMatrix3& matrix) const
{
    const CAutoShaper* shaper = CAutoShaper::Find(m_autoShapeKind);
    if (!shaper)
        return {};
    // Generated at the final size, so that round ends stay round when the shape is resized.
    const CDoublePoint scale = matrix.IsSingular() || matrix.IsProjective() ? CDoublePoint(1, 1) : matrix.GetScale();
    const CMatrix3 rest = CMatrix3::Scaling(1 / scale.x, 1 / scale.y).Concatenate(matrix);
    Outline outline = shaper->Generate(GetAutoShapePoints(CMatrix3::Scaling(scale.x, scale.y)),
                                       {.line = GetFirstLineStyle() ? 1 : 0, .fill0 = GetFirstFillStyle() ? 1 : 0});
    for (OutlineEdge& edge : outline)
        rest.MapPoints(edge.points);
    return outline;
}

bool CShapeCore::GenerateFromAutoShape(const CShapeCore& source)
{
    if (!source.IsAutoShape())
        return false;
    // The new layer is finished before anything here is cleared, because the source may be this
    // very shape.
    auto layer = std::make_unique<CShapeWithStyle>();
    layer->AddOutline(source.GenerateAutoShapeOutline(source.m_matrix));
    if (!source.m_layers.empty())
        layer->CopyUsedStyles(*source.m_layers.front());
    CopySettingsFrom(source);
    m_autoShapeKind = AutoShapeKind::None;
    // The outline already went through the source's matrix, so the one just copied must not be
    // applied again.
    SetPendingMatrix({});
    RemoveAllShapes();
    AddShape(std::move(layer));
    return true;
}

void CShapeCore::SetPendingMatrix(const CMatrix3& matrix)
{
    m_matrix = matrix;
    m_toBeBaked = false;
}

void CShapeCore::SetPreviewMatrix(const CMatrix3& matrix, bool perspective)
{
    m_previewMatrix = matrix;
    m_perspectivePreview = perspective;
}

// Undoes the pending matrix and then applies the preview: with a pending scale of 2 and a preview
// of 3, the change is a scale of 1.5.
CMatrix3 CShapeCore::GetPreviewChange() const
{
    return m_previewMatrix.IsWZero() ? CMatrix3() : m_matrix.GetInverse().Concatenated(m_previewMatrix);
}

// Moves the pending matrix into the points and resets it along with the export scale. The fills
// are left out because the pending matrix never applied to them.
void CShapeCore::BakeTransform()
{
    if (IsAutoShape())
        return;
    if (m_matrix.IsNotIdentity())
        ApplyMatrix(m_matrix, false);
    SetPendingMatrix({});
    m_exportScale = 1;
}

void CShapeCore::ApplyMatrix(const CMatrix3& matrix, bool withFills)
{
    for (const auto& layer : m_layers)
        layer->Transform(matrix);
    if (withFills)
        ApplyMatrixToFills(matrix);
}

void CShapeCore::ApplyMatrixToMarked(const CMatrix3& matrix)
{
    for (const auto& layer : m_layers)
        layer->TransformMarked(matrix);
}

void CShapeCore::ApplyMatrixToFills(const CMatrix3& matrix)
{
    for (CFillStyle* fill : GetFillStyles()) {
        if (CMatrix3* fillMatrix = fill->GetMatrix())
            fillMatrix->Concatenate(matrix);
    }
}

// Points pass through the pending matrix later and fills do not, so the points get the offset
// taken back through its inverse. With a pending scale of 2 and an origin at x = 100, points move
// by -50 and fills by -100.
void CShapeCore::MoveOrigin(const QPoint& origin)
{
    if (m_matrix.IsProjective())
        BakeTransform();
    const CDoublePoint offset = CDoublePoint(origin).Negated();
    ApplyMatrix(CMatrix3::Translation(m_matrix.GetInverse().TransformVector(offset).Round()), false);
    ApplyMatrixToFills(CMatrix3::Translation(offset));
}

std::vector<StyledOutline> CShapeCore::GetOutlines(const CMatrix3& matrix, const CMatrix3* markedMatrix) const
{
    // With nothing marked, or for an auto-shape, the whole shape goes through the second matrix.
    // The call passes no marked matrix, so it does not recurse again.
    if (markedMatrix && (IsAutoShape() || std::ranges::none_of(m_layers, &CShapeWithStyle::HasMarkedRecords)))
        return GetOutlines(*markedMatrix);
    if (IsAutoShape() && !m_layers.empty())
        return {{m_layers.front().get(), GenerateAutoShapeOutline(matrix)}};

    std::vector<StyledOutline> outlines;
    ForEachLayer(m_layers, [&](const CShapeWithStyle& layer, const CShapeWithStyle& styles) {
        // Layers that borrow styles add their edges to the entry of the owner. The first layer is
        // always an owner, so an entry exists before the first edge is added.
        if (&layer == &styles)
            outlines.push_back({&styles, {}});
        for (OutlineEdge& edge : layer.GetOutline(matrix, markedMatrix)) {
            // Only this copy of the edge is corrected; the stored one keeps its index until
            // Serialize checks it. The entries point to layers of this shape and must not outlive
            // them.
            KeepValidStyles(edge.styles, styles);
            outlines.back().edges.push_back(std::move(edge));
        }
    });
    return outlines;
}

void CShapeCore::CopySettingsFrom(const CShapeCore& other)
{
    NoteEdit();
    m_autoShapeKind = other.m_autoShapeKind;
    m_fillOverlaps = other.m_fillOverlaps;
    m_matrix = other.m_matrix;
    m_toBeBaked = other.m_toBeBaked;
    m_exportScale = other.m_exportScale;
    m_tolerance = other.m_tolerance;
    // A drag that is running on either shape does not carry over.
    ClearPreviewMatrix();
}

void CShapeCore::CopyFrom(const CChild& other)
{
    const auto* source = CopySource<CShapeCore>(other);
    if (!source)
        return;
    CCharacter::CopyFrom(other);
    CopySettingsFrom(*source);
    RemoveAllShapes();
    for (const auto& layer : source->m_layers)
        AddShape().CopyFrom(*layer);
}

// Export scale, tolerance, bake flag, preview and stage look do not count. A different number of
// layers makes the shapes unequal.
bool CShapeCore::IsEqual(const CChild& other) const
{
    const auto* shape = dynamic_cast<const CShapeCore*>(&other);
    return shape && shape->m_autoShapeKind == m_autoShapeKind && shape->m_fillOverlaps == m_fillOverlaps &&
           shape->m_matrix == m_matrix &&
           std::ranges::equal(m_layers, shape->m_layers, [](auto& a, auto& b) { return a->IsEqual(*b); });
}

// The order of the calls is the stored format, the same for loading and storing. Export scale,
// tolerance, preview and stage look are not part of it.
void CShapeCore::Serialize(CArchive& ar)
{
    // Editing may leave an edge with the index of a deleted style, which a later load would refuse.
    const auto checkStyles = [&] {
        ForEachLayer(m_layers, [&](const CShapeWithStyle& layer, const CShapeWithStyle& styles) {
            layer.ForEachEdge([&](CEdge& edge) {
                // Reads through the const access, so that the writable one is used only for an
                // edge that has to change.
                EdgeStyles indexes = std::as_const(edge).Styles();
                if (KeepValidStyles(indexes, styles))
                    return;
                if (ar.IsLoading())
                    CArchive::Fail();
                edge.Styles() = indexes;
            });
        });
    };
    // Storing clears invalid indexes before anything is written, whereas loading fails on them.
    if (ar.IsStoring())
        checkStyles();

    if (ar.IsLoading())
        NoteEdit();
    CCharacter::Serialize(ar);
    ar.Version(10);
    ar.Int(m_autoShapeKind);
    ar.Byte(m_fillOverlaps);
    m_matrix.Serialize(ar);
    ar.Byte(m_toBeBaked);
    ar.Array(m_layers, [&](std::unique_ptr<CShapeWithStyle>& layer) {
        ar.Object(layer);
        if (!layer)
            CArchive::Fail();
        layer->SetParent(this);
    });

    if (ar.IsLoading()) {
        if (IsAutoShape() && !CAutoShaper::Find(m_autoShapeKind))
            CArchive::Fail();
        // Can only run once all layers are read, because an edge may use the styles of an earlier
        // layer.
        checkStyles();
    }
}

} // namespace zanvo
