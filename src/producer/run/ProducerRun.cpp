/*
 * Drives a production run as a state machine: Start moves the run into a private folder, and each
 * Tick then runs the step of the current state and lets its result choose the next one. Items are
 * captured or filled into the shared frame store, each chapter goes to the writer of the output
 * format, and a VCD or DVD is built once the last chapter is done. The writers and disc classes
 * answer with an OutputStep or DiscStep, which the two Take methods turn into a state. Every
 * ending goes through StopProcessing, which returns the state to Idle. Finish then hands the
 * project its own temporary path back, so the project must outlive the run.
 */
#include "producer/run/ProducerRun.h"

#include "producer/disc/CdRecorders.h"
#include "producer/output/OutputFiles.h"
#include "producer/project/Chapter.h"
#include "producer/project/ChapterItem.h"
#include "producer/project/ProducerProject.h"
#include "producer/support/FileHelpers.h"

#include "platform/Prompts.h"
#include "platform/StringTable.h"
#include "player/control/ShockwaveFlash.h"

#include <QDir>
#include <QTemporaryDir>

#include <cmath>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_RSM_CD_NOT_EMPTY, 50, "The CD you inserted is not blank", "你插入的CD不是空白的");
ZANVO_TEXT(IDS_RSM_CD_UNREADABLE, 51, "Cannot analyse the CD medium", "无法分析CD媒体");
ZANVO_TEXT(IDS_RSM_FINISHED, 58, "Finished successfully", "成功完成");
ZANVO_TEXT(IDS_RSM_CLOSE, 59, "Close", "关闭");
ZANVO_TEXT(IDS_RSM_PUBLISHING_MOVIE, 72, "Publishing the movie...", "正在发布影片...");
ZANVO_TEXT(IDS_RSM_ABANDON, 73, "Abandon", "放弃");
ZANVO_TEXT(IDS_RSM_PUBLISHING_DRAFT, 248, "Publishing a draft...", "正在发布草稿...");
// Start fills the %s with the folder path that the project gave, so each translation has to keep
// the placeholder.
ZANVO_TEXT(IDS_RSM_NO_RUN_FOLDER, 279, "The temporary folder '%s' cannot be used.", "无法使用临时文件夹 '%s'.");

// The delay passed to the view's close callback by FinishAll; the next one is used by
// StopProcessing for a run that ends unfinished. Cancel itself asks for a delay of 0.
constexpr int kCloseAfterFinishMs = 500;
constexpr int kCloseAfterStopMs = 1000;
// The run's private folder inside the temporary folder that the job names.
constexpr QStringView kRunFolderTemplate = u"/Reelsmith-XXXXXX";
// The default pattern of DVD menu buttons, which the menus look for in the run's folder.
constexpr int kDefaultButtonResource = 3014;
constexpr QStringView kSupportResourceType = u"SUPPORT";

// The names by which the trace log follows the states.
struct StateName {
    RunState state;
    QStringView name;
};

