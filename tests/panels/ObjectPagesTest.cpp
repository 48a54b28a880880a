/*
 * Drives the properties panel through its visible controls and checks the page it shows, the model
 * behind it and the undo list. The fixture opens the panel before each test body, so a test begins
 * with the scene's own page, then selects objects or works the controls by their labels. Several
 * tests also change the model directly and call RefreshPanels, or select again, before they read a
 * control. Undo counts show how many steps an action recorded, and dialogs and menus are answered
 * by handlers registered before the action that opens them.
 */
#include "geometry/WebSafe.h"
#include "model/document/Templates.h"
#include "model/storage/ProjectFile.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/SymbolEditor.h"
#include "panels/PanelFixture.h"
#include "panels/layout/LayoutPage.h"
#include "panels/pages/MoviePropertiesDialog.h"
#include "panels/pages/ObjectPage.h"
#include "panels/pages/SpritePrefsPage.h"
#include "platform/FileSpec.h"
#include "stage/commands/ModifyCommandIds.h"

#include <QApplication>
#include <QLineEdit>

namespace zanvo {
namespace {

class ObjectPages : public PanelFixture {
protected:
    ObjectPages() { Open(PanelId::Properties); }

    // The cast is unchecked and holds only while panel is the properties panel. After Open with
    // another panel id this must not be called.
    QString PageTitle() const { return static_cast<CObjectPage*>(panel)->CurrentPage()->GetPageTitle(); }

