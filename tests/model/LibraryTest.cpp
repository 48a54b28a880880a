#include "model/DocumentFixture.h"

#include "model/editing/InsertCommands.h"
#include "model/editing/LinkCommands.h"

#include "model/library/StyleItems.h"
#include "model/symbol/SymbolEditor.h"
#include "shapes/FillAssets.h"
#include "shapes/FillStyle.h"

#include <QPainter>

namespace zanvo {
namespace {

class LibraryTest : public DocumentFixture {
protected:
    CZanvoObj* AddColor(const QString& name, const CColor& color)
    {
        return Movie().MakeColorItem(std::make_shared<CSolidColor>(color), name);
    }
    CSpriteObj* AddClipSymbol(const QString& name)
    {
        auto* symbol = AddNamed<CSpriteObj>(Library(), name);
        AddNamed(*symbol, "part");
        symbol->Collapse();
        return symbol;
    }
};

TEST_F(LibraryTest, NamesAreUniqueWithinAKindAndIdenticalItemsAreShared)
{
    CZanvoObj* red = AddColor("paint", {255, 0, 0});
    EXPECT_EQ(AddColor("paint", {255, 0, 0}), red);
    AddColor("paint", {0, 255, 0});
    AddColor("paint", {0, 0, 255});
    AddColor("", {});
    CSpriteObj* symbol = AddClipSymbol("paint");
    AddClipSymbol("paint");
    EXPECT_EQ(NamesOf(Library().GetChildren()), "paint Copy of paint Copy 2 of paint unnamed paint Copy_of_paint");
    EXPECT_EQ(Movie().FindLibraryItem("paint"), red);
    EXPECT_EQ(Movie().FindLibrarySymbol("paint"), symbol);

    // Two symbols that differ only inside are not the same item.
    auto variant = symbol->CloneObject();
    variant->GetFirstChild()->SetName("other");
    EXPECT_NE(Movie().AddToLibrary(std::move(variant)), symbol);
    Library().DeleteChildAt(0);
    EXPECT_EQ(Movie().FindLibraryColor("paint"), nullptr);
}

TEST_F(LibraryTest, InstancesFollowTheirSymbol)
{
    CSpriteObj* symbol = AddClipSymbol("ball");
    CSpriteObj* instance = AddInstance(Scene(), "ball");
    CSpriteObj* nested = AddInstance(*AddClipSymbol("box"), "ball");
    symbol->SetName("orb");
    EXPECT_EQ(instance->ResolveLinkChain(), symbol);
    EXPECT_EQ(nested->GetLinkName(), "orb");
    EXPECT_TRUE(instance->AreChildrenReadOnly());
    symbol->SetExcluded(true);
    EXPECT_TRUE(instance->IsExcluded());

    EXPECT_TRUE(Movie().UsesAsset(symbol));
    Movie().RemoveAssetUses(symbol, true);
    EXPECT_FALSE(Movie().UsesAsset(symbol));
    EXPECT_FALSE(Scene().HasChildren());
    EXPECT_EQ(NamesOf(Movie().FindLibrarySymbol("box")->GetChildren()), "part");
}

// A group linked to a symbol is wrapped in a clip that takes its place.
TEST_F(LibraryTest, TheClipOfALinkedGroupKeepsTheReshapePointOnlyForTheSymbolOfItsLinkage)
{
    AddClipSymbol("ball");
    for (const QString& linkage : {QString(), QStringLiteral("ball")}) {
        SCOPED_TRACE(linkage.toStdString());
        CSymbolObj* group = AddNamed(Scene(), "group");
        group->SetLinkageClassName(linkage);
        group->SetReshapeRefPointType(kRefOrigin);
        group->SetCustomReshapeRefPoint({300, 200});
        CZanvoObj* linked = group->SetLinkName("ball");
        ASSERT_TRUE(linked && linked->IsSpriteObj());
        const CSymbolObj& clip = *linked->AsSymbol();
        EXPECT_EQ(clip.GetReshapeRefPointType(), kRefCustom);
        if (linkage.isEmpty())
            EXPECT_EQ(clip.GetCustomReshapeRefPoint(), CDoublePoint());
        else
            EXPECT_EQ(clip.GetReshapeRefPoint(), CDoublePoint(300, 200));
    }
}

TEST_F(LibraryTest, CircularLinksResolveToNothing)
{
    CSpriteObj* a = AddClipSymbol("a");
    AddClipSymbol("b")->SetLinkName("a");
    a->SetLinkName("b");
    EXPECT_EQ(a->ResolveLinkChain(), nullptr);
    EXPECT_FALSE(a->IsExcluded());
}

TEST_F(LibraryTest, TheSymbolEditorWritesBackWhenItCloses)
{
    const UObjectId id = AddClipSymbol("ball")->GetId();
    AddInstance(*AddClipSymbol("box"), "ball");
    AddClipSymbol("star");
    CSpriteObj* instance = AddInstance(Scene(), "ball");
    document.SetModifiedFlag(false);

    Movie().OpenInSymbolEditor(*Movie().FindLibrarySymbol("ball"));
    Movie().CloseSymbolEditor();
    EXPECT_FALSE(document.IsModified());

    CSymbolObj* copy = Movie().OpenInSymbolEditor(*Movie().FindLibrarySymbol("ball"));
    EXPECT_EQ(Movie().GetEditingTimeline(), copy);
    EXPECT_EQ(Movie().FindInsertTargetForSymbol("star"), copy);
    EXPECT_EQ(Movie().FindInsertTargetForSymbol("ball"), nullptr);
    EXPECT_EQ(Movie().FindInsertTargetForSymbol("box"), nullptr);
    copy->RecordUndo("Edit");
    AddNamed(*copy, "extra");
    copy->SetName("orb");
    EXPECT_EQ(instance->ResolveLinkChain()->GetChildCount(), 1);

    const CSymbolObj* written = Movie().CloseSymbolEditor();
    EXPECT_EQ(instance->ResolveLinkChain(), written);
    EXPECT_EQ(written->GetName(), "orb");
    EXPECT_EQ(NamesOf(written->GetChildren()), "part extra");
    EXPECT_TRUE(written->GetId() == id);
    EXPECT_TRUE(document.IsModified());

    document.Undo();
    ASSERT_TRUE(Movie().IsSymbolEditorOpen());
    EXPECT_EQ(NamesOf(Movie().CloseSymbolEditor()->GetChildren()), "part");
    EXPECT_EQ(NamesOf(Library().GetChildren()), "ball box star");
}

// Wherever an instance goes, a symbol never comes to show itself: the library's own symbols and the working copy of
// the symbol editor count as what they will hold.
TEST_F(LibraryTest, NoWayOfPlacingAnInstanceMakesASymbolShowItself)
{
    CSpriteObj* ball = AddClipSymbol("ball");
    CSpriteObj* box = AddClipSymbol("box");
    AddInstance(*box, "ball");
    CSpriteObj* crate = AddClipSymbol("crate");

    // Into a symbol of the library, as a script places items.
    EXPECT_EQ(InsertItemInto(*ball, *box, {}), nullptr);
    EXPECT_EQ(InsertItemInto(*ball->GetFirstChild()->AsSymbol(), *ball, {}), nullptr);
    EXPECT_NE(InsertItemInto(*crate, *box, {}), nullptr);
    EXPECT_EQ(InsertItemInto(*ball, *crate, {}), nullptr);
    EXPECT_EQ(NamesOf(ball->GetChildren()), "part");

    // A placed instance that has a name of its own stands for its symbol.
    CSpriteObj* named = AddInstance(Scene(), "ball");
    named->SetName("box");
    CSymbolObj* placed = InsertItemInto(*AddClipSymbol("shelf"), *named, {});
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetLinkName(), "ball");

