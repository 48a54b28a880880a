#include "stage/select/SizedBoxes.h"

#include "geometry/Numbers.h"
#include "media/ExternalObj.h"
#include "text/TextObj.h"

namespace zanvo {

namespace {

const CTextObj* AsTextBox(const CSymbolObj& object)
{
    return object.IsTextObj() && object.HasBoxFlag() ? static_cast<const CTextObj*>(&object) : nullptr;
}

// In whole twips, the width rounded up so that a line that has just fitted still does; a field keeps its gutters.
CDoublePoint TextBoxSizeFor(const CTextObj& text, const CDoublePoint& size, const CDoublePoint& ratio)
{
    const double along = GetOnlyStretchDirection(text) == Qt::Vertical ? ratio.y : ratio.x;
    double width = std::ceil(size.x * along * kTwipsPerPixel - kEpsilon) / kTwipsPerPixel;
    if (text.IsEditText())
        width = std::max(width, 2.0 * kFieldGutter / kTwipsPerPixel);
    return {width, std::round(size.y * ratio.y * kTwipsPerPixel) / kTwipsPerPixel};
}

} // namespace

bool IsSizedBox(const CSymbolObj& object)
{
    return !object.IsGraphicObj() && object.HasBoxFlag() && object.GetResizableSize();
}

std::optional<Qt::Orientation> GetOnlyStretchDirection(const CSymbolObj& object)
{
    const CTextObj* text = AsTextBox(object);
    if (!text || (text->GetKind() != TextKind::Static && !text->GetOptions().autoHeight))
        return std::nullopt;
    return IsVerticalFlow(text->GetEffectiveTextFlow()) ? Qt::Vertical : Qt::Horizontal;
}

void SetBoxSize(CSymbolObj& object, const CDoublePoint& size, const CDoublePoint& ratio)
{
    // External media take their size in whole pixels.
    if (auto* external = dynamic_cast<CExternalObj*>(&object)) {
        external->SetSize(RoundToInt(size.x * ratio.x), RoundToInt(size.y * ratio.y));
        return;
    }
    if (!AsTextBox(object))
        return;
    auto& text = static_cast<CTextObj&>(object);
    const CDoublePoint box = TextBoxSizeFor(text, size, ratio);
    text.ResizeBox(box.x, box.y);
}

bool PreviewBoxSize(CSymbolObj& object, const CDoublePoint& size, const CDoublePoint& ratio)
{
    if (auto* external = dynamic_cast<CExternalObj*>(&object)) {
        external->SetPendingSize(CDoublePoint(RoundToInt(size.x * ratio.x), RoundToInt(size.y * ratio.y)));
        return true;
    }
    if (!AsTextBox(object))
        return false;
    auto& text = static_cast<CTextObj&>(object);
    CDoublePoint box = TextBoxSizeFor(text, size, ratio);
    // The height of a text that follows its lines stays as it is until they are laid out at the end.
    if (GetOnlyStretchDirection(object))
        box.y = TextBoxSizeFor(text, size, {1, 1}).y;
    text.SetPendingSize(box);
    return true;
}

void EndBoxPreview(CSymbolObj& object)
{
    if (auto* external = dynamic_cast<CExternalObj*>(&object))
        external->SetPendingSize(std::nullopt);
    else if (AsTextBox(object))
        static_cast<CTextObj&>(object).SetPendingSize(std::nullopt);
}

std::vector<CDoublePoint> GetTextBoxHandles(const CSymbolObj& object)
{
    const CTextObj* text = AsTextBox(object);
    return text ? text->GetBoxHandles() : CDoublePointArray();
}

int HitTestTextBoxHandle(const CSymbolObj& object, const CDoublePoint& point)
{
    const CTextObj* text = AsTextBox(object);
    return text ? text->HitTestBoxHandle(point) : -1;
}

} // namespace zanvo
