/*
 * Lets the user set how a sound plays and hear it with those values before accepting them. The
 * base dialog holds the sound, builds a small movie in memory for each preview and owns the player
 * that runs it; the derived dialog adds the input fields and feeds them to the preview through
 * GetPreviewSettings. Values read from the fields go through GetSettings, so the preview, the
 * corrected display and the final write to the statement agree. BuildPreviewControls has to run
 * before the size label and the Play and Stop buttons can show any state.
 */
#include "panels/media/PlaySoundSettingsDlg.h"

#include "codecs/media/MediaObj.h"
#include "effects/AudioEnvelope.h"
#include "framework/controls/MenuButton.h"
#include "framework/look/Icons.h"
#include "media/MediaCore.h"
#include "platform/StringTable.h"
#include "player/control/ShockwaveFlash.h"
#include "swf/Swf.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_PLAY_SOUND_TITLE, 0, "Sound Settings");
ZANVO_TEXT(IDS_PLAY_SOUND_PLAY, 0, "Play");
ZANVO_TEXT(IDS_PLAY_SOUND_STOP, 0, "Stop");
ZANVO_TEXT(IDS_PLAY_SOUND_SIZE, 0, "Size:");
ZANVO_TEXT(IDS_PLAY_SOUND_BYTES, 0, "bytes");
ZANVO_TEXT(IDS_PLAY_SOUND_NO_RESTART, 0, "Do not play the sound if it is already playing");
ZANVO_TEXT(IDS_PLAY_SOUND_EFFECT, 0, "Effect:");
ZANVO_TEXT(IDS_PLAY_SOUND_LOOPS, 0, "Loops:");
ZANVO_TEXT(IDS_PLAY_SOUND_VOLUME, 0, "Volume:");
ZANVO_TEXT(IDS_PLAY_SOUND_FADE_IN, 0, "Fade in the first loop");
ZANVO_TEXT(IDS_PLAY_SOUND_FADE_OUT, 0, "Fade out the last loop");

// The character id under which the size of a sound is measured.
constexpr CharacterId kMeasuredSoundId = 0xFFFF;

struct EffectItem {
    SoundEffect effect;
    ResString text;
};

// In the order of the menu.
const EffectItem kEffects[] = {
    {SoundEffect::None, IDS_VOLUME_UNCHANGED},          {SoundEffect::FadeIn, IDS_VOLUME_FADE_IN},
    {SoundEffect::FadeOut, IDS_VOLUME_FADE_OUT},        {SoundEffect::LeftToRight, IDS_VOLUME_PAN_TO_RIGHT},
    {SoundEffect::RightToLeft, IDS_VOLUME_PAN_TO_LEFT}, {SoundEffect::LeftOnly, IDS_VOLUME_LEFT_ONLY},
    {SoundEffect::RightOnly, IDS_VOLUME_RIGHT_ONLY},
};

// The menu numbers its items by effect; the id 0 means none.
CommandId EffectCommand(SoundEffect effect)
{
    // GetSettings takes the 1 off again, so the two have to change together. Without the shift, an
    // effect whose value is 0 would read as no choice at all.
    return static_cast<CommandId>(effect) + 1;
}

} // namespace

CPlaySoundOptionsDlg::CPlaySoundOptionsDlg(const QString& title, QWidget* parent, CSmartHandle<CMediaCore> sound)
    : CXDialog(title, parent), m_sound(std::move(sound))
{
}

CPlaySoundOptionsDlg::~CPlaySoundOptionsDlg()
{
    // StopPreview also updates the buttons. That works here because QWidget deletes its children
    // only after this destructor body has run.
    StopPreview();
}

