#pragma once

#include "model/ZanvoObj.h"
#include "statements/StatementCommands.h"

namespace zanvo {

// A value that is either plain text, which a script quotes, or an expression.
struct StatementValue {
    QString text;
    bool isExpression = false;

    QString ToScript() const;
    bool operator==(const StatementValue&) const = default;
};

// One construct of the script language with the values that the author fills in. A statement is never compiled: it
// gives script text. Its name is its description, a line feed and a short name.
class CActionObj : public CZanvoObj {
public:
    using CZanvoObj::CZanvoObj;

    void Serialize(CArchive& ar) override;
    bool IsActionObj() const override { return true; }
    QString GetName() const override;
    CZanvoObj* GetScriptHost() const override;

    // The command that describes the statement in its present form; 0 for none.
    virtual int GetCommand() const { return 0; }
    virtual bool HasOptions() const { return true; }
    virtual bool IsElse() const { return false; }

    // The statement's own line, without indentation and body.
    QString GetScriptText() const override { return QStringLiteral("//\n"); }
    // What the insert menu adds: missing values appear as placeholders in backquotes.
    virtual QString GetEditorText() const { return GetScriptText(); }
    virtual QString GetIndentedLine(int level) const;
    virtual QString GetClosingText() const { return QStringLiteral("}"); }

    // The path of the clip that the statement acts on; empty for the script's own.
    const QString& GetTarget() const { return m_target; }
    virtual void SetTarget(const QString& target) { m_target = target; }
    bool HasTarget() const { return !m_target.isEmpty(); }
    // Unless `bare`, these spell out the script's own clip.
    QString GetTargetText(bool bare = true) const { return HasTarget() || bare ? m_target : "this"; }
    QString GetTargetPrefix(bool bare = true) const;
    QString GetTargetPath(bool bare = true) const;
    // Whether the target decides the script host.
    virtual bool NamesTarget() const { return false; }

    bool IsInsideSetTarget() const;
    bool HostIsPlacedObject(bool orMovie) const;
    bool HostIsOwnScene() const;

protected:
    bool AcceptsChild(const CZanvoObj& child) const override { return child.IsActionObj(); }
    virtual bool SwitchesTarget() const { return false; }

private:
    QString m_target;
};

// A statement that holds the statements of its body as children.
class CConditionalAction : public CActionObj {
public:
    using CActionObj::CActionObj;

    void Serialize(CArchive& ar) override;
    QString GetIndentedLine(int level) const override;
};

// A statement whose record is only its version byte.
template <int kCommand, class Base = CActionObj>
class FieldlessStatement : public Base {
public:
    using Base::Base;

    int GetCommand() const override { return kCommand; }
    void Serialize(CArchive& ar) override
    {
        Base::Serialize(ar);
        ar.Version(1);
    }
};

// One step of indentation as the script editor types it.
QString MakeIndent();

} // namespace zanvo
