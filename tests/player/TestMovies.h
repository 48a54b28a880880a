/*
 * Builds SWF files in memory from small functions that each return the bytes of a field, record,
 * tag or whole file. Tag wraps a body in its code and length, and Movie puts the header and the
 * End tag around tags joined in playing order. Bits packs the fields that do not fill whole bytes,
 * and Path keeps a pen on top of it because edges are stored as differences. Values are not
 * checked against their field's width; higher bits are dropped.
 */
#pragma once

#include "player/fixed/PlayerCxform.h"
#include "swf/TagCode.h"

#include <QByteArray>
#include <QRect>
#include <QRgb>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

// Movies written byte by byte, independently of the program's generator. Positions are pixels unless they say twips.
namespace zanvo::testswf {

inline QByteArray U8(int value)
{
    // One byte with the low eight bits of the value, which U16 relies on: 0x1234 becomes 34 12,
    // low byte first.
    return {1, char(value)};
}

inline QByteArray U16(int value)
{
    return U8(value) + U8(value >> 8);
}

// Unsigned, so that 0xFFFFFFFF can be passed as it is.
inline QByteArray U32(uint32_t value)
{
    return U16(int(value)) + U16(int(value >> 16));
}

inline QByteArray Text(const QByteArray& text)
{
    return text + '\0';
}

inline QByteArray Rgb(QRgb color)
{
    return U8(qRed(color)) + U8(qGreen(color)) + U8(qBlue(color));
}

inline QByteArray Rgba(QRgb color)
{
    return Rgb(color) + U8(qAlpha(color));
}

// Packs numbers from the highest bit of each byte downwards. Unused bits of the last byte stay
// zero, so bytes can be taken at any moment: 22 in five bits is 10110 and gives 0xB0.
struct Bits {
    Bits& Add(int width, std::initializer_list<int64_t> values)
    {
        for (int64_t value : values) {
            // Negative values come out in two's complement, cut to the width.
            for (int bit = width - 1; bit >= 0; --bit, ++count) {
                // A new byte must exist before back() is used, which also covers the very first
                // bit.
                if (count % 8 == 0)
                    bytes += '\0';
                bytes.back() = char(bytes.back() | ((value >> bit) & 1) << (7 - count % 8));
            }
        }
        return *this;
    }

