#pragma once

#include "effects/letters/CameraEffectValues.h"
#include "effects/text/TextEffectWithCameraObj.h"

namespace zanvo {

enum RippleKind : int { kRippleX, kRippleY, kRippleZ, kRippleColor, kRippleAlpha };
constexpr int kRippleCount = 5;

// One travelling wave.
struct Ripple {
    bool on = false;
    // Per cent of the target's size. The tint and the alpha swing over their whole range instead.
    double amplitude = 0;
    // Cycles across the target, down it, over a letter's span and outwards from the centre.
    double horizontal = 0;
    double vertical = 0;
    double time = 1;
    double radius = 0;
    double phase = 0; // degrees

    bool operator==(const Ripple&) const = default;
};

struct Wave3dSettings {
    std::array<Ripple, kRippleCount> ripples = {{
        {.on = true, .amplitude = 10, .vertical = 1},
        {.on = true, .amplitude = 10, .horizontal = 1},
        {.amplitude = 20, .horizontal = 1, .vertical = 1, .radius = 1},
        {.radius = 1},
        {.radius = 1},
    }};
    // About the horizontal centre line, which mirrors the y wave, and about the vertical one.
    bool mirrorHorizontal = false;
    bool mirrorVertical = false;
    bool fixLeft = false;
    bool fixRight = false;
    bool fixTop = false;
    bool fixBottom = false;
    // Per cent of a letter's span over which the waves rise and die away.
    double delayIn = 0;
    double decayOut = 0;

    // With the alpha and the tint of the appearance: trough, rest and crest of their waves.
    void ListParameters(ParameterTable& table, LetterAppearance& letters);
    bool operator==(const Wave3dSettings&) const = default;
};

using Wave3dValues = CameraEffectValues<Wave3dSettings, EffectPageId::Wave3d>;

// Ripples the corners, the tint and the alpha of the letters like a flag.
class CEffect3dWave : public CTextEffectWithCameraObj {
public:
    explicit CEffect3dWave(CZanvoObj* parent = nullptr);

    void Serialize(CArchive& ar) override;
    int GetTypeNameId() const override;
    int GetDisplayNameId() const override;
    void ListParameters(ParameterTable& table) override;
    void AddPages(EffectPageList& pages) const override;

    // The strength of the waves at a letter's time t (0 to 1 over its span) and at the place (u, v), which runs
    // from 0 to 1 across and down the target.
    double GetWaveWeight(double t, double u, double v) const;

protected:
    void BeginLetterFrame(int frame) override;
    void RenderLetter(Placement& placement, const LetterFrame& letter) override;

private:
    CDoublePoint GetPlaceInBounds(const CDoublePoint& point) const;
    CDouble3DPoint GetDisplacement(const CDoublePoint& point, double time) const;
    CColorTransform Shade(CColorTransform color, const CDoublePoint& pivot, double time) const;

    Wave3dSettings m_wave;
};

} // namespace zanvo
