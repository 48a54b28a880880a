#pragma once

#include "effects/letters/CameraEffectValues.h"
#include "effects/text/TextEffectWithCameraObj.h"

namespace zanvo {

struct ExplodeSettings {
    // Pixels from the target's origin or, with a bomb per letter, from that letter.
    CDouble3DPoint bomb{0, 30, 0};
    bool bombPerLetter = false;
    // How far the bomb may stray, in per cent of its distance.
    double bombRandom = 0;
    double zSpread = 250;
    double gravityDirection = 90; // degrees; 90 is down
    double gravityStrength = 1;
    double velocity = 8;
    int randomSeed = 1;
    // The largest turn in degrees, and whether it is about the z axis alone.
    double rotation = 0;
    bool uniformRotation = false;

    // With the play direction and the starts and ends of the appearance.
    void ListParameters(ParameterTable& table, LetterAppearance& letters);
    bool operator==(const ExplodeSettings&) const = default;
};

using ExplodeValues = CameraEffectValues<ExplodeSettings, EffectPageId::Explode>;

// A stored seed has to give the same explosion everywhere, so this sequence must never change.
class ExplosionDice {
public:
    explicit ExplosionDice(int seed = 1) : m_state(static_cast<quint32>(seed)) {}

    int Draw();
    double DrawFraction() { return Draw() * (1.0 / kHighest); }
    double DrawSigned() { return Draw() * (2.0 / kHighest) - 1; }

private:
    static constexpr int kHighest = 0x7FFF;

    quint32 m_state;
};

// Blows the letters away from a bomb or, played backwards, draws them together.
class CEffectExplode : public CTextEffectWithCameraObj {
public:
    explicit CEffectExplode(CZanvoObj* parent = nullptr);

    void Serialize(CArchive& ar) override;
    int GetTypeNameId() const override;
    int GetDisplayNameId() const override;
    bool IsVisibleAtEnd() const override { return AreLettersVisibleAtEnd(); }
    void ListParameters(ParameterTable& table) override;
    void AddPages(EffectPageList& pages) const override;

protected:
    void BeginLetterFrame(int frame) override;
    void RenderLetter(Placement& placement, const LetterFrame& letter) override;
    CDouble3DPoint GetLetterCentre(const LetterFrame& letter, const CDoublePoint& pivot) const override;

private:
    // What chance has in store for the letter being rendered.
    struct Fragment {
        double depth = 0;
        CDoublePoint bomb;
        double boost = 1;
    };

    void InitSettings();
    void SerializeSettings(CArchive& ar, int version);
    void ReadOldBaseSettings(CArchive& ar, int version);

    ExplodeSettings m_explode;
    // Restarted on every frame and drawn from letter by letter, in the order in which they are rendered.
    ExplosionDice m_dice;
    // A push in depth, by letter, for the frame being rendered.
    std::vector<double> m_depths;
    Fragment m_fragment;
};

} // namespace zanvo
