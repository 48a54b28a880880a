/*
 * Saves movies to project files, loads them back, and checks both what returns and what is left on
 * disk when a save or load goes wrong. Most tests fill the fixture's open movie, save it through
 * `document`, and then read the file into a separate `CDocObj`, so that the check sees the file
 * and not the movie in memory. Damage is tried on two levels: on the whole file, where the
 * checksum stands in the way, and on the movie record inside it, where only the reading code does.
 * Process limits and signals stand in for a full disk and a killed program, and these must be put
 * back before other tests run.
 */
#include "model/DocumentFixture.h"

#include "codecs/Mp3Formats.h"
#include "effects/EffectKinds.h"
#include "effects/EffectObj.h"
#include "model/document/Templates.h"
#include "model/storage/ProjectFile.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/CharObj.h"
#include "model/symbol/GraphicObj.h"
#include "script/objects/ZSObjectBase.h"
#include "shapes/FillAssets.h"
#include "text/TextObj.h"

#include <QCryptographicHash>
#include <QDir>
#include <QScopeGuard>

#include <csignal>
#include <sys/resource.h>

namespace zanvo {
namespace {

class ProjectFileTest : public DocumentFixture {
protected:
    // Fills the movie with values that differ from those of a new one, such as a size of 320 by
    // 200 instead of 550 by 400, so that a setting lost on the way to the file shows up as a
    // difference.
    void BuildVariedMovie()
    {
        Movie().SetMovieSize(320, 200);
        Movie().SetFrameRate(12.5);
        Movie().SetSwfSettings({.version = 7, .maskOffStage = true, .shapeQualityReduction = 12.5});
        Movie().SetGifSettings({.frames = {.width = 64}, .loopCount = 3});
        Movie().SetHtmlSettings({.useDefaultTemplate = false, .templateName = "plain"});
        Movie().SetUploadList({{"extra.txt", 2}});
        Movie().AddGuide(true, 400, false, true);
        Movie().AddGuide(false, 200, false, false);
        Movie().GetExportSettingsObj().GetParameterValues()->SetProperty("quality", u"high");
        Movie().MakeColorItem(std::make_shared<CSolidColor>(CColor(1, 2, 3)), "ink");
        Movie().MakeGradientItem(std::make_shared<CGradient>(CColor(), CColor(9, 9, 9)), "fade");
        CBulkItem::AddTo(Movie(), "bulk", 10);

        // The instance placed in the scene refers to this library symbol by its name. It is the
        // first child of the scene, and the round trip test relies on that place to find it.
        CSymbolObj* symbol = AddNamed(Library(), "symbol");
        AddNamed<CGraphicObj>(*symbol, "shape");
        // A clip that is read from a file has its reference points at its origin.
        CSpriteObj* instance = AddInstance(Scene(), "symbol");
        instance->SetRefPointType(0, true);
        instance->SetReshapeRefPointType(0);
        AddNamed<CButtonObj>(Scene(), "button")->CreateStates();
        // The bold range begins inside "two" and ends inside "lines", so it runs across the line
        // break at index 3.
        Scene().AppendChild(std::make_unique<CTextObj>("two\rlines", &Scene()))->SetBoldInRange({1, 5}, true);
        CSymbolObj* group = AddNamed(Scene(), "group");
        group->GetComponent() = {.parameters = {{.name = "speed"}}, .updateScript = "parameters.speed = 1;"};
        group->GetParameterValues()->SetProperty("speed", 2.5);
        group->GetEffectList().AppendChild(std::make_unique<CEffectObj>());
        group->SetReadOnlyScript(true);
        group->SetPassword(ObjAttribute::ConcealChildren, "secret");
        // The selection is stored too: after loading, the current symbol must again be this group.
        Scene().SelectChildObject(group);
    }

