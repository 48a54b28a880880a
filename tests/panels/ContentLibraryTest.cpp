/*
 * Exercises the content panel's tree, which lists either the library or what the movie uses,
 * together with the editing, dragging, deleting and reloading that start from it. A test usually
 * fills the document, opens the panel, selects a row by its object and runs an action, then checks
 * the objects, the rows and the undo history. Dialogs and questions are answered in advance,
 * through WhenOpened or Recorded().WillAnswer, because the action returns after they have closed.
 * Rows follow the document when the tree is refreshed or updated, so tests do that, or let pending
 * events run, before they read them.
 */
#include "effects/EffectKinds.h"
#include "framework/commands/EditCommandIds.h"
#include "framework/controls/MenuButton.h"
#include "images/BitsCore.h"
#include "images/ImageObj.h"
#include "media/MediaContentObj.h"
#include "media/MediaCore.h"
#include "media/MediaStreamObj.h"
#include "media/MediaTools.h"
#include "model/editing/ShapeStyleEdit.h"
#include "model/library/StyleItems.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/SpriteObj.h"
#include "panels/PanelFixture.h"
#include "panels/color/ColorPickerDialog.h"
#include "panels/library/ContentTree.h"
#include "panels/library/LibraryDialogs.h"
#include "panels/library/LibraryEditing.h"
#include "panels/library/ObjectAttributesDialog.h"
#include "shapes/FillStyle.h"
#include "stage/commands/FileCommandIds.h"
#include "text/fonts/FontStyle.h"
#include "text/fonts/LibFontObj.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace zanvo {
namespace {

class ContentLibrary : public PanelFixture {
protected:
    // Has to run before anything uses tree, which is null until then. The refresh gives rows to
    // what the test has already put into the document.
    void OpenPanel()
    {
        Open(PanelId::Content);
        tree = panel->findChild<CContentTree*>();
        tree->RefreshNow();
    }

    // A clip in the library that holds one rectangle.
    CSpriteObj* AddSkySymbol()
    {
        auto* sky = AddNamed<CSpriteObj>(Library(), "sky");
        auto* shape = AddNamed<CGraphicObj>(*sky, "cloud");
        CShapeWithStyle& layer = shape->GetShapeCore().AddShape();
        // fill0 takes what AddSolidFill returns, so the fill is added to the same layer that draws
        // the rectangle.
        layer.AddRectangle({0, 0, 400, 200}, {.fill0 = layer.Fills().AddSolidFill({0, 0, 255})});
        return sky;
    }

    // Folders and their items; selected rows are starred.
    QString Rows()
    {
        tree->RefreshNow();
        QStringList rows;
        // An item without a parent is a folder and gets a slash, so a library with the selected
        // clip sky reads "/Movie Clips sky*". Names are joined by single spaces, and a name that
        // contains spaces runs into its neighbours.
        for (const auto* item = tree->GetNextItemInTree(nullptr); item; item = tree->GetNextItemInTree(item))
            rows << (item->parent() ? "" : "/") + item->text(0) + (item->isSelected() ? "*" : "");
        return rows.join(u' ');
    }

    // Refreshes first, so that an object added since the last refresh has a row to find. Whatever
    // was selected before is deselected.
    void SelectRow(const CZanvoObj& object)
    {
        tree->RefreshNow();
        tree->SelectOnlyItem(tree->FindItem(&object));
    }

