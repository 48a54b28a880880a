/*
 * Checks editing as a user does it: caret keys, clicks and drags, typing, deleting, undo,
 * scrolling and the clipboard. A test puts a text on the scene, places a caret or selection, makes
 * its edits and reads back characters, caret, styles or picture. A caret is an index with a line
 * number, because at the end of a wrapped line one index belongs to two lines. The movie's edit
 * state tells which text is being edited, and undo has to keep it right.
 */
#include "model/document/OwnClipboard.h"
#include "model/output/MovieBuilds.h"
#include "player/Player.h"
#include "player/text/EditTextField.h"
#include "swf/Swf.h"
#include "text/TextFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>

#include <random>

namespace zanvo {

namespace {

using TextEditing = TextFixture;

// With extend the anchor stays and the selection grows; otherwise the anchor comes along with the
// caret.
constexpr CaretMove kShift{.extend = true};
constexpr CaretMove kCtrl{.larger = true};

} // namespace

TEST_F(TextEditing, KeysMoveTheCaret)
{
    // Four letters of 12 pixels fit on a line, so the lines start at 0, 4, 9 and 15, and the last
    // one is empty.
    CTextObj& text = AddBoxedText("aaa bbb\r\nc, d\r\n", 62);
    using Key = void (CTextObj::*)(CaretMove);
    // Start, key, modifier and expected place. From 7 a step right goes to 9, over \r\n as one.
    // End from 1 gives {4, 0}, behind the blank of the wrapped line; with kShift it gives {4, 1},
    // the same index on the next line, and from 5 it takes in the line break too. End with kCtrl
    // stops at 13, before the last break.
    const std::tuple<int, Key, CaretMove, TextPosition> cases[] = {
        {7, &CTextObj::MoveCaretRight, {}, {9, 2}},     {9, &CTextObj::MoveCaretLeft, {}, {7, 1}},
        {0, &CTextObj::MoveCaretRight, kCtrl, {4, 1}},  {6, &CTextObj::MoveCaretLeft, kCtrl, {4, 1}},
        {1, &CTextObj::MoveCaretEnd, {}, {4, 0}},       {5, &CTextObj::MoveCaretEnd, {}, {7, 1}},
        {5, &CTextObj::MoveCaretEnd, kShift, {9, 2}},   {1, &CTextObj::MoveCaretEnd, kShift, {4, 1}},
        {0, &CTextObj::MoveCaretEnd, kCtrl, {13, 2}},   {6, &CTextObj::MoveCaretHome, {}, {4, 1}},
        {6, &CTextObj::MoveCaretHome, kCtrl, {0, 0}},   {2, &CTextObj::MoveCaretLineDown, {}, {6, 1}},
        {13, &CTextObj::MoveCaretLineUp, {}, {7, 1}},   {2, &CTextObj::MoveCaretLineUp, {}, {2, 0}},
        {2, &CTextObj::MoveCaretPageDown, {}, {15, 3}},
    };
    for (const auto& [start, key, move, expected] : cases) {
        text.SelectRange(start, start);
        (text.*key)(move);
        EXPECT_EQ(text.GetCaret(), expected) << "from " << start << " to " << text.GetCaret().index;
        EXPECT_EQ(text.GetAnchor().index, move.extend ? start : expected.index);
    }
    // A plain step right from a selection drops it and goes to its later end, 5, though the range
    // is given back to front.
    text.SelectRange(5, 1);
    text.MoveCaretRight();
    EXPECT_EQ(text.GetSelectedRange(), (TextRange{5, 5}));
}

TEST_F(TextEditing, ALineMoveStopsBeforeTheFirstLetterThatEndsBeyondTheCaret)
{
    // Each M is as wide as four and a half i's.
    CTextObj& text = AddText("iiiiiiiiii\rMM");
    const std::tuple<int, void (CTextObj::*)(CaretMove), TextPosition> cases[] = {
        {3, &CTextObj::MoveCaretLineDown, {11, 1}}, {4, &CTextObj::MoveCaretLineDown, {11, 1}},
        {5, &CTextObj::MoveCaretLineDown, {12, 1}}, {9, &CTextObj::MoveCaretLineDown, {12, 1}},
        {12, &CTextObj::MoveCaretLineUp, {5, 0}},   {13, &CTextObj::MoveCaretLineUp, {9, 0}},
    };
    for (const auto& [start, key, expected] : cases) {
        text.SelectRange(start, start);
        (text.*key)({});
        EXPECT_EQ(text.GetCaret(), expected) << "from " << start;
    }
    // On the last line there is nowhere to go, and a selection stays.
    text.SelectRange(11, 13);
    text.MoveCaretLineDown();
    EXPECT_EQ(text.GetSelectedRange(), (TextRange{11, 13}));
}

TEST_F(TextEditing, TheCaretOfALineAcrossStaysInsideTheText)
{
    // The end of a line and the descent of the last one reach a little beyond the bounds.
    CTextObj& text = AddText("ab\rcd\ref");
    const CDoubleRect bounds = text.GetBounds();
    // The loop includes the length itself, since the caret can also stand behind the last letter.
    for (int index = 0; index <= text.GetLength(); ++index) {
        text.SelectRange(index, index);
        const auto stroke = text.GetCaretStroke();
        ASSERT_TRUE(stroke.has_value()) << index;
        for (const CDoublePoint& end : *stroke) {
            EXPECT_TRUE(end.x >= bounds.Left() && end.x <= bounds.Right()) << index;
            EXPECT_TRUE(end.y >= bounds.Top() && end.y <= bounds.Bottom()) << index;
        }
    }
    CTextObj& empty = AddText({});
    empty.ResetCaret();
    EXPECT_TRUE(empty.GetCaretStroke().has_value());
}

TEST_F(TextEditing, ClicksSelect)
{
    CTextObj& text = AddBoxedText("one  two.\rthree", 200);
    text.SetSelectionAutoKern(false);
    // A little past the second letter of 12 pixels, hence 2. The next point lies to the right of
    // the second line and extends the selection to the end of the text, 15.
    text.SetCaretFromPoint({10 + 12 * 2.2, 15}, false);
    text.SetCaretFromPoint({300, 45}, true);
    EXPECT_EQ(text.GetSelectedRange(), (TextRange{2, 15}));
    ASSERT_EQ(text.GetSelectionRects(text.GetAnchor(), text.GetCaret()).size(), 2);
    EXPECT_NEAR(text.GetSelectionRects(text.GetAnchor(), text.GetCaret())[1].Width(), 5 * 240, 80);

    // The two blanks go with the word before them. The full stop stands alone, and before the line
    // break nothing is selected.
    for (const auto& [caret, word] :
         {std::pair(1, TextRange{0, 5}), {4, {0, 5}}, {6, {5, 8}}, {8, {8, 9}}, {9, {9, 9}}}) {
        text.SelectRange(caret, caret);
        text.SelectWordAtCaret();
        EXPECT_EQ(text.GetSelectedRange(), word) << caret;
    }
    text.SelectParagraphAtCaret();
    EXPECT_EQ(text.GetSelectedRange(), (TextRange{10, 15}));
}

// The painters invert what lies between two places, whichever comes first, so that the same call again takes it away.
TEST_F(TextEditing, InvertingTheSameStretchTwiceLeavesThePicture)
{
    CTextObj& text = AddText("one two\rthree");
    text.ResetCaret();
    const TextPosition from{4, 0};
    const TextPosition to{10, 1};
    // One rectangle for each line touched: from the t at 4 to behind the o at 6, and from the t at
    // 8 to before the r at 10. The break at 7 adds no width.
    const std::vector<CDoubleRect> rects = text.GetSelectionRects(from, to);
    ASSERT_EQ(rects.size(), 2);
    const TextLayout& layout = text.GetLayout();
    // Inside a line an end lies midway between two letters; the bounds cut what lies outside them.
    EXPECT_DOUBLE_EQ(rects[0].Left(), (layout.extents[3].end + layout.extents[4].start) / 2);
    EXPECT_DOUBLE_EQ(rects[0].Right(), std::min(layout.extents[6].end, layout.bounds.Right()));
    EXPECT_DOUBLE_EQ(rects[1].Left(), std::max(layout.extents[8].start, layout.bounds.Left()));
    EXPECT_DOUBLE_EQ(rects[1].Right(), (layout.extents[9].end + layout.extents[10].start) / 2);
    EXPECT_TRUE(text.GetSelectionRects(from, from).empty());

    const QColor ground(40, 90, 200);
    // Without an alpha channel each inverted part is exactly 255 minus the old one, so a second
    // inversion restores the picture bit for bit.
    QImage picture(300, 120, QImage::Format_RGB32);
    picture.fill(ground);
    const QImage before = picture.copy();
    QPainter painter(&picture);
    text.InvertSelection(painter, from, to);
    for (const CDoubleRect& rect : rects) {
        // The rectangles are in the text's own twips; the matrix takes them to the stage, and the
        // division gives pixels.
        const QPoint middle = (text.GetStageMatrix().TransformPoint(rect.GetCenter()) / kTwipsPerPixel).ToPoint();
        EXPECT_EQ(picture.pixelColor(middle), QColor(255 - 40, 255 - 90, 255 - 200));
    }
    text.InvertSelection(painter, to, from);
    painter.end();
    EXPECT_EQ(picture, before);
}

// Each step of a drag beyond the side of a field that shows the caret's place already takes one more letter, and so
// scrolls the field on; it stops at the ends of the line.
TEST_F(TextEditing, ASelectionDraggedBeyondAFieldGrowsByALetterAStep)
{
    CTextObj& text = AddBoxedText("aaaaaaaaaa\rbbbb", 60, TextKind::Input);
    text.SetWordWrap(false);
    text.SetAutoHeight(false);
    text.SetVisibleLineCount(2, false);
    // A point in stage pixels at the height of the first line. The field begins at 10 and is 60
    // wide, so an x of 0 lies to its left and 400 to its right.
    const auto pointAt = [&](double x) {
        const TextLine& line = text.GetLayout().lines[0];
        const double y = text.GetStageMatrix().TransformPoint({0, (line.nearEdge + line.farEdge) / 2}).y;
        return CDoublePoint(x, y / kTwipsPerPixel);
    };
    text.SelectRange(10, 10);
    ASSERT_GT(text.GetScroll().x(), 0);
    // Each step has to lower the index by at least one, so ten steps are enough to get from 10 to
    // 0.
    for (int previous = 10, step = 0; previous > 0 && step < 10; ++step, previous = text.GetCaret().index) {
        text.SetCaretFromPoint(pointAt(0), true);
        ASSERT_LT(text.GetCaret().index, previous) << step;
    }
    text.SetCaretFromPoint(pointAt(0), true);
    EXPECT_EQ(text.GetCaret(), (TextPosition{0, 0}));
    EXPECT_EQ(text.GetAnchor().index, 10);

    // Twelve steps are more than the ten letters, yet the caret must stop at 10 and not go on to
    // the next line.
    for (int step = 0; step < 12; ++step)
        text.SetCaretFromPoint(pointAt(400), true);
    EXPECT_EQ(text.GetCaret(), (TextPosition{10, 0}));
    EXPECT_EQ(text.GetSelectedRange(), (TextRange{10, 10}));
}

TEST_F(TextEditing, ParagraphValuesFollowTheirParagraphs)
{
    CTextObj& text = AddText("a\r\nb\r\nc");
    text.SetAlignmentInRange({3, 4}, kAlignCenter);
    text.SetAlignmentInRange({6, 7}, kAlignRight);
    const auto alignments = [&] {
        QString digits;
        for (const ParagraphStyle& paragraph : text.GetContent().GetParagraphs())
            digits += QString::number(paragraph.alignment);
        return digits;
    };
    text.SelectRange(3, 3);
    text.InsertTextAtCaret("x\r", true);
    EXPECT_EQ(alignments(), "0112");
    // Deleting back from 3 takes \r and \n together. The joined paragraph keeps the value of the
    // first, 0, so 0112 becomes 012.
    text.SelectRange(3, 3);
    text.DeleteCharBeforeCaret(true);
    EXPECT_EQ(text.GetText(), "ax\rb\r\nc");
    EXPECT_EQ(alignments(), "012");
    text.SelectRange(2, 2);
    text.DeleteCharAfterCaret(true);
    EXPECT_EQ(alignments(), "02");
    EXPECT_EQ(text.GetRefPointTransformed(), CDoublePoint(10, 10));
}

TEST_F(TextEditing, TypingTakesTheStyleAtTheCaret)
{
    CTextObj& text = AddText("ab");
    text.SelectRange(1, 1);
    // With nothing selected the style waits at the caret: x takes it, y takes it from x, and b
    // stays plain.
    text.SetSelectionBold(true);
    text.InsertTextAtCaret("x", true);
    text.InsertTextAtCaret("y", false);
    EXPECT_EQ(text.GetBoldInRange({1, 3}), 1);
    EXPECT_EQ(text.GetBoldInRange({3, 4}), 0);

    // A size set on the scratch text goes to what is typed next in the text being edited.
    Movie().GetScratchTextObj().SetSelectionFontSize(8);
    text.InsertTextAtCaret("z", false);
    EXPECT_EQ(text.GetFontSizeInRange({3, 4}), 8);
    text.SelectRange(1, 4);
    text.DeleteSelection(false);
    EXPECT_FALSE(text.HasParagraphStyles());
}

TEST_F(TextEditing, OverwritingStopsAtTheLineBreak)
{
    CTextObj& text = AddText("ab\rc");
    Movie().GetEditState().overwriteText = true;
    // Typing starts at 0: x and y replace a and b, and z is put in before the break, so that c in
    // the next paragraph stays.
    text.ResetCaret();
    text.InsertTextAtCaret("xyz", true);
    EXPECT_EQ(text.GetText(), "xyz\rc");

    // What is typed over a selection takes its place; the letters after it were not chosen and stay.
    text.SelectRange(0, 1);
    text.InsertTextAtCaret("Q", true);
    EXPECT_EQ(text.GetText(), "Qyz\rc");
}

TEST_F(TextEditing, UndoBringsBackTextPlaceAndCaret)
{
    // Each use goes through TopText, so the test does not rely on the same object being there
    // after undo and redo.
    AddText("ab").SelectRange(1, 1);
    const CDoublePoint position = TopText().GetPosition();
    // true begins an undo step and false adds to it, so the one Undo below takes away both
    // letters.
    TopText().InsertTextAtCaret("x", true);
    TopText().InsertTextAtCaret("y", false);
    document.Undo();
    EXPECT_EQ(TopText().GetText(), "ab");
    EXPECT_EQ(TopText().GetPosition(), position);
    EXPECT_EQ(TopText().GetCaret().index, 1);
    EXPECT_EQ(Movie().GetEditState().editedText, &TopText());

    TopText().EndEditing();
    document.Redo();
    EXPECT_EQ(TopText().GetText(), "axyb");
    EXPECT_FALSE(TopText().IsEditing());
}

TEST_F(TextEditing, ATextThatUndoTookAwayIsNotEditedAgainAfterRedo)
{
    // The state is recorded before the text exists, so undo takes away the whole object and not
    // just its letters.
    Scene().RecordUndo("Add text to ");
    AddText("ab").SelectRange(1, 1);
    ASSERT_EQ(Movie().GetEditState().editedText, &TopText());
    document.Undo();
    ASSERT_EQ(Scene().GetFirstChild(), nullptr);
    // The edit state must let go of a text that has left the scene, or it would go on naming an
    // object that is no longer there.
    EXPECT_EQ(Movie().GetEditState().editedText, nullptr);

    document.Redo();
    ASSERT_NE(Scene().GetFirstChild(), nullptr);
    EXPECT_FALSE(TopText().IsEditing());
    EXPECT_EQ(Movie().GetEditState().editedText, nullptr);
}

// How far the stage's picture scrolls its one field; -1 without a field.
int StagedScrolledLines(CDocObj& movie)
{
    const auto picture = GenerateStagePicture(movie);
    SPlayer stage;
    stage.LoadFromMemory(picture->GetMovieBytes(), picture->ShareLiveObjects());
    stage.Render();
    // A std::function, because the search calls itself by name. It goes depth first and ends at
    // the first field; a result of 0 counts as found.
    const std::function<int(const PlacedObject&)> find = [&](const PlacedObject& object) {
        if (object.field)
            return object.field->record.scrolledLines;
        for (const auto& child : object.children) {
            if (const int lines = find(*child); lines >= 0)
                return lines;
        }
        return -1;
    };
    return find(*stage.Root().rootObject);
}

TEST_F(TextEditing, FieldsScrollToTheCaret)
{
    CTextObj& text = AddBoxedText("aaaaaaaaaa\rb\rc\rd", 60, TextKind::Input);
    text.SetWordWrap(false);
    text.SetAutoHeight(false);
    text.SetVisibleLineCount(2, false);
    text.SelectRange(10, 10);
    // Ten letters take 120 pixels and the field shows 60, so 60 pixels or 1200 twips are scrolled
    // out. Across, the scroll is in twips; down, it is in whole lines.
    EXPECT_NEAR(text.GetScroll().x(), 1200, 25);
    text.MoveCaretPageDown();
    EXPECT_EQ(text.GetCaret().line, 2);
    EXPECT_EQ(text.GetScroll().y(), 2);
    EXPECT_TRUE(text.GetBounds().PtInRect(text.GetCaretStroke().value().back()));
    EXPECT_EQ(StagedScrolledLines(Movie()), 2);
    text.MoveCaretHome(kCtrl);
    EXPECT_EQ(text.GetScroll(), QPoint(0, 0));
    EXPECT_EQ(StagedScrolledLines(Movie()), 0);
}

// The player draws the first line in view of a scrolled field where the field's first line stands, so the caret moves
// up by as much; the space between the lines lies above every line but the first.
TEST_F(TextEditing, AScrolledFieldsCaretStandsWhereTheLineInViewIsDrawn)
{
    CTextObj& text = AddBoxedText("a\rb\rc\rd", 60, TextKind::Input);
    text.SetWordWrap(false);
    text.SetAutoHeight(false);
    text.SetLineSpacingInRange({0, text.GetLength()}, 50);
    text.SetVisibleLineCount(2, false);
    text.SelectRange(2, 2);
    ASSERT_EQ(text.GetScroll().y(), 0);
    const auto unscrolled = text.GetCaretStroke().value();
    text.SelectRange(6, 6);
    ASSERT_EQ(text.GetScroll().y(), 2);
    const auto scrolled = text.GetCaretStroke().value();
    EXPECT_NEAR(scrolled.front().y, unscrolled.front().y, 1);
    EXPECT_NEAR(scrolled.back().y, unscrolled.back().y, 1);
}

TEST_F(TextEditing, DeletingAtTheEndOfAWrappedLineLeavesTheCaretThere)
{
    CTextObj& text = AddBoxedText("aaa bbbb cc", 62);
    text.SelectRange(1, 1);
    text.MoveCaretEnd();
    ASSERT_EQ(text.GetCaret(), (TextPosition{4, 0}));
    text.DeleteCharAfterCaret(true);
    EXPECT_EQ(text.GetText(), "aaa bbb cc");
    EXPECT_EQ(text.GetCaret(), (TextPosition{4, 0}));

    text.MoveCaretRight(kShift);
    ASSERT_EQ(text.GetCaret(), (TextPosition{5, 1}));
    text.DeleteSelection(true);
    EXPECT_EQ(text.GetText(), "aaa bb cc");
    EXPECT_EQ(text.GetCaret(), (TextPosition{4, 0}));
    EXPECT_EQ(text.GetAnchor(), text.GetCaret());
}

TEST_F(TextEditing, RandomEditsKeepEverythingInStep)
{
    // Line breaks in several forms, right-to-left text, combining marks and a character of two
    // code units, so that an edit can also fall inside a pair.
    const QStringList pieces{"a", "word ", "-", "\r", "\n", "\r\n", "لا ", "بَ", "אב(", "中", "😀", "e\u0301", "\t"};
    // The fixed seed repeats the same edits on each run, so the step in a failure message can be
    // reached again.
    std::mt19937 random(1);
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    CTextObj& text = AddText({});
    for (int step = 0; step < 1500; ++step) {
        // The added 1 lets the caret stand behind the last character and keeps the limit above 0
        // for an empty text, where the remainder would be undefined.
        const int start = below(text.GetLength() + 1);
        text.SelectRange(start, below(3) ? start : below(text.GetLength() + 1));
        switch (below(16)) {
        case 0: text.DeleteCharBeforeCaret(false); break;
        case 1: text.DeleteCharAfterCaret(false); break;
        case 2: text.SetSelectionFontSize(8 + below(20)); break;
        case 3: text.SetSelectionAutoKern(below(2)); break;
        case 4: text.SetSelectionAlignment(TextAlignment(below(6))); break;
        case 5: text.SetTextFlow(TextFlow(below(4))); break;
        case 6: text.SetKind(below(3) ? TextKind::Static : TextKind::Input); break;
        case 7: text.DragBoxHandle(below(kBoxHandleCount), {below(2000) - 1000.0, below(2000) - 1000.0}); break;
        case 8: text.SetCaretFromPoint({double(below(100)), double(below(100))}, below(2)); break;
        case 9: text.MoveCaretLineDown(kShift); break;
        default: text.InsertTextAtCaret(pieces[below(int(pieces.size()))], false);
        }
        const TextContent& content = text.GetContent();
        int covered = 0;
        for (const CFontStyle& run : content.fonts.Runs())
            covered += run.length;
        // The runs must cover the text exactly, neither short of its end nor beyond it.
        ASSERT_EQ(covered, text.GetLength()) << step;
        ASSERT_EQ(std::ssize(content.GetParagraphs()), content.GetParagraphCount()) << step;
        ASSERT_LT(text.GetCaret().line, text.GetLineCount(true)) << step;
        // A letter adds at most one rectangle, and an empty selection none.
        ASSERT_LE(text.GetSelectionRects(text.GetAnchor(), text.GetCaret()).size(), text.GetSelectedRange().Length())
            << step;
        ASSERT_TRUE(text.CloneObject()->IsEqual(text)) << step;
    }
}

TEST_F(TextEditing, ClipboardCarriesPlainText)
{
    CTextObj& text = AddText("abc");
    text.SelectRange(0, 2);
    EXPECT_TRUE(text.CutSelection());
    // Nothing is selected after the first cut, so the second has nothing to take.
    EXPECT_FALSE(text.CutSelection());
    text.MoveCaretEnd();
    EXPECT_TRUE(text.PasteText());
    EXPECT_EQ(text.GetText(), "cab");

    // The text that goes along with the program's own content is for other programs.
    for (const QString& format : {GetClipboardFormat(ClipboardFormat::Objects),
                                  GetClipboardFormat(ClipboardFormat::Events), QString("ZanvoStudio2.Symbol")}) {
        // The clipboard takes ownership of the data, so it is not deleted here.
        auto* own = new QMimeData;
        own->setText("on (press) {}");
        own->setData(format, "x");
        QGuiApplication::clipboard()->setMimeData(own);
        EXPECT_FALSE(text.PasteText()) << format.toStdString();
    }
    EXPECT_EQ(text.GetText(), "cab");
}

} // namespace zanvo
