#pragma once

#include "geometry/DoublePoint.h"
#include "platform/Object.h"

#include <span>
#include <vector>

namespace zanvo {

class CDocObj;
class CSymbolObj;
struct CGuideLine;

enum class SnapTargets { All, AllButGuides };

// The step that takes the nearest of the points onto a guide, a grid line or a handle of an unselected object, for
// each axis by itself. An axis that finds none goes to a whole pixel if the movie asks for that.
// The points and the step are in the object's own space.
CDoublePoint FindSnapCorrection(const CSymbolObj& space, std::span<const CDoublePoint> points,
                                SnapTargets targets = SnapTargets::All);
CDoublePoint SnapPoint(const CSymbolObj& space, const CDoublePoint& point, SnapTargets targets = SnapTargets::All);

// The objects of the edited timeline that lie on a guide, and stay on it while it is dragged.
class GuideFollowers {
public:
    GuideFollowers() = default;
    GuideFollowers(const CDocObj& movie, const CGuideLine& guide);

    bool IsEmpty() const { return m_followers.empty(); }
    void MoveTo(const CGuideLine& guide) const;

private:
    struct Follower {
        WeakPtr<CSymbolObj> object;
        // From the edge that lies on the guide to the object's origin.
        double offset;
    };

    std::vector<Follower> m_followers;
};

} // namespace zanvo
