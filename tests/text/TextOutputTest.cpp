/*
 * Exports small movies with texts and checks the written tags byte by byte, or plays them and
 * compares pictures and script variables. The helpers that list tags or bodies export anew at each
 * call, so a test changes a text and simply asks again. Played and the Flash control run the
 * exported bytes, StagePicture draws the text as the stage shows it, and LookAlike sets the two
 * against each other. Sharing of fonts is tested on the tags and also on a generator kept after
 * its export.
 */
#include "effects/letters/EffectExplode.h"
#include "model/output/ExportFixture.h"
#include "model/output/MovieBuilds.h"
#include "model/symbol/SpriteObj.h"
#include "platform/HiddenMessages.h"
#include "player/control/ShockwaveFlash.h"
#include "swf/TestMovie.h"
#include "swf/actions/ActionCode.h"
#include "swf/debug/TraceOutput.h"
#include "swf/records/DefineEditText.h"
#include "text/TextFixture.h"
#include "text/fonts/SwfFont.h"
#include "text/output/MovieFonts.h"

#include <QKeyEvent>

namespace zanvo {

namespace {

// Moves nothing, but has the letters written one by one.
class LetterEffect : public CEffectObj {
public:
    LetterEffect() { SetDuration(2); }
    bool IsComplex() const override { return true; }
    bool RenderFrame(CSwf& swf, int, const Placement& placement) override
    {
        // The target gets its placement unchanged, so a movie with this effect must look like one
        // without it.
        GetTarget()->WritePlacement(swf, placement);
        return true;
    }
};

// Notes at each frame, once it has placed the text, whether the letters stand on the timeline one by one.
class ProbingLetterEffect : public LetterEffect {
public:
    // The vector is borrowed: it has to outlive the rendering of the frames.
    explicit ProbingLetterEffect(std::vector<bool>& answers) : m_answers(answers) {}
    bool RenderFrame(CSwf& swf, int frame, const Placement& placement) override
    {
        const bool rendered = LetterEffect::RenderFrame(swf, frame, placement);
        // Asked after the base class has placed the letters, since they are defined by then. The
        // cast holds as long as the effect is appended to a text and to no other kind of object.
        m_answers.push_back(static_cast<const CTextObj*>(GetTarget())->CanExportLettersSeparately());
        return rendered;
    }

private:
    std::vector<bool>& m_answers;
};

class TextOutput : public ExportFixture {
protected:
    CTextObj& AddText(const QString& characters, int size = 20) { return AddTextTo(Scene(), characters, size); }

    // The field holds "ab" in a box of 150 pixels. An empty variable name leaves it unbound.
    CTextObj& AddField(TextKind kind, const QString& variable)
    {
        CTextObj& text = AddText("ab");
        text.SetKind(kind);
        text.SetFieldWidth(150);
        text.SetVariable(variable);
        return text;
    }

    // The generator of an export to a file, which still knows the fonts that the movie's texts share.
    std::unique_ptr<CSwf> ExportToFile()
    {
        SwfExportOptions options = MakeExportOptions(Movie());
        options.outputPath = MoviePath();
        auto swf = std::make_unique<CSwf>(Movie(), options);
        EXPECT_TRUE(swf->IsMovieReady());
        return swf;
    }

    // The font and text tags of the export.
    std::vector<int> TextTagCodes()
    {
        std::vector<int> codes;
        ForEachTag(TagsOf(Export()), [&](const TagView& tag) {
            // In the SWF format 10, 48 and 75 are the three font definitions, 11 and 33 static
            // text without and with alpha, and 37 a field. 73 holds the alignment zones of a font
            // and 74 the rendering settings of a text. Other tags are passed over, so the lists in
            // the tests show the order of these alone.
            if (std::set{10, 11, 33, 37, 48, 73, 74, 75}.contains(int(tag.code)))
                codes.push_back(int(tag.code));
        });
        return codes;
    }

    std::vector<QByteArray> Bodies(TagCode code)
    {
        std::vector<QByteArray> bodies;
        // The body is copied, because the exported bytes are a temporary that ends with this
        // statement and the tag is a view into them.
        ForEachTag(TagsOf(Export()), [&](const TagView& tag) {
            if (tag.code == code)
                bodies.push_back(tag.body.toByteArray());
        });
        return bodies;
    }

    // Clicks into the field drawn at the top left of the played movie and types "z" there.
    static void TypeZIntoTheField(CShockwaveFlash& control)
    {
        control.Draw({200, 100});
        // The click comes before the key, which goes to the field that has the focus. The frames
        // stepped afterwards let the movie run on before its variables are read.
        control.MouseMove({140, 22});
        control.MouseDown({140, 22});
        control.MouseUp({140, 22});
        control.KeyPress(QKeyEvent(QEvent::KeyPress, Qt::Key_Z, {}, "z"));
        for (int frame = 0; frame < 3; ++frame)
            control.StepFrame();
    }

    QImage Played()
    {
        // A new player for each picture keeps the state of an earlier movie out of it.
        SPlayer fresh;
        EXPECT_TRUE(fresh.LoadFromMemory(Export()));
        return fresh.Render();
    }
};

// The box around what is not white, in pixels.
QRect InkOf(const QImage& picture)
{
    QRect ink;
    // Uniting with an empty rectangle changes nothing, so light pixels leave the box as it is, and
    // a blank picture gives an empty box of width 0. Grey from 200 upwards counts as white.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ink |= qGray(picture.pixel(x, y)) < 200 ? QRect(x, y, 1, 1) : QRect();
    }
    return ink;
}

// Both show something, and no more than a few edge pixels differ.
testing::AssertionResult LookAlike(const QImage& a, const QImage& b)
{
    // The first picture sets the measure. It needs more than 50 dark pixels, so two blank pictures
    // do not pass, and less than 4 % of their number may differ by more than 110 levels of grey:
    // of 1000 dark pixels 39 may differ, 40 fail. The second picture is read at the same places,
    // so it has to be at least as large.
    int inked = 0;
    int different = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            inked += qGray(a.pixel(x, y)) < 200;
            different += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 110;
        }
    }
    return testing::AssertionResult(inked > 50 && different * 25 < inked) << different << " of " << inked << " differ";
}

// The flags and the layout fields of a DefineEditText tag.
struct FieldLayout {
    int flags = 0;
    // Minus one marks a tag without a layout block, since 0 is a valid alignment, margin and
    // indent.
    int align = -1;
    int leftMargin = -1;
    int indent = -1;
    int leading = 0;
};

FieldLayout ReadFieldLayout(const QByteArray& body)
{
    using F = EditTextFields;
    const auto u8 = [&](int at) { return int(quint8(body.at(at))); };
    const auto u16 = [&](int at) { return u8(at) | u8(at + 1) << 8; };
    // The bounds follow the two bytes of the id: five bits give the width of four numbers, and the
    // whole is padded to full bytes. With numbers of 12 bits that makes (5 + 48 + 7) / 8 = 7
    // bytes, and the flags stand at 9.
    int at = 2 + (5 + 4 * (u8(2) >> 3) + 7) / 8;
    FieldLayout layout;
    // The first flag byte is the high one, unlike the numbers read by u16, whose low byte comes
    // first.
    layout.flags = u8(at) << 8 | u8(at + 1);
    // What stands before the layout depends on the flags: four bytes for the id and height of a
    // font, four for a colour with alpha, two for a length limit. One of them counted wrongly
    // would shift the fields read below.
    at += 2 + (layout.flags & F::kHasFont ? 4 : 0) + (layout.flags & F::kHasTextColor ? 4 : 0) +
          (layout.flags & F::kHasMaxLength ? 2 : 0);
    if (layout.flags & F::kHasLayout) {
        layout.align = u8(at);
        // The right margin, at offset 3, is passed over. The leading is signed, so 0xFFEC reads as
        // -20.
        layout.leftMargin = u16(at + 1);
        layout.indent = u16(at + 5);
        layout.leading = qint16(u16(at + 7));
    }
    return layout;
}