// The table is searched by value, so its order is free. Idle has no entry because Tick does not
// trace that state.
constexpr StateName kStateNames[] = {
    {RunState::Starting, u"STATE_STARTING"},
    {RunState::ProcessChapterItem, u"STATE_PROCESS_CHAPTER_ITEM"},
    {RunState::ProcessChapter, u"STATE_PROCESS_CHAPTER"},
    {RunState::ProcessNonSwfItem, u"STATE_PROCESS_NONSWF_ITEM"},
    {RunState::Profiling, u"STATE_PROFILLING"},
    {RunState::CaptureStart, u"STATE_2PASS_SLOW_CAPTURE_START"},
    {RunState::CaptureVisual, u"STATE_2PASS_SLOW_CAPTURE_CAPTURING_VISUAL"},
    {RunState::FinishMakingMpeg, u"STATE_FINISH_MAKING_MPEG_FILE"},
    {RunState::FinishCapturingItem, u"STATE_FINISH_CAPTURING_ITEM_SWF"},
    {RunState::FinishChapterItem, u"STATE_FINISH_CHAPTER_ITEM"},
    {RunState::ExportingSoundFile, u"STATE_EXPORTING_SOUND_FILE"},
    {RunState::ExportingImages, u"STATE_EXPORTING_IMAGES"},
    {RunState::EncodingAviFrames, u"STATE_ENCODING_AVI_FRAMES"},
    {RunState::EncodingAviAudio, u"STATE_ENCODING_AVI_AUDIO"},
    {RunState::StartBuildingVcdImage, u"STATE_START_BUILDING_VCD_IMAGE"},
    {RunState::BuildingVcdImage, u"STATE_BUILDING_VCD_IMAGE"},
    {RunState::StartBurningVcd, u"STATE_START_BURNING_VCD"},
    {RunState::DetectingMedium, u"STATE_DETECTING_MEDIUM"},
    {RunState::BurningVcd, u"STATE_BURNING_VCD"},
    {RunState::PreparingBurningVcd, u"STATE_PREPARING_BURNING_VCD"},
    {RunState::ErasingCd, u"STATE_ERASING_CD"},
    {RunState::DvdAuthoring, u"STATE_DVD_AUTHORING"},
    {RunState::DvdAuthored, u"STATE_DVD_AUTHORED"},
    {RunState::DvdOutput, u"STATE_DVD_OUTPUT"},
    {RunState::DvdWriting, u"STATE_DVD_WRITING"},
    {RunState::DvdErasing, u"STATE_DVD_ERASING"},
    {RunState::DvdMakingImage, u"STATE_DVD_MAKING_IMAGE"},
    {RunState::StartDvdAuthoring, u"STATE_START_DVD_AUTHORING"},
    {RunState::DvdWriteDone, u"STATE_DVD_WRITE_DONE"},
    {RunState::DvdEraseDone, u"STATE_DVD_ERASE_DONE"},
    {RunState::DvdImageDone, u"STATE_DVD_IMAGE_DONE"},
    {RunState::FinishCurrentChapter, u"STATE_FINISH_CURRENT_CHAPTER"},
    {RunState::ProcessAlpha, u"STATE_PROCESS_ALPHA"},
    {RunState::ProcessAlphaFrames, u"STATE_PROCESS_ALPHA"},
    {RunState::ProcessCapturedSwf, u"STATE_DO_PROCESS_CAPTURED_SWF"},
    {RunState::ProcessGifChapter, u"STATE_PROCESS_GIF_CHAPTER"},
};

// A state without an entry is logged by its number, so a newly added state still shows up in the
// trace.
QString StateNameOf(RunState state)
{
    for (const StateName& entry : kStateNames) {
        if (entry.state == state)
            return entry.name.toString();
    }
    return QString::number(int(state));
}

} // namespace

// Rounds down, except within 1e-4 of a whole number. At 25 frames per second, 1000 ms give 25 and
// 1030 ms give 25.75, so 25; a product of 24.99995 also gives 25, where plain flooring would lose
// a frame.
int FramesInSpan(double framesPerSecond, double milliseconds)
{
    const double frames = framesPerSecond * milliseconds * 0.001;
    // Catches NaN and infinity as well as zero and negative spans, because converting a non-finite
    // value to int is undefined.
    if (!std::isfinite(frames) || frames <= 0)
        return 0;
    const double nearest = std::round(frames);
    return int(std::abs(frames - nearest) < 1e-4 ? nearest : std::floor(frames));
}

// The movie is kept as a pointer and not copied, so the caller's buffer must outlive the run. A
// null pointer and a length of 0 or less both end as null with length 0, which HasMovieBytes
// reports as no movie. Members are initialised in the order of their declaration: m_movie has to
// stay ahead of m_movieLength, which reads it, and the watermark and frame store ahead of the
// writers that receive them.
CProducerRun::CProducerRun(CProducerProject& project, bool draft, const uint8_t* movie, int movieLength,
                           QString baseFolder)
    : m_project(project),
      m_draft(draft),
      m_movie(movieLength > 0 ? movie : nullptr),
      m_movieLength(m_movie ? movieLength : 0),
      m_baseFolder(std::move(baseFolder)),
      m_frames(project, &m_watermark),
      m_imageOutput(*this, m_frames),
      m_aviOutput(*this, m_frames),
      m_gifOutput(*this, m_frames),
      m_mpegOutput(*this, m_frames),
      m_vcdDisc(*this),
      m_dvdDisc(*this)
{
}

