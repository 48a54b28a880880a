/*
 * Exercises the unattended prompts, the hideable messages and the progress display against a
 * recorder that takes the place of real windows. The tests queue answers in Recorded() or set its
 * fields, call the free functions and then look at what was taken down. A PromptsScope puts
 * another implementation in its place for one block. Time moves only through AdvanceClock, which
 * makes the progress figures exact.
 */
#include "platform/Prompts.h"

#include "platform/Clock.h"
#include "platform/HiddenMessages.h"
#include "platform/Progress.h"
#include "support/TestSupport.h"

namespace zanvo {
namespace {

constexpr ResString kTitle{65010, u"Title"};

TEST(Prompts, UnattendedPrintsAndNeverRetries)
{
    std::FILE* output = std::fopen(qPrintable(TestPath("output")), "w");
    UnattendedPrompts prompts(output);
    {
        const PromptsScope scope(prompts);
        EXPECT_FALSE(AskYesNo("Delete?", Answer::No));
        EXPECT_EQ(ShowMessageBox({"Full", MessageButtons::RetryCancel, MessageIcon::Error}), Answer::Cancel);
        ReportWarning("Too wide", "Clip");
        ReportWarning("Too wide", "Clip");
    }
    // Closing flushes the buffered text, which is read back by file name right after.
    std::fclose(output);
    // The repeated warning is printed once, and the question goes unanswered with the No passed to
    // it.
    EXPECT_EQ(FileBytes(TestPath("output")), "Delete?\nError: Full\nWarning: Clip: Too wide\n");
    EXPECT_EQ(prompts.ErrorCount(), 1);
    EXPECT_EQ(&GetPrompts(), &Recorded());
}

TEST(HiddenMessages, AHiddenQuestionKeepsItsAnswer)
{
    const std::pair<MessageButtons, Answer> cases[] = {{MessageButtons::YesNo, Answer::Yes},
                                                       {MessageButtons::YesNo, Answer::No},
                                                       {MessageButtons::OkCancel, Answer::Cancel},
                                                       {MessageButtons::Ok, Answer::Ok}};
    for (const auto& [buttons, answer] : cases) {
        SetMessageState(kTitle.id, MessageState::Shown);
        Recorded().messages.clear();
        // The first answer leaves the message shown and the second hides it, so the third round
        // returns the same answer without asking: three calls, two records.
        Recorded().WillAnswer(answer, false);
        Recorded().WillAnswer(answer, true);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ShowHideableMessage(kTitle, "text", buttons), answer);
        EXPECT_EQ(Recorded().messages.size(), 2u);
        RegisterMessage(kTitle.id);
        EXPECT_TRUE(ListMessages().at(0).hidden);
    }
}

TEST(HiddenMessages, SwitchedOffDeclinesAndAnUnknownStateStillShows)
{
    SetMessageState(kTitle.id, MessageState::Hidden);
    EXPECT_EQ(ShowHideableMessage(kTitle, "text", MessageButtons::YesNo), Answer::No);
    EXPECT_EQ(ShowHideableMessage(ResString{}, "text", MessageButtons::OkCancel), Answer::Cancel);
    EXPECT_TRUE(Recorded().messages.empty());

    // A stored state of 9 still shows the message, but with its hide box ticked.
    SetMessageState(kTitle.id, MessageState(9));
    ShowHideableMessage(kTitle, "text");
    EXPECT_TRUE(Recorded().messages.at(0).hideTicked);
    EXPECT_EQ(Recorded().messages.at(0).caption, "Title");
}

TEST(Progress, AppearsOnlyForSlowWork)
{
    // 500 ms are too few and 501 are enough. Half done after 1000 ms leaves about one second and
    // stays unseen, while a quarter done after 501 ms leaves about 1.5 seconds.
    const struct {
        int elapsed;
        double fraction;
        bool visible;
    } cases[] = {{500, 0.01, false}, {1000, 0.5, false}, {9000, 0.0009, false}, {501, 0.25, true}};
    for (const auto& test : cases) {
        BeginProgressWithText("Saving", true);
        AdvanceClock(test.elapsed);
        EXPECT_TRUE(StepProgress("step", test.fraction));
        EXPECT_EQ(Recorded().progressSteps.back().visible, test.visible) << test.elapsed;
    }
    // Added to the 501 ms of the last case this makes 75 s. At 0.75 a third of that time remains,
    // 25 s, and 0.75 of 32767 is cut to 24575. The empty text keeps "step".
    AdvanceClock(74499);
    StepProgress({}, 0.75);
    const ProgressStatus& status = Recorded().progressSteps.back();
    EXPECT_EQ(QStringList({status.text, status.elapsed, status.remaining}).join('|'), "step|1:15 s|25 s");
    EXPECT_EQ(status.position, 24575);
}

TEST(Progress, CancelEndsItAndDisablingSilencesIt)
{
    // Steps count from 0, so the second one is refused.
    Recorded().cancelAtStep = 1;
    BeginProgressWithText("Saving", true);
    EXPECT_TRUE(StepProgress({}, 0));
    EXPECT_FALSE(StepProgress({}, 0.5));
    EXPECT_FALSE(IsProgressActive() || Recorded().progressOpen);

    // Once disabled, steps still return true so that the work goes on, but no caption is recorded.
    DisableProgress();
    BeginProgressWithText("Hidden", true);
    EXPECT_TRUE(StepProgress({}, 0.5));
    EXPECT_EQ(Recorded().progressCaptions, QStringList{"Saving"});
}

} // namespace
} // namespace zanvo
