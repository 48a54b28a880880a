/*
 * Copies a CGradient into a plain list of stops and back; StoreIn does the rebuilding for
 * MakeGradient too.
 */
#include "shapes/GradientValue.h"

namespace zanvo {

GradientValue GradientValue::Of(const CGradient& gradient)
{
    GradientValue value{.stops = {}, .radial = gradient.IsRadial()};
    for (int i = 0; i < gradient.GetRecordCount(); ++i)
        value.stops.push_back({gradient.GetRecord(i)->GetColor(), gradient.GetRecord(i)->GetRatio()});
    return value;
}

void GradientValue::StoreIn(CGradient& gradient) const
{
    gradient.RemoveAll();
    gradient.SetRadial(radial);
    // AddColor clamps each ratio to 0 to 255, and stops beyond kMaxStops are dropped.
    for (const Stop& stop : stops)
        gradient.AddColor(stop.color, stop.ratio);
}

CSmartHandle<CGradient> GradientValue::MakeGradient() const
{
    const auto gradient = std::make_shared<CGradient>();
    StoreIn(*gradient);
    return gradient;
}

} // namespace zanvo
