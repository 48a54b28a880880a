/*
 * Holds the state of a single progress display and passes it to the prompts in force. A Begin
 * function opens the display, StepProgress updates it, and EndProgress closes it, also when the
 * user cancels. Times are estimated from the fraction done.
 */
#include "platform/Progress.h"

#include "platform/Clock.h"
#include "platform/Prompts.h"

#include <algorithm>

namespace zanvo {
namespace {

constexpr double kMinFractionToEstimate = 0.001;
constexpr int64_t kMinElapsedToShow = 500;
constexpr int64_t kMinTotalToShow = 2000;
constexpr int64_t kMillisecondsPerMinute = 60000;

ZANVO_TEXT(IDS_PROGRESS_SECONDS, 0, "%d s");
ZANVO_TEXT(IDS_PROGRESS_MINUTES, 0, "%d:%02d s");

struct Progress {
    bool enabled = true;
    bool active = false;
    int64_t startTick = 0;
    ProgressStatus status;
};

Progress g_progress;

// Assumes a steady pace: 3000 ms elapsed at fraction 0.25 gives a total of 12000 ms, so 9000 ms
// remain. Once visible, the display stays so even if a later estimate falls. The fraction must be
// above zero, which StepProgress ensures.
void EstimateTimes(double fraction)
{
    ProgressStatus& status = g_progress.status;
    const int64_t elapsed = GetTickCount() - g_progress.startTick;
    const auto total = int64_t(double(elapsed) / std::min(fraction, 1.0));
    status.visible = status.visible || (elapsed > kMinElapsedToShow && total > kMinTotalToShow);
    if (status.visible) {
        status.elapsed = FormatProgressTime(elapsed);
        status.remaining = FormatProgressTime(total - elapsed);
    }
}

} // namespace

void BeginProgressWithText(const QString& caption, bool canCancel)
{
    if (!g_progress.enabled)
        return;
    EndProgress();
    GetPrompts().OpenProgress(caption, canCancel);
    g_progress.active = true;
    g_progress.status = {};
    g_progress.startTick = GetTickCount();
}

void BeginProgress(int captionId, bool canCancel)
{
    BeginProgressWithText(LoadResString(captionId), canCancel);
}

bool StepProgress(const QString& text, double fraction)
{
    // Without a running display the operation goes on as if nobody had cancelled.
    if (!g_progress.enabled || !g_progress.active)
        return true;
    ProgressStatus& status = g_progress.status;
    if (fraction >= kMinFractionToEstimate)
        EstimateTimes(fraction);
    if (!text.isNull())
        status.text = text;
    // A started bar never shows less than 1, and fractions above 1 count as 1; 0.5 gives 16383.
    if (fraction >= 0)
        status.position = std::max(1, int(std::min(fraction, 1.0) * ProgressStatus::kMaxPosition));
    if (GetPrompts().UpdateProgress(status))
        return true;
    EndProgress();
    return false;
}

void EndProgress()
{
    if (!g_progress.enabled || !g_progress.active)
        return;
    g_progress.active = false;
    GetPrompts().CloseProgress();
}

bool IsProgressActive()
{
    return g_progress.active;
}

void DisableProgress()
{
    g_progress.enabled = false;
}

void EnableProgress()
{
    g_progress.enabled = true;
}

QString FormatProgressTime(int64_t milliseconds)
{
    const int64_t seconds = milliseconds / 1000;
    // Exactly 60000 ms still reads as 60 s; 75000 ms reads as 1:15 s.
    if (milliseconds <= kMillisecondsPerMinute)
        return IDS_PROGRESS_SECONDS(seconds);
    return IDS_PROGRESS_MINUTES(seconds / 60, seconds % 60);
}

} // namespace zanvo
