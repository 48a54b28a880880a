/*
 * Checks how a text object stores its font, kerning, colour and paragraph styles as runs over
 * character ranges, and how setters, getters, scripts, layout and SWF fonts deal with those runs.
 * A typical test adds a text to the fixture's scene, changes ranges of it, and then reads either
 * the run lists or the values derived from them. Ranges are half open, so {2, 5} covers characters
 * 2 to 4, and carriage returns and line feeds count as characters. Where the layout matters, a
 * test lays the text out first, because the dirty flag tells something only when it starts out
 * clear. Tests that alter the application palette or the code page put them back before they go
 * on.
 */
#include "platform/CodePage.h"
#include "platform/InstalledFonts.h"
#include "script/objects/ZSGlobal.h"
#include "script/objects/ZSScope.h"
#include "text/TextFixture.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

namespace zanvo {

namespace {

using TextStyles = TextFixture;

// Each run as its length, with a "b" when it is bold.
QString BoldRuns(const CTextObj& text)
{
    // Runs without characters are printed too, so a bold style waiting at a caret shows as "0b".
    // Bold on {2, 5} of ten characters gives "2 3b 5".
    QStringList runs;
    for (const CFontStyle& run : text.GetContent().fonts.Runs())
        runs << QString::number(run.length) + (run.style.bold ? "b" : "");
    return runs.join(u' ');
}

// Runs a script with the text as its "this". A closing semicolon is what marks the script as
// statements; without one it is evaluated as a single expression, so a test that wants a value
// back must leave the semicolon off.
CZSValue Evaluate(CTextObj& text, const QString& script)
{
    CZSScope scope;
    scope.Init(text.GetScriptObject(), CZSGlobal::GetGlobal().get());
    return script.endsWith(u';') ? scope.ExecuteStatements(script) : scope.EvaluateExpression(script);
}

} // namespace

TEST_F(TextStyles, RunsSplitAndMerge)
{
    // The ranges of a case are made bold in turn on one text. In the third case {2, 4} and {6, 8}
    // give "2 2b 2 2b 2", and {3, 7} then fills the gap, so that the bold parts join as "2 6b 2".
    // Ends outside the text are cut to it. An empty run made at a caret outlives a change
    // elsewhere, as with {0, 2}, but is absorbed by a change that starts at it, as with {4, 6}.
    const std::pair<std::vector<TextRange>, const char*> cases[] = {
        {{{2, 5}}, "2 3b 5"},
        {{{0, 3}, {3, 10}}, "10b"},
        {{{2, 4}, {6, 8}, {3, 7}}, "2 6b 2"},
        {{{4, 4}}, "4 0b 6"},
        {{{8, INT_MAX}}, "8 2b"},
        {{{4, 4}, {7, 7}}, "4 0b 3 0b 3"},
        {{{4, 4}, {0, 2}}, "2b 2 0b 6"},
        {{{4, 4}, {4, 6}}, "4 2b 4"},
        {{{-3, 2}}, "2b 8"},
        // A caret on the border of two runs, or at either end, changes nothing.
        {{{0, 3}, {3, 3}}, "3b 7"},
        {{{0, 0}}, "10"},
        {{{10, 10}}, "10"},
    };
    for (const auto& [ranges, expected] : cases) {
        // A new text for each case, since runs left by one case would change the outcome of the
        // next.
        CTextObj& text = AddText("0123456789");
        for (const TextRange range : ranges)
            text.SetBoldInRange(range, true);
        EXPECT_EQ(BoldRuns(text), expected);
    }
    CTextObj& text = TopText();
    text.EnsureLayout();
    text.SetItalicInRange({0, 10}, false);
    // Setting a value the run already has must not split it, otherwise the list would read "2 1
    // 7".
    text.SetItalicInRange({2, 3}, false);
    EXPECT_EQ(BoldRuns(text), "10");

    // A leading run that has the value already is left whole, and the layout stays valid.
    CTextObj& leading = AddText("0123456789");
    leading.SetBoldInRange({0, 3}, true);
    // Lays the text out so that the flag is clear, and a needless change by the repeated call
    // would show below.
    leading.EnsureLayout();
    leading.SetBoldInRange({0, 3}, true);
    EXPECT_EQ(BoldRuns(leading), "3b 7");
    EXPECT_FALSE(leading.IsLayoutDirty());

    // A style chosen at a caret inside a run starts from that run's.
    CTextObj& inside = AddText("ab\rcd");
    // The text has five characters with the return, so the runs are 3 and 2. The caret at 4 cuts
    // the second into 1, 0 and 1, and the empty run in the middle, at index 2, must have taken
    // over the italic.
    inside.SetItalicInRange({3, 5}, true);
    inside.SetBoldInRange({4, 4}, true);
    ASSERT_EQ(BoldRuns(inside), "3 1 0b 1");
    EXPECT_TRUE(inside.GetContent().fonts[2].style.italic);

    // A text without characters still has one run, of length 0, to carry its style. The range {0,
    // 0} is then the whole text, and the size goes into that run instead of adding another.
    CTextObj& empty = AddText("");
    empty.SetFontSizeInRange({0, 0}, 30);
    ASSERT_EQ(empty.GetContent().fonts.GetCount(), 1);
    EXPECT_EQ(empty.GetContent().fonts[0].length, 0);
    EXPECT_EQ(empty.GetContent().fonts[0].style.size, 30);
}

// A colour chosen by its hue keeps that hue beside its channels; another with the same channels is the same colour.
TEST_F(TextStyles, ColourRunsAreAlikeByWhatTheyShow)
{
    CColor byHue;
    byHue.SetHSV(200, 0.5, 0.5);
    const CColor byChannels(byHue.Red(), byHue.Green(), byHue.Blue());
    // The hue worked out from the rounded channels has to differ from the 200 that was set. If the
    // two agreed, the merge below would prove nothing.
    ASSERT_NE(byHue.Hue(), byChannels.Hue());

    CTextObj& text = AddText("abcd");
    text.SetColorInRange({0, 2}, byHue);
    // Both halves have equal channels, so the neighbouring runs must join into one although their
    // hues differ.
    text.SetColorInRange({2, 4}, byChannels);
    EXPECT_EQ(text.GetContent().colors.GetCount(), 1);
    EXPECT_EQ(text.GetSelectionColor().GetArgb(), byHue.GetArgb());

    // The same rule holds when whole contents are compared: a text coloured in one step by
    // channels equals the one that was built from both colours.
    CTextObj& twin = AddText("abcd");
    twin.SetColorInRange({0, 4}, byChannels);
    EXPECT_TRUE(twin.GetContent() == text.GetContent());
}

TEST_F(TextStyles, ANewTextStartsWithTheDefaults)
{
    // New text takes the desktop's colour for text, opaque.
    const QPalette desktop = QGuiApplication::palette();
    QPalette palette = desktop;
    // The half transparent alpha of 0x80 is there to show that the text takes the three channels
    // and drops the alpha.
    palette.setColor(QPalette::WindowText, QColor(0x23, 0x26, 0x29, 0x80));
    QGuiApplication::setPalette(palette);
    const CTextObj inDesktopColour(&Scene());
    // The palette belongs to the whole application, so it is put back as soon as the text has been
    // built. The colour was taken during construction and does not change with it.
    QGuiApplication::setPalette(desktop);
    EXPECT_EQ(inDesktopColour.GetContent().colors.First(), CColor(0x23, 0x26, 0x29, 255));

    // Black makes the colour check further down independent of the desktop on which the tests run.
    palette.setColor(QPalette::WindowText, Qt::black);
    QGuiApplication::setPalette(palette);
    const CTextObj text(&Scene());
    QGuiApplication::setPalette(desktop);
    EXPECT_EQ(text.GetText(), "Text");
    const TextContent& content = text.GetContent();
    ASSERT_EQ(content.fonts.GetCount(), 1);
    EXPECT_EQ(content.fonts[0].length, 4);
    EXPECT_EQ(content.fonts[0].style.face, "Arial");
    EXPECT_EQ(content.fonts[0].style.size, 36);
    EXPECT_EQ(content.fonts[0].style.type, kVectorFont);
    EXPECT_FALSE(content.fonts[0].style.bold || content.fonts[0].style.italic);
    // Every kind of run list has to cover the whole text, so kerning and colour have one run of 4
    // each, the length of "Text", just as the font does.
    EXPECT_THAT(content.kerning.Runs(), testing::ElementsAre(CKernStyle{4, {.autoKern = true, .spacing = 0}}));
    EXPECT_THAT(content.colors.Runs(), testing::ElementsAre(CColorStyle{4, CColor(0, 0, 0, 255)}));
    EXPECT_THAT(content.GetParagraphs(), testing::ElementsAre(ParagraphStyle{0, 0, kAlignLeft}));
    EXPECT_EQ(text.GetKind(), TextKind::Static);
    EXPECT_TRUE(text.IsLayoutDirty());
    EXPECT_EQ(text.GetOptions(), TextOptions());
    EXPECT_FALSE(text.IsEditing());

    // What a load starts from.
    CTextObj loaded(&Scene());
    // Init with empty content removes the default word, yet one run of length 0 stays in the font
    // and colour lists. Code that reads the first run therefore needs no test for an empty list.
    loaded.Init({});
    EXPECT_EQ(loaded.GetLength(), 0);
    EXPECT_THAT(loaded.GetContent().fonts.Runs(), testing::ElementsAre(testing::Field(&CFontStyle::length, 0)));
    EXPECT_THAT(loaded.GetContent().colors.Runs(), testing::ElementsAre(testing::Field(&CColorStyle::length, 0)));
}

TEST_F(TextStyles, GettersReportMixedRangesAndTheStyleAtTheCaret)
{
    // Characters 0 to 5 are a, b, return, line feed, c and d. The return and line feed together
    // end one paragraph, so the second starts at 4 and {4, 6} is all of it.
    CTextObj& text = AddText("ab\r\ncd");
    text.SetFontSizeInRange({4, 6}, 30);
    text.SetColorInRange({0, 1}, CColor(255, 0, 0));
    text.SetAlignmentInRange({4, 5}, kAlignRight);
    text.SetCharSpacingInRange({0, 6}, 1.234);
    // No range has been selected yet, and the selection getters answer for the whole text. Sizes,
    // colours and alignments differ within it, and each type has its own way to say so: a constant
    // for size and alignment, an undefined colour for the colour.
    EXPECT_EQ(text.GetSelectionFontSize(), kMixedStyle);
    EXPECT_TRUE(text.GetSelectionColor().IsUndefined());
    EXPECT_EQ(text.GetSelectionAlignment(), kMixedAlignment);
    // The range ends where the second paragraph starts, so the right alignment there does not make
    // the answer mixed.
    EXPECT_EQ(text.GetAlignmentInRange({0, 4}), kAlignLeft);
    // Spacing is kept in hundredths, so 1.234 comes back as 1.23.
    EXPECT_EQ(text.GetSelectionCharSpacing(), 1.23);
    // As stored movies hold it, to the last bit.
    text.SetCharSpacingInRange({0, 6}, 0.347);
    // 0.347 rounds to 35 hundredths and is read as that count times 0.01. The comparison is exact,
    // so another way to compute the same value could fail in the last bit.
    EXPECT_EQ(text.GetSelectionCharSpacing(), 35 * 0.01);

    // The caret at 4 opens the second paragraph and reads the size of the character after it. The
    // caret at 1 stands inside a paragraph and reads the red of the character before it. At 0
    // there is nothing before, so the first character answers.
    text.SelectRange(4, 4);
    EXPECT_EQ(text.GetSelectionFontSize(), 30);
    text.SelectRange(1, 1);
    EXPECT_EQ(text.GetSelectionColor(), CColor(255, 0, 0));
    // Red as the platform's colour value holds it: blue in the high byte, red in the low.
    EXPECT_EQ(text.GetSelectionColorValue(), 0x0000FFu);
    EXPECT_EQ(text.GetColorValueInRange({1, 2}), 0u);
    text.SelectRange(0, 0);
    EXPECT_EQ(text.GetSelectionColor(), CColor(255, 0, 0));
    text.SelectRange(6, 6);
    EXPECT_EQ(text.GetSelectionFontSize(), 30);

    text.SetLineSpacingInRange({4, 6}, 50);
    EXPECT_EQ(text.GetLineSpacingInRange({0, 2}), 0);
    // Line spacing belongs to paragraphs. {1, 5} touches both, with 0 and 50, while {0, 2} lies
    // within the first.
    EXPECT_EQ(text.GetLineSpacingInRange({1, 5}), kMixedSpacing);
    text.SetBoldInRange({0, 6}, true);
    text.SetHtml(true);
    EXPECT_EQ(text.GetBoldInRange({0, 6}), 0);
    text.SetHtml(false);

    text.SetDynamicText();
    EXPECT_FALSE(text.HasParagraphStyles());
    // The last selection made was the caret at 6, yet the range asked for with true is the whole
    // text.
    EXPECT_EQ(text.GetSelectionRange(true), (TextRange{0, 6}));
}

TEST_F(TextStyles, FacesAreResolved)
{
    CTextObj& text = AddText("abc");
    EXPECT_EQ(text.GetSelectionFontName(), "Arial");
    // The name is matched without regard to case and stored in the spelling of the installed
    // family.
    text.SetSelectionFontName("times new roman");
    EXPECT_EQ(text.GetSelectionFontName(), "Times New Roman");
    // A generic name is accepted as it stands, so it must not appear among the replaced fonts.
    text.SetSelectionFontName("_sans");
    EXPECT_TRUE(text.IsDeviceText());
    EXPECT_TRUE(Movie().GetChangeReport().replacedFonts.empty());

    // The missing face is set on two ranges, but the report must list the replacement once. Its
    // second name is the face that the text reports afterwards.
    text.SetFontNameInRange({0, 2}, "No Such Face");
    text.SetFontNameInRange({2, 3}, "No Such Face");
    EXPECT_FALSE(text.IsDeviceText());
    EXPECT_THAT(Movie().GetChangeReport().replacedFonts,
                testing::ElementsAre(std::pair(QString("No Such Face"), text.GetSelectionFontName())));
    EXPECT_TRUE(Movie().GetChangeReport().ToText().contains("* Replaced font 'No Such Face' with '" +
                                                            text.GetSelectionFontName() + "'\n"));
}

// A family that the system has only as bitmaps, added for this program alone.
QString AddBitmapOnlyFamily(const QTemporaryDir& folder)
{
    const QString family = "Zanvo Raster";
    const QString path = folder.filePath("raster.bdf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // A font in BDF format with a single glyph, for the letter A. The counts in it have to agree
    // with what follows: three properties, one character, and eight bitmap rows for a box 8 high.
    file.write("STARTFONT 2.1\nFONT -misc-Zanvo Raster-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
               "FONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 3\nFAMILY_NAME \"Zanvo Raster\"\nFONT_ASCENT 8\n"
               "FONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 1000 0\nDWIDTH 8 0\n"
               "BBX 8 8 0 0\nBITMAP\nFF\n81\n81\n81\n81\n81\n81\nFF\nENDCHAR\nENDFONT\n");
    // Closing writes out what the file object still buffers. Fontconfig opens the file by its path
    // next and would otherwise find it incomplete.
    file.close();
    // Null stands for the current fontconfig configuration. The temporary UTF-8 bytes live until
    // the end of this full expression, which is long enough for the call. On failure the name is
    // empty, and the caller asserts on that.
    return FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.toUtf8().constData())) ? family
                                                                                                        : QString();
}

