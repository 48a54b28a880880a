/*
 * Lays out texts in a test movie and checks where letters, lines, boxes and handles come to stand,
 * mostly in twips, twenty to a pixel. A test adds a text through the fixture, changes it or a
 * setting of the movie, and asks the text again, so it also shows that the layout follows the
 * change. Static boxes are centred on the origin of the object: one of 100 pixels runs from -1000
 * to 1000. Fields add two pixels on each side, and their wrapping depends on the player version of
 * the movie.
 */
#include "model/symbol/SpriteObj.h"
#include "text/TextFixture.h"
#include "text/fonts/SwfFont.h"

namespace zanvo {

namespace {

// Every character of the boxed texts is 12 pixels wide.
using TextLayouts = TextFixture;

} // namespace

TEST_F(TextLayouts, StaticTextWraps)
{
    // Five characters of 12 pixels make 60 and fit into 62; a sixth would need 72. So bbb moves
    // down whole, a longer word is cut after five letters, and a hyphen may end a line. Blanks
    // past the edge stay on the line they follow. A line feed with a carriage return is one break,
    // a break at the end opens an empty line, and an empty text still has one line.
    const std::pair<const char*, QStringList> cases[] = {
        {"aaa bbb cc", {"aaa ", "bbb ", "cc"}},
        {"aaaaaaa", {"aaaaa", "aa"}},
        {"aa-bbbb", {"aa-", "bbbb"}},
        {"aaaaa   bb", {"aaaaa   ", "bb"}},
        {"a\n\rb\r\r", {"a\n\r", "b\r", "\r", ""}},
        {"", {""}},
    };
    for (const auto& [characters, lines] : cases) {
        CTextObj& text = AddBoxedText(characters, 62);
        text.SetSelectionAutoKern(false);
        EXPECT_EQ(LinesOf(text), lines);
        EXPECT_EQ(text.GetBounds().Width(), 1240);
        EXPECT_NEAR(text.GetBounds().Height(), text.HeightForLines(int(lines.size())), 2 * lines.size());
    }
}

TEST_F(TextLayouts, FieldsWrapLikeTheirPlayer)
{
    // The text is const here, so the new version alone has to change its wrapping. "a bbb" fills
    // 60 of the 62 pixels. Version 5 wants room for the blank behind the word too, 72 pixels, and
    // sends the word down. Version 6 lets one blank hang over the edge and begins the next line
    // with the second. Version 8 lets both hang.
    const CTextObj& text = AddBoxedText("a bbb  cc", 62, TextKind::Dynamic);
    for (const auto& [version, lines] :
         {std::pair(5, QStringList{"a ", "bbb  ", "cc"}), {6, {"a bbb ", " cc"}}, {8, {"a bbb  ", "cc"}}}) {
        Movie().SetSwfVersion(version);
        EXPECT_EQ(LinesOf(text), lines) << version;
        EXPECT_EQ(text.GetBounds().Width(), 1240 + 80);
        EXPECT_EQ(text.GetRefPointTransformed(), CDoublePoint(10, 10));
    }
    // A space that ends its paragraph does not take the word before it along.
    Movie().SetSwfVersion(5);
    EXPECT_EQ(LinesOf(AddBoxedText("a bbb \rc", 62, TextKind::Dynamic)), QStringList({"a bbb", " \r", "c"}));
}

TEST_F(TextLayouts, CentredPixelFieldsAreOddlyWide)
{
    Movie().SetSwfVersion(6);
    // Centred pixel text gets an odd width: 100 becomes 101, while 99 and 101 stay. The bounds add
    // four pixels of gutter, so 101 gives 105 * 20 = 2100 twips; the stage box width leaves the
    // gutters out.
    for (const auto& [asked, given] : {std::pair(101, 101), {100, 101}, {99, 99}}) {
        CTextObj& text = AddBoxedText("a", asked, TextKind::Dynamic);
        text.SetSelectionFontType(kSharpPixelFont);
        text.SetSelectionAlignment(kAlignCenter);
        EXPECT_EQ(text.GetBounds().Width(), (given + 4) * 20);
        EXPECT_EQ(text.GetStageBoxWidth(), given);
    }
    // A line that fits the odd width but not the box widens the box to it.
    CTextObj& wide = AddBoxedText("aaaaaaaa", 95.5, TextKind::Dynamic);
    // Eight letters of 12 pixels need 96, more than the 95.5 of the box but less than the odd 97.
    // They stay on one line, and the box grows from 1910 twips to at most 97 * 20 = 1940.
    wide.SetSelectionFontType(kSharpPixelFont);
    wide.SetSelectionAlignment(kAlignCenter);
    EXPECT_EQ(wide.GetLineCount(true), 1);
    EXPECT_GT(wide.GetOptions().boxWidth, 1910);
    EXPECT_LE(wide.GetOptions().boxWidth, 1940);

    // The player sets a field by its first paragraph.
    CTextObj& mixed = AddBoxedText("a\rb", 100, TextKind::Dynamic);
    // Ranges leave out their end, so {2, 3} is the b of the second paragraph. Centring that one
    // leaves the width at 100 + 4 pixels; centring the first gives 101 + 4, even with the second
    // back at the left.
    mixed.SetSelectionFontType(kSharpPixelFont);
    mixed.SetAlignmentInRange(TextRange{2, 3}, kAlignCenter);
    EXPECT_EQ(mixed.GetBounds().Width(), 104 * 20);
    mixed.SetAlignmentInRange(TextRange{0, 1}, kAlignCenter);
    mixed.SetAlignmentInRange(TextRange{2, 3}, kAlignLeft);
    EXPECT_EQ(mixed.GetBounds().Width(), 105 * 20);
}

// From version 7 the player puts every letter of a field with a pixel font anywhere on whole pixels.
TEST_F(TextLayouts, FieldLettersAdvanceByWholePixelsWhenAnyRunHasAPixelFont)
{
    CTextObj& text = AddBoxedText("ab", 100, TextKind::Dynamic);
    // At size 21 a letter advances by 12.6 pixels, 252 twips; on whole pixels that is 13, or 260.
    // The font type is set on the second letter, but the step measured is that of the first, so
    // the rounding has to reach the whole field.
    text.SetSelectionFontSize(21);
    const auto step = [&] { return PlaceOf(text, 1).x - PlaceOf(text, 0).x; };
    for (const auto& [version, pixelRun, advance] : {std::tuple(7, false, 252), {7, true, 260}, {6, true, 252}}) {
        Movie().SetSwfVersion(version);
        text.SetFontTypeInRange({1, 2}, pixelRun ? kSharpPixelFont : kVectorFont);
        EXPECT_EQ(step(), advance) << version << pixelRun;
    }
}

TEST_F(TextLayouts, LinesAreAlignedAndJustified)
{
    // The lines are "aa a " and "aaaaaaa". The first needs 960 twips up to its last visible letter
    // and has 1040 to spare. Its three gaps take one share each and the blank seven more: ten
    // shares of 104 twips. So the blank widens by 832, eight times as much as a letter. The last
    // line keeps its plain advances.
    CTextObj& text = AddBoxedText("aa a aaaaaaa", 100);
    text.SetSelectionAutoKern(false);
    text.SetSelectionAlignment(kAlignFull);
    const auto step = [&](int letter) { return PlaceOf(text, letter + 1).x - PlaceOf(text, letter).x - 240; };
    EXPECT_NEAR(step(2), 8 * step(0), 8);
    EXPECT_NEAR(text.GetLayout().extents[3].end, 1000, 1);
    EXPECT_NEAR(step(5), 0, 1);

    // A line may end with a blank, which takes its share of the room though nothing follows it.
    CTextObj& spaced = AddBoxedText("aaaa  bbbb", 62);
    spaced.SetSelectionAutoKern(false);
    spaced.SetSelectionAlignment(kAlignFull);
    EXPECT_EQ(LinesOf(spaced), QStringList({"aaaa  ", "bbbb"}));
    // Four letters and one blank take 1200 of the 1240 twips. Four gaps and the seven further
    // shares of the blank split the other 40 into 11 parts of about 3.6. The second blank hangs
    // over the edge and takes no part.
    const double extra = (PlaceOf(spaced, 4).x - PlaceOf(spaced, 0).x - 4 * 240) / 4;
    EXPECT_NEAR(extra, 40 / 11.0, 0.5);
    EXPECT_NEAR(PlaceOf(spaced, 4).x + 240 + 7 * extra, spaced.GetBounds().Right(), 2);

    text.SetSelectionAlignment(kAlignRight);
    EXPECT_NEAR(text.GetLayout().extents[11].end, 1000, 1);
    text.SetSelectionAlignment(kAlignLeft);
    // A negative indent hangs: the first line stays at the left edge, -1000, and the next begins
    // 10 pixels, 200 twips, further in.
    text.SetSelectionIndent(-10);
    EXPECT_EQ(PlaceOf(text, 0).x, -1000);
    EXPECT_EQ(PlaceOf(text, 5).x, -800);
}

TEST_F(TextLayouts, KerningAndSpacingMoveLetters)
{
    CTextObj& text = AddText("AV", 100);
    const auto distance = [&] { return PlaceOf(text, 1).x - PlaceOf(text, 0).x; };
    // Kerning is on at first, so the distance is kept before it is switched off. The pair must
    // stand more than 100 twips closer than the plain advance of 1334. A spacing of 10 then adds
    // 200 twips.
    const double kerned = distance();
    text.SetSelectionAutoKern(false);
    EXPECT_NEAR(distance(), 1334, 2);
    EXPECT_LT(kerned, distance() - 100);
    text.SetSelectionCharSpacing(10);
    EXPECT_NEAR(distance(), 1534, 2);
}

TEST_F(TextLayouts, EveryFlowKeepsItsLettersInside)
{
    CTextObj& text = AddText("Ag\r中文");
    // How the second letter and the second line lie from the first letter.
    const std::tuple<TextFlow, QPoint, QPoint> cases[] = {{kFlowLeftToRight, {1, 0}, {0, 1}},
                                                          {kFlowColumnsLeftwards, {0, 1}, {-1, 0}},
                                                          {kFlowRightToLeft, {-1, 0}, {0, 1}},
                                                          {kFlowColumnsRightwards, {0, 1}, {1, 0}}};
    for (const auto& [flow, along, across] : cases) {
        text.SetTextFlow(flow);
        // The dot product measures the way in the expected direction, so a letter on the wrong
        // side comes out negative and fails. Character 2 is the line break, which makes letter 3
        // the first of the second line.
        EXPECT_GT((PlaceOf(text, 1) - PlaceOf(text, 0)).Dot(along), 150) << flow;
        EXPECT_NEAR((PlaceOf(text, 3) - PlaceOf(text, 0)).Dot(across), 460, 5) << flow;
        const CharExtent first = text.GetLayout().extents[0];
        EXPECT_EQ(first.start > first.end, flow == kFlowRightToLeft) << flow;
        // Columns from the right begin at the right edge.
        EXPECT_EQ(PlaceOf(text, 0).x > 0, flow == kFlowColumnsLeftwards) << flow;
        CDoubleRect bounds = text.GetBounds();
        bounds.Inflate(1);
        for (const CCharObj* letter : text.GetLetters()) {
            for (const CDoublePoint& corner : letter->GetGlyphBox().GetCorners())
                EXPECT_TRUE(bounds.PtInRect(letter->GetLayoutPosition() + corner.Scaled(GlyphScale(20)))) << flow;
        }
    }
}

TEST_F(TextLayouts, RightToLeftScriptsAreShapedAndWrapInReadingOrder)
{
    CTextObj& arabic = AddText("ببب لا", 20, "DejaVu Sans");
    const std::vector<CCharObj*> letters = arabic.GetLetters();
    // Six characters make five letters, because lam and alef join into one ligature. The three
    // equal letters before the blank must have three glyphs, their initial, medial and final
    // forms.
    ASSERT_EQ(letters.size(), 5);
    EXPECT_EQ(letters[4]->GetName(), "لا");
    EXPECT_EQ(std::set({letters[0]->GetGlyph(), letters[1]->GetGlyph(), letters[2]->GetGlyph()}).size(), 3);
    EXPECT_GT(PlaceOf(arabic, 0).x, PlaceOf(arabic, 4).x);

    CTextObj& hebrew = AddText("אבג 12 דהו", 20, "DejaVu Sans");
    hebrew.SetUseMargins(true);
    hebrew.SetFieldWidth(75);
    // The break follows reading order, after the digits. Within the right-to-left line the digits
    // run left to right, so 1 stands left of 2, and the word before them stands to their right.
    EXPECT_EQ(LinesOf(hebrew), QStringList({"אבג 12 ", "דהו"}));
    EXPECT_GT(PlaceOf(hebrew, 0).x, PlaceOf(hebrew, 5).x);
    EXPECT_LT(PlaceOf(hebrew, 4).x, PlaceOf(hebrew, 5).x);
}

TEST_F(TextLayouts, AFontTakesTheGlyphsOfATextInTheOrderTheyAreShown)
{
    CTextObj& text = AddText("אב cd", 20, "DejaVu Sans");
    const CSwfFont& font = *text.GetRunSwfFonts().front();
    QString codes;
    for (int index = 0; index < font.GetGlyphCount(); ++index)
        codes += QChar(font.GetGlyph(index)->GetCore().GetCode());
    // Seen from the left the line shows cd, the blank, bet and alef, and the font numbers its
    // glyphs that way. The letters of the text keep their reading order, alef first and d last.
    EXPECT_EQ(codes, u"cd בא"_qs);
    const std::vector<CCharObj*> letters = text.GetLetters();
    ASSERT_EQ(letters.size(), 5);
    EXPECT_EQ(letters[0]->GetName(), "א");
    EXPECT_EQ(letters[4]->GetName(), "d");
}

// A character that the face lacks is drawn from another installed face, at that face's advance.
TEST_F(TextLayouts, MissingCharactersComeFromAnotherFace)
{
    FontFaces faces("Arial", false, false, FontFaces::kDesignSize);
    ASSERT_NE(faces.FaceWith(u'中'), faces.Main());
    CTextObj& text = AddText("a中b", 20, "Arial");
    const std::vector<CCharObj*> letters = text.GetLetters();
    ASSERT_EQ(letters.size(), 3);
    EXPECT_TRUE(letters[1]->HasVisibleGlyph());
    const CGlyphCore& ideograph = letters[1]->GetGlyph()->GetCore();
    EXPECT_GT(ideograph.GetBounds().Width(), 700);
    EXPECT_NEAR(PlaceOf(text, 2).x - PlaceOf(text, 1).x, ideograph.GetAdvance().x() * GlyphScale(20), 30);
}

TEST_F(TextLayouts, ZoomMovesTheCaretOfDeviceTextOnly)
{
    CTextObj& text = AddText("illicit little lilies", 9, "_sans");
    // The text has 21 characters, so 20 is the place before the last letter. The caret there moves
    // with the zoom, while the bounds and the letter positions come from a layout that must not
    // depend on the view.
    text.SelectRange(20, 20);
    const CDoubleRect bounds = text.GetBounds();
    const CDoublePoint last = PlaceOf(text, 20);
    const CDoublePoint caret = text.GetCaretPoint();
    Movie().SetEditViewMatrix(CMatrix3::Scaling(7, 7));
    text.UpdateLayout();
    EXPECT_NE(text.GetCaretPoint().x, caret.x);
    EXPECT_EQ(text.GetBounds(), bounds);
    EXPECT_EQ(PlaceOf(text, 20), last);
    // Measured on the screen, the letters keep an unrounded pen, and each ends on the twip where the next begins.
    text.SelectRange(21, 21);
    const double end = text.GetCaretPoint().x;
    EXPECT_EQ(end, std::round(end));
}

TEST_F(TextLayouts, ParentNameIsShownAndFollowed)
{
    CSpriteObj& clip = *Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene()));
    CTextObj& text = *clip.AppendChild(std::make_unique<CTextObj>("own text", &clip));
    // The name of the parent is shown in place of the text's own characters. Renaming the clip
    // must reach the letters without a call on the text, and the own characters stay stored.
    text.SetUseParentName(true);
    for (const QString name : {"Go", "Cancel"}) {
        clip.SetName(name);
        EXPECT_EQ(std::ssize(text.GetLetters()), name.size());
    }
    EXPECT_EQ(text.GetText(), "own text");
}

