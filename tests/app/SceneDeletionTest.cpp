#include "app/FrameFixture.h"

#include "exchange/Clipboard.h"
#include "framework/commands/EditCommandIds.h"
#include "framework/script/ScriptEditCtrl.h"
#include "framework/window/WindowPrompts.h"
#include "model/editing/SelectionCommands.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/StageFixture.h"
#include "panels/library/ContentTree.h"
#include "panels/library/LibraryEditing.h"
#include "panels/outline/SceneTree.h"
#include "panels/script/ActionPage.h"
#include "panels/script/EventScriptDlg.h"
#include "stage/commands/AlignCommandIds.h"
#include "stage/commands/ControlCommandIds.h"
#include "stage/commands/EditingCommandIds.h"
#include "stage/commands/FileCommandIds.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/commands/ToolCommandIds.h"
#include "stage/commands/ViewCommandIds.h"
#include "stage/commands/WindowCommandIds.h"
#include "stage/timeline/TimelineCtrl.h"
#include "stage/workspace/Workspace.h"

#include <QClipboard>
#include <QMessageBox>
#include <QRadioButton>
#include <QToolButton>

namespace zanvo {
namespace {

// What the window shows, or is doing, when the first scene goes.
enum class Shown {
    Nothing,
    // The second scene was deleted before: the first is the only one.
    OnlyScene,
    // The Script panel shows the script of an object of the scene, with the assist pane on a statement.
    ScriptOfItsObject,
    // Typing into that script, and its undo, just before.
    ScriptTypedAndUndone,
    ItsTimelinePlaying,
    // The preview plays the whole movie on the stage.
    TheMoviePlaying,
    // The Script panel shows the scene's own frame script, with the assist pane on its goto.
    ScriptOfTheScene,
    // A range of frames of its timeline is selected, with its shape's row.
    FramesOfItsTimeline,
    // The Properties, Transform, Effect, Content, Parameters, Tint and Reshape panels show its object.
    PanelsOnItsObject,
    // The Content panel lists the movie, with the row of the scene's shape selected.
    ContentRowOfItsObject,
    // Its shape made a button whose state is selected and transformed as a group, with the zoom tool and the effects
    // browser out.
    ItsButtonOpened,
    // A clip of the scene is being edited on the stage.
    ItsClipEditedInPlace,
    // A symbol placed in the scene is in the symbol editor.
    SymbolEditor,
};

// How the scene goes.
enum class Way { Cut, DeleteKeyInOutline, OutlineButton, Library, TimelineDelete, MergedIntoAnother };

// A movie of two scenes, each with a scripted shape, in the main window. Every question opens as a message box with
// its own event loop, and a timer presses its OK or Yes button.
class SceneDeletion : public FrameFixture, public testing::WithParamInterface<std::tuple<Shown, Way>> {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        Commands().Run(ID_FILE_NEW);
        Commands().Run(ID_INSERT_SCENE);
        ASSERT_EQ(Movie().GetChildCount(), 2);
        for (CZanvoObj* scene : Movie().ChildrenOf()) {
            const CDocUpdateBatch batch(scene);
            CGraphicObj* box = AddBox(*scene, {0, 0, 2000, 2000}, u"box"_qs);
            box->SetScriptText(u"on (release) {\n    gotoAndPlay(2);\n}"_qs);
        }
        m_answers.setInterval(5);
        QObject::connect(&m_answers, &QTimer::timeout, [] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (QAbstractButton* yes =
                    box ? box->button(box->button(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes) : nullptr)
                yes->click();
            else if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->accept();
        });
        m_answers.start();
        Settle();
    }

    CDocObj& Movie() { return *Active().GetDocObj(); }
    CZanvoObj& Scene(int position) { return *Movie().GetChildAt(position); }

    QString SceneNames() { return NamesOf(Movie().ChildrenOf<CZanvoObj>()); }

    static void Settle()
    {
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents();
    }

    void Select(CZanvoObj& object)
    {
        const CDocUpdateBatch batch(&Movie());
        SelectObject(Movie(), &object);
        Settle();
    }

    CActionPage& ShowScriptOf(CZanvoObj& object)
    {
        Select(object);
        frame->ShowPanel(PanelId::Script);
        Settle();
        auto& page = dynamic_cast<CActionPage&>(*frame->GetPanel(PanelId::Script));
        page.SetAssistShown(true);
        ScriptEditCtrl& editor = page.GetEditorDlg()->Editor();
        editor.setFocus();
        const int digit = static_cast<int>(editor.Text().indexOf(u'2'));
        editor.SetSelection(digit, digit);
        page.RebuildAssistPane();
        Settle();
        return page;
    }

