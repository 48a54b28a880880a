// The dialogs of the statements that name a movie clip or act on one.

#include "panels/script/dialogs/TargetDlg.h"
#include "statements/ClipStatements.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TIP_NEAR_OTHER_OBJECT, 2050, "The other object; empty for this script's own object");
ZANVO_TEXT(IDS_TIP_NEAR_BOUNDS, 2048, "Near when the bounding boxes touch");
ZANVO_TEXT(IDS_TIP_NEAR_DISTANCE, 2053, "Near within a distance of the centres");
ZANVO_TEXT(IDS_TIP_NEAR_XY, 2056, "Near within a distance on each axis");
ZANVO_TEXT(IDS_NEAR_TARGET, 0, "Is near:");
ZANVO_TEXT(IDS_NEAR_OTHER_OBJECT, 0, "Object:");
ZANVO_TEXT(IDS_NEAR_CRITERION, 0, "Near when:");
ZANVO_TEXT(IDS_NEAR_BOUNDS, 0, "Bounding box");
ZANVO_TEXT(IDS_NEAR_DISTANCE, 0, "Distance");
ZANVO_TEXT(IDS_NEAR_XY, 0, "X,Y distance");
ZANVO_TEXT(IDS_NEAR_D, 0, "D:");
ZANVO_TEXT(IDS_NEAR_X, 0, "X:");
ZANVO_TEXT(IDS_NEAR_Y, 0, "Y:");
ZANVO_TEXT(IDS_DUPLICATE_NAME, 0, "New name:");
ZANVO_TEXT(IDS_DUPLICATE_DEPTH, 0, "Depth:");
ZANVO_TEXT(IDS_TIP_DUPLICATE_NAME, 1439, "Name of the new movie clip");
ZANVO_TEXT(IDS_TIP_DUPLICATE_DEPTH, 1437, "Depth of the new movie clip");
ZANVO_TEXT(IDS_DRAG_LOCK_CENTER, 0, "Lock to centre:");
ZANVO_TEXT(IDS_TIP_DRAG_LOCK_CENTER, 1434, "Whether the centre of the clip jumps to the mouse pointer");
ZANVO_TEXT(IDS_DRAG_CONSTRAIN, 1312, "Constrain to rectangle");
ZANVO_TEXT(IDS_DRAG_LEFT, 0, "Left:");
ZANVO_TEXT(IDS_DRAG_RIGHT, 0, "Right:");
ZANVO_TEXT(IDS_DRAG_TOP, 0, "Top:");
ZANVO_TEXT(IDS_DRAG_BOTTOM, 0, "Bottom:");

} // namespace

// Works through CActionObj alone, reading and writing nothing but the target. That is why one
// dialog can serve several statement classes; listsAll is handed on to the base unchanged.
CActionSetTargetDlg::CActionSetTargetDlg(StatementDialogOwner* owner, QWidget* parent, bool listsAll)
    : TargetDlg(owner, parent, {.listsAll = listsAll})
{
    AddTargetRow();
    EditStatement([](CActionObj& s) { return TargetValues{s.GetTarget()}; },
                  [](CActionObj& s, const TargetValues& v) { s.SetTarget(v.target); });
}

namespace {

// The statement has no field for this choice. It is worked out from which of the two distances is
// filled when the form loads, and turned back into filled or empty distances when it is stored.
enum class NearMode { Bounds, Distance, Axes };

// One field, x, serves two modes: it is the distance between the centres in Distance and the
// horizontal distance in Axes. y counts only in Axes.
struct NearValues {
    QString target;
    QString otherObject;
    NearMode mode = NearMode::Bounds;
    QString x;
    QString y;
    bool operator==(const NearValues&) const = default;
};

// Keeps a chosen mode from being lost: an empty distance would read back as a mode without that
// distance, so a blank field is stored as 0.
QString OrZero(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("0") : text;
}

} // namespace