TEST_F(TextLayouts, HandlesResizeTheBoxAboutItsCorner)
{
    CTextObj& text = AddBoxedText("aaa bbb", 100);
    const CDoubleRect before = text.GetStageBounds(0, false, false);
    EXPECT_EQ(text.GetBoxHandlePoint(kBoxSizeHandle), CDoublePoint(1000, 0));
    EXPECT_EQ(text.HitTestBoxHandle(before.GetTopLeft() + CDoublePoint(40, 0)), kFirstLineHandle);
    EXPECT_EQ(text.HitTestBoxHandle(before.GetTopLeft() + CDoublePoint(80, 0)), kNoHandle);
    EXPECT_EQ(text.HitTestBoxHandle(before.GetTopLeft() + CDoublePoint(60.5, -60)), kFirstLineHandle);
    EXPECT_EQ(text.HitTestBoxHandle(before.GetTopLeft() + CDoublePoint(0, -60.5)), kNoHandle);
    // Where the object's own handles size the box, its width handle is not offered.
    const CDoublePoint widthHandle = text.GetStageMatrix().TransformPoint(text.GetBoxHandlePoint(kBoxSizeHandle));
    const SelectToolMode mode = Movie().GetSelectToolMode();
    Movie().SetSelectToolMode(SelectToolMode::Transform);
    EXPECT_EQ(text.HitTestBoxHandle(widthHandle), kBoxSizeHandle);
    Movie().SetSelectToolMode(SelectToolMode::Selection);
    EXPECT_EQ(text.HitTestBoxHandle(widthHandle), kNoHandle);
    Movie().SetSelectToolMode(mode);

    // The second argument is the point dragged to, not a distance: -400 lies 600 to the right of
    // the left edge at -1000, so the later lines hang in by 600. The answer is in twips, though
    // the setter takes pixels.
    text.DragBoxHandle(kHangingIndentHandle, {-400, 0});
    EXPECT_EQ(text.GetSelectionIndent(), -600);
    text.DragBoxHandle(kFirstLineHandle, {-2000, 0});
    // Dragged far past the left edge, the box stops at about the width of one letter. The six
    // letters then take a line each, with the blank left behind its word, and the top left corner
    // has not moved.
    text.DragBoxHandle(kBoxSizeHandle, {-5000, 0});
    EXPECT_EQ(text.GetLineCount(true), 6);
    EXPECT_NEAR(text.GetOptions().boxWidth, 220, 25);
    EXPECT_EQ(text.GetStageBounds(0, false, false).GetTopLeft(), before.GetTopLeft());

    CTextObj& field = AddBoxedText("a", 96, TextKind::Dynamic);
    field.SetAutoHeight(false);
    // The scaling becomes a new box size, and the matrix keeps the scale 1. The width counts the
    // gutters: (96 + 4) * 2 = 200 pixels. Without automatic height, three times the height gives
    // three visible lines.
    field.ApplyTransformToBox({}, CMatrix3::Scaling(2, 3), false);
    EXPECT_EQ(field.GetResizableSize()->x, 200);
    EXPECT_EQ(field.GetOptions().visibleLines, 3);
    EXPECT_EQ(field.GetMatrix().GetScale(), CDoublePoint(1, 1));
    EXPECT_EQ(field.GetRefPointTransformed(), CDoublePoint(10, 10));

    // A field that sizes itself keeps the height of its lines.
    CTextObj& growing = AddBoxedText("a", 96, TextKind::Dynamic);
    const double height = growing.GetFieldHeight();
    growing.ApplyTransformToBox({}, CMatrix3::Scaling(2, 3), false);
    EXPECT_EQ(growing.GetResizableSize()->x, 200);
    EXPECT_EQ(growing.GetOptions().visibleLines, 1);
    EXPECT_EQ(growing.GetFieldHeight(), height);
}

