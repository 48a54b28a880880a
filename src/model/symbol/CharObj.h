#pragma once

#include "model/symbol/SymbolObj.h"

namespace zanvo {

class CSwfGlyph;

// One letter of a text, which effects can move on its own. Its name is the character, or those of one shaped glyph.
class CCharObj : public CSymbolObj {
public:
    CCharObj() = default;
    // The glyph belongs to the text's font and may be null.
    CCharObj(const QString& characters, int charIndex, bool rightToLeft, CSwfGlyph* glyph, CZanvoObj* parent);

    bool IsEqual(const CZanvoObj& other) const override;
    void Serialize(CArchive& ar) override;

    bool IsContainer() const override { return false; }
    bool AllowsExpand() const override { return false; }
    bool CanBeLinkTarget() const override { return false; }
    bool CanSnapRefPoint() const override { return false; }
    bool CanHaveEffects() const override { return false; }
    void SetName(const QString& characters) override { StoreName(characters); }

    bool IsCarriageReturn() const { return GetName().startsWith(u'\r'); }
    bool IsLineFeed() const { return GetName().startsWith(u'\n'); }
    int GetCharIndex() const { return m_charIndex; }
    bool IsRightToLeft() const { return m_rightToLeft; }
    int GetFontRun() const { return m_fontRun; }
    void SetFontRun(int run) { m_fontRun = run; }
    // Where the layout has put the letter's pen position.
    const CDoublePoint& GetLayoutPosition() const { return m_layoutPosition; }
    void SetLayoutPosition(const CDoublePoint& position) { m_layoutPosition = position; }
    CSwfGlyph* GetGlyph() const { return m_glyph; }
    void SetGlyph(CSwfGlyph* glyph) { m_glyph = glyph; }

    // TODO(text): what is read from the glyph: HasVisibleGlyph and HasContent, GetGlyphAdvance, GetGlyphBox and
    // ComputeBounds.

protected:
    bool ReportsArchiveProgress() const override { return false; }
    bool TakesHandlers() const override { return false; }

private:
    CSwfGlyph* m_glyph = nullptr;
    CDoublePoint m_layoutPosition;
    int m_charIndex = 0;
    int m_fontRun = 0;
    bool m_rightToLeft = false;
};

} // namespace zanvo
