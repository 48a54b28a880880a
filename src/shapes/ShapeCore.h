#pragma once

#include "shapes/AutoShaper.h"
#include "shapes/BreakSettings.h"
#include "shapes/LiveShape.h"
#include "shapes/ShapeWithStyle.h"
#include "swf/records/Tag.h"

#include <mutex>

class QPainter;

namespace zanvo {

// The error that a shape quality from 0 to 100 allows, as a percentage of the shape's longer side.
double ToleranceFromQuality(double quality);

enum class LineWidths { Excluded, Included };

struct PickOptions {
    double tolerance = 60;
    bool controlPoints = true;
};

// The paths that are drawn with the styles of one layer. Every style index of the edges is valid.
struct StyledOutline {
    const CShapeWithStyle* styles = nullptr;
    Outline edges;
};

// Line widths count with the given factor.
CDoubleRect BoundsOf(const std::vector<StyledOutline>& outlines, double lineScale);

// Vector artwork: layers in drawing order, and a pending matrix that is applied to the points but not to the
// fills or the line widths. The first layer of an auto-shape holds its handles in place of paths.
class CShapeCore : public CCharacter {
public:
    using Layers = std::vector<std::unique_ptr<CShapeWithStyle>>;

    explicit CShapeCore(TagCode code = TagCode::DefineShape);

    // Layers
    const Layers& GetLayers() const { return m_layers; }
    int GetLayerCount() const { return static_cast<int>(m_layers.size()); }
    // Null when the index is out of range.
    CShapeWithStyle* GetLayer(int index) const;
    // Without an argument, adds an empty layer.
    CShapeWithStyle& AddShape(std::unique_ptr<CShapeWithStyle> layer = nullptr);
    // A following layer that used its styles gets copies of them.
    std::unique_ptr<CShapeWithStyle> RemoveShape(const CShapeWithStyle* layer);
    void RemoveAllShapes()
    {
        m_layers.clear();
        NoteEdit();
    }
    bool IsEmpty() const;
    bool HasMoreThanOneStyledLayer() const;
    bool AreAllContoursClosed() const;

    // Styles
    CFillStyle* GetFirstFillStyle() const;
    CLineStyle* GetFirstLineStyle() const;
    CMatrix3* GetFirstFillMatrix() const;
    std::vector<CFillStyle*> GetFillStyles() const;
    bool HasFill(bool (CFillStyle::*test)() const) const;
    bool HasBitmapFill() const { return HasFill(&CFillStyle::IsBitmap); }
    // Without an argument, fits the first fill of every layer.
    void FitFills(CFillStyle* fill = nullptr);
    // The corners that a fitted fill spans: the bounds, or the front of a cube.
    std::array<CDoublePoint, 4> GetFillTarget() const;
    // Both leave each layer with just the styles that its edges use; the second also merges equal fills.
    void DropUnusedStyles() { RebuildStyles(Duplicates::Allow); }
    void MergeLayerStyles() { RebuildStyles(Duplicates::Reuse); }
    // The asset is a CSolidColor, a CGradient or a FillImage.
    template <class Asset>
    bool UsesAsset(const CSmartHandle<Asset>& asset) const
    {
        return UsesAssetAt(AddressOf(asset));
    }
    // Fills that paint with the asset drop their library link; those that then still hold it are taken off the
    // edges. True when a fill changed.
    template <class Asset>
    bool ReleaseAsset(const CSmartHandle<Asset>& asset)
    {
        return ReleaseAssetAt(AddressOf(asset));
    }
    bool GetFillOverlaps() const { return m_fillOverlaps; }
    void SetFillOverlaps(bool fillOverlaps) { m_fillOverlaps = fillOverlaps; }

    // Auto-shapes
    AutoShapeKind GetAutoShapeKind() const { return m_autoShapeKind; }
    bool IsAutoShape() const { return m_autoShapeKind != AutoShapeKind::None; }
    // Replaces the paths by the handles of a new auto-shape in the frame; the first layer keeps its styles.
    void MakeAutoShape(AutoShapeKind kind, const CDoublePoint& from, const CDoublePoint& to);
    std::vector<AutoShapePoint> GetAutoShapePoints(const CMatrix3& matrix = {}) const;
    // Becomes a plain shape that looks like the source, which may be this shape. False when that is no auto-shape.
    bool GenerateFromAutoShape(const CShapeCore& source);

