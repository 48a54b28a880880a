#pragma once

#include "effects/letters/LetterQuantity.h"
#include "effects/text/TextEffectWithCascadeObj.h"

namespace zanvo {

struct WaveSettings {
    // That each letter goes through.
    int cycles = 1;
    double wavelength = 300; // pixels
    // The letters follow the slope of the wave.
    bool rotate = true;
    bool decay = false;
    // Letters stay as they are before the wave reaches them, and after it has passed.
    bool startStraight = true;
    bool endStraight = true;
    // The value of each quantity at the crest.
    PerQuantity<double> amplitudes = {0, -20, 100, 100, 100, 100, 0, 0, 100, 0};
    ColorRef tintColor = 0;
    // The quantity swings to both sides, a quarter of a cycle out of step.
    PerQuantity<bool> shifted{};

    void ListParameters(ParameterTable& table, int& direction);
    bool operator==(const WaveSettings&) const = default;
};

struct WaveValues : WaveSettings {
    static constexpr EffectPageId kPage = EffectPageId::Wave;

    int direction = kCascadeForward;
    bool wholeObject = false;

    void ListParameters(ParameterTable& table);
    bool operator==(const WaveValues&) const = default;
};

// Sends a wave along the line of letters. Of the cascade it offers and stores only the direction and "whole object".
class CEffectWave : public CTextEffectWithCascadeObj {
public:
    explicit CEffectWave(CZanvoObj* parent = nullptr);

    void Serialize(CArchive& ar) override;
    void UpgradeFromOldScene() override { ConvertLegacyTiming(); }
    int GetTypeNameId() const override;
    int GetDisplayNameId() const override;
    bool AllowsLoop() const override { return false; }
    void ListParameters(ParameterTable& table) override;
    void AddPages(EffectPageList& pages) const override;

protected:
    void BeginLetterFrame(int frame) override;
    void ComputeLetterWave(LetterState& state, const LetterFrame& letter) override;

private:
    struct Passage;

    void InitSettings();
    double GetWavelength() const;
    double GetCycleCount(double width) const;
    std::optional<Passage> GetPassage(double x, const LetterFrame& letter) const;
    void SerializeSettings(CArchive& ar, int version);
    void ConvertLegacyTiming();
    void ShortenOldWave(int duration);

    WaveSettings m_wave;
    // Frames per cycle of an old record that has yet to be converted, else 0.
    int m_oldPeriod = 0;
    // These hold for the frame being rendered. The span is what one letter goes through, in degrees.
    LetterExtent m_extent;
    double m_phaseSpan = 0;
};

} // namespace zanvo
