#pragma once

#include <cstdint>
#include <iterator>

// The variable-length codes of ITU-T H.263 that Sorenson H.263 pictures use, shared by the decoder and the encoder.
namespace zanvo::h263 {

// A variable-length code: the bits of one code word and the value it stands for.
struct Code {
    uint16_t bits;
    uint8_t length;
};

// The macroblock type and coded chroma of intra pictures; 8 is stuffing.
inline constexpr Code kIntraMcbpc[] = {{1, 1}, {1, 3}, {2, 3}, {3, 3}, {1, 4}, {1, 6}, {2, 6}, {3, 6}, {1, 9}};
// Inter pictures: four entries each of inter, intra, inter with a quantiser change, intra with one and inter with
// four vectors, then stuffing (20).
inline constexpr Code kInterMcbpc[] = {{1, 1}, {3, 4}, {2, 4}, {5, 6}, {3, 5}, {4, 8}, {3, 8},
                                       {3, 7}, {3, 3}, {7, 7}, {6, 7}, {5, 9}, {4, 6}, {4, 9},
                                       {3, 9}, {2, 9}, {2, 3}, {5, 7}, {4, 7}, {5, 8}, {1, 9}};
inline constexpr int kMcbpcStuffing = 20;
// The coded luma blocks of an intra macroblock; inter ones invert it.
inline constexpr Code kCbpy[] = {{3, 4}, {5, 5}, {4, 5}, {9, 4},  {3, 5}, {7, 4}, {2, 6}, {11, 4},
                                 {2, 5}, {3, 6}, {5, 4}, {10, 4}, {4, 4}, {8, 4}, {6, 4}, {3, 2}};
// Vector differences of 0 to 32 half pixels, each but 0 followed by its sign.
inline constexpr Code kVectorDifference[] = {
    {1, 1},   {1, 2},   {1, 3},   {1, 4},   {3, 6},   {5, 7},   {4, 7},   {3, 7},   {11, 9}, {10, 9}, {9, 9},
    {17, 10}, {16, 10}, {15, 10}, {14, 10}, {13, 10}, {12, 10}, {11, 10}, {10, 10}, {9, 10}, {8, 10}, {7, 10},
    {6, 10},  {5, 10},  {4, 10},  {7, 11},  {6, 11},  {5, 11},  {4, 11},  {3, 11},  {2, 11}, {3, 12}, {2, 12}};

// The transform coefficients: code, then run and level; the first 58 are not the last of their block.
struct Coefficient {
    Code code;
    uint8_t run;
    uint8_t level;
};
inline constexpr Coefficient kCoefficients[] = {
    {{0x2, 2}, 0, 1},    {{0xf, 4}, 0, 2},    {{0x15, 6}, 0, 3},   {{0x17, 7}, 0, 4},   {{0x1f, 8}, 0, 5},
    {{0x25, 9}, 0, 6},   {{0x24, 9}, 0, 7},   {{0x21, 10}, 0, 8},  {{0x20, 10}, 0, 9},  {{0x7, 11}, 0, 10},
    {{0x6, 11}, 0, 11},  {{0x20, 11}, 0, 12}, {{0x6, 3}, 1, 1},    {{0x14, 6}, 1, 2},   {{0x1e, 8}, 1, 3},
    {{0xf, 10}, 1, 4},   {{0x21, 11}, 1, 5},  {{0x50, 12}, 1, 6},  {{0xe, 4}, 2, 1},    {{0x1d, 8}, 2, 2},
    {{0xe, 10}, 2, 3},   {{0x51, 12}, 2, 4},  {{0xd, 5}, 3, 1},    {{0x23, 9}, 3, 2},   {{0xd, 10}, 3, 3},
    {{0xc, 5}, 4, 1},    {{0x22, 9}, 4, 2},   {{0x52, 12}, 4, 3},  {{0xb, 5}, 5, 1},    {{0xc, 10}, 5, 2},
    {{0x53, 12}, 5, 3},  {{0x13, 6}, 6, 1},   {{0xb, 10}, 6, 2},   {{0x54, 12}, 6, 3},  {{0x12, 6}, 7, 1},
    {{0xa, 10}, 7, 2},   {{0x11, 6}, 8, 1},   {{0x9, 10}, 8, 2},   {{0x10, 6}, 9, 1},   {{0x8, 10}, 9, 2},
    {{0x16, 7}, 10, 1},  {{0x55, 12}, 10, 2}, {{0x15, 7}, 11, 1},  {{0x14, 7}, 12, 1},  {{0x1c, 8}, 13, 1},
    {{0x1b, 8}, 14, 1},  {{0x21, 9}, 15, 1},  {{0x20, 9}, 16, 1},  {{0x1f, 9}, 17, 1},  {{0x1e, 9}, 18, 1},
    {{0x1d, 9}, 19, 1},  {{0x1c, 9}, 20, 1},  {{0x1b, 9}, 21, 1},  {{0x1a, 9}, 22, 1},  {{0x22, 11}, 23, 1},
    {{0x23, 11}, 24, 1}, {{0x56, 12}, 25, 1}, {{0x57, 12}, 26, 1}, {{0x7, 4}, 0, 1},    {{0x19, 9}, 0, 2},
    {{0x5, 11}, 0, 3},   {{0xf, 6}, 1, 1},    {{0x4, 11}, 1, 2},   {{0xe, 6}, 2, 1},    {{0xd, 6}, 3, 1},
    {{0xc, 6}, 4, 1},    {{0x13, 7}, 5, 1},   {{0x12, 7}, 6, 1},   {{0x11, 7}, 7, 1},   {{0x10, 7}, 8, 1},
    {{0x1a, 8}, 9, 1},   {{0x19, 8}, 10, 1},  {{0x18, 8}, 11, 1},  {{0x17, 8}, 12, 1},  {{0x16, 8}, 13, 1},
    {{0x15, 8}, 14, 1},  {{0x14, 8}, 15, 1},  {{0x13, 8}, 16, 1},  {{0x18, 9}, 17, 1},  {{0x17, 9}, 18, 1},
    {{0x16, 9}, 19, 1},  {{0x15, 9}, 20, 1},  {{0x14, 9}, 21, 1},  {{0x13, 9}, 22, 1},  {{0x12, 9}, 23, 1},
    {{0x11, 9}, 24, 1},  {{0x7, 10}, 25, 1},  {{0x6, 10}, 26, 1},  {{0x5, 10}, 27, 1},  {{0x4, 10}, 28, 1},
    {{0x24, 11}, 29, 1}, {{0x25, 11}, 30, 1}, {{0x26, 11}, 31, 1}, {{0x27, 11}, 32, 1}, {{0x58, 12}, 33, 1},
    {{0x59, 12}, 34, 1}, {{0x5a, 12}, 35, 1}, {{0x5b, 12}, 36, 1}, {{0x5c, 12}, 37, 1}, {{0x5d, 12}, 38, 1},
    {{0x5e, 12}, 39, 1}, {{0x5f, 12}, 40, 1}};
inline constexpr int kFirstLastCoefficient = 58;
inline constexpr int kCoefficientCount = int(std::size(kCoefficients));
inline constexpr Code kEscape{0x3, 7};
inline constexpr int kEscapeValue = kCoefficientCount;

inline constexpr uint8_t kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                        12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                        35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                        58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
inline constexpr uint8_t kChromaRounding[16] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2};

} // namespace zanvo::h263
