#pragma once

#include "effects/letters/EffectScaleLetter.h"
#include "effects/letters/SnakeWave.h"

namespace zanvo {

struct SnakeValues {
    static constexpr EffectPageId kPage = EffectPageId::Snake;

    // The letters follow one another along one path.
    bool byElement = true;
    bool followPath = false;
    // The leftmost letter leads.
    bool forward = true;
    // The letters wait in the text until the path reaches them.
    bool startFlat = false;
    bool periodsAreCycles = true;
    PerQuantity<SnakeSwing> swings = {{{.wave = kSnakeSine}, {.wave = kSnakeSine, .phase = 90}}};

    double GetPeriodInFrames(int quantity, double span) const;
    void ListParameters(ParameterTable& table);
    bool operator==(const SnakeValues&) const = default;
};

// The transform effect, with each quantity swinging between its start and its end along a waveform of its own.
class CEffectSnake : public CEffectScaleLetter {
public:
    explicit CEffectSnake(CZanvoObj* parent = nullptr);

    void Serialize(CArchive& ar) override;
    void OnDocumentLoaded() override { FixLegacyPeriods(); }
    void UpgradeFromOldScene() override { FixLegacyPeriods(); }
    int GetTypeNameId() const override;
    int GetDisplayNameId() const override;
    void ListParameters(ParameterTable& table) override;
    void AddPages(EffectPageList& pages) const override;
    bool LoadPage(EffectPageData& page) override;
    bool ApplyPage(EffectPageData& page) override;

protected:
    void BeginLetterFrame(int frame) override;
    void ComputeLetterWave(LetterState& state, const LetterFrame& letter) override;

private:
    double ValueAt(int quantity, double time) const;
    CDoublePoint PairAt(int xQuantity, double time) const;
    CDoublePoint SpacedAt(const CDoublePoint& position, double time) const;
    LetterState SwingAt(LetterState state, double time) const;
    void SerializeSettings(CArchive& ar);
    void WriteSettings(CArchive& ar);
    void ReadSettings(CArchive& ar, int version);
    // Old records give the periods in frames. Converting them needs the letters, so it waits until those are loaded.
    void FixLegacyPeriods();

    SnakeValues m_values;
    bool m_periodsInFrames = false;
    // These hold for the frame being rendered, in twips and twips per frame.
    double m_travelSpeed = 0;
    CDoublePoint m_head;
    double m_leaderX = 0;
};

} // namespace zanvo
