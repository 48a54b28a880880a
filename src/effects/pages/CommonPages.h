#pragma once

#include "effects/AudioEnvelope.h"
#include "effects/pages/EffectPage.h"

namespace zanvo {

// The rows of a transform page that EffectSettings::pageOptionMask disables.
enum TransformPageOption : quint32 {
    kDisableX = 0x001,
    kDisableY = 0x002,
    kDisableScaleX = 0x004,
    kDisableScaleY = 0x008,
    kDisableAngleX = 0x010,
    kDisableAngleY = 0x020,
    kDisableAlpha = 0x040,
    kDisableColor = 0x080,
    // Either bit.
    kDisableOrientation = 0x300,
};

// A set as the user sees it: a position that is set is that of the reference point, and a y angle that is set counts
// from the vertical.
struct TransformPageValues : EffectTransformSet {
    quint32 optionMask = 0;
    bool orientToPath = false;
    bool orientOverride = false;
    bool smoothMotionPathAtKeyframe = false;

    bool operator==(const TransformPageValues&) const = default;
};

struct StartPageValues : TransformPageValues {
    static constexpr EffectPageId kPage = EffectPageId::Start;
};

struct EndPageValues : TransformPageValues {
    static constexpr EffectPageId kPage = EffectPageId::End;
};

struct EasingPageValues {
    static constexpr EffectPageId kPage = EffectPageId::Easing;

    // Of the end set, from kEasePosition to kEaseColor; only shown.
    std::array<quint32, kEaseColor + 1> modes{};
    std::array<EffectEasing, kEasedQuantityCount> easing;

    bool operator==(const EasingPageValues&) const = default;
};

// Levels are per cent. Loading keeps the page's choice and links where they fit the effect.
struct AudioPageValues {
    static constexpr EffectPageId kPage = EffectPageId::Audio;

    bool restart = false;
    int pattern = kEnvelopeUnchanged;
    // The right channel follows the left.
    bool startLinked = true;
    bool endLinked = true;
    double startLeft = 100;
    double startRight = 100;
    double endLeft = 100;
    double endRight = 100;

    bool operator==(const AudioPageValues&) const = default;
};

// A value with a check box. While that is off it shows what applies instead.
template <class T>
struct CheckedValue {
    bool on = false;
    T value = 0;

    bool operator==(const CheckedValue&) const = default;
};

// The hue is in degrees, the other levels in per cent.
struct PicturePageValues {
    CheckedValue<ColorRef> backgroundColor;
    CheckedValue<double> contrast;
    CheckedValue<double> brightness;
    CheckedValue<double> saturation;
    CheckedValue<double> hue;
    CheckedValue<double> resolution;

    bool operator==(const PicturePageValues&) const = default;
};

// Each box governs the encoder settings of its name.
struct VideoPageValues : VideoEncodingOverrides {
    static constexpr EffectPageId kPage = EffectPageId::Video;

    bool keyframeIntervalBox = false;
    bool qualityBox = false;
    bool blockBox = false;
    bool advancedBox = false;
    PicturePageValues start;
    PicturePageValues end;

    bool operator==(const VideoPageValues&) const = default;
};

constexpr int kCustomPageRows = 9;

struct EditCustomPageValues {
    static constexpr EffectPageId kPage = EffectPageId::EditCustom;

    // Without their value texts.
    std::array<CustomParameter, kCustomPageRows> rows;
    bool onlyCustomPage = false;

    bool operator==(const EditCustomPageValues&) const = default;
};

// The type says which is taken back: the check, the colour or the value text.
struct CustomPageRow : CustomParameter {
    bool checked = false;
    ColorRef color = 0;

    bool operator==(const CustomPageRow&) const = default;
};

struct CustomPageValues {
    static constexpr EffectPageId kPage = EffectPageId::Custom;

    std::array<CustomPageRow, kCustomPageRows> rows;

    bool operator==(const CustomPageValues&) const = default;
};

} // namespace zanvo
