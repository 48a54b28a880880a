/*
 * Declares an effect that turns letters about three axes, together with its settings. The effect
 * keeps the angles in Spin3dSettings, and the page's values derive from the same struct, so both
 * list their parameters through one function and agree on keys and order.
 */
#pragma once

#include "effects/letters/CameraEffectValues.h"
#include "effects/text/TextEffectWithCameraObj.h"

namespace zanvo {

struct Spin3dSettings {
    // Degrees about each axis.
    AnimatedAxes angles{{.start = 90}, {}, {}};

    // With all of the appearance.
    void ListParameters(ParameterTable& table, LetterAppearance& letters);
    bool operator==(const Spin3dSettings&) const = default;
};

using Spin3dValues = CameraEffectValues<Spin3dSettings, EffectPageId::Spin3d>;

// Turns each letter about three axes.
class CEffect3dSpin : public CTextEffectWithCameraObj {
public:
    explicit CEffect3dSpin(CZanvoObj* parent = nullptr);

    void Serialize(CArchive& ar) override;
    int GetTypeNameId() const override;
    int GetDisplayNameId() const override;
    bool IsVisibleAtEnd() const override { return AreLettersVisibleAtEnd(); }
    void ListParameters(ParameterTable& table) override;
    void AddPages(EffectPageList& pages) const override;

protected:
    void BeginLetterFrame(int frame) override;

private:
    void InitSettings();
    // Loads only, for records below version 9.
    void ReadSingleAxis(CArchive& ar, int version);
    // The axis is the letter to put into the keys, x or y.
    void MoveOldAngleExpressions(QStringView axis);

    Spin3dSettings m_spin;
};

} // namespace zanvo
