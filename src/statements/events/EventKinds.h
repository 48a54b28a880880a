#pragma once

#include "statements/events/EventObj.h"

namespace zanvo {

// onFrame (n), and the base of every kind that is not a mouse handler.
class CEventAtFrame : public CEventObj {
public:
    explicit CEventAtFrame(CZanvoObj* parent = nullptr, int frame = -1) : CEventObj(parent), m_frame(frame) {}

    void Serialize(CArchive& ar) override;
    void CopyEventFrom(const CEventObj& other) override;
    QString GetHeaderText() const override;

    bool IsAtFrameEvent() const override { return typeid(*this) == typeid(CEventAtFrame); }
    bool IsSelfEvent() const override { return false; }
    bool IsButtonEvent() const override { return false; }
    void SetSelfEvent(bool) override {}
    void SetButtonEvent(bool) override {}
    int GetFrame() const override { return m_frame; }
    void SetFrame(int frame) override;
    bool GetAfterPlacedObjectEvents() const override { return m_afterPlacedObjects; }
    void SetAfterPlacedObjectEvents(bool after) override { ChangeSetting(m_afterPlacedObjects, after); }

    void MarkDeclarationsDirty() override
    {
        m_declarations.reset();
        m_soundCount.reset();
    }
    ScriptLabelScan GetDeclaredNames() const override;
    int GetSoundCount() const override;
    bool EmitAtFrame(CSwf& swf, int frame, int targetLevels = 0, quint32* flagsOut = nullptr) override;

protected:
    // What the other kinds store in place of a frame.
    enum FrameCode { kLoadCode = -1, kEnterFrameCode = -2, kFunctionCode = -3, kChangedCode = -4 };

    void OnAddedToSelection() override;

private:
    int m_frame;
    bool m_afterPlacedObjects = false;
    mutable std::optional<ScriptLabelScan> m_declarations;
    mutable std::optional<int> m_soundCount;
};

// Runs once, when the object appears.
class CEventLoad : public CEventAtFrame {
public:
    explicit CEventLoad(CZanvoObj* parent = nullptr) : CEventAtFrame(parent, kLoadCode) {}

    void Serialize(CArchive& ar) override;
    QString GetHeaderText() const override { return QStringLiteral("onSelfEvent (load)"); }
    bool IsClipEvent() const override { return true; }
};

// Runs once per movie, before the object's sprite is first used.
class CEventInit : public CEventAtFrame {
public:
    explicit CEventInit(CZanvoObj* parent = nullptr) : CEventAtFrame(parent, kLoadCode) {}

    void Serialize(CArchive& ar) override;
    QString GetHeaderText() const override { return QStringLiteral("onSelfEvent (init)"); }
    bool IsClipEvent() const override { return true; }
};

// Runs on every frame.
class CEventEnterFrame : public CEventAtFrame {
public:
    explicit CEventEnterFrame(CZanvoObj* parent = nullptr) : CEventAtFrame(parent, kEnterFrameCode) {}

    void Serialize(CArchive& ar) override;
    void CopyEventFrom(const CEventObj& other) override;
    QString GetHeaderText() const override;
    bool IsClipEvent() const override { return true; }
    bool GetIncludingFirstFrame() const override { return m_includingFirstFrame; }
    void SetIncludingFirstFrame(bool including) override { ChangeSetting(m_includingFirstFrame, including); }

private:
    bool m_includingFirstFrame = false;
};

// Runs when the user has changed the text of a field.
class CEventChanged : public CEventAtFrame {
public:
    explicit CEventChanged(CZanvoObj* parent = nullptr) : CEventAtFrame(parent, kChangedCode) {}

    void Serialize(CArchive& ar) override;
    QString GetHeaderText() const override;
    bool IsChangedEvent() const override { return true; }
    bool RunsInParentScope() const override { return !m_self; }
    void SetSelfEvent(bool self) override { CEventObj::SetSelfEvent(self); }
};

// A named function of the object. An argument may carry its type, as in "count:Number".
class CEventFunction : public CEventAtFrame {
public:
    explicit CEventFunction(CZanvoObj* parent = nullptr) : CEventAtFrame(parent, kFunctionCode) {}

    void Serialize(CArchive& ar) override;
    void CopyEventFrom(const CEventObj& other) override;
    QString GetHeaderText() const override { return "function " + GetSignatureText(); }
    bool IsFunctionEvent() const override { return true; }

    const QString& GetFunctionName() const { return m_functionName; }
    void SetFunctionName(const QString& name) { ChangeSetting(m_functionName, name); }
    const QStringList& GetArguments() const { return m_arguments; }
    QString GetArgument(int index) const { return m_arguments.value(index); }
    void ClearArguments();
    void AddArgument(const QString& argument);
    QString GetSignatureText() const;

    // As the actions of a frame that is called, with the arguments in the main timeline's _0, _1 and so on.
    bool EmitFunctionVersion4(CSwf& swf);
    bool EmitFunctionDefinition(CSwf& swf);

private:
    QStringList GetArgumentNames() const;

    QString m_functionName;
    QStringList m_arguments;
};

} // namespace zanvo