// Edits the test whether one object is near another. The fields shown for distances follow the
// chosen criterion, and the statement stores only the distances that this criterion uses.
class CActionIfNearDlg : public TargetDlg<CActionIfNear, NearValues> {
public:
    CActionIfNearDlg(StatementDialogOwner* owner, QWidget* parent)
        : TargetDlg(owner, parent, {.label = IDS_NEAR_TARGET})
    {
        AddTargetRow();
        m_form.AddControl(IDS_NEAR_OTHER_OBJECT, &NearValues::otherObject, NewScriptEdit(1, IDS_TIP_NEAR_OTHER_OBJECT));
        m_form.AddRadios(IDS_NEAR_CRITERION, &NearValues::mode,
                         {{NearMode::Bounds, IDS_NEAR_BOUNDS, {}, IDS_TIP_NEAR_BOUNDS},
                          {NearMode::Distance, IDS_NEAR_DISTANCE, {}, IDS_TIP_NEAR_DISTANCE},
                          {NearMode::Axes, IDS_NEAR_XY, {}, IDS_TIP_NEAR_XY}},
                         RadioGroup::Style::InRow);
        // The first distance is wanted in both modes that measure one, so its caption and field
        // share this condition.
        const auto hasX = [](const NearValues& v) { return v.mode != NearMode::Bounds; };
        // One caption stands for both uses of x. Its text is set each time it is shown: "X:" for
        // Axes, "D:" for Distance.
        m_form.AddWidget({}, NewCaption({})).VisibleIf(hasX).OnShow([](QLabel& label, const NearValues& v) {
            label.setText(v.mode == NearMode::Axes ? IDS_NEAR_X : IDS_NEAR_D);
        });
        m_form.Beside();
        m_form.AddControl({}, &NearValues::x, NewScriptEdit()).VisibleIf(hasX);
        m_form.Beside();
        m_form.AddWidget({}, NewCaption(IDS_NEAR_Y)).VisibleIf([](const NearValues& v) {
            return v.mode == NearMode::Axes;
        });
        m_form.Beside();
        m_form.AddControl({}, &NearValues::y, NewScriptEdit()).VisibleIf([](const NearValues& v) {
            return v.mode == NearMode::Axes;
        });
        EditStatement(
            [](CActionIfNear& s) {
                // Y has to be tested first, because Axes fills both distances. With 10 and 20 the
                // mode is Axes, with 10 and an empty Y it is Distance, and with both empty it is
                // Bounds. Testing X first would take the first case for Distance.
                const NearMode mode = !s.distanceY.isEmpty()   ? NearMode::Axes
                                      : !s.distanceX.isEmpty() ? NearMode::Distance
                                                               : NearMode::Bounds;
                return NearValues{s.GetTarget(), s.otherObject, mode, s.distanceX, s.distanceY};
            },
            [](CActionIfNear& s, const NearValues& v) {
                // Distances that the mode does not use are emptied, or the old mode would come
                // back on the next load. Axes with x 10 and a blank y stores 10 and 0; changing to
                // Distance then stores 10 and an empty Y, and Bounds empties both.
                s.distanceX = v.mode == NearMode::Bounds ? QString() : OrZero(v.x);
                s.distanceY = v.mode == NearMode::Axes ? OrZero(v.y) : QString();
                s.otherObject = v.otherObject;
                s.SetTarget(v.target);
            });
    }
};

namespace {

// The name is a StatementValue, like the frame of a call, while the depth is plain script text.
struct DuplicateValues {
    QString target;
    StatementValue name;
    QString depth;
    bool operator==(const DuplicateValues&) const = default;
};

} // namespace

// Edits the statement that copies a movie clip: which clip, the new clip's name and its depth.
class CActionDuplicateSpriteDlg : public TargetDlg<CActionDuplicateSprite, DuplicateValues> {
public:
    CActionDuplicateSpriteDlg(StatementDialogOwner* owner, QWidget* parent) : TargetDlg(owner, parent, {})
    {
        AddTargetRow();
        // The name needs this control because its value is more than a text; the form hands the
        // whole StatementValue over in both directions.
        auto* name = new MarkedEdit({});
        name->Edit().setToolTip(IDS_TIP_DUPLICATE_NAME);
        m_form.AddControl(IDS_DUPLICATE_NAME, &DuplicateValues::name, name);
        m_form.AddControl(IDS_DUPLICATE_DEPTH, &DuplicateValues::depth, NewScriptEdit(1, IDS_TIP_DUPLICATE_DEPTH));
        EditStatement(
            [](CActionDuplicateSprite& s) {
                return DuplicateValues{s.GetTarget(), s.name, s.depth};
            },
            [](CActionDuplicateSprite& s, const DuplicateValues& v) {
                s.name = v.name;
                s.depth = v.depth;
                s.SetTarget(v.target);
            });
    }
};