TEST_F(TextStyles, AFaceWithOnlyBitmapsGivesWayToTheDefaultFaceAndIsReportedOnce)
{
    // Deletes its directory, and the font file in it, when it goes out of scope, so it has to
    // outlive every check that uses the family.
    const QTemporaryDir folder;
    const QString raster = AddBitmapOnlyFamily(folder);
    ASSERT_FALSE(raster.isEmpty());
    EXPECT_TRUE(IsBitmapOnlyFont(raster));
    EXPECT_FALSE(IsBitmapOnlyFont("Arial"));
    // A face that is not installed is a case of its own and does not count as bitmap only,
    // although setting it also leads to a replacement.
    EXPECT_FALSE(IsBitmapOnlyFont("No Such Face"));

    CTextObj& text = AddText("abc");
    text.SetFontNameInRange({0, 1}, raster);
    // The second range does not touch the first, so the setter meets the bitmap face twice. The
    // report must still hold one pair.
    text.SetFontNameInRange({2, 3}, raster);
    for (const CFontStyle& run : text.GetContent().fonts.Runs())
        EXPECT_EQ(run.style.face, "Arial");
    EXPECT_THAT(Movie().GetChangeReport().replacedFonts, testing::ElementsAre(std::pair(raster, QString("Arial"))));
}

