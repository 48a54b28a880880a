#pragma once

#include "producer/disc/DvdAuthoring.h"
#include "producer/disc/DvdWriter.h"
#include "producer/disc/VcdDisc.h"

namespace zanvo {

class OutputHost;

// The end of a DVD production, after the last chapter: dvdauthor makes VIDEO_TS and AUDIO_TS, which replace those of
// the DVD output folder for folder output once they are whole, become a disc image there, or are burnt to the disc in
// the drive after asking the user what to do with one that is not blank. The children's output is read once a tick.
class CDvdDisc {
public:
    explicit CDvdDisc(OutputHost& host);

    // After the last chapter: Finished when only the MPEG files are wanted, Stopped for an output that is not known,
    // else Next to author.
    DiscStep StartDvdAuthoring();
    // Describes the disc, lays the highlights over the menus and starts dvdauthor: Next or Stopped.
    DiscStep AuthorDvd();
    // One read of dvdauthor: Wait, or Next once it has ended.
    DiscStep ReadAuthoring();
    // Next when the disc is authored, else Stopped with its error code.
    DiscStep AfterAuthoring();
    // Puts the folders of a folder output in place: Finished; starts the image, or asks about the disc in the drive and
    // starts its burn or its erase: Next, Wait to ask again on the next tick, or Stopped.
    DiscStep DvdOutput();
    // One read of the burn, the erase or the image that DvdOutput started: Wait, or Next once it has ended.
    DiscStep ReadWork();
    // The ends of the three works: Finished, Next (the disc is asked about again), Wait (the disc is reloaded on the
    // next tick) or Stopped.
    DiscStep AfterWriting();
    DiscStep AfterErasing();
    DiscStep AfterImage();

    // The run stops: a child that still works on the disc ends with it, so that nothing half made is left behind.
    void Abandon();

    enum class Started { Authoring, Burn, Erase, Image };
    Started GetStarted() const { return m_started; }
    // The burn rate is measured against the size of what is burnt, from the output folder's size.

private:
    // The outcome of one kind of work: whether it succeeded and the code of its failure.
    struct Outcome {
        bool success = true;
        int status = 0;
    };
    DiscStep BurnDialogue();
    DiscStep StartBurn();
    DiscStep StopForWriter(const QString& refused);
    Outcome& OutcomeOf(Started work);
    QString DiscFolder(QStringView name) const;
    void DiscardAuthoredFolders();

    OutputHost& m_host;
    CDvdWriter m_writer;
    CChildProcess m_author;
    DvdPlan m_plan;
    QString m_authorOutput;
    int m_programs = 0;
    // A folder output has been authored beside the old folders and not yet put in their place.
    bool m_staged = false;
    Started m_started = Started::Authoring;
    Outcome m_authoring;
    Outcome m_burn;
    Outcome m_erase;
    Outcome m_image;
    int64_t m_clockMark = 0;
    int m_sizeEstimate = 1;
};

} // namespace zanvo
