/*
 * These tests follow a text field from its tag through layout, drawing, typing and scripting. The
 * text of a field and its script variable mirror each other, so most tests change one side and
 * read the other. The fixture uses glyphs of a fixed size, which lets a test name a character by
 * its pixel and read a drawn line back as a string. FieldMovie plays in the built-in player and
 * Controlled in the control, where the field is also an object with properties.
 */
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "player/ScriptFixtures.h"
#include "player/text/EditTextField.h"
#include "player/text/LineBreaking.h"
#include "swf/LiveObjects.h"

namespace zanvo::testswf {
namespace {

using testing::ElementsAre;
using F = EditTextData;

// With the outlines of the movie's own font, drawing does not depend on the fonts of the machine.
constexpr int kEmbedded = F::UseOutlines;
constexpr int kParagraphs = kEmbedded | F::Multiline | F::WordWrap;

// Glyphs advance by 10 pixels and lines by 16: the field holds nine characters on each of four lines, from (2, 2).
QByteArray Field(int id, int flags, const QByteArray& text, int maxLength = 0, FieldAlign align = FieldAlign::Left,
                 int fontHeight = 320, int indent = 0)
{
    // Setting all these flags makes every optional part present, so the body can be written in one
    // fixed order. The first string is the variable and the second the text. A height of 320 twips
    // is the 16 pixels of a line.
    flags |= F::HasFont | F::HasText | F::HasTextColor | F::HasMaxLength | F::HasLayout;
    return Font(1, "_sans", " *-Abcdxy") +
           Tag(TagCode::DefineEditText, U16(id) + Rect({0, 0, 99, 70}) + U16(flags) + U16(1) + U16(fontHeight) +
                                            Rgba(kRed) + U16(maxLength) + U8(int(align)) + U32(0) + U16(indent) +
                                            U16(0) + Text("v") + Text(text));
}

struct FieldMovie : Scripted {
    explicit FieldMovie(const QByteArray& field, const QByteArray& moreTags = {}, int version = 6)
    {
        // Rendered once at the start, so that tests find the field already laid out and drawn.
        Load(field + Place(1, 2) + moreTags, version, 2).player.Render();
    }
    void Click(int x, int y)
    {
        player.MouseDown(x, y);
        player.MouseUp(x, y);
    }
    void Type(std::initializer_list<int> keys, int modifiers = 0)
    {
        for (const int key : keys)
            player.KeyDown(key, modifiers);
    }
    // Expects the field at depth 1, where the constructor places it.
    EditTextField& Text() { return *player.Root().rootObject->FindObject(1)->field; }
    QString Variable() { return Value(Var("v")); }
    // One character for each glyph cell of a line: "#" for text, "S" for the selection, else ".".
    QString Row(int line)
    {
        QString row;
        for (int column = 0; column < 9; ++column) {
            // Each cell is sampled twice: at row 9 of its line, inside the glyph, and at row 16,
            // near the bottom, where only a selection is black. The selection is looked at first,
            // so a selected letter reads "S" and not "#".
            const QRgb ink = PixelOf(player, 5 + 10 * column, 9 + 16 * line);
            row += PixelOf(player, 5 + 10 * column, 16 + 16 * line) == kBlack ? u'S' : ink == kRed ? u'#' : u'.';
        }
        return row;
    }
};

TEST(LineBreaking, WrapsByTheRulesOfEachVersion)
{
    // Each row holds the text, the movie version, the indent and the expected line starts. The
    // list closes with the end of the text, so three lines give four numbers: "a-b c" becomes
    // "a-", "b " and "c", starting at 0, 2 and 4 and ending at 5.
    const std::tuple<QString, int, double, std::vector<int>> cases[] = {
        {"a-b c", 6, 0, {0, 2, 4, 5}},
        {"ab  cd", 5, 0, {0, 2, 4, 6}},
        {"ab  c", 6, 0, {0, 3, 5}},
        {"ab  cd", 8, 0, {0, 4, 6}},
        {"abcde", 6, 0, {0, 2, 4, 5}},
        {"a\r\nb\r", 6, 0, {0, 2, 3, 5, 5}},
        {"abc\rab", 6, 1, {0, 1, 4, 5, 6}},
        {" a b", 5, 0, {0, 1, 3, 4}},
        {"", 6, 0, {0, 0}},
        // An indent wider than the field pushes even the first character of a paragraph to the next line.
        {"ab\rc", 6, 3, {0, 0, 3, 3, 4}},
        {QString::fromUtf16(u"a\0bcd", 5), 6, 0, {0, 1}},
    };
    for (const auto& [text, version, indent, starts] : cases) {
        // Every character is 1 wide in a field that is 2 wide, so a line holds two characters.
        std::vector<double> widths(text.size(), 1);
        EXPECT_EQ(LayoutField(text, widths, {true, 2, indent, 0, 0, version}), starts) << qPrintable(text);
    }
    std::vector<double> widths(3, 1);
    // The layout writes the widths of tabs back into the list. Here the first tab reaches from 1
    // to 5 and the second from 5 to 8.
    LayoutField(u"a\t\t", widths, {.tabSpacing = 4});
    EXPECT_THAT(widths, ElementsAre(1, 4, 3));
}

TEST(EditText, FollowsItsVariable)
{
    FieldMovie movie(Field(2, kParagraphs, "bcd bcdbcd"));
    EXPECT_EQ(movie.Variable(), "bcd bcdbcd");
    // Ten characters do not fit into nine cells, so the line breaks after the space and the six
    // letters move down together.
    EXPECT_EQ(movie.Row(1), "######...");
    // The capital is deliberate: variable names ignore case in a movie of this version.
    movie.Run(Set("V", "b"));
    EXPECT_EQ(movie.Row(0) + movie.Row(1), "#.................");
    movie.Run(Seq("v", A::Delete2));
    EXPECT_EQ(movie.Row(0), ".........");
}

TEST(EditText, AlignsHidesAndCuts)
{
    EXPECT_EQ(FieldMovie(Field(2, kEmbedded, "bcd", 0, FieldAlign::Center)).Row(0), "...###...");
    // A glyph at the right edge begins after x = 85, the last point that `Row` samples, so a pixel
    // is read directly.
    EXPECT_EQ(Picture(Field(2, kEmbedded, "b", 0, FieldAlign::Right) + Place(1, 2)).pixel(90, 9), kRed);
    // The indent of a paragraph's first line is part of its width, so aligned lines still end inside the field.
    EXPECT_EQ(FieldMovie(Field(2, kEmbedded, "b", 0, FieldAlign::Center, 320, 200)).Row(0), "....#....");
    EXPECT_EQ(Picture(Field(2, kEmbedded, "b", 0, FieldAlign::Right, 320, 200) + Place(1, 2)).pixel(90, 9), kRed);
    // The font has no "?" but it has "*", so ink in four cells means that the stars were drawn.
    EXPECT_EQ(FieldMovie(Field(2, kEmbedded | F::Password, "????")).Row(0), "####.....");
    // Without word wrap the 20 letters, 200 pixels wide, stay on one line and are cut off where
    // the text area ends at 97.
    FieldMovie longLine(Field(2, kEmbedded, QByteArray(20, 'b')));
    EXPECT_EQ(longLine.Row(0) + longLine.Row(1), "#########.........");
    EXPECT_EQ(PixelOf(longLine.player, 95, 9), kRed);
    EXPECT_EQ(PixelOf(longLine.player, 98, 9), kWhite);
}

// A field whose flags are `flags` alone, with what each of them brings, and the given bytes after its fields.
QByteArray FieldOfFlags(int flags, const QByteArray& after = {})
{
    // Only the parts that the flags announce are written, in the order of the format. A reader
    // that misjudges one flag would take the variable's name from the wrong bytes.
    QByteArray body = U16(2) + Rect({0, 0, 99, 70}) + U16(flags);
    if (flags & F::HasFont)
        body += U16(1) + U16(320);
    if (flags & F::HasTextColor)
        body += Rgba(kRed);
    if (flags & F::HasMaxLength)
        body += U16(0);
    if (flags & F::HasLayout)
        body += U8(0) + U32(0) + U32(0);
    body += Text("v");
    if (flags & F::HasText)
        body += Text("bc");
    return Font(1, "_sans", " *-Abcdxy") + Tag(TagCode::DefineEditText, body + after);
}

TEST(EditText, EveryFlagOfAnotherToolsMovieKeepsTheVariable)
{
    // One flag at a time, always with HasText, because the test needs the text "bc" to compare.
    for (int bit = 0; bit < 16; ++bit) {
        FieldMovie movie(FieldOfFlags(1 << bit | F::HasText));
        EXPECT_EQ(movie.Text().record.variable, "v") << bit;
        EXPECT_EQ(movie.Variable(), "bc") << bit;
        movie.Run(Set("v", "xy"));
        EXPECT_EQ(movie.Text().GetShownText(), "xy") << bit;
    }
}

TEST(EditText, OnlyAPreviewMovieScrollsAFieldByTheBytesAfterIt)
{
    const QByteArray scrolled = FieldOfFlags(F::HasFont | F::HasText | F::WasStatic, U16(40) + U16(2)) + Place(1, 2);
    for (const bool isPreview : {false, true}) {
        Scripted movie;
        // Passing a LiveObjects is what makes this a preview movie; without one the four extra
        // bytes must be ignored.
        movie.player.LoadFromMemory(Movie(scrolled + ShowFrame()),
                                    isPreview ? std::make_shared<LiveObjects>() : nullptr);
        const EditTextField& field = *movie.player.Root().rootObject->FindObject(1)->field;
        EXPECT_EQ(field.record.variable, "v");
        EXPECT_EQ(field.GetShownText(), "bc");
        EXPECT_EQ(field.record.scrolledLeft, isPreview ? 40 : 0);
        EXPECT_EQ(field.record.scrolledLines, isPreview ? 2 : 0);
    }
}

TEST(EditText, ScrollsByScriptAndWithTheCaret)
{
    FieldMovie movie(Field(2, kParagraphs, ""), {}, 4);
    ExpectCases(movie, {
                           {Seq(Set("v", "b\r\r\r\r\r\rbc\r\r\rbcd"), Var("v.maxscroll")), "7"},
                           {Seq(Set("v.scroll", 100), Var("/:v.scroll")), "7"},
                       });
    EXPECT_EQ(movie.Row(0) + movie.Row(3), "##.......###......");
    movie.Click(3, 5);
    movie.Type({kKeyUp, kKeyUp});
    movie.player.Render();
    EXPECT_EQ(movie.Value(Var("v.scroll")), "5");
}

TEST(EditText, AFontWithoutHeightStillHasLines)
{
    FieldMovie movie(Field(2, kParagraphs, "b\rc\rd", 0, FieldAlign::Left, 0));
    // Its lines are a twip high, so a click below the first reaches the last.
    movie.Click(5, 5);
    movie.Type({kKeyDown, 'x'});
    // Three lines of a twip each fit into the field, so there is nothing to scroll and 9 is
    // brought back to 1.
    ExpectCases(movie, {{Var("v.maxscroll"), "1"}, {Seq(Set("v.scroll", 9), Var("v.scroll")), "1"}});
    EXPECT_EQ(movie.Text().GetFieldText(), "b\rc\rdx");
}

TEST(EditText, TypingSetsTheVariableAndCallsItsFrame)
{
    // The second frame is never played in order: its label, the variable's name with "_changed",
    // lets the field call its script after each change. One trace therefore stands for one change.
    FieldMovie movie(Field(2, kEmbedded, "bcd", 5), ShowFrame() + Label("v_changed") + DoAction(Trace(Var("v"))));
    movie.Click(13, 9);
    // The click sets the caret after "b". The font lacks "a", so "A" goes in, and "é" has neither
    // form and is refused. Enter adds nothing to a single line. Right and Backspace remove "c",
    // and the second "y" would be a sixth character where five are allowed.
    movie.Type({'a', u'é', kKeyEnter, kKeyRight, kKeyBackspace, kKeyEnd, 'x', 'y', 'y', kKeyEscape});
    // Insert switches to overwriting, so "c" replaces "b" even though the field is full.
    movie.Type({kKeyHome, kKeyInsert, 'c'});
    EXPECT_EQ(movie.Traced(), "bAcd|bAd|bAdx|bAdxy|cAdxy");
}

TEST(EditText, SelectsWithPointerAndKeys)
{
    FieldMovie movie(Field(2, kParagraphs, "bc-dx yyyyyy"));
    movie.Click(35, 9);
    // The pause keeps the second click from counting as a double click. The third follows at once
    // and selects the word "dx", which the hyphen and the space bound. The sixth cell is the
    // space, which this font draws with ink.
    AdvanceClock(600);
    movie.Click(35, 9);
    EXPECT_EQ(movie.Text().GetSelectedText(), "");
    movie.Click(35, 9);
    EXPECT_EQ(movie.Row(0), "###SS#...");
    // The drag selects from after "b" to the end of the second line. Going back a word with Shift
    // leaves "c-dx " selected. It is cut, the caret moves to the end, and the piece is pasted
    // after the last "y".
    movie.player.MouseDown(13, 9);
    movie.player.MouseMove(90, 25, true);
    movie.player.MouseUp(90, 25);
    movie.Type({kKeyLeft}, kShiftModifier | kControlModifier);
    movie.Type({kKeyCut, kKeyPageDown, kKeyPaste});
    EXPECT_EQ(movie.Variable(), "byyyyyyc-dx ");
}

TEST(EditText, ProtectedFieldsKeepTheirText)
{
    const std::tuple<int, QString, QString> cases[] = {
        {F::ReadOnly, "bc", "bc"}, {F::NoSelect, "bc", ""}, {F::Password, "x", ""}};
    // Each row holds a flag, the text left in the variable and what reached the clipboard. A
    // read-only field can still be copied, one without selection gives nothing away, and a
    // password can be typed over but not copied.
    for (const auto& [flag, text, clipboard] : cases) {
        FieldMovie movie(Field(2, kEmbedded | flag, "bc"));
        movie.Click(5, 9);
        movie.Type({kKeySelectAll, kKeyCopy, kKeyCut, 'x'});
        EXPECT_EQ(movie.Variable(), text);
        EXPECT_EQ(movie.host.clipboard, clipboard);
    }
}

TEST(EditText, KeepsTheFocusWhenASeekPlacesItAnew)
{
    FieldMovie movie(Field(2, kEmbedded, "bcd"), ShowFrame() + Place(1, 0, {.matrix = At(1, 0)}));
    movie.player.StepFrame();
    movie.Click(13, 9);
    const WeakPtr<PlacedObject> before = movie.player.focusedText;
    // This step goes from the last frame back to the first, which places the field anew.
    movie.player.StepFrame();
    // Proves that the old object is gone, so the typing below reaches a new one that took over
    // both the focus and the caret.
    ASSERT_FALSE(before);
    movie.player.Render();
    movie.Type({'x'});
    EXPECT_EQ(movie.Variable(), "bxcd");
}

TEST(EditText, DoubleByteCharactersAreOneUnit)
{
    // In code page 932 each "あ" is the two bytes 82 A0, and text of a version 5 movie is stored in
    // the system's code page. Backspace must remove both bytes, or half a character would stay
    // behind.
    kAnsiCodePage.Set(932);
    FieldMovie movie(Field(2, 0, "\x82\xA0\x82\xA0"), {}, 5);
    movie.Click(90, 9);
    movie.Type({kKeyBackspace, u'い'});
    EXPECT_EQ(movie.Variable(), "あい");
}

TEST(EditText, DeviceTextIsOpaqueAndCannotTurn)
{
    const QByteArray field = Box(9, {0, 0, 100, 100}, kBlue) + Place(1, 9) + Field(2, F::Border, "IIII");
    // Half transparency would let the blue box show through, but the white ground of the field
    // covers it completely.
    const QImage faded = Picture(field + Place(2, 2, {.cxform = PlayerCxform{.alpha = {128, 0}}}));
    EXPECT_EQ(faded.pixel(50, 50), kWhite);
    int inked = 0;
    for (int x = 3; x < 40; ++x)
        inked += qGreen(faded.pixel(x, 10)) < 128 && qRed(faded.pixel(x, 10)) == 255;
    EXPECT_GE(inked, 4);
    // After a quarter turn the field is not drawn at all, not even its ground, and the box behind
    // it shows.
    EXPECT_EQ(Picture(field + Place(2, 2, {.matrix = FixedMatrix{0, kFixedOne, -kFixedOne, 0, 2000, 0}})).pixel(50, 50),
              kBlue);
}

} // namespace
} // namespace zanvo::testswf

