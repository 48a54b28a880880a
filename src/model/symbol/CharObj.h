#pragma once

#include "model/symbol/SymbolObj.h"

namespace zanvo {

class CSwfGlyph;

// One letter of a text, which effects can move on its own. Its name is the character, or those of one shaped glyph.
class CCharObj : public CSymbolObj {
public:
    // Where a glyph stands among its neighbours in a complex script, in units of the em square.
    struct Shaping {
        double advance = 0;
        CDoublePoint offset;
    };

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
    bool IsRightToLeft() const { return m_level % 2 != 0; }
    int GetFontRun() const { return m_fontRun; }
    void SetFontRun(int run) { m_fontRun = run; }
    // Where the layout has put the letter's pen position.
    const CDoublePoint& GetLayoutPosition() const { return m_layoutPosition; }
    void SetLayoutPosition(const CDoublePoint& position) { m_layoutPosition = position; }
    CSwfGlyph* GetGlyph() const { return m_glyph; }

    // Stands for other characters from now on, without a glyph's shaping.
    void Reassign(const QString& characters, int charIndex, int level, CSwfGlyph* glyph);
    // Of the bidirectional algorithm.
    int GetLevel() const { return m_level; }
    const std::optional<Shaping>& GetShaping() const { return m_shaping; }
    void SetShaping(const Shaping& shaping) { m_shaping = shaping; }

    // False for blanks and line breaks.
    bool HasVisibleGlyph() const;
    bool HasContent() const override { return HasVisibleGlyph(); }
    // In the glyph's units. Without a glyph the advance is (0, 0) and the box null.
    CDoublePoint GetGlyphAdvance() const;
    CDoubleRect GetGlyphBox() const;
    // The letter's own space has its origin at the centre of the glyph's box, and so many units to one of the glyph.
    void SetGlyphScale(double scale) { m_glyphScale = scale; }
    // Where the middle of the font's line passes the glyph, in the letter's own space.
    CDoublePoint GetLineMiddle() const;
    CDoubleRect ComputeBounds(int frame, bool withOffset, bool useBaseMatrices) const override;

protected:
    void WritePlaceObject(CSwf& swf, PlaceObjectFields fields) override;
    bool ReportsArchiveProgress() const override { return false; }
    bool TakesHandlers() const override { return false; }

private:
    CSwfGlyph* m_glyph = nullptr;
    CDoublePoint m_layoutPosition;
    double m_glyphScale = 1;
    int m_charIndex = 0;
    int m_fontRun = 0;
    int m_level = 0;
    std::optional<Shaping> m_shaping;
};

} // namespace zanvo
