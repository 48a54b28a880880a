/*
 * Builds the picture, sound and FLV output pages of the video import dialog, and the preview box
 * used on the first two. Each page keeps a Values record that its form edits at once: Load fills
 * it from the wizard's CMediaCore, and ApplyToCore commits the form, brings values into range and
 * writes settings to a core. The pages ask the wizard for mode, format and embedding while they
 * are shown, so their fields depend on choices made elsewhere, and UpdateDisplay reloads the first
 * two. The sound page also writes the movie's soundtrack settings when the soundtrack is in use.
 */
#include "panels/media/ImportVideoPages.h"

#include "codecs/Mp3Formats.h"
#include "codecs/media/MediaObj.h"
#include "framework/controls/ChoiceControls.h"
#include "framework/controls/FlatControls.h"
#include "framework/controls/Links.h"
#include "framework/look/Icons.h"
#include "media/MediaCore.h"
#include "model/DocObj.h"
#include "model/document/Components.h"
#include "panels/import/FileDialogEx.h"
#include "panels/import/Picture.h"
#include "panels/library/ComponentsTree.h"
#include "panels/media/InsertVideoDlg.h"
#include "panels/publishing/ExportSettingsDialog.h"
#include "platform/Options.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_VIDEO_PAGE, 0, "Video");
ZANVO_TEXT(IDS_SOUND_PAGE, 0, "Sound");
ZANVO_TEXT(IDS_FLV_PAGE, 0, "FLV Output");
ZANVO_TEXT(IDS_PLAY_VIDEO, 0, "Play video");
ZANVO_TEXT(IDS_STOP_VIDEO, 0, "Stop video");
ZANVO_TEXT(IDS_PLAY_SOUND, 0, "Play sound");
ZANVO_TEXT(IDS_STOP_SOUND, 0, "Stop sound");
ZANVO_TEXT(IDS_PERCENT_UNIT, 7348, "%");
ZANVO_TEXT(IDS_PIXEL_UNIT, 7351, "pixel");
ZANVO_TEXT(IDS_LOCK_DIMENSIONS, 0, "Lock dimensions");
ZANVO_TEXT(IDS_SCENE_SIZE, 0, "Size in the scene");
ZANVO_TEXT(IDS_ENCODE_SIZE, 0, "Encoded size");
ZANVO_TEXT(IDS_WIDTH, 0, "Width:");
ZANVO_TEXT(IDS_HEIGHT, 0, "Height:");
ZANVO_TEXT(IDS_QUALITY_MODE, 0, "Quality:");
// The quality prompts hold two lines, a description and then a short name. The video page splits
// them at the line break, so a translation has to keep it.
ZANVO_TEXT(IDS_QUALITY_MANUAL, 33351, "Adjust video quality directly\nManual");
ZANVO_TEXT(IDS_QUALITY_CUSTOM, 33354, "Limit the bandwidth suitable for custom bitrate\nCustom Quality");
ZANVO_TEXT(IDS_QUALITY_DIALUP, 33355, "Limit the bandwidth suitable for typical dialup\nDialup Quality");
ZANVO_TEXT(IDS_QUALITY_ISDN, 33356, "Limit the bandwidth suitable for typical ISDN\nISDN Quality");
ZANVO_TEXT(IDS_QUALITY_CABLE, 33353, "Limit the bandwidth suitable for typical cable\nCable Quality");
ZANVO_TEXT(IDS_QUALITY_ADSL, 33352, "Limit the bandwidth suitable for typical ADSL\nADSL Quality");
ZANVO_TEXT(IDS_QUALITY_T1, 33357, "Limit the bandwidth suitable for typical T1\nT1 Quality");
// One entry for each quality mode, in mode order. The first two are empty because manual and
// custom have no fixed rate, so entry 2, 56.6 kbit/s, belongs to dialup.
ZANVO_TEXT(IDS_QUALITY_RATES, 0, "||56.6 kbit/s|64 kbit/s|512 kbit/s|1.5 Mbit/s|3 Mbit/s");
ZANVO_TEXT(IDS_PICTURE_QUALITY, 0, "Picture quality:");
ZANVO_TEXT(IDS_QUALITY_LOW, 0, "Low");
ZANVO_TEXT(IDS_QUALITY_HIGH, 0, "High");
ZANVO_TEXT(IDS_DATA_RATE, 0, "Data rate:");
ZANVO_TEXT(IDS_KBITS, 0, "kbit/s");
ZANVO_TEXT(IDS_BLOCK_WIDTH, 0, "Block width:");
ZANVO_TEXT(IDS_BLOCK_HEIGHT, 0, "Block height:");
ZANVO_TEXT(IDS_BLOCK_UNIT, 0, "x 16 pixels");
ZANVO_TEXT(IDS_KEY_FRAMES, 0, "Key frame every:");
ZANVO_TEXT(IDS_SECONDS, 0, "seconds");
ZANVO_TEXT(IDS_DEEP_MOTION, 0, "Deep motion detection");
ZANVO_TEXT(IDS_IMPORTED_VIDEO, 0, "Source:");
ZANVO_TEXT(IDS_EXPORTED_VIDEO, 0, "Output:");
ZANVO_TEXT(IDS_EXPORTED_VIDEO_INFO, 6201, "%4 %1!d!x%2!d! %5");
ZANVO_TEXT(IDS_VIDEO_SIZE_KNOWN, 6195, "Size: %1!d! KB");
ZANVO_TEXT(IDS_SIZE_UNKNOWN, 7460, "Size: unknown");
ZANVO_TEXT(IDS_AUDIO_ONLY, 7032, "Audio only");

ZANVO_TEXT(IDS_SOUND_FOR_PLAYSOUND, 7474, "Export settings for playSound");
ZANVO_TEXT(IDS_SOUND_FOR_SOUND, 7473, "Export settings for sound");
ZANVO_TEXT(IDS_SOUNDTRACK_SETTINGS, 0, "Export settings for the movie's soundtrack");
ZANVO_TEXT(IDS_COMPRESSION, 0, "Compression:");
ZANVO_TEXT(IDS_COMPRESSIONS, 0, "None|ADPCM|MP3");
ZANVO_TEXT(IDS_SAMPLE_RATE, 0, "Sample rate:");
ZANVO_TEXT(IDS_SAMPLE_RATES, 0, "5.5125 kHz|11.025 kHz|22.050 kHz|44.100 kHz");
ZANVO_TEXT(IDS_TRACK_SAMPLE_RATES, 0, "Lowest|5.5125 kHz|11.025 kHz|22.050 kHz|44.100 kHz|Highest");
ZANVO_TEXT(IDS_CHANNELS, 0, "Channels:");
ZANVO_TEXT(IDS_CHANNEL_CHOICES, 0, "Mono|Stereo");
ZANVO_TEXT(IDS_TRACK_CHANNEL_CHOICES, 0, "Lowest|Mono|Stereo|Highest");
ZANVO_TEXT(IDS_SAMPLE_SIZE, 0, "Sample size:");
ZANVO_TEXT(IDS_SAMPLE_SIZES, 0, "8 bits|16 bits");
ZANVO_TEXT(IDS_ADPCM_BITS, 0, "ADPCM bits:");
ZANVO_TEXT(IDS_ADPCM_BIT_CHOICES, 0, "2 bits|3 bits|4 bits|5 bits");
ZANVO_TEXT(IDS_MP3_FORMAT, 0, "Bit rate:");
ZANVO_TEXT(IDS_NO_44K_MP3, 0, "44.1 kHz is not available: no installed MP3 encoder offers it.");
ZANVO_TEXT(IDS_MP3_ENCODERS_LINK, 0, "About MP3 encoders");
ZANVO_TEXT(IDS_EXPORT_SETTINGS_BUTTON, 0, "Export Settings...");
ZANVO_TEXT(IDS_EXPORTED_SOUND_INFO, 6200, "%4 %3!d! bit %2 %1 kHz %5");
ZANVO_TEXT(IDS_SOUND_SIZE, 6196, "Size: %1!d! KB");
ZANVO_TEXT(IDS_MONO_WORD, 7031, "mono ");
ZANVO_TEXT(IDS_STEREO_WORD, 7035, "stereo ");

