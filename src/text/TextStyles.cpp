/*
 * Reads and changes the styles of a range of a text, and settles which font a run is shown in.
 * Getters ask the runs or paragraphs of the content for a common value and return a marker if they
 * differ. Setters change the content and invalidate the layout, and those that set a face then
 * call ResolveFaces, which replaces faces that are not installed and records whether a generic one
 * is used. The layout getters at the end give what is shown, which for fields and device texts can
 * differ from what is stored.
 */
#include "model/DocObj.h"
#include "platform/InstalledFonts.h"
#include "player/text/DeviceFont.h"
#include "text/TextObj.h"

namespace zanvo {

namespace {

constexpr double kHundredth = 0.01;

// Compares the first paragraph of the range with the others, up to and including the last, and
// gives nothing if one differs.
template <class T>
std::optional<T> CommonValue(const TextContent& content, TextRange range, T ParagraphStyle::*field)
{
    const auto [first, last] = content.GetParagraphRange(range);
    const T value = content.GetParagraphs()[first].*field;
    for (int paragraph = first + 1; paragraph <= last; ++paragraph) {
        if (content.GetParagraphs()[paragraph].*field != value)
            return std::nullopt;
    }
    return value;
}

int AsSwitch(std::optional<bool> value)
{
    return value ? int(*value) : kMixedStyle;
}

bool IsSameFace(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// While a static text is being edited this is the selection; otherwise it is the whole text. A
// caret without a selection is kept for writing, but for reading it is widened to one character.
TextRange CTextObj::GetSelectionRange(bool forWriting) const
{
    if (!IsEditing() || IsEditText())
        return {0, GetLength()};
    TextRange range = GetSelectedRange();
    if (forWriting || !range.IsEmpty())
        return range;
    // The caret takes the character before it, but at the start of a paragraph the one after it,
    // whose paragraph it is in. With paragraphs starting at 0 and 4, caret 6 reads {5, 6} and
    // caret 4 reads {4, 5}. At the end of the text it falls back to the one before, and an empty
    // text keeps {0, 0}.
    const bool startsParagraph = std::ranges::binary_search(m_content.GetParagraphStarts(), range.start);
    if (startsParagraph && range.end < GetLength())
        ++range.end;
    else if (range.start > 0)
        --range.start;
    return range;
}

FontType CTextObj::GetFontTypeInRange(TextRange range) const
{
    return m_content.fonts.Common(range, &CFontStyleCore::type).value_or(kMixedFontType);
}

int CTextObj::GetFontSizeInRange(TextRange range) const
{
    return m_content.fonts.Common(range, &CFontStyleCore::size).value_or(kMixedStyle);
}

int CTextObj::GetBoldInRange(TextRange range) const
{
    // With html on, the runs are not asked: the answer is 0 whatever they hold, and never the
    // marker for mixed. Italic works the same way.
    return m_options.html ? 0 : AsSwitch(m_content.fonts.Common(range, &CFontStyleCore::bold));
}

int CTextObj::GetItalicInRange(TextRange range) const
{
    return m_options.html ? 0 : AsSwitch(m_content.fonts.Common(range, &CFontStyleCore::italic));
}

QString CTextObj::GetFontNameInRange(TextRange range) const
{
    // Faces that differ only in letter case count as one here. Several faces give an empty string,
    // which callers must not take for a name.
    return m_content.fonts.Common(range, &CFontStyleCore::face, IsSameFace).value_or(QString());
}

double CTextObj::GetCharSpacingInRange(TextRange range) const
{
    return m_content.kerning.Common(range, &Kerning::spacing).value_or(kMixedSpacing);
}

int CTextObj::GetAutoKernInRange(TextRange range) const
{
    return AsSwitch(m_content.kerning.Common(range, &Kerning::autoKern));
}

CColor CTextObj::GetColorInRange(TextRange range) const
{
    return m_content.colors.Common(range, std::identity()).value_or(CColor::Undefined());
}

double CTextObj::GetLineSpacingInRange(TextRange range) const
{
    return CommonValue(m_content, range, &ParagraphStyle::lineSpacing).value_or(kMixedSpacing);
}

// A field has no hanging indent, so a negative one reads as none where several paragraphs are read. A range within
// the first paragraph reads what it holds.
int CTextObj::GetIndentTwipsInRange(TextRange range) const
{
    const std::vector<ParagraphStyle>& paragraphs = m_content.GetParagraphs();
    const auto [first, last] = m_content.GetParagraphRange(range);
    // Paragraphs count from 0, so a last one of 0 means that the range lies within the first.
    if (last == 0)
        return paragraphs.front().indent;
    const auto read = [&](int paragraph) {
        return IsEditText() ? std::max(paragraphs[paragraph].indent, 0) : paragraphs[paragraph].indent;
    };
    for (int paragraph = first + 1; paragraph <= last; ++paragraph) {
        if (read(paragraph) != read(first))
            return kMixedIndent;
    }
    return read(first);
}

double CTextObj::GetIndentInRange(TextRange range) const
{
    const int twips = GetIndentTwipsInRange(range);
    // The marker is in twips and has to be exchanged for the one in pixels. Scaled like an indent,
    // it would look like an ordinary value.
    return twips == kMixedIndent ? kMixedSpacing : twips * kPixelsPerTwip;
}

TextAlignment CTextObj::GetAlignmentInRange(TextRange range) const
{
    return CommonValue(m_content, range, &ParagraphStyle::alignment).value_or(kMixedAlignment);
}

// The layout is dropped only if a run really changed, so setting the same value again costs no new
// layout. Callers name the style type, because a lambda cannot be deduced as std::function.
template <class Style>
void CTextObj::ChangeRuns(RunList<Style>& runs, TextRange range, const std::function<void(Style&)>& change)
{
    if (runs.Change(range, change))
        InvalidateLayout();
}

void CTextObj::SetFontTypeInRange(TextRange range, FontType type)
{
    ChangeRuns<CFontStyleCore>(m_content.fonts, range, [=](auto& style) { style.type = type; });
}

void CTextObj::SetFontSizeInRange(TextRange range, int size)
{
    // Sizes below 1 are raised to 1, so 0 and negative sizes from a script never reach a run.
    ChangeRuns<CFontStyleCore>(m_content.fonts, range, [=](auto& style) { style.size = std::max(size, 1); });
}

void CTextObj::SetBoldInRange(TextRange range, bool bold)
{
    ChangeRuns<CFontStyleCore>(m_content.fonts, range, [=](auto& style) { style.bold = bold; });
}

void CTextObj::SetItalicInRange(TextRange range, bool italic)
{
    ChangeRuns<CFontStyleCore>(m_content.fonts, range, [=](auto& style) { style.italic = italic; });
}

void CTextObj::SetFontNameInRange(TextRange range, const QString& face)
{
    // A run whose face differs only in letter case still takes the new spelling.
    const auto sameFace = [](const CFontStyleCore& a, const CFontStyleCore& b) { return a.face == b.face; };
    // Goes past ChangeRuns, because it needs its own comparison of styles. The result is not used,
    // so the layout is dropped even if nothing changed.
    m_content.fonts.Change(
        range, [&](auto& style) { style.face = face.left(CFontStyleCore::kMaxFaceLength); }, sameFace);
    ResolveFaces(GetDocObj());
    InvalidateLayout();
}

void CTextObj::SetFontStyleInRange(TextRange range, const CFontStyleCore& wanted)
{
    ChangeRuns<CFontStyleCore>(m_content.fonts, range, [&](auto& style) { style = wanted; });
    // The new style may bring a face that is not installed, so this has to follow the change.
    ResolveFaces(GetDocObj());
}

void CTextObj::SetCharSpacingInRange(TextRange range, double spacing)
{
    // Rounded to hundredths: 1.237 becomes 124 and is stored as 1.24.
    const double rounded = RoundToInt(spacing * 100) * kHundredth;
    ChangeRuns<Kerning>(m_content.kerning, range, [=](auto& style) { style.spacing = rounded; });
}

void CTextObj::SetAutoKernInRange(TextRange range, bool autoKern)
{
    ChangeRuns<Kerning>(m_content.kerning, range, [=](auto& style) { style.autoKern = autoKern; });
}

void CTextObj::SetKernStyleInRange(TextRange range, const Kerning& kerning)
{
    ChangeRuns<Kerning>(m_content.kerning, range, [&](auto& style) { style = kerning; });
}

void CTextObj::SetColorInRange(TextRange range, const CColor& color)
{
    ChangeRuns<CColor>(m_content.colors, range, [&](auto& style) { style = color; });
}

template <class T>
void CTextObj::ChangeParagraphs(TextRange range, T ParagraphStyle::*field, T value)
{
    const auto [first, last] = m_content.GetParagraphRange(range);
    for (int paragraph = first; paragraph <= last; ++paragraph) {
        // std::exchange stores the new value and hands back the old one, so one step both sets the
        // paragraph and tells whether it changed.
        if (std::exchange(m_content.EditParagraph(paragraph).*field, value) != value)
            InvalidateLayout();
    }
}

void CTextObj::SetLineSpacingInRange(TextRange range, double spacing)
{
    // A value that is not finite must not get in: it could be saved, but CheckValues would refuse
    // it on loading.
    if (spacing != kMixedSpacing && std::isfinite(spacing))
        ChangeParagraphs(range, &ParagraphStyle::lineSpacing, spacing);
}

void CTextObj::SetIndentInRange(TextRange range, double pixels)
{
    const int limit = m_options.boxWidth;
    // The indent is held within the width of the box on either side. In a box of 2000 twips, an
    // indent of 3000 is stored as 2000 and one of -3000 as -2000.
    if (pixels != kMixedSpacing)
        ChangeParagraphs(range, &ParagraphStyle::indent,
                         std::clamp(RoundToInt(pixels * kTwipsPerPixel), -limit, limit));
}

void CTextObj::SetAlignmentInRange(TextRange range, TextAlignment alignment)
{
    // The marker can come back from a getter that found several alignments. It is not an alignment
    // to store.
    if (alignment != kMixedAlignment)
        ChangeParagraphs(range, &ParagraphStyle::alignment, alignment);
}

QFont CTextObj::CreateRunFont(int run, bool resolveFace, CDocObj* reportTo)
{
    // This refers to the stored run itself, so it must not be read after ChangeRun has replaced
    // the face below.
    const QString& own = m_content.fonts[run].style.face;
    QString face = MapDeviceFontName(own);
    // A generic name stands for whatever the player picks; there is no face of its own to resolve.
    if (face != own)
        resolveFace = false;
    // The vertical form of a face, where the system has one, keeps ideographs upright in a column.
    constexpr QChar kVerticalMark = u'@';
    if (IsVerticalFlow(GetEffectiveTextFlow()) && !face.startsWith(kVerticalMark) &&
        IsFontInstalled(kVerticalMark + face)) {
        face.prepend(kVerticalMark);
        resolveFace = false;
    }
    if (resolveFace) {
        // Bitmaps give no outlines to draw or export, so the default face stands in for such a face.
        const QString used = IsBitmapOnlyFont(face)  ? QString()
                             : IsFontInstalled(face) ? face
                                                     : FindSubstituteFont(face).left(CFontStyleCore::kMaxFaceLength);
        const QString replacement = used.isEmpty() ? GetDefaultFontName() : used;
        if (reportTo && !IsSameFace(replacement, own))
            reportTo->GetChangeReport().AddFontSubstitution(own, replacement);
        // Stores the default face and starts again with it, so that it is mapped and resolved like
        // any other. This happens once at most: in the second round an empty result gives a
        // replacement equal to the run's face.
        if (used.isEmpty() && !IsSameFace(replacement, own)) {
            m_content.fonts.ChangeRun(run, [&](CFontStyleCore& style) { style.face = replacement; });
            return CreateRunFont(run, resolveFace, reportTo);
        }
        if (!used.isEmpty()) {
            // The face found is stored in the run and not only used for this font, so the next
            // call finds it installed.
            m_content.fonts.ChangeRun(run, [&](CFontStyleCore& style) { style.face = used; });
            face = used;
        }
    }
    QFont font(face);
    const int size = GetSelectionFontSize();
    // Letters of several sizes take the run's own.
    font.setPixelSize(std::max(size > 0 ? size : m_content.fonts[run].style.size, 1));
    // Only a clear 1 counts, so a text that is partly bold gets a font that is not bold.
    font.setBold(GetSelectionBold() == 1);
    font.setItalic(GetSelectionItalic() == 1);
    font.setStyleStrategy(QFont::PreferQuality);
    return font;
}

void CTextObj::ResolveFaces(CDocObj* movie)
{
    // One generic face among the runs is enough to set the option.
    bool generic = false;
    for (int run = 0; run < m_content.fonts.GetCount(); ++run) {
        const QString& face = m_content.fonts[run].style.face;
        if (MapDeviceFontName(face) != face)
            generic = true;
        else if (!IsFontInstalled(face))
            CreateRunFont(run, true, movie);
    }
    // Whether the text is shown in a device font follows from all its runs, so that a text whose generic face has been
    // replaced by an installed one is embedded again.
    SetOption(&TextOptions::genericDeviceFace, generic);
}

double CTextObj::GetLayoutCharSpacing(TextRange range) const
{
    // A field keeps its stored spacing but is laid out without it. Auto kerning is treated alike,
    // and is also off where the range is mixed.
    return IsEditText() ? 0.0 : GetCharSpacingInRange(range);
}

bool CTextObj::GetLayoutAutoKern(TextRange range) const
{
    return !IsEditText() && GetAutoKernInRange(range) == 1;
}

FontType CTextObj::GetLayoutFontType(int run) const
{
    return IsDeviceText() ? kVectorFont : GetRunFontType(run);
}

double CTextObj::GetHangingIndent(int paragraph) const
{
    // Only a negative indent hangs: -100 twips gives the pixels of 100 twips, while 100 gives 0.
    // The call to at() throws if there is no such paragraph.
    return IsEditText() ? 0 : std::max(-double(m_content.GetParagraphs().at(paragraph).indent), 0.0) / kTwipsPerPixel;
}

double CTextObj::GetStageIndent() const
{
    const double indent = GetSelectionIndentPixels();
    // The marker is passed on unscaled, so that callers can still recognise it.
    return indent == kMixedSpacing ? indent : indent * GetMatrix().GetScale().x;
}

void CTextObj::SetStageIndent(double pixels)
{
    // Reverses GetStageIndent: at a scale of 2, 30 pixels on the stage are stored as 15. With a
    // scale of almost 0 there is nothing sensible to divide by, and the indent stays.
    if (const double scale = GetMatrix().GetScale().x; !IsAlmostZero(scale) && pixels != kMixedSpacing)
        SetSelectionIndent(pixels / scale);
}

CColor CTextObj::GetDisplayColor(int index, bool forExport) const
{
    constexpr int kOpaque = 255;
    // The outline colour stands in only on screen. An export gets the colour of the character even
    // while the text is shown as an outline.
    if (!forExport && IsOutlineOnly())
        return {GetOutlineColor(), kOpaque};
    const CColor& color = GetShownContent().colors.At(index);
    // A device text drops the stored alpha: a colour with alpha 128 comes out with 255.
    return IsDeviceText() ? CColor(color.GetColorRef(), kOpaque) : color;
}

} // namespace zanvo
