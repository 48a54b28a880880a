#pragma once

#include "producer/support/ChildProcess.h"

#include "platform/Prompts.h"
#include "platform/StringTable.h"

#include <QString>
#include <QStringList>

namespace zanvo {

class OutputHost;

ZANVO_TEXT(IDS_RSM_PROGRAM_MISSING, 310, "The program %s cannot be found. Install it and publish again.",
           "找不到程序 %s. 请安装后重新发布.");
ZANVO_TEXT(IDS_RSM_DISC_OUTPUT_UNKNOWN, 315, "The job asks for disc output %d, which is not known.",
           "作业要求的光盘输出 %d 未知.");

// Stops the run with a message that names the program when the search path has no such program.
bool StopIfProgramMissing(OutputHost& host, QStringView program);
// A question about the disc in the drive, under the error title unless another is given. Nothing is erased or written
// over, and no disc is waited for, unless the user says so: an unattended run takes Cancel.
Answer AskAboutDisc(const QString& text, MessageButtons buttons, const QString& caption = {});
// The message of a disc tool that failed, followed by what the tool said about it: its error lines, or else the end
// of what it said.
QString ToolFailureText(const QString& message, const QString& output);

// Where a step of a VCD or a DVD leaves the run.
enum class DiscStep {
    // The same step again on the next tick.
    Wait,
    // The step's work is done; the next state follows.
    Next,
    // The image is made and no disc is wanted, or the disc is burnt: the run is finished.
    Finished,
    // The run was stopped, with a message where it failed.
    Stopped,
};

// What the CD check leads to.
enum class CdCheck { Burn, Erase, Again, Stopped };

// The end of a VCD production: the imager turns the description and the chapters' MPEG files into a cue/bin image in
// the VCD output folder, then cdrdao checks the CD, erases a used rewritable one and burns the image. The children
// run from the search path without a shell and their output is read once a tick.
class CVcdDisc {
public:
    explicit CVcdDisc(OutputHost& host);

    // Writes the description after the last chapter: Next when the image follows, Finished for files only, Stopped
    // when it cannot be written or the output is not known.
    DiscStep StartVcdImage();
    // Clears old image files and starts the imager: Next or Stopped.
    DiscStep RunVcdImager();
    // Wait while the imager runs; then Next for a disc, Finished for an image only, or Stopped.
    DiscStep AfterVcdImage();

    // Starts "disk-info": Next or Stopped.
    DiscStep StartCdCheck();
    // One read of the check; at its end Next once the burn, the erase or another check has started, or Stopped.
    DiscStep ReadCdCheckOutput();
    DiscStep StartVcdBurn();
    // One read of the burn: Wait, Finished or Stopped.
    DiscStep ReadVcdBurnOutput();
    DiscStep StartCdErase();
    // One read of the erase; at its end the check starts again: Next or Stopped.
    DiscStep ReadCdEraseOutput();

    // The cdrdao run that was started last.
    enum class Started { Check, Burn, Erase };
    Started GetStarted() const { return m_started; }
    void SetOutputSize(int thousandsOfBytes) { m_outputSize = thousandsOfBytes; }

private:
    enum class ReadResult { More, End, Failed };
    ReadResult ReadOnce();
    QStringList DeviceArguments(QStringView command) const;
    bool StartCdrdao(const QStringList& arguments, const QString& trace, const QString& status, const QString& failure);
    void UpdateBurnProgress();
    CdCheck DecideCheck();

    OutputHost& m_host;
    CChildProcess m_child;
    QString m_output;
    int m_searchPosition = 0;
    int m_lastWritten = 0;
    bool m_leadIn = false;
    Started m_started = Started::Check;
    int m_outputSize = 0;
    int64_t m_clockMark = 0;
};

// The answer to whether a CD is empty from the "disk-info" output: false when the output does not say.
bool ReadCdEmpty(const QString& output, bool& empty);

} // namespace zanvo
