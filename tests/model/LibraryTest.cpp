#include "model/DocumentFixture.h"

#include "model/library/StyleItems.h"
#include "model/symbol/SymbolEditor.h"
#include "shapes/FillAssets.h"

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
    EXPECT_TRUE(item.GetColor()->IsEqual(color));
}

} // namespace
} // namespace zanvo
