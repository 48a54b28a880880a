/*
 * Drives the player with pointer and key input and checks the outcome in rendered pixels, in the
 * tracked button and in the transitions queued for buttons. Small movies are built in memory,
 * mostly around one button whose colour tells its state, so a single pixel shows whether input
 * reached it. The later tests cover dragging, panning a zoomed view and what NativePlayerWnd
 * reports to its window. Pointer positions are window pixels, while view and drag limits are
 * twips, 20 to a pixel.
 */
#include "player/NativePlayerWnd.h"
#include "player/PlayerFixtures.h"
#include "player/input/FocusOrder.h"

#include <QKeyEvent>

namespace zanvo::testswf {

namespace {

using testing::ElementsAre;
using enum ButtonTransition;

constexpr QRgb kYellow = 0xFFFFFF00;

// Character 4 is a button of 20 pixels that is red, green under the pointer and blue when pressed.
QByteArray ButtonCharacters(const std::vector<std::pair<int, QByteArray>>& conditions = {}, bool trackAsMenu = false)
{
    const QRectF square(0, 0, 20, 20);
    // The three shapes are given in the order up, over, down.
    return Box(1, square, kRed) + Box(2, square, kGreen) + Box(3, square, kBlue) +
           Button(4, {1, 2, 3}, conditions, trackAsMenu);
}

// The transitions that a series of pointer states raises: o and O over the button, a and A away; capitals are pressed.
std::vector<ButtonTransition> TransitionsOf(std::string_view moves, bool trackAsMenu)
{
    std::vector<std::pair<int, QByteArray>> conditions;
    // Each of the nine transition bits gets an action list of one byte that holds the bit's own
    // number. The lists are not run: they are taken from the queue below and their byte is read
    // back as the transition.
    for (int bit = 0; bit < 9; ++bit)
        conditions.emplace_back(1 << bit, U8(bit));
    SPlayer player;
    player.LoadFromMemory(Movie(ButtonCharacters(conditions, trackAsMenu) + Place(1, 4) + ShowFrame()));
    PlacedObject* button = player.Root().rootObject->FindObject(1);
    for (const char move : moves)
        player.Display().DoButton(std::tolower(move) == 'o' ? button : nullptr, std::isupper(move));
    std::vector<ButtonTransition> raised;
    while (auto entry = player.Display().Actions().Pop())
        raised.push_back(ButtonTransition(entry->actions.code.ReadU8()));
    return raised;
}

} // namespace

TEST(Buttons, PointerRaisesTransitions)
{
    EXPECT_THAT(TransitionsOf("oOoa", false),
                ElementsAre(IdleToOverUp, OverUpToOverDown, OverDownToOverUp, OverUpToIdle));
    // Dragging out and back in with the button held moves between the two down states; letting go
    // outside ends in idle without a release over the button.
    EXPECT_THAT(TransitionsOf("oOAOAa", false), ElementsAre(IdleToOverUp, OverUpToOverDown, OverDownToOutDown,
                                                            OutDownToOverDown, OverDownToOutDown, OutDownToIdle));
    EXPECT_THAT(TransitionsOf("AOA", false), ElementsAre());
    // The same moves as above, a press that began elsewhere: an ordinary button ignores it, while
    // one tracked as a menu reacts as the pointer slides over.
    EXPECT_THAT(TransitionsOf("AOA", true), ElementsAre(IdleToOverDown, OverDownToIdle));
}

TEST(Buttons, ShowTheirStateAndKeepItWhenTheMovieLoops)
{
    SPlayer player;
    player.LoadFromMemory(Movie(ButtonCharacters() + Place(1, 4, {.matrix = At(40, 40)}) + ShowFrame() +
                                    Place(1, 0, {.matrix = At(41, 40)}) + ShowFrame(),
                                {.frames = 2}));
    player.MouseMove(30, 50, false);
    // The second frame shifts the button from x 40 to 41, so pixel 42 lies inside it in both
    // frames and a change of colour can only mean a change of state.
    EXPECT_EQ(PixelOf(player, 42, 41), kRed);
    player.MouseMove(50, 50, false);
    EXPECT_EQ(PixelOf(player, 42, 41), kGreen);
    EXPECT_EQ(player.CursorKind(), PlayerCursor::Hand);
    player.MouseDown(50, 50);
    // The checks fall on frame 1, frame 2 and frame 1 again after the loop; the third step leaves
    // the movie on frame 2 for the release.
    for (int frame = 0; frame < 3; ++frame, player.StepFrame())
        EXPECT_EQ(PixelOf(player, 42, 41), kBlue);
    player.MouseUp(50, 50);
    EXPECT_EQ(PixelOf(player, 42, 41), kGreen);
}

TEST(HitTesting, FollowsOutlinesMasksAndVisibility)
{
    const QRectF stage(0, 0, 100, 100);
    SPlayer player;
    player.SetQuality(PlayerQuality::Low);
    player.LoadFromMemory(
        Movie(Box(1, stage, kRed) + Box(2, {0, 0, 50, 100}, kRed) +
              Shape(3, stage, {SolidFill(kBlue)}, {}, Path().Styles(1).Ellipse(stage).Ellipse({40, 40, 20, 20})) +
              Place(1, 1) + Place(2, 2, {.clipDepth = 3}) + Place(3, 3) + ShowFrame()));
    // The result is used without a null check, which holds because the box at depth 1 fills the
    // stage and catches whatever the upper shapes let through.
    const auto depthAt = [&](int x, int y) { return player.Display().HitTest({x, y})->depth; };
    // In turn: inside the ellipse and the mask; in the corner outside the ellipse; in the hole of
    // 20 pixels at its centre; and in the right half, which the mask at depth 2 cuts off.
    EXPECT_EQ(depthAt(20, 50), 3);
    EXPECT_EQ(depthAt(8, 8), 1);
    EXPECT_EQ(depthAt(45, 50), 1);
    EXPECT_EQ(depthAt(80, 50), 1);
    player.Root().rootObject->FindObject(3)->visible = false;
    EXPECT_EQ(depthAt(20, 50), 1);
    EXPECT_EQ(player.Display().HitTestButtons({20, 50}), nullptr);
}

TEST(Keyboard, TabAndArrowsMoveTheFocusRectangle)
{
    SPlayer player;
    // A button's key condition is stored above its nine transition bits, hence the shift by 9.
    player.LoadFromMemory(Movie(ButtonCharacters({{'x' << 9, {}}}) + Place(1, 4, {.matrix = At(10, 60)}) +
                                Place(2, 4, {.matrix = At(60, 10)}) + Place(3, 4, {.matrix = At(10, 10)}) +
                                ShowFrame()));
    EXPECT_FALSE(player.KeyDown(kKeyDown));
    EXPECT_FALSE(player.KeyDown('y'));
    EXPECT_TRUE(player.KeyDown('x'));
    // The key must count as used even when the focus has nowhere to go, as with Up from the button
    // at depth 2 in the top row.
    const auto press = [&](int code, int modifiers = 0) {
        EXPECT_TRUE(player.KeyDown(code, modifiers));
        player.StepFrame();
        return player.Display().TrackedButton()->depth;
    };
    EXPECT_EQ(press(kKeyTab), 3);
    // The button starts at x 10, so the rectangle's left side reaches its third pixel and the over
    // colour begins at 13.
    EXPECT_EQ(PixelOf(player, 12, 20), kYellow);
    EXPECT_EQ(PixelOf(player, 13, 20), kGreen);
    EXPECT_EQ(press(kKeyTab), 2);
    EXPECT_EQ(PixelOf(player, 12, 20), kRed);
    EXPECT_EQ(press(kKeyEnter), 2);
    EXPECT_EQ(press(kKeyUp), 2);
    EXPECT_EQ(press(kKeyLeft), 3);
    // The order is 3, 2, 1, by rows from the top, so going back from the first wraps round to the
    // last.
    EXPECT_EQ(press(kKeyTab, kShiftModifier), 1);
}

TEST(Keyboard, TabReachesButtonsAtTheSamePlace)
{
    const std::vector<TwipRect> bounds{{50, 60, 50, 60}, {0, 9, 0, 9}, {0, 9, 0, 9}};
    // An empty current index means that nothing has the focus yet. Rectangles 1 and 2 coincide,
    // and their index must break the tie, or Tab would skip one of them.
    EXPECT_EQ(NextInTabOrder(bounds, {}, false), 1u);
    EXPECT_EQ(NextInTabOrder(bounds, 1, false), 2u);
    EXPECT_EQ(NextInTabOrder(bounds, {}, true), 0u);
}

TEST(Pointer, DragsAClipWithinItsLimitsOverATarget)
{
    SPlayer player;
    player.LoadFromMemory(Movie(Box(1, {0, 0, 20, 20}, kRed) + Sprite(2, 1, Place(1, 1) + ShowFrame()) +
                                Place(1, 2, {.matrix = At(70, 0), .name = "bin"}) + Place(2, 2) + ShowFrame()));
    PlacedObject& clip = *player.Root().rootObject->FindObject(2);
    player.MouseMove(5, 5, false);
    // The limits allow 0 to 100 pixels across but just 0 to 5 down, so a move by (70, 10) ends at
    // (70, 5). The drop target is the clip below the dragged one at the pointer.
    player.StartDrag(clip, false, {0, 2000, 0, 100});
    player.MouseMove(75, 15, false);
    player.StopDrag();
    player.MouseMove(5, 5, false);
    EXPECT_EQ(clip.placement.matrix, At(70, 5));
    EXPECT_EQ(clip.dropTarget, "/bin");
}

TEST(Pointer, PansAZoomedViewUpToTheMoviesEdge)
{
    SPlayer player;
    player.LoadFromMemory(Movie(Box(1, {0, 0, 10, 10}, kRed) + Place(1, 1) + ShowFrame()));
    // The view shows pixels 20 to 70 of the movie at twice their size. Dragging by 80 window
    // pixels asks for 40 movie pixels, but the view stops after 20 at the movie's edge, where the
    // red box covers 20 window pixels.
    player.SetViewRect(400, 400, 1400, 1400);
    EXPECT_EQ(PixelOf(player, 5, 5), kWhite);
    player.MouseDown(10, 10);
    player.MouseMove(90, 90, true);
    player.MouseUp(90, 90);
    EXPECT_EQ(PixelOf(player, 0, 0), kRed);
    EXPECT_EQ(PixelOf(player, 19, 19), kRed);
    player.SetViewRect(0, 0, 0, 0);
    EXPECT_EQ(PixelOf(player, 19, 19), kWhite);
}

// Releasing ends what the press began: a pan that ends over a button does not also reach the button.
TEST(Pointer, ReleasingAPanLeavesTheButtonsAlone)
{
    SPlayer player;
    player.LoadFromMemory(Movie(ButtonCharacters() + Place(1, 4, {.matrix = At(40, 40)}) + ShowFrame()));
    player.SetViewRect(0, 0, 1000, 1000);
    player.MouseDown(10, 10);
    // The view already lies at the movie's edge, so it stays put, and (90, 90) is movie position
    // (45, 45), inside the button.
    player.MouseMove(90, 90, true);
    player.MouseUp(90, 90);
    EXPECT_EQ(player.Display().TrackedButton(), nullptr);
    player.MouseMove(90, 90, false);
    EXPECT_NE(player.Display().TrackedButton(), nullptr);
}

TEST(NativePlayerWnd, TellsItsWindowWhatChanged)
{
    NativePlayerWnd player;
    QRect updated;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    std::vector<bool> fullScreen;
    player.AttachWindow({[&](const QRect& area) { updated = area; }, [&](Qt::CursorShape shape) { cursor = shape; },
                         [&](bool on) { fullScreen.push_back(on); }},
                        {200, 200});
    player.SetFullScreen(true);
    player.SetFullScreen(false);
    EXPECT_THAT(fullScreen, ElementsAre(true, false));
    player.LoadFromMemory(
        Movie(ButtonCharacters({{kKeyPageUp << 9, {}}}) + Place(1, 4, {.matrix = At(40, 40)}) + ShowFrame()));
    EXPECT_EQ(updated, QRect(0, 0, 200, 200));
    player.Render();
    player.MouseMove(100, 100, false);
    // The movie of 100 pixels fills a window of 200, so the button covers 80 to 120; two more
    // pixels on each side give 78 and a width of 44.
    EXPECT_EQ(updated, QRect(78, 78, 44, 44));
    EXPECT_EQ(cursor, Qt::PointingHandCursor);
    EXPECT_TRUE(player.KeyPress(QKeyEvent(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier)));
}

} // namespace zanvo::testswf
