/*
 * Plays text and shapes under the typewriter effect and judges the frames by the bounds of their
 * ink and by comparing whole images. At the default settings a single line lasts 12 frames of
 * opening blinks, one frame for each letter and 16 frames of closing blinks. Play renders the
 * scene of the fixture, so tests that loop over several texts delete each one before adding the
 * next.
 */
#include "effects/EffectFixture.h"
#include "effects/letters/EffectTypewriter.h"
#include "text/TextFixture.h"

namespace zanvo {
namespace {

class TypewriterTest : public EffectFixture {
protected:
    CTextObj& AddText(const QString& characters) { return AddTextTo(Scene(), characters, 30, u"Courier New"_qs); }
};

TEST_F(TypewriterTest, BlinksTypesAndLeavesOnlyTheText)
{
    for (const int variant : {0, 1, 2}) {
        SCOPED_TRACE(variant);
        CTextObj& text = AddText(u"Typewriter"_qs);
        text.SetTextDefinedAs(variant == 1 ? kTextAsShapes : kTextAsText);
        text.SetUseDeviceFonts(variant == 2);
        text.SetSelectionAutoKern(false);
        // Taken before the effect is appended, so this is the finished text without a cursor.
        const QRect drawn = InkOf(Play().front());
        EXPECT_EQ(Append(text, kAddTypewriter).GetDuration(), 38);
        const std::vector<QImage> frames = Play();
        SaveContactSheet(frames, u"Typewriter %1"_qs.arg(variant));

        const QRect cursor = InkOf(frames[0]);
        EXPECT_NEAR(cursor.left(), drawn.left(), 3);
        // A blink lasts 4 frames: the cursor shows in 0 to 3, is gone in 4 to 7 and shows again in
        // 8 to 11.
        for (int frame = 0; frame < 12; ++frame)
            EXPECT_EQ(InkOf(frames[frame]), frame / 4 == 1 ? QRect() : cursor) << frame;
        EXPECT_LT(InkOf(frames[12]).top(), cursor.top() - 10);
        // The cursor goes ahead of the letters, which are 18 pixels wide.
        for (int typed = 1; typed <= 10; ++typed)
            EXPECT_NEAR(InkOf(frames[11 + typed]).right(), cursor.right() + typed * 18, 2) << typed;
        // The last letter comes in frame 21. Frame 25 falls in a dark blink and the cursor is gone
        // from 37 on, so these frames hold text alone.
        EXPECT_EQ(frames[25], frames[38]);
        EXPECT_EQ(frames[37], frames[38]);
        EXPECT_NEAR(InkOf(frames[38]).right(), drawn.right(), 1);
        Scene().DeleteChildAt(Scene().GetChildPosition(&text));
    }
}

TEST_F(TypewriterTest, WaitsAtBothSidesOfALineBreak)
{
    CEffectObj& effect = Append(AddText(u"ab\r\ncd"_qs), kAddTypewriter);
    // Each line gets its own 12 + 16 frames of blinks; the line break itself adds no typing frame.
    EXPECT_EQ(effect.GetDuration(), 2 * 28 + 4);
    // One frame per blink leaves 3 opening and 4 closing frames, so "a" comes at 3, "b" at 4 and
    // the return at 5.
    EditPage<TypewriterValues>(effect, [](auto& page) { page.blinkPeriod = 1; });
    const std::vector<QImage> frames = Play();
    SaveContactSheet(frames, u"Typewriter lines"_qs);
    // The carriage return is typed at 5, the line feed at 9 and the "c" at 12.
    EXPECT_GT(InkOf(frames[6]).right(), InkOf(frames[5]).right() + 10);
    EXPECT_GT(InkOf(frames[9]).bottom(), InkOf(frames[6]).bottom() + 20);
    // The cursor is off in both frames, which leaves "ab" alone.
    EXPECT_EQ(frames[10], frames[5]);
}

TEST_F(TypewriterTest, ATextMayBeginWithALineBreak)
{
    // Before a line feed the cursor waits as at the end of a line: hidden for the first blink.
    const struct {
        QString characters;
        int firstShown;
    } cases[] = {{u"\nab"_qs, 4}, {u"\r\nab"_qs, 0}};
    for (const auto& [characters, firstShown] : cases) {
        CTextObj& text = AddText(characters);
        Append(text, kAddTypewriter);
        const std::vector<QImage> frames = Play();
        for (int frame = 0; frame < firstShown; ++frame)
            EXPECT_TRUE(InkOf(frames[frame]).isNull()) << frame;
        EXPECT_NEAR(InkOf(frames[firstShown]).left(), 10, 3);
        Scene().DeleteChildAt(Scene().GetChildPosition(&text));
    }
}

// A letter made of several characters is typed as one, and only shapes, buttons and timelines stand for one letter
// when they have no elements.
TEST_F(TypewriterTest, TypesEachElementOnce)
{
    CTextObj& text = AddTextTo(Scene(), u"\u0644\u0627b"_qs, 30, u"DejaVu Sans"_qs);
    ASSERT_EQ(std::ssize(text.GetLetters()), 2) << "the two characters of the ligature are one letter";
    CEffectObj& effect = Append(text, kAddTypewriter);
    // Counting characters instead of letters would give 31.
    EXPECT_EQ(effect.GetDuration(), 12 + 16 + 2);
    const std::vector<QImage> frames = Play();
    // The ligature is typed at 12 and the "b" at 13; the cursor after it is off for the second blink, from 17 on.
    EXPECT_EQ(frames[17], frames[29]);
    EXPECT_NE(frames[16], frames[17]);

    // An object with no letter gets only the blinks, while the box counts as one letter.
    EXPECT_EQ(Append(*AddNamed(Scene(), {}), kAddTypewriter).GetDuration(), 12 + 16);
    EXPECT_EQ(Append(AddCentredBox(), kAddTypewriter).GetDuration(), 12 + 16 + 1);
}

TEST_F(TypewriterTest, TheCursorFollowsEveryFlow)
{
    for (const TextFlow flow : {kFlowLeftToRight, kFlowRightToLeft, kFlowColumnsLeftwards}) {
        CTextObj& text = AddText(u"a b\r\nc"_qs);
        text.SetTextFlow(flow);
        text.SetPosition({2400, 1200});
        const QRect near = InkOf(Play().front()).marginsAdded({30, 30, 30, 30});
        EditPage<TypewriterValues>(Append(text, kAddTypewriter), [](TypewriterValues& page) {
            page = {1, 1, 1, 1, '#'};
        });
        const std::vector<QImage> frames = Play();
        SaveContactSheet(frames, u"Typewriter flow %1"_qs.arg(flow));
        // The union equals the bounds only if the ink lies inside them. A blank frame passes too,
        // since Qt returns the other rectangle when one is null.
        for (const QImage& frame : frames)
            EXPECT_EQ(InkOf(frame) | near, near) << flow;
        Scene().DeleteChildAt(Scene().GetChildPosition(&text));
    }
}

TEST_F(TypewriterTest, FastTypingWithoutACursorStillFinishes)
{
    CTextObj& text = AddText(u"abcd"_qs);
    const QRect drawn = InkOf(Play().front());
    CEffectObj& effect = Append(text, kAddTypewriter);
    EditPage<TypewriterValues>(effect, [](TypewriterValues& page) { page = {0.5, 4, -3, 0, '_', false}; });
    EXPECT_EQ(effect.GetDuration(), 6);
    const std::vector<QImage> frames = Play();
    // Frame 3 is empty and frame 5 holds all four letters, so some of them must share a frame.
    EXPECT_TRUE(InkOf(frames[3]).isNull());
    EXPECT_EQ(InkOf(frames[5]), drawn);
}

TEST_F(TypewriterTest, ShowsAShapeAfterTheOpeningBlinks)
{
    EXPECT_EQ(Append(AddCentredBox(), kAddTypewriter).GetDuration(), 29);
    const std::vector<QImage> frames = Play();
    // A text would show its cursor in this frame; a shape has none.
    EXPECT_TRUE(InkOf(frames[11]).isNull());
    EXPECT_EQ(InkOf(frames[12]), QRect(100, 50, 40, 20));
}

TEST_F(TypewriterTest, ALongerTextPushesLaterEffectsBack)
{
    CTextObj& text = AddText(u"a"_qs);
    Append(text, kAddTypewriter);
    const CEffectObj& removal = Append(text, kAddRemove);
    EXPECT_EQ(StaticCast<CSymbolObj>(text.CloneObject())->GetLastEffect()->GetStartFrame(), 29);
    text.SetText(u"abcdefgh"_qs);
    const std::vector<QImage> frames = Play();
    // Eight letters last 12 + 8 + 16 = 36 frames, and the start is read after Play.
    EXPECT_EQ(removal.GetStartFrame(), 36);
    EXPECT_TRUE(InkOf(frames.back()).isNull());
}

} // namespace
} // namespace zanvo