TEST_F(TextStyles, TheRunFontIsThatOfTheSelectionAndResolvesItsFaceOnlyWhenAsked)
{
    CTextObj& text = AddText("abcd", 30);
    text.SetFontSizeInRange({2, 4}, 12);
    text.SetBoldInRange({0, 4}, true);
    // Two sizes: each run keeps its own.
    EXPECT_EQ(text.CreateRunFont(1, false).pixelSize(), 12);
    // One size over the whole text joins the two runs, so the font asked for next is that of run
    // 0.
    text.SetSelectionFontSize(16);
    const QFont font = text.CreateRunFont(0, false);
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_EQ(font.pixelSize(), 16);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());

    // A generic name is drawn in the face the player maps it to, and is never replaced.
    text.SetFontNameInRange({0, 4}, "_serif");
    // The face is resolved in the returned font alone. The text goes on holding "_serif", as the
    // next check shows.
    EXPECT_EQ(text.CreateRunFont(0, true, &Movie()).family(), "Times New Roman");
    EXPECT_EQ(text.GetSelectionFontName(), "_serif");

    // The report keeps each pair once and answers nothing outside its list.
    ChangeReport report;
    // A pair counts as known only when both names match, so A with B is kept once and A with C is
    // a second entry. The valid indexes are then 0 and 1.
    report.AddFontSubstitution("A", "B");
    report.AddFontSubstitution("A", "B");
    report.AddFontSubstitution("A", "C");
    EXPECT_EQ(report.GetFontSubstitutionCount(), 2);
    EXPECT_EQ(report.GetFontSubstitution(1), std::pair(QString("A"), QString("C")));
    EXPECT_EQ(report.GetFontSubstitution(2), std::nullopt);
    EXPECT_EQ(report.GetFontSubstitution(-1), std::nullopt);

    // Clearing the substitutions leaves the other corrections of the load to be reported.
    report.renamedVariables.emplace_back("field", "variable");
    report.ClearFontSubstitutions();
    EXPECT_EQ(report.GetFontSubstitutionCount(), 0);
    EXPECT_EQ(report.GetFontSubstitution(0), std::nullopt);
    EXPECT_EQ(report.renamedVariables.size(), 1U);
}