void CPlaySoundOptionsDlg::BuildPreviewControls(QWidget& body)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(IDS_PLAY_SOUND_SIZE));
    m_size = new QLabel;
    m_size->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_size);
    row->addWidget(new QLabel(IDS_PLAY_SOUND_BYTES), 1);
    m_play = new QPushButton(QIcon::fromTheme("media-playback-start"), IDS_PLAY_SOUND_PLAY);
    m_stop = new QPushButton(QIcon::fromTheme("media-playback-stop"), IDS_PLAY_SOUND_STOP);
    // In a Qt dialog push buttons are auto-default, so Enter in a number field could otherwise
    // press Play or Stop.
    m_play->setAutoDefault(false);
    m_stop->setAutoDefault(false);
    row->addWidget(m_play);
    row->addWidget(m_stop);
    connect(m_play, &QPushButton::clicked, this, [this] { StartPreview(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { StopPreview(); });
    // The cast is unchecked: the body must already have a box layout, such as the QVBoxLayout that
    // the settings dialog gives it.
    static_cast<QBoxLayout*>(body.layout())->addLayout(row);
}

bool CPlaySoundOptionsDlg::HasUsableSound() const
{
    return m_sound && m_sound->HasUsableMedia();
}

void CPlaySoundOptionsDlg::ShowControls()
{
    // The three pointers are null until BuildPreviewControls has run, so a call before that
    // changes nothing.
    const bool usable = HasUsableSound();
    for (QWidget* control :
         {static_cast<QWidget*>(m_size), static_cast<QWidget*>(m_play), static_cast<QWidget*>(m_stop)})
        if (control)
            control->setEnabled(usable);
}

qint64 CPlaySoundOptionsDlg::UpdateSoundSize()
{
    qint64 bytes = 0;
    if (HasUsableSound()) {
        const WaitCursor wait;
        CSwf swf;
        // The size is found by writing the sound's definition into a scratch movie and reading how
        // far the stream has come. The scratch movie is then dropped.
        swf.WriteCharacter(m_sound.get(), kMeasuredSoundId);
        bytes = swf.GetStreamPosition(true);
    }
    // Without a usable sound the label stays empty, while the caller still gets 0.
    if (m_size)
        m_size->setText(HasUsableSound() ? QString::number(bytes) : QString());
    return bytes;
}

void CPlaySoundOptionsDlg::StartPreview()
{
    // A second press of Play replaces the running preview. Stopping comes before the check for a
    // usable sound, so an old preview ends even when no new one can start.
    StopPreview();
    if (!HasUsableSound())
        return;
    // The values are taken once per press of Play; later edits are heard only after the next
    // press.
    const PlaySoundSettings settings = GetPreviewSettings();
    QByteArray movie;
    {
        const WaitCursor wait;
        CSwf swf([&](CSwf& frame) {
            // The definition is written ahead of the start record, which refers to the sound by
            // its character id. A negative sample count is raised to 0 before the cast, because -1
            // would turn into 4294967295 as an unsigned number.
            frame.WriteCharacter(m_sound.get());
            frame.WriteStartSound({.soundId = m_sound->GetCharacterId(),
                                   .sampleCount = static_cast<uint32_t>(std::max(m_sound->GetLastSampleCount(), 0)),
                                   .rateCode = SoundRateIndex(m_sound->GetTargetSampleRate(true)),
                                   .noRestart = settings.noRestart,
                                   .volume = settings.volume,
                                   .loops = settings.loops,
                                   .fadeIn = settings.fadeInFirstLoop,
                                   .fadeOut = settings.fadeOutLastLoop,
                                   .effect = settings.envelope});
        });
        movie = swf.GetMovieBytes();
    }
    // IsPreviewPlaying only tests whether this pointer is set, so a player whose movie fails to
    // load is discarded at once.
    m_player = std::make_unique<CShockwaveFlash>(CShockwaveFlash::Pace::RealTime);
    if (m_player->LoadMovieBytes(movie))
        m_player->Player().SetLoop(true);
    else
        m_player.reset();
    ShowControls();
}

void CPlaySoundOptionsDlg::StopPreview()
{
    // Calling this without a player is normal, as StartPreview and done do; then only the controls
    // are refreshed.
    if (m_player) {
        m_player->Halt();
        m_player->UnloadMovie();
        m_player.reset();
    }
    ShowControls();
}

void CPlaySoundOptionsDlg::done(int result)
{
    // Qt's accept and reject both end in done, so OK and Cancel alike silence the preview.
    StopPreview();
    CXDialog::done(result);
}

CPlaySoundSettingsDlg::CPlaySoundSettingsDlg(QWidget* parent, CSmartHandle<CMediaCore> sound,
                                             const CActionPlaySound* action)
    : CPlaySoundOptionsDlg(IDS_PLAY_SOUND_TITLE, parent, std::move(sound))
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins({});
    m_noRestart = new QCheckBox(IDS_PLAY_SOUND_NO_RESTART);
    column->addWidget(m_noRestart);
    auto* form = new QFormLayout;
    column->addLayout(form);
    m_effect = new CMenuButton;
    m_effect->SetShowSelection(true);
    for (const EffectItem& item : kEffects)
        m_effect->AddItem(item.text, EffectCommand(item.effect));
    form->addRow(IDS_PLAY_SOUND_EFFECT, m_effect);
    m_loops = new QLineEdit;
    form->addRow(IDS_PLAY_SOUND_LOOPS, m_loops);
    m_volume = new QLineEdit;
    auto* volumeRow = new QHBoxLayout;
    volumeRow->addWidget(m_volume, 1);
    volumeRow->addWidget(new QLabel("%"));
    form->addRow(IDS_PLAY_SOUND_VOLUME, volumeRow);
    m_fadeIn = new QCheckBox(IDS_PLAY_SOUND_FADE_IN);
    m_fadeOut = new QCheckBox(IDS_PLAY_SOUND_FADE_OUT);
    column->addWidget(m_fadeIn);
    column->addWidget(m_fadeOut);
    BuildPreviewControls(*body);
    AddWidget(body);
    // The numbers are corrected when editing ends and not at each key, so a half-typed value is
    // left alone.
    for (QLineEdit* edit : {m_loops, m_volume})
        connect(edit, &QLineEdit::editingFinished, this, [this] { ReadAndShowNumbers(); });
    // A null action shows the default settings. These calls come after the fields and the preview
    // row exist, since they write straight into them.
    ShowValues(action ? action->GetSettings() : PlaySoundSettings{});
    ShowControls();
    UpdateSoundSize();
}

