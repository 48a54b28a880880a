#include "codecs/VideoKernels.h"
#include "codecs/H263Tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace zanvo {

namespace {

// Every set this processor can run, the plain one first.
std::vector<const VideoKernels*> Sets()
{
    std::vector<const VideoKernels*> sets = {&PlainVideoKernels()};
    for (const uint32_t mask : {uint32_t(kCpuSse2), CpuFeatureMask()})
        if ((mask & CpuFeatureMask()) == mask && &SelectVideoKernels(mask) != sets.back())
            sets.push_back(&SelectVideoKernels(mask));
    return sets;
}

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
                    ASSERT_LE(std::abs(std::clamp(exact, -256.0, 255.0) - plain[y * 8 + x]), 1.0) << round;
                }
        }

        int16_t samples[64];
        for (int16_t& sample : samples)
            sample = int16_t(round % 2 ? int(random() % 511) - 255 : int(random() % 256));
        int16_t forward[64];
        sets[0]->forwardDct(samples, forward);
        for (int i = 0; i < 64; ++i) {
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
    const auto run = [&](const VideoKernels& k) {
        std::vector<int> results = {k.sad16x16(a.data() + 1, 40, b.data() + 3, 40)};
        uint8_t out[8 * 8];
        for (auto kernel : {k.averageHorizontal, k.averageVertical, k.averageDiagonal, k.copyBlock}) {
            kernel(a.data() + 5, 40, out, 8);
            results.insert(results.end(), out, out + 64);
        }
        k.putBlock(residual, out, 8);
        results.insert(results.end(), out, out + 64);
        k.addBlock(residual, out, 8);
        results.insert(results.end(), out, out + 64);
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
