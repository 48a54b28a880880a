/*
 * Builds the fills that the rasteriser paints, from a solid colour, a gradient or a bitmap. A
 * solid fill is reduced to one premultiplied pixel at once; the others get a shader that is asked
 * for spans of pixels. A shader inverts the joined matrices when it is built, then steps through
 * the fill's own space pixel by pixel and looks up colours there. Gradient stops go through the
 * colour transform before the ramp is made, bitmap pixels only after sampling. Shading leaves the
 * shader unchanged, so spans can be asked for in any order.
 */
#include "player/render/FillRecord.h"

#include "player/render/BitmapCore.h"
#include "player/render/Pixel.h"

#include <QTransform>

#include <cmath>
#include <optional>

namespace zanvo {

namespace {

// A fill whose bitmap is not there, or could not be decoded, shows plainly as opaque red.
constexpr ColorQuad16 kMissingBitmapColor{.blue = 0, .green = 0, .red = 255, .alpha = 255};

QTransform ToTransform(const FixedMatrix& m)
{
    constexpr double kUnit = kFixedOne;
    return {m.a / kUnit, m.b / kUnit, m.c / kUnit, m.d / kUnit, double(m.tx), double(m.ty)};
}

// Qt applies the left factor first: fill space to twips, then to output units, then to pixels.
// With anti-aliasing four output units make a pixel, so output position 40 becomes pixel 10.
QTransform FillToPixels(const FixedMatrix& fillMatrix, const FixedMatrix& toOutput, RenderQuality quality)
{
    const double scale = 1.0 / quality.UnitsPerPixel();
    return ToTransform(fillMatrix) * ToTransform(toOutput) * QTransform::fromScale(scale, scale);
}

// Maps pixel centres into a fill's own space, with 16 fraction bits.
class InverseMapping {
public:
    struct Position {
        int64_t x;
        int64_t y;
    };

    explicit InverseMapping(const QTransform& m)
    {
        // A matrix that flattens the fill has no inverse. The origin and both steps then stay 0,
        // and every pixel samples position 0, 0.
        const double determinant = m.m11() * m.m22() - m.m12() * m.m21();
        if (determinant == 0)
            return;
        // A tiny determinant gives huge quotients. The limits keep llround and the sums in Walk
        // within 64 bits: beside an origin of 2^60 there is room for millions of steps of 2^40.
        const auto map = [&](double x, double y, double limit) {
            const auto toFixed = [&](double value) {
                return std::llround(std::clamp(value / determinant * kFixedOne, -limit, limit));
            };
            return Position{toFixed(x * m.m22() - y * m.m21()), toFixed(y * m.m11() - x * m.m12())};
        };
        m_perColumn = map(1, 0, 0x1p40);
        m_perRow = map(0, 1, 0x1p40);
        m_origin = map(0.5 - m.dx(), 0.5 - m.dy(), 0x1p60);
    }

    // Calls sample(x, y) for each pixel of a span and stores what it returns.
    template <typename Sample>
    void Walk(int column, int row, std::span<uint32_t> pixels, Sample sample) const
    {
        // Starting from the origin, not from the span before, gives a pixel the same position
        // whichever span it falls in.
        int64_t x = m_origin.x + column * m_perColumn.x + row * m_perRow.x;
        int64_t y = m_origin.y + column * m_perColumn.y + row * m_perRow.y;
        for (uint32_t& pixel : pixels) {
            pixel = sample(x, y);
            x += m_perColumn.x;
            y += m_perColumn.y;
        }
    }

private:
    Position m_origin{};
    Position m_perColumn{};
    Position m_perRow{};
};

// The gradient square reaches 16384 twips to each side of its centre.
class GradientShader final : public PixelShader {
public:
    GradientShader(bool radial, std::span<const GradientStop> stops, const QTransform& toPixels)
        : m_ramp(BuildGradientRamp(stops)), m_mapping(toPixels), m_radial(radial)
    {
    }

    void Shade(int column, int row, std::span<uint32_t> pixels) const override
    {
        if (m_radial)
            m_mapping.Walk(column, row, pixels, [this](int64_t x, int64_t y) { return RadialColor(x, y); });
        else
            m_mapping.Walk(column, row, pixels, [this](int64_t x, int64_t) { return LinearColor(x); });
    }

private:
    static constexpr int64_t kLast = 256;

    // The shift drops 16 fraction bits and divides by 128 twips: -16384 gives entry 0, the centre
    // 128 and 16384 entry 256. The clamp extends the end colours beyond the square.
    uint32_t LinearColor(int64_t x) const { return m_ramp[size_t(std::clamp<int64_t>((x >> 23) + 128, 0, kLast))]; }

