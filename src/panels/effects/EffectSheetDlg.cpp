/*
 * Shows the selected effect in a header and a set of pages, and writes edits back with undo.
 * UpdateFromSelection picks the effect, rebuilds the pages when needed and loads the values; an
 * edit runs the other way, from a form through BeginChange and the write to EndChange. Header and
 * pages share the panel's undo state, so consecutive edits of one effect can join in one step.
 * While m_ready is false, nothing is written. A timer that runs while the panel is visible updates
 * the play and stop buttons and catches up on delayed refreshes. The page base forwards to its
 * panel, and registered factories create the pages.
 */
#include "panels/effects/EffectSheetDlg.h"

#include "effects/EffectObj.h"
#include "effects/EffectPresets.h"
#include "framework/commands/CommandRegistry.h"
#include "framework/controls/MenuButton.h"
#include "framework/dialogs/Dialog.h"
#include "framework/dialogs/PropertySheet.h"
#include "model/DocObj.h"
#include "model/document/ZanvoDoc.h"
#include "model/symbol/SceneObj.h"
#include "panels/effects/EffectPage.h"
#include "panels/import/FileDialogEx.h"
#include "platform/WaitCursor.h"
#include "stage/commands/ControlCommandIds.h"
#include "stage/effects/EffectMenus.h"
#include "stage/workspace/Panels.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <set>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_EFFECT_PANEL_TITLE, 5060, "Effect");
ZANVO_TEXT(IDS_EFFECT_NAME, 0, "Name:");
ZANVO_TEXT(IDS_EFFECT_NAME_TIP, 1415, "Descriptive name for the effect");
ZANVO_TEXT(IDS_EFFECT_DURATION, 0, "Duration:");
ZANVO_TEXT(IDS_EFFECT_DURATION_TIP, 1443, "Duration of the effect in frames");
ZANVO_TEXT(IDS_EFFECT_FRAMES, 0, "frames");
ZANVO_TEXT(IDS_EFFECT_LOAD_PRESET_TIP, 1959, "Load effect settings from file");
ZANVO_TEXT(IDS_EFFECT_SAVE_PRESET_TIP, 2235, "Save effect settings to file");
ZANVO_TEXT(IDS_EFFECT_MORE_TIP, 2016, " Show more options");
ZANVO_TEXT(IDS_EFFECT_FEWER_TIP, 1942, "Show fewer options");
ZANVO_TEXT(IDS_EFFECT_CONTINUE, 0, "Continue");
ZANVO_TEXT(IDS_EFFECT_CONTINUE_TIP, 2111, "Continue on from the position at the end of the previous effects");
ZANVO_TEXT(IDS_EFFECT_RESET, 0, "Reset");
ZANVO_TEXT(IDS_EFFECT_RESET_TIP, 2185, "Reset the object to its own placement at the start of the effect");
ZANVO_TEXT(IDS_EFFECT_AUTHOR, 0, "Author");
ZANVO_TEXT(IDS_EFFECT_AUTHOR_TIP, 1566,
           "Author a custom effect by defining custom pages and formulas for effect setting values");
ZANVO_TEXT(IDS_UNDO_EFFECT_SETTINGS, 0, "Change effect settings for %1");

// In milliseconds, so the buttons and a pending refresh are looked at about four times a second.
constexpr int kIdleInterval = 250;

const bool kRegistered = RegisterPanel<CEffectSheetDlg>(PanelId::Effect);

// Playback in any other preview mode counts as not playing here, as does a null movie.
bool IsPlayingEffect(const CDocObj* movie)
{
    if (!movie)
        return false;
    const MovieActivity& activity = movie->GetActivity();
    return activity.playing && (activity.previewMode == PlayMode::Effect || activity.previewMode == PlayMode::Frames);
}

} // namespace

// What the preset save dialog remembers its state by.
constexpr int kPresetFileKind = 41015;

