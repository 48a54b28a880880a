/*
 * Checks the video kernel sets this processor supports against one another and against
 * double-precision arithmetic. Sets() puts the plain set first, and the tests take that entry as
 * the reference: the others have to match it bit for bit, while its own transforms are held to
 * cosine sums built from Basis(). One test gathers error statistics of the inverse transform over
 * many random blocks; another flattens the pixel kernels' results into one list per set and
 * compares the lists. The random generators have fixed seeds.
 */
#include "codecs/VideoKernels.h"
#include "codecs/H263Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace zanvo {

namespace {

// Every set this processor can run, the plain one first.
std::vector<const VideoKernels*> Sets()
{
    std::vector<const VideoKernels*> sets = {&PlainVideoKernels()};
    // Comparing addresses with the last entry drops a set that two masks share: where the full
    // mask still selects the SSE2 set, it is listed once.
    for (const uint32_t mask : {uint32_t(kCpuSse2), CpuFeatureMask()})
        if ((mask & CpuFeatureMask()) == mask && &SelectVideoKernels(mask) != sets.back())
            sets.push_back(&SelectVideoKernels(mask));
    return sets;
}

// The orthonormal 8-point cosine basis, x being the sample and u the frequency. The factors
// sqrt(1/8) and 1/2 give the basis vectors unit length, so the same function serves both
// directions without further scaling.
double Basis(int x, int u)
{
    return (u == 0 ? std::sqrt(0.125) : 0.5) * std::cos((2 * x + 1) * u * M_PI / 16);
}

} // namespace

// The vector sets are faster, never different; and the integer transforms stay within a step of the exact ones.
TEST(VideoKernels, EverySetAgreesWithThePlainOneAndWithTheExactTransform)
{
    const std::vector<const VideoKernels*> sets = Sets();
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        // Sparse blocks as quantisers leave them, dense ones, and flat ones.
        int16_t coefficients[64] = {};
        // No extra coefficients, four, or 64 draws. Positions are drawn with repetition, so 64
        // draws need not fill the block, and a draw may replace the first coefficient set below.
        const int count = round % 3 == 0 ? 0 : round % 3 == 1 ? 4 : 64;
        coefficients[0] = int16_t(int(random() % 2048) - 1024);
        for (int i = 0; i < count; ++i)
            coefficients[random() % 64] =
                int16_t(int(random() % (round % 7 == 0 ? 4095 : 200)) - (round % 7 == 0 ? 2047 : 100));
        int16_t plain[64];
        std::copy_n(coefficients, 64, plain);
        sets[0]->inverseDct(plain);
        for (const VideoKernels* set : sets) {
            int16_t out[64];
            std::copy_n(coefficients, 64, out);
            set->inverseDct(out);
            ASSERT_TRUE(std::equal(out, out + 64, plain)) << set->name << " round " << round;
        }
        // Coefficients this large can carry the 16-bit rows of the reference arithmetic over; sets still agree.
        if (count == 4 && round % 7 != 0) {
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    double exact = 0;
                    for (int v = 0; v < 8; ++v)
                        for (int u = 0; u < 8; ++u)
                            exact += Basis(x, u) * Basis(y, v) * coefficients[v * 8 + u];
                    // The kernel's output stays within -256..255, so the exact value is clamped
                    // alike. It is not rounded, so correct rounding alone already takes up to 0.5
                    // of the allowed 1.0.
                    ASSERT_LE(std::abs(std::clamp(exact, -256.0, 255.0) - plain[y * 8 + x]), 1.0) << round;
                }
        }

        int16_t samples[64];
        for (int16_t& sample : samples)
            sample = int16_t(round % 2 ? int(random() % 511) - 255 : int(random() % 256));
        int16_t forward[64];
        sets[0]->forwardDct(samples, forward);
        for (int i = 0; i < 64; ++i) {
            // forwardDct delivers its coefficients in zigzag order, while inverseDct takes them by
            // rows. The table turns place i into a row-order index: index 10 is u = 2, v = 1.
            const int u = h263::kZigzag[i] & 7;
            const int v = h263::kZigzag[i] >> 3;
            double exact = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    exact += Basis(x, u) * Basis(y, v) * samples[y * 8 + x];
            ASSERT_LE(std::abs(exact - forward[i]), 2.0) << round << " at " << i;
        }
        for (const VideoKernels* set : sets) {
            int16_t out[64];
            set->forwardDct(samples, out);
            ASSERT_TRUE(std::equal(out, out + 64, forward)) << set->name;
        }
    }
}