    QByteArray bytes;
    int count = 0;
};

inline int Twips(double pixels)
{
    return int(std::lround(pixels * 20));
}

inline QByteArray Rect(const QRectF& r)
{
    // The width of 22 comes first, then x limits before y limits. With 5 + 4 * 22 = 93 bits, every
    // rectangle takes 12 bytes.
    return Bits().Add(5, {22}).Add(22, {Twips(r.left()), Twips(r.right()), Twips(r.top()), Twips(r.bottom())}).bytes;
}

inline FixedMatrix At(double x, double y, double scale = 1)
{
    // The scale does not affect the position.
    return {int(scale * kFixedOne), 0, 0, int(scale * kFixedOne), Twips(x), Twips(y)};
}

inline QByteArray Matrix(const FixedMatrix& m)
{
    // Scale, rotation and translation are always written, in this order, even for an identity. 31
    // is the largest width that the five-bit field can state, so values must fit 31 signed bits.
    Bits bits;
    bits.Add(1, {1}).Add(5, {31}).Add(31, {m.a, m.d}).Add(1, {1}).Add(5, {31}).Add(31, {m.b, m.c});
    return bits.Add(5, {31}).Add(31, {m.tx, m.ty}).bytes;
}

inline QByteArray Cxform(const PlayerCxform& x)
{
    Bits bits;
    // Multipliers come before offsets, and each must lie between -16384 and 16383 to fit 15 signed
    // bits.
    bits.Add(2, {3}).Add(4, {15}).Add(15,
                                      {x.red.multiplier, x.green.multiplier, x.blue.multiplier, x.alpha.multiplier});
    return bits.Add(15, {x.red.offset, x.green.offset, x.blue.offset, x.alpha.offset}).bytes;
}

inline QByteArray Tag(TagCode code, const QByteArray& body = {})
{
    // kLongTagLength in the length bits announces a 32-bit length, so a body of exactly that size
    // already needs the long form.
    if (body.size() < kLongTagLength)
        return U16(int(code) << kTagCodeShift | int(body.size())) + body;
    return U16(int(code) << kTagCodeShift | kLongTagLength) + U32(uint32_t(body.size())) + body;
}

inline QByteArray ShowFrame(int count = 1)
{
    return Tag(TagCode::ShowFrame).repeated(count);
}

// The header states frames as given; nothing compares it with the ShowFrame tags, so a movie of
// several frames has to set it.
struct MovieHeader {
    int frames = 1;
    int version = 6;
    int rate = 12;
    QSize size{100, 100};
};

inline QByteArray Movie(const QByteArray& tags, const MovieHeader& header = {})
{
    // The rate is a fixed-point number with eight fraction bits: 12 is stored as 00 0C.
    const QByteArray body =
        Rect({{}, header.size}) + U16(header.rate << 8) + U16(header.frames) + tags + Tag(TagCode::End);
    // The length counts the whole file, including the signature and the length field themselves.
    return "FWS" + U8(header.version) + U32(uint32_t(body.size()) + kSwfSignatureSize) + body;
}

// The records of an outline, with style indexes of four bits.
class Path {
public:
    // Indexes count from 1 in the order of the shape's style lists, up to 15; 0 means no style.
    Path& Styles(int fill0, int fill1 = 0, int line = 0)
    {
        m_bits.Add(6, {0x0E}).Add(4, {fill0, fill1, line});
        return *this;
    }
    Path& MoveTo(double x, double y)
    {
        Step(x, y);
        // A move is stored relative to the shape's origin, not to the pen, so the difference from
        // Step is not used.
        m_bits.Add(6, {0x01}).Add(5, {24}).Add(24, {m_pen.x(), m_pen.y()});
        return *this;
    }
    Path& LineTo(double x, double y)
    {
        const QPoint delta = Step(x, y);
        // The format adds 2 to the stored width, so 15 means 17 bits. One edge can therefore span
        // at most 65535 twips, about 3276 pixels, in each direction.
        m_bits.Add(2, {3}).Add(4, {15}).Add(1, {1}).Add(17, {delta.x(), delta.y()});
        return *this;
    }
    Path& CurveTo(double controlX, double controlY, double x, double y)
    {
        // The order of the two steps matters: the control point is relative to the pen, the end
        // point relative to the control point.
        const QPoint first = Step(controlX, controlY);
        const QPoint second = Step(x, y);
        m_bits.Add(2, {2}).Add(4, {15}).Add(17, {first.x(), first.y(), second.x(), second.y()});
        return *this;
    }
    Path& Box(const QRectF& r)
    {
        MoveTo(r.left(), r.top()).LineTo(r.right(), r.top()).LineTo(r.right(), r.bottom());
        return LineTo(r.left(), r.bottom()).LineTo(r.left(), r.top());
    }
    Path& Ellipse(const QRectF& r)
    {
        // Eight curves join points at even sixteenths. Each control point lies at the odd one
        // between, pushed out by 1 / cos(22.5°), about 1.082, to where the tangents of both ends
        // meet. The remainder turns 16 into 0, so the last point equals the first and the outline
        // closes exactly.
        const auto at = [&](int sixteenths, double reach) {
            const double angle = sixteenths % 16 * std::numbers::pi / 8;
            return r.center() + QPointF(std::cos(angle) * r.width(), std::sin(angle) * r.height()) * (reach / 2);
        };
        MoveTo(at(0, 1).x(), at(0, 1).y());
        for (int i = 1; i < 16; i += 2) {
            const QPointF control = at(i, 1 / std::cos(std::numbers::pi / 8));
            CurveTo(control.x(), control.y(), at(i + 1, 1).x(), at(i + 1, 1).y());
        }
        return *this;
    }
    // The end record goes into a copy, so the path itself can still be extended or used again.
    QByteArray Bytes() const { return U8(0x44) + Bits(m_bits).Add(6, {0}).bytes; }

private:
    QPoint Step(double x, double y)
    {
        // Positions are rounded before subtracting, so rounding errors do not add up. Steps to
        // 0.03, 0.06 and 0.09 pixels are 1, 0 and 1 twips, which ends at the correct 2.
        const QPoint from = std::exchange(m_pen, {Twips(x), Twips(y)});
        return m_pen - from;
    }

