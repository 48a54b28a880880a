#pragma once

#include "effects/text/CameraSettings.h"
#include "effects/text/TextEffectWithCascadeObj.h"

#include <QVarLengthArray>

namespace zanvo {

// Three for a triangle, else the four of the element's box.
using LetterCorners = QVarLengthArray<CDoublePoint, 4>;
using LetterCorners3d = QVarLengthArray<CDouble3DPoint, 4>;

// A cascade whose letters stand in space and are seen through a moving camera. By default each letter is scaled and
// turned by m_turn about its pivot, which is put at GetLetterCentre, and then faded and tinted.
class CTextEffectWithCameraObj : public CTextEffectWithCascadeObj {
public:
    using CTextEffectWithCascadeObj::CTextEffectWithCascadeObj;

    const CameraSettings& GetCamera() const { return m_camera; }
    CameraSettings& EditCamera() { return m_camera; }
    LetterAppearance& EditAppearance() { return m_appearance; }

    bool IsEqual(const CZanvoObj& other) const override;
    // Without the appearance, of which each kind lists what it uses.
    void ListParameters(ParameterTable& table) override;
    void AddPages(EffectPageList& pages) const override;
    // A change of the play direction also exchanges what the letters do before their start and after their end.
    bool ApplyPage(EffectPageData& page) override;

    // The camera block, which holds the appearance too. A record that keeps it without its version byte names the
    // version; 0 reads the byte.
    void WriteCameraSettings(CArchive& ar);
    void ReadCameraSettings(CArchive& ar, int version = 0);

protected:
    // IsVisibleAtEnd for the kinds whose letters end as the appearance says.
    bool AreLettersVisibleAtEnd() const;

    // Clears m_turn, which the kind fills afterwards, and moves a camera that does not follow each letter.
    void BeginLetterFrame(int frame) override;
    void RenderLetter(Placement& placement, const LetterFrame& letter) override;
    // The letter is folded already, here and in the steps below.
    virtual CDouble3DPoint GetLetterCentre(const LetterFrame& letter, const CDoublePoint& pivot) const;

    // Puts the camera where it is at the frame of the span, turned half round when the way of the letter drawn before
    // in this frame went back over its target since that letter was last seen.
    void ComputeCameraPath(int index, double frame, double span);
    // Moves a camera that follows each letter's own time.
    void FollowLetter(const LetterFrame& letter);
    CMatrix3 TurnAndProjectLetter(const LetterFrame& letter, int turnOrder) const;
    CColorTransform GetLetterTint(const LetterFrame& letter) const;

    CDoublePoint GetLetterPivot(const CSymbolObj& element) const;
    static LetterCorners GetLetterCorners(const CSymbolObj& element);
    static LetterCorners3d GetLetterCornersAroundPivot(const CSymbolObj& element, const CDoublePoint& pivot);
    // The matrix that takes the element's own corners to where the camera sees the given ones around the centre.
    CMatrix3 ProjectLetterMatrix(const CSymbolObj& element, const CDouble3DPoint& centre,
                                 const LetterCorners3d& corners) const;

    CameraSettings m_camera;
    LetterAppearance m_appearance;
    // These hold for the frame being rendered. The turn is in degrees about each axis.
    CameraView m_view;
    AnimatedAxes m_turn;
    bool m_flipped = false;
    // Which way was up for each letter when it was last drawn; emptied at the first frame.
    std::vector<CDouble3DPoint> m_directions;
    // Some kinds keep the target's bounds here.
    CDoubleRect m_bounds;
};

} // namespace zanvo
