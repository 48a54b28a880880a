#pragma once

#include "effects/pages/EffectPage.h"
#include "framework/form/Form.h"
#include "panels/TextPropPage.h"

#include <QPointer>
#include <QTimer>

#include <functional>

namespace zanvo {

class CEffectPage;
class CFlatButton;
class CMenuButton;
class CXPropertySheet;

// Asks for the file to save a preset in, offering the proposed path; answers nothing when the user cancels. Tests put
// their own in its place.
using PresetFileChooser = std::function<QString(const QString& title, const QString& proposal)>;
PresetFileChooser& PresetFileDialog();

// The Effect panel: the name, length and switches of the selected effect above the pages that the effect chooses.
// All the changes made to one effect while it stays selected are one undo step.
class CEffectSheetDlg : public CTextPropPage {
public:
    CEffectSheetDlg();

    // The effect shown, while it is still the one selected.
    CEffectObj* GetEffect() const;
    // False while the pages are being rebuilt.
    bool IsReady() const { return m_ready; }
    CXPropertySheet& GetSheet() const { return *m_sheet; }
    std::vector<CEffectPage*> GetPages() const;

    void UpdateFromSelection() override;
    // Writes the header, then the page in front.
    void ApplyChange() override { ApplyHeader(); }
    void ApplyHeader();
    void ApplyPageToEffect(CEffectPage& page);
    // Shows what the effect holds on the page, and the header with it.
    void LoadPageFromEffect(CEffectPage& page);
    bool CanEditSelection() const override { return GetEffect() != nullptr; }

    // Rebuilds the pages once the current event has been handled, keeping the active one.
    void PostResetPages();
    // The header's buttons that show the transform pages beside an effect's own page, or hide them.
    void ShowMoreTabsCommand();
    void ShowFewerTabsCommand();
    // Saves the effect in a preset file that the user chooses; the effect takes the file's name.
    bool SavePreset();
    // Replaces the effect with a new one of the command's kind or preset.
    bool LoadPreset(int command);

    // Called by the pages around the writing of a change.
    void BeginChange(CEffectObj& effect);
    void EndChange(CEffectObj& effect, bool changed);
    // What a page's change did shows on the transform panels at once, also while the movie plays.
    void RefreshTransformPanelsNow();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Shows the first effect of the object selected in the movie.
    void SelectCurrentEffect();
    void SetEffect(CEffectObj* effect);
    void BuildPages();
    void ResetPages();
    void FillPresetMenu();
    void UpdateButtons();
    void RefreshPendingPanels();
    CEffectObj* SelectedEffect() const;

    Form<EffectSheetHeader> m_header{this};
    CMenuButton* m_presets = nullptr;
    CFlatButton* m_save = nullptr;
    CFlatButton* m_play = nullptr;
    CFlatButton* m_stop = nullptr;
    CFlatButton* m_more = nullptr;
    CFlatButton* m_fewer = nullptr;
    CXPropertySheet* m_sheet = nullptr;
    QTimer m_idle;

    // Only compared with the selection, never followed: it may be gone.
    const CEffectObj* m_effect = nullptr;
    std::vector<EffectPageId> m_pageIds;
    bool m_ready = false;
    bool m_resetPosted = false;
    bool m_updating = false;
    // The undo step of the changes to m_effect, and where it stands in the history.
    bool m_undoRecorded = false;
    bool m_recordedNow = false;
    int m_undoCount = 0;
    // The transform panels are refreshed once no mouse button is held.
    bool m_refreshPending = false;
};

} // namespace zanvo
