#pragma once

#include "statements/ActionObj.h"

namespace zanvo {

inline const QString kCurrentScene = QStringLiteral("<current scene>");
inline const QString kFirstScene = QStringLiteral("<first scene>");
inline const QString kLastScene = QStringLiteral("<last scene>");
inline const QString kPreviousScene = QStringLiteral("<previous scene>");
inline const QString kNextScene = QStringLiteral("<next scene>");

// What a frame text is: an expression for a frame counted from 1, a label, or an expression for a distance from the
// current frame. The values are stored in project files.
enum class FrameMode { Number, Label, Skip };

class CActionPlay : public FieldlessStatement<kInsertPlay> {
public:
    using FieldlessStatement::FieldlessStatement;
    bool HasOptions() const override { return false; }
    QString GetScriptText() const override { return GetTargetPrefix() + "play();"; }
};

class CActionStop : public FieldlessStatement<kInsertStop> {
public:
    using FieldlessStatement::FieldlessStatement;
    bool HasOptions() const override { return false; }
    QString GetScriptText() const override { return GetTargetPrefix() + "stop();"; }
};

class CActionWait : public CActionObj {
public:
    using CActionObj::CActionObj;
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertWait; }
    QString GetScriptText() const override { return QStringLiteral("wait(%1);").arg(seconds); }

    int seconds = 1;
};

// The part of a statement that names a frame: of the statement's target, or of a scene.
class FrameAddress {
public:
    const QString& GetSceneText() const { return m_scene; }
    // A scene takes the place of the target.
    void SetScene(const QString& scene);
    FrameMode GetMode() const { return m_mode; }
    void SetMode(FrameMode mode);
    const QString& GetFrameText() const { return m_frame; }
    void SetFrameText(const QString& text);
    // The mode that the number stands for, with the number as the frame text.
    void SetFrameNumber(int frame);
    void SetSkip(int distance);
    // Each answers only in its own mode, and the first two only for a constant.
    std::optional<int> GetFrameNumber() const;
    std::optional<int> GetSkipCount() const;

protected:
    struct Place {
        QString scene;
        QString target;

        QString GetPrefix() const { return target.isEmpty() ? target : target + u'.'; }
    };
    struct OldRecord;

    explicit FrameAddress(CActionObj& statement) : m_statement(statement) {}
    ~FrameAddress() = default;

    // Scene and target as the text has to name them from where the statement stands.
    Place NormalizeSceneTarget() const;
    void SerializeAddress(CArchive& ar);
    void TakeOldRecord(const OldRecord& old);

    QString m_scene;
    FrameMode m_mode = FrameMode::Number;
    QString m_frame;

private:
    CActionObj& m_statement;
    // The oldest files mean scene and target exactly as they store them.
    bool m_keepsPlace = false;
};

// Jumps to a frame, then plays or stops.
class CActionGotoFrame : public CActionObj, public FrameAddress {
public:
    explicit CActionGotoFrame(CZanvoObj* parent = nullptr, FrameMode mode = FrameMode::Number, bool andPlay = true,
                              const QString& frame = {}, const QString& scene = {});
    void Serialize(CArchive& ar) override;
    int GetCommand() const override;
    CZanvoObj* GetScriptHost() const override;
    QString GetScriptText() const override;

    bool play;
};

class CActionIfFrameLoaded : public CConditionalAction, public FrameAddress {
public:
    explicit CActionIfFrameLoaded(CZanvoObj* parent = nullptr)
        : CConditionalAction(parent), FrameAddress(static_cast<CActionObj&>(*this))
    {
    }
    void Serialize(CArchive& ar) override;
    int GetCommand() const override { return kInsertIfFrameLoaded; }
    QString GetScriptText() const override { return ScriptTextFor(m_frame); }
    QString GetEditorText() const override;

private:
    QString ScriptTextFor(const QString& frame) const;
};

} // namespace zanvo
