/*
 * Shows a scene's settings as a form and stores what is changed in it. The form reads a
 * SceneOptions from the scene, its rows alter those values, and Write receives the new values
 * together with the earlier ones. One row has no field of its own: the click action is worked out
 * from two options and from a choice that the page itself remembers. The page registers itself for
 * scene objects during static initialisation.
 */
#include "model/symbol/SceneObj.h"
#include "panels/color/ColorButton.h"
#include "panels/pages/SymbolPage.h"
#include "stage/commands/ModifyCommandIds.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_SCENE_TINT, 0, "Background tint:");
ZANVO_TEXT(IDS_SCENE_MOVIE_PROPERTIES, 0, "Movie Properties...");
ZANVO_TEXT(IDS_SCENE_IS_LABELLED, 0, "Label scene");
ZANVO_TEXT(IDS_SCENE_IS_ANCHOR, 0, "Use as anchor");
ZANVO_TEXT(IDS_STOP_PLAYING_AT_END, 0, "Stop playing at end");
ZANVO_TEXT(IDS_SCENE_IS_BACKGROUND, 0, "Use as background");
ZANVO_TEXT(IDS_TIP_SCENE_IS_BACKGROUND, 2328, "Leave objects on stage at end of the scene");
ZANVO_TEXT(IDS_SCENE_OVERLAP, 0, "Overlap next scene by:");
ZANVO_TEXT(IDS_SCENE_OVERLAP_UNIT, 0, "frames");
ZANVO_TEXT(IDS_SCENE_ON_CLICK, 0, "On Click:");
ZANVO_TEXT(IDS_SCENE_CLICK_ACTIONS, 0, "Do nothing|Go to Next Scene|Go to Link (URL)");
ZANVO_TEXT(IDS_TIP_SCENE_ON_CLICK, 2329, "Choose action to perform when the scene background is clicked");
ZANVO_TEXT(IDS_SCENE_LINK, 0, "Link");
ZANVO_TEXT(IDS_SCENE_LINK_URL, 0, "URL:");
ZANVO_TEXT(IDS_SCENE_LINK_FRAME, 0, "Target frame:");

// As many as a movie can have.
constexpr int kMaxOverlap = 65535;

// The order is that of the entries in IDS_SCENE_CLICK_ACTIONS, because the row is filled by
// position: 0 is "Do nothing", 2 is "Go to Link (URL)". Change both together.
enum class ClickAction { Nothing, NextScene, Link };

// Hands over the full set of options whatever was edited, and uses the earlier values just to
// decide on the refreshes. A change of overlap from 0 to 10 alone reaches neither UpdateInTrees
// nor UpdateAllViews here.
void Write(CSceneObj& scene, const SceneOptions& options, const SceneOptions& before)
{
    const bool visible = options.backgroundColor != before.backgroundColor || options.background != before.background;
    scene.SetBackgroundColor(options.backgroundColor);
    scene.SetStopAtEnd(options.stopAtEnd);
    scene.SetLabelScene(options.labelScene);
    scene.SetAnchor(options.anchor);
    scene.SetOverlap(options.overlap);
    scene.SetClickAdvance(options.clickAdvance);
    scene.SetClickLinkUrl(options.clickLinkUrl);
    scene.SetClickLinkFrame(options.clickLinkFrame);
    // Last, because it clears what a background cannot have.
    if (options.background != before.background) {
        scene.SetBackground(options.background);
        scene.UpdateInTrees();
    }
    if (visible)
        scene.UpdateAllViews();
}

