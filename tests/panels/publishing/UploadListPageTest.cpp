/*
 * Covers the list of files to upload, from its XML form to the page that edits it. Free functions
 * write, read and merge vectors of entries. The page starts from the movie's list, changes rows of
 * its own, and hands them back through ApplyToMovie. The number beside a path is its type: 0 is
 * Auto-detect, 1 is Text and 2 is Binary, which is not the order of the drop-down.
 */
#include "panels/publishing/UploadListPage.h"

#include "model/DocObj.h"
#include "stage/WorkspaceFixture.h"

#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QComboBox>

namespace zanvo {
namespace {

// The entry with the empty path is dropped on the way: three entries go in, the first and the last
// come back.
TEST(UploadList, WritesAndReadsBackInBothEncodingsWithoutEmptyRows)
{
    const std::vector<UploadEntry> entries = {{u"/a/page.css"_qs, 1}, {QString(), 2}, {u"/b/ä & <c>.png"_qs, 2}};
    const std::vector<UploadEntry> kept = {entries[0], entries[2]};
    const QByteArray utf8 = WriteUploadList(entries, true);
    EXPECT_TRUE(utf8.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(ReadUploadList(utf8), kept);
    // This path is plain ASCII, so the result does not depend on which characters the local
    // encoding has.
    const QByteArray local = WriteUploadList({entries[0]}, false);
    EXPECT_EQ(ReadUploadList(local), (std::vector<UploadEntry>{entries[0]}));
    const QString xml = u"<ftpfiles><ftpfile file=\"/x.txt\" type=\"1\"/></ftpfiles>"_qs;
    // FF FE marks little-endian UTF-16. The units are appended as they lie in memory, two bytes
    // each, so the byte count is twice the string's size.
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char*>(xml.utf16()), xml.size() * 2);
    EXPECT_EQ(ReadUploadList(utf16), (std::vector<UploadEntry>{{u"/x.txt"_qs, 1}}));
}

// The child elements win over the attributes, so /old with type 0 is read as /new with type 2. An
// ftpfile without a path and an unknown element are skipped without failing the rest.
TEST(UploadList, ChildElementsOverrideAttributesAndOtherFilesAreRefused)
{
    const auto read =
        ReadUploadList("<ftpfiles><ftpfile file=\"/old\" type=\"0\"><file>/new</file><type>2</type></ftpfile>"
                       "<ftpfile type=\"1\"/><other/></ftpfiles>");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (std::vector<UploadEntry>{{u"/new"_qs, 2}}));
    // A foreign root element or text that is not XML gives no result at all, which a caller can
    // tell from an empty list.
    EXPECT_FALSE(ReadUploadList("<list/>"));
    EXPECT_FALSE(ReadUploadList("not xml at all"));
}

// The result tells whether the list changed. /b goes from 1 to 2 in its place and /c is appended,
// so the first merge returns true; /a already has type 0, so the second returns false.
TEST(UploadList, ImportChangesTheTypeOfAListedPathAndAppendsTheRest)
{
    std::vector<UploadEntry> list = {{u"/a"_qs, 0}, {u"/b"_qs, 1}};
    EXPECT_TRUE(MergeUploadList(list, {{u"/b"_qs, 2}, {u"/c"_qs, 1}}));
    EXPECT_EQ(list, (std::vector<UploadEntry>{{u"/a"_qs, 0}, {u"/b"_qs, 2}, {u"/c"_qs, 1}}));
    EXPECT_FALSE(MergeUploadList(list, {{u"/a"_qs, 0}}));
}

class UploadListPage : public WorkspaceFixture {
protected:
    // The drop-down that edits a type, when one is open.
    QComboBox* OpenDropDown(ExportFTPDialog& page)
    {
        QComboBox* open = nullptr;
        for (QComboBox* combo : page.List()->viewport()->findChildren<QComboBox*>()) {
            // isHidden asks about the combo box itself, whatever the state of its window. One that
            // has been put away is passed over, and null means that no type is being edited.
            if (!combo->isHidden())
                open = combo;
        }
        return open;
    }
};

TEST_F(UploadListPage, AddsEachFileOnceAndEditsTheTypeOfTheFirstNewRowInPlace)
{
    ExportFTPDialog page(Movie());
    page.show();
    const QString css = MakeTestFile(u"site/page.css"_qs, "c");
    const QString logo = MakeTestFile(u"site/logo.png"_qs, "p");
    // Adding files also opens the type editor on the first new row, which is why a drop-down is
    // found below.
    page.Add({css, logo});
    ASSERT_EQ(page.Read(), (std::vector<UploadEntry>{{css, 0}, {logo, 0}}));
    QComboBox* type = OpenDropDown(page);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(page.List()->SelectedRow(), 0);
    ASSERT_EQ(type->count(), 3);
    EXPECT_EQ((QStringList{type->itemText(0), type->itemText(1), type->itemText(2)}),
              (QStringList{u"Auto-detect"_qs, u"Binary"_qs, u"Text"_qs}));
    type->setCurrentIndex(2);
    // Qt sends activated for a user's choice only, not for setCurrentIndex, so the test sends it.
    // Index 2 is Text, which is stored as 1.
    emit type->activated(2);
    EXPECT_EQ(page.Read()[0].kind, 1);
    EXPECT_EQ(page.List()->GetItemText(0, ExportFTPListCtrl::kTypeColumn), u"Text");

    // Emptied so that the count below is one message for each refused file.
    Recorded().messages.clear();
    page.Add({css.toUpper(), logo}); // the same files, the first in other case
    EXPECT_EQ(Recorded().messages.size(), 2u);
    EXPECT_EQ(Recorded().LastText(), u"This file is already in the list of FTP uploads");
    EXPECT_EQ(page.Read().size(), 2u);

    EXPECT_TRUE(page.IsModifiedFromMovie());
    EXPECT_TRUE(page.Validate());
    // Until this call the movie's list is still empty, which is why the page counts as modified.
    page.ApplyToMovie(Movie());
    EXPECT_EQ(Movie().GetUploadList(), (std::vector<UploadEntry>{{css, 1}, {logo, 0}}));
}

TEST_F(UploadListPage, OnlyTheTypeOfAListedFileIsEdited)
{
    Movie().SetUploadList({{u"/a.txt"_qs, 2}, {QString(), 1}});
    ExportFTPDialog page(Movie());
    page.show();
    page.List()->BeginEdit(0, ExportFTPListCtrl::kFileColumn);
    EXPECT_EQ(OpenDropDown(page), nullptr);
    EXPECT_FALSE(page.List()->IsEditing());
    // Row 1 has no path, so even its type column opens no editor.
    page.List()->BeginEdit(1, ExportFTPListCtrl::kTypeColumn);
    EXPECT_FALSE(page.List()->IsEditing());
    page.List()->BeginEdit(0, ExportFTPListCtrl::kTypeColumn);
    ASSERT_NE(OpenDropDown(page), nullptr);
    EXPECT_EQ(OpenDropDown(page)->currentText(), u"Binary");
    // Opening the editor without choosing anything is not a change.
    EXPECT_FALSE(page.IsModifiedFromMovie());
}

TEST_F(UploadListPage, ListsThatCannotBeReadOrWrittenAreReportedAndChangeNothing)
{
    Movie().SetUploadList({{u"/a.txt"_qs, 1}});
    ExportFTPDialog page(Movie());
    const QString notAList = MakeTestFile(u"notes.xml"_qs, "<notes/>");
    // One path does not exist; the other is well-formed XML with the wrong root. Both give the
    // same message.
    for (const QString& path : {TestPath(u"missing.xml"_qs), notAList}) {
        Recorded().messages.clear();
        EXPECT_FALSE(page.Import(path));
        EXPECT_EQ(Recorded().LastText(), u"The list of FTP uploads could not be read from %1."_qs.arg(path));
    }
    const QString intoNowhere = TestPath(u"no/such/folder/list.xml"_qs);
    EXPECT_FALSE(page.Export(intoNowhere, true));
    EXPECT_EQ(Recorded().LastText(), u"The list of FTP uploads could not be written to %1."_qs.arg(intoNowhere));
    EXPECT_EQ(page.Read(), Movie().GetUploadList());

    const QString written = TestPath(u"list.xml"_qs);
    ASSERT_TRUE(page.Export(written, true));
    // The rows are removed first, so what is read afterwards can come from the written file alone.
    page.ClearAll();
    ASSERT_TRUE(page.Import(written));
    EXPECT_EQ(page.Read(), Movie().GetUploadList());
}

TEST_F(UploadListPage, ButtonsFollowTheCurrentRow)
{
    Movie().SetUploadList({{u"/a"_qs, 0}, {u"/b"_qs, 1}, {u"/c"_qs, 2}});
    ExportFTPDialog page(Movie());
    const auto enabled = [&page](const char* name) {
        return page.findChild<QAbstractButton*>(QString::fromLatin1(name))->isEnabled();
    };
    EXPECT_EQ(page.List()->SelectedRow(), 0);
    EXPECT_FALSE(enabled("go-up"));
    EXPECT_TRUE(enabled("go-down"));
    // Moves the current row down by one, and the selection goes with it: a, b, c becomes b, a, c
    // with row 1 selected.
    page.Move(1);
    EXPECT_EQ(page.List()->SelectedRow(), 1);
    EXPECT_TRUE(enabled("go-up"));
    page.List()->SelectRow(2);
    // Removing the last row selects the one before it, so row 1 is now the last and cannot go
    // down.
    page.Remove();
    EXPECT_EQ(page.Read(), (std::vector<UploadEntry>{{u"/b"_qs, 1}, {u"/a"_qs, 0}}));
    EXPECT_EQ(page.List()->SelectedRow(), 1);
    EXPECT_FALSE(enabled("go-down"));
    page.ClearAll();
    // Without rows just adding and importing are left.
    for (const char* name : {"list-remove", "go-up", "go-down", "document-export", "clearAll"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("list-add"));
    EXPECT_TRUE(enabled("document-import"));
}

} // namespace
} // namespace zanvo