TEST_F(TextStyles, AGenericFaceInAnyRunMakesDeviceText)
{
    CTextObj& text = AddText("abcd");
    text.SetFontNameInRange({0, 2}, "_sans");
    text.SetFontNameInRange({3, 4}, "No Such Face");
    EXPECT_TRUE(text.IsDeviceText());
    // This takes away the one generic run. Device text follows from the faces in the runs, so the
    // answer changes without any switch being set.
    text.SetFontNameInRange({0, 2}, "Arial");
    EXPECT_FALSE(text.IsDeviceText());
}

TEST_F(TextStyles, TheLayoutViewsLeaveOutWhatAFieldOrDeviceTextCannotShow)
{
    CTextObj& text = AddText("abc");
    text.SetSelectionCharSpacing(2.5);
    text.SetSelectionAutoKern(true);
    text.SetSelectionFontType(kSharpPixelFont);
    struct Case {
        TextKind kind;
        bool deviceFonts;
        double spacing;
        bool autoKern;
        FontType type;
    };
    // A static text shows everything that was set. A dynamic one drops spacing and kerning but
    // keeps the font type, and device fonts drop the type as well, which then reads as the plain
    // vector one. The cases run in turn on the same text, so each sets both switches.
    const Case cases[] = {
        {TextKind::Static, false, 2.5, true, kSharpPixelFont},
        {TextKind::Dynamic, false, 0.0, false, kSharpPixelFont},
        {TextKind::Static, true, 0.0, false, kVectorFont},
    };
    for (const Case& c : cases) {
        text.SetKind(c.kind);
        text.SetUseDeviceFonts(c.deviceFonts);
        EXPECT_EQ(text.GetLayoutCharSpacing({0, 3}), c.spacing);
        EXPECT_EQ(text.GetLayoutAutoKern({0, 3}), c.autoKern);
        EXPECT_EQ(text.GetLayoutFontType(0), c.type);
        EXPECT_EQ(Evaluate(text, "this.getTextAttr('aliasText')"), CZSValue(!c.deviceFonts));
    }
    CTextObj& mixed = AddText("abc");
    mixed.SetAutoKernInRange({0, 1}, true);
    mixed.SetAutoKernInRange({1, 3}, false);
    // Where kerning differs within a range the layout view answers false and has no mixed value,
    // so a caller that wants true must ask for a range that agrees.
    EXPECT_FALSE(mixed.GetLayoutAutoKern({0, 3}));
    EXPECT_TRUE(mixed.GetLayoutAutoKern({0, 1}));
}

TEST_F(TextStyles, TypedCharactersTakeTheColourRunOfAStyle)
{
    CTextObj& text = AddText("abcd");
    CTextObj& model = AddText("x");
    model.SetSelectionColor(CColor(0x11, 0x22, 0x33));
    // The run taken from the model has length 1, yet both characters of {1, 3} get its colour: the
    // range decides how far the style goes. The colour runs are then 1, 2 and 1 long.
    text.SetColorStyleInRange({1, 3}, model.GetColorRun(0));
    EXPECT_EQ(text.GetColorInRange({1, 3}), CColor(0x11, 0x22, 0x33));
    EXPECT_NE(text.GetColorInRange({0, 1}), CColor(0x11, 0x22, 0x33));
    EXPECT_EQ(text.GetContent().colors.GetCount(), 3);
}

