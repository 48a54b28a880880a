/*
 * Checks how the FFmpeg module is looked up. One test confirms that a working module is opened
 * from the program's own folder and that later calls get the same object; the other feeds
 * OpenModule entries that must fail and compares the reason it returns with the warning it logs.
 * Both rely on Recorded() for the warnings logged so far.
 */
#include "codecs/ffmpeg/FFmpegLibrary.h"
#include "platform/Modules.h"
#include "support/TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace zanvo {
namespace {

TEST(Modules, TheFFmpegModuleOpensOnceFromBesideTheProgram)
{
    ASSERT_FALSE(ModuleFolders().isEmpty());
    EXPECT_EQ(ModuleFolders().front(), QCoreApplication::applicationDirPath() + u'/');
    const FFmpegLibrary* ffmpeg = FFmpeg();
    ASSERT_NE(ffmpeg, nullptr);
    EXPECT_EQ(FFmpeg(), ffmpeg);
    EXPECT_TRUE(ffmpeg->CanReadVideo());
    EXPECT_TRUE(Recorded().warningLines.isEmpty());
}

TEST(Modules, AModuleThatCannotServeAnswersNullAndSaysWhyOnce)
{
    // The three entries fail at successive stages: no such library file, a library without the
    // named function, and a function whose version is one higher than expected.
    const struct {
        ModuleEntry entry;
        QString reason;
    } cases[] = {
        {{u"zanvo-nonesuch", u"Nonesuch", "ZanvoFFmpegLibrary", FFmpegLibrary::kVersion},
         u"libzanvo-nonesuch.so could not be loaded. It is in none of these folders: "_qs +
             QCoreApplication::applicationDirPath()},
        {{u"zanvo-ffmpeg", u"Nonesuch", "ZanvoNoSuchEntry", FFmpegLibrary::kVersion},
         u"It does not offer ZanvoNoSuchEntry."_qs},
        {{u"zanvo-ffmpeg", u"Nonesuch", "ZanvoFFmpegLibrary", FFmpegLibrary::kVersion + 1},
         u"It belongs to another build of the program."_qs},
    };
    // The module already serves its own version, which must not answer for another.
    ASSERT_NE(FFmpeg(), nullptr);
    for (const auto& [entry, reason] : cases) {
        SCOPED_TRACE(entry.function);
        // Clearing per case lets the count of 1 below refer to this entry alone.
        Recorded().warningLines.clear();
        QString error;
        EXPECT_EQ(OpenModule(entry, &error), nullptr);
        EXPECT_TRUE(error.startsWith(u"Zanvo Studio cannot use Nonesuch: its library "_qs)) << error.toStdString();
        EXPECT_TRUE(error.contains(reason)) << error.toStdString();
        EXPECT_EQ(Recorded().warningLines, QStringList{error});
        // The next use says nothing more, and still gives the reason to whoever asks.
        QString again;
        EXPECT_EQ(OpenModule(entry, &again), nullptr);
        EXPECT_EQ(again, error);
        EXPECT_EQ(Recorded().warningLines.size(), 1);
    }
}

} // namespace
} // namespace zanvo
