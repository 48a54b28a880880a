#include "panels/publishing/UploadListPage.h"

#include "support/TestSupport.h"

namespace zanvo {
namespace {

TEST(UploadList, WritesAndReadsBackInBothEncodingsWithoutEmptyRows)
{
    const std::vector<UploadEntry> entries = {{u"/a/page.css"_qs, 1}, {QString(), 2}, {u"/b/ä & <c>.png"_qs, 2}};
    const std::vector<UploadEntry> kept = {entries[0], entries[2]};
    const QByteArray utf8 = WriteUploadList(entries, true);
    EXPECT_TRUE(utf8.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(ReadUploadList(utf8), kept);
    const QByteArray local = WriteUploadList({entries[0]}, false);
    EXPECT_EQ(ReadUploadList(local), (std::vector<UploadEntry>{entries[0]}));
    const QString xml = u"<ftpfiles><ftpfile file=\"/x.txt\" type=\"1\"/></ftpfiles>"_qs;
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char*>(xml.utf16()), xml.size() * 2);
    EXPECT_EQ(ReadUploadList(utf16), (std::vector<UploadEntry>{{u"/x.txt"_qs, 1}}));
}

TEST(UploadList, ChildElementsOverrideAttributesAndOtherFilesAreRefused)
{
    const auto read =
        ReadUploadList("<ftpfiles><ftpfile file=\"/old\" type=\"0\"><file>/new</file><type>2</type></ftpfile>"
                       "<ftpfile type=\"1\"/><other/></ftpfiles>");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (std::vector<UploadEntry>{{u"/new"_qs, 2}}));
    EXPECT_FALSE(ReadUploadList("<list/>"));
    EXPECT_FALSE(ReadUploadList("not xml at all"));
}

TEST(UploadList, ImportChangesTheTypeOfAListedPathAndAppendsTheRest)
{
    std::vector<UploadEntry> list = {{u"/a"_qs, 0}, {u"/b"_qs, 1}};
    EXPECT_TRUE(MergeUploadList(list, {{u"/b"_qs, 2}, {u"/c"_qs, 1}}));
    EXPECT_EQ(list, (std::vector<UploadEntry>{{u"/a"_qs, 0}, {u"/b"_qs, 2}, {u"/c"_qs, 1}}));
    EXPECT_FALSE(MergeUploadList(list, {{u"/a"_qs, 0}}));
}

} // namespace
} // namespace zanvo