// The fields of a movie's DefineEditText tags.
std::vector<FieldLayout> FieldsOf(const QByteArray& movie)
{
    std::vector<FieldLayout> fields;
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        if (tag.code == TagCode::DefineEditText)
            fields.push_back(ReadFieldLayout(tag.body.toByteArray()));
    });
    return fields;
}

} // namespace

TEST_F(TextOutput, LongLinesAreSplitIntoRecords)
{
    CTextObj& text = AddText(QString(300, u'i'), 10);
    const QByteArray body = Bodies(TagCode::DefineText).at(0);
    // One byte of matrix follows the id and the bounds. Then come the bit widths of a glyph index
    // and of an advance; their sum is the size of one glyph entry.
    const int header = 2 + (5 + 4 * (quint8(body[2]) >> 3) + 7) / 8 + 1;
    const int glyphBits = body[header] + body[header + 1];
    const int first = header + 2;
    // The first record sets everything: 0x8F announces font, colour and both offsets. Flags, font
    // id, colour, two offsets and height take 1 + 2 + 3 + 2 + 2 + 2 = 12 bytes, and the glyph
    // count comes next. It is a single byte, hence the split at 255.
    EXPECT_EQ(quint8(body[first]), 0x8F);
    EXPECT_EQ(quint8(body[first + 12]), 255);
    // The glyph entries are packed and padded to a full byte. The second record moves only the x
    // offset, so its count of 300 - 255 = 45 stands at offset 3. The last 1 in the size is the
    // zero byte that ends the records.
    const int second = first + 13 + (255 * glyphBits + 7) / 8;
    EXPECT_EQ(quint8(body[second]), 0x81);
    EXPECT_EQ(body[second + 3], 45);
    EXPECT_EQ(body.size(), second + 4 + (45 * glyphBits + 7) / 8 + 1);

    // One colour with alpha turns the text tag from 11 into 33; the font stays the same.
    text.SetSelectionColor(CColor(0, 0, 0, 128));
    EXPECT_THAT(TextTagCodes(), testing::ElementsAre(48, 33));
    // A colour with alpha carries alpha in every record, even where it colours only blanks.
    text.SetText("i i");
    text.SetSelectionColor(CColor(0, 0, 0));
    text.SetColorInRange({1, 2}, CColor(0, 0, 0, 128));
    EXPECT_THAT(TextTagCodes(), testing::ElementsAre(48, 33));
    text.SetColorInRange({1, 2}, CColor(0, 0, 0));
    EXPECT_THAT(TextTagCodes(), testing::ElementsAre(48, 11));
}

TEST_F(TextOutput, AStaticTextWithoutLettersToShowDefinesNothing)
{
    CTextObj& text = AddText(" \r ");
    // A border does not bring a static text without visible letters into the movie. A field is
    // written even when it is blank, as it can be filled while the movie plays.
    text.SetBorder(true);
    EXPECT_THAT(TextTagCodes(), testing::IsEmpty());
    text.SetDynamicText();
    EXPECT_THAT(TextTagCodes(), testing::ElementsAre(48, 37));
}

TEST_F(TextOutput, GlyphsLandWhereTheLayoutPutsThemAlongALongLine)
{
    CTextObj& text = AddText(QString(40, u'i'), 10);
    // The spacing makes the advances differ from letter to letter.
    text.SetCharSpacingInRange({0, 40}, 1.23);
    const QByteArray body = Bodies(TagCode::DefineText).at(0);
    const int header = 2 + (5 + 4 * (quint8(body[2]) >> 3) + 7) / 8 + 1;
    const int glyphBits = body[header];
    const int advanceBits = body[header + 1];
    const int first = header + 2;
    ASSERT_EQ(quint8(body[first]), 0x8F);
    ASSERT_EQ(quint8(body[first + 12]), 40);
    int bit = (first + 13) * 8;
    // Reads the next bits, highest first, and goes on over byte borders: bit 0 is the top bit of
    // its byte, so it is shifted down by 7.
    const auto read = [&](int count) {
        int value = 0;
        for (int i = 0; i < count; ++i, ++bit)
            value = value << 1 | (quint8(body[bit / 8]) >> (7 - bit % 8) & 1);
        return value;
    };
    // The x offset stands behind the flag byte, two bytes of font id and three of colour. It is
    // signed, as a line may begin left of the origin.
    int x = qint16(quint8(body[first + 6]) | quint8(body[first + 7]) << 8);
    const std::vector<CCharObj*> letters = text.GetLetters();
    for (int glyph = 0; glyph < 40; ++glyph) {
        // Advances rounded one by one would let their errors add up along the line. Here the
        // running sum has to meet the rounded layout position at each of the 40 letters.
        EXPECT_EQ(x, RoundToInt(letters[glyph]->GetLayoutPosition().x)) << glyph;
        read(glyphBits);
        const int advance = read(advanceBits);
        // Advances are signed numbers of a variable width. With 10 bits, 1020 is not below 512 and
        // so means 1020 - 1024 = -4.
        x += advance >= 1 << (advanceBits - 1) ? advance - (1 << advanceBits) : advance;
    }
}

TEST_F(TextOutput, AFieldCarriesItsAlignmentIndentLeadingAndWrapping)
{
    using F = EditTextFields;
    CTextObj& text = AddField(TextKind::Dynamic, "v");
    const auto field = [&] { return FieldsOf(Export()).at(0); };
    // Per cent of the size, rounded to whole twips: 2.6 % of 20 pixels is 10.4 twips, 50 % is 200.
    const int fontLeading = field().leading;
    text.SetSelectionLineSpacing(2.6);
    EXPECT_EQ(field().leading, fontLeading + 10);
    text.SetSelectionLineSpacing(50);
    EXPECT_EQ(field().leading, fontLeading + 200);

    // The tag knows four alignments. Two of the justified kinds have no counterpart there and are
    // written as left.
    const std::pair<TextAlignment, int> alignments[] = {{kAlignLeft, 0},          {kAlignRight, 1},
                                                        {kAlignCenter, 2},        {kAlignFull, 3},
                                                        {kAlignFullEveryLine, 0}, {kAlignFullButLastLine, 0}};
    for (const auto& [alignment, written] : alignments) {
        text.SetSelectionAlignment(alignment);
        EXPECT_EQ(field().align, written) << alignment;
    }
    text.SetSelectionAlignment(kAlignLeft);
    text.SetSelectionIndent(10);
    EXPECT_EQ(field().indent, 200);
    // The player starts every line of such a field at its left edge.
    text.SetSelectionIndent(-10);
    EXPECT_EQ(field().indent, 0);
    EXPECT_EQ(field().leftMargin, 0);

    EXPECT_TRUE(field().flags & F::kWordWrap);
    text.SetWordWrap(false);
    EXPECT_FALSE(field().flags & F::kWordWrap);
    // Static text with device fonts is written as a field tag too, which is why its flags can be
    // read here. It wraps only when it uses its margins as well, whatever its word wrap setting
    // says.
    text.SetStaticText();
    text.SetUseDeviceFonts(true);
    text.SetWordWrap(true);
    text.SetUseMargins(false);
    EXPECT_FALSE(field().flags & F::kWordWrap);
    text.SetUseMargins(true);
    EXPECT_TRUE(field().flags & F::kWordWrap);
}

