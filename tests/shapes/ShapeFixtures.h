#pragma once

#include "shapes/ShapeCore.h"
#include "swf/Swf.h"

namespace zanvo {

// A picture of 4 by 2 pixels that defines itself under a fixed id.
class TestImage : public CCharacter, public FillImage {
public:
    static constexpr int kId = 77;

    QSize GetNominalSize() const override { return {4, 2}; }
    QImage GetStageImage() const override
    {
        QImage image(8, 4, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::green);
        return image;
    }
    bool IsSmoothed() const override { return false; }
    QString GetSourceName() const override { return {}; }
    Definition DefineIn(CSwf&) override { return {kId, GetNominalSize()}; }
    CSmartHandle<FillImage> ShareImage() override { return std::make_shared<TestImage>(); }
};

// A layer with one solid fill and one line, both number 1.
inline CShapeWithStyle& AddStyledLayer(CShapeCore& shape, const CColor& fill = {255, 0, 0}, int lineWidth = 0)
{
    CShapeWithStyle& layer = shape.AddShape();
    layer.Fills().AddSolidFill(fill);
    layer.Lines().AddNew({0, 0, 0}, lineWidth);
    return layer;
}

constexpr EdgeStyles kFilledAndStroked{.line = 1, .fill0 = 1};

inline std::vector<QPoint> AnchorsOf(const CShapeRecords& records)
{
    std::vector<QPoint> anchors;
    for (const auto& record : records)
        anchors.push_back(record->GetAnchor());
    return anchors;
}

} // namespace zanvo
