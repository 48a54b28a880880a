#pragma once

#include "geometry/ColorTransform.h"
#include "geometry/DoublePoint.h"
#include "geometry/Easing.h"

#include <QString>

#include <array>
#include <vector>

namespace zanvo {

// How a stored value acts on the incoming one, per axis. Set wins over add, and add over subtract.
enum EffectMode : quint32 {
    kModeKeep = 0,
    kModeAddX = 0x04,
    kModeSubtractX = 0x08,
    kModeSetX = 0x10,
    kModeAddY = 0x20,
    kModeSubtractY = 0x40,
    kModeSetY = 0x80,
    kModeAddBoth = kModeAddX | kModeAddY,
    kModeSetBoth = kModeSetX | kModeSetY,
};

// A scale of nothing would leave a matrix without an inverse and without angles.
constexpr double kLeastScale = 0.0001;

double ModeAxisValueX(quint32 mode, double incoming, double value);
double ModeAxisValueY(quint32 mode, double incoming, double value);
CDoublePoint ApplyAxisModes(quint32 mode, const CDoublePoint& incoming, const CDoublePoint& value);

// The state of the target at one end of an effect. Alpha and colour use only the x bits of their modes.
struct EffectTransformSet {
    quint32 positionMode = kModeKeep;
    CDoublePoint position; // pixels
    quint32 scaleMode = kModeKeep;
    CDoublePoint scale; // per cent
    quint32 angleMode = kModeKeep;
    CDoublePoint angles; // of the two axes, in degrees
    quint32 alphaMode = kModeKeep;
    double alphaPercent = 0;
    quint32 colorMode = kModeKeep;
    int alphaOffset = 0;
    int redOffset = 0;
    int greenOffset = 0;
    int blueOffset = 0;
    double redPercent = 0;
    double greenPercent = 0;
    double bluePercent = 0;
    // The three colour percentages are edited one by one.
    bool advancedColor = false;

    bool IsDefault() const { return (positionMode | scaleMode | angleMode | alphaMode | colorMode) == kModeKeep; }
    bool ChangesColor() const { return (alphaMode | colorMode) != kModeKeep; }
    bool HasUnevenColor() const { return redPercent != greenPercent || redPercent != bluePercent; }
    // With `onlySetAxes`, an axis that is kept or relative stays so.
    void SetPosition(const CDoublePoint& twips, bool onlySetAxes);
    void SetColorTransform(const CColorTransform& color);

    // What the set makes of an incoming state: twips, factors and degrees.
    CDoublePoint ApplyToPosition(const CDoublePoint& incoming) const;
    CDoublePoint ApplyToScale(const CDoublePoint& incoming) const;
    CDoublePoint ApplyToAngles(const CDoublePoint& incoming) const;
    CColorTransform ApplyColorModes(const CColorTransform& incoming) const;

    bool operator==(const EffectTransformSet&) const = default;
};

using EffectEasing = Easing;

// Each of these quantities has an easing of its own.
enum EasedQuantity { kEasePosition, kEaseScale, kEaseAngle, kEaseAlpha, kEaseColor, kEaseAudio, kEaseVideo };
constexpr int kEasedQuantityCount = 7;

// Fractions of the full volume.
struct StereoVolume {
    double left = 1;
    double right = 1;

    bool operator==(const StereoVolume& other) const
    {
        return IsAlmostEqual(left, other.left) && IsAlmostEqual(right, other.right);
    }
};

// The volume at the beginning of a frame and at the beginning of the next.
struct VolumeRamp {
    StereoVolume level;
    StereoVolume next;
};

struct SoundEnvelope {
    // At the start: carry on from the previous effect. At the end: stay at this effect's start.
    static constexpr double kUnchanged = -1;
    // At the end: return to the volume that came in.
    static constexpr double kIncoming = -2;

    StereoVolume start{kUnchanged, kUnchanged};
    StereoVolume end{kUnchanged, kUnchanged};

    static SoundEnvelope FadeIn() { return {{kUnchanged, kUnchanged}, {1, 1}}; }
    bool operator==(const SoundEnvelope&) const = default;
};

// Picture adjustments at one end of an effect. A new one leaves everything undefined.
struct VideoPicture {
    static constexpr int kNoColor = -1;
    static constexpr double kNoLevel = -2;
    static constexpr double kNoHue = -181;
    static constexpr double kNoResolution = -1;

    int backgroundColor = kNoColor; // red in the low byte
    double contrast = kNoLevel;     // -1 to 1, like brightness and saturation
    double brightness = kNoLevel;
    double saturation = kNoLevel;
    double hue = kNoHue;               // degrees
    double resolution = kNoResolution; // 0 to 1

    static VideoPicture Neutral(int backgroundColor = 0xFFFFFF) { return {backgroundColor, 0, 0, 0, 0, 1}; }

    // With each undefined value taken from the other picture.
    VideoPicture Over(const VideoPicture& below) const;
    bool HasBackgroundColor() const { return static_cast<quint32>(backgroundColor) <= 0xFFFFFF; }
    bool IsAnyDefined() const;
    bool IsAllDefined() const;
    bool operator==(const VideoPicture&) const = default;
};

struct VideoAdjustments {
    VideoPicture start;
    VideoPicture end;

    bool operator==(const VideoAdjustments&) const = default;
};

// Encoder settings from the effect's first frame on. Negative numbers and qualities of 0 leave the earlier ones.
struct VideoEncodingOverrides {
    bool blocks = false;
    bool startAsKeyframe = false;
    bool exhaustiveMotionSearch = false;
    int blockWidth = -1; // 0 to 15 for 16 to 256 pixels
    int blockHeight = -1;
    int keyframeInterval = -1;
    int advancedValue = -1;
    int keyframeQuality = 0;
    int betweenFramesQuality = 0;
    // Sound and video begin again at the effect's first frame.
    bool restart = false;

    bool operator==(const VideoEncodingOverrides&) const = default;
};

// What a video is encoded with until an effect says otherwise.
struct MediaVideoSettings {
    static constexpr int kDefaultQuality = 8;

    VideoEncodingOverrides encoding{.blockWidth = 0,
                                    .blockHeight = 0,
                                    .keyframeInterval = 0,
                                    .advancedValue = 0,
                                    .keyframeQuality = kDefaultQuality,
                                    .betweenFramesQuality = kDefaultQuality};
    int backgroundColor = 0xFFFFFF;
};

enum CustomParameterType : int { kCustomEdit, kCustomCheck, kCustomSlider, kCustomColor };

// A value that the author of a preset offers to its user.
struct CustomParameter {
    QString prompt;
    QString name;
    int type = kCustomEdit;
    int minimum = 0;
    int maximum = 0;
    QString valueText;

    bool operator==(const CustomParameter&) const = default;
};

// What every kind of effect can be told, beside its frames.
struct EffectSettings {
    EffectTransformSet start;
    EffectTransformSet end;
    std::array<EffectEasing, kEasedQuantityCount> easing;
    // Each bit disables one row of the transform pages.
    quint32 pageOptionMask = 0;
    bool resetAtStart = false;
    bool smoothMotionPathAtKeyframe = true;
    bool orientToPath = false;
    bool orientOverride = false;
    // Starts from wherever the previous effect left the target; `start` is then kept empty.
    bool continueFromPrevious = true;
    SoundEnvelope sound;
    VideoAdjustments video;
    VideoEncodingOverrides videoEncoding;
    std::vector<CustomParameter> customParameters;
    bool onlyCustomPage = false;

    bool operator==(const EffectSettings&) const = default;
};

} // namespace zanvo
