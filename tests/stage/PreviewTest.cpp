/*
 * Plays movies in the stage view's own preview and checks what the user would see of it: pixels,
 * play head, traces, focus, zoom and file access. The fixture puts one box with a ten-frame move
 * on the scene; a play command then creates the player that the tests reach through the view.
 * Bytes arrive with StreamChunk, frames advance with StepFrame, and a Poll follows before a test
 * reads the play head or the traces. Trace entries and download settings are shared by the whole
 * process, so the fixture clears the former at its start and resets the latter at its end.
 */
#include "media/ExternalObj.h"
#include "platform/Options.h"
#include "player/VideoFixtures.h"
#include "script/objects/ZSObjectBase.h"
#include "script/objects/ZSValue.h"
#include "stage/ViewFixture.h"
#include "stage/commands/ControlCommandIds.h"
#include "stage/view/PreviewDownload.h"
#include "stage/view/StagePreview.h"
#include "stage/view/StageRuler.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

namespace zanvo {
namespace {

// Stands in for the timeline panel and keeps the last frame it was told to show. The other
// overrides do nothing, so what a test reads from it can only have come through SetPlayHeadFrame.
class PlayHead : public TimelineDisplay {
public:
    bool IsOn(Switch) const override { return false; }
    void SetShowSeconds(bool) override {}
    void SetShowWaveforms(bool) override {}
    void SetShowSceneOverlaps(bool) override {}
    void SetShowFrameLabels(bool) override {}
    Scale GetScale() const override { return {}; }
    void SetScale(double, double) override {}
    void SetPlayHeadFrame(int shown) override { frame = shown; }

    // Starts at the same value that stopping the movie is expected to report, so a test must see a
    // real frame in between for that check to mean anything.
    int frame = kNoFrame;
};

class Preview : public ViewFixture {
protected:
    Preview()
    {
        // Registered before any movie can play, so that the first frame reported is not lost.
        workspace.SetTimelineDisplay(&playHead);
        // The box spans 100 to 140, so its centre is at (120, 120). The move covers frames 0 to 9
        // and ends with the centre at (320, 120), given in twips, 20 to a pixel.
        AddMoveTo(*AddBoxAt({100, 100, 40, 40}), 0, 10, {320 * 20, 120 * 20});
        // Entries left by an earlier test would otherwise turn up in Traced.
        ClearTraceOutput();
    }
    ~Preview() override
    {
        // The movie ends while the play head is still registered. After that the workspace must
        // let go of the play head, which is a member of this fixture and is destroyed as soon as
        // this body is done.
        Movie().EndDirectEditing();
        workspace.SetTimelineDisplay(nullptr);
        // Speed and pause outlive the view, so a test that chose the modem would slow down every
        // later one without this.
        GetPreviewDownload() = {};
    }

    // Dereferences without a check, so a test calls it only after a play command or after waiting
    // for IsPreviewing.
    StagePreview& Player() { return *View().GetPreview(); }
    // Without a limit the line delivers all that is left at its first tick.
    bool Play(CommandId id)
    {
        if (!RunCommand(id))
            return false;
        // Stands for one tick of the line, so a test need not run the event loop. With a slow
        // speed set, one chunk need not complete the movie, and Play then returns false.
        Player().StreamChunk();
        return Player().Control().IsMovieComplete();
    }
    // Steps the frames directly and polls once at the end, so the play head shows the last of them
    // and not those in between. A test that wants to see each frame calls Step(1) in a loop.
    void Step(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
            Player().Control().StepFrame();
        Player().Poll();
    }
    static QStringList Traced()
    {
        // Trimming drops the line ends, so the tests can compare plain text.
        QStringList lines;
        for (const TraceEntry& entry : GetTraceEntries())
            lines << entry.text.trimmed();
        return lines;
    }