    // A clip with scripts and guides of its own, a letter, a text with one effect of every kind, and a second scene.
    void AddEveryKind()
    {
        // Adding a scene and objects may move the selection, so the current symbol is remembered
        // here and selected again at the end. This expects a movie that already has a current
        // symbol, as `BuildVariedMovie` leaves it.
        CSymbolObj* current = Movie().GetCurrentSymbol();
        CSpriteObj* clip = AddNamed<CSpriteObj>(Scene(), "clip");
        clip->SetRefPointType(0, true);
        clip->SetReshapeRefPointType(0);
        clip->SetScriptText("function twice(n:Number) { return n * 2; }\nonFrame (3) { x = twice(2); stop(); }\n"
                            "onSelfEvent (load) { if (x > 1) { trace(x); } else { gotoAndPlay(1); } }\n");
        clip->AddGuideLine(false, 35, false);
        clip->AppendChild(std::make_unique<CCharObj>("a", 3, true, nullptr, clip));
        auto* animated = clip->AppendChild(std::make_unique<CTextObj>("letters", clip));
        for (const QString& kind : GetEffectTypeNames()) {
            auto effect = CreateEffectOfType(kind, animated->GetEffectList());
            // Loading keeps no start that an effect does not use, such as the opaque start of a new slide in.
            if (!effect->UsesStartSet())
                effect->ResetStartSet();
            animated->AppendEffect(std::move(effect));
        }
        Movie().AddFirstScene()->SetScriptText("onFrame (2) { play(); }\n");
        // The first child is the scene that `BuildVariedMovie` filled. It has to be selected
        // before the remembered symbol, which lies in it.
        Movie().SelectChildObject(Movie().GetFirstChild());
        Scene().SelectChildObject(current);
    }

    // Adds one more child to the scene and saves, so calls build on each other: after "a" and "b"
    // the file holds "a b". The undo step is recorded before the child is added, because it has to
    // hold the state without it.
    QString SaveWithChild(const QString& name, const QString& file = "movie.zvo")
    {
        Scene().RecordUndo("Add");
        AddNamed(Scene(), name);
        EXPECT_TRUE(document.OnSaveDocument(TestPath(file)));
        return TestPath(file);
    }