    Bits m_bits;
    QPoint m_pen;
};

inline QByteArray SolidFill(QRgb color)
{
    return U8(0) + Rgba(color);
}

inline QByteArray GradientFill(int type, const FixedMatrix& matrix, const std::vector<std::pair<int, QRgb>>& stops)
{
    // The stops are written in the order given, not sorted.
    QByteArray bytes = U8(type) + Matrix(matrix) + U8(int(stops.size()));
    for (const auto& [ratio, color] : stops)
        bytes += U8(ratio) + Rgba(color);
    return bytes;
}

inline QByteArray BitmapFill(int type, int bitmapId, const FixedMatrix& matrix)
{
    return U8(type) + U16(bitmapId) + Matrix(matrix);
}

inline QByteArray LineStyle(double width, QRgb color)
{
    return U16(Twips(width)) + Rgba(color);
}

inline QByteArray Shape(int id, const QRectF& bounds, const QByteArrayList& fills, const QByteArrayList& lines,
                        const Path& path)
{
    // The bounds are taken from the caller, not worked out from the path.
    return Tag(TagCode::DefineShape3, U16(id) + Rect(bounds) + U8(int(fills.size())) + fills.join() +
                                          U8(int(lines.size())) + lines.join() + path.Bytes());
}

inline QByteArray FilledBox(int id, const QRectF& rect, const QByteArray& fill)
{
    return Shape(id, rect, {fill}, {}, Path().Styles(1).Box(rect));
}

inline QByteArray Box(int id, const QRectF& rect, QRgb color)
{
    return FilledBox(id, rect, SolidFill(color));
}

inline QByteArray Sprite(int id, int frames, const QByteArray& tags)
{
    return Tag(TagCode::DefineSprite, U16(id) + U16(frames) + tags + Tag(TagCode::End));
}

// An empty member leaves out both the field and its flag, so a ratio of 0 differs from no ratio.
// An id together with move replaces the character at the depth.
struct Placing {
    std::optional<FixedMatrix> matrix;
    std::optional<PlayerCxform> cxform;
    std::optional<int> ratio;
    std::optional<QByteArray> name;
    std::optional<int> clipDepth;
    bool move = false;
};

// Without an id it moves the object at the depth.
inline QByteArray Place(int depth, int id, const Placing& p = {})
{
    int flags = p.move || id == 0;
    QByteArray body;
    // The bytes come from a function so that an empty optional is never read. The order of the
    // calls below is the order of the fields in the tag.
    const auto add = [&](int flag, bool present, const auto& bytes) {
        flags |= present ? flag : 0;
        body += present ? bytes() : QByteArray();
    };
    add(0x02, id != 0, [&] { return U16(id); });
    add(0x04, p.matrix.has_value(), [&] { return Matrix(*p.matrix); });
    add(0x08, p.cxform.has_value(), [&] { return Cxform(*p.cxform); });
    add(0x10, p.ratio.has_value(), [&] { return U16(*p.ratio); });
    add(0x20, p.name.has_value(), [&] { return Text(*p.name); });
    add(0x40, p.clipDepth.has_value(), [&] { return U16(*p.clipDepth); });
    return Tag(TagCode::PlaceObject2, U8(flags) + U16(depth) + body);
}

inline QByteArray Remove(int depth)
{
    return Tag(TagCode::RemoveObject2, U16(depth));
}

// The characters are shown when up, over and down; the first is the hit area too.
inline QByteArray Button(int id, const std::array<int, 3>& characters,
                         const std::vector<std::pair<int, QByteArray>>& conditions = {}, bool trackAsMenu = false)
{
    QByteArray records;
    for (size_t i = 0; i < characters.size(); ++i)
        records += U8(i == 0 ? 9 : 1 << i) + U16(characters[i]) + U16(1) + Matrix({}) + Cxform({});
    records += U8(0);
    QByteArray actions;
    // Each entry states its own size so the reader can find the next: two bytes of size, two of
    // condition, the code and a closing zero, hence + 5. The last one states 0. It is recognised
    // by its address, so equal entries are no problem.
    for (const auto& entry : conditions)
        actions += U16(&entry == &conditions.back() ? 0 : int(entry.second.size()) + 5) + U16(entry.first) +
                   entry.second + U8(0);
    // The offset to the actions counts from its own two bytes, and is 0 without actions.
    return Tag(TagCode::DefineButton2,
               U16(id) + U8(trackAsMenu) + U16(conditions.empty() ? 0 : int(records.size()) + 2) + records + actions);
}

// Every glyph is a box of 512 by 768 units that stands on the baseline, and advances by 640.
inline QByteArray Font(int id, const QByteArray& name, const QByteArray& characters)
{
    // Dividing by 20 cancels the conversion to twips, so the outline comes out in font units.
    const QByteArray glyph = Path().Styles(1).Box({0, -768 / 20.0, 512 / 20.0, 768 / 20.0}).Bytes();
    const int count = int(characters.size());
    QByteArray offsets;
    // Offsets count from the start of their own table, and one more than the glyphs is needed to
    // lead to the character codes. Two glyphs of n bytes give 6, 6 + n and 6 + 2n.
    for (int i = 0; i <= count; ++i)
        offsets += U16(2 * (count + 1) + i * int(glyph.size()));
    return Tag(TagCode::DefineFont2, U16(id) + U16(0x80) + U8(int(name.size())) + name + U16(count) + offsets +
                                         glyph.repeated(count) + characters + U16(800) + U16(224) + U16(0) +
                                         U16(640).repeated(count));
}

} // namespace zanvo::testswf
