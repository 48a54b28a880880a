#include "app/FrameFixture.h"

#include "model/document/Templates.h"
#include "stage/commands/FileCommandIds.h"

#include <QFile>

namespace zanvo {
namespace {

using Saving = FrameFixture;

TEST_F(Saving, AutomaticSavesStoreChangedMoviesThatHaveAFileAndAskNothing)
{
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

TEST_F(Saving, ExportsTheSwfTooWhenThePreferencesSaySo)
{
    CZanvoDoc& document = *Documents().OpenDocumentFile(MakeMovieFile("a.zvo"));
    kOptionShowExportSettings.Set(false);
    kOptionExportOnSave.Set(true);
    Edit(document);
    chosenPaths = {TestPath("a.swf")};
    Commands().Run(ID_FILE_SAVE);
    EXPECT_TRUE(FileBytes(TestPath("a.swf")).startsWith("FWS") || FileBytes(TestPath("a.swf")).startsWith("CWS"));

    // Exported since the last change, it is not exported again.
    QFile::remove(TestPath("a.swf"));
    chosenPaths = {TestPath("a.swf")};
    Commands().Run(ID_FILE_SAVE);
    EXPECT_FALSE(QFile::exists(TestPath("a.swf")));

    // Asked, No keeps the file as it was.
    kOptionAskAboutExportOnSave.Set(true);
    Edit(document, "more");
    Recorded().WillAnswer(Answer::No);
    Commands().Run(ID_FILE_SAVE);
    EXPECT_FALSE(QFile::exists(TestPath("a.swf")));
    EXPECT_TRUE(Recorded().LastText().contains("export"));
}

} // namespace
} // namespace zanvo
