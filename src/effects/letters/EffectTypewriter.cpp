#include "effects/letters/EffectTypewriter.h"

#include "effects/EffectKinds.h"
#include "model/storage/ObjectStorage.h"
#include "platform/CodePage.h"
#include "text/TextObj.h"
#include "text/fonts/GlyphCache.h"

namespace zanvo {

constexpr int kTypewriterVersion = 2;
ZANVO_SERIAL_CLASS(CEffectTypewriter, kTypewriterVersion);

namespace {

ZANVO_TEXT(IDS_EFFECT_TYPE_TYPEWRITER, 8027, "Typewriter");
ZANVO_TEXT(IDS_EFFECT_TYPEWRITER, 7187, "Typewriter");

[[maybe_unused]] const bool kRegistered =
    RegisterEffectKind<CEffectTypewriter>(IDS_EFFECT_TYPE_TYPEWRITER, kAddTypewriter);

bool IsLineFeed(const CSymbolObj* element)
{
    const auto* letter = dynamic_cast<const CCharObj*>(element);
    return letter && letter->IsLineFeed();
}

bool IsCarriageReturn(const CSymbolObj* element)
{
    const auto* letter = dynamic_cast<const CCharObj*>(element);
    return letter && letter->IsCarriageReturn();
}

// Line breaks, and blanks at the end of a line, have no layout position of their own.
CDoublePoint GetPenBefore(const CTextObj& text, int index)
{
    const TextLayout& layout = text.GetLayout();
    const double along = layout.extents.at(index).start;
    const double baseline = layout.lines.at(layout.FindLine(index)).baseline;
    return IsVerticalFlow(text.GetEffectiveTextFlow()) ? CDoublePoint(baseline, along) : CDoublePoint(along, baseline);
}

CDoublePoint GetGlyphCentre(const CCharObj* letter)
{
    return letter && letter->GetGlyph() ? letter->GetGlyphBox().GetCenter() : CDoublePoint();
}

// Where the element stands now: a letter that the layout placed by its own translation, a blank or a line break
// where the layout has its character, moved as far as earlier effects have moved it.
CDoublePoint GetCurrentTranslation(const CTextObj& text, const CSymbolObj& element, double letterScale)
{
    const CDoublePoint current = element.GetPlaceInfo().accumulated.matrix.GetTranslation();
    const auto* letter = dynamic_cast<const CCharObj*>(&element);
    if (!letter || letter->HasVisibleGlyph())
        return current;
    const CDoublePoint home = GetPenBefore(text, letter->GetCharIndex()) + GetGlyphCentre(letter).Scaled(letterScale);
    return home + current - letter->GetPosition();
}

} // namespace

double TypewriterValues::GetElementCost(const CSymbolObj& element) const
{
    const auto* letter = dynamic_cast<const CCharObj*>(&element);
    if (letter && letter->IsCarriageReturn())
        return GetLineEndTime();
    if (letter && letter->IsLineFeed())
        return GetLineStartTime();
    return framesPerLetter;
}

// How far the typing has come at a frame.
struct CEffectTypewriter::Progress {
    CSymbolObj* last = nullptr;
    CSymbolObj* next = nullptr;
    double lastTime = 0;