// The box grows in place of the glyphs, and a reference point of the user's own grows with it.
TEST_F(TextLayouts, StretchingABoxKeepsItsCustomReferencePointOnTheSameEdge)
{
    CTextObj& text = AddBoxedText("aaa", 100);
    const CDoubleRect before = text.GetStageBounds(0, false, false);
    // The custom point sits on the right edge, half of 2000 twips from the centre. The stretch
    // moves the left edge to the origin, doubles the width and moves back, so the left edge stays
    // and the right one travels with the point.
    text.SetCustomRefPoint({text.GetBounds().Width() / 2, 0}, false);
    text.SetRefPointType(kRefCustom, false);
    const CMatrix3 own = text.GetMatrix();
    const CDoublePoint left = before.GetTopLeft();
    const CMatrix3 stretch = CMatrix3::Translation(left.Negated())
                                 .Concatenated(CMatrix3::Scaling(2, 1))
                                 .Concatenated(CMatrix3::Translation(left));
    text.ApplyTransformToBox(own, own.Concatenated(stretch), true);
    const CDoubleRect after = text.GetStageBounds(0, false, false);
    EXPECT_EQ(text.GetOptions().boxWidth, 4000);
    EXPECT_NEAR(after.Left(), before.Left(), 1);
    EXPECT_NEAR(text.GetRefPointTransformed().x * kTwipsPerPixel, after.Right(), 1);
}