ZANVO_TEXT(IDS_FLV_OUTPUT_FILE, 0, "Output file:");
ZANVO_TEXT(IDS_FLV_FRAME_RATE, 0, "Frame rate:");
ZANVO_TEXT(IDS_FRAMES_PER_SECOND, 0, "frames per second");
ZANVO_TEXT(IDS_FLV_NAVIGATION, 0, "Navigation points");
ZANVO_TEXT(IDS_FLV_AT_KEY_FRAMES, 0, "At every key frame");
ZANVO_TEXT(IDS_FLV_EVERY, 0, "Every");
ZANVO_TEXT(IDS_FLV_SAVE_TITLE, 7225, "Export to FLV file");
ZANVO_TEXT(IDS_FLV_SAVE_FILTER, 7224, "Flash Video (*.flv)|*.flv|All Files (*.*)|*.*||");
ZANVO_TEXT(IDS_FLV_COMPONENTS_LABEL, 0, "Player component:");
ZANVO_TEXT(IDS_FLV_COMPONENTS_TIP, 0, "The components available in the movie");

// A page about MP3 encoders on this kind of system.
constexpr auto kMp3EncodersAddress = "https://en.wikipedia.org/wiki/LAME";
constexpr int kPreviewTickMs = 200;
constexpr int kFlvSaveKind = 41019;
constexpr double kMinFlvFrameRate = 0.1;
constexpr double kMaxFlvFrameRate = 1000;
// The form counts screen blocks in units of 16 pixels while the core takes pixels: 2 in the form
// is 32 in the core.
constexpr int kScreenBlockUnit = 16;

QString SecondLine(const QString& prompt)
{
    // Sections count from 0, so this returns what follows the first line break; a prompt without
    // one gives an empty string.
    return prompt.section(u'\n', 1);
}

// The rate in Hz of a choice of the media's own sound.
int RateOfIndex(int index)
{
    // An index outside 0 to 3 takes the nearest end of the table instead of reading past it.
    return CMediaCore::kSampleRates[std::clamp(index, 0, 3)];
}

} // namespace

// The preview.

MediaPreviewBox::MediaPreviewBox(bool showsPicture, const QString& playTip, const QString& stopTip, QWidget* parent)
    : QWidget(parent), m_showsPicture(showsPicture), m_timer(std::make_unique<QTimer>())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_picture = new CPicture(this, false, false, false);
    m_picture->setObjectName("previewWindow");
    m_picture->setMinimumHeight(120);
    // The picture widget also does the playing for a sound, so it is created in both cases and
    // merely hidden when there is nothing to see.
    m_picture->setVisible(showsPicture);
    layout->addWidget(m_picture, 1);
    auto* row = new QHBoxLayout;
    m_play = new CFlatButton("media-playback-start", playTip);
    m_play->setObjectName("previewPlay");
    m_stop = new CFlatButton("media-playback-stop", stopTip);
    m_stop->setObjectName("previewStop");
    m_position = new QSlider(Qt::Horizontal);
    m_position->setObjectName("previewPosition");
    row->addWidget(m_play);
    row->addWidget(m_stop);
    row->addWidget(m_position, 1);
    layout->addLayout(row);
    connect(m_play, &QToolButton::clicked, this, [this] { IsPlaying() ? Pause() : Play(); });
    connect(m_stop, &QToolButton::clicked, this, [this] { Stop(); });
    // Qt sends sliderMoved while the user drags, not on setValue, so the updates from Tick cause
    // no seeks. The slider counts frames: frame 30 at 12 frames a second seeks to 2500 ms.
    connect(m_position, &QSlider::sliderMoved, this,
            [this](int frame) { m_picture->MediaSeek(int(std::lround(frame * 1000.0 / m_frameRate))); });
    m_timer->setInterval(kPreviewTickMs);
    connect(m_timer.get(), &QTimer::timeout, this, [this] { Tick(); });
    ShowState();
}

MediaPreviewBox::~MediaPreviewBox()
{
    m_timer->stop();
}

bool MediaPreviewBox::IsOpen() const
{
    // Having a media is not enough; the picture must also report it as shown before playing or
    // seeking is offered.
    return m_media && m_picture->GetStatus() == CPicture::Status::Shown;
}

bool MediaPreviewBox::IsPlaying() const
{
    return m_picture->IsMediaPlaying();
}

int MediaPreviewBox::GetPositionMs() const
{
    return m_picture->MediaGetPosition();
}

int MediaPreviewBox::DurationMs() const
{
    if (!m_media)
        return 0;
    // The longer track counts: 2.5 s of video with 2.75 s of sound gives 2750. A negative length
    // becomes 0, and so does a result that is not finite, which could not be converted to an int.
    const double seconds = std::max(m_media->m_videoDuration, m_media->m_audioDuration);
    return std::isfinite(seconds) ? int(std::lround(std::max(seconds, 0.0) * 1000)) : 0;
}

void MediaPreviewBox::Open(const CMediaCore& core)
{
    // Playback is halted and rewound while the picture still shows the old media, before m_media
    // is replaced.
    Stop();
    m_media = core.GetMedia();
    // A media without a usable frame rate is treated as 12 frames a second, because the slider's
    // conversions divide and multiply by this value.
    m_frameRate = m_media && m_media->m_frameRate > 0 ? m_media->m_frameRate : 12;
    if (m_media)
        m_picture->PlayMedia(m_media);
    else
        m_picture->Stop();
    // Frames count from 0, so the last one is the frame count less one: 2550 ms at 12 frames a
    // second is 30.6, rounded up to 31, and the range ends at 30. A media with no length gives the
    // range 0 to 0, for which ShowState disables the slider.
    m_position->setRange(0, std::max(0, int(std::ceil(DurationMs() / 1000.0 * m_frameRate)) - 1));
    m_position->setValue(0);
    ShowState();
}