// Gives access to the stored function itself, so assigning to the result changes the chooser that
// SavePreset calls. An empty path from it means that nothing was chosen.
PresetFileChooser& PresetFileDialog()
{
    static PresetFileChooser choose = [](const QString& title, const QString& proposal) {
        CFileDialogEx dialog(false, IDS_EFFECT_PRESET_FILTER, DefaultDialogParent(), FDX_FILES);
        dialog.setWindowTitle(title);
        dialog.setDefaultSuffix(kPresetExtension.mid(1).toString());
        dialog.SetKind(kPresetFileKind);
        // The proposal, in the presets' folder, wins over the folder the kind remembers.
        dialog.setDirectory(QFileInfo(proposal).path());
        dialog.selectFile(proposal);
        return dialog.DoModal() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    return choose;
}

CEffectSheetDlg::CEffectSheetDlg() : CTextPropPage(IDS_EFFECT_PANEL_TITLE)
{
    using Header = EffectSheetHeader;
    m_header.setObjectName("header");
    m_presets = new CMenuButton;
    m_presets->SetIcon("document-open");
    m_presets->setToolTip(IDS_EFFECT_LOAD_PRESET_TIP);
    m_presets->setObjectName("presets");
    // The menu is filled each time it is about to open, because its items depend on the current
    // target.
    connect(m_presets, &CMenuButton::AboutToDropDown, this, &CEffectSheetDlg::FillPresetMenu);
    connect(m_presets, &CMenuButton::Committed, this, [this] { LoadPreset(m_presets->GetCommittedCommand()); });

    m_header.Add(IDS_EFFECT_NAME, &Header::name).Name("name").Tip(IDS_EFFECT_NAME_TIP);
    m_header.Add(IDS_EFFECT_DURATION, &Header::duration)
        .Name("duration")
        .Tip(IDS_EFFECT_DURATION_TIP)
        .Unit(IDS_EFFECT_FRAMES)
        .Range(1, CEffectObj::kMaxFrame)
        .EnabledIf([this] { return GetEffect() && GetEffect()->CanChangeDuration(); });
    m_header.Beside();
    m_play = NewCommandButton(ID_PLAY_EFFECT);
    m_play->setObjectName("play");
    // What was typed in the header takes effect before the effect plays.
    connect(m_play, &QAbstractButton::pressed, this, &CEffectSheetDlg::ApplyHeader);
    m_header.AddWidget({}, m_play);
    m_header.Beside();
    m_stop = NewCommandButton(ID_PLAY_STOP);
    m_stop->setObjectName("stop");
    m_header.AddWidget({}, m_stop);
    m_header.Beside();
    m_header.AddWidget({}, m_presets);
    m_header.Beside();
    m_save = m_header.AddIconButton("document-save", IDS_EFFECT_SAVE_PRESET_TIP, [this] { SavePreset(); })
                 .Name("save")
                 .EnabledIf([](const Header& header) { return !header.name.trimmed().isEmpty(); })
                 .Widget();
    m_header.Beside();
    m_more = m_header.AddIconButton("list-add", IDS_EFFECT_MORE_TIP, [this] { ShowMoreTabsCommand(); })
                 .Name("more")
                 .VisibleIf([this] { return GetEffect() && !GetShowMoreTabs(); })
                 .Widget();
    m_header.Beside();
    m_fewer = m_header.AddIconButton("list-remove", IDS_EFFECT_FEWER_TIP, [this] { ShowFewerTabsCommand(); })
                  .Name("fewer")
                  .VisibleIf([this] { return GetEffect() && GetShowMoreTabs(); })
                  .Widget();

    m_header.AddCheck(IDS_EFFECT_CONTINUE, &Header::continueFromPrevious)
        .Name("continue")
        .Tip(IDS_EFFECT_CONTINUE_TIP)
        .VisibleIf([](const Header& header) { return GetShowMoreTabs() && !header.instant && !header.noStartState; });
    m_header.Beside();
    m_header.AddCheck(IDS_EFFECT_RESET, &Header::resetAtStart)
        .Name("reset")
        .Tip(IDS_EFFECT_RESET_TIP)
        .VisibleIf([] { return GetShowMoreTabs(); })
        .EnabledIf(
            [this] { return GetEffect() && GetEffect()->GetTarget() && GetEffect()->GetTarget()->HasContent(); });
    m_header.Beside();
    m_header.AddCheck(IDS_EFFECT_AUTHOR, &Header::customEditing)
        .Name("author")
        .Tip(IDS_EFFECT_AUTHOR_TIP)
        .VisibleIf([] { return GetAllowAuthoring(); });
    // Author mode belongs to the program, not to the effect, so switching it is no change to the movie.
    m_header.Store(
        &Header::customEditing, [] { return IsCustomEditingOn(); },
        [this](bool on) {
            // The rebuild is posted, not done here, because this setter runs while the header form
            // is still storing its values.
            if (SetCustomEditing(on))
                PostResetPages();
        });
    // BeginChange and EndChange must stay paired around a write: the first notes in m_recordedNow
    // whether it added an undo step, and the second uses up that note.
    m_header.Edit<CEffectObj>({.objects = [this] { return OneOrNone(m_ready ? GetEffect() : nullptr); },
                               .read = [](CEffectObj& effect) { return effect.GetSheetHeader(); },
                               .write = [this](CEffectObj& effect, const Header& header,
                                               const Header&) { EndChange(effect, effect.ApplySheetHeader(header)); },
                               .recordUndo = [this](const auto& effects) { BeginChange(*effects.front()); }});

    m_sheet = new CXPropertySheetModeless;
    m_sheet->setObjectName("pages");
    AddWidget(m_sheet);
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->setStretchFactor(m_sheet, 1);

    m_idle.setInterval(kIdleInterval);
    connect(&m_idle, &QTimer::timeout, this, &CEffectSheetDlg::UpdateButtons);
    // Set last, so the header form finds no effect to edit until all its controls and the page
    // sheet exist.
    m_ready = true;
}

// Null when nothing or a scene is edited. An object without a current effect falls back to its
// first one, which is null when it has no effects.
CEffectObj* CEffectSheetDlg::SelectedEffect() const
{
    const CSymbolObj* edited = GetEditedObject();
    if (!edited || edited->IsSceneObj())
        return nullptr;
    CEffectObj* current = edited->GetCurrentEffect();
    return current ? current : edited->GetFirstEffect();
}

// Returns the shown effect only while it is also the selected one. If the selection moves from A
// to B, this is null until UpdateFromSelection has run, so a late edit lands in neither. The
// pointers are compared without reading through m_effect.
CEffectObj* CEffectSheetDlg::GetEffect() const
{
    CEffectObj* selected = SelectedEffect();
    return selected && selected == m_effect ? selected : nullptr;
}

std::vector<CEffectPage*> CEffectSheetDlg::GetPages() const
{
    std::vector<CEffectPage*> pages;
    for (CXPropertyPage* page : m_sheet->Pages()) {
        if (auto* effectPage = dynamic_cast<CEffectPage*>(page))
            pages.push_back(effectPage);
    }
    return pages;
}

void CEffectSheetDlg::UpdateFromSelection()
{
    // Loading can lead back here through a refresh; the nested call is dropped, since the outer
    // one is already showing the selection.
    if (m_updating)
        return;
    const QScopedValueRollback updating(m_updating, true);
    // Must come before the loading: until m_effect matches the selection, GetEffect returns null
    // and the pages would load nothing.
    SelectCurrentEffect();
    m_header.Load();
    for (CEffectPage* page : GetPages())
        page->LoadFromEffect();
    UpdateButtons();
}

void CEffectSheetDlg::ApplyHeader()
{
    if (!m_ready || !GetEffect())
        return;
    const WaitCursor busy;
    m_header.Commit();
    if (auto* page = dynamic_cast<CEffectPage*>(m_sheet->GetActivePage()))
        ApplyPageToEffect(*page);
}

void CEffectSheetDlg::ApplyPageToEffect(CEffectPage& page)
{
    if (!m_ready || !GetEffect())
        return;
    // The header is committed before the page here too, so the order is the same whether the edit
    // started in the header or on a page.
    m_header.Commit();
    CommitForms(page);
}

void CEffectSheetDlg::LoadPageFromEffect(CEffectPage& page)
{
    if (!GetEffect())
        return;
    LoadForms(page);
    m_header.Load();
}

// A different effect gets new pages with the first in front. The same effect with another page
// list, say three ids instead of two, is rebuilt with the same kind of page in front. Otherwise
// the existing pages stay.
void CEffectSheetDlg::SelectCurrentEffect()
{
    CEffectObj* effect = SelectedEffect();
    if (effect != m_effect)
        SetEffect(effect);
    else if (effect && effect->GetPages() != m_pageIds)
        ResetPages();
}

void CEffectSheetDlg::SetEffect(CEffectObj* effect)
{
    // Assigned before BuildPages, which asks GetEffect and would otherwise get null and build no
    // pages.
    m_effect = effect;
    // The first change to the newly shown effect must not join the undo step of the previous one.
    m_undoRecorded = false;
    BuildPages();
    if (m_sheet->HasRealPages())
        m_sheet->SetActivePage(0);
}

void CEffectSheetDlg::BuildPages()
{
    // While this is false the forms are given no effect, so a commit set off by removing or adding
    // pages writes nothing. The earlier value returns when the function ends.
    const QScopedValueRollback rebuilding(m_ready, false);
    SetPanelRedraw(false);
    m_sheet->RemoveAllPages();
    const CEffectObj* effect = GetEffect();
    // Holds the effect's full list, including ids that the loop skips. SelectCurrentEffect
    // compares it with GetPages, so a filtered list would look changed at every update and rebuild
    // the pages each time.
    m_pageIds = effect ? effect->GetPages() : EffectPageList();
    const CSymbolObj* target = effect ? effect->GetTarget() : nullptr;
    const bool soundOnly = target && target->IsAudioObj();
    std::set<EffectPageId> added;
    for (const EffectPageId id : m_pageIds) {
        if (soundOnly && id != EffectPageId::Audio && id != EffectPageId::Easing)
            continue;
        // A repeated id gives one page: Audio, Easing, Audio becomes two pages, in the order of
        // first appearance.
        if (!added.insert(id).second)
            continue;
        // An id without a registered factory is skipped. The panel is set before the page is
        // added, since the page reaches its effect only through it.
        if (CEffectPage* page = CreateEffectPage(id)) {
            page->SetOwnerPanel(this);
            m_sheet->AddPage(page);
        }
    }
    SetPanelRedraw(true);
}

void CEffectSheetDlg::ResetPages()
{
    // Shared by every Effect panel, so that a page of the same kind comes to the front after a reset.
    static std::optional<EffectPageId> rememberedPage;
    // Read before BuildPages removes the pages, and kept as an id because the page itself does not
    // survive the rebuild. If no effect page is active, the id remembered earlier still counts.
    if (const auto* active = dynamic_cast<const CEffectPage*>(m_sheet->GetActivePage()))
        rememberedPage = active->GetPageId();
    BuildPages();
    for (CEffectPage* page : GetPages()) {
        if (page->GetPageId() == rememberedPage)
            m_sheet->SetActivePage(page);
    }
}

void CEffectSheetDlg::PostResetPages()
{
    // Several requests before the event loop runs again end in one rebuild. The readiness test
    // comes first, so a refused request does not leave the flag set and block later ones.
    if (!m_ready || std::exchange(m_resetPosted, true))
        return;
    QTimer::singleShot(0, this, [this] {
        m_resetPosted = false;
        if (!m_ready)
            return;
        // The new pages have no values yet; UpdateFromSelection fills them. It finds m_pageIds
        // already up to date and so does not rebuild them again, unless the selection has moved
        // on.
        ResetPages();
        UpdateFromSelection();
    });
}

// Joins consecutive changes in one undo step as long as the history has not moved. If the count
// goes from 4 to 5 with the first change, EndChange keeps 5, and a second change that still finds
// 5 records nothing. After an undo the count is 4, so the next change records again.
void CEffectSheetDlg::BeginChange(CEffectObj& effect)
{
    const CZanvoDoc* document = GetDocument();
    const int count = document ? document->GetUndoList().GetUndoCount() : 0;
    // Undoing or another edit moves the history on; the next change then needs a step of its own.
    m_recordedNow = false;
    if (m_undoRecorded && count == m_undoCount)
        return;
    effect.RecordUndo(IDS_UNDO_EFFECT_SETTINGS(effect.GetDisplayName()));
    // True only if the count really rose, because EndChange may discard just the step that this
    // call added.
    m_recordedNow = document && document->GetUndoList().GetUndoCount() > count;
}

void CEffectSheetDlg::EndChange(CEffectObj& effect, bool changed)
{
    const bool recordedNow = std::exchange(m_recordedNow, false);
    effect.TakeSettingsChanged();
    if (!changed) {
        // A write that changed nothing must leave no empty undo step, but a step recorded by an
        // earlier change stays.
        if (recordedNow)
            effect.GetDocObj()->DiscardLastUndoState();
        return;
    }
    if (const CZanvoDoc* document = GetDocument()) {
        m_undoRecorded = true;
        // Read after the change, so the count includes the step that BeginChange recorded.
        m_undoCount = document->GetUndoList().GetUndoCount();
    }
    if (const CSymbolObj* target = effect.GetTarget()) {
        target->InvalidateFrameMatrix();
        // Marked as pending first, because RefreshPendingPanels may have to put the refresh off.
        m_refreshPending = true;
        RefreshPendingPanels();
    }
}

void CEffectSheetDlg::RefreshTransformPanelsNow()
{
    const CEffectObj* effect = GetEffect();
    const CSymbolObj* target = effect ? effect->GetTarget() : nullptr;
    if (!target)
        return;
    // Cleared so that the timer does not repeat this refresh. Unlike RefreshPendingPanels, this
    // one does not wait for the mouse buttons.
    m_refreshPending = false;
    RefreshTransformPanels(*target, IsPlayingEffect(effect->GetDocObj()));
}

void CEffectSheetDlg::RefreshPendingPanels()
{
    const CEffectObj* effect = GetEffect();
    const CSymbolObj* target = effect ? effect->GetTarget() : nullptr;
    // With the left or right button held, the request stays pending and UpdateButtons tries again
    // at the next tick, so a run of header changes during a drag ends in one refresh. Page changes
    // do not wait, as the page's EndChange refreshes at once.
    if (!m_refreshPending || !target || (QGuiApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton)))
        return;
    m_refreshPending = false;
    RefreshTransformPanels(*target, false);
}

