#pragma once

#include "framework/commands/CommandMap.h"

#include <QString>

#include <array>

namespace zanvo {

class CTextPropPage;

// Layouts store these numbers.
enum class PanelId {
    Timeline,
    Outline,
    Content,
    Components,
    Parameters,
    Export,
    Transform,
    Reshape,
    Tint,
    Properties,
    Layout,
    Script,
    Debug,
    Align,
    Guides,
    EffectsBrowser,
    Effect,
};
constexpr int kPanelCount = static_cast<int>(PanelId::Effect) + 1;

std::array<PanelId, kPanelCount> AllPanels();
// What its tab says until the panel sets a title of its own.
QString PanelName(PanelId id);
CommandId PanelCommand(PanelId id);

using PanelFactory = CTextPropPage* (*)();
bool RegisterPanel(PanelId id, PanelFactory factory);
// Null for a panel that nobody has registered.
PanelFactory FindPanelFactory(PanelId id);

// At file scope in the panel's source:  const bool kRegistered = RegisterPanel<CTransformPage>(PanelId::Transform);
template <class Panel>
bool RegisterPanel(PanelId id)
{
    return RegisterPanel(id, []() -> CTextPropPage* { return new Panel; });
}

} // namespace zanvo
