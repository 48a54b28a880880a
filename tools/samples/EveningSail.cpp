/*
 * Builds an evening at sea in which the sun sinks and rises again while night fades in and out, a
 * boat crosses the picture and three gulls fly over. Sun, night, glitter and boat are timed to end
 * together at kLength, with the sun lowest and the glitter faintest halfway. Smaller movements,
 * such as rocking and flapping, sit in clips inside the moving objects, so they repeat
 * independently of the main path.
 */
#include "SampleKit.h"

#include "effects/EffectCommands.h"

// Gradients, fades, motion paths and library symbols.
namespace zanvo::samples {
namespace {

constexpr int kLength = 300;
constexpr double kHorizon = 255;

void AddGull(CDocObj& movie)
{
    auto& gull = Add<CSpriteObj>(movie.GetLibrary(), "Gull");
    // The side multiplies every x, so the second wing mirrors the first, and also the angle, so
    // both beat up and down together.
    for (const double side : {-1, 1}) {
        QPainterPath path({0, 0});
        path.quadTo(7 * side, -9, 17 * side, -3);
        path.quadTo(7 * side, -5, 0, 2);
        path.closeSubpath();
        CGraphicObj& wing = AddShape(gull, "Wing", path, "#2b1b45");
        // The wing has to swing about its inner end, where it meets the other one, and not about
        // its middle.
        wing.SetRefPointType(side < 0 ? kRefBottomRight : kRefBottomLeft, false);
        Soften(Turn(wing, 32 * side, 9));
        Soften(Turn(wing, -32 * side, 9));
    }
}

void AddSky(CSceneObj& scene)
{
    const QRectF sky(0, 0, 550, kHorizon);
    AddRect(scene, "Sky", sky, Downward({"#3b3486", "#9a4c9c", "#f0788a", "#ffc982"}));
    auto& night = Add<CSpriteObj>(scene, "Night");
    AddRect(night, "NightSky", sky, Downward({"#f00c1038", "#b0281e62", "#30602a70"}));
    AddStars(night, 45, {5, 5, 540, 150});
    // The starts are given because the default would begin the second fade where the first ends,
    // at frame 160. Night instead stays full from 160 to 230 and is gone at 300.
    AddEffect(night, kAddFadeIn, 110, 50);
    AddEffect(night, kAddFadeOut, 70, kLength - 70);

    auto& sun = Add<CSymbolObj>(scene, "Sun", {300, 185});
    AddDisc(sun, "Glow", {}, 130, Radial({"#d0ffe2a0", "#50ffb080", "#00ff9080"}));
    AddDisc(sun, "Disc", {}, 36, Downward({"#fff6d0", "#ffc46a"}));
    for (const double height : {280, 185})
        Soften(MoveTo(sun, {300, height}, kLength / 2)).EditSettings().smoothMotionPathAtKeyframe = false;
}

void AddSea(CSceneObj& scene)
{
    // Both ridges reach one pixel below the horizon, so that the sea overlaps them and no gap
    // shows.
    AddRidge(scene, "FarHills", {190, 172, 215, 246, 254, 236, 205, 222}, 0, 550, kHorizon + 1, "#74408a");
    AddRidge(scene, "NearHills", {228, 212, 250, 255, 255, 255, 232, 214}, 0, 550, kHorizon + 1, "#472a6e");
    AddRect(scene, "Sea", {0, kHorizon, 550, 400 - kHorizon}, Downward({"#d8708c", "#6a3f8e", "#231f5c"}));

    auto& glitter = Add<CSpriteObj>(scene, "Glitter", {300, kHorizon});
    for (int row = 0; row < 9; ++row) {
        // Rows narrow by 6 pixels each on average: the first is 70 to 110 wide, the last 22 to 62.
        const double width = Scatter(row, 70, 110) - 6 * row;
        CGraphicObj& streak = AddRect(glitter, "Streak", {-width / 2, 5.0 + 10 * row, width, 2.5}, "#c0ffdc9c", 1.25);
        // AddShape places a streak by its centre, so its height is read back, in pixels, for
        // MoveTo to keep: 6.25 for the first row.
        const double y = streak.GetPosition().y / kTwipsPerPixel;
        for (const double x : {row % 2 ? 9 : -9, 0})
            Soften(MoveTo(streak, {x, y}, 30)).EditSettings().smoothMotionPathAtKeyframe = false;
    }
    Soften(FadeTo(glitter, 10, kLength / 2));
    Soften(FadeTo(glitter, 100, kLength / 2));
}

void AddBoat(CSceneObj& scene)
{
    auto& boat = Add<CSpriteObj>(scene, "Boat", {-60, 318});
    auto& hull = Add<CSymbolObj>(boat, "Hull");
    AddPolygon(hull, "Mainsail", {{-2, -96}, {-2, -12}, {-46, -12}}, Downward({"#fff1dc", "#f6b6a4"}));
    AddPolygon(hull, "Jib", {{3, -84}, {40, -12}, {3, -12}}, Downward({"#ffd9b8", "#e98c8c"}));
    AddRect(hull, "Mast", {-1, -102, 2.5, 98}, "#1b1440");
    AddPolygon(hull, "Pennant", {{0, -102}, {-16, -98}, {0, -95}}, "#ff5d73");
    AddPolygon(hull, "Body", {{-50, -7}, {54, -7}, {36, 10}, {-40, 10}}, "#1b1440");
    hull.SetRefPointType(kRefBottom, false);
    // Turn adds to the angle, so the second call brings the hull back to level, not past it.
    Soften(Turn(hull, -5, 35));
    Soften(Turn(hull, 5, 35));
    // Three legs of 100 frames. The boat starts with its bow at -6 and ends with its stern at 560,
    // outside the picture both times.
    for (const CDoublePoint& port : {CDoublePoint(170, 326), {400, 314}, {610, 322}})
        MoveTo(boat, port, kLength / 3);
}

} // namespace

void BuildEveningSail(CDocObj& movie)
{
    CSceneObj& scene = BeginMovie(movie, "#231f5c");
    scene.SetName("Evening");
    scene.SetLabelScene(true);
    scene.SetAnchor(true);
    AddSky(scene);
    AddSea(scene);
    AddBoat(scene);
    AddGull(movie);
    for (int index = 0; index < 3; ++index) {
        // Gives (0, 0), (-34, 22) and (-68, 12). Adding the same offset to the start and to every
        // turn keeps the birds in formation, while longer legs let the smaller ones fall behind.
        const CDoublePoint offset(-34.0 * index, index == 1 ? 22 : 6.0 * index);
        CSymbolObj& gull = AddInstance(scene, "Gull", CDoublePoint(170, 110) + offset, 1 - 0.2 * index);
        for (const CDoublePoint& turn : {CDoublePoint(330, 70), {480, 105}, {660, 40}})
            MoveTo(gull, turn + offset, 60 + 4 * index);
    }
}

} // namespace zanvo::samples
