#pragma once

#include <QString>

#include <cstdint>

namespace zanvo {

// The progress of the one long operation on the main thread. Its window appears only once it proves slow.

// Replaces a running display.
void BeginProgressWithText(const QString& caption, bool canCancel);
void BeginProgress(int captionId, bool canCancel);
// A null text keeps the one shown, a negative fraction the bar. False when the user has cancelled; the display
// has then ended.
bool StepProgress(const QString& text, double fraction);
void EndProgress();
bool IsProgressActive();

void DisableProgress();
void EnableProgress();

QString FormatProgressTime(int64_t milliseconds);

// Ends the display however the operation ends.
class ProgressScope {
public:
    ProgressScope(const QString& caption, bool canCancel) { BeginProgressWithText(caption, canCancel); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    ~ProgressScope() { EndProgress(); }
};

} // namespace zanvo