    PlayHead playHead;
};

TEST_F(Preview, PlaysInPlaceWithThePlayHeadAndTraces)
{
    // Frame 3 makes both a trace and an fscommand. The list expected below has the fscommand's
    // line first, though the script traces first.
    Scene().SetScriptText("onFrame (3) { trace(\"third\"); fscommand(\"quit\", \"\"); }");
    // With the magnifier chosen, a click that reached the tool would change the zoom from 1.5. The
    // click further down must go to the movie and leave it.
    workspace.SetCurrentTool(ToolId::Zoom);
    ShowAt(1.5);
    // The movie goes to the player from memory: a temporary folder that cannot be used does not matter.
    const std::optional<QByteArray> oldTemp =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    qputenv("TMPDIR", "/nonexistent/temporary");
    // The result is kept and checked after the variable is restored: a failing ASSERT leaves the
    // test at once, and later tests would then run with the unusable folder.
    const bool played = RunCommand(ID_PLAY_MOVIE);
    oldTemp ? qputenv("TMPDIR", *oldTemp) : qunsetenv("TMPDIR");
    ASSERT_TRUE(played);
    ASSERT_TRUE(View().IsPreviewing());
    EXPECT_TRUE(IsChecked(ID_PLAY_MOVIE));
    // The first bytes go at once, and the rest with the line's first tick.
    EXPECT_FALSE(Player().Control().IsMovieComplete());
    EXPECT_TRUE(GetPreviewDownload().downloading);
    Player().StreamChunk();
    EXPECT_TRUE(Player().Control().IsMovieComplete());
    EXPECT_FALSE(GetPreviewDownload().downloading);
    // Nine steps lead to frame 9, the last of the move. The box's centre is then at 320 and its
    // left edge at 300, so 302 is red and 298 still white.
    Step(9);
    EXPECT_EQ(playHead.frame, 9);
    EXPECT_EQ(ColorAt({302, 102}), Qt::red);
    EXPECT_EQ(ColorAt({298, 102}), Qt::white);
    EXPECT_EQ(Traced(), QStringList({"FSCOMMAND cmd=\"quit\" arg=\"\"", "third"}));

    Click({320, 120});
    EXPECT_EQ(View().GetZoom(), 1.5);
    // Stopping takes the play head away, leaves the chosen tool as it was and shows the stage
    // again with the box at its place before the move.
    ASSERT_TRUE(RunCommand(ID_PLAY_STOP));
    EXPECT_EQ(playHead.frame, kNoFrame);
    EXPECT_EQ(workspace.GetCurrentToolId(), ToolId::Zoom);
    EXPECT_EQ(ColorAt({120, 120}), Qt::red);
}

TEST_F(Preview, TheWheelOverTheRulersTurnsInTheMovieAndAClickThereMakesAGuide)
{
    SwfExportSettings settings = Movie().GetSwfSettings();
    settings.version = 7;
    Movie().SetSwfSettings(settings);
    Scene().SetScriptText("onFrame (1) { var wheel = new Object(); wheel.onMouseWheel = function(delta) { "
                          "trace(\"wheel \" + delta); }; Mouse.addListener(wheel); }");
    ASSERT_TRUE(Play(ID_PLAY_MOVIE));
    // The script of frame 1 must have added its listener before the wheel turns.
    Step(2);
    StageRuler* ruler = View().findChild<StageRuler*>();
    ASSERT_TRUE(ruler && ruler->isVisible());
    // A sunken edge goes round the playing movie, its rulers inside it; it goes when the movie stops.
    const int edge = View().frameWidth();
    EXPECT_GT(edge, 0);
    // Checks the distance of the horizontal ruler from the top and of the vertical one from the
    // left, which is the frame's width while playing and 0 afterwards.
    const auto rulersStandAt = [&](int inset) {
        EXPECT_EQ(View().GetRuler(Qt::Horizontal).geometry().top(), inset);
        EXPECT_EQ(View().GetRuler(Qt::Vertical).geometry().left(), inset);
    };
    rulersStandAt(edge);
    // An angle of 120 is one notch of a wheel in Qt, and the movie's listener hears it as 3. The
    // event is sent to the ruler, not to the player.
    QWheelEvent turn({5, 5}, ruler->mapToGlobal(QPointF(5, 5)), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase,
                     false);
    QApplication::sendEvent(ruler, &turn);
    Player().Poll();
    EXPECT_EQ(Traced(), QStringList({"wheel 3"}));

    // A click on a ruler still makes a guide; a drag from it into the movie makes none while the movie has the pointer.
    const auto sendTo = [](QWidget& target, QEvent::Type type, QPoint point, Qt::MouseButtons buttons) {
        // Points are in the ruler's own coordinates, and the event goes straight to the given
        // widget, so the widget sees a drag even where the pointer has left its area.
        QMouseEvent event(type, point, target.mapToGlobal(point), Qt::LeftButton, buttons, {});
        QApplication::sendEvent(&target, &event);
    };
    StageRuler& left = View().GetRuler(Qt::Vertical);
    sendTo(left, QEvent::MouseButtonPress, {5, 120}, Qt::LeftButton);
    sendTo(left, QEvent::MouseButtonRelease, {5, 120}, {});
    ASSERT_EQ(Movie().GetGuideCount(false), 1);
    // The click at height 120 on the vertical ruler makes a horizontal guide.
    EXPECT_TRUE(Movie().GetGuide(0, false)->horizontal);
    sendTo(left, QEvent::MouseButtonPress, {5, 160}, Qt::LeftButton);
    // At x = 200 the pointer is far outside the ruler and over the movie; the count stays at the
    // one guide made by the click.
    sendTo(left, QEvent::MouseMove, {200, 160}, Qt::LeftButton);
    EXPECT_EQ(Movie().GetGuideCount(false), 1);
    sendTo(left, QEvent::MouseButtonRelease, {200, 160}, {});

    ASSERT_TRUE(RunCommand(ID_PLAY_STOP));
    EXPECT_EQ(View().frameWidth(), 0);
    rulersStandAt(0);
}

TEST_F(Preview, ThePageParametersOfTheMovieSetUpThePlayer)
{
    // These are the values without any parameters: the menu is on, and quality and window mode are
    // empty.
    EXPECT_TRUE(View().GetMovieMenuProperty());
    EXPECT_EQ(View().GetMovieQualityProperty(), "");
    EXPECT_EQ(View().GetMovieWModeProperty(), "");
    // The page's parameters, as an HTML template defines them.
    const auto parameters = Movie().GetExportSettingsObj().GetParameterValues();
    // The view's getters follow the values at once, without an export or a new start in between.
    parameters->SetProperty("menu", false);
    parameters->SetProperty("quality", u"low"_qs);
    parameters->SetProperty("wmode", u"transparent"_qs);
    EXPECT_FALSE(View().GetMovieMenuProperty());
    EXPECT_EQ(View().GetMovieQualityProperty(), "low");
    EXPECT_EQ(View().GetMovieWModeProperty(), "transparent");
    ASSERT_TRUE(RunCommand(ID_PLAY_MOVIE));
    EXPECT_FALSE(Player().Control().GetMenu());
}

TEST_F(Preview, AnEffectRepeatsItsOwnFrames)
{
    AddMoveTo(Child(0), 10, 5, {0, 0});
    // An effect has to be selected before it can be played. Position 1 is the effect added here;
    // position 0 is the fixture's move.
    EXPECT_FALSE(IsEnabled(ID_PLAY_EFFECT));
    Child(0).SelectEffectPosition(1);
    ASSERT_TRUE(Play(ID_PLAY_EFFECT));
    QSet<int> frames;
    // Twelve steps go through the five frames 10 to 14 more than twice, so a player that ran past
    // the effect, or back to frame 0, would add other frames to the set.
    for (int frame = 0; frame < 12; ++frame) {
        Step(1);
        frames << playHead.frame;
    }
    EXPECT_EQ(frames, QSet<int>({10, 11, 12, 13, 14}));
}

TEST_F(Preview, ASlowLineDeliversTheMovieInChunks)
{
    // The 199 extra boxes, each of another size, make the file longer than three chunks, so it is
    // still under way after two ticks.
    for (int box = 1; box < 200; ++box)
        AddBoxAt({box, box, box, 10});
    PreviewDownload& download = GetPreviewDownload();
    download.speed = PreviewDownload::Speed::Modem;
    RunCommand(ID_PLAY_MOVIE);
    const SWFStreamer& streamer = Player().GetStreamer();
    ASSERT_GT(streamer.GetSize(), 3 * 1448);
    // Starting alone hands over the first 16 bytes; the chunks count from there.
    EXPECT_EQ(streamer.GetPosition(), 16);
    EXPECT_TRUE(download.downloading);
    // 56.6 units of 1024 bits a second, in 200 ms.
    Player().StreamChunk();
    // 56.6 * 1024 / 8 is 7244.8 bytes a second, and 0.2 seconds of that are 1448.96, cut down to
    // 1448.
    EXPECT_EQ(streamer.GetPosition(), 16 + 1448);
    // The bytes that have arrived do not yet make a first frame.
    EXPECT_EQ(Player().Control().GetFrameNum(), kNoFrame);

    // A tick during a pause sends nothing, and the one after it sends a single chunk: the missed
    // tick is not made up for.
    download.paused = true;
    Player().StreamChunk();
    EXPECT_EQ(streamer.GetPosition(), 16 + 1448);
    download.paused = false;
    Player().StreamChunk();
    EXPECT_EQ(streamer.GetPosition(), 16 + 2 * 1448);
    // The share is the one reached before the tick.
    EXPECT_EQ(download.loadedShare, (16 + 1448) * 1000 / streamer.GetSize());
    EXPECT_TRUE(download.downloading);

    // The speed is read at each tick, so a change takes effect in the middle of a download, and
    // the rest arrives in one.
    download.speed = PreviewDownload::Speed::Broadband3072;
    Player().StreamChunk();
    EXPECT_FALSE(download.downloading);
    EXPECT_TRUE(Player().Control().IsMovieComplete());
}

TEST_F(Preview, AnEditStartsItAnewAndAToolEndsIt)
{
    View().SetZoomKeepingCentre(50);
    RunCommand(ID_PLAY_TIMELINE);
    EXPECT_EQ(View().GetZoom(), 10);
    // The request for 50 was cut down to 10, and the user was told once.
    EXPECT_EQ(Recorded().messages.size(), 1);
    // Nor does a playing movie zoom any further.
    View().SetZoomKeepingCentre(50);
    EXPECT_EQ(View().GetZoom(), 10);
    ShowAt(1);

    // The edit ends the running preview, and the new one starts from the event loop, hence the
    // waiting. No StreamChunk is called by hand here, so the line's own ticks must deliver the
    // movie.
    AddBoxAt({400, 300, 40, 40});
    EXPECT_TRUE(QTest::qWaitFor([&] { return View().IsPreviewing(); }));
    EXPECT_TRUE(IsChecked(ID_PLAY_TIMELINE));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Player().Control().IsMovieComplete(); }));
    EXPECT_EQ(ColorAt({420, 320}), Qt::red);

    workspace.SetSelectMode(SelectMode::Selection);
    // The end is looked for only after pending events have run.
    QApplication::processEvents();
    EXPECT_FALSE(View().IsPreviewing());
}

