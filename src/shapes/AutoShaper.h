#pragma once

#include "shapes/Outline.h"

#include <QString>

#include <span>

namespace zanvo {

enum class AutoShapeKind {
    None,
    RoundRect,
    Heart,
    Arrow,
    Star,
    Polygon,
    NotchedArrow,
    Cube,
    Button,
    TwoWayArrow,
    Bevel,
};

// The role of a point of an auto-shape. The centre of a star or polygon holds its number of points instead.
enum HandleCode : int {
    kHandleFrame = -1,
    kHandleCornerRadius = -2,
    kHandleHeartDip = -3,
    kHandleOuterPoint = -4,
    kHandleInnerPoint = -5,
    kHandleFree = -6,
    kHandleInset = -7,
};

struct AutoShapePoint {
    CDoublePoint point;
    int code = kHandleFrame;
};

// Describes one kind of auto-shape. Its points are two opposite corners of a frame, then its handles.
class CAutoShaper {
public:
    static constexpr int kMinPointCount = 3;
    static constexpr int kMaxPointCount = 1000;

    // Null for a plain shape or an unknown kind.
    static const CAutoShaper* Find(AutoShapeKind kind);
    static std::span<const CAutoShaper> All();

    std::vector<AutoShapePoint> GetDefaultPoints(const CDoublePoint& from, const CDoublePoint& to) const;
    // Handles beyond their limits count as at them. Empty when points are missing.
    Outline Generate(std::span<const AutoShapePoint> points, const EdgeStyles& styles) const;

    class Builder;

    AutoShapeKind kind;
    int iconId;
    QStringView displayName;
    QStringView scriptName;
    // As fractions of the frame; an inset or a corner radius as fractions of its shorter side.
    std::span<const AutoShapePoint> handles;
    void (*draw)(Builder&);
};

} // namespace zanvo
