#include "app/FrameFixture.h"
#include "app/documents/FileLists.h"

#include <QApplication>
#include <QDir>

#include <malloc.h>

namespace zanvo {
namespace {

// What the program holds on the heap, as malloc counts it: unlike resident memory, it does not depend on how
// freed memory is kept or given back.
double LiveHeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

using MemoryTest = FrameFixture;

TEST_F(MemoryTest, OpeningAndClosingAMovieTwoHundredTimesLeavesMemoryFlat)
{
    const QStringList samples = QDir(GetSamplesFolder()).entryList({u"*.zvo"_qs}, QDir::Files, QDir::Name);
    ASSERT_FALSE(samples.isEmpty()) << "no sample movies in " << GetSamplesFolder().toStdString();
    const QString path = GetSamplesFolder() + samples.back();
    double open = 0;
    const auto openAndClose = [&] {
        CZanvoDoc* movie = Documents().OpenDocumentFile(path);
        ASSERT_NE(movie, nullptr);
        QApplication::processEvents();
        open = LiveHeapBytes();
        ASSERT_TRUE(Documents().CloseDocument(*movie));
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The test's own record of the progress shown would grow with every load.
        Recorded().progressSteps.clear();
        Recorded().progressCaptions.clear();
    };

    // The first rounds fill what is kept for later: caches, the lists of recent files, panels built on first use.
    constexpr int kWarmUp = 20;
    constexpr int kRounds = 200;
    for (int round = 0; round < kWarmUp; ++round)
        openAndClose();
    const double warm = LiveHeapBytes();
    const double movie = open - warm;
    for (int round = kWarmUp; round < kRounds; ++round)
        openAndClose();
    const double growth = LiveHeapBytes() - warm;

    // Under the sanitizers malloc is theirs and counts nothing; LeakSanitizer reports what was never freed.
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
    GTEST_SKIP() << "the heap is counted without the sanitizers";
#endif
    // Anything left behind by each round would add up to a good part of a movie over the 180 rounds.
    EXPECT_GT(movie, 0);
    EXPECT_LT(growth, std::max(movie / 10, 512.0 * 1024))
        << "grew by " << growth / 1024 << " KB over " << kRounds - kWarmUp << " rounds; an open movie holds "
        << movie / 1024 << " KB";
}

} // namespace
} // namespace zanvo
