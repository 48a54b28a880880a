#include "effects/EffectKinds.h"

#include <map>

namespace zanvo {
namespace {

struct EffectType {
    ResString name;
    EffectFactory factory;
};

std::map<int, EffectType>& Types()
{
    static std::map<int, EffectType> types;
    return types;
}

} // namespace

void RegisterEffectType(const ResString& typeName, EffectFactory factory)
{
    Types()[typeName.id] = {typeName, std::move(factory)};
}

QStringList GetEffectTypeNames()
{
    QStringList names;
    for (const auto& entry : Types())
        names.append(entry.second.name);
    return names;
}

std::unique_ptr<CEffectObj> CreateEffectOfType(const QString& typeName, CEffectList& list)
{
    for (const auto& entry : Types()) {
        if (typeName.compare(entry.second.name.Text(), Qt::CaseInsensitive) == 0)
            return entry.second.factory(list);
    }
    return nullptr;
}

} // namespace zanvo
