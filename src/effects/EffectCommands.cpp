#include "effects/EffectCommands.h"

#include "effects/EffectObj.h"

#include <algorithm>
#include <map>

namespace zanvo {
namespace {

constexpr std::pair<int, int> kCommandRanges[] = {
    {kAdd3dSpin, kAddVortex},      {kAddExplode, kAddFadeIn},         {kAddFadeOut, kAddFadeOut},
    {kAddRemove, kAddRemove},      {kAddRepeatFrames, kAddSnake},     {kAddSqueeze, kAddSqueeze},
    {kAddTypewriter, kAddZoomOut}, {kAddPresetFirst, kAddPresetLast},
};

// TODO(effects): each kind of effect registers its commands.
std::map<int, EffectFactory>& Factories()
{
    static std::map<int, EffectFactory> factories;
    return factories;
}

} // namespace

bool IsAddEffectCommand(int command)
{
    return std::ranges::any_of(kCommandRanges,
                               [command](auto range) { return command >= range.first && command <= range.second; });
}

EffectFactory RegisterEffectCommand(int command, EffectFactory factory)
{
    return std::exchange(Factories()[command], std::move(factory));
}

std::unique_ptr<CEffectObj> CreateEffect(int command, CEffectList& list)
{
    const auto entry = Factories().find(command);
    return entry != Factories().end() && entry->second ? entry->second(list) : nullptr;
}

} // namespace zanvo
