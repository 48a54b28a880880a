#include "model/output/OutputSupport.h"
#include "model/symbol/GraphicObj.h"

namespace zanvo {
namespace {

// What the sprite costs that scales a coarser shape up again.
constexpr int kWrapperBytes = 29;

} // namespace

int CGraphicObj::ChooseExportScale(const CSwf& swf)
{
    if (IsWrittenAsGlyph() || swf.IsPreviewMode())
        return 1;
    m_shape.SetTolerance(ToleranceFromQuality(GetEffectiveShapeQuality(m_shapeQuality)));
    const int least = m_shape.GetMinimumExportScale();
    const int best = m_shape.ComputeBestExportScale();
    const bool paysOff = best == least || HasScriptFor(&swf) || MeasureScaleSaving(m_shape, best) >= kWrapperBytes;
    return paysOff ? best : least;
}

bool CGraphicObj::WriteDefinition(CSwf& swf, bool, int)
{
    if (IsExport(&swf) && !HasContent())
        return false;
    const bool outlined = swf.IsPreviewMode() && IsOutlineOnly();
    const int scale = ChooseExportScale(swf);
    int id = 0;
    if (IsWrittenAsGlyph() && !outlined) {
        id = m_shape.WriteAsGlyphText(swf);
    } else {
        StageLook look = m_shape.GetStageLook();
        look.outlineColor = outlined ? std::optional(CColor(GetOutlineColor(), 255)) : std::nullopt;
        m_shape.SetStageLook(look);
        m_shape.SetScale(scale);
        swf.WriteCharacter(&m_shape);
        m_shape.SetScale(1);
        id = m_shape.GetCharacterId();
    }

    m_placeInfo.exportScale = scale;
    if (scale > 1 || HasScriptFor(&swf)) {
        WriteWrapperSprite(swf, {.characterId = id, .matrix = CMatrix3::Scaling(scale, scale)});
    } else {
        m_placeInfo.placementId = id;
        if (!IsWrittenAsGlyph())
            WriteExportLinkage(swf, id);
    }
    return true;
}

} // namespace zanvo
