#pragma once

#include "producer/disc/DvdDisc.h"
#include "producer/disc/VcdDisc.h"
#include "producer/frames/FrameStore.h"
#include "producer/frames/Watermark.h"
#include "producer/output/AviOutput.h"
#include "producer/output/GifOutput.h"
#include "producer/output/ImageSequenceOutput.h"
#include "producer/output/MpegOutput.h"
#include "producer/output/OutputHost.h"
#include "producer/sound/SoundMixer.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace zanvo {

class CChapter;
class CChapterItem;
class CShockwaveFlash;
class CSwfChapterItem;

// The steps of a production run, by the numbers that its trace log names.
enum class RunState : int {
    Idle = 0,
    Starting = 1,
    ProcessChapterItem = 2,
    ProcessChapter = 3,
    ProcessNonSwfItem = 4,
    Profiling = 5,
    CaptureStart = 8,
    CaptureVisual = 9,
    FinishMakingMpeg = 10,
    FinishCapturingItem = 11,
    FinishChapterItem = 16,
    ExportingSoundFile = 17,
    ExportingImages = 18,
    EncodingAviFrames = 19,
    EncodingAviAudio = 20,
    StartBuildingVcdImage = 22,
    BuildingVcdImage = 23,
    StartBurningVcd = 24,
    DetectingMedium = 25,
    BurningVcd = 26,
    PreparingBurningVcd = 27,
    FinishCurrentChapter = 28,
    ProcessAlpha = 29,
    ProcessAlphaFrames = 30,
    ProcessCapturedSwf = 31,
    ErasingCd = 32,
    DvdAuthoring = 33,
    DvdAuthored = 34,
    DvdOutput = 35,
    DvdWriting = 36,
    DvdErasing = 37,
    DvdMakingImage = 38,
    StartDvdAuthoring = 39,
    DvdWriteDone = 40,
    DvdEraseDone = 41,
    DvdImageDone = 42,
    ProcessGifChapter = 43,
};

// What a run shows: the dialog, or nothing in an unattended run.
struct RunView {
    std::function<void()> progressChanged;
    std::function<void(const QImage& picture)> preview;
    // The exit button's caption and whether it may be pressed.
    std::function<void(const QString& caption, bool enabled)> exitButton;
    // The run is over; the window closes after the delay, accepted when the run finished.
    std::function<void(int delayMs, bool accepted)> close;
    // Lets the window repaint and take the user's cancel while a long step runs.
    std::function<void()> pumpMessages;
};

// One whole production run without a window: the state machine that plays each movie item in the player control,
// captures its frames and sound into the frame store, and hands each chapter to the writer of the output format.
// Every tick runs the step of the current state. The player is stepped frame by frame, so the capture waits for
// nothing and its sound is pulled from the player as it plays; a run therefore takes as long as its work.
class CProducerRun : public OutputHost {
public:
    static constexpr int kResultRunning = 1;
    static constexpr int kResultCancelled = 0;
    static constexpr int kResultFinished = 2;
    // The one sound format of the capture.
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    CProducerRun(CProducerProject& project, bool draft, const uint8_t* movie, int movieLength, QString baseFolder);
    ~CProducerRun() override;
    CProducerRun(const CProducerRun&) = delete;
    CProducerRun& operator=(const CProducerRun&) = delete;

    RunView view;

    // Moves into a private folder of the project's temporary folder, prepares the watermark and the player and
    // enters the first state. False when the run cannot start; it is over then.
    bool Start();
    // One step of the state machine; a tick that arrives while a step runs is dropped.
    void Tick();
    // Ticks until the run is over: for a run without a window.
    void RunToEnd();
    bool IsRunning() const { return m_state != RunState::Idle; }
    RunState GetState() const { return m_state; }
    // The user's cancel, ignored while cancelling is not allowed. During a step, which can only come through the
    // window's messages that the step lets in, it is a request that the step sees and ends the run with.
    void Cancel();
    // Removes the run's private folder; the run's window is going.
    void Finish();

    int GetResult() const { return m_result; }
    // The file or folder that the run produced.
    QString GetResultText() const;
    QString GetCaption() const;
    const QString& GetRunFolder() const { return m_runFolder; }

    float GetLocalPercent() const { return m_localPercent; }
    const QString& GetLocalText() const { return m_localText; }
    float GetTotalPercent() const { return m_totalPercent; }
    const QString& GetTotalText() const { return m_totalText; }
    // The size at which movies are captured.
    int GetCaptureWidth() const;
    int GetCaptureHeight() const;

    void UpdateTotalProgress();
    void FinishAll();

