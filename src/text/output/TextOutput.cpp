#include "model/DocObj.h"
#include "model/output/OutputSupport.h"
#include "model/symbol/SceneObj.h"
#include "model/symbol/ScriptEditBatch.h"
#include "platform/HiddenMessages.h"
#include "statements/events/EventObj.h"
#include "swf/debug/TraceOutput.h"
#include "text/TextObj.h"
#include "text/fonts/SwfFont.h"
#include "text/output/FieldScripts.h"
#include "text/output/MovieFonts.h"
#include "text/output/TextTags.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_FIELD_WITHOUT_NAME, 6041,
           "WARNING: The dynamic/input text object containing the text '%1' should have a name");
ZANVO_TEXT(IDS_HTML_NEEDS_VERSION_5, 6074, "HTML formatting is not allowed for SWF4 export in text object '%1'");
ZANVO_TEXT(IDS_DEVICE_TEXT_WITH_ALPHA, 6033, "%s with alpha is shown as 100%% opaque");
ZANVO_TEXT(IDS_DEVICE_TEXT_ROTATED, 6036, "%s can't be shown because it is rotated by %.2lf°");
ZANVO_TEXT(IDS_DEVICE_TEXT_SKEWED, 6037, "%s can't be shown because it is skewed by %.2lf°");
ZANVO_TEXT(IDS_DEVICE_TEXT_STRETCHED, 6038, "%s stretched by (%.2lf%%,%.2lf%%) is shown as uniform scale");
ZANVO_TEXT(IDS_DEVICE_TEXT_ROTATED_AND_SKEWED, 6241,
           "%s can't be shown because it is rotated by %.2lf° and skewed by %.2lf°");

// A text tag holds heights and positions in 16 bits.
constexpr int kMaxTextTagSize = 3276;
constexpr int kMaxTextTagExtent = 65535;
constexpr int kOpaque = 255;

// The skew is the y axis's turn from upright on the x axis, so that a text that is only turned is not called skewed.
QStringList DescribeDistortion(const QString& name, const CMatrix3& matrix)
{
    constexpr double kTolerance = 1e-10;
    const CDoublePoint angles = matrix.GetAxisAngles();
    const double skew = NormalizeAngleDegrees(angles.y - angles.x - 90);
    const bool rotated = !IsAlmostZero(angles.x, kTolerance);
    QStringList messages;
    if (!IsAlmostZero(skew, kTolerance))
        messages << (rotated ? IDS_DEVICE_TEXT_ROTATED_AND_SKEWED(name, angles.x, skew)
                             : IDS_DEVICE_TEXT_SKEWED(name, skew));
    else if (rotated)
        messages << IDS_DEVICE_TEXT_ROTATED(name, angles.x);
    if (const CDoublePoint scale = matrix.GetScale(); scale != CDoublePoint(1, 1))
        messages << IDS_DEVICE_TEXT_STRETCHED(name, scale.x * 100, scale.y * 100);
    return messages;
}

QString ChooseFieldVariable(const CTextObj& text, const CSwf& swf)
{
    constexpr int kFirstNamedFieldVersion = 5;
    if (text.GetKind() == TextKind::Static || !IsExport(&swf))
        return {};
    const QString& variable = text.GetVariableName();
    if (swf.GetVersion() >= kFirstScriptedFieldVersion) {
        const QString chosen = text.HasScriptFor(&swf) ? text.GetVariablePath() : variable;
        // There the name belongs to the property of the wrapper class.
        return chosen == u"text" && ExposesNativeProperties(swf, text) ? QString() : chosen;
    }
    if (text.HasScriptFor(&swf))
        return QStringLiteral("text");
    const bool byName = variable.isEmpty() || (swf.GetVersion() < kFirstNamedFieldVersion && text.HasName());
    return byName ? text.GetIdentifierName() : variable;
}

