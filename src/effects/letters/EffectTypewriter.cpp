#include "effects/letters/EffectTypewriter.h"

#include "effects/EffectKinds.h"
#include "model/storage/ObjectStorage.h"
#include "platform/CodePage.h"
#include "text/TextObj.h"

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

double GetTypingTime(const TypewriterValues& values, QStringView characters)
{
    const qsizetype lineStarts = characters.count(u'\n');
    const qsizetype lineEnds = characters.count(u'\r');
    return lineStarts * values.GetLineStartTime() + lineEnds * values.GetLineEndTime() +
           (characters.size() - lineStarts - lineEnds) * values.framesPerLetter;
}

CDoublePoint GetAdvance(const CTextObj& text, const CCharObj& letter)
{
    return letter.GetGlyphAdvance().Scaled(text.IsDeviceText() ? kTwipsPerPixel : text.GetLetterScale(letter));
}

// Line breaks, and blanks at the end of a line, have no layout position of their own.
CDoublePoint GetPenBefore(const CTextObj& text, int index)
{
    const TextLayout& layout = text.GetLayout();
    const double along = layout.extents.at(index).start;
    const double baseline = layout.lines.at(layout.FindLine(index)).baseline;
    return IsVerticalFlow(text.GetEffectiveTextFlow()) ? CDoublePoint(baseline, along) : CDoublePoint(along, baseline);
}

} // namespace

// How far the typing has come at a frame.
struct CEffectTypewriter::Progress {
    CSymbolObj* last = nullptr;
    CSymbolObj* next = nullptr;
    double lastTime = 0;

    // The cursor waits at the end of the line until the line feed is typed. A text that begins with one has no line
    // yet.
    bool IsCursorAfterLast() const { return last && (!next || IsLineFeed(next)); }
};

QChar TypewriterValues::GetCursor() const
{
    const auto code = static_cast<char16_t>(cursorCharacter);
    return code <= 0xFF ? AnsiCharToWide(code) : code;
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

// A text counts its characters: its letters are not there while it is being stored, loaded or compared.
int CEffectTypewriter::GetDuration() const
{
    double time = m_values.GetLineStartTime() + m_values.GetLineEndTime();
    if (const auto* text = dynamic_cast<const CTextObj*>(GetTarget()))
        time += GetTypingTime(m_values, text->GetDisplayText());
    else if (const CSymbolObj* target = GetTarget())
        time += std::max(target->GetChildCount(), 1) * m_values.framesPerLetter;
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
    m_cursor = hasCursor ? text->DefineExtraLetter(*swf, m_values.GetCursor()) : nullptr;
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
        time += GetTarget()->IsTextObj() ? GetTypingTime(m_values, element->GetName()) : m_values.framesPerLetter;
    }
    return progress;
}

bool CEffectTypewriter::IsCursorShown(const Progress& progress, int frame) const
{
    const bool waits = !progress.last || !progress.next || IsLineFeed(progress.last) || IsCarriageReturn(progress.last);
    if (!waits || !m_values.Blinks())
        return m_values.showCursorWhileTyping;
    const bool evenPhase = std::fmod(std::trunc((frame - progress.lastTime) / m_values.blinkPeriod), 2) == 0;
    return evenPhase != (progress.next && progress.IsCursorAfterLast());
}

Placement CEffectTypewriter::GetCursorPlacement(const Progress& progress) const
{
    const auto& text = static_cast<const CTextObj&>(*GetTarget());
    const bool after = progress.IsCursorAfterLast();
    const auto& letter = static_cast<const CCharObj&>(after ? *progress.last : *progress.next);
    const bool leftwards = text.GetEffectiveTextFlow() == kFlowRightToLeft;
    CDoublePoint pen = letter.GetLayoutPosition();
    if (!letter.HasContent())
        pen = GetPenBefore(text, letter.GetCharIndex() + (after ? 1 : 0));
    else if (after && !leftwards)
        pen += GetAdvance(text, letter);
    if (leftwards && (after || !letter.HasContent()))
        pen -= GetAdvance(text, *m_cursor);

    // An earlier effect may have moved the letter.
    const Placement& current = letter.GetPlaceInfo().accumulated;
    pen += current.matrix.GetTranslation() - letter.GetPosition();
    Placement cursor{m_cursor->GetMatrix(), m_cursor->GetColorTransform()};
    cursor.matrix.Translate(pen);
    return cursor.Within({.color = current.color});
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
    if (!m_cursor || isLastFrame)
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