TEST_F(TextStyles, RunsShareAnSwfFontWhereTheyLookAlike)
{
    const auto style = [](FontType type, int size, bool bold = false, bool italic = false) {
        return CFontStyleCore{.face = "Arial", .type = type, .size = size, .bold = bold, .italic = italic};
    };
    // Outlines scale, so vector runs of different sizes share a font, and aligned vectors share
    // with plain ones. Pixel fonts differ with each size and kind. Bold and italic always need a
    // font of their own.
    const struct {
        const char* change;
        CFontStyleCore first;
        CFontStyleCore second;
        bool shared;
    } cases[] = {
        {"size", style(kVectorFont, 12), style(kVectorFont, 30), true},
        {"bold", style(kVectorFont, 12), style(kVectorFont, 12, true), false},
        {"italic", style(kVectorFont, 12, true), style(kVectorFont, 12, true, true), false},
        {"aligned vector", style(kVectorFont, 12), style(kAlignedVectorFont, 30), true},
        {"flash type", style(kVectorFont, 12), style(kFlashTypeFont, 12), false},
        {"pixel beside vector", style(kVectorFont, 12), style(kSharpPixelFont, 12), false},
        {"pixel sizes", style(kSharpPixelFont, 12), style(kSharpPixelFont, 13), false},
        {"pixel kinds", style(kSharpPixelFont, 12), style(kSmoothPixelFont, 12), false},
    };
    for (const auto& [change, first, second, shared] : cases) {
        SCOPED_TRACE(change);
        // Each case starts from an empty scene, so texts from earlier cases have no part in it.
        Scene().DetachAllChildren();
        CTextObj& text = AddText("abcd", 12);
        text.SetFontStyleInRange({0, 2}, first);
        text.SetFontStyleInRange({2, 4}, second);
        // The list has one entry for each run, so it has two entries even when both point to the
        // same font. Character 3 lies in the second run and must give the last entry.
        const std::vector<CSwfFont*> fonts = text.GetRunSwfFonts();
        ASSERT_EQ(fonts.size(), 2u);
        EXPECT_EQ(fonts.front() == fonts.back(), shared);
        EXPECT_EQ(text.GetSwfFontAt(3), fonts.back());
    }

    // A style that no run has finds no font, unless one is asked to be made; the one made is found from then on.
    CTextObj& text = AddText("abcd", 12);
    // Assigns fonts to the runs the text has, so that the lookups below start from a filled set.
    text.GetRunSwfFonts();
    const CFontStyleCore other = style(kVectorFont, 12, true, true);
    EXPECT_EQ(text.GetRunSwfFont(other, false), nullptr);
    CSwfFont* made = text.GetRunSwfFont(other, true);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, text.GetSwfFontAt(0));
    EXPECT_EQ(std::as_const(text).GetRunSwfFont(other), made);
    EXPECT_EQ(text.GetRunSwfFont(other, true), made);
}

TEST_F(TextStyles, CopyHasItsOwnParagraphsAndFonts)
{
    // The paragraphs start at 0, 3 and 5: the return and line feed after a count as one break, the
    // lone return after b as another.
    CTextObj& text = AddText("a\r\nb\rc");
    text.SetAlignmentInRange({5, 6}, kAlignCenter);
    const CTextObj copy(text, &Scene());
    EXPECT_THAT(copy.GetContent().GetParagraphStarts(), testing::ElementsAre(0, 3, 5));
    EXPECT_EQ(copy.GetCarriageReturnCount(), 2);
    EXPECT_EQ(copy.GetLineFeedCount(), 1);
    EXPECT_TRUE(copy.IsEqual(text));
    // Equality looks at what the texts contain and not at their SWF fonts, which the copy must
    // have for itself.
    EXPECT_NE(copy.GetSwfFontAt(0), text.GetSwfFontAt(0));
    // A change to the source after copying must not reach the copy, so the two stop being equal.
    text.SetBorder(true);
    EXPECT_FALSE(copy.IsEqual(text));
}

TEST_F(TextStyles, IndentsStayInsideTheBox)
{
    CTextObj& text = AddBoxedText("ab\rcd", 200);
    // A pixel is 20 twips, so the box of 200 pixels is 4000 twips wide and an indent of 300 is cut
    // to that in either direction. 12.34 pixels are 246.8 twips, stored as 247 and read back as
    // 247 times 0.05.
    for (const auto& [pixels, twips] : {std::pair(300.0, 4000), {-300.0, -4000}, {12.34, 247}}) {
        text.SetIndentInRange({0, 5}, pixels);
        EXPECT_EQ(text.GetIndentTwipsInRange({0, 5}), twips);
        EXPECT_EQ(text.GetIndentInRange({3, 4}), twips * 0.05);
    }
    // Character 3 is in the second paragraph, so only that one loses its indent and the whole text
    // becomes mixed. The getters in twips and in pixels each have their own mixed value.
    text.SetIndentInRange({3, 4}, 0);
    EXPECT_EQ(text.GetIndentTwipsInRange({0, 5}), kMixedIndent);
    EXPECT_EQ(text.GetIndentInRange({0, 5}), kMixedSpacing);
    text.SetIndentInRange({0, 1}, -300);
    // A hanging indent is the size of a negative one, given without the sign and cut to the box
    // like the others. The second paragraph, with an indent of 0, hangs nothing.
    EXPECT_EQ(text.GetHangingIndent(0), 200);
    EXPECT_EQ(text.GetHangingIndentTwips(0), 4000);
    EXPECT_EQ(text.GetHangingIndent(1), 0);
    // Whole twips, as the export writes them.
    text.SetIndentInRange({3, 4}, -0.35);
    EXPECT_EQ(text.GetHangingIndentTwips(1), 7);

    // A field hangs no lines: over several paragraphs a negative indent reads as none, within the first as stored.
    text.SetIndentInRange({0, 5}, -10);
    text.SetUseDeviceFonts(true);
    EXPECT_EQ(text.GetIndentTwipsInRange({0, 1}), -200);
    EXPECT_EQ(text.GetIndentTwipsInRange({0, 5}), 0);
    EXPECT_EQ(text.GetIndentTwipsInRange({3, 4}), 0);
    EXPECT_EQ(text.GetHangingIndent(0), 0);
    EXPECT_EQ(text.GetHangingIndentTwips(0), 0);
}

TEST_F(TextStyles, ARunWithoutCharactersAnswersOnlyAtTheStart)
{
    const CFontStyleCore plain{.face = "Arial", .size = 12};
    CFontStyleCore bold = plain;
    bold.bold = true;
    // The bold run at the front holds no characters, and the two lengths add up to the 10 passed
    // as the total. A caret at 0 finds the empty run, but {0, 1} contains a character and must
    // answer plain false, not mixed.
    const RunList<CFontStyleCore> runs({{0, bold}, {10, plain}}, 10);
    EXPECT_EQ(runs.Common({0, 0}, &CFontStyleCore::bold), true);
    EXPECT_EQ(runs.Common({0, 1}, &CFontStyleCore::bold), false);
    EXPECT_EQ(runs.Common({3, 3}, &CFontStyleCore::bold), false);
}