    uint32_t RadialColor(int64_t x, int64_t y) const
    {
        // Here an entry is 64 twips of distance, so 8192 twips to the right of the centre gives
        // 128. Capping each axis first keeps the squares small and changes no result, as the
        // distance is capped at 256 too.
        const int64_t u = std::min(std::abs(x >> 22), kLast);
        const int64_t v = std::min(std::abs(y >> 22), kLast);
        return m_ramp[size_t(std::min(int64_t(std::sqrt(float(u * u + v * v))), kLast))];
    }

    GradientRamp m_ramp;
    InverseMapping m_mapping;
    bool m_radial;
};

// A colour transform for premultiplied pixels, as one table per channel.
class ColorLookup {
public:
    ColorLookup(const PlayerCxform& cxform, bool sourceHasAlpha)
        : m_handlesAlpha(sourceHasAlpha || cxform.CanReduceAlpha())
    {
        // This order follows the pixel's bytes from the lowest up, so that Apply can shift by 8 *
        // c.
        const CxformChannel channels[] = {cxform.blue, cxform.green, cxform.red, cxform.alpha};
        for (size_t c = 0; c < m_tables.size(); ++c) {
            for (int v = 0; v < 256; ++v)
                m_tables[c][size_t(v)] = uint8_t(CxformApplyChannel(v, channels[c].multiplier, channels[c].offset));
        }
    }

    uint32_t Apply(uint32_t pixel) const
    {
        const uint32_t oldAlpha = pixel >> 24;
        const uint32_t alpha = m_handlesAlpha ? m_tables[3][oldAlpha] : 255;
        if (alpha == 0)
            return 0;
        // The tables expect plain colours. At alpha 128 the factor is 510, and a stored 64 becomes
        // 64 * 510 >> 8 = 127. At alpha 0 the colours count as 0, though an offset may still make
        // the pixel visible.
        const uint32_t unpremultiply = oldAlpha == 0 ? 0 : 65280 / oldAlpha;
        uint32_t result = alpha << 24;
        for (size_t c = 0; c < 3; ++c) {
            const uint32_t plain = std::min((((pixel >> 8 * c) & 0xFF) * unpremultiply) >> 8, 255u);
            // Multiplying by alpha + 1 keeps 255 at 255 for an opaque pixel and never lifts a
            // channel above its alpha, which blending relies on.
            result |= ((m_tables[c][plain] * (alpha + 1)) >> 8) << 8 * c;
        }
        return result;
    }

private:
    std::array<std::array<uint8_t, 256>, 4> m_tables{};
    bool m_handlesAlpha;
};

class BitmapShader final : public PixelShader {
public:
    BitmapShader(std::shared_ptr<const SBitmapCore> bitmap, bool clipped, bool smooth, const QTransform& toPixels,
                 const PlayerCxform& cxform)
        : m_bitmap(std::move(bitmap)), m_mapping(toPixels), m_clipped(clipped), m_smooth(smooth)
    {
        // The parameter has been moved from by now, so the alpha is asked of the member.
        if (!cxform.IsIdentity())
            m_lookup = std::make_unique<ColorLookup>(cxform, m_bitmap->HasAlpha());
    }

