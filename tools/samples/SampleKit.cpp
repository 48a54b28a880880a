/*
 * Gives the samples short calls for drawing shapes, placing library symbols and animating them,
 * with positions in pixels that are turned into twips here. The shape calls each make a painter
 * path and leave the rest to AddShape. The movement calls go through AddEffect, which by default
 * starts an effect where the object's last one ends, so successive calls play one after another.
 * They return the effect, so that Soften and further settings can be applied to it in one
 * expression.
 */
#include "SampleKit.h"

#include "effects/EffectCommands.h"

#include <QRandomGenerator>

namespace zanvo::samples {
namespace {

QPoint ToTwips(const QPointF& pixels)
{
    return (pixels * kTwipsPerPixel).toPoint();
}

std::unique_ptr<CFillStyle> MakeFill(const Paint& paint, const QSizeF& size)
{
    if (paint.kind == Paint::Kind::Solid)
        return std::make_unique<CFillSolid>(CColor(QColor(paint.colors.front())));
    auto gradient = std::make_shared<CGradient>();
    gradient->SetRadial(paint.kind == Paint::Kind::Radial);
    // Also the divisor below, so a gradient needs at least two colours. Three colours land at 0,
    // 127 and 255.
    const int last = static_cast<int>(paint.colors.size()) - 1;
    for (int index = 0; index <= last; ++index)
        gradient->AddColor(CColor(QColor(paint.colors[index])), 255 * index / last);
    const QSizeF scale = size * kTwipsPerPixel / CFillGrad::kSquareSide;
    // Besides scaling the gradient square to the shape, the matrix turns it a quarter, so that
    // colours running along x run from top to bottom. It needs no offset, because AddShape centres
    // its outlines on (0, 0).
    return std::make_unique<CFillGrad>(gradient, CMatrix3(0, scale.height(), -scale.width(), 0, 0, 0));
}

} // namespace

Paint Downward(std::vector<const char*> colors)
{
    return {Paint::Kind::Downward, std::move(colors)};
}

Paint Radial(std::vector<const char*> colors)
{
    return {Paint::Kind::Radial, std::move(colors)};
}

CSceneObj& BeginMovie(CDocObj& movie, const char* background)
{
    // The samples place objects by this size and count durations in frames at this rate, so
    // changing either means changing them too.
    movie.SetMovieSize(550, 400);
    movie.SetFrameRate(30);
    movie.SetBackgroundColor(CColor(QColor(background)));
    movie.SetSwfVersion(6);
    return *movie.AddFirstScene();
}

CGraphicObj& AddShape(CZanvoObj& parent, const QString& name, const QPainterPath& path, const Paint& paint)
{
    // Points are stored relative to the centre of the bounds and the object is placed at that
    // centre. A 550 by 320 wall at the origin sits at (275, 160) with its first corner at (-275,
    // -160), so it looks unmoved but turns about its middle.
    const QRectF bounds = path.boundingRect();
    auto& shape = Add<CGraphicObj>(parent, name, CDoublePoint(bounds.center()));
    CShapeWithStyle& layer = shape.GetShapeCore().AddShape();
    const EdgeStyles styles{.fill1 = layer.Fills().Add(MakeFill(paint, bounds.size()))};
    const auto pointAt = [&](int index) { return ToTwips(path.elementAt(index) - bounds.center()); };
    // A curve takes three path elements: two control points, then the end, which AddCubicTo wants
    // first. The second and third match none of the tests and are passed over.
    for (int index = 0; index < path.elementCount(); ++index) {
        if (path.elementAt(index).isMoveTo())
            layer.AddMoveTo(pointAt(index));
        else if (path.elementAt(index).isLineTo())
            layer.AddEdge(pointAt(index), styles);
        else if (path.elementAt(index).isCurveTo())
            layer.AddCubicTo(pointAt(index + 2), pointAt(index), pointAt(index + 1), styles);
    }
    return shape;
}

CGraphicObj& AddRect(CZanvoObj& parent, const QString& name, const QRectF& rect, const Paint& paint, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return AddShape(parent, name, path, paint);
}

CGraphicObj& AddDisc(CZanvoObj& parent, const QString& name, const QPointF& centre, double radius, const Paint& paint)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return AddShape(parent, name, path, paint);
}

CGraphicObj& AddPolygon(CZanvoObj& parent, const QString& name, const QList<QPointF>& corners, const Paint& paint)
{
    QPainterPath path;
    path.addPolygon(corners);
    // Draws the edge back to the start, so callers list each corner once.
    path.closeSubpath();
    return AddShape(parent, name, path, paint);
}

