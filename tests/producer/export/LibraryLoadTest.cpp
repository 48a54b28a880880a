/*
 * Loads the built shared library from disk and calls it solely through symbols resolved by name.
 * The fixture loads it before each test and unloads it afterwards, so a resolved function pointer
 * is good only within its own test. The addresses are cast to the declared entry types and called
 * to check return codes, output pointers, the process's SIGSEGV handler and the cdrdao command
 * lines that result.
 */
#include "producer/JobStream.h"
#include "producer/OutputFixtures.h"
#include "producer/disc/CdRecorders.h"
#include "producer/export/ReelsmithExports.h"
#include "producer/project/ProducerProject.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QLibrary>

#include <csignal>

#include <dlfcn.h>

namespace zanvo {
namespace {

// The library as the program finds it: by name, beside the program.
class LoadedLibrary : public testing::Test {
protected:
    void SetUp() override
    {
        // The full path is given, so the loader's search path cannot pick another copy. A failed
        // assertion here keeps the test body from running with null entries.
        m_library.setFileName(QCoreApplication::applicationDirPath() + u'/' + kProducerLibraryName.toString());
        ASSERT_TRUE(m_library.load()) << m_library.errorString().toStdString();
    }
    void TearDown() override { m_library.unload(); }

    QLibrary m_library;
};

TEST_F(LoadedLibrary, ExportsItsEntriesByName)
{
    EXPECT_NE(m_library.resolve(kExportMovieEntry), nullptr);
    EXPECT_NE(m_library.resolve(kVerifyDocEntry), nullptr);
    for (const char* entry : {kCallCdrdaoEntry, kIsCdrEmptyEntry, kGetAvailCdrEntry})
        EXPECT_NE(m_library.resolve(entry), nullptr) << entry;
    // Nothing of what the library is built from is visible to the program.
    EXPECT_EQ(m_library.resolve("_ZN5zanvo16CProducerProject5ResetEv"), nullptr);
}

TEST_F(LoadedLibrary, AJobThatCannotBeReadEndsTheExportAsAFailure)
{
    const auto exportMovie = reinterpret_cast<ExportMovieEntry>(m_library.resolve(kExportMovieEntry));
    ASSERT_NE(exportMovie, nullptr);
    // The job announces one chapter and then stops, so the reader runs out of data inside the
    // chapter list.
    const QString broken = MakeTestFile(u"ReelsmithXML.xml"_qs, JobStream().Start().Int(u"NumChapters", 1).Bytes());
    const QString binary = TestPath(u"timings.bin"_qs);
    const QString* result = nullptr;
    EXPECT_EQ(exportMovie(broken, nullptr, 0, &result, &binary, nullptr, 0, TestPath()), 0);
    // A failed export still hands back a text, an empty one, and leaves the binary file uncreated.
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isEmpty());
    EXPECT_FALSE(QFile::exists(binary));
    // The output pointers may be null too; the failure then shows in the return value alone.
    EXPECT_EQ(exportMovie(TestPath(u"absent.xml"_qs), nullptr, 0, nullptr, nullptr, nullptr, 0, {}), 0);
}

// The library stays loaded after an export, so it must not take the program's faults for its own.
TEST_F(LoadedLibrary, FaultsAreTheLibrarysToReportOnlyWhileAnExportRuns)
{
    // With a null new action, sigaction is a plain query. The default handler is a null pointer
    // and gives an empty name; otherwise dladdr tells which loaded file holds the handler's code.
    const auto handlerFile = [] {
        struct sigaction action = {};
        sigaction(SIGSEGV, nullptr, &action);
        Dl_info info = {};
        const auto handler = reinterpret_cast<const void*>(action.sa_sigaction);
        return handler && dladdr(handler, &info) && info.dli_fname ? QString::fromLocal8Bit(info.dli_fname) : QString();
    };
    EXPECT_FALSE(handlerFile().contains(kProducerLibraryName)) << handlerFile().toStdString();
    const auto exportMovie = reinterpret_cast<ExportMovieEntry>(m_library.resolve(kExportMovieEntry));
    ASSERT_NE(exportMovie, nullptr);
    EXPECT_EQ(exportMovie(TestPath(u"absent.xml"_qs), nullptr, 0, nullptr, nullptr, nullptr, 0, {}), 0);
    EXPECT_FALSE(handlerFile().contains(kProducerLibraryName)) << handlerFile().toStdString();
}

// The cdrdao exports run cdrdao to its end for a caller of their own.
TEST_F(LoadedLibrary, CdrdaoExportsScanTheBusAndAskWhetherTheCdIsEmpty)
{
    const auto call = reinterpret_cast<CallCdrdaoEntry>(m_library.resolve(kCallCdrdaoEntry));
    const auto isEmpty = reinterpret_cast<IsCdrEmptyEntry>(m_library.resolve(kIsCdrEmptyEntry));
    const auto recorders = reinterpret_cast<GetAvailCdrEntry>(m_library.resolve(kGetAvailCdrEntry));
    ASSERT_TRUE(call && isEmpty && recorders);
    StandInPrograms programs;
    programs.Add(u"cdrdao"_qs, uR"(case "$1" in
scanbus) printf '0,1,0 : HL-DT-ST, DVDRAM GH22NS50, TN02\n1,0,0: LITE, CD-RW/DVD-ROM, 1.0\n' ;;
disk-info) echo "CD-R empty           : yes" ;;
*) echo "one argument: $2" ;;
esac)"_qs);

    QString output = u"before "_qs;
    // The quotes must keep the two words together as one argument, which the script prints as $2.
    // The output is appended to what the string already held.
    EXPECT_EQ(call(u"show-toc \"two words\""_qs, output), 1);
    EXPECT_EQ(output, u"before one argument: two words\n"_qs);

    uint8_t empty = 0;
    EXPECT_EQ(isEmpty(u"0,1,0"_qs, &empty), 1);
    EXPECT_EQ(empty, 1);
    // An option in place of a device is refused before cdrdao starts: the list of calls below has
    // no entry for it.
    EXPECT_EQ(isEmpty(u"--eject"_qs, &empty), 0);

    // Two device lines and the line feed after the last give three records, the last one empty.
    std::vector<std::unique_ptr<CCdrProfile>> found;
    EXPECT_EQ(recorders(&found), 1);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_TRUE(found[0]->valid);
    EXPECT_EQ(found[1]->vendor, u"LITE"_qs);
    EXPECT_FALSE(found[2]->valid);
    EXPECT_EQ(programs.Calls(), (QStringList{u"cdrdao show-toc two words"_qs, u"cdrdao disk-info --device 0,1,0 -v0"_qs,
                                             u"cdrdao scanbus -v0"_qs}));
}

} // namespace
} // namespace zanvo