// From the pen to the origin of the letter's own space, in twips.
CDoublePoint GetGlyphCentre(const CTextObj& text, const CCharObj& letter)
{
    return letter.GetGlyphBox().GetCenter().Scaled(text.GetLetterScale(letter)).Round();
}

PlacedGlyph PlaceGlyph(const CTextObj& text, const CCharObj& letter, const CSwfFont& font, const CDoublePoint& position)
{
    return {.fontId = font.GetCharacterId(),
            .index = font.GetGlyphIndex(letter.GetGlyph()->GetCore().GetKey()),
            .size = text.GetShownContent().fonts[letter.GetFontRun()].style.size,
            .color = text.GetDisplayColor(letter.GetCharIndex(), true),
            .position = position.ToPoint()};
}

// Answers the id that the text goes by.
int WriteWholeText(CSwf& swf, int id, const CTextObj& text)
{
    if (!text.IsEditText() && swf.IsPreviewMode())
        return WriteLiveTextTag(swf, id, text);
    const std::vector<CSwfFont*> fonts = DefineFontsForText(swf, text);
    if (text.IsEditText())
        return WriteFieldTag(swf, id, text, *fonts.front(), text.GetBoundsOffset().Negated(),
                             ChooseFieldVariable(text, swf));
    std::vector<PlacedGlyph> glyphs;
    for (const CCharObj* letter : text.GetLetters()) {
        if (letter->GetGlyph())
            glyphs.push_back(PlaceGlyph(text, *letter, *fonts[letter->GetFontRun()], letter->GetLayoutPosition()));
    }
    const bool withAlpha = std::ranges::any_of(text.GetShownContent().colors.Runs(),
                                               [](const auto& run) { return run.style.Alpha() != kOpaque; });
    return WriteStaticTextTag(swf, id, text.GetBounds(), glyphs, withAlpha);
}

// Gives the letters of one text characters of their own; letters that look alike share one.
class LetterDefiner {
public:
    LetterDefiner(CSwf& swf, const CTextObj& text, bool asShapes) : m_swf(swf), m_text(text), m_asShapes(asShapes) {}

    // The font, or for shapes the letter's glyph, is written already.
    void Define(CCharObj& letter, const CSwfFont& font)
    {
        CPlaceInfo& info = letter.GetPlaceInfo();
        info.defined = true;
        if (!letter.HasVisibleGlyph()) {
            info.placementId = CPlaceInfo::kNoCharacter;
        } else if (m_asShapes) {
            info.placementId = letter.GetGlyph()->GetDefinitionId();
        } else {
            const std::tuple look(letter.GetGlyph(), m_text.GetLetterScale(letter),
                                  m_text.GetDisplayColor(letter.GetCharIndex(), true).GetArgb());
            int& id = m_ids[look];
            info.placementId = id = id != 0 ? id : WriteAsText(letter, font);
        }
    }

private:
    int WriteAsText(const CCharObj& letter, const CSwfFont& font)
    {
        const CDoublePoint centre = GetGlyphCentre(m_text, letter);
        if (!m_text.IsEditText()) {
            const PlacedGlyph glyph = PlaceGlyph(m_text, letter, font, centre.Negated());
            return WriteStaticTextTag(m_swf, m_swf.NextCharacterId(), letter.GetBounds(), {&glyph, 1},
                                      glyph.color.Alpha() != kOpaque);
        }
        const std::unique_ptr<CTextObj> field = m_text.MakeLetterText(letter, m_text.GetParent());
        return WriteFieldTag(m_swf, m_swf.NextCharacterId(), *field, font,
                             CDoublePoint(field->GetFirstLetterOrigin()) + centre, {});
    }

    CSwf& m_swf;
    const CTextObj& m_text;
    bool m_asShapes;
    std::map<std::tuple<const CSwfGlyph*, double, std::uint32_t>, int> m_ids;
};

} // namespace