    // The cursor waits after the last letter when all are typed, and at the end of a line until the line feed is.
    bool IsCursorAfter() const { return !next || IsLineFeed(next); }
    // A text that begins with a line feed has no letter before it: the cursor takes the line feed's place.
    CSymbolObj* GetReference() const { return IsCursorAfter() && last ? last : next; }
};

QString TypewriterValues::GetCursor() const
{
    // Fonts here have no code pages of their own: a code of one byte is read in the ANSI code page.
    const auto code = static_cast<char16_t>(cursorCharacter);
    return code <= 0xFF ? CharToString(AnsiCharToWide(code)) : CharToString(code);
}

void TypewriterValues::ListParameters(ParameterTable& table)
{
    table.AddUnpublished(u"framesPerLetter", framesPerLetter);
    table.AddUnpublished(u"blinkPeriod", blinkPeriod);
    table.AddUnpublished(u"lineStartBlinks", lineStartBlinks);
    table.AddUnpublished(u"lineEndBlinks", lineEndBlinks);
    table.AddUnpublished(u"cursorCharacter", cursorCharacter);
    table.AddUnpublished(u"showCursorWhileTyping", showCursorWhileTyping);
}

CEffectTypewriter::CEffectTypewriter(CZanvoObj* parent) : CTextEffectObj(parent) {}

CEffectTypewriter::~CEffectTypewriter() = default;

void CEffectTypewriter::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        SetDurationRaw(GetDuration());
    else
        m_values = {};
    CTextEffectObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    const int version = ar.Version(kTypewriterVersion);
    if (version == 0)
        return;
    if (version == 1)
        SerializeInts(ar, m_values.framesPerLetter, m_values.blinkPeriod);
    else
        SerializeFields(ar, m_values.framesPerLetter, m_values.blinkPeriod);
    SerializeFields(ar, m_values.lineStartBlinks, m_values.lineEndBlinks, m_values.cursorCharacter);
    if (version >= 2)
        ar.Int(m_values.showCursorWhileTyping);
}

int CEffectTypewriter::GetTypeNameId() const
{
    return IDS_EFFECT_TYPE_TYPEWRITER.id;
}

int CEffectTypewriter::GetDisplayNameId() const
{
    return IDS_EFFECT_TYPEWRITER.id;
}

int CEffectTypewriter::GetDuration() const
{
    const CSymbolObj* target = GetTarget();
    const auto* text = dynamic_cast<const CTextObj*>(target);
    int elements = text ? text->GetLetterCount() : target ? target->GetChildCount() : 0;
    if (elements == 0 && target && (target->IsGraphicObj() || target->IsButtonObj() || target->IsTimelineObj()))
        elements = 1;
    const int carriageReturns = text ? text->GetCarriageReturnCount() : 0;
    const int lineFeeds = text ? text->GetLineFeedCount() : 0;
    const double time = m_values.GetLineStartTime() * (lineFeeds + 1) +
                        m_values.GetLineEndTime() * (carriageReturns + 1) +
                        (elements - lineFeeds - carriageReturns) * m_values.framesPerLetter;
    return std::clamp(CeilToInt(time), 1, kMaxFrame);
}

void CEffectTypewriter::AddPages(EffectPageList& pages) const
{
    pages.push_back(EffectPageId::Typewriter);
    CTextEffectObj::AddPages(pages);
}

bool CEffectTypewriter::ApplyPage(EffectPageData& page)
{
    if (auto* values = page.As<TypewriterValues>()) {
        values->lineStartBlinks = std::max(values->lineStartBlinks, 0);
        values->lineEndBlinks = std::max(values->lineEndBlinks, 0);
        for (const auto time : {&TypewriterValues::framesPerLetter, &TypewriterValues::blinkPeriod}) {
            if (IsAlmostEqual(values->*time, m_values.*time))
                values->*time = m_values.*time;
        }
    }
    return CTextEffectObj::ApplyPage(page);
}

std::optional<QFont> CEffectTypewriter::GetCursorFont() const
{
    auto* text = dynamic_cast<CTextObj*>(GetTarget());
    return text ? std::optional(text->CreateRunFont(0, false)) : std::nullopt;
}

void CEffectTypewriter::BeginEffect(CSwf* swf, bool continuing)
{
    if (!swf || !GetTarget())
        return;
    CTextEffectObj::BeginEffect(swf, continuing);
    GetTarget()->RemoveFromFrame(*swf);
    auto* text = dynamic_cast<CTextObj*>(GetTarget());
    const bool hasCursor = text && text->HasChildren() && IsComplex() && m_values.HasCursor();
    m_cursor = hasCursor ? text->DefineExtraLetter(*swf, m_values.GetCursor().front()) : nullptr;
}

CEffectTypewriter::Progress CEffectTypewriter::GetProgress(int frame) const
{
    // With no blinks at the end and several letters to a frame, the last of them would otherwise never be typed.
    const bool finished = frame >= GetDuration() - 1;
    Progress progress;
    double time = m_values.GetLineStartTime();
    for (CSymbolObj* element : GetTarget()->Symbols().Reversed()) {
        if (time > frame && !finished) {
            progress.next = element;
            break;
        }
        progress = {.last = element, .lastTime = time};
        time += m_values.GetElementCost(*element);
    }
    return progress;
}