void MediaPreviewBox::Play()
{
    if (!IsOpen())
        return;
    // From the end, the first tick would stop playback again, so it starts over.
    if (GetPositionMs() >= DurationMs())
        m_picture->MediaSeek(0);
    m_picture->MediaPlay();
    // No tick has been seen yet: -1 differs from a real position, so the first tick does not count
    // as standing still.
    m_lastPositionMs = -1;
    m_stillTicks = 0;
    m_timer->start();
    ShowState();
    emit Started();
}

void MediaPreviewBox::Pause()
{
    // The position is kept, unlike in Stop, so the next Play goes on from here.
    m_picture->MediaStop();
    m_timer->stop();
    ShowState();
}

void MediaPreviewBox::Stop()
{
    m_picture->MediaStop();
    // Rewinding is what sets Stop apart from Pause; the slider is set back by hand because the
    // timer that moves it no longer runs.
    m_picture->MediaSeek(0);
    m_timer->stop();
    m_position->setValue(0);
    ShowState();
}

void MediaPreviewBox::Tick()
{
    const int position = GetPositionMs();
    // The frame is rounded down: 1300 ms at 12 frames a second is 15.6, so the slider shows frame
    // 15.
    m_position->setValue(int(position / 1000.0 * m_frameRate));
    // A sound whose output makes no progress would otherwise keep the timer going for ever.
    m_stillTicks = position == m_lastPositionMs ? m_stillTicks + 1 : 0;
    m_lastPositionMs = position;
    // Playback ends at the end of the media, when the picture has stopped by itself, or, for a
    // sound, when two ticks in a row bring no progress, about 400 ms. With a picture shown, a
    // stalled position does not end it.
    if (position >= DurationMs() || !IsPlaying() || (!m_showsPicture && m_stillTicks >= 2)) {
        m_picture->MediaStop();
        m_timer->stop();
        ShowState();
    }
}

void MediaPreviewBox::ShowState()
{
    // The icon and the enabled states are worked out from the picture's present state, so callers
    // start or stop the media before they call this.
    m_play->SetIcon(IsPlaying() ? "media-playback-pause" : "media-playback-start");
    m_play->setEnabled(IsOpen());
    m_stop->setEnabled(IsOpen());
    // With a maximum of 0 there is just one frame and nowhere to drag to.
    m_position->setEnabled(IsOpen() && m_position->maximum() > 0);
}

// The video page.

CImportVideoVideoPage::CImportVideoVideoPage(CInsertVideoDlg& wizard) : CXPropertyPage(IDS_VIDEO_PAGE), m_wizard(wizard)
{
    using V = Values;
    // Runs after an edit, so linked heights and ranges are settled in the same step. The source
    // size is asked for on each call because another file may have been opened since.
    const auto validate = [this](V& v) { Validate(v, m_wizard.GetSourceSize()); };
    const Choices units = {{kPercent, IDS_PERCENT_UNIT}, {kPixels, IDS_PIXEL_UNIT}};

    m_form
        .AddInfo(IDS_IMPORTED_VIDEO,
                 [this](const V&) {
                     // There may be no core yet, and a file may hold sound alone; both leave the
                     // line blank.
                     const CMediaCore* core = m_wizard.GetCore().get();
                     const CMediaObj* media = core ? core->GetMedia().get() : nullptr;
                     if (!media || !media->HasVideo())
                         return QString();
                     const QSize size = m_wizard.GetSourceSize();
                     // In frames of the movie, as the sound page and the video's property page count them.
                     const double frames = core->GetVideoFrames();
                     // Very short videos are shown with at least 0.01 seconds and 1 frame, so that
                     // the line does not read as zero.
                     return IDS_MEDIA_VIDEO_INFO(size.width(), size.height(), core->GetBitsPerPixel(false),
                                                 core->GetVideoCodecName(false),
                                                 QString::number(std::max(media->m_videoDuration, 0.01), 'f', 2),
                                                 QString::number(std::max(frames, 1.0), 'f', 1));
                 })
        .Name("importedVideo");

    m_form.Section(IDS_SCENE_SIZE).VisibleIf([this] { return m_wizard.IsEmbedded(); });
    m_form.Add(IDS_WIDTH, &V::displayWidth).Range(1, 10000).Name("displayWidth").OnChange(validate);
    m_form.Beside();
    CComboboxButton* widthUnit = m_form.AddChoice({}, &V::widthUnit, units)
                                     .Name("widthUnit")
                                     .OnChange([this, validate](V& v) {
                                         // A number means something else in the other unit, so
                                         // changing the unit starts afresh: pixels from the source
                                         // width, percent from 100. Validating afterwards carries
                                         // the new unit and size over to a locked height.
                                         v.displayWidth =
                                             v.widthUnit == kPixels ? m_wizard.GetSourceSize().width() : 100;
                                         validate(v);
                                     })
                                     .Widget();
    m_form.Beside();
    m_form.AddToggle("object-locked", IDS_LOCK_DIMENSIONS, &V::displayLock).Name("displayLock").OnChange(validate);
    m_form.Add(IDS_HEIGHT, &V::displayHeight)
        .Range(1, 10000)
        .Name("displayHeight")
        .EnabledIf([](const V& v) { return !v.displayLock; })
        .OnChange(validate);
    m_form.Beside();
    CComboboxButton* heightUnit = m_form.AddChoice({}, &V::heightUnit, units)
                                      .Name("heightUnit")
                                      .EnabledIf([](const V& v) { return !v.displayLock; })
                                      .OnChange([this, validate](V& v) {
                                          // The same reset for the height. It is open to the user
                                          // only while the dimensions are unlocked, as a lock
                                          // takes the height's unit from the width.
                                          v.displayHeight =
                                              v.heightUnit == kPixels ? m_wizard.GetSourceSize().height() : 100;
                                          validate(v);
                                      })
                                      .Widget();
    // A unit needs no more room than its name.
    for (CComboboxButton* unit : {widthUnit, heightUnit})
        unit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_form.Section(IDS_ENCODE_SIZE);
    m_form.Add(IDS_WIDTH, &V::encodeWidth).Range(1, 100).Unit(IDS_PERCENT_UNIT).Name("encodeWidth").OnChange(validate);
    m_form.Beside();
    m_form.AddToggle("object-locked", IDS_LOCK_DIMENSIONS, &V::encodeLock).Name("encodeLock").OnChange(validate);
    m_form.Add(IDS_HEIGHT, &V::encodeHeight)
        .Range(1, 100)
        .Unit(IDS_PERCENT_UNIT)
        .Name("encodeHeight")
        .EnabledIf([](const V& v) { return !v.encodeLock; })
        .OnChange(validate);

    m_form.Section();
    const QStringList rates = IDS_QUALITY_RATES().split(u'|');
    Choices modes;
    int position = 0;
    // The position in this list is the mode number that goes to the core, so the order must match
    // IDS_QUALITY_RATES and the tests for 0 (manual) and 1 (custom) below. Position 2 becomes
    // "Dialup Quality (56.6 kbit/s)"; position 0 has an empty rate and stays "Manual".
    for (const QString& prompt : {IDS_QUALITY_MANUAL(), IDS_QUALITY_CUSTOM(), IDS_QUALITY_DIALUP(), IDS_QUALITY_ISDN(),
                                  IDS_QUALITY_CABLE(), IDS_QUALITY_ADSL(), IDS_QUALITY_T1()}) {
        const QString rate = rates.value(position);
        modes.emplace_back(position, rate.isEmpty() ? SecondLine(prompt) : SecondLine(prompt) + " (" + rate + ")",
                           QString(), prompt.section(u'\n', 0, 0));
        ++position;
    }
    m_form.AddChoice(IDS_QUALITY_MODE, &V::qualityMode, modes)
        .Name("qualityMode")
        .VisibleIf([this] { return ShowsQuality(); })
        .OnChange(validate);
    // The number, the slider and the two words beside it appear together, for an H.263 format in
    // manual mode. Their conditions are written out one by one, so a change to one has to be made
    // to all four.
    m_form.Add(IDS_PICTURE_QUALITY, &V::quality)
        .Range(1, 100)
        .Name("quality")
        .VisibleIf([this](const V& v) { return ShowsQuality() && v.qualityMode == 0; })
        .OnChange(validate);
    m_form.Beside();
    m_form.AddInfo({}, [](const V&) { return IDS_QUALITY_LOW(); }).VisibleIf([this](const V& v) {
        return ShowsQuality() && v.qualityMode == 0;
    });
    m_form.Beside();
    // Bound to the same member as the number field. It needs no validation, because its own range
    // is already 1 to 100.
    const auto slider = m_form.AddSlider({}, &V::quality, 1, 100).Name("qualitySlider").VisibleIf([this](const V& v) {
        return ShowsQuality() && v.qualityMode == 0;
    });
    slider.Widget()->setTickInterval(25);
    slider.Widget()->setTickPosition(QSlider::TicksBelow);
    m_form.Beside();
    m_form.AddInfo({}, [](const V&) { return IDS_QUALITY_HIGH(); }).VisibleIf([this](const V& v) {
        return ShowsQuality() && v.qualityMode == 0;
    });
    m_form.Add(IDS_DATA_RATE, &V::dataRate)
        .Range(1, 10'000'000)
        .Unit(IDS_KBITS)
        .Name("dataRate")
        .VisibleIf([this](const V& v) { return ShowsQuality() && v.qualityMode == 1; })
        .OnChange(validate);
    m_form.Add(IDS_BLOCK_WIDTH, &V::blockWidth)
        .Range(1, 16)
        .Unit(IDS_BLOCK_UNIT)
        .Name("blockWidth")
        .VisibleIf([this] { return ShowsBlocks(); })
        .OnChange(validate);
    m_form.Add(IDS_BLOCK_HEIGHT, &V::blockHeight)
        .Range(1, 16)
        .Unit(IDS_BLOCK_UNIT)
        .Name("blockHeight")
        .VisibleIf([this] { return ShowsBlocks(); })
        .OnChange(validate);
    m_form.Add(IDS_KEY_FRAMES, &V::keyFrameSeconds)
        .Range(0, 1000)
        .Step(1)
        .Unit(IDS_SECONDS)
        .Name("keyFrameSeconds")
        .OnChange(validate);
    m_form.Add(IDS_DEEP_MOTION, &V::deepMotion).Name("deepMotion");
    m_form.AddInfo(IDS_EXPORTED_VIDEO, [this](const V&) { return ExportedVideoText(); }).Name("exportedVideo");
    // A sound-only output has no picture to encode, so the fields are then closed to editing.
    m_form.EditableIf([this] { return m_wizard.GetFormat() != kFormatSoundOnly; });
    m_form.SetApplyMode(FormBase::ApplyMode::AtOnce);
    m_form.Edit([this] { return m_values; },
                [this](const V& values) {
                    m_values = values;
                    // A size known for the earlier settings no longer holds, so the output line
                    // goes back to an unknown size.
                    m_wizard.ClearKnownSize();
                });

    m_preview = new MediaPreviewBox(true, IDS_PLAY_VIDEO, IDS_STOP_VIDEO);
    AddWidget(m_preview);
}

