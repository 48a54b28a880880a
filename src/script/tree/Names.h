#pragma once

#include "script/tree/Script.h"

namespace zanvo {

// A bare name: a key of an object initialiser, or the callee "[" or "{" that marks an initialiser.
class CScript_Id : public CScript {
public:
    explicit CScript_Id(QString name) : m_name(std::move(name)) {}

    QString GetTokenText() const override { return m_name; }
    bool IsId() const override { return true; }
    bool IsSideEffectFree() const override { return true; }
    QString GetName(CScriptCodeContext&) const override { return m_name; }
    CZSValue Evaluate(CScriptCodeContext& context) const override { return Locate(context).Load(context); }
    ScriptPlace Locate(CScriptCodeContext&) const override { return {m_name}; }

protected:
    QString m_name;
};

// The word `new`, callee of a call whose first argument is the class.
class CScript_New : public CScript_Id {
public:
    CScript_New() : CScript_Id("new") {}

    bool IsNew() const override { return true; }
};

// A movie clip property such as _x, or one of the clip words _root, _parent and _levelN.
class CScript_Property : public CScript_Id {
public:
    explicit CScript_Property(const QString& name);

    static bool IsPropertyName(const QString& name);

    // -1 for the clip words and the global mouse position.
    int GetPropertyIndex() const { return m_propertyIndex; }
    // True for the properties that version 4 knows.
    bool HasPropertyIndex() const;
    bool IsGlobalMousePosition() const;

    bool IsProperty() const override { return true; }
    bool IsTargetIndependent() const override { return false; }
    QString GetStaticType(const CScriptCodeContext* context) const override;
    QString GetTargetPath(const CScriptCodeContext* context) const override;
    CZSValue Evaluate(CScriptCodeContext& context) const override;

    void Emit(CScriptCodeContext& context) const override;
    void EmitTargetPathValue(CScriptCodeContext& context) const override;
    void EmitTargetString(CScriptCodeContext& context) const override;
    void EmitInTarget(CScriptCodeContext& context, const ScriptNode& object) const override;
    void EmitReference(CScriptCodeContext& context, ScriptAccess access, const ScriptNode& object) const override;
    void EmitCompletion(CScriptCodeContext& context, ScriptAccess access, const ScriptNode& object) const override;
    ScriptNode PinPlace(CScriptCodeContext& context, const ScriptNode& object) const override;

private:
    int m_propertyIndex;
};

// Any other name, `this` included.
class CScript_Variable : public CScript_Id {
public:
    using CScript_Id::CScript_Id;

    bool IsVariable() const override { return true; }
    bool IsTargetIndependent() const override { return false; }
    bool IsConstant(const CScriptCodeContext* context) const override;
    QString GetStaticType(const CScriptCodeContext* context) const override;
    QString GetTargetPath(const CScriptCodeContext* context) const override;
    CZSValue Evaluate(CScriptCodeContext& context) const override;
    CZSValue EvaluateInObject(CScriptCodeContext& context, const ScriptNode& object) const override;

    void Emit(CScriptCodeContext& context) const override;
    void EmitTargetString(CScriptCodeContext& context) const override;
    void EmitInTarget(CScriptCodeContext& context, const ScriptNode& object) const override;
    void EmitReference(CScriptCodeContext& context, ScriptAccess access, const ScriptNode& object) const override;
    void EmitCompletion(CScriptCodeContext& context, ScriptAccess access, const ScriptNode& object) const override;
    ScriptNode PinPlace(CScriptCodeContext& context, const ScriptNode& object) const override;
};

// The name of a built-in class.
class CScript_TypeName : public CScript_Variable {
public:
    using CScript_Variable::CScript_Variable;

    bool IsConstant(const CScriptCodeContext*) const override { return false; }
    QString GetStaticType(const CScriptCodeContext*) const override { return ScriptType::Function; }
};

// The variable that holds the version of the movie being written, and the one that holds the player's.
inline constexpr QStringView kExportVersionName = u"$export";
inline constexpr QStringView kPlayerVersionName = u"$version";

// this, _root, _parent or a level.
bool IsClipWord(const CScript& node, const CScriptCodeContext* context);
// "_level" followed by anything.
bool IsLevelName(QStringView name, const CScriptCodeContext* context);

} // namespace zanvo
