#pragma once

#include "swf/reader/ImportStatistics.h"

#include <array>
#include <vector>

namespace zanvo {

// The kinds of tag that the size report counts, in the order it lists them.
constexpr std::size_t kReportCategoryCount = 24;
using CategoryTallies = std::array<TagTally, kReportCategoryCount>;

// A movie clip met while counting, with what its own tags come to.
struct SpriteTallies {
    CharacterId id = 0;
    CategoryTallies tallies = {};
};

} // namespace zanvo