    // A library picture read from a blue PNG of 4 x 2 pixels at the path.
    CImageObj* AddPictureItem(const QString& path)
    {
        // Gives null when the picture cannot be written or read back, so callers assert the result
        // before they use it.
        QImage picture(4, 2, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        if (!picture.save(path))
            return nullptr;
        auto image = std::make_unique<CImageObj>();
        if (!image->LoadFromFile(path, 0))
            return nullptr;
        // The library takes ownership; the pointer returned is for looking at the item, not for
        // deleting it.
        return dynamic_cast<CImageObj*>(Movie().AddToLibrary(std::move(image)));
    }

    // Found among the panel's children, so it belongs to the panel and is not deleted here.
    CContentTree* tree = nullptr;
};

// Each import button offers every kind of file that the File menu imports to the same place.
TEST_F(ContentLibrary, TheImportButtonsOfferEveryKindOfFile)
{
    OpenPanel();
    const std::pair<QString, std::vector<CommandId>> buttons[] = {
        {"Import a file onto the stage",
         {ID_IMPORT_SOUND, ID_IMPORT_VIDEO, ID_IMPORT_IMAGE, ID_IMPORT_ANIMATION, ID_IMPORT_VECTOR, ID_IMPORT_TEXT}},
        {"Import a file into the library",
         {ID_IMPORT_SOUND_TO_LIBRARY, ID_IMPORT_VIDEO_TO_LIBRARY, ID_IMPORT_IMAGE_TO_LIBRARY,
          ID_IMPORT_ANIMATION_TO_LIBRARY, ID_IMPORT_VECTOR_TO_LIBRARY, ID_IMPORT_TEXT_TO_LIBRARY}},
    };
    for (const auto& [tip, expected] : buttons) {
        // findChild searches by object name, so the text of the tip has to be the button's object
        // name too.
        auto* button = panel->findChild<CMenuButton*>(tip);
        ASSERT_NE(button, nullptr) << tip.toStdString();
        std::vector<CommandId> offered;
        for (const QAction* item : button->Menu().actions())
            offered.push_back(CommandOf(item));
        // Comparing whole vectors checks the order of the menu as well as its contents.
        EXPECT_EQ(offered, expected) << tip.toStdString();
    }
}

TEST_F(ContentLibrary, ItShowsTheLibraryOrTheMovieInFolders)
{
    AddSkySymbol();
    Movie().MakeColorItem(std::make_shared<CSolidColor>(CColor(255, 0, 0)), "red");
    CGraphicObj* box = AddRectangle("box");
    OpenPanel();
    // The clip was added before the colour, yet the colour's folder comes first: the folders have
    // an order of their own, apart from the order of the library.
    EXPECT_EQ(Rows(), "/Color Resources red /Movie Clips sky");
    // Library items show what they look like.
    const QImage red = tree->FindItem(Library().GetChildAt(1))->icon(0).pixmap(16, 16).toImage();
    ASSERT_FALSE(red.isNull());
    // Pixel (8, 8) is in the middle of a 16 by 16 icon, clear of any frame round the edge. The
    // later icon checks use the same point.
    EXPECT_EQ(red.pixelColor(8, 8), QColor(255, 0, 0));
    EXPECT_FALSE(tree->FindItem(Library().GetChildAt(0))->icon(0).isNull());

    // The movie lists what its shapes fill with, each colour once, by its library name or by the first shape.
    CGraphicObj* lid = AddRectangle("lid");
    CGraphicObj* tag = AddRectangle("tag");
    auto* shared = dynamic_cast<CFillSolid*>(box->GetShapeCore().GetFirstFillStyle());
    ASSERT_NE(shared, nullptr);
    // lid gets the very colour object that box fills with, so both count as one colour, listed as
    // [box] after the first shape. tag fills through the library name and is listed as red.
    lid->GetShapeCore().GetLayers().front()->Fills().Set(1, std::make_unique<CFillSolid>(shared->GetColorHandle()));
    tag->GetShapeCore().GetFirstFillStyle()->SetLinkName("red");
    // Of the panel's radio buttons the first shows the movie and the last the library; the other
    // tests rely on this order too.
    auto* movieMode = panel->findChildren<QRadioButton*>().front();
    movieMode->click();
    EXPECT_FALSE(tree->IsLibraryMode());
    EXPECT_EQ(Rows(), "/Color Resources [box] red /Scenes Scene_1 /Shapes box lid tag");
    EXPECT_EQ(panel->findChild<QPushButton*>()->text(), "Add copy to stage");
}

// Symbols that share symbols in turn are walked once each, and one that shows itself ends the walk.
TEST_F(ContentLibrary, TheMovieListsEachSymbolOnceHoweverOftenItIsShown)
{
    // Each level shows the next one twice, so 2 to the power 23, over eight million, paths lead
    // from level00 to level23. A walk that followed every path would take far too long to finish.
    constexpr int kLevels = 24;
    // Pads the number to two digits, as in level07, so all names have the same length.
    const auto level = [](int number) { return QString("level%1").arg(number, 2, 10, QChar(u'0')); };
    std::vector<CSpriteObj*> levels;
    for (int number = 0; number < kLevels; ++number)
        levels.push_back(AddNamed<CSpriteObj>(Library(), level(number)));
    for (int number = 0; number + 1 < kLevels; ++number) {
        AddInstance(*levels[number], level(number + 1));
        AddInstance(*levels[number], level(number + 1));
    }
    // Sits at the very bottom, so its row proves that the walk got through all the levels, and its
    // single listing that it got there once.
    AddNamed<CGraphicObj>(*levels.back(), "dot");
    // The clip contains an instance of itself, which would keep a walk without a memory of visited
    // symbols going for ever.
    AddInstance(*AddNamed<CSpriteObj>(Library(), "loop"), "loop");
    AddInstance(Scene(), level(0));
    AddInstance(Scene(), "loop");
    OpenPanel();
    panel->findChildren<QRadioButton*>().front()->click();
    QStringList clips;
    for (int number = 0; number < kLevels; ++number)
        clips << level(number);
    EXPECT_EQ(Rows(), "/Scenes Scene_1 /Shapes dot /Movie Clips " + clips.join(u' ') + " loop");
}

TEST_F(ContentLibrary, ACopyThatHoldsTheEditedSymbolStaysOutOfIt)
{
    CSpriteObj* sky = AddSkySymbol();
    auto* group = AddNamed<CSpriteObj>(Scene(), "weather");
    AddInstance(*group, "sky");
    CGraphicObj* box = AddRectangle("box");
    // What is open for editing is a working copy of sky, not sky itself, so the check for a symbol
    // inside itself has to see that the two belong together.
    CSymbolObj* copy = Movie().OpenInSymbolEditor(*sky);
    OpenPanel();
    panel->findChildren<QRadioButton*>().front()->click();
    // The group holds an instance of sky. A copy of it placed in the open symbol would make sky
    // contain itself, so it is refused with a message.
    SelectRow(*group);
    EXPECT_FALSE(tree->AddSelectedToStage());
    EXPECT_EQ(Recorded().LastText(), "You cannot add an instance of an object to itself");
    SelectRow(*box);
    EXPECT_TRUE(tree->AddSelectedToStage());
    // The plain box is accepted and lands in the working copy, ahead of the cloud that was there.
    EXPECT_EQ(NamesOf(copy->GetChildren()), "box cloud");
}

TEST_F(ContentLibrary, AColourThatTheMovieListsIsEditedForItsShapesInOneStep)
{
    CGraphicObj* box = AddRectangle("box");
    OpenPanel();
    panel->findChildren<QRadioButton*>().front()->click();
    tree->RefreshNow();
    // The colour rows lie below a folder, so the search has to be recursive. value(0) gives null
    // for an empty result, which the next line catches.
    QTreeWidgetItem* row = tree->findItems("[box]", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(row, nullptr);
    tree->SelectOnlyItem(row);
    WhenOpened<ModalColourPickerDialog>([](ModalColourPickerDialog& dialog) {
        for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
            // The field is recognised by its present text, the code of the red that the shape is
            // filled with.
            if (field->text() == "FF0000")
                EnterInto(field, "00FF00");
        }
        dialog.accept();
    });
    const int steps = UndoCount();
    ASSERT_TRUE(tree->EditSelectedItem());
    auto* fill = dynamic_cast<CFillSolid*>(box->GetShapeCore().GetFirstFillStyle());
    EXPECT_EQ(fill->GetColor(), CColor(0, 255, 0));
    EXPECT_EQ(UndoCount(), steps + 1);
    // The row shows the new colour, and stays selected.
    QCoreApplication::processEvents();
    row = tree->findItems("[box]", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(0, 255, 0));
    EXPECT_TRUE(row->isSelected());
    document.Undo();
    // Fetches the shape from the scene again instead of using box, so the check holds whether or
    // not undo puts the same object back.
    fill = dynamic_cast<CFillSolid*>(dynamic_cast<CGraphicObj&>(Child(0)).GetShapeCore().GetFirstFillStyle());
    EXPECT_EQ(fill->GetColor(), CColor(255, 0, 0));
}

// What the movie lists of its shapes' fills follows a change of the fills.
TEST_F(ContentLibrary, TheMovieListsAShapesFillAsItIsNow)
{
    CGraphicObj* box = AddRectangle("box");
    OpenPanel();
    panel->findChildren<QRadioButton*>().front()->click();
    // A missing row gives an invalid QColor, which equals neither expected colour, so the
    // comparison fails instead of following a null pointer.
    const auto iconOf = [this](const QString& label) {
        tree->UpdateNow();
        const QTreeWidgetItem* row = tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        return row ? row->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8) : QColor();
    };
    EXPECT_EQ(iconOf("[box]"), QColor(255, 0, 0));
    ShapeStyle style = StyleOf(*box);
    style.fillColor = CColor(0, 0, 255);
    // The third argument is the style as the shape still has it, against which the new style
    // differs in its fill colour alone.
    ASSERT_TRUE(ApplyShapeStyle({&box, 1}, style, StyleOf(*box), {}));
    QCoreApplication::processEvents();
    EXPECT_EQ(iconOf("[box]"), QColor(0, 0, 255));
}

// A linked fill changed on the shape page changes the library item, whose row follows.
TEST_F(ContentLibrary, TheLibraryShowsALinkedColourAsTheShapePageLeftIt)
{
    CZanvoObj* red = Movie().MakeColorItem(std::make_shared<CSolidColor>(CColor(255, 0, 0)), "red");
    CGraphicObj* box = AddRectangle("box");
    // From here the fill refers to the item by name, so a new colour for the shape has to reach
    // the item.
    box->GetShapeCore().GetFirstFillStyle()->SetLinkName("red");
    OpenPanel();
    ShapeStyle style = StyleOf(*box);
    style.fillColor = CColor(0, 0, 255);
    ASSERT_TRUE(ApplyShapeStyle({&box, 1}, style, StyleOf(*box), {}));
    QCoreApplication::processEvents();
    tree->UpdateNow();
    // The row is found through the item and not through the shape, which shows that the shared
    // colour itself was changed.
    EXPECT_EQ(tree->FindItem(red)->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(0, 0, 255));
}

TEST_F(ContentLibrary, EditingASymbolChangesEveryInstanceAddedFromIt)
{
    CSpriteObj* sky = AddSkySymbol();
    OpenPanel();
    SelectRow(*sky);
    ASSERT_TRUE(tree->CanAddToStage());
    ASSERT_TRUE(tree->AddSelectedToStage(CDoublePoint(50, 50)));
    ASSERT_TRUE(tree->AddSelectedToStage(CDoublePoint(300, 200)));
    EXPECT_EQ(UndoText(), "Add content into Scene_1");
    ASSERT_EQ(Scene().GetChildCount(), 2);
    // Both instances are equally wide before the edit; this width is what they are compared with
    // afterwards.
    const double before = Child(0).GetBounds().Width();
    EXPECT_EQ(Child(1).GetBounds().Width(), before);

    // The symbol is changed in the symbol editor, as the user changes it.
    CSymbolObj* copy = Movie().OpenInSymbolEditor(*sky);
    ASSERT_NE(copy, nullptr);
    auto* cloud = dynamic_cast<CGraphicObj*>(copy->GetFirstChild());
    ASSERT_NE(cloud, nullptr);
    // The new rectangle is 1000 wide against the cloud's 400, so an instance that follows the
    // symbol must grow.
    cloud->GetShapeCore().AddShape().AddRectangle({0, 0, 1000, 200}, {});
    // The shape was changed directly through its core, so its bounds are declared out of date
    // before anyone asks for the width.
    cloud->InvalidateBounds();
    // Closing the editor puts the edited symbol into use and returns the master. The instances are
    // checked against that result, not against the earlier pointer sky.
    CSymbolObj* master = Movie().CloseSymbolEditor();
    ASSERT_NE(master, nullptr);
    for (int position : {0, 1}) {
        EXPECT_EQ(Child(position).ResolveLinkChain(), master);
        EXPECT_GT(Child(position).GetBounds().Width(), before) << position;
    }
}

TEST_F(ContentLibrary, ALibrarySoundGoesOnTheStageLinkedToItsItem)
{
    auto item = std::make_unique<CMediaContentObj>();
    // One second of a 440 Hz tone is enough here. LoadMediaFile returns 0 when it succeeds.
    ASSERT_EQ(item->LoadMediaFile(MakeClip("bell.wav", {"sine=frequency=440:sample_rate=11025:duration=1"}), 0), 0);
    item->SetName("bell.wav");
    CZanvoObj* bell = Movie().AddToLibrary(std::move(item));
    OpenPanel();
    SelectRow(*bell);
    EXPECT_TRUE(tree->HasProperties());
    ASSERT_TRUE(tree->CanAddToStage());
    ASSERT_TRUE(tree->AddSelectedToStage());
    auto* sound = dynamic_cast<CAudioObj*>(&Child(0));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetName(), "bell.wav");
    EXPECT_EQ(sound->GetMediaName(), "bell.wav");
    // The sound on the stage shares the item's media instead of holding a copy.
    EXPECT_EQ(sound->GetMediaHandle(), static_cast<CMediaContentObj*>(bell)->GetMedia());

