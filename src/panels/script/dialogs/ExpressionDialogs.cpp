// The dialogs of assignments, declarations, free statements, traces and chances.

#include "panels/script/dialogs/TargetDlg.h"
#include "platform/names/TargetPath.h"
#include "statements/ExpressionStatements.h"
#include "text/TextObj.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_ASSIGN_NAME, 0, "Name:");
ZANVO_TEXT(IDS_ASSIGN_OPERATOR, 0, "Operation:");
ZANVO_TEXT(IDS_ASSIGN_VALUE, 2823, "Value:");
ZANVO_TEXT(IDS_TIP_ASSIGN_NAME, 1134, "Name of the variable or property");
ZANVO_TEXT(IDS_TIP_ASSIGN_PROPERTY, 1135, "Select one of the predefined properties to set/change");
ZANVO_TEXT(IDS_TIP_ASSIGN_OPERATOR, 1139, "How do you want to set/change the variable or property");
ZANVO_TEXT(IDS_TIP_ASSIGN_VALUE, 1140, "Value to use when you set/change the variable or property");
ZANVO_TEXT(IDS_ASSIGN_SET, 0, "= (set value)");
ZANVO_TEXT(IDS_ASSIGN_ADD, 0, "+= (add or plus)");
ZANVO_TEXT(IDS_ASSIGN_SUBTRACT, 0, "-= (subtract)");
ZANVO_TEXT(IDS_ASSIGN_MULTIPLY, 0, "*= (multiply by)");
ZANVO_TEXT(IDS_ASSIGN_DIVIDE, 0, "/= (divide by)");
ZANVO_TEXT(IDS_ASSIGN_MODULO, 0, "%= (mod by)");
ZANVO_TEXT(IDS_ASSIGN_INCREMENT, 0, "++ (increment)");
ZANVO_TEXT(IDS_ASSIGN_DECREMENT, 0, "-- (decrement)");
ZANVO_TEXT(IDS_ASSIGN_BIT_OR, 0, "|= (bitwise OR)");
ZANVO_TEXT(IDS_ASSIGN_BIT_AND, 0, "&= (bitwise AND)");
ZANVO_TEXT(IDS_ASSIGN_BIT_XOR, 0, "^= (bitwise XOR)");
ZANVO_TEXT(IDS_ASSIGN_SHIFT_LEFT, 0, "<<= (bitwise shift left)");
ZANVO_TEXT(IDS_ASSIGN_SHIFT_RIGHT, 0, ">>= (bitwise shift right)");
ZANVO_TEXT(IDS_ASSIGN_SHIFT_RIGHT_UNSIGNED, 0, ">>>= (bitwise unsigned shift right)");
ZANVO_TEXT(IDS_PROPERTIES_PHYSICS, 0, "Physics");
ZANVO_TEXT(IDS_PROPERTIES_SPEEDS, 0, "Speeds");
ZANVO_TEXT(IDS_PROPERTIES_ACCELERATIONS, 0, "Accelerations");
ZANVO_TEXT(IDS_PROPERTIES_FRICTION, 0, "Friction");
ZANVO_TEXT(IDS_PROPERTIES_OTHERS, 0, "Others");
ZANVO_TEXT(IDS_DECLARE_CONSTANT, 2936, "Constant");
ZANVO_TEXT(IDS_DECLARE_NAME, 0, "Name:");
ZANVO_TEXT(IDS_DECLARE_TYPE, 0, "Type:");
ZANVO_TEXT(IDS_DECLARE_VALUE, 0, "Value:");
ZANVO_TEXT(IDS_TRACE_EXPRESSION, 0, "trace (");
ZANVO_TEXT(IDS_TIP_TRACE_EXPRESSION, 2679, "Expression to evaluate and display in the Debug Panel");
ZANVO_TEXT(IDS_RANDOM_CHANCE, 0, "Chance:");
ZANVO_TEXT(IDS_TIP_RANDOM_CHANCE, 2162, "Chance in per cent that the script within runs");