bool CImportVideoVideoPage::ShowsBlocks() const
{
    const int format = m_wizard.GetFormat();
    return format == kFormatScreenWithSound || format == kFormatScreen;
}

bool CImportVideoVideoPage::ShowsQuality() const
{
    const int format = m_wizard.GetFormat();
    return format == kFormatH263WithSound || format == kFormatH263;
}

// Brings the record into the ranges of the form and applies the two locks. The width leads: with a
// lock on, the height is overwritten from it. Load and ApplyToCore call this too, since values
// from a core have not passed through the form's fields.
void CImportVideoVideoPage::Validate(Values& v, QSize source)
{
    v.quality = std::clamp(v.quality, 1, 100);
    v.keyFrameSeconds = std::clamp(v.keyFrameSeconds, 0.0, 1000.0);
    v.displayWidth = std::clamp(v.displayWidth, 1, 10000);
    v.encodeWidth = std::clamp(v.encodeWidth, 1, 100);
    // Both encoded sizes are percentages of the source, so equal numbers keep its proportions.
    v.encodeHeight = v.encodeLock ? v.encodeWidth : std::clamp(v.encodeHeight, 1, 100);
    v.displayHeight = std::clamp(v.displayHeight, 1, 10000);
    // A locked display height also takes the width's unit. In percent the numbers are equal; in
    // pixels the height follows the source: 640 x 480 with a width of 320 gives 480 * 320 / 640 =
    // 240. The product is formed in 64 bits so that it cannot overflow an int, and the result is
    // kept at 1 or more. With no source width the height stays as clamped, which avoids a division
    // by zero.
    if (v.displayLock) {
        v.heightUnit = v.widthUnit;
        if (v.widthUnit == kPercent)
            v.displayHeight = v.displayWidth;
        else if (source.width() > 0)
            v.displayHeight = std::clamp(int(int64_t(source.height()) * v.displayWidth / source.width()), 1, 10000);
    }
    v.dataRate = std::clamp(v.dataRate, 1, 10'000'000);
    v.blockWidth = std::clamp(v.blockWidth, 1, 16);
    v.blockHeight = std::clamp(v.blockHeight, 1, 16);
}