bool CEffectTypewriter::IsCursorShown(const Progress& progress, int frame) const
{
    const bool blinking =
        !progress.last || !progress.next || IsLineFeed(progress.last) || IsCarriageReturn(progress.last);
    if (!blinking || !m_values.Blinks())
        return m_values.showCursorWhileTyping;
    const bool odd = std::fmod(std::trunc((frame - progress.lastTime) / m_values.blinkPeriod), 2) != 0;
    // Waiting after the last letter of a line, it has just been shown while typing.
    return progress.next && progress.IsCursorAfter() ? odd : !odd;
}

// The cursor stands on the pen of its reference letter, before or after it: the centres of the two glyphs' boxes
// give the way from the letter's place to the cursor's.
Placement CEffectTypewriter::GetCursorPlacement(const Progress& progress) const
{
    const auto& text = static_cast<const CTextObj&>(*GetTarget());
    const bool after = progress.IsCursorAfter();
    const CSymbolObj& reference = *progress.GetReference();
    const auto* letter = dynamic_cast<const CCharObj*>(&reference);
    const bool deviceText = text.IsDeviceText();
    const double scale = deviceText ? 1 : GlyphScale(text.GetShownContent().fonts[0].style.size);
    const double advanceUnit = deviceText ? kTwipsPerPixel : 1;

    CDoublePoint referenceCentre = GetGlyphCentre(letter);
    if (text.GetEffectiveTextFlow() == kFlowRightToLeft) {
        if (after || !letter || !letter->GetGlyph())
            referenceCentre += m_cursor->GetGlyphAdvance().Scaled(advanceUnit);
    } else if (after && letter) {
        referenceCentre -= letter->GetGlyphAdvance().Scaled(advanceUnit);
    }
    // Every letter, written as a shape or as text, has its origin at the centre of its glyph's box: across as
    // well as along the line the cursor stands off its reference letter by the difference of the two centres.
    const CDoublePoint position = GetCurrentTranslation(text, reference, scale) +
                                  (GetGlyphCentre(m_cursor.get()) - referenceCentre).Scaled(scale);

    Placement cursor{m_cursor->GetMatrix(), m_cursor->GetColorTransform()};
    cursor.matrix.SetTranslation(position);
    return cursor.Within({.color = reference.GetPlaceInfo().accumulated.color});
}

bool CEffectTypewriter::RenderFrame(CSwf& swf, int index, const Placement& placement)
{
    CSymbolObj* target = GetTarget();
    if (!target)
        return true;
    const bool isLastFrame = index >= GetDuration() - 1;
    if (!IsComplex()) {
        if (index >= m_values.GetLineStartTime() || isLastFrame)
            target->WritePlacement(swf, target->GetPlaceInfo().flattenedOwn.Within(placement), true);
        return true;
    }
    const Progress progress = GetProgress(index);
    for (CSymbolObj* element : target->Symbols().Reversed()) {
        if (element == progress.next)
            break;
        if (element->HasContent())
            target->WriteElement(swf, *element, element->GetPlaceInfo().accumulated, placement);
    }
    if (!m_cursor || !target->HasChildren() || isLastFrame)
        return true;
    if (IsCursorShown(progress, index))
        target->WriteElement(swf, *m_cursor, GetCursorPlacement(progress), placement);
    else
        m_cursor->RemoveFromFrame(swf);
    return true;
}

void CEffectTypewriter::RemoveTarget(CSwf& swf)
{
    CTextEffectObj::RemoveTarget(swf);
    if (m_cursor)
        m_cursor->RemoveFromFrame(swf);
}

void CEffectTypewriter::EndEffect(CSwf& swf)
{
    CTextEffectObj::EndEffect(swf);
    if (const std::unique_ptr<CCharObj> cursor = std::move(m_cursor))
        cursor->RemoveFromFrame(swf);
}

} // namespace zanvo