    // The movie lists the sound that it plays, by the name of its item, and leaves the item's media alone.
    panel->findChildren<QRadioButton*>().front()->click();
    EXPECT_EQ(Rows(), "/Audio Resources bell.wav /Scenes Scene_1 /Soundtracks bell.wav");
    // That item is the tree's own and belongs to no movie; it has details and drags onto the stage all the same.
    QTreeWidgetItem* listed = tree->topLevelItem(0)->child(0);
    tree->SelectOnlyItem(listed);
    EXPECT_TRUE(tree->HasProperties());
    const std::unique_ptr<QMimeData> data = MakeContentDragData(*tree, *tree->GetItemZanvo(listed));
    ASSERT_NE(data, nullptr);
    EXPECT_NE(dynamic_cast<CAudioObj*>(DropContent(Movie(), *data, CDoublePoint(10, 10))), nullptr);
    EXPECT_EQ(Scene().GetChildCount(), 2);
    // Returning to the library replaces the rows of the movie. The media that they showed must
    // outlive them and still name bell as its owner.
    panel->findChildren<QRadioButton*>().back()->click();
    tree->RefreshNow();
    EXPECT_EQ(sound->GetMediaHandle(), static_cast<CMediaContentObj*>(bell)->GetMedia());
    EXPECT_EQ(static_cast<CMediaContentObj*>(bell)->GetMedia()->GetOwner(), bell);
}

