#pragma once

#include "statements/ActionObj.h"

namespace zanvo {

// How the movie's variables go with a request. The values are stored in project files.
enum class SendMethod { None, Get, Post };

class CActionGotoURL : public CActionObj {
public:
    using CActionObj::CActionObj;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertGotoURL; }
    QString GetScriptText() const override;

    StatementValue url;
    StatementValue window;
    SendMethod method = SendMethod::None;
};

class CActionFSCommand : public CActionObj {
public:
    using CActionObj::CActionObj;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertFSCommand; }
    QString GetScriptText() const override;

    StatementValue command;
    StatementValue argument;
};

class CActionJavascript : public CActionObj {
public:
    using CActionObj::CActionObj;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertJavascript; }
    QString GetScriptText() const override { return "javascript(" + script.ToScript() + ");"; }

    StatementValue script;
};

class CActionMailto : public CActionObj {
public:
    using CActionObj::CActionObj;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertMailto; }
    QString GetScriptText() const override;

    StatementValue recipient;
    StatementValue copy;
    StatementValue subject;
    StatementValue body;
};

// Loads a movie or variables into the target clip or into a level. The window plays no part.
class CActionLoadMovie : public CActionGotoURL {
public:
    explicit CActionLoadMovie(CZanvoObj* parent = nullptr, bool intoLevel = false, bool variables = false)
        : CActionGotoURL(parent), level(intoLevel ? "0" : ""), loadVariables(variables)
    {
    }
    void Serialize(CArchive& ar) override;
    int GetCommand() const override;
    QString GetScriptText() const override;
    // False for an empty or negative level.
    bool IsLevelForm() const;

    QString level;
    bool loadVariables;
};

// Uses only the level and the target.
class CActionUnloadMovie : public CActionLoadMovie {
public:
    explicit CActionUnloadMovie(CZanvoObj* parent = nullptr, bool fromLevel = false)
        : CActionLoadMovie(parent, fromLevel)
    {
    }
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return IsLevelForm() ? kInsertUnloadLevel : kInsertUnloadMovie; }
    QString GetScriptText() const override;
};

} // namespace zanvo
