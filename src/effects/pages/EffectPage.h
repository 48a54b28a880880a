#pragma once

#include "effects/ParameterTable.h"

#include <QMap>

namespace zanvo {

enum class EffectPageId {
    EditCustom,
    Custom,
    Start,
    End,
    Easing,
    Audio,
    Video,
    Fade,
    Zoom,
    Slide,
    RepeatFrames,
    Blur,
    Cascade,
    Camera,
    Spin3d,
    Vortex,
    Wave3d,
    Explode,
    Wave,
    ScaleLetter,
    Alternate,
    Squeeze,
    Snake,
    Typewriter,
};

// What CEffectObj::LoadPage fills and ApplyPage takes back.
class EffectPageData {
public:
    virtual ~EffectPageData() = default;

    virtual EffectPageId GetId() const = 0;
    virtual void ListParameters(ParameterTable& table) = 0;
    // Null for a page that holds other values.
    template <class Values>
    Values* As()
    {
        return dynamic_cast<Values*>(this);
    }
    bool operator==(const EffectPageData&) const = default;

    // By key. A key without a text has no expression.
    QMap<QString, QString> expressions;
};

// The page of a plain struct, which names its id as kPage. A struct with a ListParameters needs no code in the effect:
// its fields are exchanged with those that the effect lists under the same keys.
template <class Values>
struct EffectPage : EffectPageData, Values {
    EffectPageId GetId() const override { return Values::kPage; }
    void ListParameters(ParameterTable& table) override
    {
        if constexpr (requires(Values values) { values.ListParameters(table); })
            Values::ListParameters(table);
    }
    bool operator==(const EffectPage&) const = default;
};

// The fields above the pages; as they are without an effect.
struct EffectSheetHeader {
    QString name;
    int duration = 0;
    bool continueFromPrevious = true;
    bool resetAtStart = false;
    bool customEditing = false;
    // These two are only shown.
    bool instant = false;
    bool noStartState = false;

    bool operator==(const EffectSheetHeader&) const = default;
};

} // namespace zanvo