void CEffectSheetDlg::ShowMoreTabsCommand()
{
    // Typed header values are written first, because the posted reset loads the header again.
    m_header.Commit();
    if (GetShowMoreTabs())
        return;
    EnableShowMoreTabs();
    PostResetPages();
}

void CEffectSheetDlg::ShowFewerTabsCommand()
{
    m_header.Commit();
    if (!GetShowMoreTabs())
        return;
    DisableShowMoreTabs();
    PostResetPages();
}

void CEffectSheetDlg::FillPresetMenu()
{
    const CEffectObj* effect = GetEffect();
    const CSymbolObj* target = effect ? effect->GetTarget() : nullptr;
    // The items have to exist before they can be enabled or disabled for the target.
    m_presets->SetItems(GetEffectsMenuWithPresets(target));
    EnableEffectMenuItems(m_presets->Menu(), target);
}

bool CEffectSheetDlg::LoadPreset(int command)
{
    m_header.Commit();
    const CEffectObj* effect = GetEffect();
    CSymbolObj* target = effect ? effect->GetTarget() : nullptr;
    CSceneObj* timeline = target && target->GetParent() ? target->GetParent()->FindTimelineAncestor() : nullptr;
    // A timeline is found only through a target, so this test also covers a missing effect or
    // target.
    if (!timeline || !target->CanAddEffect(command))
        return false;
    const CDocUpdateBatch batch(target);
    const WaitCursor busy;
    // Recorded on the target and not through BeginChange, because the effect itself is about to be
    // replaced.
    target->RecordUndo(IDS_UNDO_EFFECT_SETTINGS(target->GetDisplayName()));
    // The new effect takes the place and the length of the one that it replaces.
    timeline->SetCurrentFrame(effect->GetStartFrame(), false);
    // The old effect's start frame was read above; from here on only the target is used, since the
    // replaced effect may be gone.
    if (target->AddEffect(command, ReplaceEffect::Always)) {
        target->NotifyContentChanged();
        return true;
    }
    target->GetDocObj()->DiscardLastUndoState();
    return false;
}