// With asNewFile the sizes and locks come from the core's settings and the preview opens the
// media. Without it the sizes return to 100 percent, locked, while the remaining values still come
// from the core. Without a core the page keeps what it has.
void CImportVideoVideoPage::Load(bool asNewFile)
{
    const CMediaCore* core = m_wizard.GetCore().get();
    if (!core)
        return;
    const MediaCoreSettings& s = core->GetSettings();
    if (asNewFile) {
        m_values.widthUnit = s.displayWidthInPixels ? kPixels : kPercent;
        m_values.heightUnit = s.displayHeightInPixels ? kPixels : kPercent;
        m_values.displayWidth = s.displayWidth;
        m_values.displayHeight = s.displayHeight;
        m_values.displayLock = s.displayLinkSwitch != 0;
        m_values.encodeWidth = s.encodeWidthPercent;
        m_values.encodeHeight = s.encodeHeightPercent;
        m_values.encodeLock = s.encodeLinkSwitch != 0;
    } else {
        m_values.widthUnit = m_values.heightUnit = kPercent;
        m_values.displayWidth = m_values.displayHeight = 100;
        m_values.displayLock = m_values.encodeLock = true;
        m_values.encodeWidth = m_values.encodeHeight = 100;
    }
    // Whole units are kept: 32 pixels become 2, and a stored size below 16 becomes 0, which
    // Validate raises to 1.
    m_values.blockWidth = s.screenBlockWidth / kScreenBlockUnit;
    m_values.blockHeight = s.screenBlockHeight / kScreenBlockUnit;
    m_values.deepMotion = s.deepMotion;
    // The list has seven modes, 0 to 6, and a stored number outside them would match no entry.
    m_values.qualityMode = std::clamp(s.videoQualityMode, 0, 6);
    m_values.dataRate = s.videoBitRate;
    m_values.quality = s.videoQuality;
    m_values.keyFrameSeconds = s.keyFrameSeconds;
    Validate(m_values, m_wizard.GetSourceSize());
    // The preview is opened just for a new file, as opening it stops and rewinds what is playing.
    if (asNewFile)
        m_preview->Open(*core);
    m_form.Load();
}

void CImportVideoVideoPage::UpdateDisplay()
{
    // The values stay the same; loading them again brings the form in line with the wizard's
    // present format and embedding.
    m_form.Load();
}

void CImportVideoVideoPage::ApplyToCore(CMediaCore& core)
{
    // Committing comes first, so that text still pending in a field is in m_values before they are
    // checked and written.
    m_form.Commit();
    Validate(m_values, m_wizard.GetSourceSize());
    const Values& v = m_values;
    core.SetScreenBlockSize(v.blockWidth * kScreenBlockUnit, v.blockHeight * kScreenBlockUnit);
    core.SetVideoQualityMode(v.qualityMode);
    core.SetVideoBitRate(v.dataRate);
    core.SetVideoQuality(v.quality);
    core.SetDeepMotion(v.deepMotion);
    core.SetKeyFrameSeconds(v.keyFrameSeconds);
    core.SetDisplaySize(v.widthUnit == kPixels, v.heightUnit == kPixels, v.displayWidth, v.displayHeight);
    core.SetDisplayLinkSwitch(v.displayLock ? 1 : 0);
    core.SetEncodePercent(v.encodeWidth, v.encodeHeight);
    core.SetEncodeLinkSwitch(v.encodeLock ? 1 : 0);
}

QSize CImportVideoVideoPage::DisplayPixels() const
{
    const QSize source = m_wizard.GetSourceSize();
    // Percentages are taken of the source size and rounded down: 50 percent of 321 pixels is 160.
    // Pixel sizes are used as they stand, and the two directions may differ in unit when unlocked.
    const int width =
        m_values.widthUnit == kPixels ? m_values.displayWidth : source.width() * m_values.displayWidth / 100;
    const int height =
        m_values.heightUnit == kPixels ? m_values.displayHeight : source.height() * m_values.displayHeight / 100;
    return {width, height};
}

QString CImportVideoVideoPage::ExportedVideoText() const
{
    const int format = m_wizard.GetFormat();
    const QString codec = format == kFormatSoundOnly                                    ? IDS_AUDIO_ONLY()
                          : format == kFormatScreenWithSound || format == kFormatScreen ? IDS_MEDIA_CODEC_SCREEN()
                                                                                        : IDS_MEDIA_CODEC_H263();
    // The size is cut to whole kilobytes: 5000 bytes show as 4 KB.
    const QString size =
        m_wizard.IsSizeKnown() ? IDS_VIDEO_SIZE_KNOWN(int(m_wizard.GetKnownSize() / 1024)) : IDS_SIZE_UNKNOWN();
    const QSize pixels = DisplayPixels();
    // The third argument is a filler: the text uses places 1, 2, 4 and 5 and has no place 3.
    return IDS_EXPORTED_VIDEO_INFO(pixels.width(), pixels.height(), QString(), codec, size);
}

// The sound page.