    void Show(Shown shown)
    {
        CZanvoObj& box = *Scene(0).GetFirstChild();
        switch (shown) {
        case Shown::Nothing:
        case Shown::ItsTimelinePlaying:
        case Shown::TheMoviePlaying: break;
        case Shown::ScriptOfTheScene: {
            {
                const CDocUpdateBatch batch(&Scene(0));
                Scene(0).AsSymbol()->SetScriptText(u"onFrame (1) {\n    gotoAndPlay(2);\n}"_qs);
            }
            ASSERT_NE(ShowScriptOf(Scene(0)).GetEditedStatement(), nullptr);
            break;
        }
        case Shown::FramesOfItsTimeline: {
            Select(box);
            frame->ShowPanel(PanelId::Timeline);
            TimelineView& frames = static_cast<CSceneObj&>(Scene(0)).GetTimelineView();
            frames.selectionStart = 0;
            frames.selectionEnd = 5;
            Scene(0).UpdateAllViews();
            break;
        }
        case Shown::OnlyScene: {
            const CDocUpdateBatch batch(&Movie());
            DeleteScene(Movie(), Scene(1));
            break;
        }
        case Shown::ScriptOfItsObject: ASSERT_NE(ShowScriptOf(box).GetEditedStatement(), nullptr); break;
        case Shown::ScriptTypedAndUndone:
            QTest::keyClicks(&ShowScriptOf(box).GetEditorDlg()->Editor(), u"stop();"_qs);
            GetWorkspace().FocusStage();
            Settle();
            Active().Undo();
            break;
        case Shown::PanelsOnItsObject:
            Select(box);
            for (const PanelId id : {PanelId::Properties, PanelId::Transform, PanelId::Effect, PanelId::Content,
                                     PanelId::Parameters, PanelId::Tint, PanelId::Reshape})
                frame->ShowPanel(id);
            break;
        case Shown::ContentRowOfItsObject: {
            frame->ShowPanel(PanelId::Content);
            Settle();
            QWidget& panel = *frame->GetPanel(PanelId::Content);
            panel.findChildren<QRadioButton*>().front()->click();
            auto& list = *panel.findChild<CContentTree*>();
            list.RefreshNow();
            list.SelectOnlyItem(list.FindItem(&box));
            ASSERT_TRUE(list.IsItemSelected(list.FindItem(&box)));
            break;
        }
        case Shown::ItsButtonOpened: {
            Select(box);
            Commands().Run(ID_GROUP_AS_BUTTON);
            Settle();
            CZanvoObj& button = *Scene(0).GetFirstChild();
            ASSERT_TRUE(button.IsButtonObj());
            Select(*button.GetChildAt(button.GetChildCount() - 1));
            for (const CommandId id : {ID_TRANSFORM_AS_GROUP, ID_ROTATION_POINT_BOTTOM_CENTER, ID_TOOL_ZOOM,
                                       ID_PANEL_EFFECTS_BROWSER, ID_SHOW_BOUNDING_BOXES}) {
                Commands().Run(id);
                Settle();
            }
            break;
        }
        case Shown::ItsClipEditedInPlace:
        case Shown::SymbolEditor:
            Select(box);
            Commands().Run(ID_CONVERT_TO_MOVIE_CLIP);
            Settle();
            Select(*Scene(0).GetFirstChild());
            if (shown == Shown::SymbolEditor) {
                Commands().Run(ID_ADD_TO_LIBRARY);
                Settle();
                Select(*Scene(0).GetFirstChild());
            }
            const CommandId open = shown == Shown::SymbolEditor ? ID_EDIT_LINKED : ID_EDIT_IN_LAYOUT;
            ASSERT_TRUE(Commands().State(open).enabled);
            Commands().Run(open);
            break;
        }
        Settle();
    }

    CSceneTree& Outline()
    {
        frame->ShowPanel(PanelId::Outline);
        Settle();
        return *frame->GetPanel(PanelId::Outline)->findChild<CSceneTree*>();
    }