TEST_F(ContentLibrary, DuplicatesProposeFreeCopyNames)
{
    CZanvoObj* sky = Movie().MakeColorItem(std::make_shared<CSolidColor>(CColor(0, 0, 255)), "sky");
    OpenPanel();
    QStringList proposed;
    for (int copy = 0; copy < 2; ++copy) {
        // Selects the original again before each round, so that the second copy is not made from
        // the first.
        SelectRow(*sky);
        ASSERT_TRUE(tree->CanDuplicate());
        WhenOpened<QDialog>([&proposed](QDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>();
            // Notes the proposed name and enters it unchanged. In the second round "Copy of sky"
            // is taken, so the number 2 comes in.
            proposed << name->text();
            EnterInto(name, name->text());
        });
        EXPECT_TRUE(tree->DuplicateSelected());
    }
    EXPECT_EQ(proposed.join(u','), "Copy of sky,Copy 2 of sky");
    EXPECT_EQ(NamesOf(Library().GetChildren()), "sky Copy of sky Copy 2 of sky");
    EXPECT_EQ(UndoText(), "Add fill Copy 2 of sky to library");
    // A copy holds a colour of its own: changing it leaves the original as it was.
    auto* copy = static_cast<CSolidColorObj*>(Library().GetChildAt(1));
    copy->GetSolidColor()->SetColor(CColor(255, 0, 0));
    EXPECT_EQ(static_cast<CSolidColorObj*>(sky)->GetSolidColor()->GetColor(), CColor(0, 0, 255));
}

