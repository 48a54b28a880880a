#pragma once

#include "effects/EffectCommands.h"
#include "effects/EffectObj.h"
#include "effects/EffectOptions.h"
#include "framework/controls/FlatControls.h"
#include "framework/dialogs/PropertySheet.h"
#include "panels/PanelFixture.h"
#include "panels/effects/EffectPage.h"
#include "panels/effects/EffectSheetDlg.h"
#include "text/TextFixture.h"

#include <QDir>

namespace zanvo {

// What the effect shows on a page of these values.
template <class Values>
EffectPage<Values> LoadedPage(CEffectObj& effect)
{
    EffectPage<Values> page;
    EXPECT_TRUE(effect.LoadPage(page));
    return page;
}

// The Effect panel, open on the effects of one selected object.
class EffectPanelFixture : public PanelFixture {
protected:
    EffectPanelFixture()
    {
        PresetFileDialog() = [this](const QString& title, const QString& proposal) {
            presetRequests.push_back({title, proposal});
            return presetAnswer;
        };
    }
    ~EffectPanelFixture() override
    {
        PresetFileDialog() = m_usualPresetDialog;
        SetCustomEditing(false);
        kOptionAllowAuthoring.Set(false);
        DisableShowMoreTabs();
    }

    // Selects the target and gives it a new effect of the command, which the panel then shows.
    CEffectObj& AddEffect(CSymbolObj& target, int command)
    {
        Select({&target});
        const CDocUpdateBatch batch(&document);
        CEffectObj* effect = target.AddEffect(command, ReplaceEffect::Never);
        if (!effect)
            throw std::runtime_error("the object cannot take that effect");
        return *effect;
    }

    CEffectSheetDlg& OpenEffectPanel()
    {
        Open(PanelId::Effect);
        return Panel();
    }

    CEffectSheetDlg& Panel() { return dynamic_cast<CEffectSheetDlg&>(*panel); }

    std::vector<EffectPageId> PageIds()
    {
        std::vector<EffectPageId> ids;
        for (const CEffectPage* page : Panel().GetPages())
            ids.push_back(page->GetPageId());
        return ids;
    }

    // Brings the page to the front, so that Find looks in it.
    CEffectPage& ShowPage(EffectPageId id)
    {
        for (CEffectPage* page : Panel().GetPages()) {
            if (page->GetPageId() == id) {
                Panel().GetSheet().SetActivePage(page);
                QApplication::processEvents();
                return *page;
            }
        }
        throw std::runtime_error("the panel does not show that page");
    }

    void ChooseRadio(const QString& name, int value)
    {
        Find<RadioGroup>(name)->Button(value)->click();
        QApplication::processEvents();
    }

    // A control of the header, above the pages.
    template <class Control = QWidget>
    Control* Header(const QString& name)
    {
        return ControlOf<Control>(*panel->findChild<QWidget*>("header"), name);
    }

    void Check(QAbstractButton* box, bool on)
    {
        if (box->isChecked() != on)
            box->click();
        QApplication::processEvents();
    }

    void Check(const QString& name, bool on)
    {
        auto* box = Find<QAbstractButton>(name);
        if (box->isChecked() != on)
            box->click();
        QApplication::processEvents();
    }

    // Only when ZANVO_PAGE_SHOTS names a folder: a picture of the panel, to look at.
    void SaveShot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("ZANVO_PAGE_SHOTS");
        if (!folder.isEmpty() && QDir().mkpath(folder))
            panel->grab().save(folder + u'/' + name + u".png"_qs);
    }

    bool IsShown(const QString& name) { return Find(name)->isVisibleTo(panel); }
    bool IsEnabled(const QString& name) { return Find(name)->isEnabled(); }

    // What saving a preset asked for (title, proposed path), and the path that the user then chooses.
    std::vector<std::pair<QString, QString>> presetRequests;
    QString presetAnswer;

private:
    const PresetFileChooser m_usualPresetDialog = PresetFileDialog();
};

} // namespace zanvo
