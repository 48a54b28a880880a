#include "effects/EffectOptions.h"

#include <utility>

namespace zanvo {
namespace {
bool customEditing = false;
} // namespace

// The typed options keep their values in memory, so they are read from the file only once.
bool GetOptionShowEffectSettings()
{
    return kOptionShowEffectSettings.Get();
}

void SetOptionShowEffectSettings(bool show)
{
    kOptionShowEffectSettings.Set(show);
}

bool GetAllowAuthoring()
{
    return kOptionAllowAuthoring.Get();
}

bool GetShowMoreTabs()
{
    return kOptionShowMoreTabs.Get();
}

void EnableShowMoreTabs()
{
    kOptionShowMoreTabs.Set(true);
}

void DisableShowMoreTabs()
{
    kOptionShowMoreTabs.Set(false);
}

bool IsCustomEditingOn()
{
    return customEditing && GetAllowAuthoring();
}

bool SetCustomEditing(bool on)
{
    on = on && GetAllowAuthoring();
    return std::exchange(customEditing, on) != on;
}

} // namespace zanvo