TEST_F(TextOutput, FontTagFollowsTypeAndVersion)
{
    CTextObj& text = AddText("abc");
    // Taken before the settings change, this picture is the measure for the text written with the
    // other font tag.
    const QImage plain = Played();
    Configure([](SwfExportSettings& settings) { settings.exportTextAsText = false; });
    text.SetSelectionFontType(kFlashTypeFont);
    EXPECT_THAT(TextTagCodes(), testing::ElementsAre(10, 11));
    EXPECT_TRUE(LookAlike(plain, Played()));
    // In version 8 this font type is written as DefineFont3, followed by its alignment zones. A
    // field also has rendering settings, right after its own tag.
    Movie().SetSwfVersion(8);
    EXPECT_THAT(TextTagCodes(), testing::ElementsAre(75, 73, 11));
    text.SetDynamicText();
    EXPECT_THAT(TextTagCodes(), testing::ElementsAre(75, 73, 37, 74));
}

TEST_F(TextOutput, TextsShareFontsUnlessTheyMustNot)
{
    // Neither the size nor the scene parts these texts: one font serves sizes 12 and 30 and the
    // text of the later scene.
    CTextObj& first = AddText("ab", 12);
    AddText("bc", 30);
    CSceneObj& later = *Movie().AppendChild(std::make_unique<CSceneObj>(&Movie()));
    AddTextTo(later, "z").SetPreloadMode(kPreloadBeforeMovie);
    EXPECT_THAT(TextTagCodes(), testing::ElementsAre(48, 11, 11, 11));

    first.SetFontSharing(kFontsNotShared);
    CTextObj& digits = AddField(TextKind::Input, "v");
    digits.SetEmbedCharFlags(kEmbedDigits);
    const std::vector<QByteArray> fonts = Bodies(TagCode::DefineFont2);
    ASSERT_EQ(fonts.size(), 3);
    // A pattern is the length of the font name, the name and the glyph count in two bytes. Its
    // size is given because it contains a zero byte. The first font holds b, c and z of the two
    // texts that still share, the last one a and b of the text that shares none. The numbers
    // behind the colon keep fonts of the same face apart.
    EXPECT_TRUE(fonts[0].contains(QByteArray("\7Arial:1\3\0", 10)));
    EXPECT_TRUE(fonts[1].contains(QByteArray("\5Arial\x0D\0", 8)));
    EXPECT_TRUE(fonts[2].contains(QByteArray("\7Arial:2\2\0", 10)));
}

TEST_F(TextOutput, TheMovieCountsTheSharedFontsItHasWritten)
{
    const auto writtenFonts = [&] { return GetWrittenFontCount(*ExportToFile()); };
    AddText("ab", 12);
    AddText("bc", 30);
    EXPECT_EQ(writtenFonts(), 1);
    // Bold letters have other outlines and need a second font, unlike letters of another size.
    AddText("cd").SetSelectionBold(true);
    EXPECT_EQ(writtenFonts(), 2);
    AddText("de").SetFontSharing(kFontsNotShared);
    EXPECT_EQ(writtenFonts(), 2) << "a text that shares none has fonts of its own";
}

// The movie's fonts are gathered from its scenes and its library; an instance of a symbol holds no texts itself.
TEST_F(TextOutput, TheFontsOfTheMovieHoldTheTextsOfItsLibrary)
{
    AddText("a");
    auto symbol = std::make_unique<CSpriteObj>(&Movie());
    AddTextTo(*symbol, "z");
    Movie().AddToLibrary(std::move(symbol));
    // One font with two glyphs: a from the scene and z, which stands in the library alone.
    const std::vector<QByteArray> fonts = Bodies(TagCode::DefineFont2);
    ASSERT_EQ(fonts.size(), 1);
    EXPECT_TRUE(fonts.front().contains(QByteArray("\5Arial\2\0", 8)));
}

// Asked without leave to make or fill a font, the movie names only those that serve a run as they stand.
TEST_F(TextOutput, WithoutCreatingATextGetsOnlyTheFontsThatServeIt)
{
    AddText("ab");
    const std::unique_ptr<CSwf> exported = ExportToFile();
    CSwf& swf = *exported;
    ASSERT_TRUE(swf.IsMovieReady());
    ASSERT_EQ(GetWrittenFontCount(swf), 1);

    // The same letters in another order are served by the font as it was written. Its character id
    // tells that it is already in the movie.
    const std::vector<CSwfFont*> written = FindOrCreateFontsForText(swf, AddText("ba"), false);
    ASSERT_EQ(written.size(), 1);
    ASSERT_NE(written.front(), nullptr);
    EXPECT_NE(written.front()->GetCharacterId(), kNotDefined);

    // The written font lacks z and can take no more glyphs. Without leave the answer for the run
    // is null; with leave a new font gathers the letters and has no id yet.
    CTextObj& longer = AddText("abz");
    EXPECT_THAT(FindOrCreateFontsForText(swf, longer, false), testing::ElementsAre(nullptr));
    const std::vector<CSwfFont*> made = FindOrCreateFontsForText(swf, longer, true);
    ASSERT_NE(made.front(), nullptr);
    EXPECT_EQ(made.front()->GetCharacterId(), kNotDefined);
    EXPECT_GE(made.front()->GetGlyphIndex(u'z'), 0);
    // A font that still gathers glyphs is not given more without leave, even when it has them.
    EXPECT_THAT(FindOrCreateFontsForText(swf, longer, false), testing::ElementsAre(nullptr));

    // A device text needs no glyphs, so it takes that font and makes it one for fields.
    CTextObj& device = AddText("q");
    device.SetUseDeviceFonts(true);
    EXPECT_FALSE(made.front()->IsForTextField());
    EXPECT_THAT(FindOrCreateFontsForText(swf, device, false), testing::ElementsAre(made.front()));
    // Even without leave the request has an effect: the font now counts as one for fields. It is
    // still not written, so the number of written fonts stays 1.
    EXPECT_TRUE(made.front()->IsForTextField());
    EXPECT_EQ(GetWrittenFontCount(swf), 1);
}

// A written device font has no glyphs: it serves a run of embedded letters only when that run needs none.
TEST_F(TextOutput, AWrittenDeviceFontServesOnlyARunThatNeedsNoGlyphs)
{
    AddText("ab").SetUseDeviceFonts(true);
    const std::unique_ptr<CSwf> exported = ExportToFile();
    CSwf& swf = *exported;
    ASSERT_TRUE(swf.IsMovieReady());
    ASSERT_EQ(GetWrittenFontCount(swf), 1);

    // These texts join the scene after the export. They serve only to ask the generator about the
    // font it has already written.
    const std::vector<CSwfFont*> device = FindOrCreateFontsForText(swf, AddText("b"), false);
    EXPECT_THAT(device, testing::ElementsAre(nullptr)) << "it lacks the glyph";
    const std::vector<CSwfFont*> served = FindOrCreateFontsForText(swf, AddText("\r"), false);
    ASSERT_EQ(served.size(), 1);
    ASSERT_NE(served.front(), nullptr);
    EXPECT_TRUE(served.front()->IsDevice());
}

// The fonts of a text that shares none are written just before it, and it takes its id before them.
TEST_F(TextOutput, ATextTakesItsIdBeforeTheFontsItNames)
{
    // A definition begins with its own id in two bytes, the low one first.
    const auto idOf = [](const QByteArray& body) { return int(qFromLittleEndian<quint16>(body.data())); };
    for (const TextKind kind : {TextKind::Static, TextKind::Dynamic}) {
        CTextObj& text = AddText("ab");
        text.SetKind(kind);
        text.SetFontSharing(kFontsNotShared);
        const std::vector<QByteArray> fonts = Bodies(TagCode::DefineFont2);
        const std::vector<QByteArray> texts =
            Bodies(kind == TextKind::Static ? TagCode::DefineText : TagCode::DefineEditText);
        ASSERT_EQ(fonts.size(), 1);
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(idOf(texts.front()) + 1, idOf(fonts.front()));
        // The text is removed before the other kind is tried, or the next export would hold the
        // fonts of both.
        Scene().DeleteChildAt(Scene().GetChildPosition(&text));
    }
}

