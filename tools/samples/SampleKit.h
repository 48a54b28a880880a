#pragma once

#include "model/DocObj.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SpriteObj.h"

#include <QPainterPath>

// What the sample movies are drawn and animated with. Lengths are pixels, and each new object goes on top.
namespace zanvo::samples {

// A colour, or a gradient that is fitted to the shape.
struct Paint {
    enum class Kind { Solid, Downward, Radial };

    Paint(const char* color) : Paint(Kind::Solid, {color}) {}
    Paint(Kind paintKind, std::vector<const char*> stops) : kind(paintKind), colors(std::move(stops)) {}

    Kind kind;
    // "#rrggbb" or "#aarrggbb", evenly spaced.
    std::vector<const char*> colors;
};

Paint Downward(std::vector<const char*> colors);
Paint Radial(std::vector<const char*> colors);

CSceneObj& BeginMovie(CDocObj& movie, const char* background);

template <class T>
T& Add(CZanvoObj& parent, const QString& name, const CDoublePoint& position = {})
{
    auto object = std::make_unique<T>(&parent);
    object->SetName(name);
    if (object->IsSpriteObj())
        object->SetRefPointType(kRefOrigin, false);
    object->SetPosition(position.Scaled(kTwipsPerPixel));
    return *parent.InsertChildFirst(std::move(object));
}

// The path is in the parent's space; the shape's origin comes to lie in its middle.
CGraphicObj& AddShape(CZanvoObj& parent, const QString& name, const QPainterPath& path, const Paint& paint);
CGraphicObj& AddRect(CZanvoObj& parent, const QString& name, const QRectF& rect, const Paint& paint, double radius = 0);
CGraphicObj& AddDisc(CZanvoObj& parent, const QString& name, const QPointF& centre, double radius, const Paint& paint);
CGraphicObj& AddPolygon(CZanvoObj& parent, const QString& name, const QList<QPointF>& corners, const Paint& paint);
// A smooth ridge through evenly spaced heights, filled down to `bottom`.
CGraphicObj& AddRidge(CZanvoObj& parent, const QString& name, const QList<double>& heights, double left, double right,
                      double bottom, const Paint& paint);
CSymbolObj& AddInstance(CZanvoObj& parent, const QString& symbol, const CDoublePoint& position, double scale = 1);

// The effect of a command of the effects menu, after the object's last one unless a start is given.
CEffectObj& AddEffect(CSymbolObj& object, int command, int frames, int start = kNoFrame);
CEffectObj& MoveTo(CSymbolObj& object, const CDoublePoint& position, int frames);
CEffectObj& Turn(CSymbolObj& object, double degrees, int frames);
CEffectObj& FadeTo(CSymbolObj& object, double percent, int frames);
CEffectObj& Soften(CEffectObj& effect);

// The same numbers at every build.
double Scatter(int index, double from, double to);
// Adds three twinkling stars to the library and scatters instances of them.
void AddStars(CZanvoObj& parent, int count, const QRectF& area);

void BuildEveningSail(CDocObj& movie);
void BuildOrbits(CDocObj& movie);
void BuildBouncingBalls(CDocObj& movie);

} // namespace zanvo::samples