namespace zanvo::testswf {
namespace {

// In the control a field is an object of the class TextField, whose properties reach the field and its variable.
TEST(EditText, ATextFieldObjectReachesTheField)
{
    Controlled movie;
    movie.Load(Field(2, kParagraphs, "bcd bcdbcd") + Place(1, 2, {.name = "f"}), 6, 2).player.Render();
    const Code field = Var("f");
    EXPECT_EQ(movie.Value(Member(field, "text")), "bcd bcdbcd");
    EXPECT_EQ(movie.Value(Member(field, "length")), "10");
    EXPECT_EQ(movie.Value(Member(field, "variable")), "v");
    EXPECT_EQ(movie.Value(Seq(field, Var("TextField"), A::InstanceOf)), "true");
    movie.Run(SetMember(field, "text", "xy"));
    EXPECT_EQ(movie.Value(Var("v")), "xy");
    EXPECT_EQ(movie.Value(Member(field, "text")), "xy");
    EXPECT_EQ(movie.Value(Member(field, "maxscroll")), "1");
    movie.Run(SetMember(field, "text", "b\rb\rb\rb\rb\rb"));
    movie.player.Render();
    EXPECT_EQ(movie.Value(Member(field, "maxscroll")), "3");
    EXPECT_EQ(movie.Value(Member(field, "bottomScroll")), "4");
    movie.Run(SetMember(field, "scroll", 2));
    EXPECT_EQ(movie.Value(Member(field, "scroll")), "2");
    EXPECT_EQ(movie.Value(Member(field, "bottomScroll")), "5");
}

TEST(EditText, ATextFieldObjectSwitchesTheField)
{
    Controlled movie;
    // Two words fit on a line, so nine words take five lines, one more than the field shows.
    // Without word wrap they form a single line.
    movie.Load(Field(2, kParagraphs, "bcd bcd bcd bcd bcd bcd bcd bcd bcd") + Place(1, 2, {.name = "f"}), 6, 2)
        .player.Render();
    const Code field = Var("f");
    // The text is laid out again.
    EXPECT_EQ(movie.Value(Member(field, "maxscroll")), "2");
    movie.Run(SetMember(field, "wordWrap", false));
    movie.player.Render();
    EXPECT_EQ(movie.Value(Member(field, "maxscroll")), "1");

    // The rows share one movie and run in order, so `wordWrap` starts out false here from the
    // change above. A limit of 0 characters reads as null, and colours read as plain numbers:
    // 16711680 is 0xFF0000, the red of the fixture.
    const std::tuple<const char*, Code, QString, QString> cases[] = {
        {"multiline", false, "true", "false"},  {"wordWrap", true, "false", "true"},
        {"password", true, "false", "true"},    {"border", true, "false", "true"},
        {"html", false, "false", "false"},      {"embedFonts", true, "true", "true"},
        {"selectable", false, "true", "false"}, {"type", "dynamic", "input", "dynamic"},
        {"maxChars", 3, "null", "3"},           {"textColor", 255, "16711680", "255"},
    };
    for (const auto& [name, value, before, after] : cases) {
        EXPECT_EQ(movie.Value(Member(field, name)), before) << name;
        movie.Run(SetMember(field, name, value));
        EXPECT_EQ(movie.Value(Member(field, name)), after) << name;
    }
}

} // namespace
} // namespace zanvo::testswf

