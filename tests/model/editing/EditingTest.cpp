/*
 * Runs editing commands on a small document and checks what they leave behind. The commands take
 * the movie and mostly act on its current selection, so a test first puts boxes or text on the
 * scene, selects something, calls the command and then reads bounds, names, scripts or child
 * counts back. Many tests also compare the number of undo steps, because a command that is refused
 * or changes nothing must not add one.
 */
#include "model/DocumentFixture.h"
#include "model/editing/FindReplace.h"
#include "model/editing/InsertCommands.h"
#include "model/editing/LayoutCommands.h"
#include "model/editing/LinkCommands.h"
#include "model/editing/SelectionCommands.h"
#include "model/editing/SelectionGeometry.h"
#include "model/editing/StageSelection.h"
#include "model/symbol/RefPoint.h"
#include "model/symbol/SpriteObj.h"
#include "model/symbol/StageFixture.h"
#include "model/symbol/TransformGroup.h"
#include "platform/Files.h"
#include "platform/Options.h"
#include "support/TestSupport.h"
#include "text/TextFixture.h"
#include "text/TextObj.h"

namespace zanvo {
namespace {

class EditingTest : public DocumentFixture {
protected:
    // The position must hold a symbol, since the pointer is dereferenced. AddBox appends, so
    // Child(0) is the box added first.
    CSymbolObj& Child(int position) { return *Scene().GetSymbolAtPosition(position); }
    int UndoCount() const { return document.GetUndoList().GetUndoCount(); }
};

TEST_F(EditingTest, AlignsDistributesSpacesAndSizesByBounds)
{
    using A = Alignment;
    using Spans = std::vector<std::pair<double, double>>;
    // The size is in pixels while bounds are in twips, 20 to a pixel, so the stage is 2000 wide
    // and its middle lies at 1000.
    Movie().SetMovieSize(100, 100);
    // The second one is selected last.
    for (const IntRect& rect : {IntRect{100, 0, 200, 50}, {300, 0, 600, 50}, {1000, 0, 1200, 50}})
        AddBox(Scene(), rect)->CenterOrigin();
    Scene().SelectAllChildren();
    // Makes the box at 300 to 600 the reference for AlignTo::LastSelected; its right edge is why
    // the second case ends at 600.
    Scene().MakeCurrentPosition(1);
    // Every case starts from the spans 100-200, 300-600 and 1000-1200. For Space, the boxes take
    // 600 of the 1100 between the outer edges, which leaves two gaps of 250: the middle box runs
    // from 200 + 250 = 450 to 750. For SameSize, each box becomes 300 wide about its own centre,
    // so 1000-1200 turns into 950-1250.
    const std::tuple<Alignment, AlignTo, AlignBy, Spans> cases[] = {
        {{A::Align, A::X, A::Start}, AlignTo::Bounds, {}, {{100, 200}, {100, 400}, {100, 300}}},
        {{A::Align, A::X, A::End}, AlignTo::LastSelected, {}, {{500, 600}, {300, 600}, {400, 600}}},
        {{A::Align, A::X, A::Anchor}, AlignTo::Stage, {}, {{950, 1050}, {850, 1150}, {900, 1100}}},
        {{A::Distribute, A::X, A::Start}, AlignTo::Bounds, {}, {{100, 200}, {550, 850}, {1000, 1200}}},
        {{A::Distribute, A::X, A::Middle}, AlignTo::Parent, {}, {{0, 100}, {825, 1125}, {1800, 2000}}},
        {{A::Space, A::X}, AlignTo::Bounds, {}, {{100, 200}, {450, 750}, {1000, 1200}}},
        {{A::SameSize, A::X}, AlignTo::Bounds, AlignBy::Scaling, {{0, 300}, {300, 600}, {950, 1250}}},
        {{A::SameSize, A::X}, AlignTo::LastSelected, AlignBy::Resizing, {{0, 300}, {300, 600}, {950, 1250}}},
    };
    for (const auto& [alignment, to, by, expected] : cases) {
        kOptionAlignTo.Set(to);
        kOptionAlignBy.Set(by);
        AlignSelection(Movie(), alignment);
        Spans spans;
        // Edges are rounded because the spans are compared as exact doubles.
        for (const CSymbolObj* box : Scene().Symbols())
            spans.emplace_back(std::round(box->GetBoundsInParent().Left()),
                               std::round(box->GetBoundsInParent().Right()));
        EXPECT_EQ(spans, expected);
        // Both ways of sizing give the same bounds, so only the matrix tells them apart: scaling
        // the first box from 100 to 300 changes A, while resizing alters the shape and leaves A at
        // 1.
        EXPECT_EQ(Child(0).GetMatrix().A() == 1, alignment.action != A::SameSize || by == AlignBy::Resizing);
        // Repeating the command on boxes already in place must leave the count at 1. The undo then
        // restores the starting spans for the next case.
        AlignSelection(Movie(), alignment);
        EXPECT_EQ(UndoCount(), 1);
        document.Undo();
    }
}

TEST_F(EditingTest, TurnsTogetherOrEachByItself)
{
    AddBox(Scene(), {0, 0, 200, 100});
    AddBox(Scene(), {800, 0, 1000, 100});
    Scene().SelectAllChildren();
    // The pair spans 0 to 1000 and is mirrored about 500, so the first box lands where the second
    // one was.
    TransformSelection(Movie(), Turn::FlipHorizontal, false);
    EXPECT_EQ(Child(0).GetBoundsInParent(), CDoubleRect(800, 0, 1000, 100));
    // With true, each box turns about its own centre: 200 by 100 around (900, 50) becomes 100 by
    // 200, which gives 850 to 950 and -50 to 150.
    TransformSelection(Movie(), Turn::Right, true);
    EXPECT_EQ(Child(0).GetBoundsInParent(), CDoubleRect(850, -50, 950, 150));
    // Apart from the group, the objects turn each about its own point.
    CTransformGroup::Instance().SetTransformAsGroup(false);
    TransformSelection(Movie(), Turn::Left, false);
    // The flag sits in a shared instance, so it is put back before anything else relies on it.
    CTransformGroup::Instance().SetTransformAsGroup(true);
    EXPECT_EQ(Child(0).GetBoundsInParent(), CDoubleRect(800, 0, 1000, 100));
    // The flip is still in the matrix here. Resetting removes it but keeps the box in its place,
    // which takes a plain shift of 800.
    ResetTransform(Movie());
    EXPECT_EQ(Child(0).GetMatrix(), CMatrix3::Translation({800, 0}));
    SetAlignPoint(Movie(), kRefBottom);
    // The point is already at the bottom, so this call adds no step: six calls make five steps.
    SetAlignPoint(Movie(), kRefBottom);
    EXPECT_EQ(UndoCount(), 5);
}

TEST_F(EditingTest, TurnsNothingWhenTheEndOfTextEditingLeavesNothingSelected)
{
    CTextObj& words = AddTextTo(Scene(), "words", 20);
    const CMatrix3 placed = words.GetMatrix();
    // Letters are selected while the text is edited; each command ends the editing first.
    ASSERT_TRUE(words.HasChildren());
    // Has to run before each command, because the command before it ended the editing and with it
    // the selection of the letter.
    const auto selectLetter = [&] { SelectObject(Movie(), words.GetFirstChild()); };
    for (const auto& command : std::vector<std::function<void()>>{
             [&] { TransformSelection(Movie(), Turn::FlipHorizontal, false); },
             [&] { TransformSelection(Movie(), Turn::Right, true); }, [&] { ResetTransform(Movie()); },
             [&] { SetAlignPoint(Movie(), kRefBottom); }}) {
        selectLetter();
        // The commands are on offer while a letter is selected, so they must themselves cope with
        // a selection that vanishes once editing ends.
        ASSERT_TRUE(CanTransformSelection(Movie()));
        command();
    }
    EXPECT_EQ(words.GetMatrix(), placed);
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(EditingTest, ALetterNeverBecomesALibrarySymbol)
{
    CTextObj& words = AddTextTo(Scene(), "words", 20);
    AddBox(Scene(), {0, 0, 100, 100});
    // Puts a symbol into the library first, so that the refusal to link below comes from the
    // letter and not from an empty library.
    ASSERT_TRUE(AddObjectsToLibrary(Movie(), std::array{Scene().GetSymbolAtPosition(1)}));
    SelectObject(Movie(), words.GetFirstChild());
    EXPECT_FALSE(CanAddCurrentToLibrary(Movie()));
    EXPECT_FALSE(CanAddSelectionToLibrary(Movie()));
    EXPECT_FALSE(CanLinkToSymbol(Movie()));
}

TEST_F(EditingTest, DeletesWhatIsSelectedAndAsksAboutScenesAndHandlers)
{
    CSymbolObj& box = *AddBox(Scene(), {0, 0, 100, 100});
    AddEffectAt(box, 0, 5);
    box.SetScriptText("on (press) { stop(); }");
    // A selected handler is deleted before the object that owns it. The same holds for the effect
    // selected further down.
    box.SelectEventPosition(0);
    // Answers the first question only. The second deletion asks again and goes through, which
    // makes the two messages counted below.
    Recorded().WillAnswer(Answer::Cancel);
    EXPECT_FALSE(DeleteSelection(Movie()));
    EXPECT_TRUE(DeleteSelection(Movie()));
    EXPECT_TRUE(box.GetScriptText().trimmed().isEmpty());
    box.SelectEffectPosition(0);
    EXPECT_TRUE(DeleteSelection(Movie()) && !box.HasEffects());
    EXPECT_TRUE(DeleteSelection(Movie()) && !Scene().HasChildren());
    EXPECT_EQ(Recorded().messages.size(), 2U);

    // The id is kept because deleting the only scene leaves a movie with one scene again, and only
    // the id shows that it is a new one.
    const UObjectId old = Scene().GetId();
    EXPECT_TRUE(DeleteSelection(Movie()));
    EXPECT_EQ(Movie().GetChildCount(), 1);
    EXPECT_NE(Scene().GetId(), old);
    // Handler, effect, box and scene make one step each; the cancelled deletion makes none.
    EXPECT_EQ(UndoCount(), 4);
}

TEST_F(EditingTest, DeletesPointsAndThenTheEmptyShape)
{
    CGraphicObj& box = *AddBox(Scene(), {0, 0, 100, 100});
    Scene().SelectChildAt(0);
    // Taking one corner from a rectangle leaves three points, hence the triangle.
    SelectPoint(Movie(), *box.GetShapeCore().GetLayer(0)->GetAt(0), SelectHow::Replace);
    DeleteSelectedPoints(Movie());
    EXPECT_TRUE(box.IsTriangle());
    SelectAllPointsOf(box);
    DeleteSelectedPoints(Movie());
    EXPECT_FALSE(Scene().HasChildren());
}

TEST_F(EditingTest, FindWalksNamesAndScriptsInBothDirections)
{
    AddBox(Scene(), {}, "total")->SetScriptText("on (press){ tot = total; }");
    AddBox(Scene(), {}, "Tot");
    MovieSearch search{"tot"};
    // Collects one walk through the matches: the name for a match in a name, the start offset for
    // one in a script. Only the first call starts afresh, as the list is still empty then; later
    // calls go on from the match that the previous call made current.
    const auto walk = [&] {
        QStringList found;
        for (FoundIn in; (in = FindNextMatch(Movie(), search, found.isEmpty())) != FoundIn::Nothing;) {
            const CSymbolObj& object = *Movie().GetCurrentSymbol();
            found += in == FoundIn::Name ? object.GetName() : QString::number(object.GetScriptSelection().start);
        }
        return found.join(u' ');
    };
    // In the script, tot stands at 12 and the start of total at 18. The name comes before the
    // script, and the backward walk is the exact reverse.
    EXPECT_EQ(walk(), "total 12 18 Tot");
    search.forward = false;
    EXPECT_EQ(walk(), "Tot 18 12 total");
    // Drops both places where tot is only the start of total; matching case then drops the name
    // Tot as well.
    search.wholeWord = true;
    EXPECT_EQ(walk(), "Tot 12");
    search.matchCase = true;
    EXPECT_EQ(walk(), "12");
    Child(0).SetConcealScript(true);
    EXPECT_EQ(walk(), "");
}

TEST_F(EditingTest, ReplaceTouchesOnlyAMatch)
{
    CSymbolObj& box = *AddBox(Scene(), {}, "abc");
    // A script with an error has no events to select.
    box.SetScriptText("onLoad () { ABC = abc; }");
    Scene().SelectChildAt(0);
    // These three characters are onL, not a match, so the replacement is refused. The search that
    // follows continues behind them and finds ABC at 12.
    box.SetScriptSelection({0, 3});
    EXPECT_FALSE(ReplaceSelection(Movie(), {"abc"}, "x"));
    FindNextMatch(Movie(), {"abc"});
    EXPECT_TRUE(ReplaceSelection(Movie(), {"abc"}, "abcabc"));
    // The search must continue behind the inserted text. ABC at 12 became six characters ending at
    // 18, so the next match is at 21 to 24 and not the second half of the insertion.
    FindNextMatch(Movie(), {"abc"});
    EXPECT_EQ(box.GetScriptSelection(), (ScriptRange{21, 24}));
    document.Undo();

    // One match in the name and two in the script. The new text contains the searched one, so
    // replaced text must not be searched again.
    EXPECT_EQ(ReplaceAll(Movie(), {"abc"}, "abcD"), 3);
    EXPECT_EQ(Child(0).GetName(), "abcD");
    EXPECT_EQ(Child(0).GetScriptText(), "onLoad () { abcD = abcD; }");
    EXPECT_EQ(ReplaceAll(Movie(), {"missing"}, "x"), 0);
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(EditingTest, HidesAllExceptTheSelection)
{
    AddBox(Scene(), {})->SetHideInEditor(true);
    AddBox(Scene(), {});
    Scene().SelectChildAt(0);
    // Also clears the flag on the selected box, which was hidden before, and does both in one
    // step.
    SetFlagOfAllExceptSelection(Movie(), ObjAttribute::HideInEditor);
    EXPECT_TRUE(!Child(0).GetHideInEditorOwn() && Child(1).GetHideInEditorOwn());
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(EditingTest, ClipsOpenInPlaceOrAsTheEditedTimeline)
{
    AddBox(Scene(), {0, 0, 100, 100});
    Scene().SelectChildAt(0);
    CSymbolObj* clip = Scene().GroupSelectionIntoMovieClip();
    SetOptionOpenSpriteOnDoubleClick(true);
    // The setting is not written: it holds while the clip opens in place.
    struct SettingWatch : DocumentObserver {
        // Notes the setting at the moment of the notice, which would reveal a command that
        // switched it for a while and then back.
        void OnExpandedChanged(CZanvoObj&) override { seen.push_back(GetOptionOpenSpriteOnDoubleClick()); }
        std::vector<bool> seen;
    } watch;
    document.AddObserver(watch);
    EXPECT_EQ(ExpandCurrent(Movie()), clip);
    // The observer is a local object, so it is removed before it goes out of scope and before the
    // contraction below can add notices.
    document.RemoveObserver(watch);
    EXPECT_EQ(watch.seen, std::vector<bool>{true});
    EXPECT_TRUE(clip->IsExpanded() && !clip->IsTimelineShown());
    EXPECT_TRUE(GetOptionOpenSpriteOnDoubleClick() && !IsEditingClipInPlace(Movie()));
    EXPECT_EQ(ContractCurrent(Movie()), clip);
    EXPECT_EQ(OpenCurrentInLayout(Movie()), clip);
    EXPECT_EQ(Movie().GetEditingTimelineWithFrames(), clip);
    // A clip that is itself the edited timeline can be neither deleted nor contracted from within.
    EXPECT_FALSE(CanDeleteSelection(Movie()) || CanContractCurrent(Movie()));
    EXPECT_EQ(CloseEditedClip(Movie()), clip);
    EXPECT_EQ(GetObjectOffTimeline(Movie()), clip);
}

TEST_F(EditingTest, LibrarySymbolsAreInsertedInOneStepButNeverIntoThemselves)
{
    AddBox(Scene(), {0, 0, 100, 100}, "box");
    Scene().SelectChildAt(0);
    Scene().GroupSelectionIntoMovieClip()->SetName("clip");
    AddBox(Scene(), {0, 0, 100, 100});
    AddObjectsToLibrary(Movie(), Scene().Symbols().ToVector());
    const std::vector<CZanvoObj*> items = Library().ChildrenOf().ToVector();
    // The instances take their masters' reference points.
    items[0]->AsSymbol()->SetRefPointType(kRefTopLeft, false);
    InsertLibrarySymbols(Movie(), items, CDoublePoint(30, 40));
    EXPECT_EQ(Scene().GetSelection().size(), 2U);
    for (const int position : {0, 1}) {
        const CSymbolObj& instance = *Child(position).AsSymbol();
        EXPECT_EQ(instance.GetRefPointType(), instance.GetMasterSymbol()->GetRefPointType());
        EXPECT_EQ(instance.GetRefPointTransformed(), CDoublePoint(30, 40));
    }
    EXPECT_EQ(UndoCount(), 2);

    Scene().SelectChildAt(1);
    EXPECT_TRUE(CanChangeLink(Movie()) && !CanAddCurrentToLibrary(Movie()));
    // Opens the master of the selected instance. Of the two items inserted next, one is that
    // master and is refused with the message; the other still goes in beside the box already
    // there, which makes two children.
    EditLinked(Movie());
    InsertLibrarySymbols(Movie(), items);
    EXPECT_EQ(Recorded().LastText(), "You cannot add an instance of an object to itself");
    EXPECT_EQ(Movie().GetEditedSymbol()->GetChildCount(), 2);
}

TEST_F(EditingTest, ATextFileBecomesOneRunningText)
{
    // Little-endian UTF-16 behind its byte order mark. The length of 8 is given because the zero
    // bytes would end a C string, and the literal is split so that the letter a is not read as
    // part of the hex escape.
    ASSERT_TRUE(WriteFileAtomically(TestPath("note.txt"), QByteArray("\xFF\xFE"
                                                                     "a\0\n\0b\0",
                                                                     8)));
    // The path has no extension, yet note.txt is found. The line break between the letters is
    // dropped, which gives ab.
    const CTextObj* text = InsertTextFile(Movie(), TestPath("note"), false);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetText(), "ab");
    EXPECT_EQ(text->GetName(), "note");
    EXPECT_TRUE(text->HasBox());
    EXPECT_FALSE(InsertTextFile(Movie(), TestPath("missing.txt"), false));
}

} // namespace
} // namespace zanvo
