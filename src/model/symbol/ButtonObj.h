#pragma once

#include "model/symbol/SymbolObj.h"

namespace zanvo {

// A button. Its children are its states, in the order up, over, down, hit; each is a group. An automatic state has
// no child and looks like another: down like over, over and hit like up.
class CButtonObj : public CSymbolObj {
public:
    // Has no children until CreateStates is called.
    using CSymbolObj::CSymbolObj;

    bool IsEqual(const CZanvoObj& other) const override;
    void Serialize(CArchive& ar) override;

    bool IsButtonObj() const override { return true; }
    QString GetTypeName() const override;
    int GetTreeIconId() const override;

    // Adds the up state, and each other one that is not automatic, where they are missing.
    void CreateStates();
    // Null for an automatic state.
    CSymbolObj* GetState(ButtonState state) const;
    // The state itself, or the one that stands in for it.
    CSymbolObj* GetEffectiveState(ButtonState state) const;
    bool IsAutoState(ButtonState state) const;
    // Switching on deletes the state; switching off makes it as a copy of the one that stood in for it.
    void SetAutoState(ButtonState state, bool automatic);
    void SetAutoOverState(bool automatic) { SetAutoState(ButtonState::Over, automatic); }
    void SetAutoDownState(bool automatic) { SetAutoState(ButtonState::Down, automatic); }
    void SetAutoHitState(bool automatic) { SetAutoState(ButtonState::Hit, automatic); }

    // Whether the hit area is the box around the hit state rather than its shapes.
    bool GetUseBoundingBox() const { return m_button.useBoundingBox; }
    void SetUseBoundingBox(bool on) { m_button.useBoundingBox = on; }
    bool GetShowAllStates() const { return m_button.showAllStates; }
    void SetShowAllStates(bool on) { m_button.showAllStates = on; }
    // The stage shows the up state, or the selected states of an opened button, or all of them.
    bool IsStateShown(const CSymbolObj& state) const;

    // Its states are never shown side by side, so no effect can take it apart.
    bool HasNoScriptScope() const override { return false; }
    bool IsExportable(const CSwf*) const override { return false; }
    bool NeedsStateSprite(const CSwf*) const override { return false; }

protected:
    void OnSelectionChanged() override;
    bool WriteDefinition(CSwf& swf, bool asSprite, int frame) override;

private:
    struct ButtonOptions {
        bool autoOver = true;
        bool autoDown = true;
        bool autoHit = true;
        bool useBoundingBox = false;
        bool showAllStates = false;

        bool operator==(const ButtonOptions&) const = default;
    };

    static bool ButtonOptions::*AutoFlagOf(ButtonState state);
    void AddState(ButtonState state);
    static void CollectRecords(CSwf& swf, CSymbolObj& object, const Placement& outer, int states,
                               std::vector<ButtonPart>& records);

    ButtonOptions m_button;
};

} // namespace zanvo
