#pragma once

#include "effects/pages/EffectPage.h"
#include "effects/text/TextEffectObj.h"

#include <QFont>

namespace zanvo {

class CCharObj;

struct TypewriterValues {
    static constexpr EffectPageId kPage = EffectPageId::Typewriter;

    double framesPerLetter = 1;
    // Frames for which the blinking cursor is on, and then off.
    double blinkPeriod = 4;
    int lineStartBlinks = 1;
    int lineEndBlinks = 2;
    // Up to 255 in the ANSI code page, above that in UTF-16.
    int cursorCharacter = '_';
    bool showCursorWhileTyping = true;

    bool Blinks() const { return !IsAlmostZero(blinkPeriod); }
    bool HasCursor() const { return showCursorWhileTyping || (Blinks() && (lineStartBlinks || lineEndBlinks)); }
    double GetLineStartTime() const { return (2.0 * lineStartBlinks + 1) * blinkPeriod; }
    double GetLineEndTime() const { return 2.0 * lineEndBlinks * blinkPeriod; }
    // The string of the cursor character.
    QString GetCursor() const;
    // Frames from the element's typing to the next one's.
    double GetElementCost(const CSymbolObj& element) const;
    void ListParameters(ParameterTable& table);
    bool operator==(const TypewriterValues&) const = default;
};

// Shows the elements of its target one after another, behind a blinking cursor. Its length follows from the text.
class CEffectTypewriter : public CTextEffectObj {
public:
    explicit CEffectTypewriter(CZanvoObj* parent = nullptr);
    ~CEffectTypewriter() override;

    void Serialize(CArchive& ar) override;
    int GetTypeNameId() const override;
    int GetDisplayNameId() const override;
    bool CanChangeDuration() const override { return false; }
    bool IsInstant() const override { return false; }
    int GetDuration() const override;
    int GetExtraOffset(const CSwf*) const override { return 1; }
    void ListParameters(ParameterTable& table) override { m_values.ListParameters(table); }
    void AddPages(EffectPageList& pages) const override;
    bool ApplyPage(EffectPageData& page) override;
    // Nothing when the target is not a text.
    std::optional<QFont> GetCursorFont() const;

    void BeginEffect(CSwf* swf, bool continuing) override;
    bool RenderFrame(CSwf& swf, int index, const Placement& placement) override;
    void RemoveTarget(CSwf& swf) override;
    void EndEffect(CSwf& swf) override;

private:
    struct Progress;

    Progress GetProgress(int frame) const;
    bool IsCursorShown(const Progress& progress, int frame) const;
    Placement GetCursorPlacement(const Progress& progress) const;

    TypewriterValues m_values;
    // Only while the effect is being written.
    std::unique_ptr<CCharObj> m_cursor;
};

} // namespace zanvo