// Finish may already have been called by the owner; a second call finds m_runFolder empty and
// changes nothing more.
CProducerRun::~CProducerRun()
{
    Finish();
}

// At least 1, so that a project without a usable width still gives a picture size that is not
// empty. The height is treated the same way.
int CProducerRun::GetCaptureWidth() const
{
    return std::max(1, m_project.GetSafeWidth());
}

int CProducerRun::GetCaptureHeight() const
{
    return std::max(1, m_project.GetSafeHeight());
}

QString CProducerRun::GetCaption() const
{
    return m_draft ? IDS_RSM_PUBLISHING_DRAFT : IDS_RSM_PUBLISHING_MOVIE;
}

bool CProducerRun::Start()
{
    // These three are reset together, so that a cancel or result left from before does not end the
    // new run in its first tick.
    m_cancelAllowed = true;
    m_cancelRequested = false;
    m_result = kResultRunning;
    if (view.exitButton)
        view.exitButton(IDS_RSM_ABANDON, true);

    // Each run ends by deleting the tree of its temporary folder, so it works in a folder of its own and never
    // empties one that the user or another run keeps files in.
    m_givenTemporaryPath = m_project.GetTemporaryPath();
    QTemporaryDir runFolder(m_givenTemporaryPath + kRunFolderTemplate.toString());
    if (m_givenTemporaryPath.isEmpty() || !QDir().mkpath(m_givenTemporaryPath) || !runFolder.isValid()) {
        ShowMessageBox({.text = IDS_RSM_NO_RUN_FOLDER(m_givenTemporaryPath),
                        .icon = MessageIcon::Error,
                        .caption = IDS_RSM_ERROR_CAPTION});
        // The state is still Idle and m_runFolder still empty here, so IsRunning is false and a
        // later Finish leaves the project's path alone.
        m_result = kResultCancelled;
        if (view.close)
            view.close(0, false);
        return false;
    }
    // The QTemporaryDir is a local object and would delete the folder when Start returns. From
    // here the run removes it itself, in StopProcessing and Finish.
    runFolder.setAutoRemove(false);
    m_runFolder = runFolder.path();
    // Code that asks the project for its temporary path now gets the run's folder. The original
    // path is held in m_givenTemporaryPath until Finish puts it back.
    m_project.SetTemporaryPath(m_runFolder);
    ExtractResourceToFile(kDefaultButtonResource, kSupportResourceType, m_runFolder + kDefaultButtonFile.toString());

    m_player = std::make_unique<CShockwaveFlash>(CShockwaveFlash::Pace::Stepped);
    m_player->SetMenu(false);
    TraceLog(u"Start Publishing"_qs);

    QString error;
    if (!m_watermark.PrepareWatermark(m_project, error)) {
        ShowMessageBox({.text = error, .icon = MessageIcon::Error, .caption = IDS_RSM_ERROR_CAPTION});
        // The state is still Idle at this point, so StopProcessing cleans up without asking the
        // view to close, and the one close request comes from Cancel itself.
        Cancel();
        return false;
    }
    // Set last, because a state other than Idle is what makes IsRunning true and lets Tick do
    // work.
    m_state = RunState::Starting;
    return true;
}

