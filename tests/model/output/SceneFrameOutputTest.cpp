#include "model/output/ExportFixture.h"
#include "platform/Progress.h"
#include "swf/actions/ActionCode.h"

#include <QtEndian>

namespace zanvo {
namespace {

// Writes scenes into generators of their own, as a caller that is not the movie writer does.
class SceneFrameOutput : public ExportFixture {
protected:
    struct Written {
        bool result = false;
        QByteArray movie;
    };

    Written WriteScene(CSceneObj& scene, const FrameRequest& request)
    {
        CSwf swf;
        swf.WriteSignature();
        swf.WriteMovieHeader({0, 0, 4000, 2000}, 12 << 8, 1);
        swf.SelectStream(StreamKind::Frames);
        swf.RecordFrameStart();
        Written written;
        written.result = scene.WriteFrames(swf, request);
        swf.WriteEndTag();
        swf.FinishMovie();
        written.movie = swf.GetMovieBytes();
        return written;
    }

    // A scene as long as its frame events say, without objects.
    void GiveFrames(CSceneObj& scene, int frames)
    {
        scene.SetScriptText(QString("onFrame (%1) { x = 1; }").arg(frames));
        ASSERT_EQ(scene.GetFrameCount(), frames);
    }
};

int CountShapes(const QByteArray& movie)
{
    return CountTags(movie, TagCode::DefineShape) + CountTags(movie, TagCode::DefineShape2) +
           CountTags(movie, TagCode::DefineShape3);
}

} // namespace

TEST_F(SceneFrameOutput, WritesTheFramesAskedForWithTheirShowFramesAndRectangles)
{
    GiveFrames(Scene(), 3);
    Scene().SetBackgroundColor(CColor(0, 128, 0));
    Scene().GetSceneOutput().swfFrame = 5;
    struct Case {
        int frame;
        bool omitLast;
        int showFrames;
        int rectangles;
    };
    const Case cases[] = {
        {kNoFrame, false, 3, 1},
        {kNoFrame, true, 2, 1},
        // Before the scene begins nothing is written, and that is no failure.
        {3, false, 0, 0},
        // The scene's first frame has the rectangle, later ones do not.
        {5, false, 0, 1},
        {7, false, 0, 0},
    };
    for (const auto& [frame, omitLast, showFrames, rectangles] : cases) {
        const Written written = WriteScene(Scene(), {.frame = frame, .omitLastShowFrame = omitLast});
        EXPECT_TRUE(written.result) << frame;
        EXPECT_EQ(CountTags(written.movie, TagCode::ShowFrame), showFrames) << frame << omitLast;
        EXPECT_EQ(CountShapes(written.movie), rectangles) << frame;
    }
}

// What an earlier export left in the objects would otherwise make the square count as written already.
TEST_F(SceneFrameOutput, PreparesItsScriptsUnlessTheMovieHasForThisGenerator)
{
    AddSquare(Scene(), {50, 50});
    SwfExportOptions options = MakeExportOptions(Movie());
    CSwf exported(Movie(), options);
    ASSERT_TRUE(exported.IsMovieReady());
    EXPECT_TRUE(exported.IsExportPrepared());
    EXPECT_FALSE(CSwf().IsExportPrepared());

    EXPECT_EQ(CountShapes(WriteScene(Scene(), {.prepareScripts = false}).movie), 0);
    EXPECT_EQ(CountShapes(WriteScene(Scene(), {}).movie), 1);
}

TEST_F(SceneFrameOutput, CancellingTheProgressKeepsTheFramesWrittenAndTellsSo)
{
    GiveFrames(Scene(), 10);
    // The step before the first frame, and then one after each frame: cancelled after frame 4.
    Recorded().cancelAtStep = 5;
    const QString text = QString("Generating scene %1: 10 frames").arg(Scene().GetName());
    Written written;
    {
        const ProgressScope progress("Generating SWF", true);
        written = WriteScene(Scene(), {});
    }
    EXPECT_FALSE(written.result);
    EXPECT_EQ(CountTags(written.movie, TagCode::ShowFrame), 5);
    EXPECT_EQ(Recorded().LastText(), "Play/export movie stopped");
    ASSERT_EQ(Recorded().progressSteps.size(), 6U);
    EXPECT_EQ(Recorded().progressSteps[0].text, text);
    EXPECT_EQ(Recorded().progressSteps[5].position, ProgressStatus::kMaxPosition * 4 / 10);
}

// Whether a stop is one of the action records.
bool HasStop(QByteArrayView actions)
{
    for (qsizetype at = 0; at < actions.size();) {
        const auto code = static_cast<quint8>(actions[at]);
        if (code == static_cast<quint8>(ActionCode::Stop))
            return true;
        // Records from 0x80 on carry a length.
        at += code < 0x80 || at + 3 > actions.size() ? 1 : 3 + qFromLittleEndian<quint16>(actions.data() + at + 1);
    }
    return false;
}

// The frames, from 0, whose actions stop the movie.
std::vector<int> StopFrames(const QByteArray& movie)
{
    std::vector<int> frames;
    int frame = 0;
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        if (tag.code == TagCode::ShowFrame)
            ++frame;
        else if (tag.code == TagCode::DoAction && HasStop(tag.body))
            frames.push_back(frame);
    });
    return frames;
}

