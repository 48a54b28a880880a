/*
 * Writes the bytes of a small movie in memory, so that a test can play every drawn kind of content
 * without a file. The first helpers turn values into single definition tags, and the last function
 * joins these into a dictionary, places them in a grid of cells and ends the frames. Definitions
 * come before the placements that name them, and the ids are fixed numbers that have to stay
 * distinct.
 */
#pragma once

#include "platform/Compression.h"
#include "player/TestMovies.h"

namespace zanvo::testswf {

inline QByteArray LosslessBitmap(int id, int format, QSize size, const QByteArray& content, int colors = 0,
                                 TagCode code = TagCode::DefineBitsLossless)
{
    // The colour count is stored less one, so 256 colours fit in a byte as 255. With no colours
    // the byte is left out altogether, and it stays outside the compressed part.
    return Tag(code, U16(id) + U8(format) + U16(size.width()) + U16(size.height()) + (colors ? U8(colors - 1) : "") +
                         ZlibCompress(content));
}

// Two by two pixels: red and green over blue and black.
inline QByteArray FourColors(int id)
{
    // Format 5 takes four bytes a pixel: an unused one, then red, green and blue.
    return LosslessBitmap(id, 5, {2, 2}, QByteArray::fromHex("00ff0000 0000ff00 000000ff 00000000"));
}

inline QByteArray Morph(int id, const QRectF& startBounds, const QRectF& endBounds, QRgb startColor, QRgb endColor,
                        const Path& start, const Path& end)
{
    // The tag stores the length of the start half, so that a reader can find the end shape's
    // edges. That half is therefore put together first: one solid fill with both colours, no
    // lines, then the start path.
    const QByteArray first = U8(1) + U8(0) + Rgba(startColor) + Rgba(endColor) + U8(0) + start.Bytes();
    return Tag(TagCode::DefineMorphShape,
               U16(id) + Rect(startBounds) + Rect(endBounds) + U32(uint32_t(first.size())) + first + end.Bytes());
}

inline QByteArray StaticText(int id, int fontId, double height, QRgb color, QPointF origin, const QByteArray& glyphs,
                             double advance)
{
    // The widths 8 and 13 must agree with the two bytes written after the matrix below. Advances
    // are signed twips, so 13 bits reach 4095, or about 204 pixels.
    Bits entries;
    for (const char glyph : glyphs)
        entries.Add(8, {glyph}).Add(13, {Twips(advance)});
    return Tag(TagCode::DefineText2, U16(id) + Rect({0, 0, 100, 100}) + Matrix({}) + U8(8) + U8(13) + U8(0x8F) +
                                         U16(fontId) + Rgba(color) + U16(Twips(origin.x())) + U16(Twips(origin.y())) +
                                         U16(Twips(height)) + U8(int(glyphs.size())) + entries.bytes + U8(0));
}

// 16 bits and mono; the format's rate bits are given.
inline QByteArray ConstantSound(int id, int rateBits, int samples, int value)
{
    // A sample is two bytes, so 40 samples add 80 bytes of content.
    return Tag(TagCode::DefineSound,
               U16(id) + U8(0x32 | rateBits) + U32(uint32_t(samples)) + U16(value).repeated(samples));
}

// Something of every kind that the player draws, in cells of 100 pixels, over three frames with sound.
inline QByteArray SampleMovie(const std::optional<FixedMatrix>& everyMatrix = {})
{
    constexpr QRgb red = 0xFFE03020, green = 0xFF20A040, blue = 0xFF2040E0, black = 0xFF000000;
    const QRectF cell(0, 0, 100, 100), inner(10, 10, 80, 80);
    const auto disc = [&](int id, const QByteArray& fill) {
        return Shape(id, cell, {fill}, {LineStyle(2, black)}, Path().Styles(1, 0, 1).Ellipse(inner));
    };
    const std::vector<std::pair<int, QRgb>> stops{{0, red}, {128, 0x80FFFF00}, {255, blue}};
    const Path zigzag = Path().Styles(0, 0, 1).MoveTo(15, 80).LineTo(30, 20).LineTo(50, 70).CurveTo(90, 100, 80, 20);

    QByteArray tags = Tag(TagCode::SetBackgroundColor, Rgb(0xF4F0E8)) + FourColors(20) + Font(21, "Boxes", "AB") +
                      Font(22, "_sans", "");
    // A gradient spans 32768 twips, or 1638.4 pixels; at a scale of 0.05 that is about 82 pixels,
    // just over the disc's 80.
    tags += disc(1, GradientFill(0x10, At(50, 50, 0.05), stops)) + disc(2, GradientFill(0x12, At(50, 50, 0.05), stops));
    tags += disc(3, BitmapFill(0x40, 20, {ToFixed(150), ToFixed(80), ToFixed(-80), ToFixed(150)}));
    // Bitmap fills count in twips per bitmap pixel: 800 makes a pixel 40 wide, so two of them fill
    // the box of 80.
    tags += FilledBox(4, inner, BitmapFill(0x41, 20, At(10, 10, 800)));
    tags += Shape(5, cell, {}, {LineStyle(14, 0xA02040E0)}, zigzag) + Shape(6, cell, {}, {LineStyle(0, black)}, zigzag);
    tags += Morph(7, inner, inner, red, green, Path().Styles(1).Box(inner),
                  Path()
                      .MoveTo(50, 10)
                      .CurveTo(55, 45, 90, 50)
                      .CurveTo(55, 55, 50, 90)
                      .CurveTo(45, 55, 10, 50)
                      .CurveTo(45, 45, 50, 10));
    // The hex form is needed because a zero glyph number would end a plain literal. Font 22 is
    // built without glyphs, so its text gives character codes instead.
    tags += StaticText(8, 21, 40, blue, {10, 45}, QByteArray::fromHex("000100"), 28) +
            StaticText(9, 22, 28, black, {8, 85}, "Zanvo", 17);
    tags += Shape(10, cell, {SolidFill(red), SolidFill(green)}, {},
                  Path().Styles(0, 1).Box(inner).Styles(1, 2).Ellipse({30, 30, 40, 40}));
    // The clip at depth 1 masks depths 2 and 3.
    tags += Sprite(11, 1,
                   Place(1, 1, {.clipDepth = 3}) + Place(2, 10, {.matrix = At(-20, -20)}) + Place(3, 5) + ShowFrame());
    tags += Button(12, {10, 1, 2}, {{0x08, U8(0x07)}});
    // The flags 0x0C announce a loop count, 3, and an envelope of one point, with both channels at
    // 0x4000.
    tags += ConstantSound(13, 0x04, 40, 9000) +
            Tag(TagCode::StartSound, U16(13) + U8(0x0C) + U16(3) + U8(1) + U32(0) + U32(0x40004000));
    tags += Tag(TagCode::SoundStreamHead, U8(0) + U8(0x13) + U16(459));

    int depth = 0;
    // Depth rises before each placement, so later items lie on top. A given matrix replaces every
    // cell position here, but not the one inside the sprite.
    const auto put = [&](int id, int column, int row, int ratio = 0) {
        tags += Place(++depth, id, {.matrix = everyMatrix.value_or(At(column * 100, row * 100)), .ratio = ratio});
    };
    for (int id = 1; id <= 4; ++id)
        put(id, id - 1, 0);
    put(5, 0, 1), put(6, 0, 1), put(11, 1, 1), put(8, 2, 1), put(9, 2, 1), put(12, 3, 1);
    // The ratios are 0, 21845, 43690 and 65535, from the pure start shape to the pure end shape.
    for (int step = 0; step < 4; ++step)
        put(7, step, 2, step * 65535 / 3);
    const QByteArray block = Tag(TagCode::SoundStreamBlock, QByteArray::fromHex("4123456789abcdef"));
    // The second frame only recolours depth 3, which holds shape 3, and the third takes shape 1
    // away from depth 1.
    tags += block + ShowFrame() + Place(3, 0, {.cxform = PlayerCxform{.alpha = {128}}}) + block + ShowFrame() +
            Remove(1) + ShowFrame();
    return Movie(tags, {.frames = 3, .size = {400, 300}});
}

} // namespace zanvo::testswf