bool CTextObj::MustUseShapes() const
{
    if (std::ranges::any_of(m_content.fonts.Runs(), [](auto& run) { return run.style.size > kMaxTextTagSize; }))
        return true;
    const CDoubleRect& bounds = GetLayout().bounds;
    return std::max(bounds.Width(), bounds.Height()) > kMaxTextTagExtent &&
           std::ranges::any_of(ChildrenOf<CCharObj>(), [](const CCharObj* letter) {
               const QPoint position = letter->GetLayoutPosition().ToPoint();
               return letter->GetGlyph() &&
                      !(std::in_range<qint16>(position.x()) && std::in_range<qint16>(position.y()));
           });
}

int CTextObj::GetTextDefinedAs(bool forLetterEffects) const
{
    if (IsEditText())
        return kTextAsText;
    int definedAs = m_options.textDefinedAs;
    if (definedAs == kTextDefinitionInherited || (definedAs == kTextAsText && forLetterEffects)) {
        const CSceneObj* scene = FindSceneAncestor();
        definedAs = scene ? scene->ResolveTextDefinedAs(forLetterEffects) : kTextAsText;
    }
    return definedAs != kTextAsText || MustUseShapes() ? kTextAsShapes : kTextAsText;
}

// The picture of the stage holds no fonts for static text: it is live, or shapes where effects move its letters or it
// is too large for a text tag.
bool CTextObj::IsWrittenAsShapes(const CSwf* swf) const
{
    if (swf && swf->IsPreviewMode())
        return !IsEditText() && (IsExportable(swf) || MustUseShapes());
    return GetTextDefinedAs(HasComplexEffects()) == kTextAsShapes;
}

// An old player reaches a variable of another timeline only through code in a clip around the field.
bool CTextObj::HasScriptScope(const CSwf* swf) const
{
    const auto isSeparator = [](QChar character) { return QStringView(u"./:").contains(character); };
    return CSymbolObj::HasScriptScope(swf) ||
           (IsExport(swf) && swf->GetVersion() < kFirstScriptedFieldVersion && GetKind() != TextKind::Static &&
            std::ranges::any_of(GetVariableName(), isSeparator));
}

bool CTextObj::HasChangedEvent() const
{
    return std::ranges::any_of(Events(), [](const CEventObj* event) { return event->IsChangedEvent(); });
}

bool CTextObj::IsExportable(const CSwf* swf) const
{
    EnsureLayout();
    return (!swf || swf->GetPreviewMode() != PreviewMode::Stage) && HasChildren() && !HasScriptScope(swf) &&
           (HasComplexEffects() || GetTextDefinedAs(false) == kTextAsShapes);
}

// A letter counts only when it shows, which takes a glyph with an outline: as a shape too it stands by itself.
bool CTextObj::CanExportLettersSeparately() const
{
    return !m_swfFonts.empty() && CSymbolObj::CanFlatten();
}

std::optional<QString> CTextObj::GetFieldVariable() const
{
    return GetKind() == TextKind::Static ? std::nullopt : std::optional(GetVariableName());
}

// Scripts expect the position of a field to be its top left corner.
CDoublePoint CTextObj::GetBoundsOffset() const
{
    return GetKind() == TextKind::Static || IsDeviceText() ? CDoublePoint() : GetBounds().GetTopLeft().Negated();
}

void CTextObj::PoseLetter(CCharObj& letter, bool asShapes, bool forExport) const
{
    const double scale = GetLetterScale(letter);
    CMatrix3 matrix = CMatrix3::Translation(letter.GetLayoutPosition() + GetGlyphCentre(*this, letter));
    CColorTransform color;
    // A glyph's shape is black and of the size of the em square.
    const bool asShape = asShapes && letter.GetGlyph();
    if (asShape) {
        matrix = CMatrix3::Scaling(scale, scale);
        matrix.SetTranslation(letter.GetLayoutPosition() + letter.GetGlyph()->GetShapeOrigin().Scaled(scale));
        color.SetSolidColor(GetDisplayColor(letter.GetCharIndex(), forExport));
    }
    letter.SetGlyphScale(asShape ? 1 : scale);
    letter.SetMatrix(matrix);
    letter.SetColorTransform(color);
}

