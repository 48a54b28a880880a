/*
 * Cuts text into items of one bidirectional level and one way of handling, and turns the items
 * that need it into positioned glyphs through HarfBuzz. ItemizeText splits paragraphs, ICU
 * supplies their levels, and script changes split the shaped items further. Shape then divides an
 * item by the face that has its characters and has each part shaped with the whole text as
 * context. Offsets are UTF-16 positions in the full text throughout, so items and glyphs can be
 * matched to characters.
 */
#include "text/fonts/Shaping.h"

#include "text/fonts/GlyphCache.h"

#include <QScopeGuard>

#include <hb-ft.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <numeric>

namespace zanvo {

namespace {

// Below this, every character is a letter of its own and runs from left to right.
constexpr char16_t kFirstComplexCharacter = 0x0590;

struct CodePoint {
    char32_t value;
    int length;
};

// Half of a surrogate pair without its partner comes back as itself with length 1, so a walk over
// malformed text still moves on.
CodePoint CodePointAt(QStringView text, int index)
{
    if (text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(text[index], text[index + 1]), 2};
    return {text[index].unicode(), 1};
}

bool IsSimpleScript(QChar::Script script)
{
    constexpr QChar::Script kSimple[] = {QChar::Script_Unknown,  QChar::Script_Inherited, QChar::Script_Common,
                                         QChar::Script_Latin,    QChar::Script_Greek,     QChar::Script_Cyrillic,
                                         QChar::Script_Armenian, QChar::Script_Georgian,  QChar::Script_Ethiopic,
                                         QChar::Script_Han,      QChar::Script_Hiragana,  QChar::Script_Katakana,
                                         QChar::Script_Bopomofo, QChar::Script_Hangul,    QChar::Script_Yi};
    return std::ranges::find(kSimple, script) != std::end(kSimple);
}

// Marks, joiners and the stretching stroke of Arabic go with the letter before them.
bool ContinuesWord(char32_t character)
{
    return QChar::script(character) == QChar::Script_Inherited ||
           QChar::joiningType(character) == QChar::Joining_Causing;
}

std::vector<UBiDiLevel> FindLevels(QStringView text, bool rightToLeft)
{
    // These base levels are also the answer when ICU reports an error.
    std::vector<UBiDiLevel> levels(text.size(), rightToLeft ? 1 : 0);
    const auto runsLeftwards = [](QChar character) {
        return character.direction() == QChar::DirR || character.direction() == QChar::DirAL;
    };
    // Without a strong right-to-left character, ICU is not asked and the whole paragraph keeps its
    // base level.
    if (std::ranges::none_of(text, runsLeftwards))
        return levels;
    UBiDi* bidi = ubidi_open();
    const auto close = qScopeGuard([bidi] { ubidi_close(bidi); });
    UErrorCode error = U_ZERO_ERROR;
    // Without rightToLeft, the first strong character decides the base direction, and left to
    // right holds if there is none.
    ubidi_setPara(bidi, text.utf16(), int(text.size()), rightToLeft ? 1 : UBIDI_DEFAULT_LTR, nullptr, &error);
    if (const UBiDiLevel* found = ubidi_getLevels(bidi, &error); U_SUCCESS(error))
        std::copy_n(found, levels.size(), levels.begin());
    return levels;
}

void ItemizeParagraph(QStringView text, int offset, bool rightToLeft, std::vector<TextItem>& items)
{
    const std::vector<UBiDiLevel> levels = FindLevels(text, rightToLeft);
    QChar::Script lastScript = QChar::Script_Unknown;
    for (int index = 0; index < text.size();) {
        const auto [character, length] = CodePointAt(text, index);
        // A mark joins only a shaped item; after a simple letter it is judged by itself. The item
        // looked at belongs to this paragraph, because index 0 has already opened one.
        const bool continues = index > 0 && items.back().needsShaping && ContinuesWord(character);
        const QChar::Script script = continues ? lastScript : QChar::script(character);
        const int level = levels[index];
        // Surrogate pairs are shaped whatever their script, and so are mirrored characters such as
        // brackets on odd levels, where the shaper swaps them for their counterparts.
        const bool shaped = continues || length > 1 || (level % 2 == 1 && QChar::hasMirrored(character)) ||
                            (character >= kFirstComplexCharacter && !IsSimpleScript(script));
        // A change of script splits only shaped text, so Latin followed by Greek on one level
        // stays a single item.
        if (index == 0 || items.back().level != level || items.back().needsShaping != shaped ||
            (shaped && script != lastScript))
            items.push_back({offset + index, 0, level, shaped});
        index += length;
        items.back().end = offset + index;
        lastScript = script;
    }
}

} // namespace

std::vector<TextItem> ItemizeText(QStringView text, bool rightToLeft)
{
    std::vector<TextItem> items;
    int start = 0;
    for (int index = 0; index < text.size(); ++index) {
        // The break belongs to the paragraph it ends. In "a\r\nb" the paragraphs are [0, 2), [2,
        // 3) and [3, 4), the line feed standing alone.
        if (text[index] == u'\r' || text[index] == u'\n' || index + 1 == text.size()) {
            ItemizeParagraph(text.sliced(start, index + 1 - start), start, rightToLeft, items);
            start = index + 1;
        }
    }
    return items;
}

// Each entry of the result is an index into levels, listed by place on screen. Levels 1, 2, 2 give
// 1, 2, 0: the inner pair keeps its order and the first entry moves to the right end.
std::vector<int> VisualOrder(std::span<const int> levels)
{
    const std::vector<UBiDiLevel> narrow(levels.begin(), levels.end());
    std::vector<int> order(levels.size());
    std::iota(order.begin(), order.end(), 0);
    ubidi_reorderVisual(narrow.data(), int(narrow.size()), order.data());
    return order;
}

bool StaysUpright(char16_t character)
{
    constexpr char16_t kFirstIdeograph = 0x2E80;
    const int orientation = u_getIntPropertyValue(character, UCHAR_VERTICAL_ORIENTATION);
    // Below the first ideograph the answer is false even for signs that Unicode calls upright.
    return character >= kFirstIdeograph && (orientation == U_VO_UPRIGHT || orientation == U_VO_TRANSFORMED_UPRIGHT);
}

std::vector<ShapedGlyph> TextShaper::Shape(QStringView text, const TextItem& item)
{
    std::vector<ShapedGlyph> glyphs;
    // Without a main face there are no glyphs at all.
    for (int start = item.start; m_faces.Main() && start < item.end;) {
        const FT_Face face = m_faces.FaceWith(CodePointAt(text, start).value);
        int end = start;
        while (end < item.end) {
            const auto [character, length] = CodePointAt(text, end);
            const bool stays = ContinuesWord(character) || FT_Get_Char_Index(face, character) != 0;
            // A part keeps its face while that face has the character, the character clings to its
            // word, or the search for a face leads back to the same one. The first character is
            // always taken, so each part advances the loop.
            if (end > start && !stays && m_faces.FaceWith(character) != face)
                break;
            end += length;
        }
        const auto part = ShapeInFace(face, text, start, end, item.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        glyphs.insert(glyphs.end(), part.begin(), part.end());
        start = end;
    }
    return glyphs;
}

// Shaping from top to bottom lets the font put in its vertical alternate. If the result is not
// exactly one glyph, the ordinary glyph is used.
unsigned TextShaper::FindVerticalForm(FT_Face face, char16_t character)
{
    const auto glyphs = ShapeInFace(face, QStringView(&character, 1), 0, 1, HB_DIRECTION_TTB);
    return glyphs.size() == 1 ? glyphs.front().index : FT_Get_Char_Index(face, character);
}

std::vector<ShapedGlyph> TextShaper::ShapeInFace(FT_Face face, QStringView text, int start, int end, int direction)
{
    // One HarfBuzz font is kept for each face and reused by later calls. It holds its own
    // reference to the tables, so the local one is given up at once.
    std::shared_ptr<hb_font_t>& font = m_fonts[face];
    if (!font) {
        hb_face_t* tables = hb_ft_face_create_referenced(face);
        font = {hb_font_create(tables), hb_font_destroy};
        hb_face_destroy(tables);
    }
    hb_buffer_t* buffer = hb_buffer_create();
    const auto release = qScopeGuard([buffer] { hb_buffer_destroy(buffer); });
    // The whole text is passed with the range to shape, so letters at the edges of a part still
    // join to what lies outside it, and clusters count from the start of the text.
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.utf16()), int(text.size()), unsigned(start),
                        end - start);
    hb_buffer_set_direction(buffer, hb_direction_t(direction));
    // Fills in script and language from the characters; the direction set before stays.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font.get(), buffer, nullptr, 0);
    // HarfBuzz gives right-to-left glyphs in visual order; reversing them restores the order of
    // the text.
    if (direction == HB_DIRECTION_RTL)
        hb_buffer_reverse(buffer);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer, nullptr);
    const double toEm = double(kEmSquare) / face->units_per_EM;
    std::vector<ShapedGlyph> glyphs(count);
    // Runs backwards because a glyph ends where the next cluster starts. With end 3 and clusters
    // 0, 0, 2, the last glyph covers [2, 3) and both others share [0, 2).
    for (unsigned index = count; index-- > 0;) {
        const int cluster = int(infos[index].cluster);
        if (index + 1 < count && glyphs[index + 1].start != cluster)
            end = glyphs[index + 1].start;
        // HarfBuzz has y pointing up, so the sign is turned.
        const CDoublePoint offset(places[index].x_offset, -places[index].y_offset);
        glyphs[index] = {face, infos[index].codepoint,         cluster,
                         end,  places[index].x_advance * toEm, offset.Scaled(toEm)};
    }
    return glyphs;
}

} // namespace zanvo
