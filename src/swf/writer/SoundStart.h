#pragma once

#include "swf/TagCode.h"

#include <QString>

namespace zanvo {

// The values are stored in project files.
enum class SoundEffect { None, Custom, FadeIn, FadeOut, LeftToRight, RightToLeft, LeftOnly, RightOnly };

// As scripts spell them. An unknown effect or name is none.
QString GetSoundEffectName(SoundEffect effect);
SoundEffect FindSoundEffect(const QString& name);

// How a defined sound is to be played.
struct SoundStart {
    CharacterId soundId = 0;
    std::uint32_t sampleCount = 0;
    int rateCode = 3;    // 0 for 5.5 kHz up to 3 for 44 kHz
    bool withTag = true; // false: only the record, for a button's sounds
    bool noRestart = false;
    double volume = 100; // per cent
    int loops = 1;
    bool fadeIn = false;
    bool fadeOut = false;
    SoundEffect effect = SoundEffect::None;
};

} // namespace zanvo
