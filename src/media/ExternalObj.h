#pragma once

#include "model/symbol/SymbolObj.h"

namespace zanvo {

// A video that stays outside the movie: an FLV file that the player fetches by its URL. On the stage it is a box of
// the video's size in pixels; in the movie, a sprite of the player class ExternalFLV that holds an empty video
// named "_video".
class CExternalObj : public CSymbolObj {
public:
    static constexpr int kSchema = 4;
    static constexpr int kTreeIcon = 572;
    enum Kind : int { kExternalFlv = 0 };

    explicit CExternalObj(CZanvoObj* parent = nullptr);

    void ResetToDefaults();
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    // Kinds 3 to 5, and a video box without width and height, show nothing.
    bool HasDisplayArea() const;
    const QString& GetUrl() const { return m_url; }
    void SetUrl(const QString& url) { m_url = url; }
    // Within the base folder, the part of the path after it; else the path as it stands.
    void SetUrlRelative(const QString& path, const QString& base);
    // Relative to the working folder.
    void SetUrlFromPath(const QString& path);
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    void SetSize(int width, int height);
    // While a drag shows a new size on the outline only, that size in pixels.
    const std::optional<CDoublePoint>& GetPendingSize() const { return m_pendingSize; }
    void SetPendingSize(const std::optional<CDoublePoint>& size) { m_pendingSize = size; }
    bool GetAutoPlay() const { return m_autoPlay; }
    void SetAutoPlay(bool on) { m_autoPlay = on; }
    bool GetAutomaticScript() const { return m_automaticScript; }
    void SetAutomaticScript(bool on) { m_automaticScript = on; }
    int GetObjectOption() const { return m_objectOption; }
    void SetObjectOption(int option) { m_objectOption = option; }
    // The size on the stage, with the scale of the object's matrix.
    double GetStageWidth() const;
    double GetStageHeight() const;
    void SetStageWidth(double width);
    void SetStageHeight(double height);

    bool IsExternalObj() const override { return true; }
    // Holds nothing to open, so it never shows as expanded.
    bool AllowsExpand() const override { return false; }
    // The automatic script makes it a sprite with a name, which scripts can reach.
    bool HasScriptScopeDefault() const override { return m_automaticScript; }
    QString GetTypeName() const override;
    int GetTreeIconId() const override { return kTreeIcon; }
    bool HasBoxFlag() const override { return HasDisplayArea(); }
    std::optional<CDoublePoint> GetResizableSize() const override;
    CMatrix3 GetMatrix() const override;
    void ApplyMatrixToShape(const CMatrix3& source, const CMatrix3& target, bool keepRefPoints, bool fit,
                            bool withFills) override;
    CDoubleRect ComputeBounds(int frame, bool withOffset, bool useBaseMatrices) const override;
    CDoubleRect GetSelectionStageBounds(bool applyStageMatrix) const override;
    void DrawSelectionOutline(QPainter& painter) const override;
    CDoublePoint AdjustForDraggedSize(const CDoublePoint& point, bool followsSize) const override;
    CDoublePoint GetBoundsOffset() const override;
    int HitTestHandle(const CDoublePoint& point, bool testReshapePoint) const override;
    bool HitTestPoint(int frame, const CDoublePoint& point, bool precise) const override;
    bool HasContent() const override { return HasDisplayArea(); }
    bool GetNamedProperty(const QString& name, CZSValue& value) override;
    bool SetNamedProperty(const QString& name, const CZSValue& value) override;
    void Serialize(CArchive& ar) override;

protected:
    bool WriteDefinition(CSwf& swf, bool asSprite, int frame) override;

private:
    CDoubleRect GetPreviewedBox() const;

    bool m_automaticScript = true;
    int m_kind = kExternalFlv;
    QString m_url;
    int m_width = 160;
    int m_height = 120;
    bool m_autoPlay = true;
    int m_objectOption = 0;
    std::optional<CDoublePoint> m_pendingSize;
};

// The player class that external videos are instances of, once per movie.
void WriteExternalFlvClass(CSwf& swf);

// The address by which a movie fetches a file: within the working folder, the part of the path after it.
QString ExternalUrlFromPath(const QString& path);

} // namespace zanvo
