/*
 * Drives disc output from a job stream to a finished image or burn, and checks the imager's XML
 * description, the failure messages and the parsing of bus scan lines. The tests call the disc's
 * steps by hand: a start step answers Next, then a read or poll step is repeated while it answers
 * Wait. VcdProject supplies the same three chapters with settings that vary by test, and a test
 * host holds the project and collects errors and status texts. Image creation runs the real
 * imager, while the burn tests put a shell script in place of cdrdao.
 */
#include "producer/disc/VcdDisc.h"
#include "producer/OutputFixtures.h"
#include "producer/disc/CdRecorders.h"
#include "producer/disc/VcdImage.h"
#include "producer/output/MpegOutput.h"

#include <QFile>

namespace zanvo {
namespace {

JobStream MovieItem()
{
    // The 10000 ms are 250 frames at the 25 frames per second of the PAL job. The encoding test
    // sets that frame count by hand.
    JobStream item;
    item.Int(u"Type", 1).Start().String(u"SWFPath", TestPath(u"none.swf"_qs)).Double(u"TotalMSToCapture", 10000).End();
    return item;
}

JobStream Button(int key, int target)
{
    return JobStream().Start().Int(u"KeyID", key).Int(u"ChapterTargetIndex", target).End();
}

// Three chapters, the second without items; the first has a next key, numbered keys 10 and 12, the third none.
std::unique_ptr<CProducerProject> VcdProject(const JobStream& keys)
{
    QDir().mkpath(TestPath(u"work"_qs));
    QDir().mkpath(TestPath(u"vcd"_qs));
    // The bytes of `keys` land at project level, beside the common settings, so a test passes in
    // just the settings it is about.
    JobStream job;
    job.Start()
        .String(u"TemporaryPath", TestPath(u"work"_qs))
        .Int(u"OutputFormat", 2)
        .Int(u"MPEGPAL", 1)
        .String(u"VCDLocalOutputPath", TestPath(u"vcd"_qs))
        .String(u"VCDAlbumID", u"A&B"_qs)
        .Int(u"CaptureImageType", 1)
        .Raw(keys.Bytes())
        .Int(u"NumChapters", 3);
    // The announced counts have to match the blocks that follow: three interactivities, then three
    // buttons. A target of zero or more is a chapter index, so 2 is the third chapter, while -1
    // means the next chapter and -3 the end.
    job.Start().Int(u"NumItems", 1).Raw(MovieItem().Bytes()).Int(u"NumInteractivities", 3);
    job.Raw(Button(1, -1).Bytes()).Raw(Button(10, 2).Bytes()).Raw(Button(12, -3).Bytes()).End();
    job.Start().Int(u"NumItems", 0).End();
    job.Start().Int(u"NumItems", 1).Raw(MovieItem().Bytes()).End();
    job.End();
    auto project = std::make_unique<CProducerProject>();
    EXPECT_TRUE(project->LoadData(job.Bytes(), nullptr, 0));
    return project;
}

QString ReadText(const QString& path)
{
    // An unreadable file gives an empty string. A check that some text is absent would then pass
    // as well, so it needs a check for text that is present beside it.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Writes the description and runs the imager to its end, as the run's ticks would.
DiscStep RunImager(CVcdDisc& disc, const TestOutputHost& host)
{
    // The description has to be written before the imager is started on it.
    EXPECT_EQ(disc.StartVcdImage(), DiscStep::Next);
    if (disc.RunVcdImager() != DiscStep::Next) {
        ADD_FAILURE() << (host.errors.empty() ? QString() : host.errors[0]).toStdString();
        return DiscStep::Stopped;
    }
    DiscStep step = DiscStep::Wait;
    // The limit ends the loop if the imager never finishes. The result is then still Wait, which
    // matches neither the Finished nor the Stopped that callers expect.
    for (int polls = 0; step == DiscStep::Wait && polls < 600; ++polls)
        step = disc.AfterVcdImage();
    return step;
}

TEST(VcdImage, DescriptionHoldsOnlyChaptersWithItemsEscapesTheAlbumAndFillsNumberedKeys)
{
    const auto project = VcdProject(JobStream().Int(u"MPEGSVCD", 0).Int(u"VCDOutputFormat", 1));
    ASSERT_TRUE(WriteVcdXml(*project));
    const QString xml = ReadText(GetVcdXmlPath(*project));
    EXPECT_TRUE(xml.contains(u"class=\"vcd\" version=\"2.0\""));
    EXPECT_TRUE(xml.contains(u"\t<album-id>A&amp;B</album-id>\n"));
    // Numbers are the chapter index plus one and do not close up over the skipped chapter: indexes
    // 0 and 2 give 0001 and 0003. Including the closing tag in the match shows that no item
    // follows the second.
    EXPECT_TRUE(xml.contains(u"<sequence-item src=\"mov_0001.mpg\" id=\"track-0001\"/>\n"
                             "<sequence-item src=\"mov_0003.mpg\" id=\"track-0003\"/>\n</sequence-items>"));
    EXPECT_FALSE(xml.contains(u"select-0002"));
    // Key 10 leads to the third chapter, 11 is missing and stays on the chapter's own selection, 12 ends.
    EXPECT_TRUE(xml.contains(u"\t<select ref=\"select-0003\"/>\n\t<select ref=\"select-0001\"/>\n"
                             "\t<select ref=\"select-end\"/>\n</selection>"));
    // The third chapter's next key leads past the last chapter: no line.
    const QString third = xml.mid(xml.indexOf(u"<selection id=\"select-0003\">"));
    EXPECT_FALSE(third.section(u"</selection>"_qs, 0, 0).contains(u"<next"));
    // Its previous key leads to the chapter without items, which has no selection: no line either.
    EXPECT_FALSE(third.section(u"</selection>"_qs, 0, 0).contains(u"<prev"));

    const auto svcd = VcdProject(JobStream().Int(u"MPEGSVCD", 1).Int(u"VCDOutputFormat", 2));
    ASSERT_TRUE(WriteVcdXml(*svcd));
    const QString files = ReadText(GetVcdXmlPath(*svcd));
    EXPECT_TRUE(files.contains(u"class=\"svcd\" version=\"1.0\""));
    EXPECT_TRUE(files.contains(u"src=\"Untitled_0001.mpg\""));
}

TEST(VcdImage, AnOutputThatIsNotKnownStopsTheRunWithAMessage)
{
    // The host takes over the project, which is reached through host.Project() from then on.
    TestOutputHost host(VcdProject(JobStream().Int(u"VCDOutputFormat", 3)));
    CVcdDisc disc(host);
    EXPECT_EQ(disc.StartVcdImage(), DiscStep::Stopped);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], u"The job asks for disc output 3, which is not known."_qs);
    // The unknown output has to be noticed before the description is written, so no XML file may
    // be left behind.
    EXPECT_FALSE(QFile::exists(GetVcdXmlPath(host.Project())));
}

TEST(VcdImage, RealImagerMakesAnImageOfAPalChapterWithAnAlbumIdThatNeedsEscaping)
{
    TestOutputHost host(VcdProject(JobStream().Int(u"MPEGSVCD", 0).Int(u"VCDOutputFormat", 1).Int(u"ProduceSound", 1)));
    CProducerProject& project = host.Project();
    CFrameStore store(project);
    // Both chapters with items are encoded before the imager runs, because the description names
    // both files. Chapter 1 has no item to encode.
    for (int chapter : {0, 2}) {
        // No capture runs here, so the frame count is set directly. The cast to a reference throws
        // if the item is of another type.
        dynamic_cast<CSwfChapterItem&>(*project.GetChapterAt(chapter)->GetItemAt(0)).SetFrameCount(250);
        // Only ten of the 250 frames are stored: 0, 25, 50 and so on up to 225. The count of 250
        // read back below shows that the gaps between them still become frames of the film.
        for (int frame = 0; frame < 250; frame += 25)
            StoreFrame(store, frame, qRgb(frame % 256, 90, 30), 44, 36, frame);
        CMpegOutput output(host, store);
        ASSERT_EQ(output.StartMakingMpeg(*project.GetChapterAt(chapter)), OutputStep::Again);
        ASSERT_EQ(output.FinishMakingMpeg(), OutputStep::ChapterDone);
    }
    // Reads back width, height, frame rate and the number of decoded frames. Only the first four
    // comma-separated fields are compared, so anything after them does not matter.
    EXPECT_EQ(ToolOutput(u"ffprobe"_qs, {u"-v"_qs, u"error"_qs, u"-count_frames"_qs, u"-select_streams"_qs, u"v:0"_qs,
                                         u"-show_entries"_qs, u"stream=width,height,r_frame_rate,nb_read_frames"_qs,
                                         u"-of"_qs, u"csv=p=0"_qs, TestPath(u"vcd/mov_0001.mpg"_qs)})
                  .section(u',', 0, 3),
              u"352,288,25/1,250"_qs);
    CVcdDisc disc(host);
    ASSERT_EQ(RunImager(disc, host), DiscStep::Finished)
        << (host.errors.empty() ? QString() : host.errors[0]).toStdString();
    EXPECT_GT(QFileInfo(TestPath(u"vcd/vcd.bin"_qs)).size(), 0);
    EXPECT_TRUE(ReadText(TestPath(u"vcd/vcd.cue"_qs)).contains(u"vcd.bin"));
}

// An imager that fails says why beside the message: here the real imager, whose chapters were never encoded.
TEST(VcdImage, AFailingImagerShowsWhatItSaid)
{
    TestOutputHost host(VcdProject(JobStream().Int(u"MPEGSVCD", 0).Int(u"VCDOutputFormat", 1)));
    CVcdDisc disc(host);
    // Starting the imager still succeeds; the failure appears while polling for its end.
    EXPECT_EQ(RunImager(disc, host), DiscStep::Stopped);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0],
              u"Error generating the bin/cue files\n**ERROR: could not stat() file `mov_0001.mpg': No such file or "
              "directory"_qs);
}