bool CEffectSheetDlg::SavePreset()
{
    // Brings a name that is still being typed into the effect before it is read; a refused commit
    // ends the save.
    if (!m_header.Commit())
        return false;
    CEffectObj* effect = GetEffect();
    const QString name = effect ? effect->GetName().trimmed() : QString();
    if (name.isEmpty())
        return false;
    const QString path = PresetFileDialog()(effect->GetDescriptiveName(), GetDefaultPresetPath(name));
    if (path.isEmpty())
        return false;
    // Saving names the effect after its file.
    const CDocUpdateBatch batch(effect);
    // Opened before saving because saving can rename the effect. An effect called Spin that is
    // saved as Bounce keeps the undo step; if the name stays Spin, a step recorded just now is
    // dropped.
    BeginChange(*effect);
    const bool saved = effect->SaveAsPreset(path);
    EndChange(*effect, effect->GetName() != name);
    return saved;
}

void CEffectSheetDlg::UpdateButtons()
{
    const CEffectObj* effect = GetEffect();
    const bool playing = effect && IsPlayingEffect(effect->GetDocObj());
    // Exactly one of the two buttons is meant to show, and without an effect it is play.
    m_play->setVisible(!playing);
    m_stop->setVisible(playing);
    RefreshPendingPanels();
}