    void Delete(Way way)
    {
        switch (way) {
        case Way::Cut:
            GetWorkspace().FocusStage();
            Settle();
            Commands().Run(ID_EDIT_CUT);
            break;
        case Way::DeleteKeyInOutline:
            Outline().setFocus();
            Settle();
            QTest::keyClick(&Outline(), Qt::Key_Delete);
            break;
        case Way::OutlineButton:
            Outline();
            for (QToolButton* button : frame->GetPanel(PanelId::Outline)->findChildren<QToolButton*>()) {
                if (button->toolTip() == u"Delete the selected objects"_qs)
                    button->click();
            }
            break;
        case Way::Library: DeleteLibraryItems({&Scene(0)}); break;
        case Way::TimelineDelete:
            frame->ShowPanel(PanelId::Timeline);
            Settle();
            Commands().Run(ID_DELETE_EFFECT, frame->GetPanel(PanelId::Timeline));
            break;
        case Way::MergedIntoAnother: Commands().Run(ID_MERGE_SCENES); break;
        }
        Settle();
    }

private:
    WindowPrompts m_boxes{[](const QString&) {}};
    PromptsScope m_scope{m_boxes};
    QTimer m_answers;
};

TEST_P(SceneDeletion, TakesTheSceneInOneStepAndLeavesTheWindowOnWhatIsLeft)
{
    const auto [shown, way] = GetParam();
    Show(shown);
    const bool only = shown == Shown::OnlyScene;
    Select(Scene(0));
    if (way == Way::MergedIntoAnother && only) {
        EXPECT_FALSE(Commands().State(ID_MERGE_SCENES).enabled);
        return;
    }
    if (way == Way::MergedIntoAnother) {
        const CDocUpdateBatch batch(&Movie());
        Movie().ToggleChildSelection(&Scene(1));
    }
    if (shown == Shown::ItsTimelinePlaying || shown == Shown::TheMoviePlaying) {
        Commands().Run(shown == Shown::ItsTimelinePlaying ? ID_PLAY_TIMELINE : ID_PLAY_MOVIE);
        ASSERT_TRUE(Movie().GetActivity().playing);
    }
    const QString names = SceneNames();
    const int steps = Active().GetUndoList().GetUndoCount();
    // Merging takes the second scene into the first; every other way takes the first.
    const WeakPtr<CZanvoObj> going = &Scene(way == Way::MergedIntoAnother ? 1 : 0);
    const WeakPtr<CZanvoObj> goingBox = going->GetFirstChild();

    Delete(way);
    // While a symbol is in the symbol editor, the outline, the timeline and the commands are the editor's.
    if (shown == Shown::SymbolEditor && way != Way::Library) {
        EXPECT_EQ(SceneNames(), names);
        return;
    }
    EXPECT_FALSE(going.Get());
    // A merged scene's objects move into the scene that takes it.
    EXPECT_EQ(goingBox.Get() != nullptr, way == Way::MergedIntoAnother);
    EXPECT_EQ(Movie().GetChildCount(), 1);
    EXPECT_EQ(Active().GetUndoList().GetUndoCount(), steps + 1);
    ASSERT_NE(Movie().GetCurrentScene(), nullptr);
    if (way == Way::Cut) {
        const QMimeData* cut = QApplication::clipboard()->mimeData();
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(GetPasteContent(Movie(), *cut), ClipboardContent::Scenes);
    }
    // Every panel then shows what is left, and the script is that of the scene that is current now.
    for (const PanelId id : AllPanels())
        frame->ShowPanel(id);
    Settle();
    const CSymbolObj* scripted = CEventScriptDlg::GetShownObject();
    EXPECT_TRUE(!scripted || Movie().IsSelfOrAncestorOf(scripted));

    Active().Undo();
    Settle();
    EXPECT_EQ(SceneNames(), names);
    EXPECT_EQ(Scene(0).GetChildCount(), 1);
    Active().Redo();
    Settle();
    EXPECT_EQ(Movie().GetChildCount(), 1);
    if (way == Way::Cut && !only) {
        Commands().Run(ID_EDIT_PASTE);
        Settle();
        EXPECT_EQ(Movie().GetChildCount(), 2);
    }
    Commands().Run(ID_PLAY_STOP);
    Settle();
}

constexpr const char* kShownNames[] = {"Nothing",
                                       "OnlyScene",
                                       "ScriptOfItsObject",
                                       "ScriptTypedAndUndone",
                                       "ItsTimelinePlaying",
                                       "TheMoviePlaying",
                                       "ScriptOfTheScene",
                                       "FramesOfItsTimeline",
                                       "PanelsOnItsObject",
                                       "ContentRowOfItsObject",
                                       "ItsButtonOpened",
                                       "ItsClipEditedInPlace",
                                       "SymbolEditor"};
constexpr const char* kWayNames[] = {"Cut",     "DeleteKeyInOutline", "OutlineButton",
                                     "Library", "TimelineDelete",     "MergedIntoAnother"};

INSTANTIATE_TEST_SUITE_P(, SceneDeletion,
                         testing::Combine(testing::Values(Shown::Nothing, Shown::OnlyScene, Shown::ScriptOfItsObject,
                                                          Shown::ScriptTypedAndUndone, Shown::ItsTimelinePlaying,
                                                          Shown::TheMoviePlaying, Shown::ScriptOfTheScene,
                                                          Shown::FramesOfItsTimeline, Shown::PanelsOnItsObject,
                                                          Shown::ContentRowOfItsObject, Shown::ItsButtonOpened,
                                                          Shown::ItsClipEditedInPlace, Shown::SymbolEditor),
                                          testing::Values(Way::Cut, Way::DeleteKeyInOutline, Way::OutlineButton,
                                                          Way::Library, Way::TimelineDelete, Way::MergedIntoAnother)),
                         [](const testing::TestParamInfo<SceneDeletion::ParamType>& info) {
                             return std::string(kShownNames[static_cast<int>(std::get<0>(info.param))]) + "_" +
                                    kWayNames[static_cast<int>(std::get<1>(info.param))];
                         });

} // namespace
} // namespace zanvo
