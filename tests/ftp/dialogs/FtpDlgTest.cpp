#include "ftp/dialogs/FtpDlg.h"
#include "ftp/engine/SiteSettings.h"
#include "ftp/engine/UploadEngine.h"

#include "platform/Settings.h"

#include "support/TestSupport.h"

#include <QComboBox>
#include <QTreeWidget>

namespace zanvo {
namespace {

TEST(FtpDlg, SizesAreDecimalWithTruncatedTenths)
{
    const struct {
        int64_t bytes;
        const char16_t* text;
    } cases[] = {
        {999, u"999 B  "}, {1000, u"1.0 KB"}, {999999, u"999.9 KB"}, {1000000, u"1.0 MB"}, {2550000, u"2.5 MB"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatUploadSize(c.bytes), c.text);
}

TEST(FtpDlg, RemovingAndTogglingRowsKeepsTheQueueInStep)
{
    CFtpUploadEngine engine;
    QStringList paths;
    for (const char16_t* name : {u"a.txt", u"b.swf", u"c.txt", u"d.swf", u"e.txt"})
        paths.append(MakeTestFile(QString::fromUtf16(name), "x"));
    CFtpDlg dialog(engine);
    dialog.AddFiles(paths);
    dialog.AddFiles({paths[0]}); // already listed
    EXPECT_EQ(Recorded().LastText(), u"The item is already in the list.");
    QTreeWidget* list = dialog.UploadList();
    ASSERT_EQ(list->topLevelItemCount(), 5);
    list->clearSelection();
    list->topLevelItem(1)->setSelected(true);
    list->topLevelItem(3)->setSelected(true);
    dialog.RemoveSelectedFiles();
    ASSERT_EQ(engine.Queue().size(), 3u);
    EXPECT_EQ(engine.Queue()[0].fileName, u"a.txt");
    EXPECT_EQ(engine.Queue()[1].fileName, u"c.txt");
    EXPECT_EQ(engine.Queue()[2].fileName, u"e.txt");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list->topLevelItem(row)->data(0, Qt::UserRole).toInt(), row);

    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(1)->setSelected(true);
    engine.SetItemMode(1, 2);
    dialog.ToggleSelectedModes(); // "A" and "A" before the engine's change was shown
    EXPECT_EQ(engine.Queue()[0].mode, 2);
    EXPECT_EQ(engine.Queue()[1].mode, 2);
}

TEST(FtpDlg, ClosingEmptiesTheQueueAndRemembersTheSite)
{
    CFtpSiteSettings site;
    site.host = u"example.org"_qs;
    ASSERT_TRUE(site.Save(u"Home"_qs, false));
    CFtpUploadEngine engine;
    CFtpDlg dialog(engine);
    ASSERT_EQ(dialog.SiteList()->count(), 1);
    dialog.SiteList()->setCurrentIndex(0);
    dialog.ChooseSite(0);
    EXPECT_EQ(engine.Settings().host, u"example.org");
    dialog.AddFiles({MakeTestFile(u"a.txt"_qs, "x")});
    dialog.reject();
    EXPECT_TRUE(engine.Queue().empty());
    EXPECT_TRUE(engine.Finished());
    EXPECT_EQ(ReadLastSite(), u"Home");
}

TEST(SiteSettings, NamesThatWouldReachOtherKeysAreRefused)
{
    CFtpSiteSettings site;
    site.host = u"h"_qs;
    for (const char16_t* name : {u"a/b", u"..\\Settings", u"x\ny", u" "})
        EXPECT_FALSE(site.Save(QString::fromUtf16(name), false)) << qPrintable(QString::fromUtf16(name));
    EXPECT_TRUE(ListSites().isEmpty());
    site.password = u"pw"_qs;
    ASSERT_TRUE(site.Save(u"Ok Site"_qs, true));
    CFtpSiteSettings read;
    read.Load(u"Ok Site"_qs);
    EXPECT_EQ(read.Compare(site), 0);
    EXPECT_FALSE(GetProfileString(SitesKey() + u"\\Ok Site"_qs, u"Password").contains(u"pw"));
    ASSERT_TRUE(site.Save(u"Ok Site"_qs, false));
    CFtpSiteSettings forgotten;
    forgotten.Load(u"Ok Site"_qs);
    EXPECT_TRUE(forgotten.password.isEmpty());
}

} // namespace
} // namespace zanvo
