/*
 * Compares encoded DVD commands with exact byte arrays, then checks which of those commands a link
 * between chapters turns into. The link test builds its expected values with the same encoders, so
 * it relies on the byte table of the first test. Its project is loaded from a job stream built in
 * memory, and one list of register values is passed through successive link calls.
 */
#include "producer/disc/DvdCommands.h"
#include "producer/JobStream.h"
#include "producer/project/ProducerProject.h"
#include "support/TestSupport.h"

namespace zanvo {
namespace {

TEST(DvdCommands, EncodersWriteTheVirtualMachineBytes)
{
    struct Case {
        DvdCommand command;
        DvdCommand bytes;
    };
    // Values wider than a byte are stored high byte first: 258 is 0x0102 and ends as 1, 2. The
    // first CallSS argument fills the top two bits of byte 5, so 2 contributes 0x80 and 3 gives
    // 0xC0. The arguments 1, 2, 1 yield all zeros, the same bytes as a nop.
    const Case cases[] = {
        {SetDvdNop(), {}},
        {SetDvdJumpTT(1), {0x30, 0x02, 0, 0, 0, 1, 0, 0}},
        {SetDvdJumpVtsTT(3), {0x30, 0x03, 0, 0, 0, 3, 0, 0}},
        {SetDvdCallSS(2, 0, 1), {0x30, 0x08, 0, 0, 1, 0x83, 0, 0}},
        {SetDvdCallSS(3, 2, 0), {0x30, 0x08, 0, 2, 0, 0xC0, 0, 0}},
        {SetDvdCallSS(1, 2, 1), {}},
        {SetDvdLinkPgcn(258), {0x20, 0x04, 0, 0, 0, 0, 1, 2}},
        {SetDvdSetGprm(11, 0x0102), {0x71, 0, 0, 11, 1, 2, 0, 0}},
        {SetDvdIfGprmGoto(11, 3, 6), {0x00, 0xA1, 0, 11, 0, 3, 0, 6}},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].command, cases[i].bytes) << "case " << i;
}

// Chapters: 0 plain, 1 interactive (a user button), 2 plain.
std::unique_ptr<CProducerProject> LinkProject()
{
    JobStream job;
    job.Start().Int(u"OutputFormat", 4).Int(u"NumChapters", 3);
    job.Start().Int(u"PlayMode", 1).End();
    job.Start().Int(u"NumInteractivities", 1).Start().Int(u"KeyID", 10).End().End();
    job.Start().Int(u"PlayMode", 1).End();
    job.End();
    auto project = std::make_unique<CProducerProject>();
    EXPECT_TRUE(project->LoadData(job.Bytes(), nullptr, 0));
    return project;
}

TEST(DvdCommands, ChapterLinksJumpToTitlesAndReachMenusThroughTheDispatcher)
{
    const auto project = LinkProject();
    const CChapter* first = project->GetChapterAt(0);
    const CChapter* menu = project->GetChapterAt(1);
    std::vector<int> values;
    // No chapter before the first.
    EXPECT_EQ(BuildChapterLink(*project, first, kChapterTargetPrevious, values), std::vector<DvdCommand>{SetDvdNop()});
    EXPECT_EQ(BuildChapterLink(*project, first, kChapterTargetEnd, values), std::vector<DvdCommand>{SetDvdNop()});
    EXPECT_TRUE(values.empty());
    // A plain chapter reaches the menu through register 11 and the root menu.
    EXPECT_EQ(BuildChapterLink(*project, first, kChapterTargetNext, values),
              (std::vector<DvdCommand>{SetDvdSetGprm(11, 2), SetDvdCallSS(2, 0, 1)}));
    // The recorded value is the one put into register 11, the menu's index 1 plus one. The two
    // links below go out from the menu and must leave the list as it is.
    EXPECT_EQ(values, std::vector<int>{2});
    // The menu links to itself and jumps to the second plain chapter, title 3.
    EXPECT_EQ(BuildChapterLink(*project, menu, 1, values), std::vector<DvdCommand>{SetDvdLinkPgcn(2)});
    EXPECT_EQ(BuildChapterLink(*project, menu, kChapterTargetNext, values),
              std::vector<DvdCommand>{SetDvdJumpVtsTT(3)});
    EXPECT_EQ(values.size(), 1u);
}

} // namespace
} // namespace zanvo