    // What the symbol editor's working copy holds counts before it is written back.
    CSymbolObj* copy = Movie().OpenInSymbolEditor(*Movie().FindLibrarySymbol("shelf"));
    CSpriteObj* spare = AddClipSymbol("spare");
    ASSERT_NE(InsertItemInto(*copy, *spare, {}), nullptr);
    EXPECT_EQ(InsertItemInto(*spare, *Movie().FindLibrarySymbol("shelf"), {}), nullptr);
    EXPECT_EQ(LinkToLibraryItem(*copy->GetLastChild()->AsSymbol(), *Movie().FindLibrarySymbol("shelf"), false),
              nullptr);
    EXPECT_EQ(Movie().FindInsertTargetForSymbol("spare"), copy);

    // Made an instance or a copy of a symbol that shows the edited one, a part is left as it is, and told why.
    AddInstance(*AddClipSymbol("frame"), "shelf");
    EXPECT_EQ(Movie().FindInsertTargetForSymbol("frame"), nullptr);
    for (const bool asCopy : {false, true}) {
        Recorded().messages.clear();
        EXPECT_EQ(LinkToLibraryItem(*copy->GetFirstChild()->AsSymbol(), *Movie().FindLibrarySymbol("frame"), asCopy),
                  nullptr);
        EXPECT_EQ(Recorded().LastText(), "You cannot add an instance of an object to itself");
    }
    EXPECT_NE(LinkToLibraryItem(*copy->GetFirstChild()->AsSymbol(), *crate, true), nullptr);

