/*
 * Builds a form of number fields and buttons for the placement of the selected objects. The
 * constructor lays out the rows and ties each number field to a member of the placement values;
 * Read fills such values from an object and Write applies them to one. Copying keeps a whole set
 * of values in a static member, and paste and reset both go through one method that leaves the
 * size alone.
 */
#include "panels/PanelTexts.h"
#include "panels/transform/KeyframeMark.h"
#include "panels/transform/PlacementPanel.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/workspace/Panels.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TIP_COPY_TRANSFORM, 2681, "Copy the transform settings for later pasting");
ZANVO_TEXT(IDS_TIP_PASTE_TRANSFORM, 2683, "Paste the copied transform settings");
ZANVO_TEXT(IDS_TIP_RESET_TRANSFORM, 2684, "Reset to default transform (100% scale, no rotation)");
ZANVO_TEXT(IDS_TIP_TRANSFORM_AS_GROUP, 2685, "Transform mutiple objects as a group");

// Shows and changes the placement of the selection.
class CTransformPage : public PlacementPanel {
public:
    CTransformPage()
    {
        AddPositionRow();
        AddSizeRow(IDS_TIP_SCALED_WIDTH, IDS_TIP_SCALED_HEIGHT);
        m_form.TableRow(IDS_PLACEMENT_SCALE);
        // Both scale fields are kept in variables because Couple needs their widgets, so they must
        // exist before it is called.
        const auto scaleX = AddNumber(&Values::scaleX, "scaleX", IDS_TIP_X_STRETCH, kPercentSign).EnabledIf([this] {
            return HasExtent(Qt::Horizontal);
        });
        const auto scaleY = AddNumber(&Values::scaleY, "scaleY", IDS_TIP_Y_STRETCH, kPercentSign).EnabledIf([this] {
            return HasExtent(Qt::Vertical);
        });
        Couple(*scaleX.Widget(), &Values::scaleX, *scaleY.Widget(), &Values::scaleY, 3);
        m_form.TableRow(IDS_PLACEMENT_ANGLES);
        AddNumber(&Values::rotation, "rotation", IDS_TIP_X_ANGLE, kDegreeSign);
        AddNumber(&Values::skew, "skew", IDS_TIP_Y_SKEW, kDegreeSign);

        AddButtonRows({ID_TRANSFORM_FLIP_HORIZONTAL, ID_TRANSFORM_FLIP_VERTICAL, ID_TRANSFORM_ROTATE_90,
                       ID_TRANSFORM_ROTATE_270, ID_TRANSFORM_ROTATE_180},
                      IDS_TIP_TRANSFORM_AS_GROUP);
        AddRowButton("edit-copy", IDS_TIP_COPY_TRANSFORM, [this] { m_copied = m_form.Values(); });
        AddRowButton("edit-paste", IDS_TIP_PASTE_TRANSFORM, [this] { TakeAllButSize(m_copied); });
        // The members not named here take their defaults, so the position stays and everything
        // else but the size goes back to its starting value.
        AddRowButton("edit-reset", IDS_TIP_RESET_TRANSFORM,
                     [this] { TakeAllButSize({.x = m_form.Values().x, .y = m_form.Values().y}); });
    }

    void UpdateFromSelection() override
    {
        PlacementPanel::UpdateFromSelection();
        m_keyframeMark->Refresh(*this);
    }

private:
    PlacementValues Read(const CSymbolObj& object) const override { return GetTransformFieldValues(object); }
    void Write(CSymbolObj& object, const PlacementValues& values) override { ApplyTransform(object, values); }

    void TakeAllButSize(const PlacementValues& source)
    {
        // The source is captured by value, so the change does not depend on the caller's values,
        // which are a temporary when resetting.
        m_form.Change([source](PlacementValues& values) {
            // The source replaces everything first and the size is then put back: pasting values
            // of 50 by 50 at 150% onto 200 by 100 at 100% gives 200 by 100 at 150%. A member added
            // to PlacementValues is therefore pasted too, unless it is restored here.
            const PlacementValues own = std::exchange(values, source);
            values.width = own.width;
            values.height = own.height;
        });
    }

    // One for the program run, so that a transform copied in one window can be pasted in another.
    static inline PlacementValues m_copied;
};

// Initialising this constant is what registers the panel; its value is not read here.
const bool kRegistered = RegisterPanel<CTransformPage>(PanelId::Transform);

} // namespace

} // namespace zanvo
