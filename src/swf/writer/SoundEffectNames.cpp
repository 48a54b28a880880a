/*
 * Translates between sound effects and the names that scripts use, in both directions through one
 * table whose positions are the enum's values. An effect added to the enum needs its name at the
 * same position here.
 */
#include "swf/writer/SoundStart.h"

#include <algorithm>

namespace zanvo {

namespace {

// In the order of SoundEffect.
constexpr QStringView kSoundEffectNames[] = {u"None",
                                             u"Custom",
                                             u"Fade In",
                                             u"Fade Out",
                                             u"Pan Left to Right",
                                             u"Pan Right to Left",
                                             u"Left Channel Only",
                                             u"Right Channel Only"};

} // namespace

QString GetSoundEffectName(SoundEffect effect)
{
    // A negative value becomes a huge index, so the one comparison below sends values from either
    // side of the range to the name at 0.
    const auto index = static_cast<std::size_t>(effect);
    return kSoundEffectNames[index < std::size(kSoundEffectNames) ? index : 0].toString();
}

SoundEffect FindSoundEffect(const QString& name)
{
    const auto found = std::ranges::find_if(
        kSoundEffectNames, [&](QStringView known) { return known.compare(name, Qt::CaseInsensitive) == 0; });
    // The distance from the start of the table is the enum value: "fade out" is found at 3, which
    // is FadeOut.
    return found == std::end(kSoundEffectNames) ? SoundEffect::None : SoundEffect(found - kSoundEffectNames);
}

} // namespace zanvo