void CTextObj::PrepareExport(CSwf* swf)
{
    if (IsExport(swf) && IsExcluded())
        return;
    // An export starts from fresh fonts, whatever earlier ones have added to them.
    if (IsExport(swf))
        UpdateLayout();
    else if (!EnsureLayout() && !swf)
        RebuildLayout();
    for (const auto& font : m_swfFonts)
        font->ForgetDefinitions();
    if (const bool asShapes = IsWrittenAsShapes(swf); asShapes || IsExportable(swf)) {
        for (CCharObj* letter : ChildrenOf<CCharObj>())
            PoseLetter(*letter, asShapes, IsExport(swf));
    }
    CSymbolObj::PrepareExport(swf);
    if (!IsExport(swf))
        return;
    if (GetKind() != TextKind::Static && !HasName() && GetVariableName().isEmpty())
        ReportWarning(IDS_FIELD_WITHOUT_NAME(GetDisplayText()));
    if (m_options.html && !IsHtmlEffective(swf))
        ReportWarning(IDS_HTML_NEEDS_VERSION_5(GetDisplayText()));
}

bool CTextObj::WriteDefinition(CSwf& swf, bool asSprite, int frame)
{
    // A static text without a letter to show has nothing to define, a border notwithstanding; its scripts still run.
    if (GetKind() == TextKind::Static && CountChildrenWithContent() == 0 && !HasScriptFor(&swf))
        return true;
    // The id is taken before any font that the text names is written; a field in a clip of its own lies two above it.
    const int taken = swf.NextCharacterId();
    const bool asShapes = IsWrittenAsShapes(&swf);
    if (asShapes || IsExportable(&swf)) {
        const std::vector<CSwfFont*> fonts = asShapes ? GetRunSwfFonts() : DefineFontsForText(swf, *this);
        for (size_t run = 0; asShapes && run < fonts.size(); ++run)
            fonts[run]->WriteDefinition(swf, true, GetEffectiveShapeQuality());
        LetterDefiner definer(swf, *this, asShapes);
        for (CCharObj* letter : GetLetters())
            definer.Define(*letter, *fonts[letter->GetFontRun()]);
        // Shapes make up a whole as the children of any group do.
        if (asShapes)
            return CSymbolObj::WriteDefinition(swf, asSprite, frame);
        if (!asSprite)
            return true;
    }

    const int id = WriteWholeText(swf, taken, *this);
    if (HasScriptFor(&swf)) {
        WriteScriptSprite(swf, id, taken);
        return true;
    }
    if (IsExport(&swf))
        CheckFieldVariable(*this, false);
    m_placeInfo.placementId = id;
    WriteExportLinkage(swf, id);
    return true;
}

// The field lies two above the id its own tag took, whichever definition it shares.
void CTextObj::WriteScriptSprite(CSwf& swf, int textId, int takenId)
{
    const CScriptEditBatch batch(this);
    const bool forwards = IsEditText() && ExposesNativeProperties(swf, *this);
    if (forwards)
        WriteWrapperClass(swf);
    FieldScripts scripts(*this, swf);
    WriteWrapperSprite(
        swf, {.characterId = textId,
              .matrix = CMatrix3::Translation(GetBoundsOffset().Negated()),
              .instanceName = kFieldInstanceName,
              .depth = takenId + 2,
              .frameCount = scripts.GetFrameCount(),
              .writeFrames = [&] { scripts.WriteFrames(); },
              .registerClass =
                  forwards ? std::function<void(int)>([&](int id) { RegisterWrapperClass(swf, id); }) : nullptr});
}

void CTextObj::RegisterWrapperClass(CSwf& swf, int spriteId)
{
    if (swf.GetVersion() >= kFirstScriptedFieldVersion)
        swf.ExportAutoNamed(spriteId, kTextWrapperClass);
}