// A stand-in for cdrdao: a used CD-RW that is blank once erased, and a burn that reports success only when told to.
class FakeCdrdao : public StandInPrograms {
public:
    explicit FakeCdrdao(bool burnSucceeds)
    {
        const QString blank = TestPath(u"blanked"_qs);
        QFile::remove(blank);
        // The script picks its answer by subcommand. After `blank` has created the marker, the
        // next `disk-info` reports an empty disc. Both values are filled in by one arg call, so a
        // percent sign in the path is not taken for a placeholder.
        Add(u"cdrdao"_qs, uR"(case "$1" in
disk-info)
    echo "CD-RW                : yes"
    if [ -e '%1' ]; then echo "CD-R empty           : yes"; else echo "CD-R empty           : no"; fi ;;
blank) touch '%1'; echo "Blanking disk..." ;;
write)
    echo "Wrote 1 of 2 MB"
    echo "Wrote 2 of 2 MB"
    %2 ;;
esac)"_qs.arg(blank, burnSucceeds ? u"echo \"Writing finished successfully.\""_qs
                                  : u"echo \"ERROR: write failed\""_qs));
    }
};

// Runs one cdrdao step to its end as the run's ticks would; a tick waits a moment at most for cdrdao to speak.
DiscStep ReadToEnd(const std::function<DiscStep()>& read)
{
    DiscStep step = DiscStep::Wait;
    // When the limit is reached the step is still Wait, so the caller's comparison fails instead
    // of the test looping on.
    for (int reads = 0; step == DiscStep::Wait && reads < 1200; ++reads)
        step = read();
    return step;
}

