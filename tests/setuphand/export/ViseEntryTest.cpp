/*
 * Loads the built Setuphand library from the test program's own folder and calls ViseEntry by its
 * exported name, which checks the export along with the result bits.
 */
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QLibrary>

#include <cstdint>

namespace zanvo {
namespace {

TEST(ViseEntry, TheBuiltLibraryAnswersTheBitsOfItsCommands)
{
    QLibrary library(QCoreApplication::applicationDirPath() + u"/Setuphand"_qs);
    ASSERT_TRUE(library.load()) << qPrintable(library.errorString());
    using Entry = uint32_t (*)(uint32_t, const char*, uint32_t);
    // The resolved address has no type, so the compiler cannot check Entry against the exported
    // function.
    const auto vise = reinterpret_cast<Entry>(library.resolve("ViseEntry"));
    ASSERT_NE(vise, nullptr);
    EXPECT_EQ(vise(0, "[Foo]", 0), 0x2u);
    EXPECT_EQ(vise(0, "[SetPath]", 0), 0x4u);
    EXPECT_EQ(vise(0, "[Foo][SetPath]", 0), 0x6u);
    EXPECT_EQ(vise(0, "[Exit]", 0), 0u);
    // An earlier [Exit] must not silence later calls.
    EXPECT_EQ(vise(0, "[Foo]", 0), 0x2u);
    library.unload();
}

} // namespace
} // namespace zanvo
