#pragma once

#include "effects/text/CascadeSettings.h"
#include "effects/text/LetterState.h"
#include "effects/text/TextEffectObj.h"

#include <limits>

namespace zanvo {

// The elements furthest to the left and to the right, and their x positions.
struct LetterExtent {
    CSymbolObj* first = nullptr;
    CSymbolObj* last = nullptr;
    double left = 0;
    double right = 0;

    double Width() const { return right - left; }
};

// A text effect that plays one animation on every element, each starting a little after the one before. A kind fills
// in one of the hooks: ComputeLetterTransform, else ComputeLetterWave, else RenderLetter.
class CTextEffectWithCascadeObj : public CTextEffectObj {
public:
    using CTextEffectObj::CTextEffectObj;

    const CascadeSettings& GetCascade() const { return m_cascade; }
    CascadeSettings& EditCascade() { return m_cascade; }

    bool IsComplex() const override { return !IsWholeObject() && CTextEffectObj::IsComplex(); }
    bool IsWholeObject() const override { return m_cascade.wholeObject; }
    bool AllowsLoop() const override { return true; }
    bool IsVisibleAtEnd() const override { return CTextEffectObj::IsVisibleAtEnd() && !HidesAt(m_cascade.atEnd); }

    void ListParameters(ParameterTable& table) override { m_cascade.ListParameters(table); }
    void PublishScriptProperties() override;
    void ReadScriptProperties() override;
    void AddPages(EffectPageList& pages) const override;
    bool LoadPage(EffectPageData& page) override;
    bool ApplyPage(EffectPageData& page) override;

    // For so many places within an effect of that length, in the unit of the length. The length is the number of
    // places less one times the delay, plus the duration; the overlap is the duration less the delay.
    double GetDelay(int count, double length) const;
    double GetOverlap(int count, double length) const;
    double GetLetterDuration(int count, double length) const;
    CascadeTimings GetTimings(int count, double length) const;
    double GetLetterStartTime(double key, int count, double length) const { return key * GetDelay(count, length); }
    virtual double GetLetterSpan(double length, double letterDuration) const;

    // Fills the table of elements, which holds until the target's children change, and returns their number. A target
    // that is not split is its own only element.
    virtual int OrderLetters();
    int GetLetterCount() const { return static_cast<int>(m_letters.size()); }
    CSymbolObj& GetLetter(int index) const { return *m_letters[index].element; }
    double GetEntryStartTime(int index) const { return m_letters[index].startTime; }
    LetterFrame GetLetterTiming(int frame, int index) const;
    LetterExtent GetLetterExtent() const;
    // The point about which an element turns: in its own space, and in the target's.
    CDoublePoint GetLetterOrigin(const CSymbolObj& element) const;
    CDoublePoint GetLetterPosition(const CSymbolObj& element) const;
    // Where the element stands inside the target when no effect has touched it.
    CMatrix3 GetLetterHomeMatrix(const CSymbolObj& element) const;

    void BeginEffect(CSwf* swf, bool continuing) override;
    bool RenderFrame(CSwf& swf, int index, const Placement& placement) override;

protected:
    // The cascade block. Old records hold it without its version byte, and name the version here.
    void WriteCascadeSettings(CArchive& ar) const;
    void ReadCascadeSettings(CArchive& ar, int version = 0);
    void SerializeCascadeSettings(CArchive& ar, int version = 0)
    {
        ar.IsStoring() ? WriteCascadeSettings(ar) : ReadCascadeSettings(ar, version);
    }

    bool IsCascading() const { return m_cascade.cascading && !IsWholeObject(); }
    bool IsLetterNotStarted(const LetterFrame& letter) const { return letter.localTime < -1 || letter.frame < 0; }
    bool IsLetterEnded(const LetterFrame& letter) const;
    // Within the last frame of the element's span, or before its end on the effect's last frame.
    bool IsWithinLetter(const LetterFrame& letter) const;
    bool IsBeforeStart(const LetterFrame& letter) const;
    bool IsAfterEnd(const LetterFrame& letter) const;

    // Once a frame, after the elements have been ordered and before the first of them is rendered.
    virtual void BeginLetterFrame(int /*frame*/) {}
    // Whether the frame being rendered is drawn for display rather than written to a movie.
    bool IsFrameDrawn() const { return m_frameDrawn; }
    // Changes the element's placement, whose translation is that of the element's origin both ways.
    virtual void RenderLetter(Placement& placement, const LetterFrame& letter);
    virtual void ComputeLetterWave(LetterState& state, const LetterFrame& letter);
    // The course comes in steady at the state.
    virtual void ComputeLetterTransform(LetterCourse&, const LetterState&, const LetterFrame&) {}

    CascadeSettings m_cascade;
    // Of one element, in frames, as of the last ordering.
    double m_letterDuration = 0;
    double m_letterSpan = 0;
    bool m_frameDrawn = false;

private:
    struct Letter {
        CSymbolObj* element;
        double key;
        double startTime;
    };

    bool HidesAt(int edge) const { return IsCascading() && edge == kCascadeHidden; }
    // What the page and the script see the timings divided among: without a target the effect stands for one element.
    int CountTimedLetters() { return GetTarget() ? OrderLetters() : 1; }
    // The effect's whole list with these timing fields after the cascade's settings.
    ParameterTable ListParametersWith(const ParameterTable& timings);
    struct Range {
        double lowest = std::numeric_limits<float>::max();
        double highest = -std::numeric_limits<float>::max();
    };
    int CollectLetters(const CSymbolObj& target, Range& range);
    void ScheduleLetters(int places, const Range& range);
    Placement PoseLetter(const LetterFrame& letter);
    void WriteLetter(CSwf& swf, const LetterFrame& letter, const Placement& pose, const Placement& whole);

    std::vector<Letter> m_letters;
};

} // namespace zanvo