// Runs one step, then handles a pending cancel and refreshes the total progress. The steps change
// m_state themselves or through TakeOutputStep and TakeDiscStep; a step that leaves it alone is
// run again by the next tick.
void CProducerRun::Tick()
{
    // A step that keeps the window alive may let another tick in; it is dropped.
    if (m_inTick)
        return;
    m_inTick = true;
    // Copied because the step usually changes m_state; both trace lines then name the state whose
    // step was run.
    const RunState state = m_state;
    const bool traced = IsTraceEnabled() && state != RunState::Idle;
    if (traced)
        TraceLog(u"Start Timer - "_qs + StateNameOf(state));
    switch (m_state) {
    case RunState::Idle: break;
    case RunState::Starting: StepStarting(); break;
    case RunState::ProcessChapterItem: StepProcessChapterItem(); break;
    case RunState::ProcessChapter: StepProcessChapter(); break;
    case RunState::ProcessNonSwfItem: StepNonSwfItem(); break;
    case RunState::Profiling: StepProfiling(); break;
    case RunState::CaptureStart: StepCaptureStart(); break;
    case RunState::CaptureVisual: StepCaptureVisual(); break;
    case RunState::FinishCapturingItem:
        // With alpha the captured item takes a further pass through the alpha states; otherwise
        // its captured frames are processed directly.
        m_state = m_project.ProducesAlpha() ? RunState::ProcessAlpha : RunState::ProcessCapturedSwf;
        break;
    case RunState::FinishChapterItem: StepFinishChapterItem(); break;
    case RunState::ExportingSoundFile:
        TakeOutputStep(m_imageOutput.ExportSoundFile(), RunState::ExportingSoundFile, RunState::ExportingSoundFile);
        break;
    case RunState::ExportingImages:
        // Again keeps the run on the images and Sound moves it to the sound file. States that pass
        // the same value twice simply repeat until the chapter is done.
        TakeOutputStep(m_imageOutput.ExportNextImage(), RunState::ExportingImages, RunState::ExportingSoundFile);
        break;
    case RunState::EncodingAviFrames:
        TakeOutputStep(m_aviOutput.EncodeNextAviFrame(), RunState::EncodingAviFrames, RunState::EncodingAviAudio);
        break;
    case RunState::EncodingAviAudio:
        TakeOutputStep(m_aviOutput.EncodeAviAudio(), RunState::EncodingAviAudio, RunState::EncodingAviAudio);
        break;
    case RunState::ProcessGifChapter:
        TakeOutputStep(m_gifOutput.MakeGif(), RunState::ProcessGifChapter, RunState::ProcessGifChapter);
        break;
    case RunState::FinishMakingMpeg:
        TakeOutputStep(m_mpegOutput.FinishMakingMpeg(), RunState::FinishMakingMpeg, RunState::FinishMakingMpeg);
        break;
    case RunState::StartBuildingVcdImage:
        // From here Cancel returns at once and the exit button is disabled, until StopProcessing
        // allows both again.
        m_cancelAllowed = false;
        if (view.exitButton)
            view.exitButton(IDS_RSM_ABANDON, false);
        TakeDiscStep(m_vcdDisc.RunVcdImager(), RunState::BuildingVcdImage);
        break;
    case RunState::BuildingVcdImage: TakeDiscStep(m_vcdDisc.AfterVcdImage(), RunState::StartBurningVcd); break;
    case RunState::StartBurningVcd:
        // The size is handed over before the check starts, since the check can lead on to the burn
        // without coming back to this state.
        m_vcdDisc.SetOutputSize(m_mpegOutput.GetOutputSize());
        TakeDiscStep(m_vcdDisc.StartCdCheck(), RunState::DetectingMedium);
        break;
    case RunState::DetectingMedium:
        // The check goes on to whichever run of cdrdao it started.
        if (const DiscStep step = m_vcdDisc.ReadCdCheckOutput(); m_vcdDisc.GetStarted() == CVcdDisc::Started::Burn)
            TakeDiscStep(step, RunState::BurningVcd);
        else
            TakeDiscStep(step, m_vcdDisc.GetStarted() == CVcdDisc::Started::Erase ? RunState::ErasingCd
                                                                                  : RunState::DetectingMedium);
        break;
    case RunState::BurningVcd: TakeDiscStep(m_vcdDisc.ReadVcdBurnOutput(), RunState::BurningVcd); break;
    case RunState::PreparingBurningVcd: StepPreparingBurningVcd(); break;
    case RunState::ErasingCd: TakeDiscStep(m_vcdDisc.ReadCdEraseOutput(), RunState::DetectingMedium); break;
    case RunState::StartDvdAuthoring: TakeDiscStep(m_dvdDisc.AuthorDvd(), RunState::DvdAuthoring); break;
    case RunState::DvdAuthoring: TakeDiscStep(m_dvdDisc.ReadAuthoring(), RunState::DvdAuthored); break;
    case RunState::DvdAuthored: TakeDiscStep(m_dvdDisc.AfterAuthoring(), RunState::DvdOutput); break;
    // The output step must run before GetStarted is read, because it decides what was started.
    // Burning, erasing and making an image each have their own state to wait in; if the value is
    // still Authoring, the run stays in DvdOutput.
    case RunState::DvdOutput: {
        const DiscStep step = m_dvdDisc.DvdOutput();
        switch (m_dvdDisc.GetStarted()) {
        case CDvdDisc::Started::Burn: TakeDiscStep(step, RunState::DvdWriting); break;
        case CDvdDisc::Started::Erase: TakeDiscStep(step, RunState::DvdErasing); break;
        case CDvdDisc::Started::Image: TakeDiscStep(step, RunState::DvdMakingImage); break;
        case CDvdDisc::Started::Authoring: TakeDiscStep(step, RunState::DvdOutput); break;
        }
        break;
    }
    case RunState::DvdWriting: TakeDiscStep(m_dvdDisc.ReadWork(), RunState::DvdWriteDone); break;
    case RunState::DvdErasing: TakeDiscStep(m_dvdDisc.ReadWork(), RunState::DvdEraseDone); break;
    case RunState::DvdMakingImage: TakeDiscStep(m_dvdDisc.ReadWork(), RunState::DvdImageDone); break;
    case RunState::DvdWriteDone: TakeDiscStep(m_dvdDisc.AfterWriting(), RunState::Idle); break;
    // After an erase the run returns to DvdOutput, which chooses the next work for the disc again.
    case RunState::DvdEraseDone: TakeDiscStep(m_dvdDisc.AfterErasing(), RunState::DvdOutput); break;
    case RunState::DvdImageDone: TakeDiscStep(m_dvdDisc.AfterImage(), RunState::Idle); break;
    case RunState::FinishCurrentChapter: StepFinishCurrentChapter(); break;
    case RunState::ProcessAlpha: StepProcessAlpha(); break;
    case RunState::ProcessAlphaFrames: StepProcessAlphaFrames(); break;
    case RunState::ProcessCapturedSwf: StepProcessCapturedSwf(); break;
    }
    // A cancel that came in during the step ends the run now, should the step not have seen it.
    if (m_cancelRequested && IsRunning())
        StopProcessing();
    if (traced)
        TraceLog(u"Stop Timer - "_qs + StateNameOf(state));
    // Called on every tick and not only when progress is reported, because a creeping step
    // advances a little with each call.
    UpdateTotalProgress();
    m_inTick = false;
}