TEST_F(Preview, TheScrollBarsComeBackAsSoonAsItEndsThoughInABatch)
{
    ASSERT_TRUE(RunCommand(ID_PLAY_TIMELINE));
    const QScrollBar& bar = *View().horizontalScrollBar();
    EXPECT_EQ(std::pair(bar.minimum(), bar.maximum()), std::pair(0, 0));
    // The batch is held open until the test ends, so the scroll bars must be restored without
    // waiting for the document's collected updates.
    const CDocUpdateBatch batch(&document);
    Movie().EndDirectEditing();
    ASSERT_FALSE(View().IsPreviewing());
    EXPECT_LT(bar.minimum(), bar.maximum());
    // The range was 0 to 0 during playing, so -50 shows that the position has come back as well as
    // the range.
    EXPECT_EQ(bar.value(), -50);
}

TEST_F(Preview, NoStageMenuOpensWhileItPlays)
{
    ASSERT_TRUE(RunCommand(ID_PLAY_TIMELINE));
    bool opened = false;
    // Queued before each event: an opened menu runs an event loop of its own, in which the zero
    // timer fires, notes the popup and closes it. Without that an unwanted menu would block the
    // test instead of failing it. If no menu opens, the timers fire in processEvents, while the
    // captured flag still exists.
    const auto closeAnyMenu = [&] {
        QTimer::singleShot(0, qApp, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = true;
                popup->close();
            }
        });
    };
    closeAnyMenu();
    QContextMenuEvent key(QContextMenuEvent::Keyboard, {}, {}, {});
    QApplication::sendEvent(&View(), &key);
    closeAnyMenu();
    SendMouse(QEvent::MouseButtonPress, {120, 120}, Qt::RightButton);
    SendMouse(QEvent::MouseButtonRelease, {120, 120}, Qt::RightButton);
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(View().IsPreviewing());
}

