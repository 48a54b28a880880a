/*
 * Takes components through their whole life: authored in the dialog, saved to a temporary folder,
 * listed in the components tree, dragged into a second document, tuned in the parameters panel and
 * exported to a player. Two documents are involved: the fixture's own source, where a component is
 * made, and the movie of the panel fixture, where it is dropped. The folder setting links them,
 * since the tree lists what was saved there. Results are checked by the text that the exported
 * movie traces, so a value lost at any stage shows up at the end. Further tests cover cancelling
 * the dialog, the tree's folders and the remembered window geometry.
 */
#include "framework/script/ScriptEdit.h"
#include "framework/views/ListCtrl.h"
#include "model/document/Components.h"
#include "model/output/MovieBuilds.h"
#include "panels/PanelFixture.h"
#include "panels/library/AuthorComponentDialog.h"
#include "panels/library/ComponentsTree.h"
#include "panels/pages/ParametersPage.h"
#include "player/control/ControlPlayer.h"
#include "script/objects/ZSObjectBase.h"
#include "swf/actions/TraceChannel.h"

#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace zanvo {
namespace {

// The order is that of the table's columns and also of the strings in each row of the first test,
// which are indexed with these values.
enum Column { kName, kPrompt, kType, kControl, kControlParams };

// Types into a cell of the table as the user would, through its in-place editor.
void Type(CXListCtrl& table, int row, int column, const QString& text)
{
    // Editors of an earlier cell may still wait for deferred deletion. They are removed first, as
    // findChild could otherwise return the old editor instead of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    table.BeginEdit(row, column);
    if (auto* list = table.findChild<QComboBox*>()) {
        const int at = list->findText(text);
        // A fatal assertion leaves just this function, so the calling test goes on with the cell
        // unchanged and the failure recorded.
        ASSERT_GE(at, 0) << text.toStdString();
        list->setCurrentIndex(at);
        // Qt sends activated for a choice made by the user and not for setCurrentIndex, so the
        // signal is emitted by hand.
        emit list->activated(at);
    } else {
        table.findChild<QLineEdit*>()->setText(text);
    }
    table.EndEdit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Searches depth first, testing the root before its children, and returns the first symbol that
// has parameters, or null. It is needed because a dropped symbol may hold the component somewhere
// below itself.
CSymbolObj* FindComponent(CZanvoObj& root)
{
    if (root.HasParameters() && root.IsSymbolObj())
        return static_cast<CSymbolObj*>(&root);
    for (int index = 0; index < root.GetChildCount(); ++index) {
        if (CSymbolObj* found = FindComponent(*root.GetChildAt(index)))
            return found;
    }
    return nullptr;
}

// Time stands still until the test moves it, so playback does not depend on the speed of the
// machine.
class PlayerClock : public PlayerHost {
public:
    int32_t Clock() override { return now; }
    int32_t now = 0;
};

// What the movie, exported as SWF6 with tracing, traces in its first frames, joined by "|".
QString ExportAndPlay(CDocObj& movie)
{
    SwfExportSettings settings = movie.GetSwfSettings();
    settings.version = 6;
    settings.includeTracing = true;
    movie.SetSwfSettings(settings);
    // Made from the movie, so the changed settings have to be stored in it first.
    SwfExportOptions options = MakeExportOptions(movie);
    CSwf swf(movie, options);
    PlayerClock clock;
    ControlPlayer player{clock};
    if (!swf.IsMovieReady() || !player.LoadFromMemory(swf.GetMovieBytes()))
        return u"not exported"_qs;
    for (int frame = 0; frame < 3; ++frame) {
        // The three frames run at 100, 200 and 300 on the player's clock.
        clock.now += 100;
        player.StepFrame();
    }
    const ScriptValue* traced = player.Root().variables.FindVariable(kTraceVariable.toLatin1());
    // Skipping empty parts drops the piece beside a leading or trailing separator. An empty traced
    // text would vanish from the result as well.
    return traced ? player.DecodeText(traced->text).split(kTraceSeparator, Qt::SkipEmptyParts).join(u'|') : QString();
}

class AuthorComponentTest : public PanelFixture {
protected:
    AuthorComponentTest()
    {
        // The new document has to exist before its scene can be asked for.
        source.OnNewDocument();
        gauge = AddNamed<CSpriteObj>(*source.GetDocObj()->GetCurrentScene(), "gauge");
        SetComponentsMode(1);
        SetComponentsFolderSetting(folder.path());
    }
    // The components mode outlives the fixture, so it is set back for the tests that follow.
    ~AuthorComponentTest() override { SetComponentsMode(0); }

    // Deleted with its contents at the end of each test. Declared before source, it is also
    // destroyed after it.
    QTemporaryDir folder;
    CZanvoDoc source;
    // Belongs to the scene in source and is not to be deleted here.
    CSpriteObj* gauge = nullptr;
};

TEST_F(AuthorComponentTest, AComponentIsAuthoredSavedDraggedInTunedAndExportedWithItsValues)
{
    // The script traces five parameters from the table and a sixth, doubled, which has no row and
    // exists only if the apply-before script has run.
    ASSERT_TRUE(gauge->SetScriptText("onSelfEvent (load) { trace(parameters.speed); trace(parameters.ratio); "
                                     "trace(parameters.title); trace(parameters.on); trace(parameters.tint); "
                                     "trace(parameters.doubled); }"));
    {
        CAuthorComponentDialog dialog(*gauge);
        CAuthorComponentProperties& page = dialog.Parameters();
        CXListCtrl& table = page.Table();
        page.Load();
        // One group and five parameters. The last string of speed limits its spin box: later
        // checks show that it ends at 100 and steps by 5.
        const QStringList rows[] = {
            {"look", "Look", "Group", "group", ""}, {"speed", "How fast", "Int", "spin", "0;100;5"},
            {"ratio", "", "Number", "edit", ""},    {"title", "Shown\\nabove", "String", "edit", ""},
            {"on", "", "Boolean", "list", ""},      {"tint", "", "Color", "color", ""},
        };
        for (int row = 0; row < std::ssize(rows); ++row) {
            page.AddRow();
            for (const int column : {kName, kPrompt, kType, kControl, kControlParams}) {
                // An empty string leaves the cell as AddRow made it.
                if (!rows[row][column].isEmpty())
                    Type(table, row, column, rows[row][column]);
            }
        }
        EXPECT_EQ(page.Rows()[4].control, "list");
        dialog.ScriptPage(1).Edit().SetValue("parameters.doubled = parameters.speed * 2;");
        // The dialog edits its own copy, so the symbol has no parameters until OK is clicked.
        EXPECT_TRUE(gauge->GetComponent().parameters.empty());
        dialog.Button(QDialogButtonBox::Ok)->click();
    }
    ASSERT_EQ(gauge->GetComponent().parameters.size(), 6U);
    EXPECT_EQ(gauge->GetComponent().applyBeforeScript, "parameters.doubled = parameters.speed * 2;");
    const QString path = folder.filePath("Gauge.zvo");
    ASSERT_TRUE(source.OnSaveDocument(path));

    Open(PanelId::Components);
    CComponentsTree* tree = GetComponentsTree();
    ASSERT_NE(tree, nullptr);
    tree->RefreshNow();
    QTreeWidgetItem* item = tree->GetNextItemInTree(nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(0), "Gauge");
    const std::unique_ptr<QMimeData> drag = tree->MakeDragData(item);
    ASSERT_NE(drag, nullptr);
    EXPECT_TRUE(IsComponentDrag(*drag));
    CSymbolObj* placed = DropComponent(Movie(), *drag, CDoublePoint(100, 50));
    ASSERT_NE(placed, nullptr);
    CSymbolObj* component = FindComponent(*placed);
    ASSERT_NE(component, nullptr);
    // The panel shows the selected object, so the component found inside the placed symbol is
    // selected and not the placed symbol itself.
    Select({component});

    Open(PanelId::Parameters);
    auto& grid = static_cast<CPropListPage*>(panel)->Grid();
    panel->UpdateFromSelection();
    ASSERT_EQ(grid.Rows().size(), 6U);
    // The group row is the one top-level item and the other five rows are its children, while
    // Rows() counts all six. Row 0 is thus the group, and speed is row 1.
    EXPECT_EQ(grid.topLevelItemCount(), 1);
    EXPECT_EQ(grid.topLevelItem(0)->childCount(), 5);
    EXPECT_EQ(grid.ShownText(5), "#ff7abaff");

    auto* speed = qobject_cast<QSpinBox*>(grid.Editor(1));
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->singleStep(), 5);
    // The spin box clamps 150 to its maximum, so 100 is what reaches the component.
    speed->setValue(150);
    EXPECT_EQ(component->GetParameterValues()->Get("speed").ToInt(), 100);
    EXPECT_EQ(UndoText(), "Change property for " + component->GetDisplayName());
    auto* title = qobject_cast<QLineEdit*>(grid.Editor(3));
    ASSERT_NE(title, nullptr);
    title->setText("Hello");
    // QLineEdit::setText does not send editingFinished, so it is emitted here to commit the text.
    emit title->editingFinished();
    grid.SetRowValue(2, 2.5);
    grid.SetRowValue(4, true);
    // 0x80102030 does not fit a signed int and wraps to -2146426832, the number that the exported
    // movie is expected to trace.
    grid.SetRowValue(5, static_cast<int>(0x80102030));
    // The apply-before script ran with the tuned speed.
    EXPECT_EQ(component->GetParameterValues()->Get("doubled").ToInt(), 200);

    // Covers all values at once, in the order of the trace calls. The final 200 is twice the
    // clamped speed of 100.
    EXPECT_EQ(ExportAndPlay(Movie()), u"100|2.5|Hello|true|%1|200"_qs.arg(static_cast<int>(0x80102030)));
}

TEST_F(AuthorComponentTest, ClearAllWaitsForOkAndAFailedImportIsReported)
{
    ComponentAuthoring authoring = ReadComponentAuthoring(*gauge);
    authoring.rows = {{.name = "speed", .type = "Int", .control = "edit"}};
    ApplyComponentAuthoring(*gauge, authoring);
    gauge->GetParameterValues()->SetProperty("speed", 7);
    {
        CAuthorComponentDialog dialog(*gauge);
        dialog.Parameters().Load();
        // Both buttons change just the dialog's copy. After reject, the symbol must still have its
        // one parameter and the value 7.
        dialog.Parameters().findChild<QPushButton*>("clearAll")->click();
        dialog.Parameters().findChild<QPushButton*>("clearValues")->click();
        EXPECT_TRUE(dialog.Parameters().Rows().empty());
        const size_t shown = Recorded().messages.size();
        EXPECT_FALSE(dialog.Parameters().ImportParameters(folder.filePath("missing.xml")));
        EXPECT_FALSE(dialog.Parameters().ExportParameters(folder.filePath("no/such/folder.xml"), true));
        // Reading a missing file and writing into a folder that does not exist each have to show
        // one message, hence the count of two.
        EXPECT_EQ(Recorded().messages.size(), shown + 2);
        dialog.reject();
    }
    EXPECT_EQ(gauge->GetParameterValues()->Get("speed").ToInt(), 7);
    EXPECT_EQ(gauge->GetComponent().parameters.size(), 1U);

    CAuthorComponentDialog dialog(*gauge);
    dialog.Parameters().Load();
    // Clears the values but not the rows: after OK, speed reads 0 while its definition is still
    // there.
    dialog.Parameters().ClearValues();
    dialog.Button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(gauge->GetParameterValues()->Get("speed").ToInt(), 0);
    EXPECT_EQ(gauge->GetComponent().parameters.size(), 1U);
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

// Here the scene itself carries the parameters, not a symbol in it. The placed symbol must
// therefore have them directly, together with the 30 set before saving, and no search below it is
// needed.
TEST_F(AuthorComponentTest, AMovieWhoseSceneWasAuthoredDropsAsThatComponent)
{
    CSceneObj& scene = *source.GetDocObj()->GetCurrentScene();
    AddNamed<CGraphicObj>(*gauge, "face")->GetShapeCore().AddShape().AddRectangle({0, 0, 200, 200}, {});
    ComponentAuthoring authoring = ReadComponentAuthoring(scene);
    authoring.rows = {{.name = "speed", .type = "Int", .control = "spin", .controlParams = "0;100"}};
    ApplyComponentAuthoring(scene, authoring);
    scene.GetParameterValues()->SetProperty("speed", 30);
    ASSERT_TRUE(source.OnSaveDocument(folder.filePath("Dial.zvo")));

    Open(PanelId::Components);
    CComponentsTree* tree = GetComponentsTree();
    ASSERT_NE(tree, nullptr);
    tree->Reload();
    const std::unique_ptr<QMimeData> drag = tree->MakeDragData(tree->GetNextItemInTree(nullptr));
    ASSERT_NE(drag, nullptr);
    // Dropped without a position, unlike in the first test.
    CSymbolObj* placed = DropComponent(Movie(), *drag, std::nullopt);
    ASSERT_NE(placed, nullptr);
    ASSERT_TRUE(placed->HasParameters());
    EXPECT_EQ(placed->GetParameterValues()->Get("speed").ToInt(), 30);
    ASSERT_TRUE(placed->SetScriptText("onSelfEvent (load) { trace(parameters.speed); }"));

    EXPECT_EQ(ExportAndPlay(Movie()), "30");
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

// Walks the tree in display order: null asks for the first item, and each item then leads to the
// next. The indent shows only whether an item has a parent, so Dark, which lies within Skins, gets
// the same two spaces as Skins.
QStringList Labels(const CComponentsTree& tree)
{
    QStringList labels;
    for (const QTreeWidgetItem* item = tree.GetNextItemInTree(nullptr); item; item = tree.GetNextItemInTree(item))
        labels.append(QString(item->parent() ? u"  "_qs : QString()) + item->text(0));
    return labels;
}

TEST_F(AuthorComponentTest, TreesShowTheirFoldersAndKeepTheirOwnEntries)
{
    for (const QString& name : {u"Video Players/Plain.zvo"_qs, u"Video Players/Skins/Dark.zvo"_qs, u"Other/Knob.zvo"_qs,
                                u"Top.zvo"_qs, u"notes.txt"_qs}) {
        QDir(folder.path()).mkpath(QFileInfo(folder.filePath(name)).path());
        // The text file is written as plain bytes and must not appear in the tree, while the
        // others are saved as real documents.
        ASSERT_TRUE(name.endsWith(u".txt") ? bool(WriteFileAtomically(folder.filePath(name), "x"))
                                           : source.OnSaveDocument(folder.filePath(name)));
    }
    CComponentsTree all;
    all.RefreshNow();
    // Folders come before components on each level, and each group is in alphabetical order.
    EXPECT_EQ(Labels(all), (QStringList{"Other", "  Knob", "Video Players", "  Skins", "  Dark", "  Plain", "Top"}));

    CComponentsTree players;
    players.SetAddNone(true);
    players.AddIncludedFolder(GetPlayersSubfolder());
    players.RefreshNow();
    // An included folder limits the tree to that folder, and the added None entry comes first.
    EXPECT_EQ(Labels(players), (QStringList{"None", "Video Players", "  Skins", "  Dark", "  Plain"}));

    // Filling the other tree again leaves this one's loaded component and its drag intact.
    QTreeWidgetItem* top = all.GetNextItemInTree(nullptr);
    while (top && top->text(0) != "Top")
        top = all.GetNextItemInTree(top);
    const std::unique_ptr<QMimeData> drag = all.MakeDragData(top);
    ASSERT_NE(drag, nullptr);
    // The first item is the folder Other, and a folder cannot be dragged.
    EXPECT_EQ(all.MakeDragData(all.GetNextItemInTree(nullptr)), nullptr);
    players.Reload();
    EXPECT_NE(CComponentsTree::ReadDragData(*drag), nullptr);
    // The drag refers to a component loaded by this tree. Reloading the tree drops that component,
    // so the drag must then read as null instead of pointing to something gone.
    all.Reload();
    EXPECT_EQ(CComponentsTree::ReadDragData(*drag), nullptr);

    // Folding the others about a deep folder leaves the folders above it open.
    const auto find = [&all](const QString& label) {
        QTreeWidgetItem* item = all.GetNextItemInTree(nullptr);
        while (item && item->text(0) != label)
            item = all.GetNextItemInTree(item);
        return item;
    };
    all.RunFoldCommand(kTreeExpandAll, nullptr);
    // Closed first, so that the check further down proves that the command opens the folder it is
    // called for.
    find("Skins")->setExpanded(false);
    ASSERT_TRUE(all.RunFoldCommand(kTreeCollapseOthers, find("Skins")));
    EXPECT_TRUE(find("Video Players")->isExpanded());
    EXPECT_TRUE(find("Skins")->isExpanded());
    EXPECT_FALSE(find("Other")->isExpanded());
    // The counterpart: the other folders open and the one named is closed.
    ASSERT_TRUE(all.RunFoldCommand(kTreeExpandOthers, find("Skins")));
    EXPECT_TRUE(find("Other")->isExpanded());
    EXPECT_FALSE(find("Skins")->isExpanded());
    all.RunFoldCommand(kTreeCollapseAll, nullptr);

    // The folders that the user opened open again after a reload.
    constexpr int kSettingsId = 9172;
    // The first call ties the tree to the settings id before a folder is opened. Reloading leaves
    // the folder closed, as the assertion confirms, so the second call is what opens it again.
    all.RestoreExpansionStates(kSettingsId, true);
    all.GetNextItemInTree(nullptr)->setExpanded(true);
    all.Reload();
    ASSERT_FALSE(all.GetNextItemInTree(nullptr)->isExpanded());
    all.RestoreExpansionStates(kSettingsId, true);
    EXPECT_TRUE(all.GetNextItemInTree(nullptr)->isExpanded());
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

TEST_F(AuthorComponentTest, TheSheetOpensWhereItWasLeft)
{
    QRect left;
    // Each call makes a new dialog, so a geometry that returns must have been kept outside the
    // dialog object. The action is registered before DoModal, which does not return until the
    // dialog is closed by reject.
    const auto open = [this](const std::function<void(CAuthorComponentDialog&)>& act) {
        CAuthorComponentDialog dialog(*gauge);
        WhenOpened<CAuthorComponentDialog>([&act](CAuthorComponentDialog& shown) {
            act(shown);
            shown.reject();
        });
        dialog.DoModal();
    };
    open([&left](CAuthorComponentDialog& shown) {
        shown.setGeometry(120, 90, 640, 360);
        // Read back instead of repeating the numbers, since the window may adjust the size it is
        // given.
        left = shown.geometry();
    });
    // The second round shows that opening and closing without a change does not shift the
    // remembered geometry.
    for (int again = 0; again < 2; ++again)
        open([&left](CAuthorComponentDialog& shown) { EXPECT_EQ(shown.geometry(), left); });
}

} // namespace
} // namespace zanvo