namespace {

// lockCenter is a text and not a bool, so that it can hold an expression as well as true or false.
// The four sides are script texts for the same reason.
struct DragValues {
    QString target;
    QString lockCenter;
    bool constrain = false;
    QString left;
    QString right;
    QString top;
    QString bottom;
    bool operator==(const DragValues&) const = default;
};

} // namespace

// Edits the start of a drag: the clip, whether it locks to the pointer, and an optional rectangle
// that limits the movement.
class CActionStartDragDlg : public TargetDlg<CActionStartDrag, DragValues> {
public:
    CActionStartDragDlg(StatementDialogOwner* owner, QWidget* parent) : TargetDlg(owner, parent, {})
    {
        AddTargetRow();
        auto* lock = new CXComboBoxForScript;
        // These two are offered for picking. Script mode and checking are on, so what is typed in
        // their place is treated as script.
        lock->SetItems({QStringLiteral("true"), QStringLiteral("false")});
        lock->SetScriptMode(true);
        lock->EnableChecking(true);
        lock->setToolTip(IDS_TIP_DRAG_LOCK_CENTER);
        m_form.AddControl(IDS_DRAG_LOCK_CENTER, &DragValues::lockCenter, lock);
        m_form.AddCheck(IDS_DRAG_CONSTRAIN, &DragValues::constrain);
        // The section has to begin before the four sides are added, as it governs the controls
        // that follow it. They can be edited only while the rectangle is switched on.
        m_form.Section().EnabledIf(&DragValues::constrain);
        m_form.AddControl(IDS_DRAG_LEFT, &DragValues::left, NewScriptEdit());
        m_form.Beside();
        m_form.AddControl(IDS_DRAG_RIGHT, &DragValues::right, NewScriptEdit());
        m_form.AddControl(IDS_DRAG_TOP, &DragValues::top, NewScriptEdit());
        m_form.Beside();
        m_form.AddControl(IDS_DRAG_BOTTOM, &DragValues::bottom, NewScriptEdit());
        EditStatement(
            [](CActionStartDrag& s) {
                // The order must match the fields of DragValues. The last four are all texts, so
                // an exchange of two sides would compile and silently swap them.
                return DragValues{s.GetTarget(), s.lockCenter, s.constrain, s.left, s.right, s.top, s.bottom};
            },
            [](CActionStartDrag& s, const DragValues& v) {
                s.lockCenter = v.lockCenter;
                s.constrain = v.constrain;
                // The sides are written whether or not the rectangle is on, so switching it off
                // does not blank them in the statement object.
                s.left = v.left;
                s.right = v.right;
                s.top = v.top;
                s.bottom = v.bottom;
                s.SetTarget(v.target);
            });
    }
};

namespace {

// Statements that differ only in class share an entry and so get the same factory, which stands
// for the same dialog. Play and Stop use the variant of the target dialog that lists movie clips
// only.
const StatementDialogRegistration kClipDialogs[] = {
    {{"CActionSetTarget", "CActionRemoveSprite"}, NewStatementDialog<CActionSetTargetDlg>},
    {{"CActionPlay", "CActionStop"}, NewStatementDialog<CActionSetTargetDlgSpritesOnly>},
    {{"CActionIfDroppedOn"}, NewStatementDialog<CActionIfDroppedOnDlg>},
    {{"CActionIfNear"}, NewStatementDialog<CActionIfNearDlg>},
    {{"CActionDuplicateSprite"}, NewStatementDialog<CActionDuplicateSpriteDlg>},
    {{"CActionStartDrag"}, NewStatementDialog<CActionStartDragDlg>},
};

} // namespace

} // namespace zanvo