TEST_F(ContentLibrary, DeletingAMasterAsksWhatBecomesOfItsInstances)
{
    CSpriteObj* sky = AddSkySymbol();
    CSpriteObj* sun = AddNamed<CSpriteObj>(Library(), "sun");
    OpenPanel();
    SelectRow(*sky);
    ASSERT_TRUE(tree->AddSelectedToStage(CDoublePoint(50, 50)));
    ASSERT_EQ(Scene().GetChildCount(), 1);

    // The unused symbol goes without a question; the used one, with its cloud listed too, once and as a copy.
    int asked = 0;
    // The action counts how often it is asked; sun has no instance and must not raise the
    // question.
    WhenOpened<CDelImageDlg>([&asked](CDelImageDlg& dialog) {
        ++asked;
        // The second button keeps the instances and turns each into an object of its own.
        dialog.findChildren<QAbstractButton*>().at(1)->click();
        dialog.accept();
    });
    const int steps = UndoCount();
    // The list also names the cloud, which lies inside sky and goes with it. It must cause neither
    // a second question nor a second deletion.
    ASSERT_TRUE(DeleteLibraryItems({sun, sky, sky->GetFirstChild()}));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(UndoCount(), steps + 1);
    // All deletions share one step, which is named after the first item in the list.
    EXPECT_EQ(UndoText(), "Delete master sun");
    EXPECT_EQ(Library().GetChildCount(), 0);
    ASSERT_EQ(Scene().GetChildCount(), 1);
    // The instance has lost its link and holds a cloud of its own, so it no longer needs the
    // master.
    EXPECT_FALSE(Child(0).HasLinkName());
    EXPECT_EQ(Child(0).GetChildCount(), 1);
    document.Undo();
    EXPECT_EQ(NamesOf(Library().GetChildren()), "sky sun");
}

// Deleting the users of a colour can take another of the listed items with it; that one is then gone already.
TEST_F(ContentLibrary, AnItemThatGoesWithTheUsersOfAnotherIsDeletedOnce)
{
    auto* red =
        static_cast<CSolidColorObj*>(Movie().MakeColorItem(std::make_shared<CSolidColor>(CColor(255, 0, 0)), "red"));
    auto* box = AddNamed<CGraphicObj>(Library(), "box");
    CShapeWithStyle& layer = box->GetShapeCore().AddShape();
    // The fill uses the colour object of the library item itself, which makes box a user of red.
    layer.AddRectangle({0, 0, 400, 200},
                       {.fill0 = layer.Fills().Add(std::make_unique<CFillSolid>(red->GetSolidColor()))});
    auto* sun = AddNamed<CSpriteObj>(Library(), "sun");
    // Accepting the dialog as it opens deletes the users too, so box goes together with red.
    WhenOpened<CDelImageDlg>([](CDelImageDlg& dialog) { dialog.accept(); });
    const int steps = UndoCount();
    // red stands before box, so box has already been deleted when its turn comes and must not be
    // touched again. sun comes last to show that the rest of the list is still handled.
    ASSERT_TRUE(DeleteLibraryItems({red, box, sun}));
    EXPECT_EQ(Library().GetChildCount(), 0);
    EXPECT_EQ(UndoCount(), steps + 1);
    document.Undo();
    EXPECT_EQ(NamesOf(Library().GetChildren()), "red box sun");
}

TEST_F(ContentLibrary, AReportShowsOneLinePerLineWhateverEndsIt)
{
    CDetailsDlg report;
    // A carriage return followed by a line feed is one line end. Taken as two, it would put an
    // empty line between "both" and "last".
    report.SetReportText("feed\ncarriage\rboth\r\nlast");
    EXPECT_EQ(report.GetReportText(), "feed\ncarriage\nboth\nlast");
    EXPECT_TRUE(report.findChild<QPlainTextEdit*>("report")->isReadOnly());
}

TEST_F(ContentLibrary, DragsCarryLiveItemsOfThisMovieOnly)
{
    CSpriteObj* sky = AddSkySymbol();
    CZanvoObj* red = Movie().MakeColorItem(std::make_shared<CSolidColor>(CColor(255, 0, 0)), "red");
    OpenPanel();
    // A colour has nothing to place on the stage, so no drag data is made for it.
    EXPECT_EQ(MakeContentDragData(*tree, *red), nullptr);

    std::unique_ptr<QMimeData> data = MakeContentDragData(*tree, *sky);
    ASSERT_NE(data, nullptr);
    // A clip travels under a single format, which tells a target what is coming before it reads
    // the data.
    EXPECT_EQ(data->formats(), QStringList{kSymbolDragFormat});
    CZanvoObj* placed = DropContent(Movie(), *data, CDoublePoint(120, 80));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetParent(), &Scene());
    EXPECT_EQ(placed->ResolveLinkChain(), sky);
    // The new instance becomes the whole selection of its scene.
    EXPECT_EQ(Scene().GetSelection(), CZanvoObj::SelectionList{placed});

    // On the outline the new instance goes before the object it fell on, or to the end of the last scene.
    CGraphicObj* box = AddRectangle("box");
    tree->RefreshNow();
    // The same data is dropped several times: a drop does not use it up, and a refresh of the tree
    // does not spoil it while sky is still listed.
    CZanvoObj* before = DropContent(Movie(), *data, {}, box);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(Scene().GetChildPosition(before), Scene().GetChildPosition(box) - 1);
    tree->RefreshNow();
    // Without an object to fall on, the instance goes to the end.
    CZanvoObj* last = DropContent(Movie(), *data, {}, nullptr);
    EXPECT_EQ(Scene().GetLastChild(), last);

    // On another scene it goes into that scene, which becomes the one shown.
    CSceneObj* first = &Scene();
    auto* second = AddNamed<CSceneObj>(Movie(), "Second");
    tree->RefreshNow();
    CZanvoObj* there = DropContent(Movie(), *data, {}, second);
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(there->GetParent(), second);
    EXPECT_EQ(Movie().GetCurrentScene(), second);
    // Makes the first scene current again, as it was before the drop.
    Movie().SelectChildObject(first);

    // A clip that is no longer listed, and data that names no tree, are refused.
    QMimeData stranger;
    // The format is a known one but the content is not, so the reader has to check what the data
    // says and not just its format.
    stranger.setData(kImageDragFormat, "junk");
    EXPECT_FALSE(ReadContentDrag(stranger, Movie()));
    // The data outlives the clip it names. Once the tree has been refreshed, reading must find
    // that the clip is gone and not reach for the old object.
    Library().DeleteChildAt(Library().GetChildPosition(sky));
    tree->RefreshNow();
    EXPECT_FALSE(ReadContentDrag(*data, Movie()));
    EXPECT_EQ(DropContent(Movie(), *data, {}), nullptr);
}

