#include "effects/EffectKinds.h"

#include <map>
#include <vector>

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

// Names of one language may coincide, so the order in which they are tried matters: by string number, except for
// "3D Wave", which came after all the others.
std::unique_ptr<CEffectObj> CreateEffectOfType(const QString& typeName, CEffectList& list)
{
    constexpr int kTriedLast = 8012;
    std::vector<const EffectType*> order;
    for (const auto& [id, type] : Types()) {
        if (id != kTriedLast)
            order.push_back(&type);
    }
    if (const auto last = Types().find(kTriedLast); last != Types().end())
        order.push_back(&last->second);
    for (const EffectType* type : order) {
        if (typeName.compare(type->name.Text(), Qt::CaseInsensitive) == 0)
            return type->factory(list);
    }
    return nullptr;
}

} // namespace zanvo
