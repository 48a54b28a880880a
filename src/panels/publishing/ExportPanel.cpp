/*
 * Builds a form page that shows and changes the export settings of the edited scene or of the
 * selected objects. Targets picks the symbol objects concerned, Read copies their settings into a
 * plain value struct that the form rows work on, and Write puts such a struct back into a target.
 * RecordUndo and OwnerLabel look at the same selection to word the undo step and the heading.
 * Nothing is cached between these steps: a change of selection reloads the form, and the targets
 * are looked up afresh through a callback.
 */
#include "framework/form/Form.h"
#include "model/document/ZanvoDoc.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SceneObj.h"
#include "panels/TextPropPage.h"
#include "panels/publishing/ExportSettingsDialog.h"
#include "stage/workspace/Panels.h"
#include "text/TextObj.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_EXPORT_PANEL_TITLE, 7216, "Export");
ZANVO_TEXT(IDS_EXPORT_PANEL_SELECTION, 7584, "Selection");
ZANVO_TEXT(IDS_EXPORT_PANEL_UNNAMED_OBJECT, 33080, "Selected Object");
ZANVO_TEXT(IDS_EXPORT_PANEL_UNNAMED_SCENE, 33081, "Scene");
ZANVO_TEXT(IDS_EXPORT_PANEL_FOR, 0, "Export settings for:");
ZANVO_TEXT(IDS_EXPORT_PANEL_PRELOAD, 0, "Preload:");
ZANVO_TEXT(IDS_EXPORT_PANEL_FONTS, 0, "Shared fonts:");
ZANVO_TEXT(IDS_EXPORT_PANEL_TEXT, 0, "Text defined as:");
ZANVO_TEXT(IDS_EXPORT_PANEL_SHAPE_QUALITY, 0, "Shape quality:");
ZANVO_TEXT(IDS_EXPORT_PANEL_IMAGE_QUALITY, 0, "Image quality:");
ZANVO_TEXT(IDS_EXPORT_PANEL_IMAGE_RESOLUTION, 0, "Image resolution:");
ZANVO_TEXT(IDS_EXPORT_PANEL_PHYSICS, 0, "Support physics properties");
ZANVO_TEXT(IDS_EXPORT_PANEL_SETTINGS, 0, "Movie Export Settings...");
// MenuOf splits these lists at the bar, so an entry can't contain that character, and the order
// matters because the entries are then offered by position.
ZANVO_TEXT(IDS_EXPORT_PANEL_PRELOADS, 0, "Disabled|Before scene|Before movie|In preload frame");
ZANVO_TEXT(IDS_EXPORT_PANEL_FONT_SHARINGS, 0, "Disabled|Across scenes|Across movie");
ZANVO_TEXT(IDS_EXPORT_PANEL_TEXT_KINDS, 0, "Text|Shapes");
ZANVO_TEXT(IDS_EXPORT_PANEL_SCENE_DEFAULT, 0, "Scene default");
ZANVO_TEXT(IDS_EXPORT_PANEL_MOVIE_DEFAULT, 0, "Movie default");
// The %1 is filled with a display name in RecordUndo.
ZANVO_TEXT(IDS_UNDO_EXPORT_SETTINGS_FOR, 0, "Export settings for %1");
ZANVO_TEXT(IDS_UNDO_EXPORT_SETTINGS_WITHIN, 0, "Export settings within %1");
ZANVO_TEXT(IDS_UNDO_EXPORT_SETTINGS_FOR_SCENE, 0, "Export settings for Scene %1");
ZANVO_TEXT(IDS_PERCENT_SIGN, 0, "%");

// The settings that a scene, or a placed object inside it, has of its own.
struct ExportPanelValues {
    // Chooses between the two sets of rows and decides which default entry ends the menus. The
    // flags below it stay false for a scene, because Read returns before setting them.
    bool objectMode = false;
    bool isText = false;
    bool isGraphic = false;
    bool isNamed = false;
    bool hasScriptScope = false;
    int preload = kPreloadInherited;
    // Objects other than text objects keep the inherited value here and in textDefinedAs, since
    // Read has nothing to fill them from.
    int sharedFonts = kFontsSharingInherited;
    int textDefinedAs = kTextDefinitionInherited;
    bool physics = false;
    // Percentages as the user sees them. Placed objects keep 100 for both image values, which
    // belong to scenes alone.
    double shapeQuality = 100;
    double imageQuality = 100;
    double imageResolution = 100;

    // The defaulted comparison covers every field, so a newly added one takes part without further
    // work.
    bool operator==(const ExportPanelValues&) const = default;
};

// Its last entry takes the setting from the level above.
Choices MenuOf(const ResString& entries, bool objectMode)
{
    // The default entry always comes last, so the font menu of three entries gets a fourth: "Scene
    // default" for an object, "Movie default" for a scene.
    QStringList texts = entries().split(u'|');
    texts.append(objectMode ? IDS_EXPORT_PANEL_SCENE_DEFAULT() : IDS_EXPORT_PANEL_MOVIE_DEFAULT());
    return ByPosition(texts);
}