    CButtonObj* AddButton(const QString& name)
    {
        auto* button = AddNamed<CButtonObj>(Scene(), name);
        button->CreateStates();
        return button;
    }
};

// With nothing selected the scene itself is edited, so its page shows and Target is off. Each
// selection then swaps in the page for the kind of object.
TEST_F(ObjectPages, ThePageFollowsTheSelectionAndTheLink)
{
    EXPECT_EQ(PageTitle(), "Scene");
    EXPECT_FALSE(Find("Target")->isEnabled());
    Select({AddNamed(Scene(), "group")});
    EXPECT_EQ(PageTitle(), "Group");
    Select({AddNamed<CSpriteObj>(Scene(), "clip")});
    EXPECT_EQ(PageTitle(), "Movie Clip");

    // The instance takes the page of what it links to: a link to a button shows the Button page,
    // with the master's name in the link label. Target is hidden and the over state cannot be
    // changed here, but the instance still takes a name of its own.
    AddNamed<CButtonObj>(Library(), "master")->CreateStates();
    Select({AddInstance(Scene(), "master")});
    EXPECT_EQ(PageTitle(), "Button");
    EXPECT_TRUE(Find<QLabel>("link")->text().contains("master"));
    EXPECT_FALSE(Find("Target")->isVisible());
    EXPECT_FALSE(Find("Has separate over state")->isEnabled());
    Enter("name", "first");
    EXPECT_EQ(Movie().GetCurrentSymbol()->GetName(), "first");
}

TEST_F(ObjectPages, AKeptPageReloadsOnlyWhenAskedAndTakesTheFocus)
{
    auto* page = static_cast<CObjectPage*>(panel);
    Select({AddNamed(Scene(), "a")});
    // Renaming the model directly leaves the field behind. The same page stays for the same
    // object, so passing false keeps the old text "a", and passing true reads "renamed".
    Movie().GetCurrentSymbol()->SetName("renamed");
    page->ShowPageForSelection(false);
    EXPECT_EQ(Find<QLineEdit>("name")->text(), "a");
    page->ShowPageForSelection(true);
    EXPECT_EQ(Find<QLineEdit>("name")->text(), "renamed");

    // Qt reports a focus widget for the application only while one of its windows is active, hence
    // the activation first. Focus given to the panel must end on a widget inside the current page.
    panel->window()->activateWindow();
    panel->setFocus();
    EXPECT_TRUE(page->CurrentPage()->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(ObjectPages, ASymbolEditorHasAClipPageOfItsOwn)
{
    auto* page = static_cast<CObjectPage*>(panel);
    auto* master = AddNamed<CSpriteObj>(Library(), "master");
    Select({AddNamed<CSpriteObj>(Scene(), "clip")});
    // Kept for the comparison at the end: both pages are titled "Movie Clip", so the title cannot
    // tell them apart and the pointers have to.
    const CSubDlg* ofClip = page->CurrentPage();
    ASSERT_TRUE(Movie().OpenInSymbolEditor(*master));
    // With nothing selected inside it, the editor itself is edited.
    Movie().GetSymbolEditor()->DeselectAll();
    workspace.RefreshPanels();
    ASSERT_TRUE(PanelContext::GetEditedObject()->IsSymbolEditor());
    EXPECT_EQ(PageTitle(), "Movie Clip");
    EXPECT_NE(page->CurrentPage(), ofClip);
}

// Goes through the conditions one at a time: a group without a script is refused, a press handler
// allows the setting, read-only properties refuse it again, and so does being an instance of a
// library group.
TEST_F(ObjectPages, OnlyAnUnlockedGroupOfItsOwnThatTakesTheMouseTracksAsMenu)
{
    CSymbolObj* group = AddNamed(Scene(), "group");
    Select({group});
    EXPECT_FALSE(Find("Track as menu")->isEnabled());
    ASSERT_TRUE(group->SetScriptText("on (press) { stop(); }"));
    workspace.RefreshPanels();
    ASSERT_TRUE(Find("Track as menu")->isEnabled());
    Click("Track as menu");
    EXPECT_TRUE(group->GetTrackAsMenu());
    EXPECT_EQ(UndoText(), "Changes to group");
    group->SetReadOnlyProperties(true);
    workspace.RefreshPanels();
    EXPECT_FALSE(Find("Track as menu")->isEnabled());

    // The handler sits on the master in the library. The instance shows the Group page too, yet
    // the setting stays off, because the group is not its own.
    ASSERT_TRUE(AddNamed(Library(), "menu")->SetScriptText("on (press) { stop(); }"));
    Select({AddInstance(Scene(), "menu")});
    EXPECT_EQ(PageTitle(), "Group");
    EXPECT_FALSE(Find("Track as menu")->isEnabled());
}

// The three shapes are an unnamed one, "b" and one with read-only properties. Target is off at
// first because the first, current object has no name.
TEST_F(ObjectPages, NameAndTargetReachEveryUnlockedObjectInOneStep)
{
    Select({AddRectangle(""), AddRectangle("b"), AddRectangle("locked")});
    Child(2).SetReadOnlyProperties(true);
    EXPECT_FALSE(Find("Target")->isEnabled());
    // TypeInto changes the text without committing it, and Target already follows what is typed.
    // Return then stores the name.
    TypeInto(Find("name"), " ball ");
    EXPECT_TRUE(Find("Target")->isEnabled());
    QTest::keyClick(Find("name"), Qt::Key_Return);
    // The blanks around the name are dropped. The first object becomes "ball", the second gets
    // "Copy_of_ball" so that the names stay distinct, and the locked one keeps its own.
    EXPECT_EQ(NamesOf(Scene().Symbols()), "ball Copy_of_ball locked");
    Click("Target");
    EXPECT_TRUE(Child(0).IsTargetable() && Child(1).IsTargetable() && !Child(2).IsTargetable());
    EXPECT_EQ(UndoText(), "Changes to ball");
    // One step for the name and one for Target, although each changed two objects.
    EXPECT_EQ(UndoCount(), 2);
}

TEST_F(ObjectPages, ANameOfBlanksIsNoNameAndOffersNoTarget)
{
    Select({AddRectangle("a")});
    EXPECT_TRUE(Find("Target")->isEnabled());
    // Three blanks count as an empty name: Target goes off while they are typed, and Return
    // removes the name "a" instead of storing blanks.
    TypeInto(Find("name"), "   ");
    EXPECT_FALSE(Find("Target")->isEnabled());
    QTest::keyClick(Find("name"), Qt::Key_Return);
    EXPECT_FALSE(Child(0).HasName());
    EXPECT_FALSE(Find("Target")->isEnabled());
}

TEST_F(ObjectPages, AnObjectLockedWhereItStandsKeepsItsNameButBecomesATarget)
{
    Select({AddRectangle("a")});
    // The lock is on the scene's children and not in the object's own properties. It blocks the
    // name, but the object still takes Target, unlike the object with read-only properties of its
    // own above.
    Scene().SetReadOnlyChildren(true);
    Select({&Child(0)});
    EXPECT_FALSE(Find("name")->isEnabled());
    Click("Target");
    EXPECT_TRUE(Child(0).IsTargetable());
    EXPECT_EQ(Child(0).GetName(), "a");
    EXPECT_EQ(UndoText(), "Changes to a");
}

TEST_F(ObjectPages, TheLibraryButtonOffersTheLibraryMenuOfTheMainWindow)
{
    Select({AddRectangle("a")});
    QStringList shown;
    WhenOpened<QMenu>([&shown](QMenu& menu) {
        for (QAction* item : menu.actions()) {
            // Each entry goes into the list before those of its submenu, one level deep.
            // Ampersands are removed because they mark shortcut keys and are not part of the
            // visible text.
            shown << item->text().remove(u'&');
            for (QAction* inner : item->menu() ? item->menu()->actions() : QList<QAction*>())
                shown << inner->text().remove(u'&');
        }
        menu.close();
    });
    Click("library");
    EXPECT_EQ(shown.join(u'|'), "Library|Add to Library...");
}

TEST_F(ObjectPages, ButtonsAndClipsKeepTheSettingsThatWereNotTouched)
{
    // A rectangle is selected along with three buttons. The button page must apply to the unlocked
    // buttons and leave the rest alone.
    Select({AddButton("a"), AddButton("b"), AddButton("locked"), AddRectangle("other")});
    Child<CButtonObj>(1).SetAutoOverState(false);
    Child(2).SetReadOnlyProperties(true);
    workspace.RefreshPanels();
    Click("Use bounding box");
    EXPECT_TRUE(Child<CButtonObj>(0).GetUseBoundingBox() && Child<CButtonObj>(1).GetUseBoundingBox());
    EXPECT_FALSE(Child<CButtonObj>(2).GetUseBoundingBox());
    // The two buttons differ in their over state: the first has one child, the second, with the
    // automatic over state off, has two. Setting the bounding box for both must not make them
    // alike.
    EXPECT_EQ(Child(0).GetChildCount(), 1);
    EXPECT_EQ(Child(1).GetChildCount(), 2);
    // A hit state of its own replaces the bounding box as the area that reacts, so that control
    // disappears. Each of the two clicks recorded one step.
    Click("Has separate hit state");
    EXPECT_FALSE(Find("Use bounding box")->isVisible());
    EXPECT_EQ(UndoCount(), 2);

    auto* first = AddNamed<CSpriteObj>(Scene(), "c");
    auto* second = AddNamed<CSpriteObj>(Scene(), "d");
    // The second clip starts as an icon and masked, the first as neither. The choice of display
    // replaces the icon for both, while the mask, which was not touched, stays different.
    second->SetShowAsIcon(true);
    second->SetMasked(true);
    Select({first, second});
    Choose("Display when closed:", 2);
    EXPECT_TRUE(first->GetShowFirstFrame() && second->GetShowFirstFrame() && !second->GetShowAsIcon());
    EXPECT_TRUE(second->IsMasked() && !first->IsMasked());
    EXPECT_FALSE(Find("Checkerboard pattern")->isEnabled());
}

TEST_F(ObjectPages, ABackgroundSceneKeepsNoStaleSettings)
{
    Click("Stop playing at end");
    Enter("Overlap next scene by:", "5");
    Choose("On Click:", 1);
    Click("Use as background");
    Click("Label scene");
    // Compares the whole structure, so the stop, overlap and click settings made before must be
    // back at their defaults, while the label, set after the background, is kept.
    EXPECT_EQ(Scene().GetOptions(), (SceneOptions{.labelScene = true, .background = true}));
    EXPECT_FALSE(Find("Stop playing at end")->isEnabled());
    EXPECT_EQ(TextOf("Overlap next scene by:"), "0");
}

TEST_F(ObjectPages, AnOverlapWithAFractionIsRefused)
{
    Enter("Overlap next scene by:", "3");
    // The fraction is refused with a message, the earlier 3 stays, and no second undo step is
    // recorded.
    Enter("Overlap next scene by:", "4.5");
    EXPECT_EQ(Recorded().LastText(), "Please enter an integer.");
    EXPECT_EQ(Scene().GetOptions().overlap, 3);
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(ObjectPages, ALinkStaysChosenUntilItHasAnAddress)
{
    // Choosing a link without an address changes nothing in the movie, so no step is recorded. The
    // page keeps the choice, which lets the address be entered next.
    Choose("On Click:", 2);
    EXPECT_EQ(UndoCount(), 0);
    Enter("URL:", "http://example.org");
    Choose("Target frame:", 1);
    EXPECT_EQ(Scene().GetOptions().clickLinkFrame, "_blank");
    Choose("On Click:", 0);
    // Going back to the first choice also clears the address and the frame: the options equal a
    // fresh SceneOptions.
    EXPECT_EQ(Scene().GetOptions(), SceneOptions());
    EXPECT_FALSE(Find("URL:")->isEnabled());
}

TEST_F(ObjectPages, MoviePropertiesAreOneStepOrNone)
{
    Movie().SetMovieSize(800, 600);
    // Accepting the dialog unchanged must record nothing. The handler has to be set first, since
    // the click opens the dialog.
    WhenOpened<CXDialog>(&CXDialog::accept);
    Click("Movie Properties...");
    EXPECT_EQ(UndoCount(), 0);

    WhenOpened<CXDialog>([](CXDialog& dialog) {
        // The lock takes the proportions 800 to 600, so a width of 400 gives a height of 400 * 600
        // / 800 = 300. The frame rate of 900 is stored as 255.
        ControlOf<QAbstractButton>(dialog, "lock")->click();
        TypeInto(ControlOf(dialog, "Width:"), "400");
        EXPECT_EQ(ControlOf<NumberEdit>(dialog, "Height:")->text(), "300");
        TypeInto(ControlOf(dialog, "Frame Rate:"), "900");
        dialog.accept();
    });
    RunCommand(ID_MOVIE_PROPERTIES);
    EXPECT_EQ(Movie().GetMovieSize(), CDoublePoint(400, 300));
    EXPECT_EQ(Movie().GetFrameRate(), 255);
    EXPECT_TRUE(Movie().IsAspectLocked());
    EXPECT_EQ(UndoText(), "Change Movie settings");
    // Size, frame rate and lock together make a single step.
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(ObjectPages, ALockedSideFollowsToHundredthsAndANonNumberCountsAsZero)
{
    Movie().SetMovieSize(800, 600);
    WhenOpened<CXDialog>([](CXDialog& dialog) {
        auto* width = ControlOf<NumberEdit>(dialog, "Width:");
        auto* height = ControlOf<NumberEdit>(dialog, "Height:");
        ControlOf<QAbstractButton>(dialog, "lock")->click();
        // At 4 to 3, 401 gives 300.75, and 400.003 gives 300.00225, shown as 300 after rounding to
        // hundredths. Text that is no number gives 0 for the other side.
        for (const auto& [typed, shown] : {std::pair{"401", "300.75"}, {"400.003", "300"}, {"abc", "0"}}) {
            TypeInto(width, typed);
            EXPECT_EQ(height->text(), shown) << typed;
        }
        // Switching the lock on again takes the proportions shown then.
        ControlOf<QAbstractButton>(dialog, "lock")->click();
        // With the lock off the sides are independent. Locking again at 500 by 100 sets 5 to 1, so
        // a height of 50 gives a width of 250.
        TypeInto(width, "500");
        TypeInto(height, "100");
        ControlOf<QAbstractButton>(dialog, "lock")->click();
        TypeInto(height, "50");
        EXPECT_EQ(width->text(), "250");
        dialog.reject();
    });
    RunCommand(ID_MOVIE_PROPERTIES);
    EXPECT_EQ(Movie().GetMovieSize(), CDoublePoint(800, 600));
    EXPECT_EQ(UndoCount(), 0);

    // A side beyond the largest is limited when its field is left, and the other follows the size taken.
    WhenOpened<CXDialog>([](CXDialog& dialog) {
        ControlOf<QAbstractButton>(dialog, "lock")->click();
        TypeInto(ControlOf(dialog, "Width:"), "5000");
        // While typing, the height follows the unlimited width: 5000 * 3 / 4 = 3750. After Return
        // the width is 3277 and the height 3277 * 3 / 4 = 2457.75. Nothing calls accept here, so
        // Return alone stores the size.
        EXPECT_EQ(ControlOf<NumberEdit>(dialog, "Height:")->text(), "3750");
        QTest::keyClick(ControlOf(dialog, "Width:"), Qt::Key_Return);
    });
    RunCommand(ID_MOVIE_PROPERTIES);
    EXPECT_EQ(Movie().GetMovieSize(), CDoublePoint(3277, 2457.75));
}

TEST_F(ObjectPages, EditingPreferencesAreStoredOnOk)
{
    CXDialog dialog("Preferences");
    dialog.AddWidget(new CSpritePrefsPage);
    ShowActive(dialog);
    for (const char* name : {"every", "Tools stay selected after use", "Convert colors to nearest web-safe color"})
        ControlOf<QAbstractButton>(dialog, name)->click();
    // An interval of 0 minutes is refused: accept leaves the dialog open and stores none of the
    // options, not even the valid web-safe one. With 12 the same dialog stores them together.
    TypeInto(ControlOf(dialog, "minutes"), "0");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(GetOptionForceWebSafe());
    TypeInto(ControlOf(dialog, "minutes"), "12");
    dialog.accept();
    EXPECT_EQ(kOptionAutoSave.Get(), 12);
    EXPECT_TRUE(GetOptionForceWebSafe() && workspace.KeepsTool());
}

TEST_F(ObjectPages, TheChangeLogHoldsTheMovie)
{
    kOptionAlwaysSaveLog.Set(true);
    Select({AddRectangle("logged")});
    Click("Target");
    CDocObj logged;
    // The log is an ordinary project file, so it loads into a second document. The first child
    // there is the scene, and its children must include the rectangle changed just before.
    ASSERT_TRUE(LoadProjectFile(logged, CFileSpec(CFileSpec::Location::UserDataFolder).GetFolder() + "log.zvo"));
    EXPECT_EQ(NamesOf(logged.GetFirstChild()->ChildrenOf()), "logged");
}

TEST_F(ObjectPages, TheLayoutPanelNamesTheTimelineAndSetsTheZoom)
{
    // Replaces the properties panel opened by the constructor, and panel now points to the layout
    // panel.
    Open(PanelId::Layout);
    EXPECT_EQ(panel->GetPanelTitle(), "Layout: " + Scene().GetName());
    WillChooseFromMenu("150%");
    Click("zoom");
    EXPECT_DOUBLE_EQ(workspace.GetStageView()->GetZoomFactor(), 1.5);
    // The label changes later, from the event loop, so it is waited for, while the zoom factor is
    // right at once.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Find<QAbstractButton>("zoom")->text() == "150%"; }));
    // ZoomText takes a factor, not a percentage: 150 gives 15000, written without the percent
    // sign, and 2000, which would be 200000 percent, gives dashes.
    EXPECT_EQ(ZoomText(150), "15000");
    EXPECT_EQ(ZoomText(2000), "------%");
}

} // namespace
} // namespace zanvo