CGraphicObj& AddRidge(CZanvoObj& parent, const QString& name, const QList<double>& heights, double left, double right,
                      double bottom, const Paint& paint)
{
    // Needs at least two heights; eight over 550 pixels make seven spans of about 78.6.
    const double step = (right - left) / static_cast<double>(heights.size() - 1);
    QPainterPath path({left, bottom});
    path.lineTo(left, heights.first());
    for (int index = 1; index < heights.size(); ++index) {
        // Both control points lie halfway along the span, level with the height nearest to them.
        // The curve is therefore flat at each height, and spans join without a corner.
        const double middle = left + step * (index - 0.5);
        path.cubicTo(middle, heights[index - 1], middle, heights[index], left + step * index, heights[index]);
    }
    path.lineTo(right, bottom);
    path.closeSubpath();
    return AddShape(parent, name, path, paint);
}

CSymbolObj& AddInstance(CZanvoObj& parent, const QString& symbol, const CDoublePoint& position, double scale)
{
    // The rest works on the object that SetLinkName returns, not on the one Add made.
    CSymbolObj& instance = *Add<CSpriteObj>(parent, {}).SetLinkName(symbol)->AsSymbol();
    instance.SetMatrix({scale, 0, 0, scale, position.x * kTwipsPerPixel, position.y * kTwipsPerPixel});
    return instance;
}

CEffectObj& AddEffect(CSymbolObj& object, int command, int frames, int start)
{
    std::unique_ptr<CEffectObj> effect = CreateEffect(command, object.GetEffectList());
    // Read before the new effect is appended, or that effect would itself be the last one. With no
    // effect yet, the start is frame 0.
    const CEffectObj* last = object.GetLastEffect();
    effect->SetStartFrame(start != kNoFrame ? start : last ? last->GetEndFrame() : 0);
    effect->SetDuration(frames);
    // Ownership has moved to the object, so the reference is fetched from its list.
    return *object.GetEffectAt(object.AppendEffect(std::move(effect)));
}

CEffectObj& MoveTo(CSymbolObj& object, const CDoublePoint& position, int frames)
{
    CEffectObj& effect = AddEffect(object, kAddMove, frames);
    effect.SetEndPosition(position.Scaled(kTwipsPerPixel), false);
    return effect;
}

CEffectObj& Turn(CSymbolObj& object, double degrees, int frames)
{
    CEffectObj& effect = AddEffect(object, kAddMove, frames);
    // The angle is added to the current one, so 32 followed by -32 returns to the start. Equal
    // values for both angles turn the object without skewing it.
    effect.EditSettings().end.angleMode = kModeAddBoth;
    effect.EditSettings().end.angles = {degrees, degrees};
    return effect;
}

CEffectObj& FadeTo(CSymbolObj& object, double percent, int frames)
{
    CEffectObj& effect = AddEffect(object, kAddMove, frames);
    // Unlike the angle in Turn, the opacity is set outright, so going back means fading to 100.
    effect.EditSettings().end.alphaMode = kModeSetX;
    effect.EditSettings().end.alphaPercent = percent;
    return effect;
}

CEffectObj& Soften(CEffectObj& effect)
{
    for (const EasedQuantity quantity : {kEasePosition, kEaseScale, kEaseAngle, kEaseAlpha})
        effect.SetEasing(quantity, {2, true, true});
    return effect;
}

double Scatter(int index, double from, double to)
{
    // A new generator seeded with the index makes the result independent of the order of calls.
    // The same index gives the same relative place in any range, so callers use different indexes
    // for unrelated values. The upper end itself is not reached.
    return from + QRandomGenerator(static_cast<quint32>(index)).bounded(to - from);
}

void AddStars(CZanvoObj& parent, int count, const QRectF& area)
{
    // Each kind dims and brightens in twice its number of frames: 26, 44 and 74. The three numbers
    // share no factor, so the kinds seldom fall into step.
    const std::pair<QString, int> kinds[] = {{"QuickStar", 13}, {"Star", 22}, {"SlowStar", 37}};
    for (const auto& [name, frames] : kinds) {
        auto& star = Add<CSpriteObj>(parent.GetDocObj()->GetLibrary(), name);
        CGraphicObj& light = AddDisc(star, "Light", {}, 3, Radial({"#ffffffff", "#90dfe8ff", "#00dfe8ff"}));
        Soften(FadeTo(light, 30, frames));
        Soften(FadeTo(light, 100, frames));
    }
    for (int index = 0; index < count; ++index) {
        // Each star uses three seeds of its own, such as 3, 4 and 5 for the second, for x, y and
        // size.
        const CDoublePoint position(Scatter(3 * index, area.left(), area.right()),
                                    Scatter(3 * index + 1, area.top(), area.bottom()));
        AddInstance(parent, kinds[index % 3].first, position, Scatter(3 * index + 2, 0.4, 1));
    }
}

} // namespace zanvo::samples