ExportPanelValues Read(CSymbolObj& target)
{
    ExportPanelValues v;
    // The kind has to be tested before each static_cast here and in Write, as the cast itself
    // checks nothing.
    if (target.IsSceneObj()) {
        const SceneOptions& scene = static_cast<const CSceneObj&>(target).GetOptions();
        v.preload = target.GetPreloadModeOwn();
        v.sharedFonts = scene.sharedFonts;
        v.textDefinedAs = scene.textDefinedAs;
        // A scene keeps what it takes off, a placed object what it keeps.
        v.shapeQuality = 100 - scene.shapeQualityOffset;
        // A stored offset of 20 is shown as 80 percent, and Write turns 80 back into 20.
        v.imageQuality = 100 - scene.imageQualityOffset;
        v.imageResolution = 100 - scene.imageResolutionOffset;
        return v;
    }
    v.objectMode = true;
    v.isNamed = !target.GetName().isEmpty();
    v.hasScriptScope = target.HasScriptScopeOwn();
    v.preload = target.GetPreloadModeOwn();
    v.physics = target.UsesPhysics();
    if (target.IsTextObj()) {
        const TextOptions& text = static_cast<const CTextObj&>(target).GetOptions();
        v.isText = true;
        v.textDefinedAs = text.textDefinedAs;
        v.sharedFonts = text.fontSharing;
        // Text and graphic objects store the shown percentage itself, so 80 stays 80 with no
        // subtraction.
        v.shapeQuality = text.shapeQuality;
    } else if (target.IsGraphicObj()) {
        v.isGraphic = true;
        v.shapeQuality = static_cast<const CGraphicObj&>(target).GetShapeQuality();
    }
    return v;
}

// Stores v in one target. The earlier values in before serve only to tell whether the image
// settings of a scene have changed.
void Write(CSymbolObj& target, const ExportPanelValues& v, const ExportPanelValues& before)
{
    target.SetPreloadMode(v.preload);
    if (target.IsSceneObj()) {
        auto& scene = static_cast<CSceneObj&>(target);
        scene.SetSharedFonts(v.sharedFonts);
        scene.SetTextDefinedAs(v.textDefinedAs);
        scene.SetShapeQualityOffset(100 - v.shapeQuality);
        // Image changes are passed on to each object in the scene, so this is skipped when, say,
        // only the preload mode was edited.
        if (v.imageQuality != before.imageQuality || v.imageResolution != before.imageResolution) {
            scene.SetImageQualityOffset(100 - v.imageQuality);
            scene.SetImageResolutionOffset(100 - v.imageResolution);
            // Comes after both offsets are set, so that an object reading them back finds the new
            // pair and not a mixture.
            scene.ForEachObject(&CZanvoObj::OnImageSettingsChanged);
        }
        scene.NotifyContentChanged();
        // Leaves early because the physics flag and what follows apply to placed objects only.
        return;
    }
    target.SetUsesPhysics(v.physics);
    if (target.IsTextObj()) {
        auto& text = static_cast<CTextObj&>(target);
        text.SetTextDefinedAs(v.textDefinedAs);
        text.SetFontSharing(v.sharedFonts);
        text.SetShapeQuality(v.shapeQuality);
        // Follows the three setters, so one invalidation covers them all.
        text.InvalidateLayout();
    } else if (target.IsGraphicObj()) {
        static_cast<CGraphicObj&>(target).SetShapeQuality(v.shapeQuality);
    }
    target.NotifyChanged();
}

