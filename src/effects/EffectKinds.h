#pragma once

#include "effects/EffectCommands.h"
#include "model/symbol/EffectList.h"
#include "platform/StringTable.h"

#include <QStringList>

namespace zanvo {

// Preset files name the kind of their effect.
void RegisterEffectType(const ResString& typeName, EffectFactory factory);
// In the order of their numbers.
QStringList GetEffectTypeNames();
// Ignores case. Null for an unknown name.
std::unique_ptr<CEffectObj> CreateEffectOfType(const QString& typeName, CEffectList& list);

template <class Effect, class... Arguments>
EffectFactory EffectFactoryOf(Arguments... arguments)
{
    return [=](CEffectList& list) { return std::make_unique<Effect>(&list, arguments...); };
}

// For a kind with one command; called at file scope.
template <class Effect>
bool RegisterEffectKind(const ResString& typeName, EffectCommand command)
{
    RegisterEffectType(typeName, EffectFactoryOf<Effect>());
    RegisterEffectCommand(command, EffectFactoryOf<Effect>());
    return true;
}

} // namespace zanvo
