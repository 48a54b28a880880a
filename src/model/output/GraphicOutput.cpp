/*
 * Writes the definition of a shape, either bare or inside a sprite that scales it up again.
 * WriteDefinition forgets the cached scale, has ChooseExportScale pick one for movie output,
 * writes the shape at that scale and returns the shape to 1. The scale and ids it ends with go
 * into m_placeInfo.
 */
#include "model/output/OutputSupport.h"
#include "model/symbol/GraphicObj.h"

namespace zanvo {
namespace {

// What the sprite costs that scales a coarser shape up again.
constexpr int kWrapperBytes = 29;

} // namespace

int CGraphicObj::ChooseExportScale(const CSwf* swf)
{
    const bool ownScript = HasScriptFor(swf);
    if (IsWrittenAsGlyph())
        return 1;
    const double quality = GetEffectiveShapeQuality();
    // Measuring is for a movie; the stage picture only needs coordinates that fit.
    const bool measuring = !swf || !swf->IsPreviewMode();
    const int least = m_shape.GetMinimumExportScale();
    if (least <= 1 && !measuring)
        return 1;
    // Zero means that no scale has been chosen; a choice holds until WriteDefinition clears it.
    if (m_cachedExportScale != 0)
        return m_cachedExportScale;
    m_shape.SetTolerance(ToleranceFromQuality(quality));
    m_shape.SetScale(1);
    m_cachedExportScale = m_shape.ComputeBestExportScale();
    // A larger scale must save at least what the sprite costs: with a least scale of 1 and a best
    // of 4, saving 20 bytes gives 1, saving 40 keeps 4. A shape with a script gets the sprite
    // anyway, so its cost does not count.
    if (measuring && m_cachedExportScale > least && !ownScript &&
        MeasureScaleSaving(m_shape, m_cachedExportScale) < kWrapperBytes)
        m_cachedExportScale = least;
    m_shape.SetScale(m_cachedExportScale);
    return m_cachedExportScale;
}

bool CGraphicObj::WriteDefinition(CSwf& swf, bool, int)
{
    const bool movieOutput = IsExport(&swf);
    if (movieOutput && !HasContent()) {
        m_placeInfo.placementId = 0;
        return false;
    }
    m_cachedExportScale = 0;
    const bool outlined = swf.IsPreviewMode() && IsOutlineOnly();
    int scale = 1;
    int id = 0;
    if (IsWrittenAsGlyph() && !outlined) {
        m_shape.SetScale(1);
        id = m_shape.WriteAsGlyphText(swf);
    } else {
        StageLook look = m_shape.GetStageLook();
        // The color is assigned in both cases, so an outline from an earlier picture does not
        // linger in the shape's look.
        look.outlineColor = outlined ? std::optional(CColor(GetOutlineColor(), 255)) : std::nullopt;
        m_shape.SetStageLook(look);
        if (movieOutput)
            scale = ChooseExportScale(&swf);
        m_shape.SetScale(scale);
        swf.WriteCharacter(&m_shape);
        m_shape.SetScale(1);
        id = m_shape.GetCharacterId();
    }

    m_placeInfo.exportScale = scale;
    if (scale > 1 || HasScriptFor(&swf)) {
        const WrapperContent content{.characterId = id, .matrix = CMatrix3::Scaling(scale, scale)};
        WriteWrapperSprite(swf, content, [&](int depth, const CMatrix3& toSprite) {
            // Placed where it stands and at its size, the shape needs no matrix at all.
            const CMatrix3 matrix = content.matrix.Concatenated(toSprite);
            // The sprite's scaling is combined with the matrix into the sprite, and an identity
            // result is passed as null. An id that is not positive gets no placement.
            if (id > 0)
                PlaceCharacter(swf, id, depth, {}, matrix.IsIdentity() ? nullptr : &matrix);
        });
        m_placeInfo.innerId = id;
    } else {
        m_placeInfo.placementId = id;
        if (!IsWrittenAsGlyph())
            WriteExportLinkage(swf, id);
    }
    return true;
}

} // namespace zanvo
