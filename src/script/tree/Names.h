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

    int Emit(CScriptCodeContext& context) const override;
    int EmitTargetPathValue(CScriptCodeContext& context) const override;
    int EmitTargetString(CScriptCodeContext& context) const override;
    int EmitInTargetPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitInTargetObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    // A property cannot be deleted.
    int EmitSetReference(CScriptCodeContext& context) const override;
    int EmitSetCompletion(CScriptCodeContext& context) const override;
    int EmitGetReference(CScriptCodeContext& context) const override;
    int EmitGetCompletion(CScriptCodeContext& context) const override;
    int EmitDeleteReference(CScriptCodeContext& context) const override;
    int EmitDeleteCompletion(CScriptCodeContext& context) const override;
    int EmitSetReferenceInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitSetCompletionInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitGetReferenceInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitGetCompletionInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitDeleteReferenceInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitDeleteCompletionInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitSetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitSetCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitGetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitGetCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitDeleteReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitDeleteCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    ScriptNode PinPlace(CScriptCodeContext& context, const ScriptNode& object) const override;

private:
    // The value of the property in the clip of the path or the object, or in the current clip without either.
    int EmitRead(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const;
    int EmitReferenceTo(CScriptCodeContext& context, bool sets, const QString& path, const ScriptNode& object) const;
    int EmitGetCompletionOf(CScriptCodeContext& context, const QString& path, const ScriptNode& object,
                            bool changes = false) const;
    int EmitSetCompletionOf(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const;
    // Refuses the delete; answers 0.
    int RefuseDelete(CScriptCodeContext& context) const;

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

    int Emit(CScriptCodeContext& context) const override;
    int EmitTargetString(CScriptCodeContext& context) const override;
    int EmitInTarget(CScriptCodeContext& context, const QString& path, const ScriptNode& object) const override;
    int EmitInTargetPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitInTargetObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitSetReference(CScriptCodeContext& context) const override;
    int EmitSetCompletion(CScriptCodeContext& context) const override;
    // The two version names are read by the completion alone.
    int EmitGetReference(CScriptCodeContext& context) const override;
    int EmitGetCompletion(CScriptCodeContext& context) const override;
    int EmitDeleteReference(CScriptCodeContext& context) const override { return EmitSetReference(context); }
    int EmitDeleteCompletion(CScriptCodeContext& context) const override;
    int EmitSetReferenceInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitSetCompletionInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitGetReferenceInPath(CScriptCodeContext& context, const QString& path) const override
    {
        return EmitSetReferenceInPath(context, path);
    }
    int EmitGetCompletionInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitDeleteReferenceInPath(CScriptCodeContext& context, const QString& path) const override
    {
        return EmitSetReferenceInPath(context, path);
    }
    int EmitDeleteCompletionInPath(CScriptCodeContext& context, const QString& path) const override;
    int EmitSetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitSetCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitGetReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const override
    {
        return EmitSetReferenceInObject(context, object);
    }
    int EmitGetCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    int EmitDeleteReferenceInObject(CScriptCodeContext& context, const ScriptNode& object) const override
    {
        return EmitSetReferenceInObject(context, object);
    }
    int EmitDeleteCompletionInObject(CScriptCodeContext& context, const ScriptNode& object) const override;
    ScriptNode PinPlace(CScriptCodeContext& context, const ScriptNode& object) const override;

private:
    // The checks of a completion inside a clip or object: false when one has failed.
    bool CheckMemberCompletion(CScriptCodeContext& context, bool changes) const;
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