TEST_F(SceneFrameOutput, StopsWhereTheNextSceneWouldBeginOrAtTheEndWhenForced)
{
    const struct {
        int frames;
        int overlap;
        bool stopAtEnd;
        bool background;
        bool forceStop;
        std::vector<int> stops;
    } cases[] = {
        {10, 2, true, false, false, {7}},
        {10, 0, true, false, false, {9}},
        // A scene that ends before the overlap is over has no frame to stop in.
        {3, 5, true, false, false, {}},
        {10, 2, true, true, false, {}},
        {10, 2, false, true, true, {9}},
    };
    for (const auto& [frames, overlap, stopAtEnd, background, forceStop, stops] : cases) {
        Scene().SetScriptText(QString("onFrame (%1) { play(); }").arg(frames));
        Scene().SetOverlap(overlap);
        Scene().SetStopAtEnd(stopAtEnd);
        Scene().SetBackground(background);
        EXPECT_EQ(StopFrames(WriteScene(Scene(), {.forceStop = forceStop}).movie), stops)
            << frames << ' ' << overlap << ' ' << background << ' ' << forceStop;
    }
}

// The generator of its own writes version 5.
TEST_F(SceneFrameOutput, ASceneLabelIsANamedAnchorInEveryVersion)
{
    Scene().SetLabelScene(true);
    Scene().SetAnchor(true);
    QByteArray label;
    ForEachTag(TagsOf(WriteScene(Scene(), {}).movie), [&](const TagView& tag) {
        if (tag.code == TagCode::FrameLabel)
            label = tag.body.toByteArray();
    });
    EXPECT_EQ(label, Scene().GetIdentifierName().toLatin1() + '\0' + '\1');
}

TEST_F(SceneFrameOutput, AClickGoesOnOrBackAsTheSceneStandsInTheMovie)
{
    GiveFrames(Scene(), 3);
    Scene().SetScriptText("onFrame (1) { stop(); }\nonFrame (3) { x = 1; }");
    Scene().SetClickAdvance(true);
    CSceneObj* last = AddNamed<CSceneObj>(Movie(), "Last");
    last->SetScriptText("onFrame (1) { stop(); }\nonFrame (4) { x = 1; }");
    last->SetClickAdvance(true);
    const QString script = last->GetScriptText();
    for (const bool stopAtEnd : {true, false}) {
        last->SetStopAtEnd(stopAtEnd);
        Play();
        ASSERT_EQ(player.Root().currentFrame, 0);
        Click(100, 50);
        Step();
        EXPECT_EQ(player.Root().currentFrame, 3) << "the next scene";
        Click(100, 50);
        Step();
        EXPECT_EQ(player.Root().currentFrame, stopAtEnd ? 6 : 0) << stopAtEnd;
    }
    // The handlers are the output's own; the scene's script does not hold them.
    EXPECT_EQ(last->GetScriptText(), script);
    EXPECT_EQ(last->GetEventList().GetChildCount(), 2);
}

// The link is a string of the script it is compiled from, whatever characters it holds.
TEST_F(SceneFrameOutput, AClickLinkGoesOutAsItStands)
{
    const QString url = R"(page.html?q="a"+b\c);x=1)";
    Scene().SetClickLinkUrl(url);
    Scene().SetClickLinkFrame("_blank");
    const QByteArray movie = Export();
    EXPECT_TRUE(movie.contains(url.toLatin1() + '\0' + "_blank" + '\0'));
    EXPECT_THAT(Recorded().warningLines, testing::IsEmpty());
}

} // namespace zanvo
