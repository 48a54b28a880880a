/*
 * Lets the user add to and delete from the timeline's selection, through a column of buttons
 * beside the timeline control. A selection change or an activated document runs
 * UpdateFromSelection, in which UpdateButtons works out the state of the selection and ShowFace
 * puts it on the buttons. Clicks and commands go the other way: a deletion runs on the current
 * document inside one update batch, and statement commands are handed to the main frame.
 * m_smallButtons is read from an option at construction and written back by OnShrink, so the
 * chosen size outlives the page.
 */
#include "stage/timeline/TimelinePage.h"

#include "framework/controls/MenuButton.h"
#include "framework/look/Icons.h"
#include "model/editing/SelectionCommands.h"
#include "model/symbol/EventList.h"
#include "model/symbol/ScriptEditBatch.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/ViewCommandIds.h"
#include "stage/timeline/TimelineCtrl.h"
#include "stage/timeline/TimelineOptions.h"
#include "stage/workspace/Workspace.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QScopedValueRollback>

namespace zanvo {

// Holds plain pointers and owns nothing. The icon names are string literals and the captions are
// file-level constants, so a face can be built on the fly, and m_deleteIcon can keep an icon
// pointer after the face is gone.
struct CTimelinePage::ButtonFace {
    const char* icon;
    // None leaves the button without a caption.
    const ResString* caption;
};

namespace {

ZANVO_TEXT(IDS_TIMELINE_ADD_SCRIPT, 7007, "Add Script");
ZANVO_TEXT(IDS_TIMELINE_ADD_EFFECT, 7008, "Add Effect");
ZANVO_TEXT(IDS_TIMELINE_ADD, 7009, "Add");
ZANVO_TEXT(IDS_TIMELINE_DELETE_SCRIPT, 7150, "Del Script");
ZANVO_TEXT(IDS_TIMELINE_DELETE_EFFECT, 7151, "Del Effect");
ZANVO_TEXT(IDS_TIMELINE_DELETE_OBJECT, 7152, "Del Object");
ZANVO_TEXT(IDS_TIMELINE_DELETE, 7153, "Delete");
ZANVO_TEXT(IDS_TIMELINE_SHRINK, 7398, "Shrink");
ZANVO_TEXT(IDS_TIMELINE_TIP_ADD, 1044, "Add an effect or script");
ZANVO_TEXT(IDS_TIMELINE_TIP_DELETE, 1412, "Delete the selected effects or script");
ZANVO_TEXT(IDS_TIMELINE_TIP_GROW, 7308, "Maximize Buttons");
ZANVO_TEXT(IDS_TIMELINE_TIP_SHRINK, 7312, "Minimize Buttons");

// UpdateButtons compares these names by address, not by text. A delete icon must therefore come
// from one of these constants; an equal literal written elsewhere might not match.
constexpr const char* kAddEffectIcon = "keyframe-add";
constexpr const char* kAddScriptIcon = "scriptnew";
constexpr const char* kAddNothingIcon = "list-add";
constexpr const char* kDeleteObjectIcon = "edit-delete";
constexpr const char* kDeleteEffectIcon = "keyframe-remove";
constexpr const char* kDeleteScriptIcon = "edit-delete-remove";

constexpr int kButtonHeight = 24;
// The icon, the margins and the arrow of the menu button.
constexpr int kCaptionAllowance = 44;

// A section of the menu whose items carry radio marks.
void AddChoices(QMenu& menu, std::initializer_list<CommandId> commands)
{
    // The first section of an empty menu gets no separator above it.
    if (!menu.isEmpty())
        menu.addSeparator();
    // An action group is exclusive by default, which makes the marks behave as radio marks. The
    // menu is its parent and deletes it.
    auto* group = new QActionGroup(&menu);
    for (const CommandId id : commands)
        group->addAction(AddMenuItem(menu, id));
}

// Registration happens as a side effect of initialising this constant, before the panel is asked
// for. Nothing reads the value, hence the attribute.
[[maybe_unused]] const bool kRegistered = RegisterPanel<CTimelinePage>(PanelId::Timeline);

} // namespace

CTimelinePage::CTimelinePage()
    : CTextPropPage(PanelName(PanelId::Timeline)),
      m_add(new CMenuButton),
      m_delete(new CFlatButton),
      m_shrink(new CFlatButton),
      m_timeline(new CTimelineCtrl),
      m_smallButtons(kOptionTimelineSmallButtons.Get())
{
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(m_shrink);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(1);
    layout->addLayout(buttons);
    // The stretch factor gives the spare width to the control, while the buttons keep the fixed
    // size that ShowFace sets.
    layout->addWidget(m_timeline, 1);
    setFocusProxy(m_timeline);

    m_add->setObjectName("add");
    m_delete->setObjectName("delete");
    m_shrink->setObjectName("shrink");
    m_add->SetExtraStyleFlag(true);
    connect(m_delete, &CFlatButton::clicked, this, OnDelete);
    m_commands.Add(ID_DELETE_EFFECT, OnDelete);
    m_commands.Add(ID_DELETE_TIMELINE_SELECTION, OnDelete);
    // The handler receives an offset into the range, so the first ID is added back to get the
    // command. Its state comes from the frame too, so that enabling and running are decided in the
    // same place.
    m_commands
        .AddRange(ID_FIRST_STATEMENT, ID_LAST_STATEMENT,
                  [](int offset) { OnForwardCommand(ID_FIRST_STATEMENT + offset); })
        .Update([](CommandState& state) { state = Commands().FrameState(state.id); });
    connect(m_shrink, &CFlatButton::clicked, this, &CTimelinePage::OnShrink);
    UpdateButtons(true);
}

void CTimelinePage::UpdateFromSelection()
{
    // Refreshing the buttons or the control may report another selection change. The flag drops
    // such a nested call, and the rollback clears it on every way out.
    if (m_updating)
        return;
    const QScopedValueRollback updating(m_updating, true);
    UpdateButtons(true);
    m_timeline->RefreshOwnerKind();
}

void CTimelinePage::OnDocumentActivated(CZanvoDoc&)
{
    UpdateFromSelection();
    if (isVisible())
        m_timeline->setFocus();
}

bool CTimelinePage::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && window() != Host().MainWindow() && !window()->isMinimized())
        m_timeline->setFocus();
    return CTextPropPage::event(event);
}

