/*
 * Turns the characters of a text into letter objects with glyphs, and brings their positions up to
 * date on demand. A change merely marks the layout as stale; getters that need letters or
 * positions call EnsureLayout, which builds the letters again if the text changed and then has
 * LayOutText place them. m_inLayout is set during both steps, so that such getters can be used
 * from within a layout without starting another. The letters point at glyphs of the SWF fonts, so
 * both are dropped and rebuilt together. Device text has a second layout for the zoom of the
 * stage, kept apart from the ordinary one.
 */
#include "model/DocObj.h"
#include "text/TextObj.h"
#include "text/fonts/SwfFont.h"

#include <QScopedValueRollback>

#include <ranges>

namespace zanvo {

namespace {

// Whether the font is a device font comes from the text and not from the style, so it is the same
// for every run. The flow is the effective one, which for a field is left to right whatever its
// options say.
FontDescription DescribeFont(const CTextObj& text, const CFontStyleCore& style)
{
    return {.face = style.face,
            .size = style.size,
            .bold = style.bold,
            .italic = style.italic,
            .vertical = IsVerticalFlow(text.GetEffectiveTextFlow()),
            .device = text.IsDeviceText(),
            .type = style.type};
}

bool ServesStyle(const CSwfFont& font, const CFontStyleCore& style)
{
    // A device font is matched as kVectorFont, whatever type the style names. If a pixel type is
    // on either side, type and size must both agree. Otherwise the size is not compared, so runs
    // of 12 and 36 in the same face and style can share one font.
    const FontType type = font.IsDevice() ? kVectorFont : style.type;
    const bool sameKind = IsPixelFontType(type) || IsPixelFontType(font.GetFontType())
                              ? font.GetFontType() == type && font.GetSize() == style.size
                              : IsFlashFontType(font.GetFontType()) == IsFlashFontType(type);
    return sameKind && font.IsBold() == style.bold && font.IsItalic() == style.italic &&
           font.GetDescription().face.compare(style.face, Qt::CaseInsensitive) == 0;
}

// Makes the letters of a text, out of its old ones as long as they last: a keystroke rebuilds them all.
class LetterMaker {
public:
    // Takes ownership of the old letters; those still unused at the end are destroyed with the
    // maker.
    LetterMaker(CTextObj& text, CZanvoObj::ChildList spare) : m_text(text), m_spare(std::move(spare)) {}

    // The letters of the pieces of a text are kept in the order of the text, whatever order they are made in.
    void SetPieceCount(size_t count) { m_pieces.resize(count); }
    // The piece must be below the count given to SetPieceCount; nothing here checks it.
    void SelectPiece(size_t piece) { m_piece = piece; }

    // The item lies within one font run.
    void Add(const TextItem& item, int run, CSwfFont& font)
    {
        const QString& text = m_text.GetShownContent().GetText();
        if (!item.needsShaping) {
            font.AddText(QStringView(text).sliced(item.start, item.end - item.start), true, false,
                         [&](int position, CSwfGlyph* glyph) {
                             // The font counts from the start of the slice, the letter from the
                             // start of the text: in an item from 5 to 9, position 2 is character
                             // 7 and the letter covers 7 to 8.
                             const int index = item.start + position;
                             AddLetter({index, index + 1}, item.level, run, glyph);
                         });
            return;
        }
        CGlyphCache& cache = font.GetCache();
        const std::vector<ShapedGlyph> glyphs = cache.GetShaper().Shape(text, item);
        const auto coreOf = [&](const ShapedGlyph& glyph) -> const CGlyphCore& {
            // The key has the glyph index above the low 16 bits and the first UTF-16 unit of the
            // glyph's characters in them: index 5 for "A" (65) gives 5 * 65536 + 65 = 327745.
            return cache.GetGlyph(glyph.index << 16 | text[glyph.start].unicode(), glyph.face);
        };
        // A run from right to left gives the font its glyphs as they are shown, too.
        if (item.level % 2 == 1) {
            // An odd level runs from right to left. This pass is for the order in the font alone
            // and drops the glyphs it gets; the loop below makes the letters, in the order that
            // Shape returned.
            for (const ShapedGlyph& glyph : glyphs | std::views::reverse)
                font.AddGlyph(coreOf(glyph));
        }
        // A shaped glyph may stand for several characters, so its letter takes the whole range
        // from start to end, and with it the advance and offset that the shaper chose.
        for (const ShapedGlyph& glyph : glyphs) {
            AddLetter({glyph.start, glyph.end}, item.level, run, font.AddGlyph(coreOf(glyph)))
                .SetShaping({glyph.advance, glyph.offset});
        }
    }

