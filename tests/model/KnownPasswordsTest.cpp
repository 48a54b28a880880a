#include "model/protection/KnownPasswords.h"

#include "model/symbol/SymbolObj.h"
#include "platform/Settings.h"
#include "support/TestSupport.h"

namespace zanvo {
namespace {

class KnownPasswordsTest : public testing::Test {
protected:
    KnownPasswordsTest() { LoadKnownPasswords(); }
    ~KnownPasswordsTest() override { ClearKnownPasswords(false); }
};

TEST_F(KnownPasswordsTest, PlainTextsOfEarlierVersionsAreReplacedByDigests)
{
    WriteProfileInt(u"Passwords", u"Count", 2);
    WriteProfileString(u"Passwords", u"Digest_1", "not a digest");
    WriteProfileString(u"Passwords", u"Password_2", "abc");
    LoadKnownPasswords();
    EXPECT_FALSE(HasProfileEntry(u"Passwords", u"Password_2"));
    EXPECT_EQ(GetProfileString(u"Passwords", u"Digest_1"), "9f04f41a848514162050e3d68c1a7abb441dc2b5");
    AddKnownPassword("abc", "renamed", true);
    LoadKnownPasswords();
    EXPECT_EQ(GetKnownPasswordDescription(0), "renamed");
    AddKnownPassword("", "nothing", true);
    AddKnownPassword("xyz", "second", true);
    EXPECT_EQ(GetKnownPasswords(), (KnownPasswordList{{CPassword("abc"), "renamed"}, {CPassword("xyz"), "second"}}));
    EXPECT_EQ(GetProfileString(u"Passwords", u"Digest_1"), "9f04f41a848514162050e3d68c1a7abb441dc2b5");
    EXPECT_FALSE(HasProfileEntry(u"Passwords", u"Password_2"));
}

TEST_F(KnownPasswordsTest, RestoringTheSnapshotLocksAnObjectAgain)
{
    CSymbolObj object;
    object.SetPassword(ObjAttribute::ConcealScript, "abc");
    EXPECT_TRUE(object.IsScriptConcealed());
    SnapshotKnownPasswords();
    AddKnownPassword("abc", {}, true);
    EXPECT_FALSE(object.IsScriptConcealed());
    RestoreKnownPasswords();
    EXPECT_TRUE(object.IsScriptConcealed());
}

TEST_F(KnownPasswordsTest, ListsTravelAsXml)
{
    const KnownPasswordList list{{CPassword("abc"), "<café> & \"co\""}, {CPassword("xyz"), ""}};
    for (const bool utf8 : {false, true}) {
        KnownPasswordList read;
        ASSERT_TRUE(WriteKnownPasswordsFile(TestPath("list.xml"), list, utf8));
        ASSERT_TRUE(ReadKnownPasswordsFile(TestPath("list.xml"), read));
        EXPECT_EQ(read, list);
    }

    KnownPasswordList read;
    const QByteArray old =
        "<any><password id='abc' desc='x'><desc>inner</desc></password><password/><other id='q'/></any>";
    ASSERT_TRUE(ReadKnownPasswordsFile(MakeTestFile("old.xml", old), read));
    EXPECT_EQ(read, (KnownPasswordList{{CPassword("abc"), "inner"}}));
    EXPECT_FALSE(ReadKnownPasswordsFile(MakeTestFile("bad.xml", "<a"), read));
}

} // namespace
} // namespace zanvo
