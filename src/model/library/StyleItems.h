#pragma once

#include "model/library/ContentObj.h"

namespace zanvo {

// A named colour that fills can link to.
class CSolidColorObj : public CContentObj {
public:
    using CContentObj::CContentObj;

    CSmartHandle<CSolidColor> GetSolidColor() const { return m_color; }
    void SetColor(CSmartHandle<CSolidColor> color);

    LibraryKind GetLibraryKind() const override { return LibraryKind::SolidColor; }
    int GetTreeIconId() const override;
    bool IsEqual(const CZanvoObj& other) const override;
    void Serialize(CArchive& ar) override;
    bool DrawPreview(QPainter& painter, const QRect& rect) const override;

private:
    CSmartHandle<CSolidColor> m_color;
};

// A named gradient that fills can link to.
class CGradientObj : public CContentObj {
public:
    using CContentObj::CContentObj;

    CSmartHandle<CGradient> GetGradient() const { return m_gradient; }
    void SetGradient(CSmartHandle<CGradient> gradient);

    LibraryKind GetLibraryKind() const override { return LibraryKind::Gradient; }
    int GetTreeIconId() const override;
    bool IsEqual(const CZanvoObj& other) const override;
    void Serialize(CArchive& ar) override;
    bool DrawPreview(QPainter& painter, const QRect& rect) const override;

private:
    CSmartHandle<CGradient> m_gradient;
};

// The ramp as a swatch shows it: left to right, or from the centre out, over grey where it is translucent.
void DrawGradientPreview(QPainter& painter, const QRect& rect, const CGradient& gradient);

} // namespace zanvo
