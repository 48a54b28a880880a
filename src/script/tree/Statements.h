/*
 * Declares the statement nodes of the script tree, which can be run in the editor or emitted as
 * code through one shared context. Most take their operands from a shape and are made statements
 * by ScriptStatement, which fixes their static type as Void; those with named or repeated parts
 * hold them as members and pass them through Adopt. IsComplete tells whether the parts a node
 * needs are there, and several Evaluate methods rely on it before they use an operand that may be
 * null. Evaluation does not jump: a row goes on after a return or a throw.
 */
#pragma once

#include "script/tree/Shapes.h"

namespace zanvo {

// Makes a statement of a shape: it yields no value.
template <class Shape>
class ScriptStatement : public Shape {
public:
    using Shape::Shape;

    // Evaluate may still hand a value to the node around it; the static type stays Void for every
    // derived statement that does not override this.
    QString GetStaticType(const CScriptCodeContext*) const override { return ScriptType::Void; }
};

using CScript_Nonary_Statement = ScriptStatement<CScript_Nonary>;
using CScript_Unary_Statement = ScriptStatement<CScript_Unary>;
using CScript_Binary_Statement = ScriptStatement<CScript_Binary>;
using CScript_Ternary_Statement = ScriptStatement<CScript_Ternary>;
using CScript_Quadary_Statement = ScriptStatement<CScript_Quadary>;

// A lone semicolon or an empty block.
class CScript_Empty : public CScript_Nonary {
public:
    bool IsSideEffectFree() const override { return true; }
    CZSValue Evaluate(CScriptCodeContext&) const override { return {}; }
    int Emit(CScriptCodeContext&) const override { return 0; }
};

// Statements in a row.
class CScript_Semicolon : public CScript_Nary {
public:
    using CScript_Nary::CScript_Nary;

    // Stated here because a row is built on CScript_Nary itself and not on ScriptStatement.
    QString GetStaticType(const CScriptCodeContext*) const override { return ScriptType::Void; }
    bool IsSideEffectFree() const override;
    bool IsConstant(const CScriptCodeContext* context) const override;
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    int Emit(CScriptCodeContext& context) const override;
    void Scan(CScriptCodeContext& context) const override;
};

// One name declared by `var` or `const`.
class CScript_Var : public CScript_Nonary_Statement {
public:
    // An empty typeName means that no type was declared; the type check and the recording of the
    // type both go by that.
    CScript_Var(ScriptNode nameNode, ScriptNode initialValue, QString typeName, bool isConst);

    const ScriptNode& GetNameNode() const { return m_nameNode; }
    const QString& GetTypeName() const { return m_typeName; }
    QString GetDeclaredName() const;

    // False when the declaration gives the name no constant value.
    bool RecordConstant(CScriptCodeContext& context, const QString& name) const;
    // The name is a parameter, as in RecordConstant, so a caller may record the declaration under
    // a name it chooses.
    void RecordDeclaredType(CScriptCodeContext& context, const QString& name) const;
    // On a mismatch the error is raised and the context marked as failed before false comes back,
    // so the caller only has to stop.
    bool CheckInitialValueType(CScriptCodeContext& context) const;

    // A name is enough: var x needs no initial value.
    bool IsComplete() const override { return m_nameNode != nullptr; }
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    int Emit(CScriptCodeContext& context) const override;
    void Scan(CScriptCodeContext& context) const override;

private:
    ScriptNode m_nameNode;
    ScriptNode m_initialValue;
    QString m_typeName;
    bool m_isConst;
};

// function (parameters) { body } as a value.
class CScript_Function : public CScript {
public:
    CScript_Function(ScriptNodes parameters, ScriptNode body)
        : m_parameters(Adopt(std::move(parameters))), m_body(Adopt(std::move(body)))
    {
    }

    const ScriptNode& GetBody() const { return m_body; }
    bool IsComplete() const override { return m_body && AreAllPresent(m_parameters); }
    QString GetStaticType(const CScriptCodeContext*) const override { return ScriptType::Function; }
    int Emit(CScriptCodeContext& context) const override;

private:
    ScriptNodes m_parameters;
    ScriptNode m_body;
};

// if (operand1) operand2, without else.
class CScript_If : public CScript_Binary_Statement {
public:
    using CScript_Binary_Statement::CScript_Binary_Statement;

