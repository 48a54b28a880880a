#pragma once

#include <array>
#include <cstdint>

namespace zanvo {

class CColorTransform;
class CMatrix3;

constexpr std::int32_t kFixedOne = 65536;

// An SWF MATRIX as it is stored: 16.16 fixed-point terms and a translation in twips.
struct MatrixRecord {
    std::int32_t scaleX = kFixedOne;
    std::int32_t rotateSkew0 = 0;
    std::int32_t rotateSkew1 = 0;
    std::int32_t scaleY = kFixedOne;
    std::int32_t translateX = 0;
    std::int32_t translateY = 0;

    static MatrixRecord FromMatrix(const CMatrix3& matrix);
};

// An SWF CXFORM: 8.8 fixed-point multipliers and add terms, each in the order red, green, blue, alpha.
struct CXform {
    using Terms = std::array<std::int32_t, 4>;
    static constexpr Terms kUnitMultipliers = {256, 256, 256, 256};

    Terms multiply = kUnitMultipliers;
    Terms add = {};

    static CXform FromColorTransform(const CColorTransform& transform);
    CColorTransform ToColorTransform() const;

    bool HasMultTerms() const { return multiply != kUnitMultipliers; }
    bool HasAddTerms() const { return add != Terms{}; }
    bool IsIdentity() const { return !HasMultTerms() && !HasAddTerms(); }
    bool operator==(const CXform&) const = default;
};

} // namespace zanvo