// Reads the burn tick by tick until the status says `text`; false when the burn ends first or cdrdao stays silent.
bool ReadUntilStatus(CVcdDisc& disc, const TestOutputHost& host, const QString& text)
{
    for (int reads = 0; reads < 1200; ++reads) {
        if (disc.ReadVcdBurnOutput() != DiscStep::Wait)
            return false;
        // Only the newest status is compared. A text that is replaced within the same read would
        // be missed, so the program has to pause after the line being waited for.
        if (!host.texts.empty() && host.texts.back() == text)
            return true;
    }
    return false;
}

TEST(VcdDisc, UsedRewritableCdIsErasedCheckedAndBurnt)
{
    // The second round differs only in the last line of the burn, so both outcomes go through the
    // same check, erase and second check.
    for (const bool succeeds : {true, false}) {
        FakeCdrdao cdrdao(succeeds);
        TestOutputHost host(VcdProject(JobStream()
                                           .Int(u"VCDOutputFormat", 0)
                                           .String(u"CDRDAODriveID", u"0,1,0"_qs)
                                           .Int(u"CDRDAOGenericDrive", 1)));
        // The message recorder is shared, so it is emptied for each round. The Ok is the user's
        // consent to the erase and must be in place before the check asks.
        Recorded().messages.clear();
        Recorded().WillAnswer(Answer::Ok);
        CVcdDisc disc(host);
        ASSERT_EQ(disc.StartCdCheck(), DiscStep::Next);
        // The check finds a used CD-RW and, once the user agrees, starts the erase.
        ASSERT_EQ(ReadToEnd([&] { return disc.ReadCdCheckOutput(); }), DiscStep::Next);
        // Next says only that another program was started; GetStarted tells which one.
        ASSERT_EQ(disc.GetStarted(), CVcdDisc::Started::Erase);
        EXPECT_EQ(Recorded().LastText(), u"The CD is not blank. Erase it now?"_qs);
        ASSERT_EQ(ReadToEnd([&] { return disc.ReadCdEraseOutput(); }), DiscStep::Next);
        ASSERT_EQ(disc.GetStarted(), CVcdDisc::Started::Check);
        // The disc is checked again after the erase. This time it reports empty, so the burn
        // starts without another question.
        ASSERT_EQ(ReadToEnd([&] { return disc.ReadCdCheckOutput(); }), DiscStep::Next);
        ASSERT_EQ(disc.GetStarted(), CVcdDisc::Started::Burn);
        const DiscStep burnt = ReadToEnd([&] { return disc.ReadVcdBurnOutput(); });
        EXPECT_EQ(cdrdao.Calls(),
                  (QStringList{u"cdrdao disk-info --device 0,1,0 --driver generic-mmc -v 0"_qs,
                               u"cdrdao blank --device 0,1,0 --driver generic-mmc -v1"_qs,
                               u"cdrdao disk-info --device 0,1,0 --driver generic-mmc -v 0"_qs,
                               u"cdrdao write --device 0,1,0 --driver generic-mmc --force -v 1 vcd.cue"_qs}));
        if (succeeds) {
            EXPECT_EQ(burnt, DiscStep::Finished);
            EXPECT_EQ(host.Project().GetLastCDBurn().done, 1);
            EXPECT_EQ(host.Project().GetLastCDBurn().drive, u"0,1,0"_qs);
            EXPECT_TRUE(host.errors.empty());
        } else {
            EXPECT_EQ(burnt, DiscStep::Stopped);
            ASSERT_EQ(host.errors.size(), 1u);
            // The error cdrdao printed is added below the fixed message.
            EXPECT_EQ(host.errors[0], u"Error while burning the VCD \nERROR: write failed"_qs);
        }
    }
}

