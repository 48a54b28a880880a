#pragma once

#include "effects/letters/CameraEffectValues.h"
#include "effects/text/TextEffectWithCameraObj.h"

namespace zanvo {

// What the offset of a point of the vortex is measured from. "Current" is the letter's own place.
enum VortexReference : int {
    kVortexCustom,
    kVortexLeft,
    kVortexRight,
    kVortexTopLeft,
    kVortexTop,
    kVortexTopRight,
    kVortexBottomLeft,
    kVortexBottom,
    kVortexBottomRight,
    kVortexCurrentXY,
    kVortexCurrentX,
    kVortexCurrentY,
    // Only for the midpoint: the coordinates that are not named go straight from the start to the end.
    kVortexOnlyCurrentXY,
    kVortexOnlyCurrentX,
    kVortexOnlyCurrentY,
    kVortexCustomXY,
    kVortexCustomXZ,
    kVortexCustomYZ,
    kVortexCustomX,
    kVortexCustomY,
    kVortexCustomZ,
    kVortexNone,
};

// Whether x, y and z pass through a midpoint with this reference.
std::array<bool, 3> GetVortexMidpointAxes(int reference);

struct VortexPoint {
    int reference = kVortexTop;
    CDouble3DPoint offset; // pixels

    bool operator==(const VortexPoint&) const = default;
};

struct VortexSettings {
    VortexPoint gravity;
    VortexPoint midpoint;
    // Where the turn about each axis ends, in degrees.
    CDouble3DPoint rotation;

    // With the appearance but for its middles.
    void ListParameters(ParameterTable& table, LetterAppearance& letters);
    bool operator==(const VortexSettings&) const = default;
};

using VortexValues = CameraEffectValues<VortexSettings, EffectPageId::Vortex>;

// "Vortex": swirls each letter from its place through a midpoint to a point of gravity.
class CEffectCartwheel : public CTextEffectWithCameraObj {
public:
    explicit CEffectCartwheel(CZanvoObj* parent = nullptr);

    void Serialize(CArchive& ar) override;
    int GetTypeNameId() const override;
    int GetDisplayNameId() const override;
    bool IsVisibleAtEnd() const override { return AreLettersVisibleAtEnd(); }
    void ListParameters(ParameterTable& table) override;
    void AddPages(EffectPageList& pages) const override;

protected:
    void BeginLetterFrame(int frame) override;
    CDouble3DPoint GetLetterCentre(const LetterFrame& letter, const CDoublePoint& pivot) const override;

private:
    void InitSettings();
    void ReadOldAppearance(CArchive& ar, int version);

    VortexSettings m_vortex;
};

} // namespace zanvo