CImportVideoAudioPage::CImportVideoAudioPage(CInsertVideoDlg& wizard, CDocObj* movie)
    : CXPropertyPage(IDS_SOUND_PAGE), m_wizard(wizard), m_movie(movie)
{
    using V = Values;
    // Without a movie m_track keeps its initial settings, and the soundtrack fields start from
    // those.
    if (movie)
        m_track = movie->GetSoundSettings();
    m_values.trackCompression = m_track.compression;
    m_values.trackRate = m_track.sampleRateIndex;
    m_values.trackChannels = m_track.channelsIndex;
    // The list counts from 0 and the settings from kMinAdpcmBits, so the minimum is taken off here
    // and added again in ApplyToCore.
    m_values.trackAdpcmIndex = m_track.adpcmBits - SoundExportSettings::kMinAdpcmBits;
    m_values.trackMp3Format = m_track.mp3Format;
    // Rates come before formats, because the MP3 formats on offer depend on the rate; the other
    // way round, a format could be picked for a rate that is then replaced.
    const auto fix = [this](V& v) {
        FixRates(v);
        FitMp3Formats(v);
    };

    m_form.AddInfo(IDS_IMPORTED_VIDEO, [this](const V&) { return ImportedSoundText(); }).Name("importedSound");
    // The heading is chosen when it is shown, since whether the soundtrack is used can change
    // while the page exists.
    m_form.Section(IDS_SOUND_FOR_SOUND).OnShow([this](QWidget& heading, const V&) {
        if (auto* title = heading.findChild<QLabel*>())
            title->setText(m_wizard.UsesSoundtrack() ? IDS_SOUND_FOR_PLAYSOUND() : IDS_SOUND_FOR_SOUND());
    });
    // The order of the entries is the compression number itself, on which ExportedSoundText also
    // relies for its names. ADPCM is closed to a conversion and to an imported video that is not
    // embedded.
    m_form.AddChoice(IDS_COMPRESSION, &V::compression, ByPosition(IDS_COMPRESSIONS().split(u'|')))
        .Name("compression")
        .ChoiceEnabledIf(kSoundAdpcm,
                         [this] { return m_wizard.GetMode() != InsertVideoMode::Convert && !ExternalFlv(); })
        .OnChange(fix);
    // Entries 0 and 3 are 5.5125 and 44.1 kHz. With MP3 chosen they are open only if an MP3 format
    // at that rate exists; other compressions leave them open.
    m_form.AddChoice(IDS_SAMPLE_RATE, &V::rateIndex, ByPosition(IDS_SAMPLE_RATES().split(u'|')))
        .Name("sampleRate")
        .ChoiceEnabledIf(0, [](const V& v) { return v.compression != kSoundMp3 || HasMp3FormatAtRate(5512); })
        .ChoiceEnabledIf(3, [](const V& v) { return v.compression != kSoundMp3 || HasMp3FormatAtRate(44100); })
        .OnChange(fix);
    m_form.AddChoice(IDS_CHANNELS, &V::channels, ByPosition(IDS_CHANNEL_CHOICES().split(u'|')))
        .Name("channels")
        .OnChange(fix);
    m_form.AddChoice(IDS_SAMPLE_SIZE, &V::sampleSize, ByPosition(IDS_SAMPLE_SIZES().split(u'|')))
        .Name("sampleSize")
        .VisibleIf([this](const V& v) { return v.compression == kSoundRaw && m_wizard.UsesSoundtrack(); });
    m_form.AddChoice(IDS_ADPCM_BITS, &V::adpcmIndex, ByPosition(IDS_ADPCM_BIT_CHOICES().split(u'|')))
        .Name("adpcmBits")
        .VisibleIf([](const V& v) { return v.compression == kSoundAdpcm; });
    // The rows come from a function and not a fixed list, as they change with the chosen rate and
    // channels.
    m_form.AddChoice(IDS_MP3_FORMAT, &V::mp3Format, [this](const V& v) { return Mp3Rows(v); })
        .Name("mp3Format")
        .VisibleIf([](const V& v) { return v.compression == kSoundMp3; });
    m_form.AddInfo(IDS_EXPORTED_VIDEO, [this](const V&) { return ExportedSoundText(); }).Name("exportedSound");

    const auto track = [this] { return m_wizard.UsesSoundtrack(); };
    m_form.Section(IDS_SOUNDTRACK_SETTINGS).VisibleIf(track);
    m_form.AddChoice(IDS_COMPRESSION, &V::trackCompression, ByPosition(IDS_COMPRESSIONS().split(u'|')))
        .Name("trackCompression")
        // Players stream it badly, so the soundtrack is never written as ADPCM.
        .ChoiceEnabledIf(SoundExportSettings::kAdpcm, [] { return false; })
        .OnChange(fix);
    // "Lowest" stands at 0, so the rates sit one place higher than in the sound's own list: 5.5125
    // kHz is 1 and 44.1 kHz is 4.
    m_form.AddChoice(IDS_SAMPLE_RATE, &V::trackRate, ByPosition(IDS_TRACK_SAMPLE_RATES().split(u'|')))
        .Name("trackSampleRate")
        .ChoiceEnabledIf(1, [](const V& v) { return v.trackCompression != kSoundMp3 || HasMp3FormatAtRate(5512); })
        .ChoiceEnabledIf(4, [](const V& v) { return v.trackCompression != kSoundMp3 || HasMp3FormatAtRate(44100); })
        .OnChange(fix);
    m_form.AddChoice(IDS_CHANNELS, &V::trackChannels, ByPosition(IDS_TRACK_CHANNEL_CHOICES().split(u'|')))
        .Name("trackChannels")
        .OnChange(fix);
    // The ADPCM entry cannot be picked above, but a movie whose settings already hold it still
    // shows its bits.
    m_form.AddChoice(IDS_ADPCM_BITS, &V::trackAdpcmIndex, ByPosition(IDS_ADPCM_BIT_CHOICES().split(u'|')))
        .Name("trackAdpcmBits")
        .VisibleIf([](const V& v) { return v.trackCompression == kSoundAdpcm; });
    m_form.AddChoice(IDS_MP3_FORMAT, &V::trackMp3Format, [this](const V& v) { return TrackMp3Rows(v); })
        .Name("trackMp3Format")
        .VisibleIf([](const V& v) { return v.trackCompression == kSoundMp3; });
    m_form.AddButton(IDS_EXPORT_SETTINGS_BUTTON, [this] { OpenExportSettings(); }).Name("exportSettings");

    m_form.Section();
    // The note and its link appear when MP3 is chosen for the sound, or for a soundtrack in use,
    // and no MP3 format at 44.1 kHz exists. One condition serves both, so they show and hide
    // together.
    const auto lacks44k = [this](const V& v) {
        return !HasMp3FormatAtRate(44100) &&
               (v.compression == kSoundMp3 || (m_wizard.UsesSoundtrack() && v.trackCompression == kSoundMp3));
    };
    m_form.AddNote(IDS_NO_44K_MP3).Name("no44kNotice").VisibleIf(lacks44k);
    m_form.Beside();
    m_form.AddWidget({}, new CHyperLink(IDS_MP3_ENCODERS_LINK, QString::fromLatin1(kMp3EncodersAddress)))
        .VisibleIf(lacks44k);
    m_form.SetApplyMode(FormBase::ApplyMode::AtOnce);
    m_form.Edit([this] { return m_values; }, [this](const V& values) { m_values = values; });

    m_preview = new MediaPreviewBox(false, IDS_PLAY_SOUND, IDS_STOP_SOUND);
    AddWidget(m_preview);
}

bool CImportVideoAudioPage::ExternalFlv() const
{
    return m_wizard.GetMode() == InsertVideoMode::Import && !m_wizard.IsEmbedded();
}

void CImportVideoAudioPage::FixRates(Values& v) const
{
    if (v.compression == kSoundMp3) {
        // A rate that MP3 does not offer moves to its neighbour: 5.5125 kHz goes up to 11.025, and
        // 44.1 goes down to 22.05.
        if (v.rateIndex == 0 && !HasMp3FormatAtRate(5512))
            v.rateIndex = 1;
        if (v.rateIndex == 3 && !HasMp3FormatAtRate(44100))
            v.rateIndex = 2;
    }
    // The same for the soundtrack, whose indexes are one higher. "Lowest" and "Highest" are left
    // as they are.
    if (v.trackCompression == kSoundMp3) {
        if (v.trackRate == 1 && !HasMp3FormatAtRate(5512))
            v.trackRate = 2;
        if (v.trackRate == 4 && !HasMp3FormatAtRate(44100))
            v.trackRate = 3;
    }
    if (ExternalFlv() && v.compression == kSoundAdpcm)
        v.compression = kSoundMp3;
}

Choices CImportVideoAudioPage::Mp3Rows(const Values& v) const
{
    Choices rows;
    // The format list counts from 1 where the form counts from 0: mono, 0 here, is passed as 1,
    // and 5.5125 kHz likewise. An index without a format adds no row.
    for (const int index : ListMp3FormatChoices(v.rateIndex + 1, v.channels + 1, v.mp3Format).order) {
        if (const Mp3EncoderFormat* format = GetMp3Format(index))
            rows.emplace_back(index, format->GetDisplayName());
    }
    return rows;
}

