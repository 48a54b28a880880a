#pragma once

#include "effects/pages/EffectPage.h"

namespace zanvo {

// Expressions can give these settings any number, so their fields are plain integers.
enum CascadeDirection : int { kCascadeForward, kCascadeReverse, kCascadeInwards, kCascadeOutwards };
// What an element does before its start, or after its end.
enum CascadeEdge : int { kCascadeHidden, kCascadeFrozen, kCascadeContinues, kCascadeRepeats };
enum CascadeInclude : int { kCascadeVisibleOnly, kCascadeAllCharacters, kCascadeByX, kCascadeByY };
enum CascadeTiming : int { kFixedDelay, kFixedOverlap, kFixedDuration };

// When each element of a target takes its turn.
struct CascadeSettings {
    bool wholeObject = false;
    bool cascading = true;
    bool loop = false;
    int direction = kCascadeForward;
    bool interleaved = false;
    int atStart = kCascadeFrozen;
    int atEnd = kCascadeFrozen;
    int include = kCascadeVisibleOnly;
    // One of the three timings is given, in per cent of the effect's length; the others follow.
    int fixed = kFixedOverlap;
    double fixedValue = 10;

    void ListParameters(ParameterTable& table);
    bool Repeats() const { return atStart == kCascadeRepeats || atEnd == kCascadeRepeats; }
    // Old records count in frames.
    void SetFixedFrames(double frames, int effectLength);
    void SetOverlapFrames(int frames, int effectLength);
    // Old records know only whether an element is shown before its start and after its end.
    void SetShownEdges(bool beforeStart, bool afterEnd);
    bool operator==(const CascadeSettings&) const = default;
};

// The three timings of a cascade, indexed by CascadeTiming.
struct CascadeTimings {
    static constexpr QStringView kKeys[] = {u"_cdelay", u"_coverlap", u"_cduration"};

    std::array<double, std::size(kKeys)> values{};

    static bool IsKnown(int timing) { return timing >= kFixedDelay && timing <= kFixedDuration; }
    void ListParameters(ParameterTable& table);
    bool operator==(const CascadeTimings&) const = default;
};

struct CascadePageValues : CascadeSettings {
    static constexpr EffectPageId kPage = EffectPageId::Cascade;

    // Until an effect fills the page, no choice of a group is made and alternating is on.
    CascadePageValues()
    {
        direction = atStart = atEnd = include = fixed = -1;
        interleaved = true;
    }

    // In per cent of the effect's length. The fixed one is taken back, in place of fixedValue.
    CascadeTimings timings;

    void ListParameters(ParameterTable& table);
    bool operator==(const CascadePageValues&) const = default;
};

} // namespace zanvo