// The operators in the order of the list. SetText, which only old files have, writes "=" and is shown as Set.
const Choices& AssignOperatorChoices()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const Choices choices = {
        {AssignOperator::Set, IDS_ASSIGN_SET},
        {AssignOperator::Add, IDS_ASSIGN_ADD},
        {AssignOperator::Subtract, IDS_ASSIGN_SUBTRACT},
        {AssignOperator::Multiply, IDS_ASSIGN_MULTIPLY},
        {AssignOperator::Divide, IDS_ASSIGN_DIVIDE},
        {AssignOperator::Modulo, IDS_ASSIGN_MODULO},
        {AssignOperator::Increment, IDS_ASSIGN_INCREMENT},
        {AssignOperator::Decrement, IDS_ASSIGN_DECREMENT},
        {AssignOperator::BitOr, IDS_ASSIGN_BIT_OR},
        {AssignOperator::BitAnd, IDS_ASSIGN_BIT_AND},
        {AssignOperator::BitXor, IDS_ASSIGN_BIT_XOR},
        {AssignOperator::ShiftLeft, IDS_ASSIGN_SHIFT_LEFT},
        {AssignOperator::ShiftRight, IDS_ASSIGN_SHIFT_RIGHT},
        {AssignOperator::ShiftRightUnsigned, IDS_ASSIGN_SHIFT_RIGHT_UNSIGNED},
    };
    return choices;
}

// The properties that the picker offers; a text field has two more.
MenuItems PropertyMenu(bool forText)
{
    int next = CMenuButton::kFirstItemId;
    const auto items = [&next](const QStringList& names) {
        MenuItems list;
        for (const QString& name : names)
            list.emplace_back(next++, name);
        return list;
    };
    // The calls of `items` must stay in this order if the ids are to follow the order of the menu.
    MenuItems menu = items({"_x", "_y", "_xscale", "_yscale", "_rotation", "_alpha", "_visible", "_name"});
    if (forText) {
        for (MenuItem& item : items({"text", "htmlText"}))
            menu.push_back(std::move(item));
    }
    MenuItems physics = items({"_delta", "_age"});
    physics.push_back(
        Submenu(IDS_PROPERTIES_SPEEDS, items({"_vx", "_vy", "_vxscale", "_vyscale", "_vrotation", "_valpha"})));
    physics.push_back(
        Submenu(IDS_PROPERTIES_ACCELERATIONS, items({"_ax", "_ay", "_axscale", "_ayscale", "_arotation", "_aalpha"})));
    physics.push_back(
        Submenu(IDS_PROPERTIES_FRICTION, items({"_fx", "_fy", "_fxscale", "_fyscale", "_frotation", "_falpha"})));
    menu.push_back(Submenu(IDS_PROPERTIES_PHYSICS, std::move(physics)));
    menu.push_back(Submenu(IDS_PROPERTIES_OTHERS, items({"_highquality", "_soundbuftime", "_focusrect"})));
    return menu;
}

// One assignment as the form shows it: `target` is the object, `name` the variable or property on
// it. While being typed, `name` may still hold a path.
struct AssignValues {
    QString target;
    QString name;
    AssignOperator operation = AssignOperator::Set;
    QString value;
    bool operator==(const AssignValues&) const = default;
};

// A name that holds a path, such as a.b.c, is the path's last member of the object that the rest names.
void SplitAssignedName(AssignValues& values)
{
    // The later of the two separators counts, so mixed paths split at their last step. In "a.b.c"
    // it is at 3, which gives the target "a.b" and the name "c".
    const qsizetype split = std::max(values.name.lastIndexOf(u'.'), values.name.lastIndexOf(u'/'));
    // Covers both no separator (-1) and one at the very start (0), where nothing stands before it
    // to name an object; the name then stays whole.
    if (split <= 0)
        return;
    // Replaces whatever the target row held, so a path typed in the name wins. It must come before
    // the next line, which cuts the path off the name.
    values.target = ResolveTargetPath(values.name.left(split));
    values.name = values.name.mid(split + 1);
}

} // namespace

