/*
 * Checks the symbol picker in its two uses: given an object, it offers to link it to a library
 * symbol or a copy of one; given null, it returns the symbols to insert. The fixture puts two
 * sprites in the library and a box on the stage, and the tests select tree entries and press the
 * buttons as a user would.
 */
#include "model/editing/LinkCommands.h"
#include "model/symbol/SpriteObj.h"
#include "panels/PanelFixture.h"
#include "panels/library/ContentTree.h"
#include "panels/library/LinkToSymbolDialog.h"

#include <QPushButton>

namespace zanvo {
namespace {

class LinkToSymbol : public PanelFixture {
protected:
    LinkToSymbol()
    {
        sky = AddNamed<CSpriteObj>(Library(), "sky");
        sun = AddNamed<CSpriteObj>(Library(), "sun");
        box = AddRectangle("box");
    }

    static CContentTree* TreeOf(LinkToSymbolDlg& dialog) { return ControlOf<CContentTree>(dialog, "symbols"); }
    static void Pick(LinkToSymbolDlg& dialog, const CZanvoObj& symbol)
    {
        // Selecting adds to the selection instead of replacing it, so two picks in the insert
        // dialog leave both symbols selected.
        TreeOf(dialog)->FindItem(&symbol)->setSelected(true);
    }

    CSpriteObj* sky;
    CSpriteObj* sun;
    CGraphicObj* box;
};

TEST_F(LinkToSymbol, TheButtonsWaitForASymbolAndCopyMakesACopy)
{
    LinkToSymbolDlg dialog(box);
    dialog.show();
    auto* link = ControlOf<QPushButton>(dialog, "link");
    auto* copy = ControlOf<QPushButton>(dialog, "copy");
    EXPECT_EQ(dialog.windowTitle(), "Link to Symbol");
    EXPECT_FALSE(link->isEnabled());
    EXPECT_FALSE(copy->isEnabled());
    // Folders are no symbols, and only the symbols and the colours of the library are listed.
    CContentTree* tree = TreeOf(dialog);
    tree->topLevelItem(0)->setSelected(true);
    EXPECT_FALSE(link->isEnabled());
    for (int folder = 0; folder < tree->topLevelItemCount(); ++folder)
        EXPECT_EQ(tree->topLevelItem(folder)->text(0), "Movie Clips");
    // Without this the folder would stay selected next to the symbol picked below.
    tree->clearSelection();

    Pick(dialog, *sun);
    ASSERT_TRUE(copy->isEnabled());
    copy->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetSymbol(), sun);
    EXPECT_TRUE(dialog.MakesCopy());
}

TEST_F(LinkToSymbol, ALinkedObjectOpensOnItsSymbol)
{
    // The returned instance, not box, is what the dialog is opened on.
    CSymbolObj* instance = LinkToLibraryItem(*box, *sky, false);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->ResolveLinkChain(), sky);
    LinkToSymbolDlg dialog(instance);
    dialog.show();
    EXPECT_EQ(dialog.GetSymbol(), sky);
    EXPECT_TRUE(TreeOf(dialog)->FindItem(sky)->parent()->isExpanded());
    ControlOf<QPushButton>(dialog, "link")->click();
    EXPECT_FALSE(dialog.MakesCopy());
}

TEST_F(LinkToSymbol, InsertingReturnsEverySelectedSymbol)
{
    LinkToSymbolDlg dialog(nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Insert from Library");
    // With no object to link there is no copy button, and the link button serves as OK.
    EXPECT_EQ(dialog.findChild<QPushButton*>("copy"), nullptr);
    auto* ok = ControlOf<QPushButton>(dialog, "link");
    EXPECT_EQ(ok->text(), "OK");
    Pick(dialog, *sun);
    Pick(dialog, *sky);
    ok->click();
    // The sun was picked first, so the result does not follow the order of picking.
    EXPECT_EQ(NamesOf(dialog.GetSelectedObjects()), "sky sun");
}

} // namespace
} // namespace zanvo