    // Counts the body as well as the condition, so a constant condition in front of a varying body
    // is not enough.
    bool IsConstant(const CScriptCodeContext* context) const override { return AreBothConstant(context); }
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    int Emit(CScriptCodeContext& context) const override;
    void Scan(CScriptCodeContext& context) const override;
};

// An if with at least one else.
class CScript_IfElse : public CScript_Nonary_Statement {
public:
    // A final else has no condition.
    struct Clause {
        // Null is accepted only in the last clause: Evaluate takes a clause without a condition at
        // once and would never reach those after it.
        ScriptNode condition;
        ScriptNode body;
    };

    void AddClause(ScriptNode condition, ScriptNode body);
    void AddElse(ScriptNode body) { AddClause(nullptr, std::move(body)); }
    const std::vector<Clause>& GetClauses() const { return m_clauses; }

    // True while there are no clauses, as none can then fail the test.
    bool IsComplete() const override;
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    int Emit(CScriptCodeContext& context) const override;
    void Scan(CScriptCodeContext& context) const override;

private:
    std::vector<Clause> m_clauses;
};

// switch (operand1) { entries }
class CScript_Switch : public CScript_Unary_Statement {
public:
    // A case label, a statement, or with neither the default label.
    struct Entry {
        // Labels and statements share one list in source order: case 1: case 2: f(); makes three
        // entries, two labels and then a statement.
        ScriptNode caseValue;
        ScriptNode statement;
    };

    using CScript_Unary_Statement::CScript_Unary_Statement;

    // The value must not be null, or the entry would read as the default label; the same holds for
    // AddStatement.
    void AddCase(ScriptNode value) { m_entries.push_back({Adopt(std::move(value)), nullptr}); }
    void AddDefault() { m_entries.emplace_back(); }
    void AddStatement(ScriptNode statement) { m_entries.push_back({nullptr, Adopt(std::move(statement))}); }
    const std::vector<Entry>& GetEntries() const { return m_entries; }

    CZSValue Evaluate(CScriptCodeContext& context) const override;
    int Emit(CScriptCodeContext& context) const override;
    void Scan(CScriptCodeContext& context) const override;

private:
    std::vector<Entry> m_entries;
};

// while (operand1) operand2
class CScript_While : public CScript_Binary_Statement {
public:
    using CScript_Binary_Statement::CScript_Binary_Statement;

    bool IsConstant(const CScriptCodeContext* context) const override { return AreBothConstant(context); }
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    int Emit(CScriptCodeContext& context) const override;
    void Scan(CScriptCodeContext& context) const override;
};

// do operand1 while (operand2)
class CScript_DoWhile : public CScript_Binary_Statement {
public:
    using CScript_Binary_Statement::CScript_Binary_Statement;

    bool IsConstant(const CScriptCodeContext* context) const override { return AreBothConstant(context); }
    // The operands stand in source order, so the body is the first and the condition the second,
    // the other way round from while.
    CZSValue Evaluate(CScriptCodeContext& context) const override;

    int Emit(CScriptCodeContext& context) const override;
    void Scan(CScriptCodeContext& context) const override;
    bool PlacesItsOwnMark() const override { return true; }
};

// for (operand1; operand2; operand3) operand4, each of which may be absent.
class CScript_For : public CScript_Quadary_Statement {
public:
    using CScript_Quadary_Statement::CScript_Quadary_Statement;

    // A bare for (;;) is complete, and Evaluate copes with each operand being null; without a
    // condition, only Spend ends the loop.
    bool IsComplete() const override { return true; }
    // Operand1 runs once; each round then takes operand2, operand4 and operand3, so the step comes
    // after the body.
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    int Emit(CScriptCodeContext& context) const override;
    void Scan(CScriptCodeContext& context) const override;
};

// for (operand1 in operand2) operand3
class CScript_ForIn : public CScript_Ternary_Statement {
public:
    using CScript_Ternary_Statement::CScript_Ternary_Statement;