// An unattended run answers no question: a used CD-RW is not erased unasked, and the run stops.
TEST(VcdDisc, WithoutAnAnswerAUsedCdIsNotErased)
{
    FakeCdrdao cdrdao(true);
    TestOutputHost host(VcdProject(JobStream().String(u"CDRDAODriveID", u"0,1,0"_qs)));
    Recorded().messages.clear();
    // With no reply queued the question is still recorded, but nobody agrees to it. The call list
    // below therefore ends after the check, with no `blank`.
    Recorded().replies.clear();
    CVcdDisc disc(host);
    ASSERT_EQ(disc.StartCdCheck(), DiscStep::Next);
    EXPECT_EQ(ReadToEnd([&] { return disc.ReadCdCheckOutput(); }), DiscStep::Stopped);
    EXPECT_EQ(Recorded().LastText(), u"The CD is not blank. Erase it now?"_qs);
    EXPECT_EQ(cdrdao.Calls(), QStringList{u"cdrdao disk-info --device 0,1,0 --driver generic-mmc -v 0"_qs});
}

// cdrdao counts the lead-in after the data: once the written amount falls back, the burn shows the lead-in text to
// its end. The stand-in waits between its lines until the test has seen the one before.
TEST(VcdDisc, WrittenAmountThatFallsBackShowsTheLeadInForTheRestOfTheBurn)
{
    StandInPrograms programs;
    const QString first = TestPath(u"go-first"_qs);
    const QString second = TestPath(u"go-second"_qs);
    // A marker left from before would let the script run on without waiting for the test.
    QFile::remove(first);
    QFile::remove(second);
    programs.Add(u"cdrdao"_qs, uR"(echo "Wrote 640 of 650 MB"
while [ ! -e '%1' ]; do sleep 0.05; done
echo "Wrote 1 of 650 MB"
while [ ! -e '%2' ]; do sleep 0.05; done
echo "Wrote 2 of 650 MB"
echo "Writing finished successfully.")"_qs.arg(first, second));
    TestOutputHost host(VcdProject(JobStream().String(u"CDRDAODriveID", u"0,1,0"_qs)));
    CVcdDisc disc(host);
    // The burn is started directly, without the disc check, so this script needs no branches for
    // other subcommands.
    ASSERT_EQ(disc.StartVcdBurn(), DiscStep::Next);
    EXPECT_EQ(host.texts.back(), u"Preparing to burn the VCD"_qs);
    // 640 of 650 is 98.46 percent, shown as 98. The next amount, 1, is below 640, which switches
    // the text to the lead-in.
    ASSERT_TRUE(ReadUntilStatus(disc, host, u"Burning the VCD data 98% (640/650MB)"_qs))
        << host.texts.back().toStdString();
    // While cdrdao says nothing a tick ends without waiting for it.
    EXPECT_EQ(disc.ReadVcdBurnOutput(), DiscStep::Wait);
    MakeTestFile(u"go-first"_qs);
    ASSERT_TRUE(
        ReadUntilStatus(disc, host, u"Writing the VCD lead-in and start 0% (1/650MB). This may take 15 minutes."_qs));
    MakeTestFile(u"go-second"_qs);
    EXPECT_EQ(ReadToEnd([&] { return disc.ReadVcdBurnOutput(); }), DiscStep::Finished);
    // The amount has risen again from 1 to 2, yet the lead-in text stays. One fall is enough to
    // switch it for good.
    EXPECT_EQ(host.texts.back(), u"Writing the VCD lead-in and start 0% (2/650MB). This may take 15 minutes."_qs);
}