    // Adding to the library a part that equals the edited symbol makes a symbol of its own rather than sharing the
    // edited one, whose instance it would then be inside itself.
    auto twin = Movie().FindLibrarySymbol("shelf")->CloneObject();
    auto* part = static_cast<CSymbolObj*>(copy->AppendChild(std::move(twin)));
    const CSymbolObj* instance = part->AddToLibraryAsLink("shelf");
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance->GetLinkName(), "shelf");
    const CSymbolObj* shelf = Movie().CloseSymbolEditor();
    EXPECT_EQ(Movie().BreakSymbolCycles(), 0);
    for (const CZanvoObj* child : shelf->ChildrenOf())
        EXPECT_NE(child->GetLinkTarget(), shelf) << child->GetDisplayName().toStdString();
}

// A link that names nothing, as an old file can hold, never makes the symbol that holds it show itself by a new name.
TEST_F(LibraryTest, ASymbolTakesNoNameThatALinkInsideItWaitsFor)
{
    CSpriteObj* plate = AddClipSymbol("plate");
    AddInstance(*AddNamed(*plate, "rim"), "dish");
    CSpriteObj* tray = AddClipSymbol("tray");
    AddInstance(*tray, "plate");
    for (CSpriteObj* symbol : {plate, tray}) {
        symbol->SetName("dish");
        EXPECT_NE(symbol->GetName(), "dish");
        EXPECT_EQ(Movie().BreakSymbolCycles(), 0);
    }
    // Any other symbol may take the name, and the link then shows it.
    CSpriteObj* cup = AddClipSymbol("cup");
    cup->SetName("dish");
    EXPECT_EQ(cup->GetName(), "dish");
}

// A damaged or hand-made file can hold symbols that show themselves; loading it empties the instances that close
// each cycle, says so, and keeps everything else.
TEST_F(LibraryTest, ASymbolThatShowsItselfInAFileIsEmptiedAsTheMovieLoads)
{
    AddInstance(*AddClipSymbol("loop"), "loop");
    AddInstance(*AddClipSymbol("ping"), "pong");
    AddInstance(*AddClipSymbol("pong"), "ping");
    CSpriteObj* shared = AddClipSymbol("shared");
    AddInstance(*shared, "ball");
    AddInstance(*shared, "ball");
    AddClipSymbol("ball");
    // A long chain that closes on itself loses one link.
    constexpr int kChain = 200;
    for (int link = 0; link < kChain; ++link)
        AddInstance(*AddClipSymbol(QString("chain%1").arg(link)), QString("chain%1").arg((link + 1) % kChain));
    AddInstance(Scene(), "loop");

    CDocObj loaded;
    CArchive ar(ProjectBytes(Movie()));
    loaded.Serialize(ar);
    const auto linksIn = [&](const QString& name) {
        QStringList links;
        for (const CZanvoObj* child : loaded.FindLibrarySymbol(name)->ChildrenOf())
            links << child->GetLinkName();
        return links.join(u' ');
    };
    EXPECT_EQ(linksIn("loop"), " ");
    EXPECT_EQ(linksIn("ping") + u'|' + linksIn("pong"), " pong| ");
    EXPECT_EQ(linksIn("shared"), " ball ball");
    int emptied = 0;
    for (int link = 0; link < kChain; ++link)
        emptied += linksIn(QString("chain%1").arg(link)) == " ";
    EXPECT_EQ(emptied, 1);
    EXPECT_EQ(loaded.GetCurrentScene()->GetFirstChild()->GetLinkName(), "loop");
    const QString report = loaded.GetChangeReport().ToText();
    EXPECT_TRUE(report.contains("These instances showed the symbol they are part of and were emptied:\n"
                                "* 'Instance of loop' in 'loop'\n* 'Instance of ping' in 'pong'\n"))
        << report.toStdString();
    EXPECT_EQ(loaded.BreakSymbolCycles(), 0);
}