TEST_F(TextLayouts, BoxHeightsFollowTheLinesOfTheSelection)
{
    CTextObj& text = AddBoxedText("a\rb", 200);
    text.SetIndentInRange({0, 1}, 150);
    // The box cannot become narrower than an indent in it: 100 pixels are asked for, but the
    // indent of 150 holds it at 3000 twips.
    text.SetFieldWidth(100);
    EXPECT_EQ(text.GetOptions().boxWidth, 3000);
    text.SetIndentInRange({0, 1}, 0);

    // Spacing is per cent of the size and counts once between two lines, so 100 adds 20 pixels to
    // a height of two lines. The caret decides whose spacing is taken; a selection across both
    // paragraphs takes that of the first.
    text.SetLineSpacingInRange({2, 3}, 100);
    text.SelectRange(0, 0);
    const double firstSpacing = text.HeightForLines(2);
    text.SelectRange(3, 3);
    EXPECT_EQ(text.HeightForLines(2) - firstSpacing, 20 * kTwipsPerPixel);
    text.SelectRange(0, 3);
    EXPECT_EQ(text.HeightForLines(2), firstSpacing);
    EXPECT_EQ(text.LinesForHeight(1), 1);
    text.EndEditing();

    const double staticLine = text.HeightForLines(1);
    text.SetDynamicText();
    EXPECT_EQ(text.HeightForLines(1), staticLine + 2 * kFieldGutter);
    text.SetInputText();
    EXPECT_EQ(text.GetBoxHandles()[kHangingIndentHandle], text.GetBoxHandles()[kFirstLineHandle]);
}