TEST(VcdDisc, DeviceThatLooksLikeAnOptionOrAMissingCdrdaoStopsWithAMessage)
{
    // The value would stand right after --device on cdrdao's command line, where it could be read
    // as an option. It is refused before the check starts, and the message quotes it.
    TestOutputHost host(VcdProject(JobStream().String(u"CDRDAODriveID", u"--eject"_qs)));
    CVcdDisc disc(host);
    EXPECT_EQ(disc.StartCdCheck(), DiscStep::Stopped);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(host.errors[0].contains(u"'--eject'"));

    TestOutputHost without(VcdProject(JobStream().String(u"CDRDAODriveID", u"0,1,0"_qs)));
    const QByteArray path = qgetenv("PATH");
    // The search path now names a folder without programs, so cdrdao cannot be found.
    qputenv("PATH", TestPath(u"nothing"_qs).toUtf8());
    CVcdDisc missing(without);
    EXPECT_EQ(missing.StartCdCheck(), DiscStep::Stopped);
    // The path is restored before the next ASSERT, which leaves the test when it fails and would
    // otherwise leave the changed path to later tests.
    qputenv("PATH", path);
    ASSERT_EQ(without.errors.size(), 1u);
    EXPECT_TRUE(without.errors[0].contains(u"cdrdao"));
}

TEST(VcdDisc, BusScanLinesGiveDeviceVendorProductAndCapabilities)
{
    struct Case {
        QString line;
        bool valid;
        QString device;
        QString vendor;
        QString product;
        int capabilities;
    };
    // The device is everything before the colon, so its own commas do not split it and a space
    // before the colon is kept. Spaces inside the product are dropped. Capabilities follow from
    // pieces of text: DVD-RAM contains DVD-R and so counts as writing DVD-R. A line with a device
    // but no second piece keeps the device and is still not valid.
    const Case cases[] = {
        {u"0,1,0 : HL-DT-ST, DVD-RAM GH22NS50, TN02"_qs, true, u"0,1,0 "_qs, u"HL-DT-ST"_qs, u"DVD-RAMGH22NS50"_qs,
         kReadsCd | kWritesCdR | kWritesDvdR},
        // The second piece holds DVD-R as well.
        {u"1,0,0: LITE, CD-RW/DVD-ROM, 1.0"_qs, true, u"1,0,0"_qs, u"LITE"_qs, u"CD-RW/DVD-ROM"_qs,
         kReadsCd | kWritesCdR | kWritesCdRw | kWritesDvdR},
        {u"2,0,0: ACME, CDROM"_qs, true, u"2,0,0"_qs, u"ACME"_qs, u"CDRO"_qs, kReadsCd | kWritesCdR},
        {u"no colon here"_qs, false, {}, {}, {}, kReadsCd},
        {u"3,0,0: NOTHING"_qs, false, u"3,0,0"_qs, {}, {}, kReadsCd},
        {{}, false, {}, {}, {}, kReadsCd},
    };
    for (const Case& c : cases) {
        // A new profile for each line keeps fields of the line before from showing up in a line
        // that fails to parse.
        CCdrProfile profile;
        profile.Parse(c.line);
        EXPECT_EQ(profile.valid, c.valid) << c.line.toStdString();
        EXPECT_EQ(profile.device, c.device) << c.line.toStdString();
        EXPECT_EQ(profile.vendor, c.vendor) << c.line.toStdString();
        EXPECT_EQ(profile.product, c.product) << c.line.toStdString();
        EXPECT_EQ(profile.capabilities, c.capabilities) << c.line.toStdString();
    }
}

} // namespace
} // namespace zanvo