// Returns at once if Start failed, as the state is then Idle. It must not be called from inside a
// step: Tick would drop every call and the loop would never end. The loop itself does not pause
// between ticks.
void CProducerRun::RunToEnd()
{
    while (IsRunning())
        Tick();
}

// Turns a writer's answer into the next state. Stopped leaves m_state untouched, so a run that the
// writer has already set to Idle is not revived; a pending cancel is dealt with at the end of
// Tick.
void CProducerRun::TakeOutputStep(OutputStep step, RunState again, RunState sound)
{
    switch (step) {
    case OutputStep::Again: m_state = again; break;
    case OutputStep::Sound: m_state = sound; break;
    case OutputStep::ChapterDone: m_state = RunState::FinishCurrentChapter; break;
    case OutputStep::Stopped: break;
    }
}

void CProducerRun::TakeDiscStep(DiscStep step, RunState next)
{
    switch (step) {
    case DiscStep::Wait: break;
    case DiscStep::Next: m_state = next; break;
    case DiscStep::Finished: FinishAll(); break;
    case DiscStep::Stopped:
        // The disc step may already have ended the run, for instance through StopWithError, and
        // the clean-up is then not repeated.
        if (IsRunning())
            StopProcessing();
        break;
    }
}

// Whether the CD in the drive is blank, before its burn is started.
void CProducerRun::StepPreparingBurningVcd()
{
    bool empty = false;
    if (!IsCdrEmpty(m_project.GetCDRDAODriveID(), empty))
        StopWithError(IDS_RSM_CD_UNREADABLE);
    else if (!empty)
        StopWithError(IDS_RSM_CD_NOT_EMPTY);
    else
        m_state = RunState::StartBurningVcd;
}

