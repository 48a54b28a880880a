/*
 * Shows an object or the scene in the Export panel and checks what the controls read and what one
 * choice writes back. Each test selects first and then calls UpdateFromSelection, since the
 * controls are read right after it.
 */
#include "panels/PanelFixture.h"

#include "model/symbol/GraphicObj.h"

namespace zanvo {
namespace {

class ExportPanel : public PanelFixture {
protected:
    void SetUp() override { Open(PanelId::Export); }
};

TEST_F(ExportPanel, AScenePanelShowsWhatItKeepsAndAnObjectWhatItHas)
{
    // The scene keeps an offset from 100, so 20 reads as 80. The object further down keeps the
    // quality itself, and its 20 reads as 20.
    Scene().SetShapeQualityOffset(20);
    Select({&Scene()});
    panel->UpdateFromSelection();
    EXPECT_EQ(TextOf("Shape quality:"), "80");
    EXPECT_TRUE(Find("Image quality:")->isVisible());
    EXPECT_EQ(Find<QComboBox>("Preload:")->currentText(), "Movie default");

    CGraphicObj* shape = AddRectangle("Box");
    shape->SetShapeQuality(20);
    Select({shape});
    panel->UpdateFromSelection();
    EXPECT_EQ(TextOf("Shape quality:"), "20");
    EXPECT_FALSE(Find("Image quality:")->isVisible());
    EXPECT_EQ(Find<QComboBox>("Preload:")->currentText(), "Scene default");
}

TEST_F(ExportPanel, OneChangeSetsEverySelectedObjectInOneStep)
{
    CGraphicObj* first = AddRectangle("");
    CGraphicObj* second = AddRectangle("");
    Select({first, second});
    panel->UpdateFromSelection();
    EXPECT_EQ(Find<QLabel>("Export settings for:")->text(), "Selection");
    const int before = UndoCount();
    Choose("Preload:", kPreloadBeforeMovie);
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_TRUE(UndoText().startsWith("Export settings within"));
    EXPECT_EQ(first->GetPreloadModeOwn(), kPreloadBeforeMovie);
    EXPECT_EQ(second->GetPreloadModeOwn(), kPreloadBeforeMovie);
    // The object is fetched again with Child(0), so the check does not rely on the earlier pointer
    // after Undo.
    document.Undo();
    EXPECT_EQ(Child(0).GetPreloadModeOwn(), kPreloadInherited);
}

} // namespace
} // namespace zanvo