// The accuracy that H.263 asks of an inverse transform, measured as it lays down: random pixel blocks of three
// ranges and their negations go through an exact forward transform, rounded and limited to 12 bits, and come back
// through the kernel and through the exact inverse.
TEST(VideoKernels, InverseTransformMeetsTheStandardsAccuracy)
{
    double basis[8][8];
    for (int x = 0; x < 8; ++x)
        for (int u = 0; u < 8; ++u)
            basis[x][u] = Basis(x, u);
    // Separable: out[a][b] = sum over c, d of in[c][d] * weight(c, a) * weight(d, b), for either direction.
    const auto transform = [&](const double(&in)[64], double(&out)[64], bool forward) {
        // basis is indexed by sample, then frequency. Forward goes from sample to frequency; the
        // inverse just swaps the indices, which is enough because the basis is orthonormal.
        const auto weight = [&](int from, int to) { return forward ? basis[from][to] : basis[to][from]; };
        double rows[64];
        for (int r = 0; r < 8; ++r)
            for (int b = 0; b < 8; ++b) {
                double sum = 0;
                for (int d = 0; d < 8; ++d)
                    sum += in[r * 8 + d] * weight(d, b);
                rows[r * 8 + b] = sum;
            }
        for (int a = 0; a < 8; ++a)
            for (int b = 0; b < 8; ++b) {
                double sum = 0;
                for (int c = 0; c < 8; ++c)
                    sum += rows[c * 8 + b] * weight(c, a);
                out[a * 8 + b] = sum;
            }
    };
    constexpr int kBlocks = 10000;
    const std::vector<const VideoKernels*> sets = Sets();
    for (const auto& [low, high] : {std::pair{-256, 255}, std::pair{-5, 5}, std::pair{-300, 300}})
        for (const int sign : {1, -1}) {
            SCOPED_TRACE(testing::Message() << low << ".." << high << " sign " << sign);
            std::mt19937 random(uint32_t(high * 7 + sign));
            std::uniform_int_distribution<int> value(low, high);
            std::vector<std::array<double, 64>> errors(sets.size()), squares(sets.size());
            std::vector<int> peaks(sets.size());
            for (int n = 0; n < kBlocks; ++n) {
                double pixels[64];
                for (double& p : pixels)
                    p = sign * value(random);
                double exact[64];
                transform(pixels, exact, true);
                int16_t coefficients[64];
                double rounded[64];
                for (int i = 0; i < 64; ++i) {
                    // The limit matters for the widest range: a flat block of 300 has a first
                    // coefficient of 64 * 300 / 8 = 2400, which becomes 2047.
                    coefficients[i] = int16_t(std::clamp(int(std::lround(exact[i])), -2048, 2047));
                    // The exact inverse starts from the same rounded values as the kernel, so the
                    // loss from rounding and clipping is not counted as the kernel's error.
                    rounded[i] = coefficients[i];
                }
                double back[64];
                transform(rounded, back, false);
                for (size_t k = 0; k < sets.size(); ++k) {
                    int16_t block[64];
                    std::copy(std::begin(coefficients), std::end(coefficients), block);
                    sets[k]->inverseDct(block);
                    for (int i = 0; i < 64; ++i) {
                        const int error = block[i] - std::clamp(int(std::lround(back[i])), -256, 255);
                        peaks[k] = std::max(peaks[k], std::abs(error));
                        // Signed errors may cancel, so their mean shows a bias; squares cannot
                        // cancel, and show how often and how far results are off.
                        errors[k][size_t(i)] += error;
                        squares[k][size_t(i)] += error * error;
                    }
                }
            }
            for (size_t k = 0; k < sets.size(); ++k) {
                SCOPED_TRACE(testing::Message() << "set " << k);
                double totalError = 0;
                double totalSquare = 0;
                for (size_t i = 0; i < 64; ++i) {
                    EXPECT_LE(std::abs(errors[k][i]) / kBlocks, 0.015) << "mean error at " << i;
                    EXPECT_LE(squares[k][i] / kBlocks, 0.06) << "mean square error at " << i;
                    totalError += errors[k][i];
                    totalSquare += squares[k][i];
                }
                EXPECT_LE(peaks[k], 1);
                // Over the whole block the limits are tighter than per position, so a small bias
                // shared by many positions fails here even if it passes above.
                EXPECT_LE(std::abs(totalError) / (64.0 * kBlocks), 0.0015);
                EXPECT_LE(totalSquare / (64.0 * kBlocks), 0.02);
            }
        }
    // Nothing in gives nothing out.
    for (const VideoKernels* set : sets) {
        int16_t zero[64] = {};
        set->inverseDct(zero);
        EXPECT_TRUE(std::all_of(std::begin(zero), std::end(zero), [](int16_t v) { return v == 0; }));
    }
}

