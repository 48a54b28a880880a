#include "producer/JobStream.h"
#include "producer/image/ImageBuffer.h"
#include "producer/project/Chapter.h"
#include "producer/project/ChapterItem.h"
#include "producer/project/DVDButton.h"
#include "producer/project/ProducerProject.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QImage>

namespace zanvo {
namespace {

struct ButtonKeys {
    int key;
    float x1, y1, x2, y2;
    int type = 0;
};

// An NTSC 4:3 DVD menu of a 600 x 400 picture, fitted to the safe area when `resize` is 1, with the default margins
// and the given buttons.
std::unique_ptr<CProducerProject> MenuProject(std::vector<ButtonKeys> buttons, int resize = 0)
{
    QDir().mkpath(TestPath(u"work"_qs));
    const QString picture = TestPath(u"menu.png"_qs);
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.save(picture);
    JobStream job;
    job.Start()
        .String(u"TemporaryPath", TestPath(u"work"_qs))
        .Int(u"OutputFormat", 4)
        .Int(u"DVDPAL", 0)
        .Int(u"DVDMode", 0)
        .Int(u"SafetyMarginTop", 35)
        .Int(u"SafetyMarginLeft", 30)
        .Int(u"SafetyMarginBottom", 35)
        .Int(u"SafetyMarginRight", 30)
        .Int(u"NumChapters", 1);
    job.Start()
        .Int(u"NumItems", 1)
        .Int(u"Type", 0)
        .Start()
        .Start()
        .String(u"BitmapPath", picture)
        .Int(u"Resize", resize)
        .End()
        .End();
    job.Int(u"NumInteractivities", int(buttons.size()));
    for (const ButtonKeys& b : buttons)
        job.Start()
            .Int(u"KeyID", b.key)
            .Int(u"DVDButtonType", b.type)
            .Float(u"DVDButtonX1", b.x1)
            .Float(u"DVDButtonY1", b.y1)
            .Float(u"DVDButtonX2", b.x2)
            .Float(u"DVDButtonY2", b.y2)
            .End();
    job.End().End();
    auto project = std::make_unique<CProducerProject>();
    EXPECT_TRUE(project->LoadData(job.Bytes(), nullptr, 0));
    return project;
}

TEST(ButtonLayout, RectangleIsCentredInTheSafeAreaAndNeighboursAreFoundByTheGapAlone)
{
    const auto project =
        MenuProject({{10, 10.6f, 10, 30, 20}, {11, 50, 10, 70, 20}, {12, 50, 90, 70, 95}, {1, 0, 0, 5, 5}});
    CChapter* chapter = project->GetChapterAt(0);
    ASSERT_EQ(chapter->GetItemAt(0)->GetType(), ChapterItemType::Image);
    const CDVDButton* first = chapter->FindButtonByKeyID(10);
    int left = 0, top = 0, right = 0, bottom = 0;
    project->GetButtonRect(chapter, first, left, top, right, bottom);
    // 63 in the picture, 30 of centring in the 660-wide safe area and 30 of margin.
    EXPECT_EQ(left, 123);
    EXPECT_EQ(top, 40 + 35 + 35);
    EXPECT_EQ(right, 180 + 30 + 30);
    EXPECT_EQ(bottom, 80 + 35 + 35);
    EXPECT_EQ(project->FindAdjacentButton(chapter, first, 3), 1);
    EXPECT_EQ(project->FindAdjacentButton(chapter, first, 1), 2);
    // Nothing to its left, and the key-1 button below 10 does not count.
    EXPECT_EQ(project->FindAdjacentButton(chapter, first, 2), 0);
    // Both buttons above lie at the same gap: the earlier one wins, however far across it lies.
    EXPECT_EQ(project->FindAdjacentButton(chapter, chapter->FindButtonByKeyID(12), 0), 0);
}

TEST(ButtonLayout, NtscMaskSqueezesRowsAsTheEncodedPictureDoes)
{
    // A button near the bottom of the 540-row frame lies below row 479 and must still reach the 480-row mask.
    const auto project = MenuProject({{10, 10, 95, 30, 99}}, 1);
    CChapter* chapter = project->GetChapterAt(0);
    const QString path = TestPath(u"mask.bmp"_qs);
    ASSERT_TRUE(project->SaveMenuButtonMask(chapter, path));
    const QImage mask(path);
    ASSERT_EQ(mask.size(), QSize(720, 480));
    int left = 0, top = 0, right = 0, bottom = 0;
    project->GetButtonRect(chapter, chapter->FindButtonByKeyID(10), left, top, right, bottom);
    ASSERT_GT(bottom, 479);
    EXPECT_EQ(mask.pixel(left + 1, int(bottom * 0.8888889f) - 1) & 0xFFFFFF, 0u);
}

TEST(ButtonLayout, PatternIsReducedToBlackOnWhiteUnlessItHasTwoColours)
{
    QImage three(4, 1, QImage::Format_RGB32);
    three.setPixel(0, 0, qRgb(255, 255, 255));
    three.setPixel(1, 0, qRgb(128, 128, 128));
    three.setPixel(2, 0, qRgb(255, 0, 0));
    three.setPixel(3, 0, qRgb(255, 255, 255));
    three.save(TestPath(u"three.png"_qs));
    CDVDButton button(nullptr, 12, 0);
    bool twoColour = true;
    ASSERT_TRUE(button.LoadPattern(TestPath(u"three.png"_qs), twoColour));
    EXPECT_FALSE(twoColour);
    EXPECT_EQ(button.GetPatternWidth(), 4);
    EXPECT_FALSE(button.LoadPattern(TestPath(u"missing.png"_qs), twoColour));
    EXPECT_EQ(button.GetPatternWidth(), 0);
}

} // namespace
} // namespace zanvo
