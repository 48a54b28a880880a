#include "app/FrameFixture.h"
#include "exchange/ProducerExport.h"
#include "model/symbol/StageFixture.h"

namespace zanvo {
namespace {

// The producer library leaves work queued with Qt after its window has closed, so it stays loaded once it has been.
TEST_F(FrameFixture, TheProgramOutlivesAnAbandonedProducerRun)
{
    CDocObj& movie = *Documents().NewDocument()->GetDocObj();
    AddBox(*movie.GetCurrentScene(), {0, 0, 400, 400});
    for (int run = 0; run < 2; ++run) {
        WhenOpened([](QWidget&) {});
        ProduceMovie(movie, ProducerExportKind::Gif, TestPath(u"abandoned.gif"_qs), frame.get());
        QTest::qWait(300);
    }
    EXPECT_TRUE(frame->isVisible());
}

} // namespace
} // namespace zanvo