TEST_F(LibraryTest, ASwatchLaysItsColourOverGrey)
{
    const std::pair<CColor, QRgb> cases[] = {{{10, 20, 30, 0}, qRgb(192, 192, 192)},
                                             {{255, 255, 255, 128}, qRgb(224, 224, 224)},
                                             {{10, 20, 30, 255}, qRgb(10, 20, 30)}};
    for (const auto& [color, expected] : cases) {
        QImage image(4, 4, QImage::Format_RGB32);
        QPainter painter(&image);
        EXPECT_TRUE(AddColor("swatch", color)->DrawPreview(painter, image.rect()));
        EXPECT_EQ(image.pixel(2, 2), expected);
    }
}

TEST_F(LibraryTest, AnOldColourItemCarriesItsNameItself)
{
    CArchive ar;
    CZanvoObj().Serialize(ar);
    ar.WriteByte(2);
    ar.WriteString(u"unused");
    ar.WriteByte(1);
    ar.WriteString(u"sky");
    ar.WriteDword(0);
    const CSolidColor color(CColor(1, 2, 3));
    ar.WriteObject(&color);

    CSolidColorObj item;
    LoadInto(item, ar.Data());
    EXPECT_EQ(item.GetName(), "sky");
    EXPECT_TRUE(item.GetSolidColor()->IsEqual(color));
}

// A colour that a library item and two fills share is written once, and comes back shared.
TEST_F(LibraryTest, ASharedColourIsStoredOnceAndReadBackShared)
{
    const auto color = std::make_shared<CSolidColor>(CColor(10, 20, 30, 40));
    CSolidColorObj item;
    item.SetColor(color);
    CFillSolid first(color);
    CFillSolid second(color);
    CArchive single;
    CFillSolid(std::make_shared<CSolidColor>(CColor(10, 20, 30, 40))).Serialize(single);
    CArchive ar;
    item.Serialize(ar);
    first.Serialize(ar);
    const qsizetype afterFirst = ar.Data().size();
    second.Serialize(ar);
    EXPECT_LT(ar.Data().size() - afterFirst, single.Data().size());

    CArchive in(ar.Data());
    CSolidColorObj loadedItem;
    CFillSolid loadedFirst;
    CFillSolid loadedSecond;
    loadedItem.Serialize(in);
    loadedFirst.Serialize(in);
    loadedSecond.Serialize(in);
    EXPECT_EQ(in.BytesLeft(), 0);
    ASSERT_NE(loadedItem.GetSolidColor(), nullptr);
    EXPECT_EQ(loadedFirst.GetColorHandle(), loadedItem.GetSolidColor());
    EXPECT_EQ(loadedSecond.GetColorHandle(), loadedItem.GetSolidColor());
    EXPECT_EQ(loadedItem.GetSolidColor()->GetColor(), CColor(10, 20, 30, 40));
    EXPECT_EQ(loadedItem.GetSolidColor()->GetParent(), nullptr);
}

} // namespace
} // namespace zanvo