CPlaySoundSettingsDlg::~CPlaySoundSettingsDlg() = default;

int CPlaySoundSettingsDlg::ClampLoops(int loops)
{
    return std::clamp(loops, 1, PlaySoundSettings::kMaxLoops);
}

double CPlaySoundSettingsDlg::ClampVolume(double volume)
{
    // std::clamp would hand NaN back unchanged, so NaN and the infinities become full volume
    // first. Otherwise 150 gives 100 and -3 gives 0.
    return std::isfinite(volume) ? std::clamp(volume, 0.0, 100.0) : 100.0;
}

PlaySoundSettings CPlaySoundSettingsDlg::GetSettings() const
{
    PlaySoundSettings settings;
    settings.noRestart = m_noRestart->isChecked();
    const CommandId effect = m_effect->GetCommittedCommand();
    settings.envelope = effect == kNoCommand ? SoundEffect::None : static_cast<SoundEffect>(effect - 1);
    // A number too large for an int reads as 0 but stands for the most loops.
    bool isNumber = false;
    const qlonglong loops = m_loops->text().trimmed().toLongLong(&isNumber);
    // The first clamp keeps the cast to int in range: 3000000000 is cut to 1048576 and then to
    // kMaxLoops. -5 becomes 0 and then 1, and text such as "abc" gives 1.
    settings.loops = ClampLoops(isNumber ? static_cast<int>(std::clamp<qlonglong>(loops, 0, 1 << 20)) : 1);
    const double volume = m_volume->text().trimmed().toDouble(&isNumber);
    settings.volume = isNumber ? ClampVolume(volume) : 100.0;
    settings.fadeInFirstLoop = m_fadeIn->isChecked();
    settings.fadeOutLastLoop = m_fadeOut->isChecked();
    return settings;
}

void CPlaySoundSettingsDlg::SetSettings(const PlaySoundSettings& settings)
{
    ShowValues(settings);
}

void CPlaySoundSettingsDlg::ShowValues(const PlaySoundSettings& settings)
{
    m_noRestart->setChecked(settings.noRestart);
    // An effect that has no item in the menu is shown as None.
    if (!m_effect->SelectByCommand(EffectCommand(settings.envelope)))
        m_effect->SelectByCommand(EffectCommand(SoundEffect::None));
    m_loops->setText(QString::number(ClampLoops(settings.loops)));
    m_volume->setText(QString::number(ClampVolume(settings.volume)));
    m_fadeIn->setChecked(settings.fadeInFirstLoop);
    m_fadeOut->setChecked(settings.fadeOutLastLoop);
}

void CPlaySoundSettingsDlg::ReadAndShowNumbers()
{
    // Replaces what was typed with what was understood, for example "0" loops with "1". Setting
    // the text from code does not emit editingFinished, so this does not call itself again.
    const PlaySoundSettings settings = GetSettings();
    m_loops->setText(QString::number(settings.loops));
    m_volume->setText(QString::number(settings.volume));
}

bool CPlaySoundSettingsDlg::ApplyToAction(CActionPlaySound& action) const
{
    const PlaySoundSettings settings = GetSettings();
    if (settings == action.GetSettings())
        return false;
    action.SetSettings(settings);
    return true;
}

} // namespace zanvo