TEST_F(TextStyles, ARunIsFoundByTheCharacterItHolds)
{
    CTextObj& text = AddText("0123456789");
    text.SetBoldInRange({0, 3}, true);
    text.SetBoldInRange({5, 5}, true);
    text.SetColorInRange({6, 10}, CColor(255, 0, 0));
    // The range is exactly the first bold run, so the font type changes without adding a border.
    text.SetFontTypeInRange({0, 3}, kSharpPixelFont);
    ASSERT_EQ(BoldRuns(text), "3b 2 0b 5");
    // Past a run without characters, and beyond the text, to the last run.
    const std::tuple<int, int, int, int> cases[] = {
        {-1, 0, 0, 0}, {0, 0, 0, 0}, {2, 0, 0, 0}, {3, 1, 0, 0},  {4, 1, 0, 0},
        {5, 3, 0, 0},  {6, 3, 0, 1}, {9, 3, 0, 1}, {10, 3, 0, 1}, {99, 3, 0, 1},
    };
    // The font runs cover 0 to 2, 3 and 4, nothing at 5, and 5 to 9. Character 5 therefore belongs
    // to run 3, and no index leads to the empty run 2. There is one kerning run, so its answer
    // stays 0.
    for (const auto& [index, font, kern, color] : cases) {
        EXPECT_EQ(text.FindFontRun(index), font) << index;
        EXPECT_EQ(text.FindKernRun(index), kern) << index;
        EXPECT_EQ(text.FindColorRun(index), color) << index;
    }
    // These getters take the index of a character: character 4 lies in the second run, of length
    // 2. GetRunFontType below takes the index of a run instead, so the two must not be mixed up.
    EXPECT_EQ(text.GetFontRun(4).length, 2);
    EXPECT_TRUE(text.GetFontRun(2).style.bold);
    EXPECT_EQ(text.GetKernRun(7).length, 10);
    EXPECT_EQ(text.GetColorRun(7).style, CColor(255, 0, 0));
    EXPECT_EQ(text.GetRunFontType(0), kSharpPixelFont);
    EXPECT_EQ(text.GetRunFontType(1), kVectorFont);
}

TEST_F(TextStyles, TheLineCountIsThatOfTheLastLayoutUnlessOneIsAskedFor)
{
    CTextObj& text = AddText("ab\rcd");
    ASSERT_EQ(text.GetLineCount(true), 2);
    // The new text has one line, but without a request for a layout the count is still the 2 from
    // before, and asking leaves the flag set.
    text.SetText("ab");
    EXPECT_EQ(text.GetLineCount(false), 2);
    EXPECT_TRUE(text.IsLayoutDirty());
    EXPECT_EQ(text.GetLineCount(true), 1);

    // Before its first layout a text is laid out for the answer.
    const CTextObj fresh("a\rb\rc", &Scene());
    // The layout is made on demand even through a const text, which is why the flag is clear
    // afterwards.
    EXPECT_EQ(fresh.GetLineCount(false), 3);
    EXPECT_FALSE(fresh.IsLayoutDirty());
}

TEST_F(TextStyles, FieldOptionsResolve)
{
    CTextObj& text = AddText("abc");
    EXPECT_EQ(text.GetEmbedCharacterSet(), "");
    text.SetInputText();
    EXPECT_TRUE(text.GetEmbedCharacterSet().contains(u'€'));
    text.SetEmbedCharFlags(kEmbedDigits | kEmbedListed);
    text.SetEmbedChars("xy");
    text.SetPassword(true);
    // Listed characters come first, then the star that a password field needs, then the digits,
    // whose group brings the full stop with it.
    EXPECT_EQ(text.GetEmbedCharacterSet(), "xy*.0123456789");
    // Every group chosen is the ANSI set alone, whatever is listed.
    text.SetEmbedCharFlags(kEmbedEverything);
    const QString everything = text.GetEmbedCharacterSet();
    text.SetEmbedCharFlags(kEmbedEverything | kEmbedListed);
    EXPECT_EQ(text.GetEmbedCharacterSet(), everything);

    // An empty variable gives the path of the text itself. A bare name is looked up in the parent,
    // a dotted one becomes a slash path with a colon before the variable, and a path that starts
    // with a slash stays as it is.
    for (const auto& [variable, path] :
         {std::pair("", "text"), {"v", "..:v"}, {"clip.v", "../clip:v"}, {"/a:v", "/a:v"}}) {
        text.SetVariable(variable);
        EXPECT_EQ(text.GetVariablePath(), path);
    }

    SwfExportSettings settings = Movie().GetSwfSettings();
    settings.shapeQualityReduction = 50;
    Movie().SetSwfSettings(settings);
    Scene().SetShapeQualityOffset(20);
    EXPECT_EQ(text.GetEffectiveShapeQuality(), 40);
}

TEST_F(TextStyles, KindsAndSwitchesReduceAndFitOnlyWhenTheyChange)
{
    CTextObj& text = AddText("abcdef");
    text.SetBoldInRange({0, 2}, true);
    text.SetColorInRange({4, 6}, CColor(255, 0, 0));
    ASSERT_EQ(text.GetContent().fonts.GetCount(), 2);
    text.SetDynamicText();
    EXPECT_EQ(text.GetContent().fonts.GetCount(), 1);
    EXPECT_EQ(text.GetContent().colors.GetCount(), 1);
    // Going back to static text does not bring the lost runs back, since the change to dynamic
    // text reduced the content itself.
    text.SetStaticText();
    EXPECT_FALSE(text.GetContent().HasSeveralStyles());

    // A box without a width takes that of the text's bounds as it stands, gutters and all, so that no letter wraps.
    CTextObj& plain = AddText("abcdef");
    // Measured while the text is still static, because turning it into a field gives it a box and
    // changes its bounds.
    const double inkWidth = plain.GetBounds(0).Width();
    plain.SetInputText();
    const auto& extents = plain.GetLayout().extents;
    EXPECT_GE(plain.GetOptions().boxWidth, extents.back().end - extents.front().start + 2 * kFieldGutter);
    EXPECT_GE(plain.GetOptions().boxWidth, inkWidth);
    // The upper limit keeps the fit close: the box may be wider than the text by less than ten
    // pixels.
    EXPECT_LT(plain.GetOptions().boxWidth, inkWidth + 10 * kTwipsPerPixel);
    EXPECT_EQ(LinesOf(plain), QStringList{"abcdef"});

    CTextObj& device = AddText("abcdef");
    device.SetUseDeviceFonts(true);
    device.SetBoldInRange({0, 2}, true);
    ASSERT_EQ(device.GetContent().fonts.GetCount(), 2);
    // Setting the switch to the value it already has must do nothing, so the two font runs stay.
    // Turning it off is a real change and reduces them to one.
    device.SetUseDeviceFonts(true);
    EXPECT_EQ(device.GetContent().fonts.GetCount(), 2);
    device.SetUseDeviceFonts(false);
    EXPECT_EQ(device.GetContent().fonts.GetCount(), 1);
}

