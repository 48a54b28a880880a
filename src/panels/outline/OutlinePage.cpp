/*
 * Provides the panel that shows the scene tree beneath a row of buttons for inserting, deleting,
 * reordering and switching row flags. The buttons keep no movie of their own: a click runs a
 * command with the tree as its context or looks up the current movie and changes its selection.
 * UpdateFromSelection sets which controls are enabled, and Reload brings the tree up to date
 * before asking for that. An event filter on the tree's viewport keeps the three flag buttons
 * above the columns they belong to.
 */
#include "framework/commands/EditCommandIds.h"
#include "framework/controls/MenuButton.h"
#include "framework/look/Look.h"
#include "model/document/ZanvoDoc.h"
#include "model/editing/SelectionCommands.h"
#include "model/editing/UndoStep.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/SymbolObj.h"
#include "panels/TextPropPage.h"
#include "panels/outline/SceneTree.h"
#include "platform/WaitCursor.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/FileCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/timeline/RowToggles.h"
#include "stage/workspace/Panels.h"

#include <QBoxLayout>
#include <QScrollBar>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_OUTLINE_INSERT, 0, "Insert");
ZANVO_TEXT(IDS_TIP_OUTLINE_INSERT, 0, "Insert a scene or an object");
ZANVO_TEXT(IDS_TIP_OUTLINE_DELETE, 1413, "Delete the selected objects");
ZANVO_TEXT(IDS_TIP_OUTLINE_FORWARD, 1718, "Bring closer to the front of the stacking order");
ZANVO_TEXT(IDS_TIP_OUTLINE_BACKWARD, 1719, "Send further to the back in the stacking order");
ZANVO_TEXT(IDS_UNDO_OUTLINE_FORWARD, 0, "Bring forward in %1");
ZANVO_TEXT(IDS_UNDO_OUTLINE_BACKWARD, 0, "Send backward in %1");

constexpr CommandId kInsertCommands[] = {ID_INSERT_SCENE,          ID_INSERT_BUTTON,         ID_INSERT_MOVIE_CLIP,
                                         ID_INSERT_EXTERNAL_MEDIA, ID_INSERT_LIBRARY_SYMBOL, kSeparator,
                                         ID_IMPORT_SOUND,          ID_IMPORT_VIDEO,          ID_IMPORT_IMAGE,
                                         ID_IMPORT_ANIMATION,      ID_IMPORT_VECTOR,         ID_IMPORT_TEXT};

// All the selected objects follow the current one. Without a selection it is all objects of the timeline.
void ToggleSelectionEditFlag(CDocObj& movie, RowFlag flag)
{
    const CSceneObj* timeline = movie.GetEditingTimeline();
    CSymbolObj* owner = timeline ? GetTimelineOwner(*timeline) : nullptr;
    if (!owner)
        return;
    const CDocUpdateBatch batch(&movie);
    const WaitCursor busy;
    // Held as a list of its own, so the loop below covers the same objects even if setting a flag
    // alters the selection.
    const CZanvoObj::SelectionList selected = owner->GetSelection();
    if (selected.empty()) {
        ToggleRowFlag(*owner, flag, ToggleScope::Children);
        return;
    }
    // The first object is toggled, then its new state is read back and given to all. If it is
    // unlocked and two others are locked, all three end up locked; toggling each by itself would
    // only swap their states.
    ToggleRowFlag(*selected.front(), flag, ToggleScope::Object);
    for (CZanvoObj* object : selected)
        SetRowFlag(*object, flag, GetRowFlag(selected.front(), flag));
}

// One place nearer the front or the back, in one step that names the container. A selection that is already there
// still takes its step: the move decides what changes.
void MoveSelectionOnePlace(CDocObj& movie, Arrangement how)
{
    CZanvoObj* container = GetArrangedList(movie);
    // Leaving here before the undo step is made keeps a press without a selection out of the undo
    // history.
    if (!container || !container->HasSelection())
        return;
    CZanvoObj& owner = *container;
    const bool forward = how == Arrangement::Forward;
    const WaitCursor busy;
    // The step is opened before the move and lives to the end of the function, so the move falls
    // inside it.
    const UndoStep step(movie,
                        (forward ? IDS_UNDO_OUTLINE_FORWARD : IDS_UNDO_OUTLINE_BACKWARD)(owner.GetDisplayName()));
    forward ? owner.MoveSelectionForward() : owner.MoveSelectionBackward();
}

// The Outline panel: the scene tree under a row of buttons.
class COutlinePage : public CTextPropPage {
public:
    COutlinePage()
    {
        m_row->setSpacing(0);
        AddInsertButton();
        AddCommandButton(ID_EDIT_CLEAR, "edit-delete", IDS_TIP_OUTLINE_DELETE);
        AddArrangeButton(Arrangement::Forward, "go-up", IDS_TIP_OUTLINE_FORWARD);
        AddArrangeButton(Arrangement::Backward, "go-down", IDS_TIP_OUTLINE_BACKWARD);
        // The stretch takes up the free width and pushes the flag buttons added after it to the
        // right edge, where the tree has its columns.
        m_row->addStretch();
        for (const RowFlag flag : {RowFlag::Hide, RowFlag::Lock, RowFlag::Outline})
            AddColumnButton(flag);

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins({});
        column->setSpacing(0);
        // The row belonged to no widget while it was being filled. Adding it to the page's layout
        // makes the page the parent of its buttons.
        column->addLayout(m_row);
        column->addWidget(m_tree);
        setFocusProxy(m_tree);
        // The viewport is watched and not the tree, because a scroll bar that appears narrows the
        // viewport while the tree keeps its width.
        m_tree->viewport()->installEventFilter(this);
    }