TEST_F(Preview, ZoomAdjustedToTheLayoutStaysWithinThePlayersLimit)
{
    RunCommand(ID_PLAY_TIMELINE);
    ASSERT_TRUE(View().IsPreviewing());
    // A stored view of a few pixels would be fitted at far more than 1000 %.
    Movie().SetVisibleRect({0, 0, 100, 100});
    // The next call is a toggle, so it turns the fitting on only if it was off.
    ASSERT_FALSE(View().IsOn(StageView::Switch::AutoAdjustZoom));
    View().ToggleAutoAdjustZoomPan();
    EXPECT_EQ(View().GetZoom(), 10);
    View().ToggleAutoAdjustZoomPan();
}

TEST_F(Preview, AFieldThatMadeTheEditKeepsTheKeysWhenItStartsAnew)
{
    // A child of the view's window, so that the focus can pass between the field and the movie.
    auto* field = new QLineEdit(View().window());
    field->show();
    RunCommand(ID_PLAY_TIMELINE);
    EXPECT_TRUE(Player().hasFocus());

    // The edit is made while the field has the focus, as when a value typed in a panel changes the
    // movie. The new start must then not take the focus.
    field->setFocus();
    AddBoxAt({400, 300, 40, 40});
    ASSERT_TRUE(QTest::qWaitFor([&] { return View().IsPreviewing(); }));
    EXPECT_TRUE(field->hasFocus());

    // Only once: a later start gives the keys to the movie again.
    RunCommand(ID_PLAY_TIMELINE);
    EXPECT_TRUE(Player().hasFocus());
    delete field;
}

