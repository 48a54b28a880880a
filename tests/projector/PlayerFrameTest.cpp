#include "projector/PlayerFrame.h"

#include "support/TestSupport.h"

#include <QFile>

namespace zanvo {
namespace {

TEST(PlayerFrame, AFileThatCannotBeOpenedSaysWhy)
{
    PlayerFrame frame(PlayerFrame::Kind::Player);
    const QString missing = TestPath("missing.swf");
    EXPECT_FALSE(frame.OpenFile(missing));
    EXPECT_TRUE(Recorded().LastText().contains(missing)) << Recorded().LastText().toStdString();
    EXPECT_TRUE(Recorded().LastText().contains(qt_error_string(ENOENT))) << Recorded().LastText().toStdString();

    // A file that is there but holds no movie is named as such.
    const QString text = MakeTestFile("notes.swf", "not a movie");
    EXPECT_FALSE(frame.OpenFile(text));
    EXPECT_EQ(Recorded().LastText(), u"'%1' is no movie that this player can play."_qs.arg(text));
    EXPECT_FALSE(frame.OpenFile(TestPath()));
    EXPECT_EQ(Recorded().LastText(), u"'%1' is no movie that this player can play."_qs.arg(TestPath()));
}

} // namespace
} // namespace zanvo