    // Transforms
    const CMatrix3& GetMatrix() const { return m_matrix; }
    void SetMatrix(const CMatrix3& matrix) { m_matrix = matrix; }
    // Sets a matrix that only holds the size of a resized shape, and is not waiting to be baked.
    void SetPendingMatrix(const CMatrix3& matrix);
    bool IsToBeBaked() const { return m_toBeBaked; }
    void SetToBeBaked(bool toBeBaked) { m_toBeBaked = toBeBaked; }
    // What a drag would make of the pending matrix; IsWZero while no drag runs.
    const CMatrix3& GetPreviewMatrix() const { return m_previewMatrix; }
    bool IsPerspectivePreview() const { return m_perspectivePreview; }
    void SetPreviewMatrix(const CMatrix3& matrix, bool perspective = false);
    void ClearPreviewMatrix() { SetPreviewMatrix(CMatrix3::Invalid()); }
    // What committing the running drag would apply on top of the pending matrix; the identity while none runs.
    CMatrix3 GetPreviewChange() const;
    // An auto-shape keeps its pending matrix.
    void BakeTransform();
    void ApplyMatrix(const CMatrix3& matrix, bool withFills);
    void ApplyMatrixToMarked(const CMatrix3& matrix);
    void ApplyMatrixToFills(const CMatrix3& matrix);
    // Moves the picture, fills included, by minus the point.
    void MoveOrigin(const QPoint& origin);

    // Geometry. A stage matrix follows the pending matrix.
    std::vector<StyledOutline> GetOutlines(const CMatrix3& matrix, const CMatrix3* markedMatrix = nullptr) const;
    CDoubleRect GetBounds(LineWidths lines = LineWidths::Included, const CMatrix3& stageMatrix = {}) const;
    CDoubleRect GetBoundsWithoutMatrix(LineWidths lines = LineWidths::Excluded) const;
    // Corners, then the middles of the sides.
    std::vector<CDoublePoint> GetHandlePoints(const CMatrix3& stageMatrix) const;
    bool ContainsPoint(const CDoublePoint& point, const CMatrix3& stageMatrix) const;
    // Anchors win over control points, and those over edges. Of an auto-shape only the handles are hit.
    ShapeHit PickEdge(const CDoublePoint& point, const CMatrix3& stageMatrix, const PickOptions& options = {}) const;
    // With the painter's pen, in pixels; a running drag preview is shown. With a second stage matrix, the marked
    // points (all, when none is marked) go through that one.
    void DrawOutline(QPainter& painter, const CMatrix3& stageMatrix, const CMatrix3* movedStageMatrix = nullptr) const;
    // One layer per piece. False, and nothing changes, when there would be fewer than two.
    bool SplitIntoPieces(const BreakSettings& settings);

    // Output. Coordinates are written divided by the export scale; nothing else is affected by it.
    int GetScale() const { return m_exportScale; }
    void SetScale(int scale) { m_exportScale = std::max(scale, 1); }
    CMatrix3 GetScaledMatrix() const;
    void SetTolerance(double tolerance) { m_tolerance = tolerance; }
    int GetMinimumExportScale() const;
    int ComputeBestExportScale() const;
    // Applies to the stage picture only, and is neither stored nor copied.
    const StageLook& GetStageLook() const { return m_stageLook; }
    void SetStageLook(const StageLook& look) { m_stageLook = look; }
    // Shared with the pictures before while the shape and what its styles resolve to stay the same.
    std::shared_ptr<const LiveShape> MakeLiveShape() const;
    // Whether MakeLiveShape would hand back that very live shape again.
    bool IsStillDrawnAs(const LiveShape& live) const;
    // As a font of one glyph and a text that shows it, which fills overlapping contours. Answers the text's id.
    int WriteAsGlyphText(CSwf& swf) const;
    void WriteSwfAs(CSwf& swf, TagCode code) const;

    DefinitionKind GetDefinitionKind() const override { return DefinitionKind::Shape; }
    bool ReadSwf(CSwfArchive& archive) override;
    void BeforeWriteSwf(CSwf& swf) override;
    void WriteSwf(CSwf& swf) override;

    // Everything but the layers.
    void CopySettingsFrom(const CShapeCore& other);
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    template <class Asset>
    static const void* AddressOf(const CSmartHandle<Asset>& asset)
    {
        if constexpr (std::is_base_of_v<FillImage, Asset>)
            return static_cast<const FillImage*>(asset.get());
        else
            return asset.get();
    }

    // One measurement of the outlines through two matrices: per layer and per line style, the box of the edges.
    // The styles are looked up when the bounds are asked for, so that a line of another width, or a layer that
    // gains or loses its styles, needs no new measurement.
    struct MeasuredPart {
        int layer;
        int line;
        CDoubleRect box;
    };
    struct Measurement {
        quint64 stamp;
        CMatrix3 shapeMatrix;
        CMatrix3 stageMatrix;
        std::vector<MeasuredPart> parts;
    };
    // The last few measurements. A copy starts empty.
    struct Measurements {
        Measurements() = default;
        Measurements(const Measurements&) {}
        Measurements& operator=(const Measurements&) { return *this; }