TEST_F(ContentLibrary, ReloadingAnImageReadsItsFileAgainInOneUndoStep)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("sky.png");
    CImageObj* item = AddPictureItem(path);
    ASSERT_NE(item, nullptr);
    OpenPanel();
    SelectRow(*item);
    ASSERT_TRUE(tree->CanReload());

    // Overwrites the file with a picture that differs in size and colour, so the width tells which
    // one is loaded: 4 for the old, 8 for the new.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path));
    const int steps = UndoCount();
    ASSERT_TRUE(tree->ReloadSelectedItems());
    EXPECT_EQ(UndoCount(), steps + 1);
    EXPECT_EQ(UndoText(), "Reload " + item->GetDisplayName());
    // The picture is fetched from the library again after the reload, as it is after the undo
    // below.
    auto* reloaded = dynamic_cast<CImageObj*>(Library().GetChildAt(0));
    EXPECT_EQ(reloaded->GetBitmap()->GetWidth(), 8);
    // Its row shows the new picture.
    tree->UpdateNow();
    EXPECT_EQ(tree->FindItem(reloaded)->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    document.Undo();
    EXPECT_EQ(dynamic_cast<CImageObj*>(Library().GetChildAt(0))->GetBitmap()->GetWidth(), 4);

    // A file that can no longer be read is reported, and the picture stays.
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The file still exists but holds no image, so the failure comes from reading it and not from
    // a missing path.
    broken.write("no picture");
    broken.close();
    SelectRow(*Library().GetChildAt(0));
    const int before = UndoCount();
    EXPECT_FALSE(tree->ReloadSelectedItems());
    EXPECT_EQ(Recorded().LastText(), "Error reading file: sky.png\nUnable to read the file");
    // A failed reload leaves no step behind that would undo nothing.
    EXPECT_EQ(UndoCount(), before);
    EXPECT_EQ(dynamic_cast<CImageObj*>(Library().GetChildAt(0))->GetBitmap()->GetWidth(), 4);
}

TEST_F(ContentLibrary, TheMovieDeletesASceneOnlyWhenTheUserAgreesAndAnEffectAtOnce)
{
    CGraphicObj* box = AddRectangle("box");
    // The effect is created for the list of the box and appended to it, which gives the movie an
    // Effects folder.
    box->AppendEffect(CreateEffectOfType(GetEffectTypeNames().front(), box->GetEffectList()));
    auto* second = AddNamed<CSceneObj>(Movie(), "Second");
    AddNamed<CSceneObj>(Movie(), "Third");
    OpenPanel();
    panel->findChildren<QRadioButton*>().front()->click();

    EXPECT_EQ(Rows(), "/Color Resources [box] /Scenes Scene_1 Second Third /Shapes box /Effects " +
                          box->GetEffectAt(0)->GetDisplayName());
    SelectRow(*second);
    ASSERT_TRUE(tree->CanDelete());
    const int steps = UndoCount();
    // The answer has to be set before the deletion that asks. After Cancel the three scenes and
    // the undo count are as before.
    Recorded().WillAnswer(Answer::Cancel);
    EXPECT_FALSE(tree->DeleteSelected());
    EXPECT_EQ(Movie().GetChildCount(), 3);
    EXPECT_EQ(UndoCount(), steps);
    Recorded().WillAnswer(Answer::Ok);
    // Scene_1 is current while Second is deleted from the list, so the deletion must not change
    // which scene is shown.
    CSceneObj* shown = &Scene();
    ASSERT_TRUE(tree->DeleteSelected());
    EXPECT_EQ(NamesOf(Movie().GetChildren()), "Scene_1 Third");
    // The scene that was shown stays so.
    EXPECT_EQ(&Scene(), shown);
    EXPECT_EQ(UndoText(), "Delete Second");

    SelectRow(*box->GetEffectAt(0));
    ASSERT_TRUE(tree->CanDelete());
    // No answer is prepared here, since an effect goes without a question.
    ASSERT_TRUE(tree->DeleteSelected());
    EXPECT_EQ(box->GetEffectList().GetChildCount(), 0);
    // One step for the scene and one for the effect; the cancelled attempt added none. That is why
    // two undos bring back the third scene.
    EXPECT_EQ(UndoCount(), steps + 2);
    document.Undo();
    document.Undo();
    EXPECT_EQ(Movie().GetChildCount(), 3);
}

