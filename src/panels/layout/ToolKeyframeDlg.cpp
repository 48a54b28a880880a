/*
 * Lets the user set the movie's keyframe spacing as a speed, in the options of the motion path
 * tool. The form reads the value from the document and, on a change, stores it there, marks the
 * movie modified and refreshes its views. The page registers itself for the tool while the
 * program's static objects are set up.
 */
#include "framework/form/Form.h"
#include "model/DocObj.h"
#include "panels/layout/LayoutPage.h"

#include <QLayout>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_MOTION_SPEED, 0, "Speed:");
ZANVO_TEXT(IDS_MOTION_SPEED_UNIT, 0, "px/frame");
ZANVO_TEXT(IDS_TIP_MOTION_SPEED, 1753, "Rate of motion for motion path");

constexpr double kMinSpeed = 0.05;
constexpr double kMaxSpeed = 10000;
constexpr int kFieldWidth = 52;

struct MotionValues {
    double speed = 0;

    bool operator==(const MotionValues&) const = default;
};

// The options of the motion path tool.
class CToolKeyframeDlg : public CSubDlg {
public:
    CToolKeyframeDlg()
    {
        layout()->setContentsMargins({});
        m_form.AddWidget({}, new QLabel(IDS_MOTION_SPEED));
        m_form.Add({}, &MotionValues::speed)
            .Name("speed")
            .Range(kMinSpeed, kMaxSpeed)
            .Tip(IDS_TIP_MOTION_SPEED)
            .Widget()
            ->setFixedWidth(kFieldWidth);
        m_form.AddWidget({}, new QLabel(IDS_MOTION_SPEED_UNIT));
        // The value belongs to the movie as a whole, so a change here does not depend on which
        // object is selected.
        m_form.Edit<CDocObj>({.objects = [] { return OneOrNone(GetDocObj()); },
                              .read = [](CDocObj& movie) { return MotionValues{movie.GetKeyframeSpacing()}; },
                              .write =
                                  [](CDocObj& movie, const MotionValues& values, const MotionValues&) {
                                      movie.SetKeyframeSpacing(values.speed);
                                      movie.SetModified();
                                      movie.UpdateAllViews();
                                  }});
    }

private:
    // The initialiser attaches the form to this page before the constructor body adds the fields
    // to it.
    Form<MotionValues> m_form{this};
};

const bool kRegistered = RegisterToolOptions<CToolKeyframeDlg>(ToolId::MotionPath);

} // namespace

} // namespace zanvo