void CEffectSheetDlg::showEvent(QShowEvent* event)
{
    CTextPropPage::showEvent(event);
    m_idle.start();
}

void CEffectSheetDlg::hideEvent(QHideEvent* event)
{
    // A hidden panel does no periodic work; a refresh still pending waits until the panel is shown
    // or updated again.
    m_idle.stop();
    CTextPropPage::hideEvent(event);
}

// The page base asks its panel.

CEffectObj* CEffectPage::GetEffect() const
{
    return m_panel ? m_panel->GetEffect() : nullptr;
}

bool CEffectPage::IsReady() const
{
    return m_panel && m_panel->IsReady();
}

void CEffectPage::BeginChange(CEffectObj& effect)
{
    // Going through the panel lets pages and header count against the same undo step.
    if (m_panel)
        m_panel->BeginChange(effect);
}

void CEffectPage::EndChange(CEffectObj& effect, bool changed)
{
    if (!m_panel)
        return;
    m_panel->EndChange(effect, changed);
    if (!changed)
        return;
    m_panel->RefreshTransformPanelsNow();
    // A change can settle other values of the effect or change its pages, which are shown once the edit is over.
    if (!std::exchange(m_refreshPosted, true)) {
        // Having the page as context drops the call if the page is destroyed first. The flag is
        // cleared before the refresh, which can itself rebuild the pages and take this one away.
        QTimer::singleShot(0, this, [this] {
            m_refreshPosted = false;
            RefreshPanel();
        });
    }
}