TEST_F(TextLayouts, ATextKnowsItsOwnLettersAndItsBoundsInPixels)
{
    const CTextObj& field = AddBoxedText("a bbb", 62, TextKind::Dynamic);
    const CTextObj& other = AddText("xy");
    const CCharObj* letter = field.GetLetters().front();
    EXPECT_EQ(field.GetOwnLetter(letter), letter);
    EXPECT_EQ(other.GetOwnLetter(letter), nullptr);
    EXPECT_EQ(field.GetOwnLetter(&field), nullptr);
    EXPECT_EQ(field.GetOwnLetter(nullptr), nullptr);
    // The box and the two gutters of the field.
    EXPECT_EQ(field.GetTextBoundsPixels().Width(), 66);
    EXPECT_EQ(field.GetTextBoundsPixels().GetCenter(), field.GetBounds().GetCenter() / kTwipsPerPixel);
}

TEST_F(TextLayouts, StaticTextIsHitOnItsInk)
{
    CTextObj& text = AddText("O", 200);
    // The middle of an O is its hole, so static text is missed there and hit on the stroke, 100
    // twips inside its left edge. The text tool and a field both take the whole box, which is why
    // the select tool is set again before the text becomes a field.
    const CDoublePoint centre = text.GetPosition();
    const CDoublePoint stroke(text.GetStageBounds(0, false, false).Left() + 100, centre.y);
    EXPECT_EQ(Scene().FindObjectAtPoint(0, stroke), &text);
    EXPECT_EQ(Scene().FindObjectAtPoint(0, centre), nullptr);
    // The text tool takes the text by its box.
    Movie().GetEditState().tool = EditState::Tool::Text;
    EXPECT_EQ(Scene().FindObjectAtPoint(0, centre), &text);
    Movie().GetEditState().tool = EditState::Tool::Select;
    EXPECT_EQ(Scene().FindObjectAtPoint(0, centre), nullptr);
    text.SetDynamicText();
    EXPECT_EQ(Scene().FindObjectAtPoint(0, centre), &text);
}

} // namespace zanvo