    CZanvoObj::ChildList TakeLetters()
    {
        // Joins the pieces in text order and then turns the list round, because a text keeps its
        // first character as the last child: the pieces "ab" and "c" become c, b, a. The pieces
        // are left moved-from, so this is the last call on a maker.
        CZanvoObj::ChildList letters;
        for (CZanvoObj::ChildList& piece : m_pieces)
            std::ranges::move(piece, std::back_inserter(letters));
        std::ranges::reverse(letters);
        return letters;
    }

private:
    CCharObj& AddLetter(TextRange range, int level, int run, CSwfGlyph* glyph)
    {
        // An empty stock is given one new letter, so that new and old letters take the same path
        // below. Old letters are taken from the back, where the first character was.
        if (m_spare.empty())
            m_spare.push_back(std::make_unique<CCharObj>(QString(), 0, false, nullptr, &m_text));
        auto& letter = static_cast<CCharObj&>(*m_pieces[m_piece].emplace_back(std::move(m_spare.back())));
        m_spare.pop_back();
        letter.Reassign(m_text.GetShownContent().GetText().sliced(range.start, range.Length()), range.start, level,
                        glyph);
        letter.SetFontRun(run);
        return letter;
    }

    CTextObj& m_text;
    CZanvoObj::ChildList m_spare;
    // There is one piece from the start, so a field can add its letters without setting a count.
    std::vector<CZanvoObj::ChildList> m_pieces{1};
    size_t m_piece = 0;
};

} // namespace

CSwfFont* CTextObj::GetRunSwfFont(const CFontStyleCore& style) const
{
    // The first match wins, in the order in which the fonts were made. The vector holds pointers,
    // so a font's address stays valid when more fonts are added.
    const auto font = std::ranges::find_if(m_swfFonts, [&](const auto& own) { return ServesStyle(*own, style); });
    return font == m_swfFonts.end() ? nullptr : font->get();
}

CSwfFont* CTextObj::GetSwfFontAt(int index) const
{
    // The fonts are made along with the letters, so a stale layout has to be rebuilt before the
    // search.
    EnsureLayout();
    return GetRunSwfFont(GetShownContent().fonts.At(index));
}

std::vector<CSwfFont*> CTextObj::GetRunSwfFonts() const
{
    EnsureLayout();
    if (IsEditText()) {
        if (!IsDeviceText())
            m_swfFonts.front()->AddText(GetEmbedCharacterSet());
        return {m_swfFonts.front().get()};
    }
    // One entry for each run, in run order; runs that share a font give the same pointer more than
    // once.
    std::vector<CSwfFont*> fonts;
    for (const CFontStyle& run : GetShownContent().fonts.Runs())
        fonts.push_back(GetRunSwfFont(run.style));
    return fonts;
}

CSwfFont* CTextObj::GetRunSwfFont(const CFontStyleCore& style, bool create)
{
    if (CSwfFont* font = std::as_const(*this).GetRunSwfFont(style); font || !create)
        return font;
    return m_swfFonts.emplace_back(std::make_unique<CSwfFont>(DescribeFont(*this, style), IsEditText())).get();
}

const FontMetrics& CTextObj::GetRunFontMetrics(int run) const
{
    // Goes straight to the glyph cache, so it needs neither the SWF fonts nor a finished layout
    // and can be used while one is being made.
    return CGlyphCache::Find(DescribeFont(*this, m_content.fonts[run].style)).GetMetrics();
}

double CTextObj::GetLetterScale(const CCharObj& letter) const
{
    // A field has all its letters in the font of run 0, so the size comes from that run, whatever
    // run the letter names.
    return IsDeviceText() ? 1 : GlyphScale(GetShownContent().fonts[IsEditText() ? 0 : letter.GetFontRun()].style.size);
}

void CTextObj::BuildLetters()
{
    const TextContent& content = GetShownContent();
    // The old letters must be taken out before ClearSwfFonts, which would destroy them and leave
    // none to reuse. Until they are reassigned they still point at glyphs of the old fonts.
    LetterMaker maker(*this, StoreChildren({}));
    ClearSwfFonts();
    // Making the fonts in run order, before any glyph is added, puts the font of run 0 at the
    // front, which the code for fields relies on.
    for (const CFontStyle& run : content.fonts.Runs())
        GetRunSwfFont(run.style, true);

    // The player shows a field in its first font, one glyph for each character.
    if (IsEditText()) {
        maker.Add({.end = content.GetLength()}, 0, *m_swfFonts.front());
    } else {
        // Each item is cut where a font run ends.
        std::vector<std::pair<TextItem, int>> pieces;
        // Run and runEnd only move forward, which needs the items in text order and runs that
        // cover the whole text. An item from 0 to 10 over runs of 4 and 6 characters becomes 0 to
        // 4 in run 0 and 4 to 10 in run 1.
        int run = 0;
        int runEnd = content.fonts[0].length;
        for (TextItem item : ItemizeText(content.GetText(), m_options.flow == kFlowRightToLeft)) {
            for (const int end = item.end; item.start < end; item.start = item.end) {
                // A loop, because an item may start several runs further on, and a run of no
                // length has to be passed over.
                while (runEnd <= item.start)
                    runEnd += content.fonts[++run].length;
                item.end = std::min(end, runEnd);
                pieces.emplace_back(item, run);
            }
        }
        // The fonts gain their glyphs in the order in which the pieces are shown.
        std::vector<int> levels;
        for (const auto& [item, pieceRun] : pieces)
            levels.push_back(item.level);
        maker.SetPieceCount(pieces.size());
        // The order says when a piece is made, and SelectPiece where its letters go. With an order
        // of 0, 2, 1 the font gets the glyphs of piece 2 before those of piece 1, yet TakeLetters
        // joins the pieces as 0, 1, 2.
        for (const int piece : VisualOrder(levels)) {
            const auto& [item, pieceRun] = pieces[piece];
            maker.SelectPiece(piece);
            maker.Add(item, pieceRun, *GetRunSwfFont(content.fonts[pieceRun].style, true));
        }
    }
    StoreChildren(maker.TakeLetters());
}

// A copy that is not in a movie yet keeps the version of the one it came from.
int CTextObj::GetPlayerVersion() const
{
    return m_inLayout || !GetDocObj() ? m_layoutPlayerVersion : GetMovieMinimumPlayerVersion(*this);
}

QString CTextObj::GetShownText() const
{
    // The caret counts characters of the text itself, so while it is edited the parent's name
    // gives way to it.
    return IsEditing() ? GetText() : GetDisplayText();
}

void CTextObj::InvalidateLayout()
{
    // The old letters stay until the next rebuild, but without m_shownName GetShownContent already
    // answers with the text itself.
    m_layoutDirty = true;
    m_shownName.reset();
    InvalidateBounds();
}

bool CTextObj::EnsureLayout() const
{
    if (m_inLayout)
        return m_layoutDirty;
    auto& self = const_cast<CTextObj&>(*this);
    // A new name of the parent is noticed here, by comparison: letters built from "Menu" are stale
    // once the text to show is "Home".
    if (m_options.useParentName && GetShownContent().GetText() != GetShownText())
        self.m_layoutDirty = true;
    // Only what the player lays out depends on its version.
    if (m_layoutDirty) {
        self.RebuildLayout();
        return true;
    }
    if (!IsEditText() || m_layoutPlayerVersion == GetPlayerVersion())
        return false;
    // The characters are the same, so the letters are kept and just placed again for the other
    // version.
    self.Layout();
    return true;
}

void CTextObj::UpdateLayout()
{
    InvalidateLayout();
    EnsureLayout();
}

void CTextObj::RebuildLayout()
{
    if (m_inLayout)
        return;
    if (m_layoutDirty) {
        // The guard ends with this block, since Layout has to run with the flag down to learn the
        // movie's present version.
        const QScopedValueRollback guard(m_inLayout, true);
        m_shownName.reset();
        // The copy has to be in place before BuildLetters, which reads the text and its runs
        // through GetShownContent.
        if (const QString shown = GetShownText(); shown != GetText()) {
            m_shownName = m_content;
            m_shownName->SetText(shown);
        }
        BuildLetters();
    }
    // Forgets the zoom, so that the next call of GetScreenLayout measures the new letters even at
    // an unchanged scale.
    m_screenScale = 0;
    Layout();
}

void CTextObj::Layout()
{
    // Asked before m_layout is replaced. Where a line wraps, one index belongs to two lines, and
    // without this a caret at the end of a line could come back at the start of the next.
    const bool caretEndsLine = IsAtLineEnd(m_caret);
    const bool anchorEndsLine = IsAtLineEnd(m_anchor);
    // Read before the flag is set, because during a layout GetPlayerVersion answers with this very
    // field.
    m_layoutPlayerVersion = GetPlayerVersion();
    {
        const QScopedValueRollback guard(m_inLayout, true);
        // Null during a drag of the box and before the first layout; in both cases the reference
        // point is not made to follow.
        const CDoubleRect before = m_resizing ? CDoubleRect() : m_layout.bounds;
        const CDoublePoint refPoint = before.IsNull() ? CDoublePoint() : GetRefPointTransformed();

        m_layout = LayOutText(*this, GetLetters(), {.playerVersion = m_layoutPlayerVersion, .resizing = m_resizing});
        m_options.boxWidth = m_layout.boxWidth;
        if (GetKind() == TextKind::Static || m_options.autoHeight) {
            m_options.visibleLines = m_layout.naturalLines;
            // The cast cuts off fractions: a height of 25.9 pixels is stored as 25.
            m_options.fieldHeight = int(HeightForLines(m_layout.naturalLines) / kTwipsPerPixel);
        }
        ClearLayoutDirty();
        InvalidateBounds();
        if (!before.IsNull() && before != m_layout.bounds)
            FollowNewBounds(before, refPoint);
    }
    if (!IsEditing())
        return;
    // With nothing selected, both ends must get the same line as well as the same index, so that
    // they remain equal.
    const bool together = m_anchor.index == m_caret.index;
    m_caret = PositionOf(m_caret.index, caretEndsLine);
    m_anchor = together ? m_caret : PositionOf(m_anchor.index, anchorEndsLine);
    ScrollToCaret();
}

void CTextObj::FollowNewBounds(const CDoubleRect& before, const CDoublePoint& refPointInScene)
{
    // A custom point keeps its relative place: when the width goes from 100 to 150, an x of 20
    // becomes 30. A side that had no extent gives no ratio and counts as 1.
    const auto growth = [](double from, double to) { return IsAlmostZero(from) ? 1 : to / from; };
    const CDoublePoint scale(growth(before.Width(), m_layout.bounds.Width()),
                             growth(before.Height(), m_layout.bounds.Height()));
    SetCustomRefPointRaw(GetCustomRefPoint() * scale);
    SetCustomReshapeRefPoint(GetCustomReshapeRefPoint() * scale);
    // Comes last, so that the point, already scaled, is put back where it was in the scene before
    // the layout.
    MoveRefPointTo(refPointInScene);
}

const TextLayout& CTextObj::GetLayout() const
{
    EnsureLayout();
    return m_layout;
}

// Every layout has a line, so a text without one has never been laid out.
int CTextObj::GetLineCount(bool layOut) const
{
    if (layOut || m_layout.lines.empty())
        EnsureLayout();
    return m_layout.GetLineCount();
}

const TextLayout& CTextObj::GetScreenLayout() const
{
    EnsureLayout();
    const double scale = IsDeviceText() ? GetStageMatrix().GetScale().y : 1;
    if (IsAlmostEqual(scale, 1) || IsAlmostZero(scale))
        return m_layout;
    // Stores the new scale and compares the old one in a single step, so the text is measured
    // again only when the zoom differs from the last one or the scale was reset to 0.
    if (std::exchange(m_screenScale, scale) != scale) {
        // The letters keep the places that an export uses.
        const std::vector<CCharObj*> letters = GetLetters();
        m_screenLayout =
            LayOutText(*this, letters,
                       {.playerVersion = m_layoutPlayerVersion, .screenScale = scale, .keptBounds = m_layout.bounds});
        // LayOutText also writes positions into the letters, so a second run at the ordinary scale
        // restores them; its result is not needed.
        LayOutText(*this, letters, {.playerVersion = m_layoutPlayerVersion});
    }
    return m_screenLayout;
}

std::vector<CCharObj*> CTextObj::GetLetters() const
{
    EnsureLayout();
    return ChildrenOf<CCharObj>().Reversed().ToVector();
}

int CTextObj::GetLetterCount() const
{
    // Laying the text out now would make letters that the ones set aside then replace.
    if (m_lettersAside >= 0)
        return m_lettersAside;
    EnsureLayout();
    return GetChildCount();
}

const CCharObj* CTextObj::GetOwnLetter(const CZanvoObj* object) const
{
    // Every child of a text is a letter.
    return GetChildPosition(object) == kNoPosition ? nullptr : static_cast<const CCharObj*>(object);
}

std::unique_ptr<CTextObj> CTextObj::MakeLetterText(const CCharObj& letter, CZanvoObj* parent) const
{
    const TextContent& content = GetShownContent();
    const int index = letter.GetCharIndex();
    const ParagraphStyle& paragraph = content.GetParagraphs()[content.FindParagraph(index)];
    auto single = std::make_unique<CTextObj>(letter.GetName(), parent);
    // The new text is not being edited, so this range is the whole of it, also where a letter has
    // several characters.
    const TextRange all = single->GetSelectionRange(true);
    single->SetFontStyleInRange(all, content.fonts[letter.GetFontRun()].style);
    single->SetKernStyleInRange(all, content.kerning.At(index));
    single->SetColorInRange(all, content.colors.At(index));
    single->SetAlignmentInRange(all, paragraph.alignment);
    single->SetLineSpacingInRange(all, paragraph.lineSpacing);
    single->SetTextFlow(m_options.flow);
    single->SetFontSharing(m_options.fontSharing);
    single->SetTextDefinedAs(m_options.textDefinedAs);
    // Device fonts, a generic device face and HTML each make a device text; the new text gets the
    // one switch for any of them.
    single->SetUseDeviceFonts(IsDeviceText());
    single->SetBorder(m_options.border);
    single->SetSelectable(m_options.selectable);
    single->SetKind(m_options.kind);
    return single;
}

QPoint CTextObj::GetFirstLetterOrigin() const
{
    const std::vector<CCharObj*> letters = GetLetters();
    // Letters without a glyph are passed over, and the search follows the text, not the order on
    // the line. With no glyph at all the answer is the point 0, 0.
    const auto first = std::ranges::find_if(letters, &CCharObj::GetGlyph);
    return first == letters.end() ? QPoint() : (*first)->GetLayoutPosition().ToPoint();
}

} // namespace zanvo
