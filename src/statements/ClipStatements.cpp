/*
 * Reads the statements that act on clips, gives their script text and replaces transform
 * statements with assignments. Reading brings older records into the present fields, so the text
 * builders need not know about versions. Values are read in the order in which the record holds
 * them, which can differ from the order of the script's arguments.
 */
#include "statements/ClipStatements.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/names/TargetPath.h"
#include "statements/ExpressionStatements.h"
#include "statements/StatementRecord.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PLACEHOLDER_TARGET, 0, "`target`");

// Indexed in step with the changes of a transform statement, so the order must match: index 0 is
// _x and index 5 is _alpha.
constexpr const char* kTransformProperties[] = {"_x", "_y", "_xscale", "_yscale", "_rotation", "_alpha", "_visible"};

// Version 1 stored numbers where later ones store expressions.
void NumberOrText(CArchive& ar, const StatementRecord& record, QString& text)
{
    if (record.Has(2))
        ar.String(text);
    else
        text = DoubleToString(ar.ReadDouble());
}

} // namespace

ZANVO_SERIAL_CLASS(CActionSetTarget, 3);
ZANVO_SERIAL_CLASS(CActionIfDroppedOn, 1);
ZANVO_SERIAL_CLASS(CActionIfNear, 6);
ZANVO_SERIAL_CLASS(CActionDuplicateSprite, 3);
ZANVO_SERIAL_CLASS(CActionRemoveSprite, 1);
ZANVO_SERIAL_CLASS(CActionStartDrag, 4);
ZANVO_SERIAL_CLASS(CActionStopDrag, 1);
ZANVO_SERIAL_CLASS(CActionTransform, 4);

void CActionSetTarget::Serialize(CArchive& ar)
{
    CConditionalAction::Serialize(ar);
    // Records before version 3 hold a path of their own here. It goes to the base setter, which
    // skips the expression test in SetTarget below.
    if (const auto record = RecordOf(ar, *this); !record.Has(3))
        CActionObj::SetTarget(ResolveTargetPath(ar.ReadString(), true));
}

void CActionSetTarget::SetTarget(const QString& target)
{
    // A computed target is script already.
    const bool isExpression = std::ranges::any_of(target, [](QChar c) { return QStringView(u"([\"'").contains(c); });
    // A target such as a["b"] stays as it is, because of its bracket; a plain path is resolved,
    // and an empty one stays empty.
    CActionObj::SetTarget(target.isEmpty() || isExpression ? target : ResolveTargetPath(target, true));
}

QString CActionSetTarget::GetTargetOrPlaceholder() const
{
    return HasTarget() ? GetTarget() : IDS_PLACEHOLDER_TARGET.Text();
}

void CActionIfNear::Serialize(CArchive& ar)
{
    CActionSetTarget::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    for (QString* distance : {&distanceX, &distanceY}) {
        NumberOrText(ar, record, *distance);
        record.Convert(*distance, {.operatorsBelow = 3, .syntaxBelow = 5});
    }
    record.Text(otherObject, 4);
    if (!record.Has(4, 5))
        return;
    const bool isExpression = ar.ReadInt() != 0;
    // An expression a+b becomes (a+b), while a plain ball becomes ball._target. The dot put in
    // front for the test lets a bare _target count as already complete, but not a name like
    // my_target.
    if (const QString expression = ar.ReadString(); isExpression)
        otherObject = u'(' + expression + u')';
    else if (!otherObject.isEmpty() && !QString(u'.' + otherObject).endsWith(u"._target", Qt::CaseInsensitive))
        otherObject += u"._target";
}

QString CActionIfNear::GetScriptText() const
{
    QStringList arguments{otherObject, distanceX, distanceY};
    // Empty values leave no stray commas: without another object, distances 5 and 8 on target a
    // give if (a.isNearThis(5,8)) {.
    arguments.removeAll(QString());
    return "if (" + GetTargetPrefix() + (otherObject.isEmpty() ? "isNearThis(" : "isNearTarget(") +
           arguments.join(u',') + ")) {";
}

void CActionDuplicateSprite::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    record.Text(name.text, 1);
    record.Flag(name.isExpression, 1);
    if (record.Has(1, 2)) {
        QString expression;
        // Read even when the name is plain text, so that the depth after it is found in the right
        // place.
        record.Text(expression, 1, {.operatorsBelow = 3});
        if (name.isExpression)
            name.text = expression;
    }
    record.Text(depth, 1, {.operatorsBelow = 3});
}

QString CActionDuplicateSprite::GetScriptText() const
{
    return GetTargetPrefix() + "duplicateMovieClip(" + name.ToScript() + u',' + depth + ");";
}

void CActionStartDrag::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    if (!record.Has(1))
        return;
    if (record.Has(4))
        ar.String(lockCenter);
    else
        SetLockFlag(ar.ReadInt() != 0);
    ar.Int(constrain);
    // The record's order is left, right, top, bottom; the script's is left, top, right, bottom.
    for (QString* bound : {&left, &right, &top, &bottom}) {
        NumberOrText(ar, record, *bound);
        record.Convert(*bound, {.operatorsBelow = 3, .syntaxBelow = 4});
    }
}

QString CActionStartDrag::GetScriptText() const
{
    const bool dragsOwnClip = !HasTarget() || GetTarget() == u"_target";
    QStringList arguments;
    if (dragsOwnClip)
        arguments << "_target";
    // Bounds need a lock argument before them, so false fills an empty one. On the script's own
    // clip, left 10, right 90, top 20 and bottom 80 give startDrag(_target,false,10,20,90,80);.
    if (!lockCenter.isEmpty() || constrain)
        arguments << (lockCenter.isEmpty() ? "false" : lockCenter);
    if (constrain)
        arguments << left << top << right << bottom;
    return (dragsOwnClip ? QString() : GetTargetPrefix()) + "startDrag(" + arguments.join(u',') + ");";
}

void CActionTransform::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    // The record holds all operations, then all numbers, then all texts, so these loops can't be
    // merged.
    for (Change& change : changes)
        ar.Int(change.operation);
    for (Change& change : changes)
        ar.Double(change.number);
    for (Change& change : changes)
        ar.String(change.text);
}

void ConvertTransformStatements(CZanvoObj& parent)
{
    // Works on a copy of the child list, because the loop inserts and deletes children of the same
    // parent.
    for (CZanvoObj* child : parent.ChildrenOf().ToVector()) {
        const auto* transform = dynamic_cast<const CActionTransform*>(child);
        if (!transform) {
            ConvertTransformStatements(*child);
            continue;
        }
        for (std::size_t index = 0; index < transform->changes.size(); ++index) {
            const CActionTransform::Change& change = transform->changes[index];
            // Zero or less means that the property is unchanged. Operation 1 stands for the first
            // assignment operator, hence the subtraction below.
            if (change.operation <= 0)
                continue;
            auto assignment = std::make_unique<CActionAssign>(&parent);
            assignment->SetTarget(transform->GetTarget());
            assignment->name = kTransformProperties[index];
            assignment->operation = static_cast<AssignOperator>(change.operation - 1);
            assignment->value = change.text.isEmpty() ? DoubleToString(change.number) : change.text;
            // The position is looked up anew for each assignment, since every insertion moves the
            // transform statement. Inserting before it keeps the assignments in property order.
            parent.InsertChildBefore(parent.GetChildPosition(child), std::move(assignment));
        }
        // Deleted last, because the loop above still reads its changes and target. A statement
        // without changes just disappears.
        parent.DeleteChildAt(parent.GetChildPosition(child));
    }
}

} // namespace zanvo
