/*
 * Drives the properties page of an external object through its named controls and checks both the
 * enabled states and the values written back. The fixture puts two objects in the scene, selects
 * the first and opens the panel. A test that changes the objects directly has to refresh the panel
 * afterwards, and undo counts show how many steps an edit cost.
 */
#include "media/ExternalObj.h"
#include "panels/PanelFixture.h"

namespace zanvo {
namespace {

class ExternalPage : public PanelFixture {
protected:
    ExternalPage()
    {
        first = Add("first");
        second = Add("second");
        Select({first});
        Open(PanelId::Properties);
    }

    CExternalObj* Add(const QString& name)
    {
        auto* object = AddNamed<CExternalObj>(Scene(), name);
        object->SetSize(320, 240);
        object->SetAutomaticScript(true);
        return object;
    }

    bool Enabled(const QString& name) { return Find(name)->isEnabled(); }

    CExternalObj* first;
    CExternalObj* second;
};

TEST_F(ExternalPage, TheScriptSwitchAndTheUrlDecideWhatCanBeSet)
{
    const struct {
        bool automaticScript;
        QString url;
        bool urlEnabled, browseEnabled, autoPlayEnabled;
    } cases[] = {
        {false, "clip.flv", false, false, false},
        {true, "", true, true, false},
        {true, "clip.flv", true, true, true},
    };
    // The automatic script makes the object a target, so that the Target box follows the switch.
    const auto target = [this] { return Find<QAbstractButton>("Target")->isChecked(); };
    // The setters act on the object and not through the page, so each round selects it again and
    // refreshes the panel before reading the controls.
    for (const auto& each : cases) {
        first->SetAutomaticScript(each.automaticScript);
        first->SetUrl(each.url);
        Select({first});
        panel->UpdateFromSelection();
        SCOPED_TRACE(each.url.toStdString());
        EXPECT_EQ(Enabled("externalUrl"), each.urlEnabled);
        EXPECT_EQ(Enabled("browseExternal"), each.browseEnabled);
        EXPECT_EQ(Enabled("autoPlay"), each.autoPlayEnabled);
        EXPECT_EQ(target(), each.automaticScript);
    }
    // The last case left the switch on, so this click turns it off.
    Click("automaticScript");
    EXPECT_FALSE(first->GetAutomaticScript());
    EXPECT_FALSE(target());
}

TEST_F(ExternalPage, ASizeReachesEverySelectedObjectInWholePixelsAndKeepsItsPlace)
{
    Select({first, second});
    panel->UpdateFromSelection();
    const CDoublePoint place = first->GetRefPointOfTypeInScene(first->GetRefPointType());
    const int steps = UndoCount();
    // 200.03 is cut to 200 for both objects, and the box is expected to show the stored number,
    // not the typed one.
    Enter("externalWidth", "200.03");
    EXPECT_EQ(first->GetWidth(), 200);
    EXPECT_EQ(second->GetWidth(), 200);
    EXPECT_EQ(UndoCount(), steps + 1);
    EXPECT_EQ(TextOf("externalWidth"), "200");
    const CDoublePoint moved = first->GetRefPointOfTypeInScene(first->GetRefPointType());
    EXPECT_NEAR(moved.x, place.x, 0.01);
    EXPECT_NEAR(moved.y, place.y, 0.01);
    // The width is already 200, so entering it again must not add an undo step.
    Enter("externalWidth", "200");
    EXPECT_EQ(UndoCount(), steps + 1);
}

} // namespace
} // namespace zanvo
