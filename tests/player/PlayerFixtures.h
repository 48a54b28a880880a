/*
 * Renders small movies held in memory for tests to examine. Picture wraps tags into one frame and
 * plays it in a player that lives only for the call, while PixelOf renders the caller's own player
 * anew for each pixel asked for.
 */
#pragma once

#include "player/Player.h"
#include "player/TestMovies.h"
#include "support/TestSupport.h"

namespace zanvo::testswf {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;

// The picture of a movie of one frame.
inline QImage Picture(const QByteArray& tags, PlayerQuality quality = PlayerQuality::High)
{
    SPlayer player;
    player.SetQuality(quality);
    player.LoadFromMemory(Movie(tags + ShowFrame()));
    return player.Render();
}

inline QRgb PixelOf(SPlayer& player, int x, int y)
{
    return player.Render().pixel(x, y);
}

MATCHER_P2(IsNearColor, expected, tolerance, "")
{
    *result_listener << "which is #" << std::hex << arg;
    // Alpha counts like the colours: with tolerance 2, 0xFFBE0041 matches 0xFFBC0043 but not
    // 0xFFBE0044.
    return std::ranges::all_of(std::array{0, 8, 16, 24}, [&](int shift) {
        return std::abs(int(arg >> shift & 0xFF) - int(QRgb(expected) >> shift & 0xFF)) <= tolerance;
    });
}

} // namespace zanvo::testswf
