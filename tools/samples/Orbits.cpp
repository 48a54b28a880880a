/*
 * Builds a sun with three planets, one of which has a moon. AddOrbit nests three clips: the outer
 * one holds the starting angle, the arm inside it turns, and the body sits at the end of the arm.
 * Callers draw into the body it returns, and a further orbit added there travels along with it,
 * which is how the moon follows its planet.
 */
#include "SampleKit.h"

// Movie clips within movie clips, each with a timeline of its own, and a mask.
namespace zanvo::samples {
namespace {

// Returns the clip that goes round, in which (0, 0) is the middle of the body.
CSpriteObj& AddOrbit(CZanvoObj& parent, const QString& name, double radius, double startDegrees, int period)
{
    // Two circles a pixel apart leave a thin ring between them.
    QPainterPath ring;
    ring.addEllipse(QPointF(), radius + 0.5, radius + 0.5);
    ring.addEllipse(QPointF(), radius - 0.5, radius - 0.5);
    AddShape(parent, name + "Track", ring, "#2c9fb4ff");

    auto& orbit = Add<CSpriteObj>(parent, name + "Orbit");
    orbit.SetMatrix(CMatrix3::Rotation(startDegrees));
    auto& arm = Add<CSpriteObj>(orbit, "Arm");
    auto& body = Add<CSpriteObj>(arm, name, {radius, 0});
    // The arm turns from 0 to 360, and the starting angle sits on the clip around it, so each
    // round ends where it began. The body turns with the arm and keeps one side to the sun, which
    // lets AddShade draw a fixed shadow.
    Turn(arm, 360, period);
    return body;
}

// The side that faces away from the sun is the right one.
void AddShade(CSpriteObj& body, double radius)
{
    // Turning the downward gradient by -90 degrees brings its dark lower end to the right. The new
    // matrix loses no position, because the disc is centred on (0, 0).
    AddDisc(body, "Shade", {}, radius + 0.3, Downward({"#30ffffff", "#00000020", "#c0040418"}))
        .SetMatrix(CMatrix3::Rotation(-90));
}

void AddEarth(CSpriteObj& earth)
{
    constexpr double kRadius = 14;
    AddDisc(earth, "Air", {}, kRadius + 5, Radial({"#c070c8ff", "#a070c8ff", "#0070c8ff"}));
    auto& globe = Add<CSpriteObj>(earth, "Globe");
    AddDisc(globe, "Outline", {}, kRadius, "#000000");
    AddRect(globe, "Ocean", {-20, -20, 40, 40}, "#2b7fe0");
    auto& land = Add<CSymbolObj>(globe, "Land");
    // The land is drawn twice, 40 pixels apart. Moving it by 40 brings the left copy to where the
    // right one began, ready for the next round.
    for (const double x : {0, -40}) {
        AddDisc(land, "North", {x - 3, -6}, 6.5, "#58c47c");
        AddDisc(land, "South", {x + 4, 5}, 5, "#4ab36e");
        AddDisc(land, "Island", {x + 20, 0}, 7, "#7fd08a");
    }
    MoveTo(land, {40, 0}, 90);
    // Ocean and land reach well beyond the globe's radius of 14 and are cut to its outline.
    globe.SetMasked(true);
    AddShade(earth, kRadius);
    AddDisc(AddOrbit(earth, "Moon", 25, 120, 70), "Body", {}, 3.5, Radial({"#f4f4f8", "#a4a8bc"}));
}

} // namespace

void BuildOrbits(CDocObj& movie)
{
    CSceneObj& scene = BeginMovie(movie, "#070a20");
    AddDisc(scene, "Haze", {275, 200}, 340, Radial({"#2c2a6e", "#12153e", "#070a20"}));
    AddStars(Add<CSpriteObj>(scene, "Stars"), 90, {0, 0, 550, 400});

    // The middle of the picture, so everything inside measures from the sun. The largest orbit
    // reaches 172 + 19 = 191 pixels, within the 200 available above and below.
    auto& system = Add<CSpriteObj>(scene, "System", {275, 200});
    auto& sun = Add<CSpriteObj>(system, "Sun");
    CGraphicObj& corona = AddDisc(sun, "Corona", {}, 66, Radial({"#ffffd070", "#a0ff9a3c", "#00ff6a2c"}));
    Soften(FadeTo(corona, 70, 40));
    Soften(FadeTo(corona, 100, 40));
    AddDisc(sun, "Disc", {}, 29, Radial({"#fffbe6", "#ffe27a", "#ffb23e"}));

    CSpriteObj& inner = AddOrbit(system, "Ember", 62, 200, 130);
    AddDisc(inner, "Body", {}, 7, "#f08a5a");
    AddShade(inner, 7);
    AddEarth(AddOrbit(system, "Earth", 112, -35, 320));
    CSpriteObj& giant = AddOrbit(system, "Giant", 172, 155, 640);
    AddDisc(giant, "Body", {}, 19, Downward({"#e9c99a", "#c98d62", "#f3dfb8", "#b87a5c", "#e2bd90"}));
    AddShade(giant, 19);
}

} // namespace zanvo::samples
