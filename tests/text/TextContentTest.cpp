/*
 * Checks how a text object keeps its characters, paragraphs and style runs in step. A text is set
 * or edited, then the runs for fonts, colours and kerning are read back and compared by length and
 * value. An edit has to stretch, shrink, merge or drop runs exactly where it falls. The tests go
 * through CTextObj, except the table of edits, which drives a bare TextContent. The last ones turn
 * to the text shown, the word at the caret and the caret's place.
 */
#include "model/MovieBuilding.h"
#include "model/symbol/ButtonObj.h"
#include "text/TextFixture.h"

#include <gmock/gmock.h>

namespace zanvo {
namespace {

using TextContents = TextFixture;

QString Alignments(const CTextObj& text)
{
    // One digit for each paragraph, in order: 0 is the default here, 1 centre and 2 right.
    QString digits;
    for (const ParagraphStyle& paragraph : text.GetContent().GetParagraphs())
        digits += QString::number(paragraph.alignment);
    return digits;
}

TEST_F(TextContents, LineBreaksSplitParagraphs)
{
    // starts holds the index of each paragraph's first character. \r\n and \n\r count as one break
    // but \r\r as two, so the second paragraph of a\n\rb begins at 3, while a\r\rb has starts at 2
    // and 3. A break at the end opens an empty paragraph that starts at the text's length.
    const struct {
        const char16_t* text;
        std::vector<int> starts;
        int carriageReturns;
        int lineFeeds;
    } cases[] = {
        {u"a", {0}, 0, 0},           {u"a\r\n", {0, 3}, 1, 1},
        {u"a\n\rb", {0, 3}, 1, 1},   {u"a\r\rb", {0, 2, 3}, 2, 0},
        {u"\n\nb", {0, 1, 2}, 0, 2}, {u"a\rb\nc\r\n", {0, 2, 4, 7}, 2, 2},
    };
    for (const auto& [characters, starts, carriageReturns, lineFeeds] : cases) {
        SCOPED_TRACE(QString::fromUtf16(characters).toUtf8().toPercentEncoding().toStdString());
        CTextObj& text = AddText({});
        text.SetText(QString::fromUtf16(characters));
        EXPECT_EQ(text.GetContent().GetParagraphStarts(), starts);
        EXPECT_EQ(std::ssize(text.GetContent().GetParagraphs()), std::ssize(starts));
        EXPECT_EQ(text.GetCarriageReturnCount(), carriageReturns);
        EXPECT_EQ(text.GetLineFeedCount(), lineFeeds);
        // A line break has a letter but no glyph.
        const std::vector<CCharObj*> letters = text.GetLetters();
        // The loop needs letters and characters in step, since it looks up one character for each
        // letter.
        ASSERT_EQ(std::ssize(letters), text.GetLength());
        for (const CCharObj* letter : letters)
            EXPECT_EQ(letter->GetGlyph() == nullptr, IsLineBreak(text.GetText()[letter->GetCharIndex()]));
    }
}

TEST_F(TextContents, ReplacingTheTextLeavesTheFirstStyles)
{
    CTextObj& text = AddText("a\rb\rc");
    text.SetAlignmentInRange({0, 1}, kAlignRight);
    text.SetAlignmentInRange({2, 3}, kAlignCenter);
    text.SetBoldInRange({2, 5}, true);
    text.SetColorInRange({0, 1}, CColor(255, 0, 0));
    text.SetAutoKernInRange({4, 5}, false);
    // Brings the layout up to date, so that the checks below can tell which SetText makes it
    // stale.
    text.GetLayout();

    text.SetText("a\rb\rc");
    EXPECT_FALSE(text.IsLayoutDirty());
    EXPECT_EQ(Alignments(text), "210");

    // Other characters drop the old runs. Both paragraphs take the first one's right alignment,
    // and the four characters take the style of the old a: red, not bold, with default kerning.
    // What was set from b onwards is gone.
    text.SetText("xy\rz");
    EXPECT_TRUE(text.IsLayoutDirty());
    EXPECT_EQ(Alignments(text), "22");
    const TextContent& content = text.GetContent();
    EXPECT_EQ(content.fonts.Runs(), (std::vector{CFontStyle{4, content.fonts.First()}}));
    EXPECT_EQ(content.colors.Runs(), (std::vector{CColorStyle{4, CColor(255, 0, 0)}}));
    EXPECT_EQ(content.kerning.Runs(), (std::vector{CKernStyle{4, Kerning{}}}));
    EXPECT_EQ(text.GetBoldInRange({0, 4}), 0);
}

TEST_F(TextContents, FontRunsMatchWhenTheirLengthsAndStylesDo)
{
    CTextObj& text = AddText("abcd");
    CTextObj& other = AddText("wxyz");
    other.SetColorInRange({0, 2}, CColor(255, 0, 0));
    EXPECT_TRUE(text.IsSameFontRuns(other));

    text.SetBoldInRange({0, 2}, true);
    other.SetBoldInRange({0, 3}, true);
    EXPECT_FALSE(text.IsSameFontRuns(other)); // same count, other lengths

    // The third letter has to rejoin the plain run after it, giving 2 and 2. Left as 2, 1 and 1,
    // the runs would differ though the letters look the same.
    other.SetBoldInRange({2, 3}, false);
    EXPECT_TRUE(text.IsSameFontRuns(other));

    other.SetFontSizeInRange({3, 4}, 40);
    EXPECT_FALSE(other.IsSameFontRuns(text)); // one run more
}

TEST_F(TextContents, KerningAndColourRunsMatchRunByRun)
{
    CTextObj& text = AddText("abcd");
    CTextObj& other = AddText("wxyz");
    EXPECT_TRUE(text.IsSameKerning(other));
    EXPECT_TRUE(text.IsSameColoring(other));

    other.SetColorInRange({0, 3}, CColor(255, 0, 0));
    text.SetColorInRange({0, 2}, CColor(255, 0, 0));
    EXPECT_FALSE(text.IsSameColoring(other)); // same count, other lengths
    text.SetColorInRange({2, 3}, CColor(255, 0, 0));
    EXPECT_TRUE(text.IsSameColoring(other));
    // The lengths are 3 and 1 in both texts, so the colour of the last letter decides.
    other.SetColorInRange({3, 4}, CColor(0, 0, 255));
    EXPECT_FALSE(other.IsSameColoring(text)); // one run more

    text.SetCharSpacingInRange({1, 3}, 5);
    EXPECT_FALSE(text.IsSameKerning(other));
    other.SetCharSpacingInRange({1, 3}, 5);
    EXPECT_TRUE(text.IsSameKerning(other));
    // The font runs are not looked at.
    other.SetBoldInRange({0, 2}, true);
    EXPECT_TRUE(text.IsSameKerning(other));
    // Automatic kerning and letter spacing share the kerning runs, so a difference in either
    // counts.
    other.SetAutoKernInRange({1, 3}, false);
    EXPECT_FALSE(text.IsSameKerning(other));
}

TEST_F(TextContents, TypedTextTakesTheRunBeforeItAndDeletingMergesRuns)
{
    CTextObj& text = AddText("ab\rcd");
    text.SetAlignmentInRange({3, 4}, kAlignCenter);
    text.SetFontSizeInRange({2, 4}, 30);
    // "ab" 20, "\rc" 30, "d" 20.
    text.SelectRange(3, 3);
    // Typed at 3, between \r and c, both at 30. The break splits the centred paragraph, and both
    // halves stay centred.
    text.InsertTextAtCaret("x\r", false);
    EXPECT_EQ(text.GetText(), "ab\rx\rcd");
    EXPECT_EQ(text.GetFontSizeInRange({3, 6}), 30);
    EXPECT_EQ(Alignments(text), "011");

    text.SelectRange(7, 7);
    text.InsertTextAtCaret("e", false);
    EXPECT_EQ(text.GetFontSizeInRange({7, 8}), 20);

    // Takes out \r, x, \r and c, the whole stretch at 30. The runs of 20 on either side must merge
    // into one of 4 characters, and what is left is the first paragraph with its alignment 0.
    text.SelectRange(2, 6);
    text.DeleteSelection(false);
    EXPECT_EQ(text.GetText(), "abde");
    EXPECT_THAT(text.GetContent().fonts.Runs(), testing::ElementsAre(testing::Field(&CFontStyle::length, 4)));
    EXPECT_EQ(Alignments(text), "0");
}

// Each font run as its length, with a "b" when it is bold.
QString BoldRuns(const TextContent& content)
{
    // A run without characters is listed too, as 0 or 0b, so a style waiting at a caret can be
    // seen.
    QStringList runs;
    for (const CFontStyle& run : content.fonts.Runs())
        runs << QString::number(run.length) + (run.style.bold ? "b" : "");
    return runs.join(u' ');
}

TEST_F(TextContents, AnEditChangesOnlyTheRunsWhereItIs)
{
    const auto bold = [](CFontStyleCore& style) { style.bold = true; };
    // The bold ranges come first, then one edit: an empty removed deletes nothing and a typedAt of
    // -1 types nothing. In the first row the runs are 2, 3b, 2, 1b and 2; without characters 2 to
    // 4 the plain runs meet, which gives 4, 1b and 2.
    const struct {
        std::vector<TextRange> bolded;
        TextRange removed;
        int typedAt;
        const char* runs;
    } cases[] = {
        // A run that goes lets the two beside it meet, however far the deletion reaches.
        {{{2, 5}, {7, 8}}, {2, 5}, -1, "4 1b 2"},
        {{{2, 5}}, {1, 6}, -1, "5"},
        {{{2, 5}}, {3, 4}, -1, "2 2b 5"},
        // A style waiting at a caret elsewhere stays, also inside what is deleted.
        {{{4, 4}}, {7, 8}, -1, "4 0b 5"},
        {{{4, 4}}, {2, 6}, -1, "2 0b 4"},
        {{{4, 4}}, {}, 8, "4 0b 7"},
        // Typed there, the characters take it; at a paragraph's start they take the run after them.
        {{{4, 4}}, {}, 4, "4 1b 6"},
        {{{0, 3}}, {}, 3, "4b 7"},
        {{{0, 3}}, {}, 6, "3b 8"},
        // Everything deleted leaves the last run, without characters.
        {{{0, 3}}, {0, 10}, -1, "0"},
    };
    for (const auto& [bolded, removed, typedAt, runs] : cases) {
        SCOPED_TRACE(runs);
        TextContent content;
        content.SetText("012\r456789");
        // An empty range such as {4, 4} changes no character but leaves a run of length 0 there.
        for (const TextRange range : bolded)
            content.fonts.Change(range, bold);
        if (!removed.IsEmpty())
            content.Remove(removed);
        if (typedAt >= 0)
            content.Insert(typedAt, "x");
        EXPECT_EQ(BoldRuns(content), runs);
        // Kerning is not changed here, so its one run must follow the length of the text, even
        // down to 0.
        EXPECT_EQ(content.kerning.Runs().front().length, content.GetLength());
        EXPECT_EQ(std::ssize(content.GetParagraphs()), content.GetParagraphCount());
    }
}

TEST_F(TextContents, AParentNameIsShownPastButtonStates)
{
    CButtonObj& button = *AddNamed<CButtonObj>(Scene(), "Play");
    button.CreateStates();
    CSymbolObj& up = *button.GetState(ButtonState::Up);
    // This group has no name, so the search has to go on, past the Up state, to the button.
    CSymbolObj& group = *AddNamed(up, {});
    CTextObj& text = AddTextTo(group, QString("été"));
    EXPECT_EQ(text.GetDisplayText(), QString("été"));
    EXPECT_FALSE(text.NeedsUnicode());

    text.SetUseParentName(true);
    EXPECT_EQ(text.GetDisplayText(), "Play");
    // The nearest name wins. The text's own characters are still the same, so NeedsUnicode goes by
    // what is shown.
    group.SetName(QString("中"));
    EXPECT_EQ(text.GetDisplayText(), QString("中"));
    EXPECT_TRUE(text.NeedsUnicode());
    EXPECT_EQ(text.GetPlayer6Feature(), "has text that requires UNICODE " + text.GetPathName());
}

TEST_F(TextContents, ADoubleClickTakesTheWordWithTheBlanksAfterIt)
{
    CTextObj& text = AddText("one two,,  three\rnext");
    const struct {
        int caret;
        // At 3, before the blank, the caret still takes the word one. At 7 the two commas go with
        // the two blanks after them, and at 16, before the line break, the range is empty.
        TextRange word;
    } cases[] = {{1, {0, 4}}, {3, {0, 4}}, {4, {4, 7}}, {7, {7, 11}}, {10, {7, 11}}, {16, {16, 16}}, {18, {17, 21}}};
    for (const auto& [caret, word] : cases) {
        text.SelectRange(caret, caret);
        EXPECT_EQ(text.GetWordRangeAtCaret(), word) << caret;
    }
    text.EndEditing();
    EXPECT_EQ(text.GetWordRangeAtCaret(), (TextRange{-1, -1}));

    // Only letters, digits and the marks on them make words; any other sign stands apart like punctuation.
    text.SetText(QString::fromUtf16(u"ne\u0301e\u200Bcafe\u00B2"));
    for (const auto& [caret, word] : {std::pair(0, TextRange{0, 4}), {4, {4, 5}}, {6, {5, 10}}}) {
        text.SelectRange(caret, caret);
        EXPECT_EQ(text.GetWordRangeAtCaret(), word) << caret;
    }
}

TEST_F(TextContents, TheCaretPointFollowsTheCharacterBeforeItOnlyAtALineEnd)
{
    CTextObj& text = AddBoxedText("aa bb", 45);
    ASSERT_EQ(text.GetLineCount(true), 2);
    const TextLayout& layout = text.GetLayout();
    const double middle = (layout.lines[0].nearEdge + layout.lines[0].farEdge) / 2;
    text.SelectRange(1, 1);
    EXPECT_EQ(text.GetCaretPoint(), CDoublePoint(layout.extents[1].start, middle));
    text.MoveCaretEnd();
    EXPECT_EQ(text.GetCaret(), (TextPosition{3, 0}));
    EXPECT_EQ(text.GetCaretPoint().x, layout.extents[2].end);
    text.SelectRange(5, 5);
    EXPECT_EQ(text.GetCaretPoint().x, layout.extents[4].end);
    text.EndEditing();
    EXPECT_EQ(text.GetCaretPoint(), CDoublePoint());
}

} // namespace
} // namespace zanvo
