#include "producer/JobStream.h"
#include "producer/export/ReelsmithExports.h"
#include "producer/project/ProducerProject.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QLibrary>

namespace zanvo {
namespace {

// The library as the program finds it: by name, beside the program.
class LoadedLibrary : public testing::Test {
protected:
    void SetUp() override
    {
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
    // Nothing of what the library is built from is visible to the program.
    EXPECT_EQ(m_library.resolve("_ZN5zanvo16CProducerProject5ResetEv"), nullptr);
}

TEST_F(LoadedLibrary, AJobThatCannotBeReadEndsTheExportAsAFailure)
{
    const auto exportMovie = reinterpret_cast<ExportMovieEntry>(m_library.resolve(kExportMovieEntry));
    ASSERT_NE(exportMovie, nullptr);
    const QString broken = MakeTestFile(u"ReelsmithXML.xml"_qs, JobStream().Start().Int(u"NumChapters", 1).Bytes());
    const QString binary = TestPath(u"timings.bin"_qs);
    const QString* result = nullptr;
    EXPECT_EQ(exportMovie(broken, nullptr, 0, &result, &binary, nullptr, 0, TestPath()), 0);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isEmpty());
    EXPECT_FALSE(QFile::exists(binary));
    EXPECT_EQ(exportMovie(TestPath(u"absent.xml"_qs), nullptr, 0, nullptr, nullptr, nullptr, 0, {}), 0);
}

} // namespace
} // namespace zanvo
