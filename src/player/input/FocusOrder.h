#pragma once

#include "player/fixed/TwipGeometry.h"
#include "player/input/PlayerKeys.h"

#include <optional>
#include <span>
#include <vector>

namespace zanvo {

class PlacedObject;

// The buttons and input fields in display order, each with its bounds on the screen.
struct FocusList {
    std::vector<PlacedObject*> objects;
    std::vector<TwipRect> bounds;
};

// The index of what Tab leads to: roughly by rows, then from the left. `current` is absent without a focus.
std::optional<size_t> NextInTabOrder(std::span<const TwipRect> bounds, std::optional<size_t> current, bool backwards);

// The index of what an arrow key leads to from the given bounds.
std::optional<size_t> NextInDirection(std::span<const TwipRect> bounds, const TwipRect& from, PlayerKey arrow);

} // namespace zanvo