    void UpdateFromSelection() override
    {
        // Without a scene there is nothing to insert into or to switch, but a selection may still be deleted.
        const bool hasScenes = CanEditSelection();
        m_tree->setEnabled(hasScenes);
        m_insertButton->setEnabled(hasScenes);
        for (CFlatButton* button : m_columnButtons)
            button->setEnabled(hasScenes);
        // The state is asked with the same command and the same tree that a click uses, so a
        // button is enabled just when its command is.
        for (const auto& [id, button] : m_commandButtons)
            button->setEnabled(Commands().State(id, m_tree).enabled);
        const CDocObj* movie = GetDocObj();
        for (const auto& [how, button] : m_arrangeButtons)
            button->setEnabled(movie && CanArrangeSelection(*movie, how));
        m_tree->viewport()->update();
    }

    void Reload() override
    {
        // The tree is rebuilt first, since the command states below are asked with the tree as
        // context and should reflect its new items.
        m_tree->RefreshNow();
        UpdateFromSelection();
    }

protected:
    void OnActivatePage() override
    {
        CTextPropPage::OnActivatePage();
        m_tree->setFocus();
    }

    // Keeps the last three buttons over their columns, with or without a scroll bar.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The right margin is the width between the viewport's right edge and the tree's. For a
        // tree 300 wide whose viewport ends at pixel 283, it is 300 - 283 - 1 = 16; with no scroll
        // bar or frame it is 0.
        if (event->type() == QEvent::Resize)
            m_row->setContentsMargins(1, 1, m_tree->width() - m_tree->viewport()->geometry().right() - 1, 1);
        // The event is only observed; returning true would keep the viewport from handling its own
        // resize.
        return false;
    }

private:
    CFlatButton* AddButton(QAnyStringView icon, const QString& tip, std::function<void()> run)
    {
        auto* button = new CFlatButton(icon, tip);
        button->setObjectName(tip);
        // The button can be reached with Tab, but a click does not take the keyboard focus away
        // from the tree.
        button->setFocusPolicy(Qt::TabFocus);
        connect(button, &QToolButton::clicked, this, std::move(run));
        m_row->addWidget(button);
        return button;
    }

    void AddInsertButton()
    {
        auto* insert = new CMenuButton;
        insert->SetCaption(IDS_OUTLINE_INSERT);
        insert->SetAlwaysFramed(false);
        insert->SetExtraStyleFlag(true);
        SetTip(insert, IDS_TIP_OUTLINE_INSERT);
        MenuItems items;
        // A separator is no command and has no name to look up, so it gets an empty text.
        for (const CommandId id : kInsertCommands)
            items.emplace_back(id, id == kSeparator ? QString() : CommandName(id));
        insert->SetItems(items);
        m_row->addWidget(insert);
        m_insertButton = insert;
    }

    void AddCommandButton(CommandId id, QAnyStringView icon, const QString& tip)
    {
        m_commandButtons[id] = AddButton(icon, tip, [this, id] { Commands().Run(id, m_tree); });
    }

    void AddArrangeButton(Arrangement how, QAnyStringView icon, const QString& tip)
    {
        // The movie is looked up at each click and not captured, as another one may be current by
        // then, or none.
        m_arrangeButtons[how] = AddButton(icon, tip, [how] {
            if (CDocObj* movie = GetDocObj())
                MoveSelectionOnePlace(*movie, how);
        });
    }

    void AddColumnButton(RowFlag flag)
    {
        CFlatButton* button = AddButton({}, RowFlagTip(flag), [flag] {
            if (CDocObj* movie = GetDocObj())
                ToggleSelectionEditFlag(*movie, flag);
        });
        // AddButton takes the name of an icon, while flag icons come ready made, so it was given
        // an empty name and the icon is set here.
        button->setIcon(RowFlagIcon(flag));
        button->setFixedWidth(CSceneTree::kColumnWidth);
        m_columnButtons.push_back(button);
    }

    // The tree and the row are created by these initialisers, before the constructor body that
    // fills and arranges them.
    CSceneTree* m_tree = new CSceneTree;
    QHBoxLayout* m_row = new QHBoxLayout;
    CMenuButton* m_insertButton = nullptr;
    std::vector<CFlatButton*> m_columnButtons;
    std::map<CommandId, CFlatButton*> m_commandButtons;
    std::map<Arrangement, CFlatButton*> m_arrangeButtons;
};

// Initialising this constant is what registers the page when the program starts; its value is not
// read here.
const bool kRegistered = RegisterPanel<COutlinePage>(PanelId::Outline);

} // namespace

} // namespace zanvo