// The movie lists what lies inside scenes and clips apart from them. Whichever way an object goes, the rows of what
// was inside it go too, while one of them is selected, and nothing that comes in its place is taken for it.
TEST_F(ContentLibrary, TheMovieForgetsTheRowsOfWhatWasInsideAnObjectThatGoes)
{
    OpenPanel();
    panel->findChildren<QRadioButton*>().front()->click();
    // A clip holding a filled shape, whose row alone is selected.
    const auto makeClip = [this] {
        auto clip = std::make_unique<CSpriteObj>(&Scene());
        clip->SetName("clip");
        auto* leaf = AddNamed<CGraphicObj>(*clip, "leaf");
        CShapeWithStyle& layer = leaf->GetShapeCore().AddShape();
        layer.AddRectangle({0, 0, 400, 200}, {.fill0 = layer.Fills().AddSolidFill({0, 128, 0})});
        return clip;
    };
    // Selects the inner shape and not the clip, because the row under test is that of something
    // inside the object that goes. ASSERT_TRUE returns from this lambda, not from the test.
    const auto selectLeaf = [this](const CZanvoObj& clip) {
        SelectRow(*clip.GetFirstChild());
        ASSERT_TRUE(tree->IsItemSelected(tree->FindItem(clip.GetFirstChild())));
    };
    const auto placeClip = [&] {
        CSpriteObj* clip = Scene().AppendChild(makeClip());
        selectLeaf(*clip);
        return clip;
    };
    const auto positionOf = [](const CZanvoObj& object) { return object.GetParent()->GetChildPosition(&object); };

    // The removals run one after another on the same document. Some of them take the scene away,
    // so each calls Scene() anew instead of keeping a pointer.
    const std::pair<const char*, std::function<void()>> removals[] = {
        {"Edit > Cut",
         [&] {
             Select({placeClip()});
             RunCommand(ID_EDIT_CUT);
         }},
        {"Edit > Clear",
         [&] {
             Select({placeClip()});
             RunCommand(ID_EDIT_CLEAR);
         }},
        {"Edit > Cut of its scene",
         [&] {
             placeClip();
             Select({&Scene()});
             // Cutting a scene asks first, so the answer is set before the command.
             Recorded().WillAnswer(Answer::Ok);
             RunCommand(ID_EDIT_CUT);
         }},
        {"the list's Delete of its scene and the shape",
         [&] {
             placeClip();
             // Now the scene and the shape inside it are both selected. Deleting the scene takes
             // the shape along, which the deletion must allow for.
             tree->AddItemToSelection(tree->FindItem(&Scene()));
             Recorded().WillAnswer(Answer::Ok);
             ASSERT_TRUE(tree->DeleteSelected());
         }},
        {"undo of its insertion",
         [&] {
             {
                 // The inner block ends the batch, so the insertion is a finished step before the
                 // row is selected and the step undone.
                 const CDocUpdateBatch batch(&document);
                 Scene().InsertChildWithUndo(makeClip(), false);
             }
             selectLeaf(*Scene().GetFirstChild());
             document.Undo();
         }},
        {"RemoveChildAt", [&] { Scene().RemoveChildAt(positionOf(*placeClip())); }},
        {"DeleteChildAt", [&] { Scene().DeleteChildAt(positionOf(*placeClip())); }},
        {"SetChildAt",
         [&] {
             // The position is taken while the clip is in place; the stone then replaces it there
             // in a single call.
             const int position = positionOf(*placeClip());
             auto stone = std::make_unique<CGraphicObj>(&Scene());
             stone->SetName("stone");
             Scene().SetChildAt(position, std::move(stone));
         }},
        {"DetachAllChildren",
         [&] {
             placeClip();
             Scene().DetachAllChildren();
         }},
        // The shape drawn next may take the freed shape's place in memory.
        {"DeleteChildAt, then a new shape in the same step",
         [&] {
             // Selects the leaf and notes the position before the batch opens, so that just the
             // deletion and the new shape fall into it. A row matched by address alone could take
             // the stone for the leaf and stay selected.
             const int position = positionOf(*placeClip());
             const CDocUpdateBatch batch(&document);
             Scene().DeleteChildAt(position);
             AddRectangle("stone");
         }},
    };
    for (const auto& [how, remove] : removals) {
        SCOPED_TRACE(how);
        remove();
        const QString rows = Rows();
        EXPECT_FALSE(rows.contains("clip")) << rows.toStdString();
        EXPECT_FALSE(rows.contains("leaf")) << rows.toStdString();
        // A star would mean that a row is still selected although the selected object has gone.
        EXPECT_FALSE(rows.contains(u'*')) << rows.toStdString();
    }
}