// The program's shortcuts would act on the stage's selection under the movie.
TEST_F(Preview, TheMovieTakesTheKeysWhileItHasTheFocus)
{
    // With the box selected and a known text on the clipboard, a delete, cut, copy or paste that
    // reached the program would leave a visible change.
    Scene().SelectChildObject(&Child(0));
    QGuiApplication::clipboard()->setText(u"kept"_qs);
    ASSERT_TRUE(Play(ID_PLAY_MOVIE));
    const StagePreview* player = &Player();
    ASSERT_TRUE(player->hasFocus());
    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_Delete), Qt::CTRL | Qt::Key_X, Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_V,
          Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::ALT | Qt::Key_Return}) {
        QTest::keyClick(&Player(), key.key(), key.keyboardModifiers());
        QApplication::processEvents();
        // Comparing the address also catches a shortcut that ended the preview or started another
        // one.
        ASSERT_EQ(View().GetPreview(), player) << key.toCombined();
    }
    EXPECT_NE(Scene().GetSymbolAtPosition(0), nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

TEST_F(Preview, CallsOfTheContainerCarryTraces)
{
    RunCommand(ID_PLAY_MOVIE);
    const ControlEvents& events = Player().Control().events;
    // The name is matched in either case, the text's entities are decoded, and a false element is
    // traced as its name. The call to another function leaves no line, so four calls give three
    // lines.
    events.flashCall("<invoke name=\"_SWFTRC\"><arguments><string>a &quot;b&quot;</string></arguments></invoke>");
    events.flashCall("<invoke name=\"_swftrc\"><arguments><false/></arguments></invoke>");
    events.flashCall("<invoke name=\"other\"><arguments><number>1</number></arguments></invoke>");
    events.fsCommand("_swftrc561266724", "&quot;c");
    EXPECT_EQ(Traced(), QStringList({"a \"b\"", "false", "\"c"}));
}

TEST_F(Preview, TheMovieReadsOnlyTheFilesOfItsFolders)
{
    // Makes the test's own work folder the one that the movie is played from; outside.txt lies one
    // level above it.
    SetOptionTmpMode(FolderKind::UserWorking);
    SetOptionTmpFolder(TestPath("work"));
    MakeTestFile("work/own.txt", "own=yes");
    MakeTestFile("outside.txt", "outside=yes");
    Scene().SetScriptText("onFrame (1) { loadVariables(\"own.txt\"); loadVariables(\"../outside.txt\"); }\n"
                          "onFrame (3) { trace(own); trace(outside); }");
    // The variables are asked for in frame 1 and traced in frame 3, which leaves the loads time to
    // finish.
    ASSERT_TRUE(Play(ID_PLAY_MOVIE));
    Step(4);
    const QStringList traced = Traced();
    EXPECT_TRUE(traced.contains("yes")) << qPrintable(traced.join(u'|'));
    EXPECT_TRUE(traced.filter("Cannot load '../outside.txt'").size() == 1) << qPrintable(traced.join(u'|'));
    EXPECT_FALSE(traced.filter("outside the movie's folder").isEmpty());
    // A second "yes" would mean that the file outside had been read too.
    EXPECT_EQ(traced.count("yes"), 1);
}

// An author's videos lie beside the saved movie or in the folder where the editor tests it.
TEST_F(Preview, ExternalVideosBesideTheSavedMovieAndInTheTestFolderPlay)
{
    SetOptionTmpMode(FolderKind::UserWorking);
    SetOptionTmpFolder(TestPath("work"));
    QDir().mkpath(TestPath("work"));
    QDir().mkpath(TestPath("saved"));
    SwfExportSettings settings = Movie().GetSwfSettings();
    // Playing FLV files from outside the movie needs version 7 of the player.
    settings.version = 7;
    Movie().SetSwfSettings(settings);
    // Saved before the objects get their paths, so the movie has a folder of its own, different
    // from the test folder.
    ASSERT_TRUE(Movie().GetDocument()->OnSaveDocument(TestPath("saved/movie.zvo")));
    for (const auto& [path, left] :
         {std::pair{testswf::MakeFlv("saved/beside.flv"), 0}, {testswf::MakeFlv("work/tested.flv"), 200}}) {
        // Each object is inserted in front, so the one made last, tested.flv, ends up as Child(0).
        // The two stand at x = 0 and x = 200, both at height 300.
        auto external = std::make_unique<CExternalObj>(&Scene());
        external->SetUrlFromPath(path);
        external->SetPosition(CDoublePoint(left, 300).Scaled(kTwipsPerPixel));
        Scene().InsertChildFirst(std::move(external));
    }
    // The address is the bare file name although the file is not beside the saved movie, so the
    // player has to look in the test folder as well.
    ASSERT_EQ(static_cast<const CExternalObj&>(Child(0)).GetUrl(), "tested.flv");
    ASSERT_TRUE(Play(ID_PLAY_MOVIE));
    Step(1);
    EXPECT_EQ(ColorAt({40, 330}), Qt::red);
    EXPECT_EQ(ColorAt({240, 330}), Qt::red);
    // A video that could not be found would have left a message here.
    EXPECT_EQ(Traced(), QStringList());
}

} // namespace
} // namespace zanvo