TEST_F(TextStyles, FieldsEmbedTheCharacterGroupsTheirFlagsName)
{
    CTextObj& text = AddText("abc");
    text.SetDynamicText();
    text.SetEmbedCharFlags(kEmbedEverything);
    const QString everything = text.GetEmbedCharacterSet();
    EXPECT_TRUE(std::ranges::none_of(everything, [](QChar c) { return c.category() == QChar::Other_Control; }));
    EXPECT_TRUE(everything.startsWith(" !\"#"));
    EXPECT_TRUE(everything.contains(u'ÿ'));
    // Under a double-byte page the bytes that begin a character are left out in place of the controls.
    kAnsiCodePage.Set(932);
    const QString japanese = text.GetEmbedCharacterSet();
    kAnsiCodePage.Reset();
    EXPECT_TRUE(japanese.contains(u'\uFF71'));
    // Character 0x7F is a control, so the check above shows it absent under the usual page. Under
    // page 932 it stays in the set.
    EXPECT_TRUE(japanese.contains(u'\x7F'));

    text.SetEmbedCharFlags(kEmbedUpperCase | kEmbedLowerCase | kEmbedDigits);
    const QString alphanumeric = text.GetEmbedCharacterSet();
    for (const QChar c : u" .0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_qs)
        EXPECT_TRUE(alphanumeric.contains(c)) << int(c.unicode());
    EXPECT_FALSE(alphanumeric.contains(u',') || alphanumeric.contains(u'*') || alphanumeric.contains(u'!'));
    // The groups overlap in the space, which must still be embedded once.
    EXPECT_EQ(alphanumeric.count(u' '), 1);
    text.SetEmbedCharFlags(0);
    // The password star is added for input text alone: with no groups chosen the dynamic field
    // embeds nothing, and the input field just the star.
    text.SetPassword(true);
    EXPECT_EQ(text.GetEmbedCharacterSet(), "");
    text.SetInputText();
    EXPECT_EQ(text.GetEmbedCharacterSet(), "*");
}

TEST_F(TextStyles, SharingHtmlAndPathsFollowTheMovie)
{
    CTextObj& text = AddText("abc");
    text.SetDynamicText();
    SwfExportSettings settings = Movie().GetSwfSettings();
    settings.sharedFonts = kFontsNotShared;
    Movie().SetSwfSettings(settings);
    // The setting is looked up from the text to the scene and then to the movie, as long as each
    // says inherited. With both inheriting, the movie decides; once the scene has its own value,
    // the movie is no longer asked.
    Scene().SetSharedFonts(kFontsSharingInherited);
    text.SetFontSharing(kFontsSharingInherited);
    EXPECT_EQ(text.GetEffectiveFontSharing(), kFontsNotShared);
    Scene().SetSharedFonts(kFontsSharedInScene);
    EXPECT_EQ(text.GetEffectiveFontSharing(), kFontsSharedInScene);

    text.SetHtml(true);
    // The HTML switch stays on throughout. It takes effect from SWF version 5.
    Movie().SetSwfVersion(4);
    EXPECT_FALSE(text.IsHtmlEffective());
    Movie().SetSwfVersion(5);
    EXPECT_TRUE(text.IsHtmlEffective());

    // Paths that start at a level, in any case, or with a slash are absolute, so nothing is put
    // before them and their spelling is kept.
    for (const char* path : {"_level0:v", "_LEVEL1/clip:v", "/clip:v"}) {
        text.SetVariable(path);
        EXPECT_EQ(text.GetVariablePath(), path);
    }
}

// Binding a variable keeps the layout, unless the text page's form of the setter is used and the variable changes.
TEST_F(TextStyles, AVariableNameIsStoredInPathFormWithoutALayout)
{
    CTextObj& text = AddText("abc");
    text.SetDynamicText();
    text.EnsureLayout();
    // The result tells whether the stored name changed. The dot before the variable turns into a
    // colon, so passing "clip:v" next is the same name and returns false.
    EXPECT_TRUE(text.SetVariableName("clip.v"));
    EXPECT_EQ(text.GetVariableName(), "clip:v");
    EXPECT_FALSE(text.IsLayoutDirty());
    EXPECT_FALSE(text.SetVariableName("clip:v"));
    text.SetVariable("clip/inner.v");
    EXPECT_EQ(text.GetVariableName(), "clip/inner:v");
    EXPECT_TRUE(text.IsLayoutDirty());
    text.EnsureLayout();
    text.SetVariable("clip/inner:v");
    EXPECT_FALSE(text.IsLayoutDirty());
}

TEST_F(TextStyles, UnicodeRaisesThePlayerVersion)
{
    // The é is outside ASCII but does not need Unicode text in the player, so the version stays at
    // 4. The Chinese characters raise it to 6.
    CTextObj& text = AddText("café");
    EXPECT_EQ(Movie().GetMinimumPlayerVersion(), 4);
    text.SetText("中文");
    QString reason;
    EXPECT_TRUE(Movie().NeedsPlayer6(&reason));
    EXPECT_TRUE(reason.startsWith("has text that requires UNICODE"));
    EXPECT_EQ(Movie().GetMinimumPlayerVersion(), 6);
}

TEST_F(TextStyles, ATextBuiltOutsideTheMovieRaisesItsVersionOnceItIsIn)
{
    AddText("café");
    EXPECT_EQ(Movie().GetMinimumPlayerVersion(), 4);
    // The group is built with the scene as its parent but is not yet inserted there, so its text
    // does not belong to the movie's contents.
    auto group = std::make_unique<CSymbolObj>(&Scene());
    // The reference stays valid when the group is moved into the scene later, because the move
    // passes on ownership and leaves the objects where they are.
    CTextObj& text = *group->InsertChildFirst(std::make_unique<CTextObj>(u"abc"_qs, group.get()));
    const int changes = Movie().GetChangeCount();
    text.SetText("中文");
    EXPECT_EQ(Movie().GetChangeCount(), changes);
    EXPECT_EQ(Movie().GetMinimumPlayerVersion(), 4);
    Scene().InsertChildFirst(std::move(group));
    EXPECT_EQ(Movie().GetMinimumPlayerVersion(), 6);
}

TEST_F(TextStyles, ScriptsReadAndWriteProperties)
{
    CTextObj& text = AddText("abc");
    text.SetMatrix(CMatrix3::Scaling(2, 2));
    // The unknown type 'label' is ignored and leaves "input". The width is given on the stage, so
    // with a scale of 2 the box becomes 50, and 50 is what is read back. Setting htmltext turns
    // HTML on and replaces the text.
    Evaluate(text, "this.type = 'Input'; this.type = 'label'; this._width = 100; this.htmltext = 'x';"
                   "this.textColor = 0xFF0000; this.wordWrap = false;");
    EXPECT_EQ(Evaluate(text, "this.type + this._width + this.html + this.wordWrap + this.text").ToString(),
              "input50truefalsex");
    // The top byte of the number is the alpha, so 0xFF0000 gives red with an alpha of 0.
    EXPECT_EQ(text.GetSelectionColor(), CColor(255, 0, 0, 0));
    // 0xFFFF0000, which a hexadecimal literal could not give: the reader stops those at the largest integer.
    Evaluate(text, "this.textColor = 4294901760;");
    EXPECT_EQ(text.GetSelectionColor(), CColor(255, 0, 0, 255));

    text.EnsureLayout();
    // HTML is already on, so the call succeeds but changes nothing, and the layout stays valid.
    EXPECT_TRUE(text.SetNamedProperty("html", true));
    EXPECT_FALSE(text.IsLayoutDirty());

    // A value equals the one read only in the same kind: the number 50 leaves the box, the integer 50 is a new width
    // on the stage, which the scale of 2 halves.
    EXPECT_TRUE(text.SetNamedProperty("_width", 50.0));
    EXPECT_FALSE(text.IsLayoutDirty());
    EXPECT_EQ(text.GetOptions().boxWidth, 50 * 20);
    EXPECT_TRUE(text.SetNamedProperty("_width", 50));
    EXPECT_EQ(text.GetOptions().boxWidth, 25 * 20);
}

TEST_F(TextStyles, ScriptsFormatRanges)
{
    CTextObj& text = AddBoxedText("0123456789", 200);
    // The two methods treat the end differently: setTextFormat with 3 and 5 formats characters 3
    // and 4, while setTextAttr with 7 and 9 makes only character 7 bold. The alignment name is
    // read in any case, and the indent of 500 is cut to the box of 200.
    Evaluate(text, "this.setTextFormat({bold: true, size: 12, align: 'CENTER', indent: 500}, 3, 5);"
                   "this.setTextAttr('bold', true, 7, 9);");
    EXPECT_EQ(BoldRuns(text), "3 2b 2 1b 2");
    EXPECT_EQ(Evaluate(text, "this.getTextFormat(3, 5).align + this.getTextFormat().indent").ToString(), "center200");
    // Without arguments the format is that of the whole text. Its sizes differ since the call
    // above, and a mixed value is left undefined.
    EXPECT_TRUE(Evaluate(text, "this.getTextFormat().size").IsUndefined());
    EXPECT_EQ(Evaluate(text, "this.getTextAttr('size', 3)"), CZSValue(12));
    // Reading to a negative end reads at the start; setting to one sets to the end of the text.
    EXPECT_EQ(Evaluate(text, "this.getTextAttr('bold', 3, -1)"), CZSValue(true));
    Evaluate(text, "this.setTextAttr('italic', true, 8, -1);");
    EXPECT_EQ(text.GetItalicInRange({8, 10}), 1);
    EXPECT_EQ(text.GetItalicInRange({0, 8}), 0);
    // Twips times 0.05, to the last bit: 4002 twips read 200.10000000000002.
    Evaluate(text, "this.setTextAttr('rightMargin', 200.1);");
    EXPECT_EQ(Evaluate(text, "this.getTextFormat().rightMargin").ToNumber(), 4002 * 0.05);

    // Called on a letter, a method works on the letter's text.
    CZSValue getTextAttr;
    ASSERT_TRUE(text.GetNamedProperty("getTextAttr", getTextAttr));
    CZSScope letterScope;
    letterScope.Init(text.GetLetters().at(3)->GetScriptObject(), CZSGlobal::GetGlobal().get());
    // The 3 counts characters of the whole text and not of the letter, and character 3 has the
    // size 12 set earlier.
    EXPECT_EQ(getTextAttr.Call(&letterScope, {QString("size"), 3}), CZSValue(12));

    text.EnsureLayout();
    Evaluate(text, "this.setTextAttr('rotation', true);");
    // 4000 twips are the 200 pixels of the box's width. Once the text is rotated, its bounds are
    // taller than that.
    EXPECT_GT(text.GetBounds().Height(), 4000);
}

} // namespace zanvo