void CEffectPage::ApplyAll()
{
    if (!m_panel)
        return;
    m_panel->ApplyHeader();
    // ApplyHeader has already applied the active page, so this one follows only if it is not in
    // front.
    if (m_panel->GetSheet().GetActivePage() != this)
        ApplyToEffect();
}

void CEffectPage::ApplyToEffect()
{
    if (m_panel)
        m_panel->ApplyPageToEffect(*this);
}

void CEffectPage::RefreshPanel()
{
    if (m_panel)
        m_panel->UpdateFromSelection();
}

void CEffectPage::LoadFromEffect()
{
    if (m_panel)
        m_panel->LoadPageFromEffect(*this);
}

void CEffectPage::RequestApply()
{
    if (m_panel && !m_panel->IsReady())
        return;
    ApplyAll();
}

void CEffectPage::keyPressEvent(QKeyEvent* event)
{
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, which is therefore ignored; with Shift or Ctrl
    // held, the key goes on to the base class.
    if (isEnter && !(event->modifiers() & ~Qt::KeypadModifier)) {
        RequestApply();
        event->accept();
        return;
    }
    CXPropertyPage::keyPressEvent(event);
}

namespace {

// A static inside the function is created at first use, so pages can register from other source
// files during static initialization, in whatever order those files run.
std::map<EffectPageId, EffectPageFactory>& PageFactories()
{
    static std::map<EffectPageId, EffectPageFactory> factories;
    return factories;
}

} // namespace

bool RegisterEffectPage(EffectPageId id, EffectPageFactory factory)
{
    // A second registration of an id replaces the first. The constant result exists so that a
    // file-scope variable can be initialized by the call.
    PageFactories()[id] = factory;
    return true;
}

CEffectPage* CreateEffectPage(EffectPageId id)
{
    const auto found = PageFactories().find(id);
    // Each call runs the factory again, so a rebuild gets new pages and not the earlier ones.
    return found == PageFactories().end() ? nullptr : found->second();
}

} // namespace zanvo
