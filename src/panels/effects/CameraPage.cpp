/*
 * Builds the camera page of the effect settings: two options above a table of eight animated
 * values, each with a start, an optional middle and an end. The row number ties everything
 * together, since it picks the label, the end tip, the unit and, through Course, the value itself.
 * Before the settings are saved, middles that were not given are filled in.
 */
#include "effects/text/CameraSettings.h"
#include "panels/effects/AnimatedRows.h"

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_CAMERA_PAGE, 0, "Camera");
ZANVO_TEXT(IDS_PERSPECTIVE, 0, "Perspective");
ZANVO_TEXT(IDS_PERSPECTIVE_TIP, 0, "Perspective gives a more realistic 3D result");
ZANVO_TEXT(IDS_CAMERA_PER_LETTER, 0, "Cascade the camera");
ZANVO_TEXT(IDS_CAMERA_PER_LETTER_TIP, 0, "Each element sees the whole way of the camera in its own turn");
// The eight parts must stay in the order of Course, as must the tips below: part 1, counted from
// 0, is "Zoom:", and Course returns the zoom for row 1.
ZANVO_TEXT(IDS_CAMERA_ROWS, 0, "Rotation:|Zoom:|Camera X:|Camera Y:|Camera Z:|Target X:|Target Y:|Target Z:");
ZANVO_TEXT(IDS_CAMERA_END_TIPS, 0,
           "End rotation of camera|End zoom factor for camera|End x-position of camera|End y-position of "
           "camera|End z-position of camera|End x-position of target for camera|End y-position of target for "
           "camera|End z-position of target for camera");
ZANVO_TEXT(IDS_CAMERA_DEGREES, 0, "°");
ZANVO_TEXT(IDS_CAMERA_PERCENT, 0, "%");

using CameraPageValues = EffectPage<CameraSettings>;

class CCameraDlg : public TEffectPage<CameraPageValues> {
public:
    CCameraDlg() : TEffectPage(IDS_CAMERA_PAGE)
    {
        AddValue(IDS_PERSPECTIVE, &Values::perspective).Name("perspective").Tip(IDS_PERSPECTIVE_TIP);
        m_form.Beside();
        AddValue(IDS_CAMERA_PER_LETTER, &Values::perLetter).Name("perLetter").Tip(IDS_CAMERA_PER_LETTER_TIP);
        const QStringList labels = IDS_CAMERA_ROWS().split(u'|');
        const QStringList endTips = IDS_CAMERA_END_TIPS().split(u'|');
        BeginAnimatedTable(m_form);
        for (int row = 0; row < kRowCount; ++row) {
            const bool isZoom = row == 1;
            const auto rowValue = [row](Values& v) -> AnimatedValue& { return *Course(v, row); };
            // AddAnimatedRow appends to the name, so row 1 gets camera1Start, camera1HasMiddle,
            // camera1Middle and camera1End.
            AnimatedRow<Values> rowSpec{.label = labels.value(row),
                                        .name = u"camera%1"_qs.arg(row),
                                        .value = rowValue,
                                        .unit = row == 0 ? IDS_CAMERA_DEGREES()
                                                : isZoom ? IDS_CAMERA_PERCENT()
                                                         : "",
                                        .endTip = endTips.value(row)};
            // The zoom row can be edited only while perspective is on; the other rows set no
            // condition.
            if (isZoom)
                rowSpec.enabled = [](const Values& v) { return v.perspective; };
            AddAnimatedRow(*this, m_form, rowSpec);
        }
        m_form.EndTable();
        ShowDoublesExactly(*this);
    }

protected:
    static constexpr int kRowCount = 8;

    // The pointer leads into `v`, so it is valid only as long as `v` is. `row` must lie between 0
    // and kRowCount - 1.
    static AnimatedValue* Course(Values& v, int row)
    {
        AnimatedValue* courses[kRowCount] = {&v.roll,       &v.zoom,     &v.position.x, &v.position.y,
                                             &v.position.z, &v.target.x, &v.target.y,   &v.target.z};
        return courses[row];
    }

    // A middle that is not given lies halfway.
    void OnSaving(Values& v) override
    {
        // A rotation from 0 to 90 without a middle is saved with 45, replacing whatever the middle
        // held; a middle that was given is kept.
        for (int row = 0; row < kRowCount; ++row)
            CompleteMiddle(*Course(v, row));
    }
};

const bool kRegistered = RegisterEffectPage<CCameraDlg>(EffectPageId::Camera);

} // namespace
} // namespace zanvo