bool CTextObj::NeedsVariableInit(const CSwf* swf) const
{
    return swf && swf->GetVersion() < kFirstScriptedFieldVersion && GetKind() != TextKind::Static &&
           !GetVariableName().isEmpty() && !GetDisplayText().isEmpty();
}

// From version 6 on, reading a variable that is not set yet would reach the debugging resolver, so it is set aside
// meanwhile.
void CTextObj::WriteVariableInit(CSwf& swf)
{
    const ActionBlock block(swf);
    swf.EmitDeleteGlobalResolve();
    FieldScripts(*this, swf).WriteVariableInit();
    swf.EmitInstallDebugResolve();
}

std::unique_ptr<CCharObj> CTextObj::DefineExtraLetter(CSwf& swf, QChar character)
{
    const DefinitionScope scope(swf, *this);
    const bool asShapes = IsWrittenAsShapes(&swf);
    CSwfFont& font = *swf.Keep(std::make_unique<CSwfFont>(GetSwfFontAt(0)->GetDescription(), IsEditText()));
    std::unique_ptr<CCharObj> letter;
    font.AddText(QStringView(&character, 1), true, false, [&](int position, CSwfGlyph* glyph) {
        letter = std::make_unique<CCharObj>(character, position, false, glyph, this);
    });
    PoseLetter(*letter, asShapes, IsExport(&swf));
    letter->PrepareExport(&swf);
    font.WriteDefinition(swf, asShapes, GetEffectiveShapeQuality());
    LetterDefiner(swf, *this, asShapes).Define(*letter, font);
    return letter;
}

void CTextObj::WriteFrame(CSwf& swf, const Placement& placement)
{
    if (IsExport(&swf))
        WarnDeviceFontTransform(&placement.matrix, &placement.color);
    CSymbolObj::WriteFrame(swf, placement);
}

void CTextObj::WarnDeviceFontTransform(const CMatrix3* placement, const CColorTransform* colorTransform) const
{
    if (!IsDeviceText() || !IsMessageShown(IDS_HIDEABLE_DEVICE_FONT.id))
        return;
    // The first of the placement, the text's own matrix and those of the objects around it that says something.
    const QString name = GetDisplayName();
    QStringList messages;
    if (placement)
        messages = DescribeDistortion(name, *placement);
    for (const CSymbolObj* object = this; object && messages.isEmpty(); object = object->GetParentSymbol())
        messages = DescribeDistortion(name, object->GetMatrix());
    if (colorTransform && (colorTransform->alphaMul != CColorTransform::kOne || colorTransform->alphaAdd != 0))
        messages << IDS_DEVICE_TEXT_WITH_ALPHA(name);
    if (!messages.isEmpty())
        WriteTraceOutput(messages.join(u'\n'));
}

void CTextObj::WritePlaceObject(CSwf& swf, PlaceObjectFields fields)
{
    // Nothing hides the text that is being typed.
    if (swf.GetPreviewMode() == PreviewMode::Stage && IsEditing() && fields.clipDepth == 0)
        fields.depth = kMaxDepth;

    CMatrix3 snapped;
    if (fields.matrix && IsPixelText()) {
        const CSymbolObj* parent = GetParentSymbol();
        const CMatrix3 outer = parent ? parent->GetSceneMatrix(false) : CMatrix3();
        const CMatrix3 toScene = fields.matrix->Concatenated(outer);
        if (!toScene.HasRotationOrSkew() && !outer.IsSingular()) {
            const CDoublePoint corner =
                toScene.TransformPoint(IsEditText() ? GetBounds().GetTopLeft() : CDoublePoint());
            snapped = *fields.matrix;
            snapped.Translate(
                outer.GetInverse().TransformVector((corner / kTwipsPerPixel).Round().Scaled(kTwipsPerPixel) - corner));
            fields.matrix = &snapped;
        }
    }
    CSymbolObj::WritePlaceObject(swf, fields);
}

} // namespace zanvo