void CProducerRun::StepStarting()
{
    m_chapterCounter = 0;
    m_itemCounter = 0;
    m_phaseFrameIndex = 0;
    m_frames.Rewind(0);
    m_chapter = m_project.GetFirstChapterWithItems();
    // A project without any chapter that has items counts as finished, not as an error.
    if (!m_chapter) {
        FinishAll();
        return;
    }
    m_item = m_chapter->GetFirstItem();
    SetTotalStep(0, IDS_RSM_TOTAL_PROGRESS, false, 0);
    m_state = RunState::ProcessChapterItem;
}

// Runs for the first item of a chapter only. Later items come through StepFinishChapterItem, which
// leaves the frame counter alone, so the frames of one chapter are numbered on across its items.
void CProducerRun::StepProcessChapterItem()
{
    // Every chapter numbers its frames from 0.
    m_frames.SetCounter(0);
    m_phaseFrameIndex = 0;
    m_itemCounter = 0;
    if (m_item && m_item->GetType() == ChapterItemType::Swf) {
        TraceLog(u"\tItem is SWF"_qs);
        StartProfiling(true);
    } else {
        TraceLog(u"\tItem is BMP"_qs);
        m_state = RunState::ProcessNonSwfItem;
    }
}

void CProducerRun::StepNonSwfItem()
{
    // The cast gives null for a missing item or one of another type, and such an item is skipped.
    // When FillStillItem returns false the state is left as it is, so a stop made during the call
    // is not overwritten.
    auto* still = dynamic_cast<CBitmapChapterItem*>(m_item);
    if (!still || m_frames.FillStillItem(*this, *still))
        m_state = RunState::FinishChapterItem;
}

void CProducerRun::StepFinishChapterItem()
{
    m_item = m_chapter->GetNextItem();
    // No further item means that the chapter's frames are complete and can go to the writer.
    if (!m_item) {
        m_state = RunState::ProcessChapter;
        return;
    }
    ++m_itemCounter;
    if (m_item->GetType() == ChapterItemType::Swf)
        StartProfiling(false);
    else
        m_state = RunState::ProcessNonSwfItem;
}

void CProducerRun::StepProcessChapter()
{
    switch (m_project.GetOutputFormat()) {
    case OutputFormat::ImageSequence:
        TakeOutputStep(m_imageOutput.StartExportingImages(*m_chapter), RunState::ExportingImages,
                       RunState::ExportingSoundFile);
        break;
    case OutputFormat::Avi:
        TakeOutputStep(m_aviOutput.StartEncodingAvi(*m_chapter), RunState::EncodingAviFrames,
                       RunState::EncodingAviAudio);
        break;
    case OutputFormat::Gif:
        m_gifOutput.StartMakingGif(*m_chapter);
        m_state = RunState::ProcessGifChapter;
        break;
    // Both disc formats first make MPEG files like the plain MPEG format; the disc work follows in
    // StepFinishCurrentChapter.
    case OutputFormat::Vcd:
    case OutputFormat::Mpeg:
    case OutputFormat::Dvd:
        TakeOutputStep(m_mpegOutput.StartMakingMpeg(*m_chapter), RunState::FinishMakingMpeg,
                       RunState::FinishMakingMpeg);
        break;
    }
}