// The page of a scene.
class CScenePage : public CSymbolPage {
public:
    CScenePage() : CSymbolPage(IDS_SCENE_TYPE_NAME)
    {
        // A background scene gets neither the stop nor the overlap setting, so both rows are
        // disabled for it.
        const auto isForeground = [](const SceneOptions& v) { return !v.background; };
        m_form.AddControl(IDS_SCENE_TINT, &SceneOptions::backgroundColor, new CColorMenuButton(ColorUse::WithAlpha))
            .OnChange(MakeTintVisible);
        m_form.Add(IDS_SCENE_IS_LABELLED, &SceneOptions::labelScene);
        m_form.Beside();
        m_form.Add(IDS_SCENE_IS_ANCHOR, &SceneOptions::anchor).EnabledIf([](const SceneOptions& v) {
            return v.labelScene;
        });
        m_form.Add(IDS_SCENE_IS_BACKGROUND, &SceneOptions::background).Tip(IDS_TIP_SCENE_IS_BACKGROUND);
        m_form.Add(IDS_STOP_PLAYING_AT_END, &SceneOptions::stopAtEnd).EnabledIf(isForeground);
        m_form.Add(IDS_SCENE_OVERLAP, &SceneOptions::overlap)
            .Range(0, kMaxOverlap)
            .Integer()
            .Unit(IDS_SCENE_OVERLAP_UNIT)
            .EnabledIf(isForeground);
        AddClickRows();
        m_form.AddButton(IDS_SCENE_MOVIE_PROPERTIES, [this] { RunCommand(ID_MOVIE_PROPERTIES); });
        EditSymbols<CSceneObj>(m_form, &CSceneObj::GetOptions, Write);
    }

private:
    bool AcceptsObject(const CSymbolObj& object) const override { return object.IsSceneObj(); }
    bool SupportsTarget() const override { return false; }

    // A scene begins with a wholly transparent tint, in which a newly picked colour would not show.
    static void MakeTintVisible(SceneOptions& values, const SceneOptions& before)
    {
        // Both alphas must be zero. A colour picked while the tint was transparent becomes opaque,
        // whereas lowering the alpha from 128 to 0 is a deliberate choice and stays at 0.
        if (values.backgroundColor.Alpha() == 0 && before.backgroundColor.Alpha() == 0)
            values.backgroundColor.SetAlpha(255);
    }

    void AddClickRows()
    {
        // Bound to the page and not to a field, since both functions need m_awaitsUrl besides the
        // options.
        const Via click(std::bind_front(&CScenePage::GetClickAction, this),
                        std::bind_front(&CScenePage::SetClickAction, this));
        m_form.AddChoice(IDS_SCENE_ON_CLICK, click, ByPosition(IDS_SCENE_CLICK_ACTIONS.Text().split(u'|')))
            .Tip(IDS_TIP_SCENE_ON_CLICK);
        m_form.Section(IDS_SCENE_LINK).EnabledIf([this](const SceneOptions& v) {
            return GetClickAction(v) == ClickAction::Link;
        });
        m_form.Add(IDS_SCENE_LINK_URL, &SceneOptions::clickLinkUrl);
        m_form.AddCombo(IDS_SCENE_LINK_FRAME, &SceneOptions::clickLinkFrame, {"_self", "_blank", "_parent", "_top"});
        m_form.Section();
    }

    // Advancing to the next scene takes precedence, even over an address that is present. A link
    // is then recognised by its address or, while that is still empty, by the page's memory.
    ClickAction GetClickAction(const SceneOptions& options) const
    {
        if (options.clickAdvance)
            return ClickAction::NextScene;
        // The first test is needed because an empty pointer would equal a null GetSymbol(). The
        // second keeps the remembered choice from showing on another scene.
        const bool awaitsUrl = m_awaitsUrl && m_awaitsUrl == GetSymbol();
        return awaitsUrl || !options.clickLinkUrl.isEmpty() ? ClickAction::Link : ClickAction::Nothing;
    }

    // Choosing the link keeps an address already there and marks the current scene as waiting for
    // one. Any other choice forgets that mark.
    void SetClickAction(SceneOptions& options, ClickAction action)
    {
        m_awaitsUrl = action == ClickAction::Link ? GetSymbol() : nullptr;
        options.clickAdvance = action == ClickAction::NextScene;
        // GetClickAction takes a remaining address for a link, so without this "Do nothing" would
        // spring back to "Go to Link (URL)".
        if (action != ClickAction::Link)
            options.clickLinkUrl = options.clickLinkFrame = {};
    }

    Form<SceneOptions> m_form{this};
    // A link without an address is no setting of the scene, so the page remembers that choice itself.
    WeakPtr<CSymbolObj> m_awaitsUrl;
};

const bool kRegistered = RegisterObjectPage<CScenePage, CSceneObj>();

} // namespace

} // namespace zanvo