void CTimelinePage::OnPanelMenu(QMenu& menu)
{
    AddChoices(menu, {ID_FRAME_WIDTH_NARROW, ID_FRAME_WIDTH_STANDARD, ID_FRAME_WIDTH_WIDE});
    AddChoices(menu, {ID_ROW_HEIGHT_SHORT, ID_ROW_HEIGHT_STANDARD, ID_ROW_HEIGHT_TALL});
    AddMenuItems(menu, {kSeparator, ID_SHOW_SECONDS, ID_SHOW_WAVEFORMS, ID_SHOW_SCENE_OVERLAPS, ID_SHOW_FRAME_LABELS});
    // Runs last because it sets the states of items that are already in the menu.
    UpdateMenuCommandUI(menu, this);
}

void CTimelinePage::UpdateButtons(bool rebuildMenu)
{
    const CSceneObj* timeline = GetEditingTimeline();
    // Objects directly in the shown timeline take effects; with nothing of it selected, it takes scripts.
    const bool selectsNone = timeline && !timeline->GetCurrentChild();
    // The deepest current symbol is the timeline itself when the selection stops at its direct
    // children. If it lies deeper, inside a child, neither flag is set and nothing can be added.
    // Without a timeline both flags are false and GetDocObj is not dereferenced.
    const bool selectsInTimeline = timeline && !selectsNone && GetDocObj()->FindDeepestCurrentSymbol(false) == timeline;
    const bool canAdd = selectsInTimeline || selectsNone;
    if (rebuildMenu && canAdd)
        m_add->SetItems(BuildObjectMenu(*timeline));

    const ButtonFace add = !canAdd             ? ButtonFace{kAddNothingIcon, &IDS_TIMELINE_ADD}
                           : selectsInTimeline ? ButtonFace{kAddEffectIcon, &IDS_TIMELINE_ADD_EFFECT}
                                               : ButtonFace{kAddScriptIcon, &IDS_TIMELINE_ADD_SCRIPT};
    const ResString& smallAddTip = canAdd && !selectsInTimeline ? IDS_TIMELINE_ADD_SCRIPT : IDS_TIMELINE_ADD_EFFECT;
    ShowFace(*m_add, add, m_smallButtons ? smallAddTip : IDS_TIMELINE_TIP_ADD, canAdd && m_add->GetItemCount() > 0);
    // ShowFace has just set the text, which is empty for small buttons, so the caption has to be
    // copied after that call.
    m_add->SetCaption(m_add->text());
    // A caption frames a drop-down button for good; this one, like the other two, is framed only under the pointer.
    m_add->SetAlwaysFramed(false);

    const CSymbolObj* object = timeline ? timeline->GetCurrentChildSymbol() : nullptr;
    bool deletes = false;
    ButtonFace remove{kDeleteObjectIcon, &IDS_TIMELINE_DELETE_OBJECT};
    // With a selection in the timeline, a current effect is deleted before its object. If no
    // single object is current, the button is disabled, loses its caption and keeps the last icon.
    // With nothing selected it serves the current script. Otherwise it offers the current object,
    // if there is one.
    if (selectsInTimeline) {
        if (object && object->GetCurrentEffect())
            remove = {kDeleteEffectIcon, &IDS_TIMELINE_DELETE_EFFECT};
        else if (!object)
            remove = {m_deleteIcon ? m_deleteIcon : kDeleteObjectIcon, nullptr};
        deletes = object != nullptr;
    } else if (selectsNone) {
        deletes = timeline->GetCurrentEvent() != nullptr;
        remove = deletes ? ButtonFace{kDeleteScriptIcon, &IDS_TIMELINE_DELETE_SCRIPT}
                         : ButtonFace{kDeleteObjectIcon, &IDS_TIMELINE_DELETE};
    } else {
        deletes = object != nullptr;
    }
    // Remembered for the next call, where the case without a current object shows it again.
    m_deleteIcon = remove.icon;
    const ResString& smallDeleteTip = remove.icon == kDeleteScriptIcon   ? IDS_TIMELINE_DELETE_SCRIPT
                                      : remove.icon == kDeleteEffectIcon ? IDS_TIMELINE_DELETE_EFFECT
                                                                         : IDS_TIMELINE_DELETE_OBJECT;
    ShowFace(*m_delete, remove, m_smallButtons ? smallDeleteTip : IDS_TIMELINE_TIP_DELETE, deletes);

    ShowFace(*m_shrink, {m_smallButtons ? "arrow-right-double" : "arrow-left-double", &IDS_TIMELINE_SHRINK},
             m_smallButtons ? IDS_TIMELINE_TIP_GROW : IDS_TIMELINE_TIP_SHRINK, true);
}

