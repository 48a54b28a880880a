#include "producer/dialog/ProducerDlg.h"
#include "producer/OutputFixtures.h"
#include "producer/controls/ImagePreview.h"

namespace zanvo {
namespace {

JobStream ImageKeys(int width, int height)
{
    return JobStream()
        .Int(u"OutputFormat", 0)
        .String(u"ImageOutputFolder", TestPath(u"out"_qs))
        .Int(u"ImagesWidth", width)
        .Int(u"ImagesHeight", height);
}

// The preview of a movie larger than the screen is reduced, in its proportions, until the window fits; a smaller
// movie is previewed at its own size.
TEST(ProducerDlg, TheWindowOfALargeMovieFitsOnTheScreen)
{
    const QRect screen(0, 0, 1366, 768);
    struct Case {
        QSize movie;
        bool reduced;
    };
    for (const Case& c : {Case{{1280, 720}, true}, Case{{2000, 600}, true}, Case{{400, 300}, false}}) {
        const auto project = OutputProject(ImageKeys(c.movie.width(), c.movie.height()));
        CProducerDlg dialog(nullptr, *project, false, nullptr, 0, {});
        dialog.FitToScreen(screen);
        const QSize preview = dialog.findChild<CImagePreview*>()->size();
        EXPECT_LE(dialog.width(), screen.width() - 16) << c.movie.width();
        EXPECT_LE(dialog.height(), screen.height() - 48) << c.movie.width();
        if (c.reduced) {
            EXPECT_LT(preview.width(), c.movie.width());
            EXPECT_NEAR(double(preview.width()) / preview.height(), double(c.movie.width()) / c.movie.height(), 0.02);
        } else {
            EXPECT_EQ(preview, c.movie);
        }
    }
}

} // namespace
} // namespace zanvo