Choices CImportVideoAudioPage::TrackMp3Rows(const Values& v) const
{
    // Soundtrack formats are worked out from the movie, so without one the list is empty.
    return m_movie ? SoundtrackMp3Choices(*m_movie, v.trackRate, v.trackChannels, v.trackMp3Format).rows : Choices();
}

// After a change, each MP3 format follows its rate and channels; no entry leaves none chosen.
void CImportVideoAudioPage::FitMp3Formats(Values& v) const
{
    // The arguments match those in Mp3Rows, which keeps the chosen format in step with the rows on
    // show.
    if (v.compression == kSoundMp3)
        v.mp3Format = ListMp3FormatChoices(v.rateIndex + 1, v.channels + 1, v.mp3Format).selected;
    if (v.trackCompression == kSoundMp3) {
        v.trackMp3Format = m_movie
                               ? SoundtrackMp3Choices(*m_movie, v.trackRate, v.trackChannels, v.trackMp3Format).selected
                               : SoundExportSettings::kNoMp3Format;
    }
}

void CImportVideoAudioPage::Load(bool asNewFile)
{
    const CMediaCore* core = m_wizard.GetCore().get();
    if (!core)
        return;
    const MediaCoreSettings& s = core->GetSettings();
    m_values.compression = std::clamp(s.soundCompression, 0, 2);
    // The list has mono at 0 and stereo at 1; a channel count other than 2 is shown as mono.
    m_values.channels = core->GetTargetChannels(true) == 2 ? 1 : 0;
    m_values.rateIndex = std::clamp(s.sampleRateIndex, 0, 3);
    // ADPCM sizes of 2 to 5 bits become positions 0 to 3, so 4 bits is position 2. ApplyToCore
    // adds the 2 again.
    m_values.adpcmIndex = std::clamp(s.adpcmBits - 2, 0, 3);
    m_values.sampleSize = s.sound8Bit ? 0 : 1;
    m_values.mp3Format = s.mp3FormatIndex;
    // These settings come from the core and not from an edit, so the change handler has not seen
    // them and the same two steps are run here in the same order.
    FixRates(m_values);
    FitMp3Formats(m_values);
    if (asNewFile)
        m_preview->Open(*core);
    m_form.Load();
}

void CImportVideoAudioPage::UpdateDisplay()
{
    // The outcome depends on the wizard's mode and embedding as well as on the record, so it is
    // worked out again before the form shows it.
    FixRates(m_values);
    m_form.Load();
}

void CImportVideoAudioPage::ApplyToCore(CMediaCore& core)
{
    // Pending input has to reach m_values before the rates are checked and handed over.
    m_form.Commit();
    FixRates(m_values);
    const Values& v = m_values;
    core.SetSoundCompression(v.compression);
    core.SetAdpcmBits(v.adpcmIndex + 2);
    core.SetSound8Bit(v.sampleSize == 0);
    core.SetSampleRateIndex(v.rateIndex);
    core.SetMp3FormatIndex(v.mp3Format);
    core.SetMono(v.channels == 0);
    if (m_movie && m_wizard.UsesSoundtrack()) {
        // Starting from the movie's current settings keeps the parts that this page does not edit.
        SoundExportSettings track = m_movie->GetSoundSettings();
        track.compression = v.trackCompression;
        track.sampleRateIndex = v.trackRate;
        track.channelsIndex = v.trackChannels;
        // The page has no field for this one; it comes from m_track, read when the page was built
        // or after the export settings dialog.
        track.bytesPerSampleIndex = m_track.bytesPerSampleIndex;
        track.adpcmBits = v.trackAdpcmIndex + SoundExportSettings::kMinAdpcmBits;
        track.mp3Format = v.trackMp3Format;
        // Settings that come out equal are not written, so the movie is not changed for nothing.
        if (!(track == m_movie->GetSoundSettings()))
            m_movie->SetSoundSettings(track);
    }
}

QString CImportVideoAudioPage::ImportedSoundText() const
{
    const CMediaCore* core = m_wizard.GetCore().get();
    const CMediaObj* media = core ? core->GetMedia().get() : nullptr;
    // A file without sound leaves the line blank, as does a wizard that has no core or media yet.
    if (!media || !media->HasAudio())
        return {};
    const double frames = core->GetSoundFrames();
    return IDS_MEDIA_SOUND_INFO(QString::number(core->GetTargetSampleRate(false) / 1000.0, 'f', 1),
                                core->GetTargetChannels(false) == 2 ? IDS_STEREO_WORD() : IDS_MONO_WORD(),
                                core->GetTargetSampleBytes(false) * 8, core->GetSoundCodecName(false),
                                QString::number(media->m_audioDuration, 'f', 2),
                                QString::number(std::max(frames, 1.0), 'f', 1));
}

QString CImportVideoAudioPage::ExportedSoundText() const
{
    const CMediaCore* core = m_wizard.GetCore().get();
    if (!core)
        return {};
    const Values& v = m_values;
    constexpr const char* kNames[] = {"RAW", "ADPCM", "MP3"};
    // ADPCM shows its own 2 to 5 bits, uncompressed sound 8 or 16 by the chosen sample size, and
    // MP3 is given as 16. The sample size is looked at for uncompressed sound alone, because its
    // field is hidden otherwise.
    const int bits = v.compression == kSoundAdpcm                      ? v.adpcmIndex + 2
                     : v.compression == kSoundRaw && v.sampleSize == 0 ? 8
                                                                       : 16;
    // Position 3 gives 44100 Hz, which the line shows as 44.1 kHz.
    const int rate = RateOfIndex(v.rateIndex);
    const int channels = v.channels + 1;
    const int kilobytes = core->EstimateSoundSize(v.compression, rate, channels, bits, v.adpcmIndex + 2, v.mp3Format);
    return IDS_EXPORTED_SOUND_INFO(
        QString::number(rate / 1000.0, 'f', 1), channels == 2 ? IDS_STEREO_WORD() : IDS_MONO_WORD(), bits,
        QString::fromLatin1(kNames[std::clamp(v.compression, 0, 2)]), IDS_SOUND_SIZE(kilobytes));
}

// The movie's export settings; afterwards the sound takes the soundtrack's compression.
void CImportVideoAudioPage::OpenExportSettings()
{
    if (!m_movie)
        return;
    ExportSettingsDialog dialog(*m_movie, ExportPage::Soundtrack, false, this);
    if (!dialog.DoModal())
        return;
    // The dialog works on the movie itself, so its settings are read back from there. m_track has
    // to be renewed along with the form, since ApplyToCore takes the bytes per sample from it.
    m_track = m_movie->GetSoundSettings();
    m_form.Change([this](Values& v) {
        v.trackCompression = m_track.compression;
        v.trackRate = m_track.sampleRateIndex;
        v.trackChannels = m_track.channelsIndex;
        v.trackAdpcmIndex = m_track.adpcmBits - SoundExportSettings::kMinAdpcmBits;
        v.trackMp3Format = m_track.mp3Format;
        if (m_wizard.UsesSoundtrack())
            v.compression = std::clamp(m_track.compression, 0, 2);
        // These values come from the dialog and not from the page's lists, so they go through the
        // same two steps as an edit.
        FixRates(v);
        FitMp3Formats(v);
    });
}