TEST_F(TextOutput, TheFontsOfTheMovieComeBeforeTheFirstSceneThatHoldsSuchAText)
{
    const auto tagsBeforeFirstFrame = [&] {
        std::vector<int> codes;
        bool shown = false;
        ForEachTag(TagsOf(Export()), [&](const TagView& tag) {
            // The flag is raised before it is tested, so nothing behind the first shown frame is
            // listed.
            shown |= tag.code == TagCode::ShowFrame;
            if (!shown && std::set{10, 48}.contains(int(tag.code)))
                codes.push_back(int(tag.code));
        });
        return codes;
    };
    CSceneObj& later = *Movie().AppendChild(std::make_unique<CSceneObj>(&Movie()));
    AddTextTo(later, "yz");
    // With the only text in the second scene, the font waits until after the first frame has been
    // shown.
    EXPECT_THAT(tagsBeforeFirstFrame(), testing::IsEmpty());
    // A text left out of the movie still says that the scene wants the movie's fonts.
    AddText("x").SetExcluded(true);
    EXPECT_THAT(tagsBeforeFirstFrame(), testing::ElementsAre(48));
}

TEST_F(TextOutput, EveryFormLooksLikeTheStage)
{
    const std::function<void(CTextObj&)> styles[] = {
        [](CTextObj&) {},
        [](CTextObj& text) { text.SetSelectionFontType(kSharpPixelFont); },
        [](CTextObj& text) { text.SetSelectionFontName("_sans"); },
        [](CTextObj& text) { text.SetDynamicText(); },
        [](CTextObj& text) {
            text.SetText("مرحبا שלום 中");
            text.SetFontSizeInRange({0, 5}, 30);
            text.SetColorInRange({6, 8}, CColor(200, 0, 0));
        },
    };
    for (const auto& style : styles) {
        // The distance from the start of the array is the number of the style, which a failing
        // check then prints.
        SCOPED_TRACE(&style - styles);
        Scene().DetachAllChildren();
        CTextObj& text = AddText("Wag the\rdog");
        style(text);
        const QImage stage = StagePicture();
        // The bounds are brought from twips to pixels. One pixel of slack on each side leaves room
        // for rounding and smoothed edges.
        const QRect bounds = (text.GetBoundsInParent() / kTwipsPerPixel).ToRect().ToQRect();
        EXPECT_TRUE(bounds.adjusted(-1, -1, 1, 1).contains(InkOf(stage)));
        // The stage picture taken above stays the measure for all that follows: written as text,
        // as shapes, inside a clip, letter by letter, and drawn on the stage again in edit mode.
        EXPECT_TRUE(LookAlike(stage, Played()));
        text.SetTextDefinedAs(kTextAsShapes);
        EXPECT_TRUE(LookAlike(stage, Played())) << "shapes";
        text.SetName("target");
        text.SetTargetable(true);
        EXPECT_TRUE(LookAlike(stage, Played())) << "in a clip";
        // The text is taken out of its clip and written as text again, so that the effect is
        // tested by itself.
        text.SetTargetable(false);
        text.SetTextDefinedAs(kTextAsText);
        text.AppendEffect(std::make_unique<LetterEffect>());
        EXPECT_TRUE(LookAlike(stage, Played())) << "letter by letter";
        Movie().SetEditMode(true);
        EXPECT_TRUE(LookAlike(stage, StagePicture())) << "at a frame";
        Movie().SetEditMode(false);
    }
}

TEST_F(TextOutput, OnlyStaticLettersMoveOneByOne)
{
    CTextObj& text = AddText("ab");
    // The text takes over the effect and gives back an index, so the effect is fetched through the
    // text. The cast holds because the effect has just been made with this type.
    auto* effect =
        static_cast<CEffectExplode*>(text.GetEffectAt(text.AppendEffect(std::make_unique<CEffectExplode>())));
    EXPECT_TRUE(effect->IsComplex());
    for (const TextKind kind : {TextKind::Dynamic, TextKind::Input}) {
        // The effect is not touched here: its answer has to follow the kind of the text it belongs
        // to, and a field is not taken apart into letters.
        text.SetKind(kind);
        EXPECT_FALSE(effect->IsComplex());
    }
}