// Edits an assignment as target, name, operator and value. The form holds what was typed; only on
// writing is a path in the name split into target and name.
class CActionAssignDlg : public TargetDlg<CActionAssign, AssignValues> {
public:
    CActionAssignDlg(StatementDialogOwner* owner, QWidget* parent)
        : TargetDlg(owner, parent, {.leading = {QStringLiteral("_global")}})
    {
        AddTargetRow();
        auto* name = NewScriptEdit(1, IDS_TIP_ASSIGN_NAME);
        m_form.AddControl(IDS_ASSIGN_NAME, &AssignValues::name, name);
        m_form.Beside();
        m_properties = NewPickerButton(IDS_TIP_ASSIGN_PROPERTY);
        m_form.AddWidget({}, m_properties);
        // A picked property replaces the whole name, including any path typed before it, and
        // leaves the target row as it is.
        connect(m_properties, &CMenuButton::Committed, this,
                [this] { m_form.Change([name = m_properties->GetText()](AssignValues& v) { v.name = name; }); });
        m_form.AddChoice(IDS_ASSIGN_OPERATOR, &AssignValues::operation, AssignOperatorChoices())
            .Tip(IDS_TIP_ASSIGN_OPERATOR);
        // Increment and decrement take no operand, so the field is disabled for them. Its text
        // stays in the values and returns to use when another operator is chosen.
        m_form.AddControl(IDS_ASSIGN_VALUE, &AssignValues::value, NewScriptEdit(2, IDS_TIP_ASSIGN_VALUE))
            .EnabledIf([](const AssignValues& v) {
                return v.operation != AssignOperator::Increment && v.operation != AssignOperator::Decrement;
            });
        EditStatement(
            [](CActionAssign& s) {
                // The list has no entry for SetText, so it must be mapped to one that exists. The
                // write step below undoes this, so merely changing the name does not convert the
                // statement.
                const AssignOperator shown = s.operation == AssignOperator::SetText ? AssignOperator::Set : s.operation;
                return AssignValues{s.GetTarget(), s.name, shown, s.value};
            },
            [](CActionAssign& s, const AssignValues& typed) {
                // A copy, because the typed values are const and the split changes both target and
                // name.
                AssignValues v = typed;
                SplitAssignedName(v);
                s.SetTarget(v.target);
                s.name = v.name;
                // Both write "="; an old text assignment stays one until another operator is chosen.
                if (!(v.operation == AssignOperator::Set && s.operation == AssignOperator::SetText))
                    s.operation = v.operation;
                // Written for every operator, so the value of a statement switched to ++ is kept.
                s.value = v.value;
            });
    }

protected:
    void LoadFromStatement() override
    {
        // The base class loads first; the menu below is an addition to its work, not a
        // replacement.
        TargetDlg::LoadFromStatement();
        const CActionAssign* statement = GetEditedStatement();
        // Null without a statement or when the script's host is no text object; the picker then
        // offers the common properties only.
        const auto* text = statement ? dynamic_cast<const CTextObj*>(statement->GetScriptHost()) : nullptr;
        // Set at each load, since the same dialog may go from a script on a text field to one on
        // another object.
        m_properties->SetItems(PropertyMenu(text && text->IsEditText()));
    }

private:
    CMenuButton* m_properties;
};

namespace {

// A declaration as the form compares it; a difference in any one member makes the form write all
// four.
struct DeclareValues {
    bool constant = false;
    QString name;
    QString type;
    QString value;
    bool operator==(const DeclareValues&) const = default;
};

} // namespace