// The FLV page.

CImportVideoFLVPage::CImportVideoFLVPage(CInsertVideoDlg& wizard)
    : CXPropertyPage(IDS_FLV_PAGE), m_wizard(wizard), m_components(new CComponentsTree)
{
    using V = Values;
    m_form.Add(IDS_FLV_OUTPUT_FILE, &V::path).Name("flvOutput");
    m_form.Beside();
    m_form.AddIconButton("document-open", IDS_FLV_SAVE_TITLE, [this] { Browse(); }).Name("browseFlv");
    m_form.Add(IDS_FLV_FRAME_RATE, &V::frameRate)
        .Range(kMinFlvFrameRate, kMaxFlvFrameRate)
        .Decimals(2)
        .Unit(IDS_FRAMES_PER_SECOND)
        .Name("flvFrameRate");
    m_form.Section(IDS_FLV_NAVIGATION);
    m_form.AddRadio(IDS_FLV_AT_KEY_FRAMES, &V::cuePointMode, 0).Name("cueAtKeys");
    m_form.AddRadio(IDS_FLV_EVERY, &V::cuePointMode, 1).Name("cueEvery");
    m_form.Beside();
    m_form.Add({}, &V::cuePointSeconds)
        .Range(0, 100000)
        .Decimals(2)
        .Unit(IDS_SECONDS)
        .Name("cueSeconds")
        .EnabledIf([](const V& v) { return v.cuePointMode == 1; });
    m_components->setObjectName("playerComponents");
    m_components->setToolTip(IDS_FLV_COMPONENTS_TIP);
    // The extra entry lets the user place the video without a player; GetPlayerChoice answers None
    // for an entry with an empty path.
    m_components->SetAddNone(true);
    m_components->SetDragEnabled(false);
    // The tree is limited to the two folders that GetPlayerChoice can tell apart, and is refreshed
    // after both have been added.
    m_components->AddIncludedFolder(GetPlaybackControlSetsSubfolder());
    m_components->AddIncludedFolder(GetPlayersSubfolder());
    m_components->RefreshNow();
    auto* componentsLabel = new QLabel(IDS_FLV_COMPONENTS_LABEL);
    componentsLabel->setBuddy(m_components);
    AddWidget(componentsLabel);
    AddWidget(m_components);
    // Only an imported video is placed with a player; a conversion writes the file alone.
    componentsLabel->setVisible(wizard.GetMode() == InsertVideoMode::Import);
    m_components->setVisible(wizard.GetMode() == InsertVideoMode::Import);
    m_form.SetApplyMode(FormBase::ApplyMode::AtOnce);
    m_form.Edit([this] { return m_values; }, [this](const V& values) { m_values = values; });
}

// A file below one of the two folders, by the folder at the top.
std::pair<FlvPlayerKind, QString> CImportVideoFLVPage::GetPlayerChoice() const
{
    const QTreeWidgetItem* item = m_components->GetFirstSelectedItem();
    const SFileNameAndObject* entry = m_components->Entry(item);
    // A conversion, a selection without an entry and an entry without a path all mean no player.
    if (m_wizard.GetMode() != InsertVideoMode::Import || !entry || entry->path.isEmpty())
        return {FlvPlayerKind::None, {}};
    // The kind depends on the topmost folder, so a file in a nested subfolder counts the same as
    // one directly below it.
    while (item->parent())
        item = item->parent();
    if (item->text(0) == GetPlaybackControlSetsSubfolder())
        return {FlvPlayerKind::PlaybackControls, entry->path};
    if (item->text(0) == GetPlayersSubfolder())
        return {FlvPlayerKind::VideoPlayer, entry->path};
    return {FlvPlayerKind::None, {}};
}

QString CImportVideoFLVPage::DefaultOutput(const QString& folder, const QString& source)
{
    QString base = folder;
    if (!base.isEmpty() && !base.endsWith(u'/'))
        base += u'/';
    // Only the last suffix is replaced: folder "/out" and source "/in/clip.part.avi" give
    // "/out/clip.part.flv". An empty folder gives the bare file name.
    return base + QFileInfo(source).completeBaseName() + u".flv"_qs;
}

void CImportVideoFLVPage::Load(bool asNewFile)
{
    const CMediaCore* core = m_wizard.GetCore().get();
    const CMediaObj* media = core ? core->GetMedia().get() : nullptr;
    if (!media)
        return;
    // A source that tells no frame rate leaves the value already in the record.
    if (media->m_frameRate > 0)
        m_values.frameRate = std::clamp(media->m_frameRate, kMinFlvFrameRate, kMaxFlvFrameRate);
    m_values.cuePointMode = core->GetSettings().cuePointMode;
    m_values.cuePointSeconds = core->GetSettings().cuePointSeconds;
    // An output already chosen stays when another source is opened.
    if (m_values.path.isEmpty()) {
        QString folder = GetFolderOption(FolderKind::Working);
        // When a new file is opened for something other than an import, the folder of the last
        // chosen FLV output takes precedence if one is remembered. An import stays with the
        // working folder.
        if (m_wizard.GetMode() != InsertVideoMode::Import && asNewFile) {
            if (const QString remembered = GetFolderOption(FolderKind::FlvExport); !remembered.isEmpty())
                folder = remembered;
        }
        m_values.path = DefaultOutput(folder, media->GetPath());
    }
    m_form.Load();
}

void CImportVideoFLVPage::Browse()
{
    CFileDialogEx dialog(false, IDS_FLV_SAVE_FILTER, this, FDX_FILES);
    dialog.setWindowTitle(IDS_FLV_SAVE_TITLE);
    dialog.setDefaultSuffix(u"flv"_qs);
    dialog.SetKind(kFlvSaveKind);
    const QFileInfo current(m_values.path);
    dialog.setDirectory(current.absolutePath());
    // The dialog proposes the present output name with its last suffix replaced by .flv.
    dialog.selectFile(current.completeBaseName() + u".flv"_qs);
    if (dialog.DoModal() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().front();
    // The folder is remembered as soon as a file is picked, whether or not the export is carried
    // out; Load reads it back for a later default.
    SetFolderOption(FolderKind::FlvExport, QFileInfo(chosen).absolutePath());
    m_form.Change([chosen](Values& v) { v.path = chosen; });
}

void CImportVideoFLVPage::ApplyToCore(CMediaCore& core)
{
    m_form.Commit();
    // The cue point settings go to the core here, while the limited frame rate and the path stay
    // in m_values.
    m_values.frameRate = std::clamp(m_values.frameRate, kMinFlvFrameRate, kMaxFlvFrameRate);
    core.SetCuePointMode(m_values.cuePointMode);
    core.SetCuePointSeconds(m_values.cuePointSeconds);
}

} // namespace zanvo