TEST_F(TextOutput, TheStageShowsATextAsItIsNowAfterEveryChange)
{
    const std::pair<const char*, std::function<void(CTextObj&)>> changes[] = {
        {"characters", [](CTextObj& text) { text.SetText(u"cd"_qs); }},
        {"size", [](CTextObj& text) { text.SetSelectionFontSize(34); }},
        {"colour", [](CTextObj& text) { text.SetSelectionColor(CColor(200, 0, 0)); }},
        {"face", [](CTextObj& text) { text.SetSelectionFontName(u"Courier New"_qs); }},
        {"place",
         [](CTextObj& text) {
             text.SetMatrix(text.GetMatrix().Concatenated(CMatrix3::Translation({300, 120})));
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Whatever the first drawing leaves for later use must not outlive a change. So the
        // changed text is compared with a new one that got the same change before it was ever
        // drawn. That the picture also differs from the first shows that the change can be seen at
        // all.
        CTextObj& drawn = AddText("ab");
        const QImage before = StagePicture();
        // Drawn again unchanged, from what it became the first time.
        EXPECT_EQ(StagePicture(), before);
        change(drawn);
        const QImage after = StagePicture();
        while (Scene().HasChildren())
            Scene().DeleteChildAt(0);

        change(AddText("ab"));
        EXPECT_EQ(after, StagePicture());
        EXPECT_NE(after, before);
        while (Scene().HasChildren())
            Scene().DeleteChildAt(0);
    }
}

TEST_F(TextOutput, LettersThatLookAlikeShareOneText)
{
    CTextObj& text = AddText("aa a");
    // Character 3 is the last a. The two black letters share one text tag and the red one needs
    // its own, while the blank gets none. The letters are still placed three times.
    text.SetColorInRange({3, 4}, CColor(255, 0, 0));
    text.AppendEffect(std::make_unique<LetterEffect>());
    EXPECT_THAT(TextTagCodes(), testing::ElementsAre(48, 11, 11));
    EXPECT_EQ(CountTags(Export(), TagCode::PlaceObject2), 3);

    CSwf swf;
    text.PrepareExport(&swf);
    // The cursor is defined like one more letter of the prepared text, in its font and size: an
    // underscore about 11 pixels wide at size 20.
    const auto cursor = text.DefineExtraLetter(swf, u'_');
    EXPECT_TRUE(cursor->IsPlaced());
    EXPECT_NEAR(cursor->GetBounds().Width(), 11 * kTwipsPerPixel, 30);
    EXPECT_NEAR(cursor->GetMatrix().TransformPoint(cursor->GetLineMiddle()).y, -138, 3);
}

TEST_F(TextOutput, TheLettersStandAloneOnceDefinedForAnEffectThatPlacesThemOneByOne)
{
    CTextObj& text = AddText("ab");
    // Written whole, without an effect that places its letters.
    EXPECT_FALSE(text.CanExportLettersSeparately());
    std::vector<bool> answers;
    text.AppendEffect(std::make_unique<ProbingLetterEffect>(answers));
    EXPECT_FALSE(text.CanExportLettersSeparately()) << "before its letters are defined";
    // The effect lasts two frames, but the letters do not move, so each is placed once.
    EXPECT_EQ(CountTags(Export(), TagCode::PlaceObject2), 2);
    // Without a rendered frame the count below would compare 0 with 0 and pass.
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(std::ranges::count(answers, true), std::ssize(answers));
}

// Letters placed one by one stand at neighbouring depths: a blank between them, never placed, takes none.
TEST_F(TextOutput, BlanksTakeNoDepthBetweenLettersPlacedOneByOne)
{
    CTextObj& text = AddText("a  b");
    text.AppendEffect(std::make_unique<LetterEffect>());
    std::set<int> depths;
    // In the tag the depth takes two bytes behind the flag byte. The set counts a depth once,
    // however often something is placed there.
    for (const QByteArray& body : Bodies(TagCode::PlaceObject2))
        depths.insert(quint8(body.at(1)) | quint8(body.at(2)) << 8);
    ASSERT_EQ(depths.size(), 2u);
    EXPECT_EQ(*depths.rbegin() - *depths.begin(), 1);
}

// The player shows a field in the one font that its tag names, so a later face of the field gives it no font of its
// own: its characters would be missing from the one that is shown.
TEST_F(TextOutput, AFieldOfTwoFacesKeepsEveryCharacterInTheFontItNames)
{
    CTextObj& field = AddField(TextKind::Dynamic, "v");
    field.SetText("abXY");
    // No character groups are embedded beyond the text, so the font is expected to hold just the
    // four letters a, b, X and Y.
    field.SetEmbedCharFlags(0);
    const int oneFace = InkOf(Played()).width();
    field.SetFontNameInRange({2, 4}, "Courier New");
    // The text itself does hold two faces. It is in the export that the second gives way, which
    // the single font tag and the unchanged width then show.
    ASSERT_EQ(field.GetContent().fonts.GetCount(), 2);

    const std::vector<QByteArray> fonts = Bodies(TagCode::DefineFont2);
    ASSERT_EQ(fonts.size(), 1);
    EXPECT_TRUE(fonts[0].contains(QByteArray("\5Arial\4\0", 8)));
    EXPECT_EQ(InkOf(Played()).width(), oneFace);
}

TEST_F(TextOutput, AFieldCarriesItsTextAndLengthOnlyWhereTheUserCanType)
{
    using F = EditTextFields;
    using namespace std::string_view_literals;
    // The endings are string views with explicit lengths, since they contain zero bytes that a
    // plain C string would end at.
    struct Case {
        TextKind kind;
        const char* characters;
        int maxChars;
        int flags;
        std::string_view ending;
    };
    // The tag ends with the variable's name and, when it has one, the text.
    const Case cases[] = {
        {TextKind::Dynamic, "ab", 5, F::kHasText | F::kReadOnly, "v\0ab\0"sv},
        {TextKind::Dynamic, "", 0, F::kReadOnly, "v\0"sv},
        {TextKind::Input, "", 0, F::kHasText, "v\0\0"sv},
        {TextKind::Input, "ab", 5, F::kHasText | F::kHasMaxLength, "v\0ab\0"sv},
    };
    // An input field is written with a text even if that is empty, so its tag ends in two zeros,
    // while an empty dynamic field has none. The limit of 5 is written for the input field and
    // left out for the dynamic one; 0 writes no limit.
    for (const auto& [kind, characters, maxChars, flags, ending] : cases) {
        SCOPED_TRACE(testing::Message() << int(kind) << " '" << characters << "' " << maxChars);
        while (Scene().HasChildren())
            Scene().DeleteChildAt(0);
        CTextObj& text = AddField(kind, "v");
        text.SetText(characters);
        text.SetMaxChars(maxChars);
        const QByteArray body = Bodies(TagCode::DefineEditText).at(0);
        // Flags outside the mask, such as those for font and layout, play no part in the
        // comparison.
        const int mask = F::kHasText | F::kReadOnly | F::kHasMaxLength;
        EXPECT_EQ(ReadFieldLayout(body).flags & mask, flags);
        const QByteArray tail(ending.data(), static_cast<qsizetype>(ending.size()));
        EXPECT_TRUE(body.endsWith(tail)) << body.toHex().toStdString();
        // The stage's own player is given the text to show and nothing to type into.
        const QByteArray stage = GenerateStagePicture(Movie())->GetMovieBytes();
        // Text, read-only and no selection are set here whatever the kind is. Only the length
        // limit still follows the exported tag.
        EXPECT_EQ(FieldsOf(stage).at(0).flags & (mask | F::kNoSelect),
                  F::kHasText | F::kReadOnly | F::kNoSelect | (flags & F::kHasMaxLength));
    }
}

TEST_F(TextOutput, EditedFieldIsShownOnTopAndScrolled)
{
    CTextObj& text = AddField(TextKind::Input, "v");
    text.SetText("MMMMMMMM\rM");
    // With one visible line, the second, a single M, stays hidden until the field is scrolled.
    text.SetAutoHeight(false);
    text.SetVisibleLineCount(1, true);
    const QByteArray exported = Export();
    const QImage whole = StagePicture();
    const auto stageFlags = [&] { return FieldsOf(GenerateStagePicture(Movie())->GetMovieBytes()).at(0).flags; };
    const std::uint16_t unscrolled = stageFlags();
    // Position 10 is the end of the text, on its second line. Scrolled there, the field shows one
    // M instead of eight, well under a quarter of the width. The exported movie must stay the
    // same, byte for byte, as the caret belongs to the editing.
    text.SelectRange(10, 10);
    EXPECT_LT(InkOf(StagePicture()).width() * 4, InkOf(whole).width());
    EXPECT_EQ(Export(), exported);
    // How far it is scrolled follows the fields, which then carry the bit of a text that was static.
    EXPECT_EQ(stageFlags(), unscrolled | EditTextFields::kWasStatic);
    EXPECT_FALSE(unscrolled & EditTextFields::kWasStatic);

    text.ResetCaret();
    // The white square lies above the field. While the text is edited it is drawn over the square,
    // so the picture stays alike; once editing ends, the square covers it.
    AddSquare(Scene(), {20, 20}, kShownWhite);
    EXPECT_TRUE(LookAlike(whole, StagePicture()));
    text.EndEditing();
    EXPECT_FALSE(LookAlike(whole, StagePicture()));
}

TEST_F(TextOutput, HugeTextBecomesShapes)
{
    // Shapes leave neither a font nor a text tag, so the list is empty. The black pixel proves
    // that the letter is drawn all the same, in the movie and on the stage.
    AddText("I", 4000).SetPosition({0, 0});
    EXPECT_THAT(TextTagCodes(), testing::IsEmpty());
    EXPECT_EQ(Played().pixel(50, 50), 0xFF000000);
    EXPECT_EQ(StagePicture().pixel(50, 50), 0xFF000000);
    const QByteArray stage = GenerateStagePicture(Movie())->GetMovieBytes();
    EXPECT_EQ(CountTags(stage, TagCode::LiveText), 0);
}

// A text tag holds any width; only a letter beyond its 16-bit offsets needs shapes, and a field is never shapes.
TEST_F(TextOutput, OnlyLettersBeyondTheOffsetsOfATextTagMakeAWideTextShapes)
{
    const struct {
        const char* text;
        TextAlignment alignment;
        TextKind kind;
        bool tooWide;
        bool shapes;
    } cases[] = {
        {"centred in a wide box", kAlignCenter, TextKind::Static, false, false},
        {"at the left of a wide box", kAlignLeft, TextKind::Static, true, true},
        {"a wide field", kAlignLeft, TextKind::Dynamic, true, false},
    };
    for (const auto& [name, alignment, kind, tooWide, shapes] : cases) {
        SCOPED_TRACE(name);
        Scene().DetachAllChildren();
        CTextObj& text = AddText("I");
        text.SetUseMargins(true);
        text.SetFieldWidth(3500);
        text.SetSelectionAlignment(alignment);
        text.SetKind(kind);
        // Shapes are asked for first. A field stays text in spite of that. For static text the
        // wish is taken back, so that shapes can come from the width alone.
        text.SetTextDefinedAs(kTextAsShapes);
        if (kind == TextKind::Static)
            text.SetTextDefinedAs(kTextAsText);
        // 3500 pixels are 70000 twips. A signed offset of 16 bits reaches from -32768 to 32767: a
        // centred letter lies near 0, but one at the left edge, near -35000, is out of reach.
        ASSERT_GT(text.GetLayout().bounds.Width(), 65535);
        EXPECT_EQ(text.MustUseShapes(), tooWide);
        EXPECT_EQ(text.GetTextDefinedAs(false), shapes ? kTextAsShapes : kTextAsText);
    }
}

// Blanks and line breaks show nothing by themselves.
TEST_F(TextOutput, OnlyPrintedCharactersAFieldOrABorderGiveATextContent)
{
    CTextObj& text = AddText(" \r\n\t ");
    EXPECT_FALSE(text.HasContent());
    // The border counts as content here, although a static text of blanks still gets no text tag
    // for it.
    text.SetBorder(true);
    EXPECT_TRUE(text.HasContent());
    text.SetBorder(false);
    text.SetDynamicText();
    EXPECT_TRUE(text.HasContent());
    text.SetStaticText();
    text.SetText(" .");
    EXPECT_TRUE(text.HasContent());
}

TEST_F(TextOutput, TypingUpdatesTheVariable)
{
    for (const int version : {4, 5, 6}) {
        for (const bool inClip : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << " " << inClip);
            Scene().DetachAllChildren();
            Movie().SetSwfVersion(version);
            CTextObj& text = AddField(TextKind::Input, "v");
            if (inClip) {
                text.SetName("field");
                // The handler runs in the timeline around the field, so it finds v there and
                // leaves seen beside it. Without the handler seen stays empty.
                text.SetScriptText("on (changed) { seen = v; }");
            }
            CShockwaveFlash control;
            ASSERT_TRUE(control.LoadMovieBytes(Export()));
            control.StepFrame();
            EXPECT_EQ(control.GetVariable("v"), "ab");
            TypeZIntoTheField(control);
            EXPECT_EQ(control.GetVariable("v"), "abz");
            EXPECT_EQ(control.GetVariable("seen"), inClip ? "abz" : "");

            const int before = InkOf(control.Draw({200, 100})).width();
            // The binding works in both directions: the field must also show what is set from
            // outside. Thirteen characters in place of "abz" have to take more than twice the
            // width.
            control.SetVariable("v", "a much longer");
            for (int frame = 0; frame < 3; ++frame)
                control.StepFrame();
            EXPECT_GT(InkOf(control.Draw({200, 100})).width(), 2 * before);
        }
    }
}

TEST_F(TextOutput, OnlyAChangedHandlerCountsAsOne)
{
    CTextObj& text = AddField(TextKind::Input, "v");
    text.SetName("field");
    // A name alone does not count, nor does a handler for another event; a changed handler counts
    // even when it is not the first in the script.
    EXPECT_FALSE(text.HasChangedEvent());
    text.SetScriptText("onSelfEvent (load) { a = 1; }");
    EXPECT_FALSE(text.HasChangedEvent());
    text.SetScriptText("onSelfEvent (load) { a = 1; }\nonSelfEvent (changed) { b = 1; }");
    EXPECT_TRUE(text.HasChangedEvent());
}

// A handler of the field's own clip runs there, also after one that runs in the timeline around it.
TEST_F(TextOutput, ChangedHandlersRunWhereTheyBelong)
{
    for (const int version : {5, 6}) {
        SCOPED_TRACE(version);
        Scene().DetachAllChildren();
        Movie().SetSwfVersion(version);
        CTextObj& text = AddField(TextKind::Input, "v");
        text.SetName("field");
        // The handler for the surrounding timeline comes first. If its change of target stayed in
        // force, the second would set its variable outside, so inside must be empty there and
        // filled in the clip.
        text.SetScriptText("on (changed) { outside = 1; }\nonSelfEvent (changed) { inside = 1; }");
        CShockwaveFlash control;
        ASSERT_TRUE(control.LoadMovieBytes(Export()));
        control.StepFrame();
        TypeZIntoTheField(control);
        EXPECT_EQ(control.GetVariable("outside"), "1");
        EXPECT_EQ(control.GetVariable("inside"), "");
        EXPECT_EQ(control.GetVariable("field.inside"), "1");
    }
}

TEST_F(TextOutput, WrapperClassAnswersForTheField)
{
    Movie().SetExposeSwf6Properties(true);
    for (const QString name : {"one", "two"}) {
        CTextObj& text = AddField(TextKind::Dynamic, {});
        text.SetName(name);
        text.SetTargetable(true);
    }
    // "one.text" goes through the wrapper, while "one._text" is the field inside the clip. The sum
    // is "hello", its length 5 and the untouched "ab" of the second field.
    Scene().SetScriptText(
        "onFrame (2) { one.text = 'hello'; result = one._text.text + one.length + two.text; stop(); }");
    const QByteArray movie = Export();
    // The version stands in the fourth byte of a movie, after three bytes of signature. The size
    // is tested first so that a failed export does not lead to a read past the end.
    ASSERT_EQ(movie.size() > 3 ? movie[3] : 0, 6);
    CShockwaveFlash control;
    ASSERT_TRUE(control.LoadMovieBytes(movie));
    control.StepFrame();
    control.StepFrame();
    EXPECT_EQ(control.GetVariable("result"), "hello5ab");
    // Two fields use the class, but its property names are in the movie once.
    EXPECT_EQ(Export().count("maxhscroll"), 1);
}

// Scripts see the player's depths from -16384 on.
TEST_F(TextOutput, AFieldInItsOwnClipLiesTwoAboveItsCharacterId)
{
    CTextObj& text = AddField(TextKind::Dynamic, {});
    text.SetName("one");
    text.SetTargetable(true);
    Scene().SetScriptText("onFrame (2) { depth = one._text.getDepth(); stop(); }");
    const std::vector<QByteArray> fields = Bodies(TagCode::DefineEditText);
    ASSERT_EQ(fields.size(), 1);
    const int id = qFromLittleEndian<quint16>(fields.front().data());
    CShockwaveFlash control;
    ASSERT_TRUE(control.LoadMovieBytes(Export()));
    // The script stands on the second frame, so it takes two steps until the variable is set. For
    // a field with id 5 it would read 5 + 2 - 16384 = -16377.
    control.StepFrame();
    control.StepFrame();
    EXPECT_EQ(control.GetVariable("depth"), QString::number(id + 2 - 16384));
}

// A field that shares an earlier field's tag still lies two above the id its own tag took, which its clip then takes
// back.
TEST_F(TextOutput, AFieldSharingAnEarlierDefinitionLiesTwoAboveTheIdItTook)
{
    for (const QString name : {"one", "two"}) {
        CTextObj& text = AddField(TextKind::Dynamic, {});
        text.SetName(name);
        text.SetTargetable(true);
    }
    Scene().SetScriptText("onFrame (2) { first = one._text.getDepth(); second = two._text.getDepth(); stop(); }");
    const std::vector<QByteArray> fields = Bodies(TagCode::DefineEditText);
    ASSERT_EQ(fields.size(), 1);
    // The second field has no tag of its own to read an id from, so its expected depth is worked
    // out from the id of its clip.
    const std::vector<QByteArray> clips = Bodies(TagCode::DefineSprite);
    ASSERT_EQ(clips.size(), 2);
    CShockwaveFlash control;
    ASSERT_TRUE(control.LoadMovieBytes(Export()));
    control.StepFrame();
    control.StepFrame();
    EXPECT_EQ(control.GetVariable("first"), QString::number(qFromLittleEndian<quint16>(fields[0].data()) + 2 - 16384));
    EXPECT_EQ(control.GetVariable("second"), QString::number(qFromLittleEndian<quint16>(clips[1].data()) + 2 - 16384));
}

// The functions that actions define, those inside functions among them.
int CountFunctions(QByteArrayView actions)
{
    // Steps from action to action. Codes below 0x80 are a single byte; the others carry a length
    // in two bytes, so an action with 5 bytes of data is 8 long. The length of a function covers
    // its head and not its body, so the walk goes on into the body and meets inner functions too.
    // A zero code ends the count.
    int count = 0;
    for (qsizetype at = 0; at < actions.size() && actions[at] != 0;) {
        const auto code = static_cast<quint8>(actions[at]);
        count += code == quint8(ActionCode::DefineFunction);
        at += code < 0x80 ? 1 : 3 + qFromLittleEndian<quint16>(actions.data() + at + 1);
    }
    return count;
}

TEST_F(TextOutput, TheWrapperClassIsWrittenOnceWithTheMembersOfTheVersion)
{
    Movie().SetExposeSwf6Properties(true);
    for (const QString name : {"one", "two"}) {
        CTextObj& text = AddField(TextKind::Input, {});
        text.SetName(name);
        text.SetTargetable(true);
    }
    // The class, a getter and a setter for each property that can be set, a getter for each that cannot, one for
    // each method, and the three properties of the button wrapper's class.
    constexpr int kVersion6 = 1 + 26 * 2 + 5 + 9 + 3 * 2;
    // This makes 73 functions for version 6 and 84 for version 7; five more pairs bring version 8
    // to 94.
    constexpr int kVersion7 = kVersion6 + 3 * 2 + 2 * 2 + 1;
    const struct {
        int version;
        int functions;
    } cases[] = {{6, kVersion6}, {7, kVersion7}, {8, kVersion7 + 5 * 2}};
    for (const auto& [version, functions] : cases) {
        SCOPED_TRACE(version);
        Movie().SetSwfVersion(version);
        const QByteArray movie = Export();
        std::vector<CharacterId> classSprites;
        // The class sprite is recognised by the label that opens it. The id and the frame count of
        // a sprite take four bytes, and its first inner tag comes right after them.
        ForEachTag(TagsOf(movie), [&](const TagView& tag) {
            const auto label = TagView::At(tag.BodyFrom(4));
            if (tag.code == TagCode::DefineSprite && label && label->code == TagCode::FrameLabel &&
                label->body == QByteArrayView("", 1))
                classSprites.push_back(tag.GetCharacterId());
        });
        ASSERT_EQ(classSprites.size(), 1u);
        int defined = 0;
        bool namesButtonClass = false;
        ForEachTag(TagsOf(movie), [&](const TagView& tag) {
            // An init action names its sprite in its first two bytes and its code follows. Those
            // of other sprites are left out of the count.
            if (tag.code == TagCode::DoInitAction && tag.GetCharacterId() == classSprites.front()) {
                defined += CountFunctions(tag.BodyFrom(2));
                namesButtonClass = namesButtonClass || tag.BodyFrom(2).contains("BUTTONWRAPPER");
            }
        });
        EXPECT_EQ(defined, functions);
        EXPECT_TRUE(namesButtonClass);
    }
}

// The class is defined once per movie, and only for players that know classes.
TEST_F(TextOutput, TheWrapperClassSpriteIsAskedForByItsId)
{
    for (const int version : {5, 6}) {
        SCOPED_TRACE(version);
        CSwf swf;
        swf.SetVersion(version);
        const CharacterId first = CTextObj::WriteWrapperClass(swf);
        const CharacterId second = CTextObj::WriteWrapperClass(swf);
        // Version 5 gets no class, and the id is 0. From version 6 on, the second call returns the
        // id of the first instead of writing the class again.
        EXPECT_EQ(first != 0, version >= 6);
        EXPECT_EQ(second, first);

        // Only the bytes added by the registration are searched, apart from those of the class
        // itself. The id appears in hexadecimal, so 0x2a is written as "_2a".
        const qsizetype before = swf.GetMovieBytes().size();
        CTextObj::RegisterWrapperClass(swf, 0x2a);
        const QByteArray registration = swf.GetMovieBytes().mid(before);
        EXPECT_EQ(registration.contains(QByteArray("_2a\0", 4)), version >= 6);
        EXPECT_EQ(registration.contains("TEXTWRAPPER"), version >= 6);
    }
}

// The bound variable takes the field's text only while it is empty; its path is split at the last colon, and from
// version 6 on the debugging resolver is set aside meanwhile.
TEST_F(TextOutput, TheVariableInitialisationFillsAnEmptyVariableFromTheField)
{
    // Where each pushed string first stands, -1 where it is not.
    const auto find = [](const QByteArray& bytes, const char* word) {
        // The closing zero is part of the search, so a longer string that merely begins with the
        // word is not taken for it.
        return bytes.indexOf(QByteArray(word, qsizetype(qstrlen(word)) + 1));
    };
    // The generator asks for it from inside the placed object's own scripts.
    struct Field : CTextObj {
        using CTextObj::CTextObj;
        using CTextObj::WriteVariableInit;
    };
    Field& field = *Scene().AppendChild(std::make_unique<Field>("ab", &Scene()));
    field.SetKind(TextKind::Dynamic);
    field.SetVariable("v");
    for (const int version : {5, 6}) {
        SCOPED_TRACE(version);
        const QByteArray bytes = WrittenBy(version, [&](CSwf& swf) {
            field.WriteVariableInit(swf);
            swf.WriteFrameActions();
        });
        const qsizetype variable = find(bytes, "..:v");
        const qsizetype text = find(bytes, "text");
        ASSERT_GE(variable, 0);
        EXPECT_GT(text, variable);
        const qsizetype resolver = find(bytes, "__resolve");
        const qsizetype debugResolver = find(bytes, "__debugResolve");
        if (version < 6) {
            EXPECT_EQ(resolver, -1);
            EXPECT_EQ(debugResolver, -1);
        } else {
            // The order of the strings shows the course: the resolver is named before the variable
            // is touched, and the debugging name comes up after the text has been used.
            EXPECT_TRUE(resolver >= 0 && resolver < variable);
            EXPECT_GT(debugResolver, text);
        }
    }
}

// The control plays every font tag of version 8, DefineFont3 among them.
TEST_F(TextOutput, EveryScriptFlowAndTypePlaysAsOnTheStage)
{
    Movie().SetSwfVersion(8);
    struct Case {
        const char* characters;
        const char* face;
        std::function<void(CTextObj&)> style;
    };
    const auto boxed = [](CTextObj& text) {
        // A box of 120 pixels makes the longer samples wrap and stretches their full lines, so the
        // comparison covers breaks and widened gaps too.
        text.SetUseMargins(true);
        text.SetFieldWidth(120);
        text.SetAlignmentInRange({0, text.GetLength()}, kAlignFullButLastLine);
    };
    const Case cases[] = {
        {"Latin wraps and is justified across a narrow box", "Arial", boxed},
        {"مرحبا بالعالم الجميل هنا", "DejaVu Sans", boxed},
        {"שלום עולם יפה מאוד", "DejaVu Sans", boxed},
        {"你好世界，这是中文。", "WenQuanYi Micro Hei", boxed},
        {"中文竖排", "WenQuanYi Micro Hei", [](CTextObj& text) { text.SetTextFlow(kFlowColumnsLeftwards); }},
        {"Pixel font", "Arial", [](CTextObj& text) { text.SetSelectionFontType(kSharpPixelFont); }},
        {"Smooth pixel", "Arial", [](CTextObj& text) { text.SetSelectionFontType(kSmoothPixelFont); }},
        {"Flash Type", "Arial", [](CTextObj& text) { text.SetSelectionFontType(kFlashTypeFont); }},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.characters);
        Scene().DetachAllChildren();
        sample.style(AddTextTo(Scene(), sample.characters, 20, sample.face));
        CShockwaveFlash control;
        ASSERT_TRUE(control.LoadMovieBytes(Export()));
        control.StepFrame();
        // The control draws at the size of the stage picture, as the two are compared pixel by
        // pixel.
        const QImage stage = StagePicture();
        EXPECT_TRUE(LookAlike(stage, control.Draw(stage.size())));
    }
}

