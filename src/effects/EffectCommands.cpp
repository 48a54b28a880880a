/*
 * Maps menu commands to the factories that make their effects. Kinds register themselves in a
 * shared map, and a command without a usable factory is treated as a preset to load from its path.
 */
#include "effects/EffectCommands.h"

#include "effects/EffectPresets.h"
#include "model/symbol/SymbolObj.h"

#include <algorithm>
#include <map>

namespace zanvo {
namespace {

// Both bounds belong to a range, and numbers in the gaps, such as 35006, are no effect commands.
// The slide directions lie within the range from kAddRepeatFrames to kAddSnake.
constexpr std::pair<int, int> kCommandRanges[] = {
    {kAdd3dSpin, kAddVortex},      {kAddExplode, kAddFadeIn},         {kAddFadeOut, kAddFadeOut},
    {kAddRemove, kAddRemove},      {kAddRepeatFrames, kAddSnake},     {kAddSqueeze, kAddSqueeze},
    {kAddTypewriter, kAddZoomOut}, {kAddPresetFirst, kAddPresetLast},
};

// The map is built on first use because kinds register at file scope, possibly before the static
// objects of this file exist.
std::map<int, EffectFactory>& Factories()
{
    static std::map<int, EffectFactory> factories;
    return factories;
}

std::unique_ptr<CEffectObj> CreateFromPreset(int command, CEffectList& list)
{
    const QString path = CEffectObjTree::Instance().GetPath(command);
    CSymbolObj* target = list.GetParentSymbol();
    std::unique_ptr<CEffectObj> effect = target && !path.isEmpty() ? LoadEffectPreset(path, *target) : nullptr;
    if (effect)
        effect->UpgradeFromOldScene();
    return effect;
}

} // namespace

bool IsAddEffectCommand(int command)
{
    return std::ranges::any_of(kCommandRanges,
                               [command](auto range) { return command >= range.first && command <= range.second; });
}

EffectFactory RegisterEffectCommand(int command, EffectFactory factory)
{
    // A first registration returns an empty function, since the lookup creates the entry.
    return std::exchange(Factories()[command], std::move(factory));
}

std::unique_ptr<CEffectObj> CreateEffect(int command, CEffectList& list)
{
    const auto entry = Factories().find(command);
    return entry != Factories().end() && entry->second ? entry->second(list) : CreateFromPreset(command, list);
}

} // namespace zanvo
