/*
 * Compares the player with QPainter on a full-screen picture of 1,000 ellipses. RandomEllipses
 * makes one list, which goes to the player as the shapes of a SWF movie built in memory and to
 * QPainter as direct draw calls. The movie is built and loaded once, before the timed rounds.
 */
#include "Targets.h"
#include "player/Player.h"
#include "player/TestMovies.h"

#include <QPainter>

#include <benchmark/benchmark.h>

#include <random>

namespace zanvo {

namespace {

constexpr QSize kScreen(1920, 1080);

struct Ellipse {
    QRectF rect;
    QRgb color;
};

std::vector<Ellipse> RandomEllipses(int alpha)
{
    std::mt19937 random(1);
    const auto between = [&](double low, double high) { return std::uniform_real_distribution(low, high)(random); };
    std::vector<Ellipse> ellipses(1000);
    for (Ellipse& ellipse : ellipses) {
        // Initialisers in braces run from left to right, so the fixed seed gives the same ellipses
        // every time. The largest corner plus the largest size just reaches the screen's edge:
        // 1800 + 120 = 1920.
        ellipse.rect = {between(0, kScreen.width() - 120), between(0, kScreen.height() - 120), between(20, 120),
                        between(20, 120)};
        // The alpha becomes unsigned before the shift, so that 255 fits in the top byte.
        ellipse.color = QRgb(alpha) << 24 | (random() & RGB_MASK);
    }
    return ellipses;
}

// Each round builds every outline anew and paints the whole picture, and QPainter paints the same ellipses: the
// player may take no longer, opaque or not. The argument is the ellipses' alpha.
void PlayerEllipsesAgainstQPainter(benchmark::State& state)
{
    using namespace testswf;
    const int alpha = int(state.range());
    state.SetLabel(QString("1,000 ellipses at alpha %1, player against QPainter").arg(alpha).toStdString());
    const std::vector<Ellipse> ellipses = RandomEllipses(alpha);
    QByteArray tags;
    int id = 0;
    for (const Ellipse& ellipse : ellipses) {
        // Numbers rise in list order and SWF draws higher depths on top, so the ellipses overlap
        // as QPainter stacks them, which shows at alpha 128.
        tags += Shape(++id, ellipse.rect, {SolidFill(ellipse.color)}, {}, Path().Styles(1).Ellipse(ellipse.rect));
        tags += Place(id, id);
    }
    SPlayer player;
    player.LoadFromMemory(Movie(tags + ShowFrame(), {.size = kScreen}));
    QImage image(kScreen, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        return SecondsOf([&] {
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            for (const Ellipse& ellipse : ellipses) {
                painter.setBrush(QColor::fromRgba(ellipse.color));
                painter.drawEllipse(ellipse.rect);
            }
        });
    };
    const auto play = [&] {
        return SecondsOf([&] {
            // Nothing in the movie changes between rounds, so without these two calls Render could
            // reuse earlier work.
            player.Display().Root().Invalidate();
            player.Display().InvalidateAll();
            benchmark::DoNotOptimize(player.Render().constBits());
        });
    };
    CompareInTurns(state, paint, play, 1);
}
BENCHMARK(PlayerEllipsesAgainstQPainter)->Arg(255)->Arg(128)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace zanvo