    // The body may be absent; each round then only assigns the next name to operand1.
    bool IsComplete() const override { return m_operand1 && m_operand2; }
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    int Emit(CScriptCodeContext& context) const override;
    void Scan(CScriptCodeContext& context) const override;
};

// break
class CScript_Break : public CScript_Nonary_Statement {
public:
    int Emit(CScriptCodeContext& context) const override;
};

// continue
class CScript_Continue : public CScript_Nonary_Statement {
public:
    int Emit(CScriptCodeContext& context) const override;
};

// return, with or without a value.
class CScript_Return : public CScript_Unary_Statement {
public:
    using CScript_Unary_Statement::CScript_Unary_Statement;

    bool IsComplete() const override { return true; }
    // The operand is not evaluated, and a row goes on with the statements after the return.
    CZSValue Evaluate(CScriptCodeContext&) const override { return {}; }
    int Emit(CScriptCodeContext& context) const override;
};

// throw operand1
class CScript_Throw : public CScript_Unary_Statement {
public:
    using CScript_Unary_Statement::CScript_Unary_Statement;

    // Nothing is thrown in the editor and the operand is not evaluated; CScript_Try likewise runs
    // no catch clause.
    CZSValue Evaluate(CScriptCodeContext&) const override { return {}; }
    int Emit(CScriptCodeContext& context) const override;
};

// catch (variable : type) body; the type may be absent.
class CScript_Catch : public CScript_Nonary_Statement {
public:
    CScript_Catch(ScriptNode variable, ScriptNode type, ScriptNode body);

    const ScriptNode& GetVariable() const { return m_variable; }
    const ScriptNode& GetType() const { return m_type; }
    const ScriptNode& GetBody() const { return m_body; }
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    // A clause by itself is its body: the try around it writes the test of its type.
    int Emit(CScriptCodeContext& context) const override;

private:
    ScriptNode m_variable;
    ScriptNode m_type;
    ScriptNode m_body;
};

// try with its catch clauses and, perhaps, finally.
class CScript_Try : public CScript_Nonary_Statement {
public:
    using Catches = std::vector<CSmartHandle<CScript_Catch>>;

    CScript_Try(ScriptNode tryBody, Catches catches, ScriptNode finallyBody);

    CZSValue Evaluate(CScriptCodeContext& context) const override;
    int Emit(CScriptCodeContext& context) const override;
    void Scan(CScriptCodeContext& context) const override;

private:
    ScriptNode m_tryBody;
    // Kept as CScript_Catch handles, so that variable, type and body can be read without a cast.
    Catches m_catches;
    // Null when there is no finally; Evaluate then returns the value of the try body.
    ScriptNode m_finallyBody;
};

// tellTarget (operand1) operand2. In the editor the body runs where it stands.
class CScript_TellTarget : public CScript_Binary_Statement {
public:
    using CScript_Binary_Statement::CScript_Binary_Statement;

    // Counts operand1 as well, though Evaluate runs only the body.
    bool IsConstant(const CScriptCodeContext* context) const override { return AreBothConstant(context); }
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    int Emit(CScriptCodeContext& context) const override;
    void Scan(CScriptCodeContext& context) const override;
};

// with (operand1) operand2. In the editor the body runs where it stands.
class CScript_With : public CScript_Binary_Statement {
public:
    using CScript_Binary_Statement::CScript_Binary_Statement;

    bool IsConstant(const CScriptCodeContext* context) const override { return AreBothConstant(context); }
    // Operand1 is not evaluated here, so a call inside it has no effect in the editor.
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    int Emit(CScriptCodeContext& context) const override;
    void Scan(CScriptCodeContext& context) const override;
};

// trace(operand1)
class CScript_Trace : public CScript_Unary_Statement {
public:
    using CScript_Unary_Statement::CScript_Unary_Statement;

    // Gives an empty value whatever the argument was worth, so a row that ends in a trace has an
    // empty value too.
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    int Emit(CScriptCodeContext& context) const override;
};

} // namespace zanvo