// The preload, font sharing and text settings that a scene or the selected objects keep, changed at once.
class CExportPage : public CTextPropPage {
public:
    CExportPage() : CTextPropPage(IDS_EXPORT_PANEL_TITLE)
    {
        auto& form = m_form;
        // The heading ignores the form values, which carry no name, and asks the selection
        // instead.
        form.AddInfo(IDS_EXPORT_PANEL_FOR, [](const ExportPanelValues&) { return OwnerLabel(); });
        // Locks the preload row for an object that has a name. A scene is never locked by this,
        // whatever its name.
        const auto notNamed = [](const ExportPanelValues& v) { return !(v.objectMode && v.isNamed); };
        const auto textSettings = [](const ExportPanelValues& v) { return !v.objectMode || v.isText; };
        form.AddChoice(IDS_EXPORT_PANEL_PRELOAD, &ExportPanelValues::preload,
                       [](const ExportPanelValues& v) { return MenuOf(IDS_EXPORT_PANEL_PRELOADS, v.objectMode); })
            .EnabledIf(notNamed);
        form.AddChoice(IDS_EXPORT_PANEL_FONTS, &ExportPanelValues::sharedFonts,
                       [](const ExportPanelValues& v) { return MenuOf(IDS_EXPORT_PANEL_FONT_SHARINGS, v.objectMode); })
            .EnabledIf(textSettings);
        form.AddChoice(IDS_EXPORT_PANEL_TEXT, &ExportPanelValues::textDefinedAs,
                       [](const ExportPanelValues& v) { return MenuOf(IDS_EXPORT_PANEL_TEXT_KINDS, v.objectMode); })
            .EnabledIf(textSettings);
        // For an object that is neither text nor graphic the row is disabled, matching Read and
        // Write, which don't handle a shape quality for it.
        form.Add(IDS_EXPORT_PANEL_SHAPE_QUALITY, &ExportPanelValues::shapeQuality)
            .Unit(IDS_PERCENT_SIGN)
            .EnabledIf([](const ExportPanelValues& v) { return !v.objectMode || v.isText || v.isGraphic; });
        const auto sceneMode = [](const ExportPanelValues& v) { return !v.objectMode; };
        // Both image rows are hidden for objects, since their values there are just the initial
        // 100 and Write doesn't store them.
        form.Add(IDS_EXPORT_PANEL_IMAGE_QUALITY, &ExportPanelValues::imageQuality)
            .Unit(IDS_PERCENT_SIGN)
            .VisibleIf(sceneMode);
        form.Add(IDS_EXPORT_PANEL_IMAGE_RESOLUTION, &ExportPanelValues::imageResolution)
            .Unit(IDS_PERCENT_SIGN)
            .VisibleIf(sceneMode);
        // Shown for objects only, and open to change only if the object has no name and has a
        // script scope of its own.
        form.AddCheck(IDS_EXPORT_PANEL_PHYSICS, &ExportPanelValues::physics)
            .VisibleIf(&ExportPanelValues::objectMode)
            .EnabledIf([](const ExportPanelValues& v) { return !v.isNamed && v.hasScriptScope; });
        // Unlike the other rows this condition depends on the document, not on the edited values:
        // it needs one that has children.
        form.AddButton(IDS_EXPORT_PANEL_SETTINGS, [this] { RunExportSettings(GetDocument(), ExportPage::Swf, false); })
            .EnabledIf([] { return GetDocObj() && GetDocObj()->HasChildren(); });
        // Hands the form its four callbacks. The objects come from a function, not a stored list,
        // so no pointers to selected objects are held by this class.
        form.Edit<CSymbolObj>({.objects = [] { return Targets(); },
                               .read = Read,
                               .write = Write,
                               .recordUndo = [](const std::vector<CSymbolObj*>& targets) { RecordUndo(targets); }});
    }

    void UpdateFromSelection() override { m_form.Load(); }

private:
    // The selected objects of the edited timeline, or else its scene.
    static std::vector<CSymbolObj*> Targets()
    {
        CSymbolObj* edited = GetEditedObject();
        // Without a current scene or an edited object the list is empty, and OwnerLabel gives an
        // empty text under the same condition.
        if (!GetCurrentScene() || !edited)
            return {};
        if (edited->IsSceneObj())
            return {edited};
        // The edited object goes first because RecordUndo judges the whole list by its front
        // element.
        std::vector<CSymbolObj*> targets{edited};
        if (const CZanvoObj* parent = edited->GetParent()) {
            for (CZanvoObj* selected : parent->GetSelection()) {
                // Skips the edited object, which is already in the list, and anything that isn't a
                // symbol object, which the cast below relies on. With A, B and C selected and B
                // edited, the result is B, A, C.
                if (selected != edited && selected->IsSymbolObj())
                    targets.push_back(static_cast<CSymbolObj*>(selected));
            }
        }
        return targets;
    }

    // Makes a single undo record for the whole change: on the scene, on the shared parent when
    // several objects are selected, or else on the one object.
    static void RecordUndo(const std::vector<CSymbolObj*>& targets)
    {
        // The list must not be empty, as front() on an empty vector is undefined.
        CSymbolObj& first = *targets.front();
        if (first.IsSceneObj())
            first.RecordUndo(IDS_UNDO_EXPORT_SETTINGS_FOR_SCENE(first.GetDisplayName()));
        else if (CZanvoObj* parent = first.GetParent(); parent && parent->HasMultipleSelection())
            parent->RecordUndo(IDS_UNDO_EXPORT_SETTINGS_WITHIN(parent->GetDisplayName()));
        else
            first.RecordUndo(IDS_UNDO_EXPORT_SETTINGS_FOR(first.GetDisplayName()));
    }

    static QString OwnerLabel()
    {
        CSymbolObj* edited = GetEditedObject();
        if (!GetCurrentScene() || !edited)
            return {};
        if (edited->IsSceneObj())
            return edited->GetDisplayName().isEmpty() ? IDS_EXPORT_PANEL_UNNAMED_SCENE() : edited->GetDisplayName();
        // Uses the same test as RecordUndo, so the heading and the undo text agree on whether one
        // object or a selection is meant.
        if (const CZanvoObj* parent = edited->GetParent(); parent && parent->HasMultipleSelection())
            return IDS_EXPORT_PANEL_SELECTION;
        return edited->GetDisplayName().isEmpty() ? IDS_EXPORT_PANEL_UNNAMED_OBJECT() : edited->GetDisplayName();
    }

    // Constructed before the constructor body runs, which is why the rows can be added there.
    Form<ExportPanelValues> m_form{this};
};

// Registration happens as a side effect of initialising this constant, so no other code here has
// to call it.
const bool kRegistered = RegisterPanel<CExportPage>(PanelId::Export);

} // namespace

} // namespace zanvo
