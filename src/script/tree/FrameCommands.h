#pragma once

#include "script/tree/Script.h"

namespace zanvo {

// A statement that becomes a tag of its frame instead of actions. Its arguments are literals.
class CScript_FrameCommand : public CScript {
public:
    CZSValue Evaluate(CScriptCodeContext&) const override { return {}; }
    int Emit(CScriptCodeContext&) const override { return 0; }
};

// preloadContent()
class CScript_PreloadContent : public CScript_FrameCommand {
public:
    void Scan(CScriptCodeContext& context) const override;
};

// setLabel(label), setLabelAnchor(label)
class CScript_SetLabel : public CScript_FrameCommand {
public:
    CScript_SetLabel(ScriptNode label, bool anchor) : m_label(Adopt(std::move(label))), m_anchor(anchor) {}

    const ScriptNode& GetLabel() const { return m_label; }
    bool IsComplete() const override { return m_label != nullptr; }
    void Scan(CScriptCodeContext& context) const override;

private:
    ScriptNode m_label;
    bool m_anchor;
};

// stopSound(name)
class CScript_StopSound : public CScript_FrameCommand {
public:
    explicit CScript_StopSound(ScriptNode sound) : m_sound(Adopt(std::move(sound))) {}

    const ScriptNode& GetSound() const { return m_sound; }
    bool IsComplete() const override { return m_sound != nullptr; }
    void Scan(CScriptCodeContext& context) const override;

private:
    ScriptNode m_sound;
};

// playSound(name, ...) with up to five options and an effect.
class CScript_PlaySound : public CScript_FrameCommand {
public:
    explicit CScript_PlaySound(ScriptNodes arguments) : m_arguments(Adopt(std::move(arguments))) {}

    // Null for an argument that was left out.
    ScriptNode GetArgument(std::size_t index) const
    {
        return index < m_arguments.size() ? m_arguments[index] : nullptr;
    }
    bool IsComplete() const override { return GetArgument(0) != nullptr; }
    void Scan(CScriptCodeContext& context) const override;

private:
    ScriptNodes m_arguments;
};

} // namespace zanvo
