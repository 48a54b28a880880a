/*
 * Checks that what CopySelection puts into a QMimeData comes back through Paste as the right
 * objects, effects, handlers or scenes, and that data which cannot be used is refused. A test
 * mostly selects something, copies it, changes the selection, frame or movie, and pastes; the
 * pasted object is then the current symbol and is examined through Current(). The selection is
 * state shared by both directions: it decides what is copied and also where a paste lands, so the
 * order of selecting, copying and pasting matters. Pictures, text and metafiles are put into the
 * QMimeData by hand instead.
 */
#include "exchange/Clipboard.h"

#include "effects/simple/SimpleEffects.h"
#include "exchange/ClipboardFormats.h"
#include "model/DocumentFixture.h"
#include "model/editing/InsertCommands.h"
#include "model/editing/LinkCommands.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/StageFixture.h"
#include "shapes/MetafileFixtures.h"
#include "support/TestSupport.h"
#include "text/TextObj.h"

#include <QImage>
#include <QMimeData>

namespace zanvo {
namespace {

class ClipboardTest : public DocumentFixture {
protected:
    // Leaves the object selected in the movie as a side effect, so a Paste straight after it works
    // relative to that object unless the test selects something else first.
    std::unique_ptr<QMimeData> Copy(CZanvoObj& object)
    {
        SelectObject(Movie(), &object);
        return CopySelection(Movie());
    }
    // There must be a current symbol, as the pointer is dereferenced. The reference means the
    // symbol current at the time of the call; ask again after a paste or a change of selection.
    CSymbolObj& Current() { return *Movie().GetCurrentSymbol(); }
};

TEST_F(ClipboardTest, ObjectsArriveInPlaceOrCentredWithTheirPathsAndFreeNames)
{
    // The size is in pixels while bounds are in twentieths of a pixel: 200 x 100 has its centre at
    // (2000, 1000), the point expected below for the centred copy.
    Movie().SetMovieSize(200, 100);
    CSymbolObj& box = *AddBox(Scene(), {0, 0, 200, 200}, "box");
    AddEffectAt<CEffectTransform>(box, 0, 5)->SetEndPosition({500, 0}, false);
    const auto data = Copy(box);
    ASSERT_TRUE(Paste(Movie(), *data, {.place = PasteOptions::Place::Unchanged}));
    EXPECT_EQ(Current().GetName(), "Copy of box");
    EXPECT_EQ(Current().GetBoundsInParent(), box.GetBoundsInParent());
    EXPECT_NE(Current().GetId(), box.GetId());

    // The first paste made its copy the current object. The box is selected again so that
    // aboveCurrent refers to the box and not to that copy.
    Scene().SelectChildObject(&box);
    ASSERT_TRUE(Paste(Movie(), *data, {.aboveCurrent = true}));
    EXPECT_EQ(Current().GetName(), "Copy 2 of box");
    EXPECT_EQ(Scene().GetCurrentPosition(), 1);
    EXPECT_EQ(Current().GetBoundsInParent().GetCenter(), CDoublePoint(2000, 1000));
    // The box spans 0 to 200, so centring moves it by 2000 - 100 = 1900 and 1000 - 100 = 900.
    // Frame 4 is the last of the five effect frames and adds the end position of 500: 1900 + 500 =
    // 2400. A path that had stayed behind would not give this.
    EXPECT_EQ(Current().GetMatrixAtFrame(4).GetTranslation(), CDoublePoint(2400, 900));
}

TEST_F(ClipboardTest, InstancesTakeTheirSymbolsToAnotherMovieButNotIntoThemselves)
{
    // Both movies get a library symbol called "thing", but with boxes of different size, so that
    // the names clash while the contents differ.
    const auto addInstance = [](CDocObj& movie, int size) {
        CSceneObj& scene = *movie.GetCurrentScene();
        scene.SelectChildObject(AddBox(scene, {0, 0, size, size}));
        return scene.GroupAsGroup()->AddToLibraryAsLink("thing");
    };
    const auto data = Copy(*addInstance(Movie(), 100));
    CZanvoDoc other;
    other.OnNewDocument();
    addInstance(*other.GetDocObj(), 900);
    ASSERT_TRUE(Paste(*other.GetDocObj(), *data));
    // Two different symbols of one name are both kept. The width of 100 and not 900 then shows
    // that the pasted instance is linked to the symbol it brought along, not to the one that was
    // there.
    EXPECT_EQ(other.GetDocObj()->GetLibrary().GetChildCount(), 2);
    EXPECT_EQ(other.GetDocObj()->GetCurrentSymbol()->GetBounds().Width(), 100);

    // Back in the movie it came from, the equal symbol is used again, so the library stays at one
    // entry. Once that symbol is open for editing, the same data would place it inside itself and
    // is refused.
    ASSERT_TRUE(Paste(Movie(), *data));
    EXPECT_EQ(Library().GetChildCount(), 1);
    EditLinked(Movie());
    EXPECT_FALSE(Paste(Movie(), *data));
    EXPECT_TRUE(Recorded().LastText().startsWith("Cannot paste a Library Symbol"));
}

// Here "ring" takes the place of the other movie's equal "ring", which shows "gem": an instance of "casket" would
// bring "gem" into itself.
TEST_F(ClipboardTest, SymbolsThatComeAlongCountTowardsAPasteIntoItself)
{
    // Gives both movies an equal "gem" and an equal "ring" that refers to "gem" by its link name.
    // Only the first movie gets "casket" as well.
    const auto build = [](CDocObj& movie) {
        CContentList& library = movie.GetLibrary();
        auto* gem = library.AppendChild(std::make_unique<CSpriteObj>(&library, true));
        gem->SetName("gem");
        AddBox(*gem, {0, 0, 50, 50});
        auto* ring = library.AppendChild(std::make_unique<CSpriteObj>(&library, true));
        ring->SetName("ring");
        ring->AppendChild(std::make_unique<CSpriteObj>(ring, false))->SetLinkName("gem");
    };
    build(Movie());
    auto* box = Library().AppendChild(std::make_unique<CSpriteObj>(&Library(), true));
    box->SetName("casket");
    box->AppendChild(std::make_unique<CSpriteObj>(box, false))->SetLinkName("ring");
    CSpriteObj* instance = Scene().InsertChildFirst(std::make_unique<CSpriteObj>(&Scene(), false));
    instance->SetLinkName("casket");
    const auto data = Copy(*instance);

    CZanvoDoc other;
    other.OnNewDocument();
    CDocObj& movie = *other.GetDocObj();
    build(movie);
    // With "gem" open, a paste goes into "gem". The chain casket, ring, gem would close into a
    // circle there, though the pasted instance names only "casket".
    movie.OpenInSymbolEditor(*movie.FindLibrarySymbol("gem"));
    EXPECT_FALSE(Paste(movie, *data));
    EXPECT_TRUE(Recorded().LastText().startsWith("Cannot paste a Library Symbol"));
    // Closing the editor moves the target out of "gem", and the same data is now accepted. Only
    // "casket" is added, as "gem" and "ring" have equals in the library, and no cycle is left to
    // break.
    movie.CloseSymbolEditor();
    ASSERT_TRUE(Paste(movie, *data));
    EXPECT_EQ(NamesOf(movie.GetLibrary().GetChildren()), "gem ring casket");
    EXPECT_EQ(movie.BreakSymbolCycles(), 0);
}

TEST_F(ClipboardTest, WhatGoesIntoAButtonIsNoButtonAndTakesNoMouse)
{
    CSymbolObj& box = *AddBox(Scene(), {0, 0, 100, 100});
    box.SetScriptText("on (press) { stop(); }");
    const auto data = Copy(*box.ConvertTo(true, true));
    // The new button has to be inserted after the copy, since it becomes the place the paste goes
    // to: the parent of the pasted group is one of its states.
    InsertButton(Movie());
    ASSERT_TRUE(Paste(Movie(), *data));
    EXPECT_TRUE(Current().IsGroupObj() && Current().GetParent()->IsButtonState());
    EXPECT_FALSE(Current().HasMouseEvents() || Current().HasMouseEventsBelow());
    EXPECT_EQ(Recorded().messages.size(), 2U);
}

TEST_F(ClipboardTest, EffectsAndFrameHandlersLandOnTheCurrentFrame)
{
    // The effects start at 10 and 20. Pasted at frame 3, the first starts at 3 and the second
    // keeps its distance of 10, hence the 13 expected of the last effect on both targets.
    CSymbolObj& source = *AddBox(Scene(), {});
    AddEffectAt<CEffectTransform>(source, 10, 5);
    AddEffectAt<CEffectTransform>(source, 20, 5);
    source.GetEffectList().SelectAllChildren();
    const auto effects = CopySelection(Movie());
    Scene().SelectObjects(std::array<CZanvoObj*, 2>{AddBox(Scene(), {}), AddBox(Scene(), {})});
    Scene().SetCurrentFrame(3, false);
    ASSERT_TRUE(Paste(Movie(), *effects));
    for (const CZanvoObj* target : Scene().GetSelection())
        EXPECT_EQ(target->AsSymbol()->GetLastEffect()->GetStartFrame(), 13);

    Scene().SetScriptText("onFrame (10) { a = 1; }\nonFrame (12) { b = 2; }");
    Scene().GetEventList().SelectAllChildren();
    const auto handlers = CopySelection(Movie());
    // SetCurrentFrame counts from 0 and onFrame from 1, so frame 3 is onFrame (4). The handlers
    // for 10 and 12 keep their distance and become 4 and 6. With no object selected in the new
    // scene, the effects have nothing to go to.
    InsertScene(Movie())->SetCurrentFrame(3, false);
    EXPECT_EQ(GetPasteContent(Movie(), *effects), ClipboardContent::Nothing);
    ASSERT_TRUE(Paste(Movie(), *handlers));
    EXPECT_EQ(Scene().GetScriptText(), "onFrame (4) { a = 1; }\nonFrame (6) { b = 2; }\n");

    // A shape takes the mouse handler and refuses the frame handler with a word.
    Scene().SetScriptText("onFrame (2) { c = 3; }\non (press) { d = 4; }");
    Scene().GetEventList().SelectAllChildren();
    const auto mixed = CopySelection(Movie());
    CSymbolObj& shape = *AddBox(Scene(), {0, 0, 20, 20});
    shape.SetScriptText("on (release) { e = 5; }");
    SelectObject(Movie(), &shape);
    ASSERT_TRUE(Paste(Movie(), *mixed));
    EXPECT_EQ(shape.GetScriptText(), "on (release) { e = 5; }\non (press) { d = 4; }\n");
    // One message in the whole test: the pastes before this one went through silently, and here
    // the refused frame handler does not stop the mouse handler from being added after the
    // existing one.
    ASSERT_EQ(Recorded().messages.size(), 1);
    EXPECT_TRUE(Recorded().LastText().startsWith("You can't apply a ")) << Recorded().LastText().toStdString();
}

TEST_F(ClipboardTest, ScenesFollowTheCurrentOneAndPlainTextBecomesAnObject)
{
    AddBox(Scene(), {});
    const auto scene = CopySelection(Movie());
    InsertScene(Movie());
    // The first of two scenes is made current, so the pasted one has to land between them at
    // position 1. Its single child tells it from the scene just inserted.
    Movie().SelectChildAt(0);
    ASSERT_TRUE(Paste(Movie(), *scene));
    EXPECT_EQ(Movie().GetCurrentPosition(), 1);
    EXPECT_EQ(Scene().GetChildCount(), 1);

    QMimeData text;
    text.setText("hello");
    ASSERT_TRUE(Paste(Movie(), text));
    EXPECT_EQ(dynamic_cast<CTextObj&>(Current()).GetText(), "hello");
}

TEST_F(ClipboardTest, DamagedOrMislabelledDataChangesNothing)
{
    const QString objects = GetClipboardFormat(ClipboardFormat::Objects);
    const QByteArray scene = CopySelection(Movie())->data(GetClipboardFormat(ClipboardFormat::Scenes));
    const QByteArray whole = Copy(*AddBox(Scene(), {0, 0, 100, 100}))->data(objects);
    // Scene data under the label for objects, then object data cut to one byte, to half, and short
    // of its last byte. Each is refused with one message, which makes the four counted below, and
    // none leaves an undo step.
    for (const QByteArray& bytes : {scene, whole.left(1), whole.left(whole.size() / 2), whole.chopped(1)}) {
        QMimeData data;
        data.setData(objects, bytes);
        EXPECT_FALSE(Paste(Movie(), data));
    }
    EXPECT_EQ(Recorded().messages.size(), 4U);
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(ClipboardTest, PicturesAndMetafilesOfOtherProgramsBecomeShapes)
{
    QImage picture(30, 10, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    QMimeData both;
    both.setImageData(picture);
    both.setText("caption");
    // Whichever of the two the clipboard lists first.
    EXPECT_EQ(GetPasteContent(Movie(), both),
              both.formats().front().startsWith("text/") ? ClipboardContent::Text : ClipboardContent::Picture);
    QMimeData image;
    image.setImageData(picture);
    ASSERT_TRUE(Paste(Movie(), image));
    ASSERT_TRUE(Current().IsGraphicObj());
    // One picture pixel becomes 20 units: 30 x 10 pixels give 600 x 200.
    EXPECT_EQ(Current().GetBounds().Width(), 600);
    EXPECT_EQ(Current().GetBounds().Height(), 200);

    QMimeData metafile;
    metafile.setData("image/x-emf", metafile_fixtures::EmfTriangles({0, 60}));
    metafile.setText("drawing");
    // The metafile is preferred to the text that comes with it. Its two triangles arrive as one
    // object with two children, so the scene grows by one only.
    ASSERT_EQ(GetPasteContent(Movie(), metafile), ClipboardContent::Metafile);
    const int before = Scene().GetChildCount();
    ASSERT_TRUE(Paste(Movie(), metafile));
    EXPECT_EQ(Scene().GetChildCount(), before + 1);
    EXPECT_EQ(Current().GetChildCount(), 2);

    QMimeData damaged;
    damaged.setData("image/x-emf", "not a metafile");
    EXPECT_FALSE(Paste(Movie(), damaged));
    EXPECT_EQ(Scene().GetChildCount(), before + 1);
}

} // namespace
} // namespace zanvo