// Edits a declaration: whether it is constant, its name, type and value. Type and value are script
// fields, so a type outside the picker's list can be typed.
class CActionDeclareDlg : public StatementDlg<CActionDeclaration, DeclareValues> {
public:
    CActionDeclareDlg(StatementDialogOwner* owner, QWidget* parent) : StatementDlg(owner, parent)
    {
        m_form.AddCheck(IDS_DECLARE_CONSTANT, &DeclareValues::constant);
        m_form.AddControl(IDS_DECLARE_NAME, &DeclareValues::name, NewScriptEdit());
        m_form.AddControl(IDS_DECLARE_TYPE, &DeclareValues::type, NewScriptEdit());
        m_form.Beside();
        auto* types = NewPickerButton(IDS_TIP_CHOOSE_TYPE);
        AddPickerItems(*types, ScriptTypeNames());
        m_form.AddWidget({}, types);
        // The picked type replaces the whole type text. `types` is captured by value as a pointer,
        // as the local variable is gone when the signal comes.
        connect(types, &CMenuButton::Committed, this,
                [this, types] { m_form.Change([type = types->GetText()](DeclareValues& v) { v.type = type; }); });
        m_form.AddControl(IDS_DECLARE_VALUE, &DeclareValues::value, NewScriptEdit());
        EditStatement(
            [](CActionDeclaration& s) {
                return DeclareValues{s.constant, s.name, s.type, s.value};
            },
            [](CActionDeclaration& s, const DeclareValues& v) {
                s.constant = v.constant;
                s.value = v.value;
                s.name = v.name;
                s.type = v.type;
            });
    }
};

// One field of free script text. Opening and closing are both empty, so OneTextDlg puts no caption
// after the field.
class CActionStatementDlg : public OneTextDlg<CActionStatement> {
public:
    CActionStatementDlg(StatementDialogOwner* owner, QWidget* parent)
        : OneTextDlg(owner, parent, &CActionStatement::text, {}, {}, NewFreeEdit())
    {
    }

private:
    // Static because it runs as an argument of the base constructor, before this object exists; it
    // may not use any member of the dialog.
    static CXNoColourEditForScript* NewFreeEdit()
    {
        CXNoColourEditForScript* edit = NewScriptEdit(3);
        // Set while the field is being made, as OneTextDlg takes the finished field and has no
        // option for this.
        edit->SetAcceptStatements();
        return edit;
    }
};

// The captions complete the statement around the field: for the expression x + 1 the row reads
// trace ( x + 1 ). They are not part of the stored text, which is only the expression.
class CActionTraceDlg : public OneTextDlg<CActionTrace> {
public:
    CActionTraceDlg(StatementDialogOwner* owner, QWidget* parent)
        : OneTextDlg(owner, parent, &CActionTrace::expression, IDS_TRACE_EXPRESSION, ")",
                     NewScriptEdit(2, IDS_TIP_TRACE_EXPRESSION))
    {
    }
};

// The chance is held as text and typed in a script field, so it can be an expression as well as a
// number such as 25. The "%" is a caption and is not stored with it.
class CActionIfRandomDlg : public OneTextDlg<CActionIfRandom> {
public:
    CActionIfRandomDlg(StatementDialogOwner* owner, QWidget* parent)
        : OneTextDlg(owner, parent, &CActionIfRandom::chance, IDS_RANDOM_CHANCE, "%",
                     NewScriptEdit(1, IDS_TIP_RANDOM_CHANCE))
    {
    }
};

namespace {

// Links each statement's class name to the maker of its dialog. Each name must match its statement
// class exactly, as the compiler cannot check the strings.
const StatementDialogRegistration kExpressionDialogs[] = {
    {{"CActionAssign"}, NewStatementDialog<CActionAssignDlg>},
    {{"CActionDeclaration"}, NewStatementDialog<CActionDeclareDlg>},
    {{"CActionStatement"}, NewStatementDialog<CActionStatementDlg>},
    {{"CActionTrace"}, NewStatementDialog<CActionTraceDlg>},
    {{"CActionIfRandom"}, NewStatementDialog<CActionIfRandomDlg>},
};

} // namespace

} // namespace zanvo
