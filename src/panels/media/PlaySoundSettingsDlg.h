#pragma once

#include "framework/dialogs/Dialog.h"
#include "platform/SmartHandle.h"
#include "statements/ContentStatements.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace zanvo {

class CMediaCore;
class CMenuButton;
class CShockwaveFlash;
class CSwf;

// Shows how large a sound is in the movie and lets the user hear it: Play runs a one-frame movie that starts the
// sound with the dialog's values in a hidden player, which sounds on the device or, without one, keeps silent pace.
class CPlaySoundOptionsDlg : public CXDialog {
    Q_OBJECT

public:
    CPlaySoundOptionsDlg(const QString& title, QWidget* parent, CSmartHandle<CMediaCore> sound);
    ~CPlaySoundOptionsDlg() override;

    // The bytes of the sound's definition in the movie; 0 without usable media.
    qint64 UpdateSoundSize();
    void StartPreview();
    void StopPreview();
    bool IsPreviewPlaying() const { return m_player != nullptr; }
    bool HasUsableSound() const;

protected:
    // The values the preview plays with.
    virtual PlaySoundSettings GetPreviewSettings() const { return {}; }
    // Enables Play, Stop and the size display by whether there is a sound to play.
    void ShowControls();
    void BuildPreviewControls(QWidget& body);
    void done(int result) override;

    CSmartHandle<CMediaCore> m_sound;

private:
    QLabel* m_size = nullptr;
    QPushButton* m_play = nullptr;
    QPushButton* m_stop = nullptr;
    std::unique_ptr<CShockwaveFlash> m_player;
};

// Edits how a play-sound statement plays its sound. It works on values of its own: the statement changes only
// through ApplyToAction, which its caller runs after OK, so hearing the sound and then cancelling leaves the
// statement as it was.
class CPlaySoundSettingsDlg : public CPlaySoundOptionsDlg {
    Q_OBJECT

public:
    CPlaySoundSettingsDlg(QWidget* parent, CSmartHandle<CMediaCore> sound, const CActionPlaySound* action);
    ~CPlaySoundSettingsDlg() override;

    // The values as shown, after the loop count and volume have been brought into their ranges.
    PlaySoundSettings GetSettings() const;
    void SetSettings(const PlaySoundSettings& settings);
    // Writes the values into the statement; true when that changed it.
    bool ApplyToAction(CActionPlaySound& action) const;

    static int ClampLoops(int loops);
    static double ClampVolume(double volume);

protected:
    PlaySoundSettings GetPreviewSettings() const override { return GetSettings(); }

private:
    void ShowValues(const PlaySoundSettings& settings);
    void ReadAndShowNumbers();

    QCheckBox* m_noRestart;
    CMenuButton* m_effect;
    QLineEdit* m_loops;
    QLineEdit* m_volume;
    QCheckBox* m_fadeIn;
    QCheckBox* m_fadeOut;
};

} // namespace zanvo
