/*
 * Checks what lands on disk, and what the user is asked, when movies are stored by
 * Documents().AutoSave() or by the save command. The tests open a made movie file or start a new
 * movie, change it with Edit, save, and then look at IsModified, the files under TestPath and the
 * recorded messages. Replies are set up before the command runs: chosenPaths supplies the file
 * names and WhenOpened works the export dialog while the command is still waiting on it.
 */
#include "app/FrameFixture.h"

#include "framework/dialogs/Dialog.h"
#include "model/document/Templates.h"
#include "stage/commands/FileCommandIds.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>

namespace zanvo {
namespace {

using Saving = FrameFixture;

TEST_F(Saving, AutomaticSavesStoreChangedMoviesThatHaveAFileAndAskNothing)
{
    // With asking turned on, a save that did not suppress the question would show it here.
    kOptionAskAboutExportOnSave.Set(true);
    CZanvoDoc& saved = *Documents().OpenDocumentFile(MakeMovieFile("a.zvo"));
    Edit(saved);
    CZanvoDoc& untitled = *Documents().NewDocument();
    Edit(untitled);
    Documents().AutoSave();
    EXPECT_FALSE(saved.IsModified());
    EXPECT_TRUE(untitled.IsModified());
    EXPECT_TRUE(Recorded().messages.empty());
    EXPECT_EQ(ObjectsOf(*Documents().OpenDocumentFile(TestPath("a.zvo"))), "saved added");
}

TEST_F(Saving, AnAutomaticSaveLeavesAMovieThatWouldAskForTheUsersOwnSave)
{
    // One is in the symbol editor, which a save would close; the other was written by an older version.
    CZanvoDoc& editing = *Documents().OpenDocumentFile(MakeMovieFile("a.zvo"));
    CDocObj& movie = *editing.GetDocObj();
    AddNamed<CSpriteObj>(movie.GetLibrary(), "ball");
    Edit(editing);
    ASSERT_TRUE(movie.OpenInSymbolEditor(*movie.FindLibrarySymbol("ball")));
    CZanvoDoc& older = *Documents().OpenDocumentFile(MakeMovieFile("b.zvo"));
    older.GetDocObj()->SetCreatorVersion("ZanvoStudio 2003.10.28");
    // Both movies need a change, since an unmodified one would be left alone anyway and prove
    // nothing.
    Edit(older);

    Documents().AutoSave();
    EXPECT_TRUE(Recorded().messages.empty());
    EXPECT_TRUE(editing.IsModified() && older.IsModified());
    EXPECT_TRUE(movie.IsSymbolEditorOpen());
}

TEST_F(Saving, AnAutomaticSaveWaitsWhileAValueIsBeingTyped)
{
    CZanvoDoc& document = *Documents().OpenDocumentFile(MakeMovieFile("a.zvo"));
    Edit(document);
    auto* field = new QLineEdit(frame.get());
    field->show();
    field->setFocus();
    // Without the focus, the save below would go through for a reason unrelated to typing.
    ASSERT_EQ(QApplication::focusWidget(), field);
    EXPECT_FALSE(Documents().AutoSave());
    EXPECT_TRUE(document.IsModified());
    // Only the focus changes between the two calls, so it alone accounts for the different
    // results.
    frame->setFocus();
    EXPECT_TRUE(Documents().AutoSave());
    EXPECT_FALSE(document.IsModified());
}

TEST_F(Saving, ExportsTheSwfTooWhenThePreferencesSaySo)
{
    CZanvoDoc& document = *Documents().OpenDocumentFile(MakeMovieFile("a.zvo"));
    kOptionShowExportSettings.Set(false);
    kOptionExportOnSave.Set(true);
    Edit(document);
    chosenPaths = {TestPath("a.swf")};
    Commands().Run(ID_FILE_SAVE);
    // An SWF file starts with FWS when uncompressed and CWS when zlib-compressed; either will do.
    EXPECT_TRUE(FileBytes(TestPath("a.swf")).startsWith("FWS") || FileBytes(TestPath("a.swf")).startsWith("CWS"));

    // Exported since the last change, it is not exported again.
    QFile::remove(TestPath("a.swf"));
    // A path is on offer again, so an unwanted export would recreate the removed file.
    chosenPaths = {TestPath("a.swf")};
    Commands().Run(ID_FILE_SAVE);
    EXPECT_FALSE(QFile::exists(TestPath("a.swf")));

    // Asked, unticking both exports nothing and stores the answers.
    kOptionAskAboutExportOnSave.Set(true);
    // This change makes the earlier export out of date, so only the unticked box can explain a
    // missing file.
    Edit(document, "more");
    WhenOpened<CXDialog>([](CXDialog& dialog) {
        ControlOf<QCheckBox>(dialog, u"Export the SWF file now"_qs)->setChecked(false);
        ControlOf<QCheckBox>(dialog, u"Export the SWF file whenever changes are saved"_qs)->setChecked(false);
        dialog.accept();
    });
    Commands().Run(ID_FILE_SAVE);
    EXPECT_FALSE(QFile::exists(TestPath("a.swf")));
    EXPECT_FALSE(kOptionExportOnSave.Get());
    // The dialog's box for asking again was left alone, so this option keeps its value.
    EXPECT_TRUE(kOptionAskAboutExportOnSave.Get());
}

TEST_F(Saving, TheFirstSaveOfANewMovieOffersToExportItNowAndOnLaterSaves)
{
    kOptionAskAboutExportOnSave.Set(true);
    kOptionExportOnSave.Set(false);
    kOptionShowExportSettings.Set(false);
    CZanvoDoc& document = *Documents().NewDocument();
    Edit(document);
    // One save takes both paths in this order: the movie's, then the export's.
    chosenPaths = {TestPath("new.zvo"), TestPath("new.swf")};
    // Starts false, so the test also fails if the dialog never opens.
    bool askedNow = false;
    WhenOpened<CXDialog>([&askedNow](CXDialog& dialog) {
        askedNow = ControlOf<QCheckBox>(dialog, u"Export the SWF file now"_qs)->isChecked();
        EXPECT_FALSE(ControlOf<QCheckBox>(dialog, u"Export the SWF file whenever changes are saved"_qs)->isChecked());
        ControlOf<QCheckBox>(dialog, u"Ask again at the next save"_qs)->setChecked(false);
        dialog.accept();
    });
    Commands().Run(ID_FILE_SAVE);
    EXPECT_TRUE(askedNow);
    EXPECT_TRUE(QFile::exists(TestPath("new.swf")));
    EXPECT_FALSE(kOptionAskAboutExportOnSave.Get());
    EXPECT_TRUE(Recorded().messages.empty()) << "no question box besides the dialog";
}

} // namespace
} // namespace zanvo
