/*
 * Connects a form to the placement of the edited object and builds the rows that its subclasses
 * arrange. ReadValues and WriteValues wrap the Read and Write of the subclass and add the pivot,
 * the link between the two points and the group setting. A subclass calls the row builders in its
 * constructor, in the order the rows should appear; AddButtonRows comes after the table rows
 * because it closes the table opened here, and AddRowButton follows it. The conditions given to
 * the fields ask for the edited object again each time, so no pointer to it is kept.
 */
#include "panels/transform/PlacementPanel.h"

#include "framework/commands/CommandRegistry.h"
#include "framework/controls/HandlesCtrl.h"
#include "geometry/Numbers.h"
#include "model/document/ZanvoDoc.h"
#include "model/symbol/TransformGroup.h"
#include "panels/PanelTexts.h"
#include "panels/transform/KeyframeMark.h"
#include "stage/commands/ModifyCommandIds.h"
#include "stage/select/SelectTool.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TIP_MOVE_POINTS_TOGETHER, 1281, "Move the transformation and reference points together");
ZANVO_TEXT(IDS_TIP_TRANSFORMATION_POINT, 1793, "The point about which the object is transformed");
ZANVO_TEXT(IDS_PLACEMENT_PIVOT, 0, "Pivot:");
ZANVO_TEXT(IDS_TIP_FLIP_HORIZONTAL, 1701, "Flip horizontal");
ZANVO_TEXT(IDS_TIP_FLIP_VERTICAL, 1702, "Flip vertical");
ZANVO_TEXT(IDS_TIP_ROTATE_90, 2214, "Rotate 90°");
ZANVO_TEXT(IDS_TIP_ROTATE_270, 2213, "Rotate -90°");
ZANVO_TEXT(IDS_TIP_ROTATE_180, 2212, "Rotate 180°");

// The two panels name the flips and turns alike, whether they change the placement or the content.
QString ButtonTip(CommandId id)
{
    switch (id) {
    case ID_TRANSFORM_FLIP_HORIZONTAL:
    case ID_RESHAPE_FLIP_HORIZONTAL: return IDS_TIP_FLIP_HORIZONTAL;
    case ID_TRANSFORM_FLIP_VERTICAL:
    case ID_RESHAPE_FLIP_VERTICAL: return IDS_TIP_FLIP_VERTICAL;
    case ID_TRANSFORM_ROTATE_90:
    case ID_RESHAPE_ROTATE_90: return IDS_TIP_ROTATE_90;
    case ID_TRANSFORM_ROTATE_270:
    case ID_RESHAPE_ROTATE_270: return IDS_TIP_ROTATE_270;
    case ID_TRANSFORM_ROTATE_180:
    case ID_RESHAPE_ROTATE_180: return IDS_TIP_ROTATE_180;
    default: return CommandPrompt(id);
    }
}

bool IsPlaced(const CSymbolObj* object)
{
    // Scenes and symbol editors are visual objects without a placement of their own; ReadValues
    // shows the movie size for them instead.
    return object && object->IsVisual() && !object->IsSceneObj() && !object->IsSymbolEditor();
}

// In some modes the two points can only be moved as one.
bool CanSeparateRefPoints()
{
    const CDocObj* movie = PanelContext::GetDocObj();
    return movie && (movie->CanUseCurrentInMode() || movie->CanStartSelectionCommand());
}

} // namespace

// The mark has no parent until AddPositionRow hands it to the form, so a subclass has to call that
// once.
PlacementPanel::PlacementPanel() : m_keyframeMark(new KeyframeMark)
{
    // These callbacks end in the pure virtual Read and Write, so the form must not load before
    // construction has reached the subclass.
    m_form.Edit<CSymbolObj>({.objects = [] { return OneOrNone(GetEditedObject()); },
                             .read = [this](CSymbolObj& object) { return ReadValues(object); },
                             .write = std::bind_front(&PlacementPanel::WriteValues, this)});
    m_form.BeginTable();
}

bool PlacementPanel::CanEditSelection() const
{
    const CSymbolObj* edited = GetEditedObject();
    return edited && HasEditablePlacement(*edited) && !edited->IsInSingleSymbolEditor() &&
           !edited->ArePropertiesLockedHere();
}

bool PlacementPanel::CanPickHandle() const
{
    const CSymbolObj* edited = GetEditedObject();
    // The pivot may also be picked in the single symbol editor, where CanEditSelection answers
    // false; that is why the editor is tested separately.
    return IsPlaced(edited) && !edited->IsButtonState() && (edited->IsInSingleSymbolEditor() || CanEditSelection());
}

