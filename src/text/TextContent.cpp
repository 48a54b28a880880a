/*
 * Keeps a string, its style runs and a list of paragraph styles in agreement while characters come
 * and go. The paragraph starts are derived from the line breaks and computed afresh after a change
 * of the text; the list of paragraph styles is then brought to the same length. Insert and Remove
 * look up the paragraph and adjust the runs while the old starts still stand, and split again only
 * afterwards, so their steps can't be reordered.
 */
#include "text/TextContent.h"

namespace zanvo {

namespace {

enum class CharClass { LineBreak, Blank, Punctuation, Word };

CharClass ClassOf(QChar character)
{
    if (IsLineBreak(character))
        return CharClass::LineBreak;
    if (character.isSpace())
        return CharClass::Blank;
    // A mark belongs to the letter it sits on.
    return character.isLetterOrNumber() || character.isMark() ? CharClass::Word : CharClass::Punctuation;
}

} // namespace

int TextContent::BreakLengthAt(int index) const
{
    if (index < 0 || index >= GetLength() || !IsLineBreak(m_text[index]))
        return 0;
    // Two equal characters are two breaks: "\n\n" answers 1 at either index, while "\r\n" answers
    // 2 at index 0.
    return index + 1 < GetLength() && IsLineBreak(m_text[index + 1]) && m_text[index + 1] != m_text[index] ? 2 : 1;
}

void TextContent::SplitParagraphs()
{
    // The list is never empty, and a break at the very end opens an empty last paragraph: "a\r\nb"
    // gives {0, 3} and "a\n" gives {0, 2}.
    m_paragraphStarts = {0};
    for (int index = 0; index < GetLength();) {
        const int lineBreak = BreakLengthAt(index);
        index += std::max(lineBreak, 1);
        if (lineBreak > 0)
            m_paragraphStarts.push_back(index);
    }
}

void TextContent::SetText(const QString& text)
{
    m_text = text;
    // Has to come before the reduction, which sizes the paragraph styles by the new starts.
    SplitParagraphs();
    ReduceToSingleStyle();
}

bool TextContent::HasSeveralStyles() const
{
    return fonts.GetCount() > 1 || kerning.GetCount() > 1 || colors.GetCount() > 1 ||
           std::ranges::adjacent_find(m_paragraphs, std::not_equal_to()) != m_paragraphs.end();
}

bool TextContent::ReduceToSingleStyle()
{
    // Asked first, since nothing is left to compare once the runs are cut down.
    const bool changes = HasSeveralStyles();
    fonts.KeepFirst(GetLength());
    kerning.KeepFirst(GetLength());
    colors.KeepFirst(GetLength());
    SetParagraphs({m_paragraphs.front()});
    return changes;
}

void TextContent::SetParagraphs(std::vector<ParagraphStyle> paragraphs)
{
    // Copied before the move empties the list. An empty list is filled with default styles, and a
    // list that is too long loses its tail.
    const ParagraphStyle first = paragraphs.empty() ? ParagraphStyle() : paragraphs.front();
    m_paragraphs = std::move(paragraphs);
    m_paragraphs.resize(m_paragraphStarts.size(), first);
}

void TextContent::Insert(int index, const QString& text)
{
    const int paragraph = FindParagraph(index);
    const TextRange added{index, index + static_cast<int>(text.size())};
    m_text.insert(index, text);
    InsertRunsForTypedText(added);
    // The paragraphs are counted afterwards, since two halves of a line break may have met or parted.
    SplitParagraphs();
    const int more = std::max(GetParagraphCount() - static_cast<int>(m_paragraphs.size()), 0);
    // New paragraphs look like the one that was split: a break typed into the second of the styles
    // A, B, C gives A, B, B, C.
    m_paragraphs.insert(m_paragraphs.begin() + paragraph, more, ParagraphStyle(m_paragraphs[paragraph]));
    SetParagraphs(m_paragraphs);
}

// The paragraph starts are still those of the text before the characters went in.
void TextContent::InsertRunsForTypedText(TextRange added)
{
    // The anchor is the letter before, but at the start of a paragraph it is the index itself, as
    // the letter before would be the line break of the paragraph above.
    const int anchor = m_paragraphStarts[FindParagraph(added.start)] < added.start ? added.start - 1 : added.start;
    fonts.Lengthen(added.start, added.Length(), anchor);
    kerning.Lengthen(added.start, added.Length(), anchor);
    colors.Lengthen(added.start, added.Length(), anchor);
}

// The paragraphs whose line breaks went are those that started inside the range or at its end.
void TextContent::Remove(TextRange range)
{
    const int next = FindParagraph(range.start) + 1;
    m_text.remove(range.start, range.Length());
    RemoveRunsForDeletedText(range);
    SplitParagraphs();
    const int count = static_cast<int>(m_paragraphs.size());
    // The paragraph where the range starts keeps its style. Deleting from the middle of the first
    // of four paragraphs into the third leaves two, so the second and third styles go.
    const int lost = std::clamp(count - GetParagraphCount(), 0, count - next);
    m_paragraphs.erase(m_paragraphs.begin() + next, m_paragraphs.begin() + next + lost);
    SetParagraphs(m_paragraphs);
}

void TextContent::RemoveRunsForDeletedText(TextRange removed)
{
    fonts.Shorten(removed);
    kerning.Shorten(removed);
    colors.Shorten(removed);
}

int TextContent::FindParagraph(int index) const
{
    // The first start is 0 and a negative index counts as 0, so the answer is at least 0; an index
    // past the end gives the last paragraph.
    const auto after = std::ranges::upper_bound(m_paragraphStarts, std::max(index, 0));
    return static_cast<int>(after - m_paragraphStarts.begin()) - 1;
}

TextContent::ParagraphRange TextContent::GetParagraphRange(TextRange range) const
{
    // Looks at the last character inside the range, so that a range ending just behind a line
    // break leaves out the next paragraph.
    return {FindParagraph(range.start), FindParagraph(range.IsEmpty() ? range.start : range.end - 1)};
}

TextRange TextContent::GetParagraphText(int paragraph) const
{
    const int start = m_paragraphStarts.at(paragraph);
    int end = paragraph + 1 < GetParagraphCount() ? m_paragraphStarts[paragraph + 1] : GetLength();
    while (end > start && IsLineBreak(m_text[end - 1]))
        --end;
    return {start, end};
}

TextRange TextContent::GetWordAround(int index) const
{
    const auto classAt = [this](int at) {
        // Places outside the text count as line breaks, which stops the skipping at both ends.
        return at >= 0 && at < GetLength() ? ClassOf(m_text[at]) : CharClass::LineBreak;
    };
    const auto skip = [&](int at, int step, CharClass skipped) {
        while (skipped != CharClass::LineBreak && classAt(at) == skipped)
            at += step;
        return at;
    };
    const CharClass own = classAt(index);
    if (own == CharClass::LineBreak)
        return {index, index};
    int before = skip(index - 1, -1, own);
    // From a blank, the word before it is taken as well: in "one two", index 3 gives {0, 4} and
    // index 5 gives {4, 7}.
    if (own == CharClass::Blank)
        before = skip(before, -1, classAt(before));
    return {before + 1, skip(skip(index, 1, own), 1, CharClass::Blank)};
}

} // namespace zanvo