void CProducerRun::StepFinishCurrentChapter()
{
    m_chapter = m_project.GetNextChapterWithItems();
    if (m_chapter) {
        ++m_chapterCounter;
        m_item = m_chapter->GetFirstItem();
        SetTotalStep(100, IDS_RSM_TOTAL_PROGRESS, false, 0);
        m_state = RunState::ProcessChapterItem;
        return;
    }
    // A disc holds all chapters, so its image or authoring starts only when no chapter is left.
    // The other formats are complete by now and finish directly.
    if (m_project.GetOutputFormat() == OutputFormat::Vcd) {
        TakeDiscStep(m_vcdDisc.StartVcdImage(), RunState::StartBuildingVcdImage);
        return;
    }
    if (m_project.GetOutputFormat() == OutputFormat::Dvd) {
        TakeDiscStep(m_dvdDisc.StartDvdAuthoring(), RunState::StartDvdAuthoring);
        return;
    }
    FinishAll();
}

bool CProducerRun::SetLocalProgress(float percent, const QString& text)
{
    m_localText = text;
    m_localPercent = percent;
    RefreshControls();
    // False tells the caller that a cancel is pending, which is how a long step learns that it
    // should stop early.
    return !m_cancelRequested;
}

void CProducerRun::SetTotalStep(float base, const QString& format, bool creep, float scale)
{
    // Cleared before the update below, which would otherwise multiply the previous step's local
    // percentage by the new scale.
    m_localPercent = 0;
    m_stepBase = base;
    m_stepFormat = format;
    m_creep = creep;
    m_stepScale = scale;
    UpdateTotalProgress();
}

void CProducerRun::UpdateTotalProgress()
{
    // The local percentage is scaled and added to the base: with base 20 and scale 0.5, a local 50
    // gives a total of 45. The scale is thus a factor for measured steps, but the width of the
    // range for creeping ones.
    float value = std::min(100.0f, m_localPercent * m_stepScale + m_stepBase);
    // An empty format blanks the text and keeps the last total percentage.
    if (m_stepFormat.isEmpty()) {
        m_totalText.clear();
        RefreshControls();
        return;
    }
    // A step without a measure of its own creeps towards base + 0.9 x scale in ever smaller steps.
    if (m_creep && m_stepBase == m_lastBase) {
        // The first call with an unchanged base only sets up the creep. With base 50 and scale 20
        // the remainder starts at 18, so the value approaches 68.
        if (m_creepCounter == 0) {
            m_creepValue = m_stepBase;
            m_creepCounter = 1;
            m_creepRemainder = m_stepScale * 0.9f;
        } else {
            // Growth is at most 0.05 per call. At the rate of 0.005 that cap holds while the
            // remainder is above 10; with 8 left, the growth is 0.04.
            const float growth = std::min(0.05f, m_creepRate * m_creepRemainder);
            ++m_creepCounter;
            m_creepValue += growth;
            value = m_creepValue;
            m_creepRemainder -= growth;
        }
    } else {
        // A new base or a measured step resets the creep. A creeping step that follows another
        // with the same base carries on from the value reached.
        m_creepCounter = 0;
        m_lastBase = m_stepBase;
    }
    m_totalPercent = std::min(100.0f, value);
    m_totalText = FormatText(m_stepFormat, m_totalPercent, u'%');
    RefreshControls();
}

// The messages let in here can call Tick or Cancel in the middle of a step. Tick drops such a
// call, and Cancel only records the request.
void CProducerRun::PumpMessages()
{
    if (view.pumpMessages)
        view.pumpMessages();
}

void CProducerRun::RefreshControls()
{
    if (view.progressChanged)
        view.progressChanged();
}

void CProducerRun::StopWithError(const QString& message)
{
    // The run is stopped before the message box opens, so the state is already Idle while the user
    // reads it.
    StopProcessing();
    ShowMessageBox({.text = message, .icon = MessageIcon::Error, .caption = IDS_RSM_ERROR_CAPTION});
}