bool PlacementPanel::HasExtent(Qt::Orientation direction) const
{
    const CDoubleRect bounds = GetEditedObject() ? GetEditedObject()->GetBounds() : CDoubleRect();
    // Compared with a tolerance, so a vertical line whose width is a tiny rounding remainder still
    // counts as having no width.
    return !IsAlmostZero(direction == Qt::Horizontal ? bounds.Width() : bounds.Height());
}

void PlacementPanel::UpdateFromSelection()
{
    // Measuring a large object is slow, and showing the panel loads it anyway.
    if (!isVisible())
        return;
    // Held for the whole load, because reading the values and testing the conditions of the fields
    // ask for the bounds again and again.
    const CBoundsCacheLock measureOnce;
    m_form.Load();
}

PlacementPanel::Values PlacementPanel::ReadValues(const CSymbolObj& object) const
{
    Values values;
    // The group setting and the link flag are shared by the whole program rather than stored in
    // the object, so they are read before the object is looked at.
    values.asGroup = CTransformGroup::Instance().GetTransformAsGroup();
    values.moveTogether = RefPointLinkFlag();
    if (!IsPlaced(&object)) {
        values.width = GetDocObj()->GetMovieSize().x;
        values.height = GetDocObj()->GetMovieSize().y;
        return values;
    }
    // Assigns just the base part, which leaves the group and link values set above untouched.
    static_cast<PlacementValues&>(values) = Read(object);
    // A flat object has no aspect to keep.
    if (!HasExtent(Qt::Horizontal) || !HasExtent(Qt::Vertical))
        values.lockAspect = false;
    values.handle = FindTransformationHandle(object);
    // While the points are dragged apart they show where they will be; otherwise points that are apart cannot be
    // moving together.
    const bool dragging = GetDocObj()->GetEditState().dragging;
    // With the flag on and the points apart, the toggle shows off, but during a drag it stays on.
    // Where the points cannot be separated it shows on even if the flag is off. An object with a
    // link name shows it off in any case.
    values.moveTogether = (values.moveTogether || !CanSeparateRefPoints()) && !object.HasLinkName() &&
                          (dragging || !AreRefPointsApart(object));
    return values;
}

void PlacementPanel::WriteValues(CSymbolObj& object, const Values& values, const Values& before)
{
    // Declared first so that the batch spans the whole method, including the early return below.
    const CDocUpdateBatch batch(&object);
    Write(object, values);
    if (values.asGroup != before.asGroup) {
        CTransformGroup::Instance().SetTransformAsGroup(values.asGroup);
        object.UpdateAllViews();
    }
    if (values.handle == before.handle && values.moveTogether == before.moveTogether)
        return;
    // An object with a link name shows the toggle off whatever the flag says; storing that would
    // switch the flag off for other objects too.
    if (!object.HasLinkName())
        RefPointLinkFlag() = values.moveTogether;
    // A new handle moves the transformation point, and the reference point with it if they are
    // linked. If just the link was switched on, the points are brought together; switching it off
    // moves nothing.
    if (values.handle != before.handle)
        SetTransformationHandle(object, values.handle, values.moveTogether || !CanSeparateRefPoints());
    else if (values.moveTogether)
        JoinRefPoints(object);
}

PlacementPanel::NumberField PlacementPanel::AddNumber(Member member, QAnyStringView name, const QString& tip,
                                                      const QString& unit)
{
    return m_form.Add({}, member).Name(name).Tip(tip).Unit(unit).Decimals(3).EnabledIf([this] {
        return CanEditSelection();
    });
}

void PlacementPanel::AddPositionRow()
{
    const auto canMove = [] { return GetEditedObject() && !GetEditedObject()->AreParentChildrenReadOnly(); };
    m_form.TableRow(IDS_PLACEMENT_POSITION);
    AddNumber(&Values::x, "x", IDS_TIP_X_POSITION, IDS_PANEL_UNIT_PX).EnabledIf(canMove);
    AddNumber(&Values::y, "y", IDS_TIP_Y_POSITION, IDS_PANEL_UNIT_PX).EnabledIf(canMove);
    m_form.AddWidget({}, m_keyframeMark);
}