// Players before 6 keep instances and variables in one name space.
TEST_F(TextOutput, AFieldNamedLikeItsVariableIsPlacedUnderAnotherNameForOldPlayers)
{
    CTextObj& field = AddField(TextKind::Dynamic, "score");
    field.SetName("score");
    const struct {
        int version;
        QString variable;
        bool renamed;
    } cases[] = {{4, "score", true}, {4, "total", true},  {5, "score", true},
                 {5, "", true},      {5, "total", false}, {6, "score", false}};
    // Version 4 renames the field with either variable. Version 5 does so when the names are equal
    // or no variable is set, and version 6 leaves the name alone even when they are equal.
    for (const auto& [version, variable, renamed] : cases) {
        Movie().SetSwfVersion(version);
        field.SetVariable(variable);
        EXPECT_EQ(Export().contains("score_txt"), renamed) << version << ' ' << variable.toStdString();
    }
}

TEST_F(TextOutput, DoubtfulTextsAreReported)
{
    Movie().SetSwfVersion(4);
    AddField(TextKind::Dynamic, {}).SetHtml(true);
    AddField(TextKind::Dynamic, "while");
    // "Same" and "same" differ in case alone and still count as a clash.
    CTextObj& clash = AddField(TextKind::Input, "Same");
    clash.SetName("same");
    clash.SetTargetable(true);

    CSpriteObj& clip = *Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene()));
    // The clip stretches both texts. The upright one is reported as stretched, the turned one for
    // its rotation only, so each message is expected once.
    for (const double angle : {0, 30}) {
        CTextObj& device = AddTextTo(clip, "x");
        device.SetUseDeviceFonts(true);
        device.SetMatrix(CMatrix3::Rotation(angle));
    }
    clip.SetMatrix(CMatrix3::Scaling(2, 1));
    ClearTraceOutput();
    Export();
    // Warnings arrive in two places, the recorded messages and the trace, so both are gathered
    // before the search.
    QStringList lines = Recorded().warningLines;
    for (const TraceEntry& entry : GetTraceEntries())
        lines << entry.text;
    for (const char* part :
         {"text 'ab' should have a name", "HTML formatting is not allowed", "reserved keyword 'while'",
          "'same' cannot have same name", "Text can't be shown because it is rotated by 30.00°",
          "Text stretched by (200.00%,100.00%)"})
        EXPECT_EQ(lines.filter(part).size(), 1) << part << " in " << qPrintable(lines.join(u'\n'));
}