namespace zanvo::testswf {
namespace {

// The control shows an HTML field without its markup; its variable and htmlText keep the markup. The built-in
// player, which plays no HTML, shows the markup itself.
TEST(EditText, AnHtmlFieldShowsItsTextWithoutTheMarkup)
{
    const QByteArray markup = "<p align=\"left\"><b>a</b> &amp; b</p><p>c&lt;&#233;<br/>d</p>";
    const QByteArray field = Field(2, kParagraphs | F::Html, markup) + Place(1, 2, {.name = "f"});
    FieldMovie builtIn(field);
    EXPECT_EQ(builtIn.Text().GetShownText(), markup);

    Controlled movie;
    movie.Load(field, 6, 2).player.Render();
    const Code shown = Member(Var("f"), "text");
    const Code html = Member(Var("f"), "htmlText");
    // The end of a paragraph and the line break each become one "\r", but the last paragraph adds
    // none. The entities count as single characters, which gives a length of 11.
    EXPECT_EQ(movie.Value(shown), "a & b\rc<\u00e9\rd");
    EXPECT_EQ(movie.Value(Member(Var("f"), "length")), "11");
    EXPECT_EQ(movie.Value(html), markup);
    EXPECT_EQ(movie.Value(Var("v")), markup);
    movie.Run(SetMember(Var("f"), "htmlText", "<font color=\"#FF0000\">x</font>"));
    EXPECT_EQ(movie.Value(shown), "x");
    // Plain text is escaped on its way into the markup, so "<y>" stays visible text and is not
    // taken for a tag.
    movie.Run(SetMember(Var("f"), "text", "<y> & z"));
    EXPECT_EQ(movie.Value(shown), "<y> & z");
    EXPECT_EQ(movie.Value(html), "&lt;y&gt; &amp; z");
    EXPECT_EQ(movie.Value(Var("v")), "&lt;y&gt; &amp; z");
}

} // namespace
} // namespace zanvo::testswf

namespace zanvo::testswf {

TEST(EditText, RestrictLetsInWhatItNames)
{
    // Each letter of `allowed` must pass and each of `refused` must not. A caret turns the meaning
    // round for what follows it, so "a-z^q" takes "p" but not "q", and a pattern that begins with
    // one takes everything else. A backslash makes "-" or "^" an ordinary character, and an empty
    // pattern lets nothing in.
    const struct {
        const char* pattern;
        const char* allowed;
        const char* refused;
    } cases[] = {
        {"a-z", "amz", "AZ0-"},      {"a-z^q", "ap", "qA"}, {"^0-9", "a-Z", "05"},
        {"0-9\\-\\^", "5-^", "a\\"}, {"", "", "a "},
    };
    for (const auto& [pattern, allowed, refused] : cases) {
        for (const char letter : std::string_view(allowed))
            EXPECT_TRUE(IsAllowedCharacter(QString(pattern), QChar(letter))) << pattern << " " << letter;
        for (const char letter : std::string_view(refused))
            EXPECT_FALSE(IsAllowedCharacter(QString(pattern), QChar(letter))) << pattern << " " << letter;
    }
}

} // namespace zanvo::testswf