void CTimelinePage::ShowFace(CFlatButton& button, const ButtonFace& face, const QString& tip, bool enabled)
{
    // One width for every caption, so that the control does not move under the pointer when the selection changes.
    int captionWidth = 0;
    for (const ResString& caption : {IDS_TIMELINE_ADD_SCRIPT, IDS_TIMELINE_ADD_EFFECT, IDS_TIMELINE_DELETE_OBJECT})
        captionWidth = std::max(captionWidth, fontMetrics().horizontalAdvance(caption));
    button.setFixedSize(m_smallButtons ? kButtonHeight : captionWidth + kCaptionAllowance, kButtonHeight);
    button.SetIcon(face.icon);
    button.setText(m_smallButtons || !face.caption ? QString() : face.caption->Text());
    button.setToolButtonStyle(m_smallButtons ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    button.setEnabled(enabled);
    SetTip(&button, tip);
}

void CTimelinePage::OnDelete()
{
    if (CDocObj* movie = GetDocObj()) {
        // Locals are destroyed in reverse order, so the batch closes while the wait cursor is
        // still showing.
        const WaitCursor wait;
        const CDocUpdateBatch batch(movie);
        DeleteSelection(*movie);
    }
}

void CTimelinePage::OnForwardCommand(CommandId id)
{
    const CSymbolObj* current = GetDocObj() ? GetDocObj()->GetCurrentSymbol() : nullptr;
    const CEventObj* event = current ? current->GetCurrentEvent() : nullptr;
    // A negative frame marks a handler that is not tied to a frame. Its owner's event selection is
    // refreshed, and the batch closed, before the command runs below.
    if (CSymbolObj* owner = event && event->GetFrame() < 0 ? event->FindSymbolAncestor() : nullptr) {
        const CScriptEditBatch batch(owner);
        owner->GetEventList().RefreshSelection();
    }
    Commands().RunInFrame(id);
}

void CTimelinePage::OnShrink()
{
    m_smallButtons = !m_smallButtons;
    kOptionTimelineSmallButtons.Set(m_smallButtons);
    // The selection has not changed, so the items of the Add menu are kept and just the faces are
    // redone.
    UpdateButtons(false);
}

} // namespace zanvo
