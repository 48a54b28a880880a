/*
 * Declares the statements that evaluate, assign or call something, each able to give its script
 * line, its line for the editor and its menu command. The fields hold script text as typed and are
 * public, so callers may change them directly and the texts are composed anew on each call. Only
 * CActionIfRandom opens a block; the others are single lines.
 */
#pragma once

#include "statements/ActionObj.h"

#include <QStringList>

namespace zanvo {

// The values are stored in project files. SetText is how old files assigned strings.
enum class AssignOperator {
    // The position of each entry is also its index in the operator texts of the source file. A new
    // operator belongs at the end, with its text at the end there too; inserting one would change
    // the meaning of saved assignments.
    Set,
    Add,
    Subtract,
    Multiply,
    Divide,
    Modulo,
    // Has the same text as Set, so a script that is parsed back yields Set.
    SetText,
    Increment,
    Decrement,
    BitOr,
    BitAnd,
    BitXor,
    ShiftLeft,
    ShiftRight,
    ShiftRightUnsigned,
};

// Empty for a value outside the enum.
QString GetAssignOperatorText(AssignOperator operation);
// Set for a text that is no assignment operator.
AssignOperator FindAssignOperator(const QString& text);

// The name is put after the target's prefix, so it should not repeat the target.
class CActionAssign : public CActionObj {
public:
    using CActionObj::CActionObj;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertAssign; }
    bool NamesTarget() const override { return true; }
    QString GetScriptText() const override { return Compose(name, value); }
    QString GetEditorText() const override;
    // False for ++ and --, whose script text leaves out the value even if one is stored.
    bool TakesValue() const { return operation != AssignOperator::Increment && operation != AssignOperator::Decrement; }

    QString name;
    AssignOperator operation = AssignOperator::Set;
    QString value;

private:
    // Shared by the script and the editor text, which differ only in the name and value passed in.
    QString Compose(const QString& shownName, const QString& shownValue) const;
};

// var or const.
class CActionDeclaration : public CActionObj {
public:
    explicit CActionDeclaration(CZanvoObj* parent = nullptr, bool isConst = false)
        : CActionObj(parent), constant(isConst)
    {
    }
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return constant ? kInsertConst : kInsertVar; }
    // A declaration takes no target: its script line has no place for one, so the call is ignored.
    void SetTarget(const QString&) override {}
    QString GetScriptText() const override;
    QString GetEditorText() const override;

    // Also selects the command, so changing it turns a var statement into a const one.
    bool constant;
    QString name;
    QString type;
    QString value;
};

// Any script text.
class CActionStatement : public CActionObj {
public:
    using CActionObj::CActionObj;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertStatement; }
    // Sets the text, without its closing semicolons.
    void SetName(const QString& name) override;
    QString GetScriptText() const override;

    QString text;
};

// An empty expression gives "trace();" in the script, but a placeholder in the editor.
class CActionTrace : public CActionObj {
public:
    using CActionObj::CActionObj;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertTrace; }
    QString GetScriptText() const override { return "trace(" + expression + ");"; }
    QString GetEditorText() const override;

    QString expression;
};

// A block that runs by chance. A chance of "25" opens it with "if (chance(25)) {".
class CActionIfRandom : public CConditionalAction {
public:
    using CConditionalAction::CConditionalAction;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertIfRandom; }
    QString GetScriptText() const override { return "if (chance(" + chance + ")) {"; }

    // In per cent.
    QString chance;
};

// Runs the script of a frame.
class CActionCall : public CActionObj {
public:
    using CActionObj::CActionObj;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertCall; }
    QString GetScriptText() const override { return GetTargetPrefix() + "call(" + frame.ToScript() + ");"; }

    // Either plain text or an expression; its ToScript decides how it is written.
    StatementValue frame;
};

// Calls a function by name, on the target if there is one.
class CActionCallFunction : public CActionObj {
public:
    using CActionObj::CActionObj;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertCallFunction; }
    QString GetScriptText() const override;
    QString GetEditorText() const override;

    QString functionName;
    // One script expression per entry, without the commas.
    QStringList arguments;

private:
    // The given name stands in when functionName is empty.
    QString Compose(const QString& missingName) const;
};

} // namespace zanvo