        std::mutex mutex;
        std::array<std::optional<Measurement>, 4> entries;
        size_t next = 0;
    };
    // What the stage last drew of the shape at rest, per styled layer: its edges as drawn, and the box of each edge
    // with the line that it uses, so that the bounds follow the widths of the lines. Only the style tables are read
    // anew for each picture; the rest holds while the shape, its matrix and the number of its styles stay the same.
    struct DrawnLayer {
        const CShapeWithStyle* styles;
        int fillCount;
        int lineCount;
        std::shared_ptr<const Outline> edges;
        std::vector<std::pair<int, CDoubleRect>> lineBoxes;
    };
    struct Drawing {
        quint64 stamp;
        CMatrix3 matrix;
        AutoShapeKind autoShapeKind;
        std::vector<bool> styledLayers;
        std::vector<DrawnLayer> layers;
    };
    // What asking whether the live shape still holds reads of the drawing and of the live shape, for a shape of few
    // layers, plain colours and solid lines, which is most of them: the stage asks it of every shape for every
    // picture, and on a large stage each piece of memory read apart from the shape itself costs a wait.
    struct KeptSummary {
        static constexpr std::size_t kMostCoreLayers = 32;
        static constexpr std::size_t kMostLayers = 2;
        static constexpr std::size_t kMostStyles = 4;
        struct Layer {
            const CShapeWithStyle* styles = nullptr;
            int fillCount = 0;
            int lineCount = 0;
        };
        // The fills of each layer, then its lines.
        struct Style {
            CColor color;
            int lineWidth = 0;
        };

        bool complete = false;
        quint64 stamp = 0;
        CMatrix3 matrix;
        AutoShapeKind autoShapeKind = AutoShapeKind::None;
        // One bit per layer of the core: whether it has styles of its own.
        std::uint32_t styledLayers = 0;
        std::uint8_t coreLayerCount = 0;
        std::uint8_t layerCount = 0;
        std::array<Layer, kMostLayers> layers{};
        std::array<Style, kMostStyles> styles{};
    };
    // A copy starts empty, and what is assigned forgets what was drawn. The live shape was made of the drawing, and
    // the summary, when complete, of both.
    struct KeptDrawing {
        KeptDrawing() = default;
        KeptDrawing(const KeptDrawing&) {}
        KeptDrawing& operator=(const KeptDrawing&)
        {
            const std::lock_guard lock(mutex);
            drawing.reset();
            live.reset();
            summary = {};
            return *this;
        }

        std::mutex mutex;
        std::shared_ptr<const Drawing> drawing;
        std::shared_ptr<const LiveShape> live;
        KeptSummary summary;
    };

    void NoteEdit() { m_editStamp = NextShapeEditStamp(); }
    // Neither the list of layers nor anything in a layer has changed since the stamp was taken.
    bool IsUnchangedSince(quint64 stamp) const;
    CDoubleRect MeasureBounds(const CMatrix3& shapeMatrix, const CMatrix3& stageMatrix, double lineScale) const;
    bool IsDrawnAsKept(const Drawing& drawing) const;
    // Also hands out the kept drawing while it is drawn as kept, even when its live shape no longer resolves alike.
    std::shared_ptr<const LiveShape> FindKeptLiveShape(std::shared_ptr<const Drawing>& drawing) const;
    // Whether there is a live shape of the kept drawing, which is still drawn as kept, and whose styles still
    // resolve alike. Under the lock of the drawing.
    bool IsLiveShapeKept() const;
    static KeptSummary Summarize(const Drawing& drawing, const LiveShape& live);
    bool IsDrawnAsSummarized(const KeptSummary& kept) const;
    Drawing Draw() const;

    bool UsesAssetAt(const void* asset) const;
    bool ReleaseAssetAt(const void* asset);
    void RebuildStyles(Duplicates fills);
    void GiveEveryLayerItsStyles();
    Outline GenerateAutoShapeOutline(const CMatrix3& matrix) const;

    Layers m_layers;
    AutoShapeKind m_autoShapeKind = AutoShapeKind::None;
    bool m_fillOverlaps = false;
    CMatrix3 m_matrix;
    bool m_toBeBaked = false;
    CMatrix3 m_previewMatrix = CMatrix3::Invalid();
    bool m_perspectivePreview = false;
    int m_exportScale = 1;
    double m_tolerance = 0;
    StageLook m_stageLook;
    quint64 m_editStamp = NextShapeEditStamp();
    mutable Measurements m_measurements;
    mutable KeptDrawing m_drawing;
};

} // namespace zanvo
