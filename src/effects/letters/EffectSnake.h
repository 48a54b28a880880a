#pragma once

#include "effects/letters/EffectScaleLetter.h"
#include "effects/letters/SnakeWave.h"

namespace zanvo {

// The switches are whole numbers, as a script may give them any. The first two are on only at exactly 1, the others
// at any number but 0.
struct SnakeValues {
    // The letters follow one another along one path.
    int byElement = 1;
    // Each letter is turned along its path.
    int followPath = 0;
    // The leftmost letter leads.
    int forward = 1;
    // The letters wait in the text until the path reaches them.
    int startFlat = 0;
    // Else the periods are per cent of the letter's length.
    int periodsAreCycles = 1;
    PerQuantity<SnakeSwing> swings = {{{.wave = kSnakeSine}, {.wave = kSnakeSine, .phase = 90}}};

    bool IsByElement() const { return byElement == 1; }
    bool IsFollowingPath() const { return followPath == 1; }
    bool IsStartingFlat() const { return IsByElement() && startFlat != 0; }
    double GetPeriodInFrames(int quantity, double span) const;
    void ListParameters(ParameterTable& table);
    bool operator==(const SnakeValues&) const = default;
};

struct SnakePageValues : SnakeValues {
    static constexpr EffectPageId kPage = EffectPageId::Snake;

    // Only shown: the letter's length in frames, which the periods divide.
    double letterSpan = 0;

    bool operator==(const SnakePageValues&) const = default;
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
    void InitSettings();
    double ValueAt(int quantity, double time) const;
    CDoublePoint PairAt(int xQuantity, double time) const;
    CDoublePoint SpacedAt(const CDoublePoint& position, double time) const;
    // The x at which the path starts: that of the leading letter.
    double GetLeaderX() const;
    void SerializeSettings(CArchive& ar);
    void WriteSettings(CArchive& ar);
    void ReadSettings(CArchive& ar, int version);
    // Old records give the periods in frames. Converting them needs the letters, so it waits until those are loaded.
    void FixLegacyPeriods();

    SnakeValues m_values;
    bool m_periodsInFrames = false;
    // These hold for the frame being rendered, in twips and twips per frame.
    double m_travelSpeed = 0;
    // Where the path's head is at wave time 0.
    CDoublePoint m_head;
    double m_smallestX = 0;
    double m_largestX = 0;
};

} // namespace zanvo