TEST_F(TextOutput, DeviceTextNamesWhatThePlayerCannotShow)
{
    // Skew is what the angle between the axes has beyond 90 degrees: 100 - 0 - 90 = 10, and 130 -
    // 30 - 90 = 10 beside a rotation of 30.
    const auto angled = [](double xAxis, double yAxis) {
        CMatrix3 matrix;
        matrix.SetScaleAndAngles({1, 1}, {xAxis, yAxis});
        return matrix;
    };
    CColorTransform halfAlpha;
    halfAlpha.alphaMul = CColorTransform::kOne / 2;
    const struct {
        CMatrix3 matrix;
        CColorTransform color;
        QString warning;
    } cases[] = {
        {CMatrix3::Rotation(30), {}, "Text can't be shown because it is rotated by 30.00°"},
        {angled(0, 100), {}, "Text can't be shown because it is skewed by 10.00°"},
        {angled(30, 130), {}, "Text can't be shown because it is rotated by 30.00° and skewed by 10.00°"},
        {CMatrix3::Scaling(1.5, 1), {}, "Text stretched by (150.00%,100.00%) is shown as uniform scale"},
        {CMatrix3::Scaling(1 - 1e-12, 1), {}, ""},
        {{}, halfAlpha, "Text with alpha is shown as 100% opaque"},
    };
    CTextObj& text = AddText("x");
    text.SetUseDeviceFonts(true);
    for (const auto& [matrix, color, warning] : cases) {
        SCOPED_TRACE(warning.toStdString());
        text.SetMatrix(matrix);
        text.SetColorTransform(color);
        // Entries pile up, so the trace is emptied before each export. Comparing all of it then
        // rules out a second message as well. A scale that misses 1 by 1e-12 must leave it empty.
        ClearTraceOutput();
        Export();
        QStringList lines;
        for (const TraceEntry& entry : GetTraceEntries())
            lines << entry.text;
        EXPECT_EQ(lines.join(u'\n'), warning);

        // A preview in the built-in player shows the text as it is, so nothing is said.
        ClearTraceOutput();
        StagePicture();
        EXPECT_TRUE(GetTraceEntries().empty());
    }
}