    void Shade(int column, int row, std::span<uint32_t> pixels) const override
    {
        const SBitmapCore& bitmap = *m_bitmap;
        const int width = bitmap.Width();
        const int height = bitmap.Height();
        const auto walk = [&](auto sample) { m_mapping.Walk(column, row, pixels, sample); };
        // Pixel centres lie at halves, such as 10.5; the smooth cases take off a half to bring
        // them to whole numbers. The unsmoothed ones just drop the fraction.
        if (m_smooth && m_clipped) {
            walk([&](int64_t x, int64_t y) { return bitmap.SampleBilinear(x - kFixedHalf, y - kFixedHalf); });
        } else if (m_smooth) {
            walk([&](int64_t x, int64_t y) { return bitmap.SampleBilinearTiled(x - kFixedHalf, y - kFixedHalf); });
        } else if (m_clipped) {
            walk([&](int64_t x, int64_t y) {
                return bitmap.PixelAt(int(std::clamp<int64_t>(x >> 16, 0, width - 1)),
                                      int(std::clamp<int64_t>(y >> 16, 0, height - 1)));
            });
        } else {
            walk([&](int64_t x, int64_t y) {
                return bitmap.PixelAt(WrapIntoTile(x >> 16, width), WrapIntoTile(y >> 16, height));
            });
        }
        if (m_lookup) {
            for (uint32_t& pixel : pixels)
                pixel = m_lookup->Apply(pixel);
        }
    }

private:
    std::shared_ptr<const SBitmapCore> m_bitmap;
    std::unique_ptr<ColorLookup> m_lookup;
    InverseMapping m_mapping;
    bool m_clipped;
    bool m_smooth;
};

// The camera's scale of 1/20 is not exact in fixed point, so a bitmap at its own size comes out slightly off.
bool IsUnitStep(const QTransform& m)
{
    // 1/20 in 16 fraction bits is 3276.8. Cut to 3276 and multiplied by 20 it gives 65520, which
    // is 16/65536 short of 1 and just within the tolerance.
    constexpr double kTolerance = 16.5 / kFixedOne;
    return std::abs(m.m11() - 1) <= kTolerance && std::abs(m.m22() - 1) <= kTolerance && m.m12() == 0 && m.m21() == 0;
}

uint32_t RampColor(std::span<const GradientStop> stops, int ratio)
{
    // Needs at least one stop. The stop before the found one is not above the ratio, so the
    // divisor below is positive even when two stops share a ratio. Halfway between channel values
    // 0 and 200 the result is 100. Mixing is done on plain colours, and premultiplying comes last.
    const auto next = std::ranges::find_if(stops, [&](const GradientStop& stop) { return stop.ratio > ratio; });
    ColorQuad16 color;
    if (next == stops.end()) {
        color = stops.back().color;
    } else if (next == stops.begin()) {
        color = next->color;
    } else {
        const GradientStop& previous = next[-1];
        for (auto channel : {&ColorQuad16::blue, &ColorQuad16::green, &ColorQuad16::red, &ColorQuad16::alpha}) {
            const int sum =
                previous.color.*channel * (next->ratio - ratio) + next->color.*channel * (ratio - previous.ratio);
            color.*channel = uint16_t(sum / (next->ratio - previous.ratio));
        }
    }
    PremultiplyQuad(color);
    return color.ToPixel();
}

} // namespace

GradientRamp BuildGradientRamp(std::span<const GradientStop> stops)
{
    // Without stops the ramp stays transparent throughout.
    GradientRamp ramp{};
    for (size_t ratio = 0; ratio < ramp.size() && !stops.empty(); ++ratio)
        ramp[ratio] = RampColor(stops, int(ratio));
    return ramp;
}

FillRecord FillRecord::Solid(ColorQuad16 color, const PlayerCxform& cxform)
{
    FillRecord fill;
    // The transform works on plain colours, so it has to come before premultiplying, which changes
    // the colour in place.
    color = CxformApplyRgba(cxform, color);
    fill.transparent = PremultiplyQuad(color);
    fill.color = color.ToPixel();
    return fill;
}

FillRecord FillRecord::Clip()
{
    // The rasteriser turns to the mask's count before it looks at colour or transparency, so these
    // keep their defaults.
    FillRecord fill;
    fill.isClip = true;
    return fill;
}

FillRecord FillRecord::Gradient(bool radial, std::span<const GradientStop> stops, const FixedMatrix& fillMatrix,
                                const PlayerPlacement& placement, RenderQuality quality)
{
    FillRecord fill;
    std::array<GradientStop, kMaxGradientStops> kept;
    // Stops past the eighth are dropped. The array is local, which is enough because the shader
    // builds its ramp from it in the constructor.
    const size_t count = std::min(stops.size(), kept.size());
    fill.transparent = count == 0;
    for (size_t i = 0; i < count; ++i) {
        kept[i] = {stops[i].ratio, CxformApplyRgba(placement.cxform, stops[i].color)};
        fill.transparent |= kept[i].color.alpha < 255;
    }
    fill.shader = std::make_unique<GradientShader>(radial, std::span(kept).first(count),
                                                   FillToPixels(fillMatrix, placement.matrix, quality));
    return fill;
}

FillRecord FillRecord::Bitmap(std::shared_ptr<const SBitmapCore> bitmap, BitmapFillMode mode,
                              const FixedMatrix& fillMatrix, const PlayerPlacement& placement, RenderQuality quality)
{
    if (!bitmap || !bitmap->HasPixels())
        return Solid(kMissingBitmapColor);
    QTransform toPixels = FillToPixels(fillMatrix, placement.matrix, quality);
    // Left in place, a scale error of 16/65536 would shift the picture by a whole pixel after 4096
    // pixels. A pure translation copies pixels one to one, so smoothing is turned off as well.
    const bool unitStep = IsUnitStep(toPixels);
    if (unitStep)
        toPixels = QTransform::fromTranslate(toPixels.dx(), toPixels.dy());
    const bool tooSmall = mode.clipped && (bitmap->Width() < 2 || bitmap->Height() < 2);
    const bool smooth = quality.smoothBitmaps && mode.allowSmoothing && !unitStep && !tooSmall;

    FillRecord fill;
    // The rasteriser leaves out whatever lies below a fill that is not transparent, so both the
    // bitmap's alpha and a transform that lowers 255 must count. This has to be read before the
    // bitmap is moved away.
    fill.transparent = bitmap->HasAlpha() || CxformApplyRgba(placement.cxform, {.alpha = 255}).alpha < 255;
    fill.shader = std::make_unique<BitmapShader>(std::move(bitmap), mode.clipped, smooth, toPixels, placement.cxform);
    return fill;
}

} // namespace zanvo
