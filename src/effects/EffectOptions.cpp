#include "effects/EffectOptions.h"

#include <utility>

namespace zanvo {
namespace {
bool customEditing = false;
}

bool IsCustomEditingOn()
{
    return customEditing && kAllowAuthoring.Get();
}

bool SetCustomEditing(bool on)
{
    on = on && kAllowAuthoring.Get();
    return std::exchange(customEditing, on) != on;
}

} // namespace zanvo
