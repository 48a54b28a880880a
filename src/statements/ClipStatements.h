#pragma once

#include "statements/ActionObj.h"

#include <array>

namespace zanvo {

// A block whose statements act on another timeline.
class CActionSetTarget : public CConditionalAction {
public:
    using CConditionalAction::CConditionalAction;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertSetTarget; }
    bool NamesTarget() const override { return true; }
    // A path with slashes is stored with dots.
    void SetTarget(const QString& target) override;
    QString GetScriptText() const override { return "tellTarget (" + GetTarget() + ") {"; }
    QString GetEditorText() const override { return "tellTarget (" + GetTargetOrPlaceholder() + ") {"; }

protected:
    QString GetTargetOrPlaceholder() const;
    bool SwitchesTarget() const override { return true; }
};

class CActionIfDroppedOn : public FieldlessStatement<kInsertIfDroppedOn, CActionSetTarget> {
public:
    using FieldlessStatement::FieldlessStatement;
    QString GetScriptText() const override { return "if (_droptarget==" + GetTarget() + "._target) {"; }
    QString GetEditorText() const override { return "if (_droptarget==" + GetTargetOrPlaceholder() + "._target) {"; }
};

// Tests bounding boxes without distances, a radius with the first alone, and each axis with both.
class CActionIfNear : public CActionSetTarget {
public:
    using CActionSetTarget::CActionSetTarget;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertIfNear; }
    QString GetScriptText() const override;
    // Without a target the script's own object is near the mouse.
    QString GetEditorText() const override { return GetScriptText(); }

    QString distanceX;
    QString distanceY;
    // Empty for the script's own object.
    QString otherObject;
};

class CActionDuplicateSprite : public CActionObj {
public:
    using CActionObj::CActionObj;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertDuplicateSprite; }
    QString GetScriptText() const override;

    StatementValue name;
    QString depth = "1";
};

class CActionRemoveSprite : public FieldlessStatement<kInsertRemoveSprite> {
public:
    using FieldlessStatement::FieldlessStatement;
    QString GetScriptText() const override { return GetTargetPrefix() + "removeMovieClip()"; }
};

class CActionStartDrag : public CActionObj {
public:
    using CActionObj::CActionObj;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertStartDrag; }
    QString GetScriptText() const override;
    void SetLockFlag(bool lock) { lockCenter = lock ? "true" : "false"; }

    QString lockCenter = "false";
    bool constrain = false;
    QString left;
    QString right;
    QString top;
    QString bottom;
};

class CActionStopDrag : public FieldlessStatement<kInsertStopDrag> {
public:
    using FieldlessStatement::FieldlessStatement;
    bool HasOptions() const override { return false; }
    QString GetScriptText() const override { return "stopDrag();"; }
};

// Sets several properties of a clip at once. It is found only in old files, where it turns into assignments.
class CActionTransform : public CActionObj {
public:
    struct Change {
        // An assignment operator plus 1; 0 leaves the property alone.
        int operation = 0;
        double number = 0;
        QString text;
    };

    using CActionObj::CActionObj;
    void Serialize(CArchive& ar) override;

    // For _x, _y, _xscale, _yscale, _rotation, _alpha and _visible.
    std::array<Change, 7> changes;
};

// Replaces every transform statement below the object.
void ConvertTransformStatements(CZanvoObj& parent);

} // namespace zanvo
