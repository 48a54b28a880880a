#include "effects/EffectOptions.h"

#include <utility>

namespace zanvo {
namespace {
bool customEditing = false;
}

bool IsCustomEditingOn()
{
    return customEditing && kOptionAllowAuthoring.Get();
}

bool SetCustomEditing(bool on)
{
    on = on && kOptionAllowAuthoring.Get();
    return std::exchange(customEditing, on) != on;
}

} // namespace zanvo
