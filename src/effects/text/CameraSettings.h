#pragma once

#include "effects/pages/EffectPage.h"
#include "geometry/Double3DPoint.h"

namespace zanvo {

// A point in space, or three angles, each axis with a course of its own.
struct AnimatedAxes {
    AnimatedValue x;
    AnimatedValue y;
    AnimatedValue z;

    static AnimatedAxes TurningTo(const CDouble3DPoint& to) { return {{.end = to.x}, {.end = to.y}, {.end = to.z}}; }
    CDouble3DPoint At(double frame, double span, bool reverse = false) const;
    bool operator==(const AnimatedAxes&) const = default;
};

// The camera at one moment, in twips.
struct CameraView {
    CDouble3DPoint position;
    CDouble3DPoint target;
    double roll = 0;
    double zoom = 1;
    bool perspective = true;

    CDoublePoint Project(const CDouble3DPoint& point) const
    {
        return point.ProjectThroughCamera(position, target, roll, zoom, perspective);
    }
};

// The way of the camera, in pixels, degrees and per cent.
struct CameraSettings {
    static constexpr EffectPageId kPage = EffectPageId::Camera;
    static constexpr double kDefaultDistance = 250;

    bool perspective = true;
    // Each letter sees the whole way within its own time.
    bool perLetter = false;
    AnimatedAxes position{{}, {}, AnimatedValue::Steady(kDefaultDistance)};
    AnimatedAxes target;
    AnimatedValue roll;
    AnimatedValue zoom = AnimatedValue::Steady(100);

    CameraView At(double frame, double span) const;
    void ListParameters(ParameterTable& table);
    bool operator==(const CameraSettings&) const = default;
};

enum TurnOrder : int { kTurnXYZ, kTurnXZY, kTurnYXZ, kTurnYZX, kTurnZXY, kTurnZYX };
enum PlayDirection : int { kPlayForwards, kPlayBackwards };

// An unknown order does not turn at all.
CDouble3DPoint TurnPoint(CDouble3DPoint point, const CDouble3DPoint& angles, int turnOrder);

// "_<stem>start", "_has<stem>mid", "_<stem>mid", "_<stem>end", in that order.
void ListStartMidEnd(ParameterTable& table, QStringView stem, AnimatedValue& value);

// How the letters in front of a camera grow, fade and are tinted, in per cent.
struct LetterAppearance {
    int playDirection = kPlayForwards;
    // All letters turn about the origin of the text.
    bool commonAxis = false;
    int turnOrder = kTurnXYZ;
    AnimatedValue scale = AnimatedValue::Steady(100);
    AnimatedValue alpha = AnimatedValue::Steady(100);
    // Its middle flag holds for the colours too.
    AnimatedValue tintAmount;
    ColorRef tintStart = 0;
    ColorRef tintMiddle = 0;
    ColorRef tintEnd = 0;

    bool IsReversed() const { return playDirection == kPlayBackwards; }
    AnimatedColor GetTintColor() const { return {tintStart, tintMiddle, tintEnd, tintAmount.hasMiddle}; }
    // All of them, and the subsets that some kinds show.
    void ListParameters(ParameterTable& table);
    void ListAlphaAndTint(ParameterTable& table);
    // The start and end values alone.
    void ListEnds(ParameterTable& table);
    bool operator==(const LetterAppearance&) const = default;
};

// The whole numbers that records held before there was a camera block.
void LoadOldCamera(CArchive& ar, CameraSettings& camera, bool withMiddles = true);

} // namespace zanvo
