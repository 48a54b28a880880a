#pragma once

#include "effects/letters/LetterQuantity.h"
#include "effects/text/TextEffectWithCascadeObj.h"

namespace zanvo {

// Each channel the mean of the two, rounded down.
ColorRef GetMeanColor(ColorRef a, ColorRef b);

// The start, middle and end state of every letter. A new one changes nothing.
struct LetterTransform {
    // The middle flag of kLetterTint holds for the colours too.
    PerQuantity<AnimatedValue> rows;
    ColorRef tintStart = 0;
    ColorRef tintMiddle = 0;
    ColorRef tintEnd = 0;

    LetterTransform();

    AnimatedColor GetTintColor() const { return {tintStart, tintMiddle, tintEnd, rows[kLetterTint].hasMiddle}; }
    // A quantity without a middle of its own gets the mean of its start and its end.
    void CompleteMiddle(int quantity);
    void CompleteMiddles();
    void ListParameters(ParameterTable& table);
    bool operator==(const LetterTransform&) const = default;
};

struct ScaleLetterValues : LetterTransform {
    static constexpr EffectPageId kPage = EffectPageId::ScaleLetter;

    // Only shown: the rows of which the effect uses nothing but the middle.
    PerQuantity<bool> singleValued{};

    bool operator==(const ScaleLetterValues&) const = default;
};

// "Transform": moves, spaces, scales, turns, fades and tints each letter from a start state to an end state.
class CEffectScaleLetter : public CTextEffectWithCascadeObj {
public:
    explicit CEffectScaleLetter(CZanvoObj* parent = nullptr);

    void Serialize(CArchive& ar) override;
    int GetTypeNameId() const override;
    int GetDisplayNameId() const override;
    bool IsVisibleAtEnd() const override;
    void ListParameters(ParameterTable& table) override;
    void AddPages(EffectPageList& pages) const override;
    bool LoadPage(EffectPageData& page) override;

protected:
    // The body of the record, of the newest version or of the stored one. Derived kinds call them after their own
    // fields; a version above the newest is read as the newest.
    void WriteSettings(CArchive& ar);
    void ReadSettings(CArchive& ar, int version);
    // The record of this class, from its version byte on, inside that of a derived one.
    void SerializeTransform(CArchive& ar);
    void ComputeLetterTransform(LetterCourse& course, const LetterState& state, const LetterFrame& letter) override;
    static LetterCourse MakeCourse(LetterTransform transform, const LetterState& state);

    LetterTransform m_transform;

private:
    // The defaults of a new effect, which a load then replaces.
    void InitSettings();
    void SerializeSettings(CArchive& ar);
    void ReadOldSettings(CArchive& ar, int version);
};

} // namespace zanvo