    // Names the children of the first scene in the file, parted by spaces. The scene is looked up
    // only after a successful load, and a failed one gives "unreadable", which then shows in the
    // message of the failed check.
    static QString ChildrenInFile(const QString& path)
    {
        CDocObj movie;
        return LoadProjectFile(movie, path) ? NamesOf(movie.GetFirstChild()->GetChildren()) : "unreadable";
    }
};

TEST_F(ProjectFileTest, ANewMovie)
{
    EXPECT_EQ(Movie().GetMovieSize(), CDoublePoint(550, 400));
    EXPECT_EQ(Movie().GetFrameRate(), 25);
    EXPECT_EQ(Movie().GetBackgroundColor().GetArgb(), 0xFFFFFFFF);
    EXPECT_EQ(NamesOf(Movie().GetChildren()), "Scene_1");
    EXPECT_TRUE(document.IsPristine());
}

TEST_F(ProjectFileTest, EveryKindOfObjectComesBackEqual)
{
    BuildVariedMovie();
    AddEveryKind();
    // Each seed puts the protection blocks in other places.
    for (uint32_t seed = 0; seed < 8; ++seed) {
        SetRandomSeed(seed);
        CDocObj loaded;
        LoadInto(loaded, Stored(Movie()));
        EXPECT_TRUE(loaded.IsEqual(Movie()));
        // `IsEqual` and the bytes are compared separately: a value that is written but left out of
        // `IsEqual` still shows here.
        ASSERT_TRUE(ProjectBytes(loaded) == ProjectBytes(Movie()));
        EXPECT_EQ(loaded.GetSwfSettings(), Movie().GetSwfSettings());
        EXPECT_EQ(loaded.GetGifSettings(), Movie().GetGifSettings());
        EXPECT_EQ(loaded.GetScriptObject()->Get("quality").ToString(), "high");
        EXPECT_EQ(loaded.GetCurrentSymbol()->GetName(), "group");
        // The link must lead to the symbol in the loaded movie's own library, not to the one in
        // the movie that was saved.
        EXPECT_EQ(loaded.GetFirstChild()->GetFirstChild()->ResolveLinkChain(), loaded.FindLibrarySymbol("symbol"));
    }
}

// A movie with every kind of object, library item and setting, and long scripts, as this build saved it: read and
// saved again, it comes out byte for byte the same, so that the file that a save writes stays what it was.
TEST_F(ProjectFileTest, AMovieOfEveryKindIsSavedAsBefore)
{
    QFile file(ZANVO_PINNED_MOVIE);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pinned = file.readAll();
    // Its library holds the stand-in for a picture, whose class is known once one has been made.
    CBulkItem::AddTo(Movie(), "bulk", 1);
    // A movie clip stores the MP3 format it finds by what finds it again, which depends on the encoders installed.
    RebuildMp3FormatList({});
    // A failed `ASSERT` returns from the test at once, so the normal format list is brought back
    // by a guard rather than by a last line.
    const auto restore = qScopeGuard([] { RebuildMp3FormatList(); });
    CDocObj movie;
    ASSERT_TRUE(LoadProjectFile(movie, ZANVO_PINNED_MOVIE));
    // The protection blocks were placed after this draw.
    SetRandomSeed(7);
    // The seed is set after the load and directly before this save, so that a number drawn while
    // loading cannot shift the blocks.
    ASSERT_TRUE(SaveProjectFile(movie, TestPath("again.zvo")));
    QFile again(TestPath("again.zvo"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_TRUE(again.readAll() == pinned);
}

TEST_F(ProjectFileTest, AFileCutOrAlteredAnywhereIsRefusedAndTheOpenMovieStays)
{
    AddNamed(Scene(), "kept");
    const QByteArray bytes = Stored(Movie());
    const CDocObj* before = &Movie();
    // The messages are cleared first, so that the text checked belongs to this attempt. A failed
    // `ASSERT` in here leaves only the lambda, and the loop goes on with the next position.
    const auto expectRefused = [&](const QByteArray& damaged) {
        Recorded().messages.clear();
        const QString path = MakeTestFile("damaged.zvo", damaged);
        ASSERT_FALSE(document.OnOpenDocument(path));
        ASSERT_TRUE(Recorded().LastText().contains(path));
    };
    // Each position gives two files: one that ends just before it, from an empty file up to one
    // that lacks only its last byte, and one of full length with a single bit of that byte
    // flipped.
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        expectRefused(bytes.first(at));
        QByteArray altered = bytes;
        altered[at] = char(altered[at] ^ 0x10);
        expectRefused(altered);
    }
    EXPECT_TRUE(Recorded().LastText().contains("checksum"));
    // The same address shows that the failed attempts did not put another movie object in place of
    // the open one.
    EXPECT_EQ(&Movie(), before);
    EXPECT_EQ(NamesOf(Scene().GetChildren()), "kept");
}

// A hostile file has a correct checksum.
TEST_F(ProjectFileTest, BadRecordsBehindAGoodChecksumFailCleanly)
{
    BuildVariedMovie();
    CArchive whole(Stored(Movie()));
    // Taking the record out of its container removes the checksum, so the changes below reach
    // `SerializeBody` directly.
    const QByteArray record = ReadProjectContainer(whole).movie;
    ExpectEveryCutFails(record, [](CArchive& ar) { CDocObj().SerializeBody(ar, nullptr); });
    for (qsizetype at = 0; at < record.size(); ++at) {
        QByteArray altered = record;
        altered[at] = char(~altered[at]);
        CArchive ar(altered);
        CDocObj movie;
        // An inverted byte may still give a movie that loads, for instance with another number in
        // it, so success is accepted. A failure has to be a `CArchiveException` and has to leave
        // the movie empty; another exception would end the test as failed.
        try {
            movie.SerializeBody(ar, nullptr);
        } catch (const CArchiveException&) {
            ASSERT_TRUE(movie.IsEmptyMovie()) << at;
        }
    }

    CArchive cut;
    // The bytes are "group" in UTF-16, and the length 10 is given because the text contains zeros.
    // If the last such name begins at 1000, the record ends at 1060: the name and 50 bytes after
    // it, in the middle of the group. The new container makes the rest of the file valid.
    WriteProjectContainer(cut, {"", record.first(record.lastIndexOf(QByteArray("g\0r\0o\0u\0p\0", 10)) + 60)});
    EXPECT_FALSE(document.OnOpenDocument(MakeTestFile("cut.zvo", cut.Data())));
    // The message ends with the path of the object that was being read.
    EXPECT_TRUE(Recorded().LastText().endsWith("Scene_1 / group")) << Recorded().LastText().toStdString();
}

TEST_F(ProjectFileTest, TheFileBeforeBecomesTheBackup)
{
    SaveWithChild("a");
    EXPECT_FALSE(QFile::exists(TestPath("movie.zbk")));
    SaveWithChild("b");
    const QString path = SaveWithChild("c");
    // The third save wrote "a b c" over "a b", so the backup holds the state of the second save
    // and no longer that of the first.
    EXPECT_EQ(ChildrenInFile(TestPath("movie.zbk")), "a b");
    EXPECT_EQ(document.GetTitle(), "movie.zvo");
    EXPECT_FALSE(document.IsModified());
    // A backup is refused as the target of a save, in capital letters too.
    EXPECT_FALSE(document.OnSaveDocument(TestPath("copy.ZBK")));

    // Rescuing a movie from its backup leaves that backup alone.
    ASSERT_TRUE(document.OnOpenDocument(TestPath("movie.zbk")));
    Scene().RecordUndo("Add");
    AddNamed(Scene(), "d");
    Recorded().WillAnswer(Answer::Yes);
    // The callback accepts the suggested path, which for an opened backup is that of the movie
    // beside it. The file there held "a b c", and this once it does not become the backup.
    EXPECT_TRUE(document.SaveModified([&](const QString& suggestion) { return suggestion; }));
    EXPECT_EQ(ChildrenInFile(path), "a b d");
    EXPECT_EQ(ChildrenInFile(TestPath("movie.zbk")), "a b");
}

TEST_F(ProjectFileTest, AFullDiskCostsNeitherTheFileNorItsBackup)
{
    SaveWithChild("a");
    const QString path = SaveWithChild("b");
    Movie().SetModified();
    CBulkItem::AddTo(Movie(), "bulk", 100000);

    rlimit normal{};
    getrlimit(RLIMIT_FSIZE, &normal);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. When it
    // is ignored, the write fails with an error instead, much as on a full disk.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    for (const rlim_t room : {0, 100, 50000, 100000}) {
        // Only the soft limit is lowered. Without special rights a process cannot raise its hard
        // limit again, so the limit could not be put back below.
        const rlimit small{room, normal.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
        const bool saved = document.OnSaveDocument(path);
        setrlimit(RLIMIT_FSIZE, &normal);
        EXPECT_FALSE(saved) << room;
    }
    std::signal(SIGXFSZ, handler);

    EXPECT_EQ(Recorded().messages.size(), 4U);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(ChildrenInFile(path), "a b");
    EXPECT_EQ(ChildrenInFile(TestPath("movie.zbk")), "a");
    // A partly written file must not stay behind under a name that begins with "movie".
    EXPECT_EQ(QDir(TestPath()).entryList({"movie*"}), (QStringList{"movie.zbk", "movie.zvo"}));
}

TEST_F(ProjectFileTest, AKilledSaveLeavesTheOldFile)
{
    const QString path = SaveWithChild("a");
    CBulkItem::AddTo(Movie(), "bulk", 100000);
    // The child dies when its file reaches the limit: before the header, within the records, near the end.
    for (const rlim_t room : {0, 4096, 50000}) {
        // `EXPECT_EXIT` runs this in a child process, so the lowered hard limits and the signal
        // setting end with it. The core limit of zero keeps the deaths from leaving core dumps.
        const auto saveUntilKilled = [&] {
            const rlimit none{0, 0};
            const rlimit small{room, room};
            setrlimit(RLIMIT_CORE, &none);
            setrlimit(RLIMIT_FSIZE, &small);
            std::signal(SIGXFSZ, SIG_DFL);
            document.OnSaveDocument(path);
        };
        EXPECT_EXIT(saveUntilKilled(), testing::KilledBySignal(SIGXFSZ), "") << room;
        EXPECT_EQ(ChildrenInFile(path), "a") << room;
    }
    // The movie in this process was not touched by the children, and what the killed saves left on
    // disk must not hinder a later save.
    SaveWithChild("b");
    EXPECT_EQ(ChildrenInFile(TestPath("movie.zbk")), "a");
}

TEST_F(ProjectFileTest, ASaveShowsHowFarItIsAndCanBeCancelled)
{
    SaveWithChild("a");
    for (int index = 0; index < 20; ++index)
        AddNamed(*AddNamed(Scene(), "group"), "inner");
    Recorded().progressSteps.clear();
    const QString path = SaveWithChild("b");
    EXPECT_EQ(Recorded().progressCaptions.back(), "Saving movie.zvo");
    EXPECT_FALSE(Recorded().progressOpen);
    std::vector<int> positions;
    for (const ProgressStatus& step : Recorded().progressSteps)
        positions.push_back(step.position);
    // Twenty groups with one child each make 40 objects, and the save has to report at least as
    // many steps.
    ASSERT_GE(positions.size(), 40U);
    EXPECT_TRUE(std::ranges::is_sorted(positions));
    EXPECT_LT(positions.front(), ProgressStatus::kMaxPosition / 10);
    EXPECT_EQ(positions.back(), ProgressStatus::kMaxPosition);

    // Cancelled halfway, the save leaves the file as it was and the movie modified, and says nothing.
    Recorded().progressSteps.clear();
    // A save of this movie takes 40 steps or more, so step 20 comes well before its end.
    Recorded().cancelAtStep = 20;
    Scene().RecordUndo("Add");
    AddNamed(Scene(), "c");
    EXPECT_FALSE(document.OnSaveDocument(path));
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(Recorded().messages.empty());
    EXPECT_FALSE(ChildrenInFile(path).contains(" c"));
    EXPECT_EQ(QDir(TestPath()).entryList({"movie*"}), (QStringList{"movie.zbk", "movie.zvo"}));
}

TEST_F(ProjectFileTest, SavingOverAFileOfAnOlderProgramAsks)
{
    Movie().SetCreatorVersion("ZanvoStudio 2003.10.28");
    const QString path = MakeTestFile("old.zvo", Stored(Movie()));
    ASSERT_TRUE(document.OnOpenDocument(path));
    Recorded().WillAnswer(Answer::No);
    EXPECT_FALSE(document.OnSaveDocument(path));
    EXPECT_TRUE(document.OnSaveDocument(TestPath("new.zvo")));
    // The file now exists, but this program wrote it, so saving over it asks nothing. The one
    // message counted below is the question about the old file.
    EXPECT_TRUE(document.OnSaveDocument(TestPath("new.zvo")));
    EXPECT_EQ(Recorded().messages.size(), 1U);
}

TEST_F(ProjectFileTest, TheDefaultTemplateStartsNewMoviesAndSavingItLeavesTheMovieModified)
{
    document.SetTitle("Movie1");
    Scene().RecordUndo("Add");
    AddNamed(Scene(), "logo");
    // The template is written without becoming the file of the document, so the path stays empty,
    // the name stays and the changes still count as unsaved.
    ASSERT_TRUE(document.SaveAsDefault());
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.GetPathName(), "");
    EXPECT_EQ(Movie().GetName(), "Movie1");

    document.OnNewDocument();
    EXPECT_EQ(NamesOf(Scene().GetChildren()), "logo");
    EXPECT_EQ(document.GetPathName(), "");
    EXPECT_FALSE(document.IsModified() || document.CanUndo());

    // Cut to 40 bytes, the template can no longer be read. New movies then start out plain, and
    // two of them in a row give one message, not two.
    QFile::resize(GetDefaultTemplatePath(), 40);
    document.OnNewDocument();
    document.OnNewDocument();
    EXPECT_TRUE(document.IsPristine());
    EXPECT_EQ(Recorded().messages.size(), 1U);
}

TEST_F(ProjectFileTest, ACancelledLoadSaysNothing)
{
    const QString path = SaveWithChild("a");
    CDocObj movie;
    movie.GetActivity().cancelRequested = true;
    EXPECT_EQ(LoadProjectFile(movie, path).status, ProjectFileResult::Status::Cancelled);
    EXPECT_FALSE(movie.HasChildren());
}

TEST_F(ProjectFileTest, TheSwfVersionFollowsTheFeaturesUntilItIsChosen)
{
    EXPECT_EQ(Movie().GetMinimumPlayerVersion(), 4);
    Scene().RecordUndo("Anchor");
    Scene().SetAnchor(true);
    // The anchor raises the version needed from 4 to 6. The call gives 6, and the chosen 5 is then
    // reported as too low, with the anchors as the reason.
    EXPECT_EQ(Movie().SetSwfVersion(5), 6);
    QString reason;
    EXPECT_FALSE(Movie().IsSwfVersionSufficient(&reason));
    EXPECT_TRUE(reason.contains("anchors"));
    // An excluded scene does not count towards the version needed, so 5 is enough again.
    Scene().SetExcluded(true);
    EXPECT_TRUE(Movie().IsSwfVersionSufficient());
}

} // namespace
} // namespace zanvo
