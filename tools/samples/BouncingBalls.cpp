/*
 * Builds a movie in which six balls fall, bounce off the floor and side walls, and jump when a
 * button is pressed. Each ball runs the same script with its own radius and speed filled in. The
 * button only raises a counter on the scene; every ball compares it with a copy of its own on each
 * frame and kicks itself when they differ.
 */
#include "SampleKit.h"

#include "model/symbol/ButtonObj.h"

// Scripts, physics properties and a button.
namespace zanvo::samples {
namespace {

// The ball script repeats this number as 320, so change both together. There a ball below the line
// is put back on it and sent up at 0.86 of its speed: 500 down becomes 430 up. Taking the absolute
// value first keeps a rising ball from being turned down again.
constexpr double kFloor = 320;

// %1 is the radius and %2 the speed at which the ball sets off.
const QString kBallScript = R"(onSelfEvent (load) {
    radius = %1;
    _vx = %2;
    _ay = 900;
    _fx = 0.15;
    kicks = 0;
}
onSelfEvent (enterFrame) {
    if (_y > 320 - radius) {
        _y = 320 - radius;
        _vy = -0.86 * Math.abs(_vy);
    }
    if (_x < radius) {
        _vx = Math.abs(_vx);
    }
    if (_x > 550 - radius) {
        _vx = -Math.abs(_vx);
    }
    if (kicks != _root.kicks) {
        kicks = _root.kicks;
        _vy = -450 - random(250);
        _vx = random(500) - 250;
    }
}
onSelfEvent (press) {
    _vy = -650;
}
)";

void AddBall(CSceneObj& scene, int index, const Paint& paint)
{
    // The same radius sizes the disc and fills in the script, so bounces happen at the drawn edge.
    // The offsets 40 and 20 give Scatter different seeds, which keeps size, height and speed
    // unrelated.
    const double radius = std::round(Scatter(index + 40, 18, 34));
    auto& ball = Add<CSpriteObj>(scene, QString("Ball%1").arg(index + 1), {70.0 + 82 * index, Scatter(index, 50, 210)});
    AddDisc(ball, "Body", {}, radius, paint);
    AddDisc(ball, "Shine", {-0.3 * radius, -0.4 * radius}, 0.5 * radius, Radial({"#d0ffffff", "#00ffffff"}));
    ball.SetUsesPhysics(true);
    ball.SetScriptText(kBallScript.arg(radius).arg(std::round(Scatter(index + 20, -200, 200))));
}

void AddKickButton(CSceneObj& scene)
{
    const std::pair<ButtonState, Paint> faces[] = {{ButtonState::Up, Downward({"#5b7cfa", "#3d55d8"})},
                                                   {ButtonState::Over, Downward({"#7d98ff", "#5670f0"})},
                                                   {ButtonState::Down, Downward({"#3044b8", "#4560e0"})}};
    auto& button = Add<CButtonObj>(scene, "Kick", {275, 361});
    button.CreateStates();
    // The loop below draws these two states itself.
    button.SetAutoOverState(false);
    button.SetAutoDownState(false);
    for (const auto& [state, paint] : faces) {
        CSymbolObj& face = *button.GetState(state);
        // A corner radius of half the height makes the ends half circles.
        AddRect(face, "Face", {-56, -20, 112, 40}, paint, 20);
        AddPolygon(face, "Arrow", {{0, -12}, {12, 1}, {4, 1}, {4, 11}, {-4, 11}, {-4, 1}, {-12, 1}}, "#ffffff");
    }
    button.SetScriptText("on (press) {\n    kicks += 1;\n}\n");
}

} // namespace

void BuildBouncingBalls(CDocObj& movie)
{
    CSceneObj& scene = BeginMovie(movie, "#eef3fb");
    SwfExportSettings settings = movie.GetSwfSettings();
    settings.physicsSupport = true;
    movie.SetSwfSettings(settings);

    AddRect(scene, "Wall", {0, 0, 550, kFloor}, Downward({"#cfe0f8", "#f7f9fe"}));
    AddRect(scene, "Floor", {0, kFloor, 550, 400 - kFloor}, Downward({"#323c5c", "#1c2238"}));
    int index = 0;
    for (const Paint& paint :
         {Downward({"#ff8a80", "#d92f4c"}), Downward({"#ffc266", "#f07c1a"}), Downward({"#ffe873", "#e8b400"}),
          Downward({"#7fe6a0", "#1fa564"}), Downward({"#7cc8ff", "#2670e0"}), Downward({"#d0a0ff", "#7e44d8"})})
        AddBall(scene, index++, paint);
    AddKickButton(scene);
    // Starts level with each ball's own count of 0, so nothing is kicked before the first press.
    scene.SetScriptText("onSelfEvent (load) {\n    kicks = 0;\n}\n");
}

} // namespace zanvo::samples