TEST_F(ContentLibrary, ASymbolOpenInTheSymbolEditorTakesItsAttributesThroughItsWorkingCopy)
{
    CSpriteObj* sky = AddSkySymbol();
    // The symbol is opened before its attributes are edited, so the library row stands for sky
    // while the changes have to go to the working copy.
    ASSERT_NE(Movie().OpenInSymbolEditor(*sky), nullptr);
    OpenPanel();
    SelectRow(*sky);
    WhenOpened<CObjAttributeDlg>([](CObjAttributeDlg& dialog) {
        // The control is looked up by the attribute's number, written out in decimal.
        ControlOf<QAbstractButton>(dialog, QString::number(int(ObjAttribute::ReadOnlyParameters)))->click();
        dialog.accept();
    });
    ASSERT_TRUE(tree->EditSelectedItem());
    // Closing the editor writes the working copy back. An attribute set on the master alone would
    // be lost here, so the flag is read from the symbol that comes out.
    CSymbolObj* written = Movie().CloseSymbolEditor();
    ASSERT_NE(written, nullptr);
    EXPECT_TRUE(written->GetAttributeFlag(ObjAttribute::ReadOnlyParameters));
}

TEST_F(ContentLibrary, AFontItemHasPropertiesThatRecordTheirStep)
{
    auto font = std::make_unique<CLibFontObj>();
    font->SetName("Body");
    // Gives the item a style to edit before it goes into the library.
    font->SetFontStyle(std::make_shared<CFontStyleCore>());
    CZanvoObj* item = Movie().AddToLibrary(std::move(font));
    OpenPanel();
    SelectRow(*item);
    ASSERT_TRUE(tree->HasProperties());
    const int steps = UndoCount();
    EXPECT_TRUE(tree->EditSelectedItem());
    // The step is recorded although the test itself changes no property.
    EXPECT_EQ(UndoCount(), steps + 1);
    EXPECT_EQ(UndoText(), "Edit library FontStyleCore Body");
}

// Reload goes through every selected item: one read from a file that is not known any more says so and stays.
TEST_F(ContentLibrary, AnItemWithoutAKnownFileIsReportedWhenReloaded)
{
    QTemporaryDir folder;
    CZanvoObj* withFile = AddPictureItem(folder.filePath("sky.png"));
    ASSERT_NE(withFile, nullptr);
    auto unknown = std::make_unique<CImageObj>();
    // A picture made in memory was not read from a file, so there is nothing it could be reloaded
    // from.
    unknown->CreateEmptyBitmap();
    unknown->SetName("old");
    CZanvoObj* withoutFile = Movie().AddToLibrary(std::move(unknown));
    ASSERT_FALSE(CanReloadLibraryItem(*withoutFile));

    const int steps = UndoCount();
    // The item without a file comes first, to show that it does not stop the next one. The result
    // is true because one of the two was reloaded.
    EXPECT_TRUE(ReloadLibraryItems({withoutFile, withFile}));
    ASSERT_EQ(Recorded().messages.size(), 1u);
    EXPECT_EQ(Recorded().messages.front().text,
              "The content was imported using an earlier version of Zanvo\n and cannot be reloaded because the "
              "source file is unknown.");
    EXPECT_EQ(Recorded().messages.front().icon, MessageIcon::Information);
    EXPECT_EQ(UndoCount(), steps + 1);
    // With nothing reloaded the result is false, and the undo count stays where it was.
    EXPECT_FALSE(ReloadLibraryItems({withoutFile}));
    EXPECT_EQ(UndoCount(), steps + 1);
}

// A placed object that lies in what is edited opens for editing; one inside a closed group becomes the group's
// selection, the group selected on the scene.
TEST_F(ContentLibrary, APlacedObjectIsEditedWhereItStands)
{
    auto* group = AddNamed<CSpriteObj>(Scene(), "weather");
    auto* cloud = AddNamed<CGraphicObj>(*group, "cloud");
    cloud->GetShapeCore().AddShape().AddRectangle({0, 0, 40, 20}, {});
    // Clears the selection, so that what is selected afterwards is the work of EditObject.
    Scene().DeselectAll();

    EXPECT_TRUE(EditObject(*cloud));
    // The selection is a chain: the scene points to the group, and the group to the cloud.
    EXPECT_EQ(Scene().GetCurrentChild(), group);
    EXPECT_EQ(group->GetCurrentChild(), cloud);

    group->DeselectAll();
    group->Collapse();
    // The collapsed group is what is being edited, so asking to edit it opens it where it stands,
    // as a step of its own.
    ASSERT_EQ(Movie().GetCurrentSymbol(), group);
    const int steps = UndoCount();
    EXPECT_TRUE(EditObject(*group));
    EXPECT_TRUE(group->IsExpanded());
    EXPECT_EQ(UndoCount(), steps + 1);
    EXPECT_EQ(UndoText(), "Start Direct editing");
}

TEST_F(ContentLibrary, NothingSelectedIsNothingToEdit)
{
    OpenPanel();
    tree->RefreshNow();
    tree->clearSelection();
    // The qualified name calls the version of ObjectPropertiesEditor itself, past any override in
    // the tree.
    EXPECT_FALSE(tree->ObjectPropertiesEditor::EditSelectedItem());
    EXPECT_FALSE(tree->ReloadSelectedItems());
    // This is the tree's own member, not the function that takes a list; null is answered with
    // false.
    EXPECT_FALSE(tree->DeleteLibraryItems(nullptr));
}

} // namespace
} // namespace zanvo