    // OutputHost
    CProducerProject& Project() override { return m_project; }
    bool SetLocalProgress(float percent, const QString& text) override;
    void SetTotalStep(float base, const QString& format, bool creep, float scale) override;
    bool IsCancelRequested() const override { return m_cancelRequested; }
    void StopWithError(const QString& message) override;
    void StopProcessing() override;
    void StopMovie() override;
    void ShowPreview(const CImageBuffer& picture) override;
    void ShowStillInPlayer(const QString& path) override;
    bool HasMovieBytes() const override { return m_movie != nullptr; }
    void PumpMessages() override;
    void RefreshControls() override;

private:
    void SetState(RunState state) { m_state = state; }
    void StepStarting();
    void StepProcessChapterItem();
    void StepProcessChapter();
    void StepNonSwfItem();
    void StepFinishChapterItem();
    void StepFinishCurrentChapter();
    void TakeOutputStep(OutputStep step, RunState again, RunState sound);
    void TakeDiscStep(DiscStep step, RunState next);
    void StepPreparingBurningVcd();

    // The capture, in MovieCapture.cpp.
    CSwfChapterItem* CurrentSwfItem() const;
    // The support movie's tags in front of the movie's; the support movie is written to the run's folder first.
    bool InsertFrameCounter(const QByteArray& uncompressed, QByteArray& counted);
    bool PrepareMovieFromMemory(QByteArray& prepared);
    // The item's movie as handed over or read from its file; empty after an error has been shown.
    QByteArray ItemMovieBytes();
    void StartProfiling(bool firstItem);
    void StepProfiling();
    void StepCaptureStart();
    void StepCaptureVisual();
    void StepProcessAlpha();
    void StepProcessAlphaFrames();
    void StepProcessCapturedSwf();
    void LoadMovie(const QByteArray& movie);
    void SetMovieBackground(const QByteArray& movie);
    void StepMovie();
    // The frame that the player shows: the support movie's count of played frames less one, or, when the movie has
    // no count, the player's own frame number less one (at least 0), which goes back when the movie loops.
    struct FrameReading {
        int frame = 0;
        bool counted = false;
    };
    FrameReading ReadFrameCounter();
    // Whether the reading ends the pass: the frame went back, or got no further for too long.
    void StartPass();
    bool EndsPass(const FrameReading& reading);
    bool CaptureFrame(int frame);
    QString CaptureFile(int frame, bool alpha) const;
    bool OpenSoundFile(const QString& path);
    bool PullFrameSound(int frame);
    bool CloseSoundFile();
    float MovieRate() const;

    CProducerProject& m_project;
    const bool m_draft;
    const uint8_t* m_movie;
    const int m_movieLength;
    const QString m_baseFolder;
    QString m_givenTemporaryPath;
    QString m_runFolder;

    RunState m_state = RunState::Idle;
    bool m_inTick = false;
    int m_result = kResultRunning;
    bool m_cancelAllowed = true;
    bool m_cancelRequested = false;

    CChapter* m_chapter = nullptr;
    CChapterItem* m_item = nullptr;
    int m_chapterCounter = 0;
    int m_itemCounter = 0;

    std::unique_ptr<CShockwaveFlash> m_player;
    QByteArray m_preparedMovie;
    int m_stalledTicks = 0;
    int m_furthestFrame = -1;
    int m_phaseFrameIndex = 0;
    int m_phaseFrameTotal = 0;
    int m_lastCapturedFrame = -1;
    int m_firstOutputFrame = 0;
    int m_frameCounterCorrection = 0;
    int64_t m_clockMark = 0;
    int64_t m_lastCaptureTime = 0;
    int m_profiledFrames = 0;

    QFile m_soundFile;
    int64_t m_soundFramesWritten = 0;
    int64_t m_soundFramesWanted = 0;

    CWatermark m_watermark;
    CFrameStore m_frames;
    CImageSequenceOutput m_imageOutput;
    CAviOutput m_aviOutput;
    CGifOutput m_gifOutput;
    CMpegOutput m_mpegOutput;
    CVcdDisc m_vcdDisc;
    CDvdDisc m_dvdDisc;

    QString m_localText;
    QString m_totalText;
    float m_localPercent = 0;
    float m_totalPercent = 0;
    float m_stepBase = 0;
    QString m_stepFormat;
    bool m_creep = false;
    float m_stepScale = 0;
    float m_lastBase = -1.0f;
    int m_creepCounter = 0;
    float m_creepRemainder = 0;
    float m_creepRate = 0.005f;
    float m_creepValue = 0;
};

// Whole frames in a span of time at a rate. A product that falls a hair short of a whole number through rounding
// counts as that number, so that a movie of exactly n frames keeps its last one.
int FramesInSpan(double framesPerSecond, double milliseconds);

} // namespace zanvo
