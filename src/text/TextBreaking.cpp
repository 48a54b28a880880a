#include "model/structure/Structure.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SymbolEditScope.h"
#include "text/TextObj.h"
#include "text/fonts/SwfFont.h"

namespace zanvo {

namespace {

// The origin of the group, and of what holds it, is settled once all letters are in: settling it after each one would
// measure the group anew every time.
template <class MakeLetter>
void AppendForEachLetter(CSymbolObj& group, const CTextObj& text, MakeLetter make)
{
    const CSymbolEditScope scope(&group);
    for (const CCharObj* letter : text.GetLetters()) {
        if (std::unique_ptr<CSymbolObj> part = make(*letter)) {
            CopyEditorFlags(group, *part);
            group.AppendChild(std::move(part));
        }
    }
}

} // namespace

bool CSymbolObj::BuildShapesFromText(const CTextObj& text)
{
    AppendForEachLetter(*this, text, [&](const CCharObj& letter) -> std::unique_ptr<CSymbolObj> {
        if (!letter.HasVisibleGlyph())
            return nullptr;
        const CGlyphCore& glyph = letter.GetGlyph()->GetCore();
        auto shape = std::make_unique<CGraphicObj>(this);
        // The points are scaled and placed here, so that the shape's matrix is no more than a move.
        const double scale = glyph.GetRecordScale() * text.GetLetterScale(letter);
        CMatrix3 toLetter = CMatrix3::Scaling(scale, scale);
        toLetter.SetTranslation(letter.GetLayoutPosition());
        CShapeRecords placed;
        placed.CopyRecordsFrom(glyph.GetRecords());
        placed.Transform(toLetter);
        const TextGlyph outline{&placed, 0, {}, text.GetDisplayColor(letter.GetCharIndex(), true)};
        if (!shape->BuildFromTextGlyph(outline, GlyphPlacement::None))
            return nullptr;
        shape->SetName(text.GetName() + u'_' + letter.GetName());
        return shape;
    });
    FinishGroupFor(text, *this);
    return HasChildren();
}

bool CSymbolObj::BuildLettersFromText(const CTextObj& text, bool keepEmptyLetters)
{
    AppendForEachLetter(*this, text, [&](const CCharObj& letter) -> std::unique_ptr<CSymbolObj> {
        const bool showsGlyph = letter.HasVisibleGlyph();
        if (!showsGlyph && !keepEmptyLetters)
            return nullptr;
        std::unique_ptr<CTextObj> single = text.MakeLetterText(letter, this);
        if (showsGlyph) {
            const double width = letter.GetGlyph()->GetCore().GetBounds().Width() * text.GetLetterScale(letter);
            single->SetFieldWidth(width / kTwipsPerPixel);
        }
        const std::vector<CCharObj*> own = single->GetLetters();
        const CDoublePoint pen = !showsGlyph || own.empty() ? CDoublePoint() : own.front()->GetLayoutPosition();
        single->SetMatrix(CMatrix3::Translation(letter.GetLayoutPosition() - pen));
        return single;
    });
    FinishGroupFor(text, *this);
    return HasChildren();
}

bool CTextObj::BreakIntoLetters()
{
    if (!HasContent() || GetPositionInParent(*this) == kNoPosition)
        return false;
    EndEditing();
    // A field of blanks has no letter to show: it stays as it is.
    std::unique_ptr<CSymbolObj> group = MakeGroupFor(*this);
    if (!group->BuildLettersFromText(*this, false))
        return false;
    ReplaceInParent(*this, std::move(group));
    return true;
}

bool CTextObj::BreakApart()
{
    return ReplaceByLetterShapes(false) != nullptr;
}

// The grid is laid over the text as a whole, so that a cut runs through every letter that it meets.
bool CTextObj::BreakIntoPieces(const BreakSettings& settings)
{
    CSymbolObj* shape = ReplaceByLetterShapes(true);
    if (!shape)
        return false;
    // A shape too small to be cut stays whole.
    shape->BreakIntoPieces(settings);
    return true;
}

CSymbolObj* CTextObj::ReplaceByLetterShapes(bool asOneShape)
{
    if (!HasContent() || GetPositionInParent(*this) == kNoPosition)
        return nullptr;
    EndEditing();
    std::unique_ptr<CSymbolObj> result = MakeGroupFor(*this);
    if (!result->BuildShapesFromText(*this))
        return nullptr;
    if (asOneShape && result->GetChildCount() > 1) {
        result->SelectAllChildren();
        result->GroupAsShape(false);
        result->DeselectAll();
    }
    // A single shape needs no group, unless that carries effects or a script.
    if (result->HasSingleChild()) {
        std::unique_ptr<CSymbolObj> only = TakeFromParent(*result->GetSymbolAtPosition(0));
        only->SetParent(GetParent());
        only->ConcatenatePlacements(result->GetMatrix());
        only->SetColorTransform(only->GetColorTransform().Concatenate(result->GetColorTransform()));
        CopyEditorFlags(*result, *only);
        only->SetName(result->GetName());
        only->SetTargetable(IsTargetable());
        result = std::move(only);
    }
    CSymbolObj* replacement = result.get();
    ReplaceInParent(*this, std::move(result));
    return replacement;
}

bool CTextObj::Ungroup(CSymbolObj* parent, int position)
{
    return ResolveUngroupPlace(parent, position) && BreakIntoLetters() &&
           parent->GetSymbolAtPosition(position)->Ungroup(parent, position);
}

} // namespace zanvo
