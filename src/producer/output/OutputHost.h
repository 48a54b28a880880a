#pragma once

#include <QString>

namespace zanvo {

class CImageBuffer;
class CProducerProject;

// What the frame store and the output steps need of the run that drives them: the producer dialog, or a test.
class OutputHost {
public:
    virtual ~OutputHost() = default;

    virtual CProducerProject& Project() = 0;
    // Shows the step's own progress; false when the user asked to stop.
    virtual bool SetLocalProgress(float percent, const QString& text) = 0;
    // The overall bar shows base + scale x the local percent, in the format.
    virtual void SetTotalStep(float base, const QString& format, bool creep, float scale) = 0;
    virtual bool IsCancelRequested() const = 0;
    // Ends a run that did not finish, then shows the message with the error title.
    virtual void StopWithError(const QString& message) = 0;
    // Ends a run that the user stopped; it may come after the cancel itself has already ended the run.
    virtual void StopProcessing() = 0;
    // Blanks the player between items and before an output step.
    virtual void StopMovie() = 0;
    virtual void ShowPreview(const CImageBuffer& picture) = 0;
    // Shows a still item's preview file in the player.
    virtual void ShowStillInPlayer(const QString& path) = 0;
    // Whether the movie was handed over as bytes, which names the output files of AVI and GIF.
    virtual bool HasMovieBytes() const = 0;
    // Keeps the window alive during a long step.
    virtual void PumpMessages() {}
    virtual void RefreshControls() {}
};

} // namespace zanvo