std::pair<PlacementPanel::NumberField, PlacementPanel::NumberField> PlacementPanel::AddSizeRow(const QString& widthTip,
                                                                                               const QString& heightTip)
{
    m_form.TableRow(IDS_PLACEMENT_SIZE);
    const NumberField width = AddNumber(&Values::width, "width", widthTip, IDS_PANEL_UNIT_PX).EnabledIf([this] {
        return HasExtent(Qt::Horizontal);
    });
    const NumberField height = AddNumber(&Values::height, "height", heightTip, IDS_PANEL_UNIT_PX).EnabledIf([this] {
        return HasExtent(Qt::Vertical);
    });
    // Hidden for a flat object, for which ReadValues also clears lockAspect.
    m_form.AddToggle("lock-aspect", IDS_TIP_LOCK_ASPECT, &Values::lockAspect)
        .Name("lock")
        .EnabledIf([this] { return CanScale(Qt::Horizontal) && CanScale(Qt::Vertical); })
        .VisibleIf([this] { return HasExtent(Qt::Horizontal) && HasExtent(Qt::Vertical); });
    Couple(*width.Widget(), &Values::width, *height.Widget(), &Values::height, 2);
    return {width, height};
}

// Fills in the other field while the user is still typing; the object is not touched here. Both
// directions are connected, so either field can lead.
void PlacementPanel::Couple(NumberEdit& first, Member firstMember, NumberEdit& second, Member secondMember,
                            int decimals)
{
    const double steps = std::pow(10, decimals);
    const auto follow = [this, steps](NumberEdit* typed, Member typedMember, NumberEdit* other, Member otherMember) {
        connect(typed, &NumberEdit::TextEdited, this, [=, this] {
            const Values shown = m_form.Values();
            // The last test also keeps the division below from dividing by zero.
            if (!shown.lockAspect || !other->isEnabled() || IsAlmostZero(shown.*typedMember))
                return;
            // The ratio is taken against the value the form holds, not against the previous
            // keystroke, so errors do not add up. From 200 x 50, typing 300 gives 1.5 and a height
            // of 75. Text without a number counts as unchanged.
            const double ratio = typed->TypedValue().value_or(shown.*typedMember) / shown.*typedMember;
            // Typing the old value again restores the other one exactly instead of a rounded copy:
            // a height of 33.333 comes back as 33.333, not 33.33.
            other->SetValue(ratio == 1 ? shown.*otherMember : std::round(shown.*otherMember * ratio * steps) / steps);
        });
    };
    follow(&first, firstMember, &second, secondMember);
    follow(&second, secondMember, &first, firstMember);
}

void PlacementPanel::AddButtonRows(std::initializer_list<CommandId> commands, const QString& groupTip)
{
    m_form.TableRow(IDS_PLACEMENT_PIVOT);
    m_form.AddControl({}, &Values::handle, new CHandlesCtrl)
        .Name("handles")
        .Tip(IDS_TIP_TRANSFORMATION_POINT)
        .EnabledIf([this] { return CanPickHandle(); });
    m_form.Beside();
    m_form.AddToggle("link-reference-points", IDS_TIP_MOVE_POINTS_TOGETHER, &Values::moveTogether)
        .Name("together")
        .EnabledIf([this] { return CanPickHandle() && CanSeparateRefPoints(); });
    m_form.AddToggle("object-group", groupTip, &Values::asGroup).Name("asGroup");
    m_form.EndTable();

    for (const CommandId id : commands) {
        // The first button starts a new row below the table, and the others line up beside it.
        if (id != *commands.begin())
            m_form.Beside();
        const auto run = [id] { Commands().Run(id); };
        // Both tests are needed: the command may be available while this panel refuses the edit,
        // or the other way round.
        m_form.AddIconButton(Commands().Info(id).icon, ButtonTip(id), run).EnabledIf([this, id] {
            return CanEditSelection() && Commands().State(id).enabled;
        });
    }
    m_form.Beside();
    // Separates the commands from the buttons that a subclass appends with AddRowButton.
    m_form.AddWidget({}, new Divider(Qt::Vertical)).Widget()->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

Field<PlacementPanel::Values, CFlatButton> PlacementPanel::AddRowButton(QAnyStringView icon, const QString& tip,
                                                                        std::function<void()> run)
{
    // Continues the current row, so this has to be called after AddButtonRows. The icon name also
    // serves as the name of the button.
    m_form.Beside();
    return m_form.AddIconButton(icon, tip, std::move(run)).Name(icon).EnabledIf([this] { return CanEditSelection(); });
}

} // namespace zanvo
