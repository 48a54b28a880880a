#include "stage/workspace/ObjectIcons.h"

#include "framework/look/Icons.h"
#include "model/ZanvoObj.h"

namespace zanvo {

namespace {

struct NamedIcon {
    int id;
    const char* name;
};

constexpr NamedIcon kObjectIcons[] = {
    {516, "audio-x-generic"},
    {518, "shape-notched-arrow"},
    {519, "shape-two-way-arrow"},
    {520, "shape-bevel"},
    {521, "shape-button"},
    {522, "shape-cube"},
    {523, "shape-heart"},
    {524, "shape-polygon"},
    {525, "shape-round-rect"},
    {526, "shape-star"},
    {527, "shape-arrow"},
    {528, "object-background-scene"},
    {530, "object-button"},
    {531, "object-button-state"},
    {562, "play-effect"},
    {563, "view-visible"},
    {572, "insert-external-media"},
    {564, "view-hidden"},
    {577, "dialog-text-and-font"},
    {584, "object-group"},
    {585, "insert-image"},
    {649, "object-scene"},
    {650, "code-function"},
    {651, "object-shape"},
    {654, "color-fill"},
    {655, "fill-gradient-linear"},
    {659, "object-movie-clip"},
    {662, "draw-text"},
    {696, "video-x-generic"},
};

} // namespace

QIcon ObjectIcon(int iconId)
{
    const auto* icon = std::ranges::find(kObjectIcons, iconId, &NamedIcon::id);
    return icon == std::end(kObjectIcons) ? QIcon() : Icon(icon->name);
}

QIcon ObjectIcon(const CZanvoObj& object)
{
    return ObjectIcon(object.GetTreeIconId());
}

} // namespace zanvo
