#include "producer/disc/DvdAuthoring.h"
#include "producer/OutputFixtures.h"
#include "producer/disc/DvdDisc.h"
#include "producer/output/MpegOutput.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <map>

#include <functional>

namespace zanvo {
namespace {

JobStream MovieItem()
{
    JobStream item;
    item.Int(u"Type", 1).Start().String(u"SWFPath", TestPath(u"none.swf"_qs)).Double(u"TotalMSToCapture", 1000).End();
    return item;
}

// A menu whose two buttons lead to two plain chapters, which lead on to the end; `secondButton` adds to the second
// button's keys and `menuKeys` to the menu chapter's. An empty chapter after the menu takes the place of the first
// plain chapter, which then follows it.
std::unique_ptr<CProducerProject> MenuJob(int output = 3, const JobStream& keys = {},
                                          const JobStream& secondButton = {}, const JobStream& menuKeys = {},
                                          bool emptyChapter = false)
{
    QDir().mkpath(TestPath(u"work"_qs));
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    picture.save(TestPath(u"menu.png"_qs));
    JobStream job;
    job.Start()
        .String(u"TemporaryPath", TestPath(u"work"_qs))
        .Int(u"OutputFormat", 4)
        .Int(u"DVDPAL", 0)
        .Int(u"DVDMode", 0)
        .Int(u"DVDOutputFormat", output)
        .String(u"DVDLocalOutputPath", TestPath(u"dvd"_qs))
        .Raw(keys.Bytes())
        .Int(u"CaptureImageType", 1)
        .Int(u"ProduceSound", 0)
        .Int(u"NumChapters", emptyChapter ? 4 : 3);
    job.Start()
        .Raw(menuKeys.Bytes())
        .Int(u"NumItems", 1)
        .Int(u"Type", 0)
        .Start()
        .Start()
        .String(u"BitmapPath", TestPath(u"menu.png"_qs));
    job.End().End().Int(u"NumInteractivities", 3);
    // A key below the numbered selections is no menu button; it must not shift the buttons' numbers.
    job.Start().Int(u"KeyID", 5).Int(u"ChapterTargetIndex", 2).End();
    job.Start().Int(u"KeyID", 10).Int(u"ChapterTargetIndex", 1).Float(u"DVDButtonX1", 10).Float(u"DVDButtonY1", 40);
    job.Float(u"DVDButtonX2", 40).Float(u"DVDButtonY2", 60).End();
    job.Start().Int(u"KeyID", 11).Int(u"ChapterTargetIndex", 2).Float(u"DVDButtonX1", 60).Float(u"DVDButtonY1", 40);
    job.Float(u"DVDButtonX2", 90).Float(u"DVDButtonY2", 60).Raw(secondButton.Bytes()).End().End();
    if (emptyChapter)
        job.Start().Int(u"NumItems", 0).End();
    for (int plain = 0; plain < 2; ++plain)
        job.Start().Int(u"PlayMode", 1).Int(u"NumItems", 1).Raw(MovieItem().Bytes()).End();
    job.End();
    auto project = std::make_unique<CProducerProject>();
    EXPECT_TRUE(project->LoadData(job.Bytes(), nullptr, 0));
    return project;
}

void EncodeChapters(TestOutputHost& host)
{
    CProducerProject& project = host.Project();
    for (int index = 0; index < project.GetNumChapters(); ++index) {
        CChapter& chapter = *project.GetChapterAt(index);
        // The run encodes only the chapters that have items.
        if (chapter.GetItemCount() == 0)
            continue;
        if (auto* still = dynamic_cast<CBitmapChapterItem*>(chapter.GetItemAt(0)))
            still->SetFrameCount(15);
        else
            SetCapturedFrames(chapter, 15);
        CFrameStore store(project);
        StoreFrame(store, 0, qRgb(40 * index, 120, 200), 64, 48);
        CMpegOutput output(host, store);
        ASSERT_EQ(output.StartMakingMpeg(chapter), OutputStep::Again)
            << (host.errors.empty() ? QString() : host.errors[0]).toStdString();
        ASSERT_EQ(output.FinishMakingMpeg(), OutputStep::ChapterDone);
    }
}

// Runs the disc's steps as the run's states would, from the authoring to the end of the run.
DiscStep RunDisc(CDvdDisc& disc, const std::function<void()>& beforeOutput = {})
{
    DiscStep step = disc.StartDvdAuthoring();
    if (step != DiscStep::Next || (step = disc.AuthorDvd()) != DiscStep::Next)
        return step;
    while ((step = disc.ReadAuthoring()) == DiscStep::Wait) {
    }
    if ((step = disc.AfterAuthoring()) != DiscStep::Next)
        return step;
    if (beforeOutput)
        beforeOutput();
    for (int round = 0; round < 10; ++round) {
        if ((step = disc.DvdOutput()) == DiscStep::Wait)
            continue;
        if (step != DiscStep::Next)
            return step;
        const CDvdDisc::Started started = disc.GetStarted();
        while ((step = disc.ReadWork()) == DiscStep::Wait) {
        }
        switch (started) {
        case CDvdDisc::Started::Burn: return disc.AfterWriting();
        case CDvdDisc::Started::Image: return disc.AfterImage();
        case CDvdDisc::Started::Erase:
            for (int reload = 0; (step = disc.AfterErasing()) == DiscStep::Wait && reload < 3; ++reload) {
            }
            if (step != DiscStep::Next)
                return step;
            break;
        case CDvdDisc::Started::Authoring: return DiscStep::Stopped;
        }
    }
    return DiscStep::Wait;
}

QString FirstError(const TestOutputHost& host)
{
    return host.errors.empty() ? QString() : host.errors[0];
}

// Every file and folder below `folder`, with the bytes of each file.
std::map<QString, QByteArray> FolderTree(const QString& folder)
{
    std::map<QString, QByteArray> tree;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        const QString name = QDir(folder).relativeFilePath(entry.filePath());
        tree[name] = entry.isDir() ? QByteArray("<folder>") : FileBytes(entry.filePath());
    }
    return tree;
}

// The folders of an earlier disc in the DVD output folder, beside a file of the user's.
void MakeEarlierDisc()
{
    MakeTestFile(u"dvd/VIDEO_TS/VIDEO_TS.IFO"_qs, "earlier menu");
    MakeTestFile(u"dvd/VIDEO_TS/VTS_01_1.VOB"_qs, "earlier title");
    QDir().mkpath(TestPath(u"dvd/AUDIO_TS"_qs));
    MakeTestFile(u"dvd/notes.txt"_qs, "the user's own");
}

TEST(DvdAuthoring, MenuAndTwoChaptersMakeADiscThatLsdvdReadsWithTheDummyTitleFirst)
{
    TestOutputHost host(MenuJob());
    CProducerProject& project = host.Project();
    ASSERT_NO_FATAL_FAILURE(EncodeChapters(host));
    DvdPlan plan;
    QString error;
    ASSERT_TRUE(BuildDvdPlan(project, plan, error)) << error.toStdString();
    ASSERT_EQ(plan.titles.size(), 3u);
    ASSERT_EQ(plan.menus.size(), 2u);
    // The first chapter is the menu: the dummy title calls the dispatcher, which falls through to menu 2.
    EXPECT_EQ(plan.titles[0].post, std::vector<DvdCommand>{SetDvdCallSS(kDvdTitleSetRootMenu, 0, 1)});
    EXPECT_EQ(plan.menus[0].pre.back(), SetDvdLinkPgcn(2));
    ASSERT_EQ(plan.menus[1].buttons.size(), 2u);
    EXPECT_EQ(plan.menus[1].buttons[0].commands, std::vector<DvdCommand>{SetDvdJumpVtsTT(2)});
    EXPECT_EQ(plan.menus[1].buttons[1].commands, std::vector<DvdCommand>{SetDvdJumpVtsTT(3)});
    EXPECT_EQ(plan.menus[1].buttons[0].neighbours[3], 2);

    // The new disc takes the place of an earlier one, whose files go; the user's own file stays.
    MakeEarlierDisc();
    CDvdDisc disc(host);
    ASSERT_EQ(RunDisc(disc), DiscStep::Finished) << FirstError(host).toStdString();
    EXPECT_EQ(host.texts.back(), u"Making the DVD (100%)"_qs);
    const std::map<QString, QByteArray> tree = FolderTree(TestPath(u"dvd"_qs));
    EXPECT_NE(tree.at(u"VIDEO_TS/VTS_01_1.VOB"_qs), "earlier title");
    EXPECT_EQ(tree.at(u"notes.txt"_qs), "the user's own");
    EXPECT_TRUE(std::ranges::all_of(tree, [](const auto& entry) {
        return entry.first.startsWith(u"VIDEO_TS") || entry.first.startsWith(u"AUDIO_TS") ||
               entry.first == u"notes.txt";
    })) << tree.begin()->first.toStdString();
    // The reader finds the dummy title and the two chapters' titles, in 720 x 480 NTSC.
    const QString listing = ToolOutput(u"lsdvd"_qs, {u"-v"_qs, TestPath(u"dvd"_qs)});
    EXPECT_EQ(listing.count(QRegularExpression(u"^Title: 0[1-3],"_qs, QRegularExpression::MultilineOption)), 3)
        << listing.toStdString();
    EXPECT_FALSE(listing.contains(u"Title: 04"));
    EXPECT_TRUE(listing.contains(u"NTSC"));
    // The menu's buttons lead to the two titles.
    QFile description(GetWorkFolder(project) + u"/dvdauthor.xml"_qs);
    ASSERT_TRUE(description.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(description.readAll());
    EXPECT_TRUE(xml.contains(u"<button name=\"1\">jump title 2;</button>"));
    EXPECT_TRUE(xml.contains(u"<button name=\"2\">jump title 3;</button>"));
}

// A chapter without items is not encoded, yet it keeps its title number: the menu's buttons still lead to the
// chapters they name, and the empty chapter passes on to its next one.
TEST(DvdAuthoring, AChapterWithoutItemsKeepsTheNumbersOfTheOthersAndPassesOn)
{
    TestOutputHost host(MenuJob(3, {}, {}, {}, true));
    ASSERT_NO_FATAL_FAILURE(EncodeChapters(host));
    CDvdDisc disc(host);
    ASSERT_EQ(RunDisc(disc), DiscStep::Finished) << FirstError(host).toStdString();
    const QString listing = ToolOutput(u"lsdvd"_qs, {TestPath(u"dvd"_qs)});
    EXPECT_EQ(listing.count(QRegularExpression(u"^Title: 0[1-4],"_qs, QRegularExpression::MultilineOption)), 4)
        << listing.toStdString();
    QFile description(GetWorkFolder(host.Project()) + u"/dvdauthor.xml"_qs);
    ASSERT_TRUE(description.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(description.readAll());
    EXPECT_TRUE(xml.contains(u"<button name=\"1\">jump title 2;</button>"));
    EXPECT_TRUE(xml.contains(u"<button name=\"2\">jump title 3;</button>"));
    EXPECT_TRUE(xml.contains(u"dummy-title.mpg\"/>\n<post>jump title 3;</post>")) << xml.toStdString();
}

// A menu holds its last picture for its chapter's wait, or until the viewer chooses when it waits for a choice, and
// then goes on to its next chapter.
TEST(DvdAuthoring, AMenuHoldsItsPictureForItsChaptersWaitThenGoesOn)
{
    struct Case {
        int waitMode;
        int waitSecond;
        int still;
        QString pause;
    };
    const Case cases[] = {
        {1, 0, 0, u"/>"_qs},
        {1, 5, 5, u" pause=\"5\"/>"_qs},
        {1, 600, 254, u" pause=\"254\"/>"_qs},
        {0, 5, kDvdWaitForChoice, u" pause=\"inf\"/>"_qs},
    };
    for (const Case& c : cases) {
        TestOutputHost host(
            MenuJob(3, {}, {}, JobStream().Int(u"WaitMode", c.waitMode).Int(u"WaitSecond", c.waitSecond)));
        // The chapters' encoding left the folder in which the dummy title is made.
        QDir().mkpath(GetWorkFolder(host.Project()));
        DvdPlan plan;
        QString error;
        ASSERT_TRUE(BuildDvdPlan(host.Project(), plan, error)) << error.toStdString();
        const DvdProgramPlan& menu = plan.menus.at(1);
        EXPECT_EQ(menu.stillSeconds, c.still) << c.waitMode << ' ' << c.waitSecond;
        // Without buttons the menu needs no highlights; the description says how long it holds.
        DvdProgramPlan still = menu;
        still.buttons.clear();
        plan.menus = {plan.menus[0], still};
        QString xmlPath;
        ASSERT_TRUE(PrepareDvdAuthoring(plan, xmlPath, error)) << error.toStdString();
        QFile description(xmlPath);
        ASSERT_TRUE(description.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(description.readAll());
        EXPECT_TRUE(xml.contains(menu.source + u'"' + c.pause + u"\n<post>jump title 2;</post>"_qs))
            << xml.toStdString();
    }
}

// dvdauthor that fails half way leaves the earlier disc of a folder output as it was, and says why.
TEST(DvdAuthoring, AFailedAuthoringLeavesTheEarlierDiscFoldersAsTheyWere)
{
    TestOutputHost host(MenuJob());
    ASSERT_NO_FATAL_FAILURE(EncodeChapters(host));
    MakeEarlierDisc();
    const std::map<QString, QByteArray> earlier = FolderTree(TestPath(u"dvd"_qs));
    StandInPrograms programs;
    programs.Add(u"dvdauthor"_qs, uR"sh(dest=$(sed -n 's/.*dest="\([^"]*\)".*/\1/p' "$2")
mkdir -p "$dest/VIDEO_TS" && echo partial > "$dest/VIDEO_TS/VTS_01_1.VOB"
echo "STAT: Processing title 1"
echo "ERR:  Cannot jump to title 9" >&2
exit 2)sh"_qs);
    CDvdDisc disc(host);
    EXPECT_EQ(RunDisc(disc), DiscStep::Stopped);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], u"Cannot make the DVD files. Error code = 2\nERR:  Cannot jump to title 9"_qs);
    EXPECT_EQ(FolderTree(TestPath(u"dvd"_qs)), earlier);
}

// When one of the folders cannot be moved into place, the one moved before it goes back.
TEST(DvdAuthoring, AFolderThatCannotBeMovedIntoPlacePutsBackWhatWasMoved)
{
    MakeEarlierDisc();
    MakeTestFile(u"dvd/.authoring/VIDEO_TS/VTS_01_1.VOB"_qs, "new title");
    MakeTestFile(u"dvd/.authoring/AUDIO_TS/new"_qs);
    // Where the earlier AUDIO_TS would wait, something is in the way.
    MakeTestFile(u"dvd/.authoring/old-AUDIO_TS/in-the-way"_qs);
    const std::map<QString, QByteArray> before = FolderTree(TestPath(u"dvd"_qs));
    QString error;
    EXPECT_FALSE(ReplaceDvdFolders(TestPath(u"dvd/.authoring"_qs), TestPath(u"dvd"_qs), error));
    EXPECT_EQ(error, TestPath(u"dvd/AUDIO_TS"_qs));
    EXPECT_EQ(FolderTree(TestPath(u"dvd"_qs)), before);

    QDir(TestPath(u"dvd/.authoring/old-AUDIO_TS"_qs)).removeRecursively();
    ASSERT_TRUE(ReplaceDvdFolders(TestPath(u"dvd/.authoring"_qs), TestPath(u"dvd"_qs), error));
    const std::map<QString, QByteArray> after = FolderTree(TestPath(u"dvd"_qs));
    const std::map<QString, QByteArray> expected = {{u"AUDIO_TS"_qs, "<folder>"},
                                                    {u"AUDIO_TS/new"_qs, ""},
                                                    {u"VIDEO_TS"_qs, "<folder>"},
                                                    {u"VIDEO_TS/VTS_01_1.VOB"_qs, "new title"},
                                                    {u"notes.txt"_qs, "the user's own"}};
    EXPECT_EQ(after, expected);
}

TEST(DvdAuthoring, ImageOutputLeavesADiscImageOfNothingButTheDiscFolders)
{
    TestOutputHost host(MenuJob(1));
    ASSERT_NO_FATAL_FAILURE(EncodeChapters(host));
    CDvdDisc disc(host);
    ASSERT_EQ(RunDisc(disc), DiscStep::Finished) << FirstError(host).toStdString();
    const QString image = TestPath(u"dvd/Untitled.img"_qs);
    EXPECT_TRUE(ToolOutput(u"lsdvd"_qs, {image}).contains(u"Title: 03"));
    EXPECT_FALSE(QFile::exists(image + u".part"_qs));
    // The run's own files, the frames and the menus' masks, stay off the disc.
    const QStringList files = ToolOutput(u"isoinfo"_qs, {u"-f"_qs, u"-i"_qs, image}).split(u'\n');
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files)
        EXPECT_TRUE(file.startsWith(u"/VIDEO_TS") || file.startsWith(u"/AUDIO_TS")) << file.toStdString();
}

TEST(DvdAuthoring, HighlightPicturesCarryTheChaptersButtonColours)
{
    // A rectangle button and a text button; the chapter's rectangles show no colour until highlighted.
    TestOutputHost host(MenuJob(
        3, {}, JobStream().Int(u"DVDButtonType", 2).String(u"DVDButtonText", u"GO"_qs).Int(u"DVDButtonTextSize", 60)));
    ASSERT_NO_FATAL_FAILURE(EncodeChapters(host));
    CProducerProject& project = host.Project();
    DvdPlan plan;
    QString error;
    ASSERT_TRUE(BuildDvdPlan(project, plan, error)) << error.toStdString();
    const DvdProgramPlan& menu = plan.menus.at(1);
    const DvdButtonColours indexes = project.GetChapterAt(0)->GetButtonColours();
    ASSERT_EQ(indexes.rectBasic, kNoDvdColour);
    const auto tableColour = [&](int index) {
        int red = 0, green = 0, blue = 0;
        project.GetDVDColor(index, red, green, blue);
        return qRgb(red, green, blue);
    };
    // Each state's picture, from the mask that the project draws, and the colours seen inside each button.
    const auto coloursIn = [&](int state, const DvdButtonPlan& button) {
        const QString path = TestPath(u"state-%1.png"_qs.arg(state));
        EXPECT_TRUE(WriteDvdHighlight(menu.pattern, path, menu.colours[size_t(state)]));
        const QImage picture(path);
        std::set<QRgb> seen;
        for (int y = button.y1; y <= button.y2; ++y)
            for (int x = button.x1; x <= button.x2; ++x)
                if (qAlpha(picture.pixel(x, y)) != 0)
                    seen.insert(picture.pixel(x, y));
        return seen;
    };
    const DvdButtonPlan& rectangle = menu.buttons.at(0);
    const DvdButtonPlan& text = menu.buttons.at(1);
    EXPECT_TRUE(coloursIn(kDvdButtonNormal, rectangle).empty());
    EXPECT_EQ(coloursIn(kDvdButtonHighlighted, rectangle), std::set<QRgb>{tableColour(indexes.rectHighlight)});
    EXPECT_EQ(coloursIn(kDvdButtonNormal, text), std::set<QRgb>{tableColour(indexes.textBasic)});
    EXPECT_EQ(coloursIn(kDvdButtonActivated, text), std::set<QRgb>{tableColour(indexes.textAction)});
}

// Stand-ins for the disc writer's programs: a drive that holds the media named, which is blank once erased, and a
// burn that ends with the exit code given.
class FakeDvdWriter : public StandInPrograms {
public:
    FakeDvdWriter(const QString& media, bool blank, int burnExit)
    {
        const QString blanked = TestPath(u"dvd-blanked"_qs);
        QFile::remove(blanked);
        if (blank)
            MakeTestFile(u"dvd-blanked"_qs);
        Add(u"dvd+rw-mediainfo"_qs, uR"(echo "INQUIRY:                [TEST    ][DVDRW           ][1.00]"
echo " Mounted Media:         14h, %1"
if [ -e '%2' ]; then echo " Disc status:           blank"; else echo " Disc status:           complete"; fi)"_qs.arg(
                                        media, blanked));
        Add(u"dvd+rw-format"_qs, uR"(printf '* blanking %s 50.0%%\n' "$2"; touch '%1')"_qs.arg(blanked));
        Add(u"eject"_qs, {});
        Add(u"growisofs"_qs, uR"(for last; do :; done
[ -d "$last/VIDEO_TS" ] || { echo ":-( no VIDEO_TS in $last"; exit 5; }
echo "   1507328/4481613824 ( 33.3%%) @0.0x, remaining 33:13 RBU 100.0%% UBU   2.4%%"
echo "/dev/sr0: flushing cache"
exit %1)"_qs.arg(burnExit));
    }
};

std::unique_ptr<CProducerProject> BurnJob()
{
    return MenuJob(0, JobStream().String(u"DVDRDriveLetter", u"/dev/sr0"_qs).String(u"DVDAlbumID", u"Holiday"_qs));
}

TEST(DvdDisc, UsedSequentialDvdRwIsErasedReloadedAndBurnt)
{
    for (const int burnExit : {0, 1}) {
        FakeDvdWriter writer(u"DVD-RW Sequential"_qs, false, burnExit);
        TestOutputHost host(BurnJob());
        ASSERT_NO_FATAL_FAILURE(EncodeChapters(host));
        Recorded().messages.clear();
        Recorded().WillAnswer(Answer::Yes);
        CDvdDisc disc(host);
        const DiscStep end = RunDisc(disc);
        const QStringList calls = writer.Calls();
        ASSERT_GE(calls.size(), 7) << calls.join(u'\n').toStdString();
        EXPECT_EQ(calls[3], u"dvd+rw-format -blank /dev/sr0"_qs);
        EXPECT_EQ(calls[4], u"eject -t /dev/sr0"_qs);
        EXPECT_TRUE(calls.back().startsWith(u"growisofs -dvd-compat -Z /dev/sr0 -dvd-video -V Holiday"))
            << calls.back().toStdString();
        ASSERT_GE(Recorded().messages.size(), 2u);
        EXPECT_EQ(Recorded().messages[0].text, u"The DVD is not blank. Erase it and go on?"_qs);
        EXPECT_TRUE(Recorded().messages[1].text.startsWith(u"If the tray of the DVD drive has opened"));
        EXPECT_TRUE(std::find(host.texts.begin(), host.texts.end(), u"Erasing the DVD (50%). Please wait..."_qs) !=
                    host.texts.end());
        // While the disc is closed the burn says so.
        EXPECT_EQ(host.texts.back(), u"Burning Lead Out (Please be patient...)"_qs);
        if (burnExit == 0) {
            EXPECT_EQ(end, DiscStep::Finished) << FirstError(host).toStdString();
            EXPECT_EQ(host.Project().GetLastDVDBurn().done, 1);
            EXPECT_EQ(host.Project().GetLastDVDBurn().drive, u"/dev/sr0"_qs);
        } else {
            EXPECT_EQ(end, DiscStep::Stopped);
            ASSERT_EQ(host.errors.size(), 1u);
            EXPECT_TRUE(host.errors[0].startsWith(u"Cannot burn the DVD. Error code = 1"));
            EXPECT_EQ(host.Project().GetLastDVDBurn().done, 0);
        }
    }
}

TEST(DvdDisc, RewritableDiscIsWrittenOverOnlyWhenTheUserSaysSo)
{
    // Without an answer, as in an unattended run, the question takes its default.
    for (const std::optional<Answer> reply :
         {std::optional(Answer::Yes), std::optional(Answer::Cancel), std::optional<Answer>()}) {
        const Answer answer = reply.value_or(Answer::Cancel);
        FakeDvdWriter writer(u"DVD+RW"_qs, false, 0);
        TestOutputHost host(BurnJob());
        ASSERT_NO_FATAL_FAILURE(EncodeChapters(host));
        Recorded().messages.clear();
        Recorded().replies.clear();
        if (reply)
            Recorded().WillAnswer(*reply);
        CDvdDisc disc(host);
        const DiscStep end = RunDisc(disc);
        EXPECT_EQ(Recorded().messages.at(0).text, u"The DVD is not blank. Write over it?"_qs);
        EXPECT_EQ(Recorded().messages.at(0).caption, u"Notice"_qs);
        const bool burnt = writer.Calls().filter(u"growisofs"_qs).size() == 1;
        EXPECT_EQ(burnt, answer == Answer::Yes);
        EXPECT_EQ(end, answer == Answer::Yes ? DiscStep::Finished : DiscStep::Stopped);
        EXPECT_TRUE(writer.Calls().filter(u"dvd+rw-format"_qs).isEmpty());
    }

    // No asks for another disc and then asks again about the one in the drive.
    FakeDvdWriter writer(u"DVD+RW"_qs, false, 0);
    TestOutputHost host(BurnJob());
    ASSERT_NO_FATAL_FAILURE(EncodeChapters(host));
    Recorded().messages.clear();
    Recorded().replies.clear();
    Recorded().WillAnswer(Answer::No);
    CDvdDisc disc(host);
    EXPECT_EQ(RunDisc(disc), DiscStep::Stopped);
    ASSERT_EQ(Recorded().messages.size(), 3u);
    EXPECT_EQ(Recorded().messages[1].text, u"Insert another DVD and press OK"_qs);
    EXPECT_EQ(Recorded().messages[1].caption, u"Error"_qs);
    EXPECT_EQ(Recorded().messages[2].text, u"The DVD is not blank. Write over it?"_qs);
    EXPECT_TRUE(writer.Calls().filter(u"growisofs"_qs).isEmpty());
}

// A run that stops while the image is being made ends the imager and leaves no part of the image behind.
TEST(DvdDisc, AbandonedImageEndsItsWriterAndLeavesNoPartOfTheImage)
{
    TestOutputHost host(MenuJob(1));
    ASSERT_NO_FATAL_FAILURE(EncodeChapters(host));
    CDvdDisc disc(host);
    ASSERT_EQ(disc.StartDvdAuthoring(), DiscStep::Next);
    ASSERT_EQ(disc.AuthorDvd(), DiscStep::Next) << FirstError(host).toStdString();
    while (disc.ReadAuthoring() == DiscStep::Wait) {
    }
    ASSERT_EQ(disc.AfterAuthoring(), DiscStep::Next) << FirstError(host).toStdString();
    StandInPrograms programs;
    programs.Add(u"genisoimage"_qs, uR"(while [ $# -gt 0 ]; do [ "$1" = -o ] && out=$2; shift; done
echo started > "$out"
while :; do sleep 1; done)"_qs);
    ASSERT_EQ(disc.DvdOutput(), DiscStep::Next);
    const QString part = TestPath(u"dvd/Untitled.img.part"_qs);
    for (int reads = 0; !QFile::exists(part) && reads < 600; ++reads)
        ASSERT_EQ(disc.ReadWork(), DiscStep::Wait);
    ASSERT_TRUE(QFile::exists(part));
    disc.Abandon();
    EXPECT_FALSE(QFile::exists(part));
    EXPECT_FALSE(QFile::exists(TestPath(u"dvd/Untitled.img"_qs)));
}

// An output that no step makes stops the run, which would otherwise end as done with nothing made.
TEST(DvdDisc, AnOutputThatIsNotKnownStopsTheRunWithAMessage)
{
    for (const int output : {-1, 4}) {
        TestOutputHost host(MenuJob(output));
        CDvdDisc disc(host);
        EXPECT_EQ(disc.StartDvdAuthoring(), DiscStep::Stopped);
        ASSERT_EQ(host.errors.size(), 1u);
        EXPECT_EQ(host.errors[0], u"The job asks for disc output %1, which is not known."_qs.arg(output));
    }
}

TEST(DvdDisc, MediaNamesGiveTheirTypes)
{
    const std::pair<QString, int> cases[] = {
        {u"DVD+RW"_qs, kMediaRewritable},
        {u"DVD-RW Restricted Overwrite"_qs, kMediaRewritable},
        {u"DVD-RAM"_qs, kMediaRewritable},
        {u"DVD-RW Sequential"_qs, kMediaWriteOnce},
        {u"DVD+R Double Layer"_qs, kMediaWriteOnce},
        {u"DVD-R Dual Layer Sequential"_qs, kMediaWriteOnce},
        {u"DVD-ROM"_qs, kMediaUnknown},
        {u"UNKNOWN"_qs, kMediaUnknown},
    };
    for (const auto& [name, expected] : cases) {
        int type = -1;
        EXPECT_EQ(GetMediaTypeOfName(name, type), expected != kMediaUnknown) << name.toStdString();
        EXPECT_EQ(type, expected) << name.toStdString();
    }
}

TEST(DvdDisc, AMissingWriterOrADriveThatIsNoDeviceStopsWithAMessageThatNamesIt)
{
    TestOutputHost host(MenuJob(0));
    ASSERT_NO_FATAL_FAILURE(EncodeChapters(host));
    CDvdDisc letter(host);
    // A drive letter names no device here.
    EXPECT_EQ(RunDisc(letter), DiscStep::Stopped);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], u"The DVD drive ':' is not a device such as /dev/sr0."_qs);

    TestOutputHost burn(BurnJob());
    ASSERT_NO_FATAL_FAILURE(EncodeChapters(burn));
    FakeDvdWriter writer(u"DVD-R Sequential"_qs, true, 0);
    QFile::remove(TestPath(u"bin/growisofs"_qs));
    CDvdDisc disc(burn);
    // Once the disc is authored only the stand-ins are on the search path, so that the machine's own writer is not
    // found either.
    const QByteArray path = qgetenv("PATH");
    const DiscStep end = RunDisc(disc, [] { qputenv("PATH", TestPath(u"bin"_qs).toUtf8()); });
    qputenv("PATH", path);
    EXPECT_EQ(end, DiscStep::Stopped);
    ASSERT_EQ(burn.errors.size(), 1u);
    EXPECT_EQ(burn.errors[0], u"The program growisofs cannot be found. Install it and publish again."_qs);
}

} // namespace
} // namespace zanvo
