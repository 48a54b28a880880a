/*
 * Keeps two sample objects, a text and a graphic, that carry the styles picked up last. They are
 * made on first use. PickUpStyleFrom copies the styles of a given object onto the matching sample,
 * and SyncScratchObjects does so for the current symbol when it is a text.
 */
#include "model/DocObj.h"
#include "model/symbol/GraphicObj.h"
#include "text/TextObj.h"

namespace zanvo {

namespace {

// The styles hang on a rectangle, so that they count as used.
void SetSampleStyles(CGraphicObj& sample, const CLineStyle* line, const CFillStyle* fill)
{
    // Earlier shapes go first, so that the sample has one layer with no styles left from the
    // previous pick.
    sample.GetShapeCore().RemoveAllShapes();
    CShapeWithStyle& layer = sample.GetShapeCore().AddShape();
    EdgeStyles styles;
    // A missing line or fill gets index 0 instead of an added style.
    styles.line = line ? layer.Lines().AddCopy(*line) : 0;
    styles.fill0 = fill ? layer.Fills().AddCopy(*fill) : 0;
    layer.AddRectangle({0, 0, 1, 1}, styles);
}

void CopyTextStyle(const CTextObj& source, CTextObj& target)
{
    const TextContent& content = source.GetContent();
    // The look at the start of the selection stands for the whole: if the selection begins in red
    // and ends in blue, all of the target turns red.
    const int index = source.GetSelectionRange(false).start;
    const TextRange all{0, target.GetLength()};
    target.SetFontStyleInRange(all, content.fonts.At(index));
    target.SetColorInRange(all, content.colors.At(index));
    target.SetKernStyleInRange(all, content.kerning.At(index));
    target.SetAlignmentInRange(all, source.GetSelectionAlignment());
    target.SetLineSpacingInRange(all, source.GetSelectionLineSpacing());
    target.SetIndentInRange(all, source.GetSelectionIndentPixels());
}

} // namespace

CTextObj& CDocObj::GetScratchTextObj()
{
    if (!m_scratchText)
        m_scratchText = std::make_shared<CTextObj>(this);
    return *m_scratchText;
}

CGraphicObj& CDocObj::GetScratchGraphicObj()
{
    // Only a new sample gets the black line and the blue fill; later calls must not overwrite
    // picked styles.
    if (!m_scratchGraphic) {
        m_scratchGraphic = std::make_shared<CGraphicObj>(this);
        const CLineStyle black(CColor(0, 0, 0, 255));
        const CFillSolid skyBlue(CColor(0x7A, 0xBA, 0xFF, 255));
        SetSampleStyles(*m_scratchGraphic, &black, &skyBlue);
    }
    return *m_scratchGraphic;
}

void CDocObj::PickUpStyleFrom(const CSymbolObj& object)
{
    // A sample must not be its own source. For the graphic, SetSampleStyles would remove the
    // shapes that hold the very styles it is about to copy.
    if (object.IsTextObj() && &object != m_scratchText.get()) {
        CopyTextStyle(static_cast<const CTextObj&>(object), GetScratchTextObj());
    } else if (object.IsGraphicObj() && &object != m_scratchGraphic.get()) {
        const CShapeCore& shape = static_cast<const CGraphicObj&>(object).GetShapeCore();
        SetSampleStyles(GetScratchGraphicObj(), shape.GetFirstLineStyle(), shape.GetFirstFillStyle());
    }
}

void CDocObj::SyncScratchObjects()
{
    // The cast gives null both for no current symbol and for one that is not a text.
    const auto* text = dynamic_cast<const CTextObj*>(GetCurrentSymbol());
    // With a bare caret the sample keeps the style it has.
    if (text && !text->HasBareCaret())
        PickUpStyleFrom(*text);
}

} // namespace zanvo
