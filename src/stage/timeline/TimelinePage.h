#pragma once

#include "framework/commands/CommandMap.h"
#include "panels/TextPropPage.h"
#include "stage/workspace/Observers.h"

namespace zanvo {

class CFlatButton;
class CMenuButton;
class CTimelineCtrl;

// The Timeline panel: the control, and beside it buttons that add to and delete from the selection.
class CTimelinePage : public CTextPropPage, private DocumentActivityObserver {
public:
    CTimelinePage();

    CTimelineCtrl& GetTimelineCtrl() const { return *m_timeline; }

    void UpdateFromSelection() override;
    bool CanEditSelection() const override { return GetEditingTimeline() != nullptr; }
    void OnPanelMenu(QMenu& menu) override;

private:
    struct ButtonFace;

    // The keys of a movie just brought to the front go to its timeline.
    void OnDocumentActivated(CZanvoDoc&) override;

    // A floating timeline that becomes the active window gives the keys to its control.
    bool event(QEvent* event) override;

    void UpdateButtons(bool rebuildMenu);
    void ShowFace(CFlatButton& button, const ButtonFace& face, const QString& tip, bool enabled);
    static void OnDelete();
    void OnShrink();
    // Hands a command on to the main frame. A statement goes to the end of the handler that the script shows as
    // current, not to wherever the caret was left in it.
    static void OnForwardCommand(CommandId id);

    CMenuButton* m_add;
    CFlatButton* m_delete;
    CFlatButton* m_shrink;
    CTimelineCtrl* m_timeline;
    bool m_smallButtons;
    bool m_updating = false;
    // An object's button keeps its icon while nothing of the object is selected.
    const char* m_deleteIcon = nullptr;
    CommandMap m_commands{this};
};

} // namespace zanvo