// Each placement of an animated device text is reported, the placement first and then the matrices around it.
TEST_F(TextOutput, DeviceTextIsReportedAtEachPlacementUnlessTheWarningIsSwitchedOff)
{
    CSpriteObj& clip = *Scene().AppendChild(std::make_unique<CSpriteObj>(&Scene()));
    clip.SetMatrix(CMatrix3::Scaling(2, 1));
    CTextObj& text = AddTextTo(clip, "x");
    const CMatrix3 turned = CMatrix3::Rotation(30);
    CColorTransform faded;
    // Alpha that is shifted counts just like alpha that is multiplied.
    faded.alphaAdd = -10;
    const struct {
        bool device;
        MessageState state;
        const CMatrix3* placement;
        const CColorTransform* color;
        QString warning;
    } cases[] = {
        {true, MessageState::Shown, &turned, nullptr, "Text can't be shown because it is rotated by 30.00°"},
        {true, MessageState::Shown, nullptr, nullptr, "Text stretched by (200.00%,100.00%) is shown as uniform scale"},
        {true, MessageState::Shown, &turned, &faded,
         "Text can't be shown because it is rotated by 30.00°\nText with alpha is shown as 100% opaque"},
        {true, MessageState::Hidden, &turned, &faded, ""},
        {false, MessageState::Shown, &turned, &faded, ""},
    };
    const MessageState before = GetMessageState(IDS_HIDEABLE_DEVICE_FONT.id);
    // A rotation in the placement is reported by itself, without the stretch of the clip around
    // it, and alpha is reported in addition. With no placement given, the search reaches the clip
    // and finds the stretch.
    for (const auto& [device, state, placement, color, warning] : cases) {
        SCOPED_TRACE(warning.toStdString());
        text.SetUseDeviceFonts(device);
        SetMessageState(IDS_HIDEABLE_DEVICE_FONT.id, state);
        ClearTraceOutput();
        text.WarnDeviceFontTransform(placement, color);
        // The second call is there to show that a warning already given is given again, so the
        // list must hold it twice.
        text.WarnDeviceFontTransform(placement, color);
        QStringList lines;
        for (const TraceEntry& entry : GetTraceEntries())
            lines << entry.text;
        EXPECT_EQ(lines, warning.isEmpty() ? QStringList() : QStringList({warning, warning}));
    }
    // The state is kept outside the movie of this test, so the value found at the start is put
    // back.
    SetMessageState(IDS_HIDEABLE_DEVICE_FONT.id, before);
}

} // namespace zanvo
