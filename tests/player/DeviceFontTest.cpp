/*
 * A host with a made-up font takes the place of the system's fonts, so that the pixels of drawn
 * text can be worked out by hand. It logs the fonts opened, the glyphs rendered and the messages
 * shown, and the tests read those logs after drawing. Other tests resolve the face and height of a
 * field without drawing it. The last one opens a real font and therefore needs Arial on the
 * machine.
 */
#include "player/PlayerFixtures.h"
#include "player/SampleMovie.h"
#include "player/text/FieldFont.h"

namespace zanvo::testswf {

namespace {

// Has one face, "Known", whose glyphs are half-covered blocks of 4 by 6 pixels.
class BlockFontHost : public PlayerHost {
public:
    bool HasDeviceFont(const QString& face) override { return face == "Known"; }
    std::unique_ptr<DeviceFont> OpenDeviceFont(const DeviceFontRequest& request) override
    {
        requests.push_back(request);
        // The font keeps a reference to the host's log, so the host has to outlive every font it
        // opens. The tests declare it before the player for that reason.
        return std::make_unique<BlockFont>(rendered);
    }
    void ShowPlayerMessage(const QString& text, bool) override { messages << text; }

    std::vector<DeviceFontRequest> requests;
    QString rendered;
    QStringList messages;

private:
    struct BlockFont : DeviceFont {
        explicit BlockFont(QString& log) : rendered(log) {}
        int Ascent() const override { return 6; }
        int Height() const override { return 8; }
        int AverageCharWidth() override { return 5; }
        int Advance(char16_t) override { return 5; }
        Glyph Render(char16_t character) override
        {
            rendered += character;
            QImage coverage(4, 6, QImage::Format_Alpha8);
            coverage.fill(128);
            // The block starts one pixel right of the pen and its top row lies 6 above the
            // baseline. With the baseline at 30 it covers rows 24 to 29.
            return {coverage, {1, 6}};
        }

        QString& rendered;
    };
};

// Without HasText the only string in the tag is the name of the variable, empty here. The height
// of 240 twips is 12 pixels.
QByteArray Field(int id, int fontId, int flags = 0)
{
    return Tag(TagCode::DefineEditText,
               U16(id) + Rect({0, 0, 50, 20}) + U16(flags | EditTextData::HasFont) + U16(fontId) + U16(240) + Text(""));
}

} // namespace

TEST(DeviceFonts, GlyphsAreRenderedOnceAndSitOnWholePixels)
{
    for (const PlayerQuality quality : {PlayerQuality::Low, PlayerQuality::High}) {
        BlockFontHost host;
        SPlayer player(host);
        player.SetQuality(quality);
        player.LoadFromMemory(Movie(Font(1, "Known", "") + StaticText(2, 1, 12, kBlue, {10.3, 30}, "aba\t", 10) +
                                    Place(1, 2) + ShowFrame()));
        // The pen at 10.3 is taken as 10, so the first block covers columns 11 to 14. The third
        // letter is two advances of 10 further on and ends at column 34, row 29. Coverage of 128
        // turns white under blue into about (128, 128, 255).
        EXPECT_THAT(PixelOf(player, 11, 24), IsNearColor(qRgb(128, 128, 255), 1));
        EXPECT_THAT(PixelOf(player, 34, 29), IsNearColor(qRgb(128, 128, 255), 1));
        EXPECT_EQ(PixelOf(player, 10, 24), kWhite);
        EXPECT_EQ(PixelOf(player, 34, 30), kWhite);
        // The second "a" reuses the first one's picture, and the tab is never rendered.
        EXPECT_EQ(host.rendered, "ab");
        EXPECT_EQ(host.requests.at(0).pixelHeight, 12);
    }
}

TEST(DeviceFonts, FieldsResolveTheirFace)
{
    BlockFontHost host;
    SPlayer player(host);
    // Of the flags 0x12 in DefineFontInfo, 0x10 marks Shift-JIS and 0x02 bold, which is why field
    // 13 ends up with a bold Japanese face.
    const QByteArray oldFont =
        Tag(TagCode::DefineFont, U16(3)) + Tag(TagCode::DefineFontInfo, U16(3) + U8(4) + "Gone" + U8(0x12));
    player.LoadFromMemory(Movie(Font(1, "Known", "") + Font(2, "_sans", "A") + oldFont + Field(11, 1) + Field(12, 2) +
                                Field(13, 3) + Field(14, 99) + Field(15, 2, EditTextData::UseOutlines) + ShowFrame()));
    const auto fontOf = [&](CharacterId id) { return ResolveFieldFont(*player.Root().FindCharacter(id)); };
    EXPECT_EQ(fontOf(11).face, "Known");
    EXPECT_EQ(fontOf(11).height, 240);
    // Fields 12 and 15 share font 2; UseOutlines alone makes the difference between this face and
    // Arial.
    EXPECT_EQ(fontOf(12).face, "Times New Roman");
    EXPECT_EQ(fontOf(13).face, "MS Pゴシック");
    EXPECT_TRUE(fontOf(13).bold);
    // Font 99 is not defined, and the field then gets this height instead of the 240 in its own
    // tag.
    EXPECT_EQ(fontOf(14).height, 360);
    EXPECT_EQ(fontOf(15).face, "Arial");
    EXPECT_EQ(MapDeviceFontName("_Sans"), "_Sans");
    // Font 2 has a glyph for "A" only: "a" falls back to the capital, "é" and "b" are dropped, and
    // the line break stays.
    EXPECT_EQ(FilterForEmbeddedFont(*fontOf(15).Data(), u"aéA\rb"), "AA\r");
}

TEST(DeviceFonts, MaskedFieldIsReported)
{
    BlockFontHost host;
    SPlayer player(host);
    // A clip depth of 3 puts depths 2 and 3 under the mask, so both fields are affected.
    player.LoadFromMemory(Movie(Box(1, {0, 0, 99, 99}, kRed) + Field(2, 9) + Place(1, 1, {.clipDepth = 3}) +
                                Place(2, 2, {.name = "a"}) + Place(3, 2, {.name = "b"}) + ShowFrame()));
    player.Render();
    EXPECT_THAT(host.messages, testing::ElementsAre(testing::_, "/a can't be shown at frame 1 because it is masked",
                                                    "/b can't be shown at frame 1 because it is masked"));
}

TEST(DeviceFonts, SystemFontsMeasureAndRender)
{
    EXPECT_FALSE(DeviceFontExists("No Such Face"));
    const auto font = OpenSystemFont({.face = "Arial", .pixelHeight = 40});
    ASSERT_TRUE(font);
    EXPECT_GT(font->Advance(u'W'), 2 * font->Advance(u'i'));
    // Capitals of Arial are about 0.716 of the font's height, so 28.6 pixels at 40. "H" stands on
    // the baseline, which makes its origin as high as its picture.
    EXPECT_NEAR(font->Render(u'H').coverage.height(), 29, 3);
    EXPECT_NEAR(font->Render(u'H').origin.y(), 29, 3);
    EXPECT_TRUE(font->Render(u' ').coverage.isNull());
    EXPECT_GT(font->Height(), font->Ascent());
}

} // namespace zanvo::testswf