TEST(VideoKernels, PixelKernelsAgree)
{
    const std::vector<const VideoKernels*> sets = Sets();
    std::mt19937 random(4);
    std::vector<uint8_t> a(40 * 20), b(40 * 20);
    for (auto& v : a)
        v = uint8_t(random());
    for (auto& v : b)
        v = uint8_t(random());
    int16_t residual[64];
    for (int16_t& r : residual)
        r = int16_t(int(random() % 600) - 300);
    // Puts the results in a fixed order: the SAD at index 0, then 64 values for each of six block
    // results, then 111 colour bytes. The checks below rely on these indices.
    const auto run = [&](const VideoKernels& k) {
        std::vector<int> results = {k.sad16x16(a.data() + 1, 40, b.data() + 3, 40)};
        uint8_t out[8 * 8];
        for (auto kernel : {k.averageHorizontal, k.averageVertical, k.averageDiagonal, k.copyBlock}) {
            kernel(a.data() + 5, 40, out, 8);
            results.insert(results.end(), out, out + 64);
        }
        k.putBlock(residual, out, 8);
        results.insert(results.end(), out, out + 64);
        // addBlock works on what putBlock left in out, so this order is part of the expected
        // result.
        k.addBlock(residual, out, 8);
        results.insert(results.end(), out, out + 64);
        // 37 pixels are no multiple of 4, 8 or 16, so a vector loop is left with a remainder to
        // convert.
        uint8_t ycc[37 * 3];
        k.bgrToYcc(a.data(), 37, ycc);
        results.insert(results.end(), ycc, ycc + sizeof ycc);
        return results;
    };
    const std::vector<int> plain = run(*sets[0]);
    int sad = 0;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            sad += std::abs(a[size_t(r * 40 + c + 1)] - b[size_t(r * 40 + c + 3)]);
    EXPECT_EQ(plain[0], sad);
    EXPECT_EQ(plain[1], (a[5] + a[6] + 1) >> 1);
    // 1 + 64 * 2 is the first diagonal value, behind the horizontal and vertical blocks; a[45]
    // lies one row of 40 below a[5]. Adding 2 before the shift rounds halves up.
    EXPECT_EQ(plain[1 + 64 * 2], (a[5] + a[6] + a[45] + a[46] + 2) >> 2);
    // Black and white are the ends of the studio range.
    const uint8_t blackWhite[6] = {0, 0, 0, 255, 255, 255};
    uint8_t ycc[6];
    sets[0]->bgrToYcc(blackWhite, 2, ycc);
    EXPECT_EQ(std::vector<int>(ycc, ycc + 6), (std::vector<int>{16, 128, 128, 235, 128, 128}));
    for (const VideoKernels* set : sets)
        EXPECT_EQ(run(*set), plain) << set->name;
}

} // namespace zanvo