// The common end of finished, failed and cancelled runs. m_runFolder keeps its value after the
// tree is deleted, because Finish needs it to know that the project's path must be restored.
void CProducerRun::StopProcessing()
{
    // Read first, since the state is set to Idle below and the decision to close the window
    // depends on it.
    const bool wasRunning = IsRunning();
    SetLocalProgress(0, {});
    SetTotalStep(0, {}, false, 1.0f);
    m_state = RunState::Idle;
    // The movie, the sound file and the DVD work are let go before the folder is deleted; on
    // Windows an open file would normally resist deletion.
    StopMovie();
    m_soundFile.close();
    m_dvdDisc.Abandon();
    if (!m_runFolder.isEmpty())
        DeleteFolderTree(m_runFolder);
    m_cancelAllowed = true;
    if (view.exitButton)
        view.exitButton(m_result == kResultFinished ? IDS_RSM_CLOSE : IDS_RSM_ABANDON, true);
    if (wasRunning && m_result != kResultFinished && view.close)
        view.close(kCloseAfterStopMs, false);
}

void CProducerRun::FinishAll()
{
    // Set before StopProcessing, which then labels the button Close and leaves the closing of the
    // window to this method.
    m_result = kResultFinished;
    StopProcessing();
    // StopProcessing has blanked the progress, so the final text and 100 percent can only be set
    // after it.
    SetLocalProgress(0, {});
    SetTotalStep(100, IDS_RSM_FINISHED, false, 1.0f);
    TraceLog(u"Publishing finished"_qs);
    if (view.close)
        view.close(kCloseAfterFinishMs, true);
}

// Outside a step this ends the run and closes the window at once. During a step it only leaves the
// request, which SetLocalProgress and IsCancelRequested pass on and Tick checks when the step
// returns.
void CProducerRun::Cancel()
{
    if (!m_cancelAllowed)
        return;
    // After a finished run the same button means Close, so the result stays finished and the view
    // is closed as accepted.
    if (m_result != kResultFinished)
        m_result = kResultCancelled;
    m_cancelRequested = true;
    // The step under way still uses the run's folder; it stops at its next progress update, or when it returns.
    if (m_inTick)
        return;
    StopProcessing();
    if (view.close)
        view.close(0, m_result == kResultFinished);
}

void CProducerRun::Finish()
{
    m_soundFile.close();
    // The player is released before the folder is removed.
    m_player.reset();
    // Empty when Start never got a folder or Finish has already run; the project's path is then
    // left as it is.
    if (m_runFolder.isEmpty())
        return;
    QDir(m_runFolder).removeRecursively();
    m_project.SetTemporaryPath(m_givenTemporaryPath);
    m_runFolder.clear();
}

QString CProducerRun::GetResultText() const
{
    switch (m_project.GetOutputFormat()) {
    case OutputFormat::ImageSequence: return m_project.GetImageOutputFolder();
    case OutputFormat::Avi:
    case OutputFormat::Mpeg:
    case OutputFormat::Gif:
        // With fewer than two chapters the result is a single file, named as for chapter 0; with
        // more, it is the output path that the chapters share.
        if (m_project.GetNumChapters() < 2)
            return GetOutputFileName(m_project, 0, HasMovieBytes());
        return m_project.GetOutputFormat() == OutputFormat::Avi    ? m_project.GetAVIOutputPath()
               : m_project.GetOutputFormat() == OutputFormat::Mpeg ? m_project.GetMPEGOutputPath()
                                                                   : m_project.GetGIFOutputPath();
    // For both discs an output format of 0 gives an empty text, and any other value gives the
    // local output path.
    case OutputFormat::Vcd: return m_project.GetVCDOutputFormat() != 0 ? m_project.GetVCDLocalOutputPath() : QString();
    case OutputFormat::Dvd: return m_project.GetDVDOutputFormat() != 0 ? m_project.GetDVDLocalOutputPath() : QString();
    }
    return {};
}

void CProducerRun::ShowPreview(const CImageBuffer& picture)
{
    // The deep copy lets the view keep the image after the frame buffer has been reused or freed.
    if (view.preview)
        view.preview(picture.ToImage().copy());
}

// The still goes to the preview callback, not to m_player. QImage yields a null image when the
// file cannot be read, so the view has to accept one.
void CProducerRun::ShowStillInPlayer(const QString& path)
{
    if (view.preview)
        view.preview(QImage(path));
}

} // namespace zanvo
