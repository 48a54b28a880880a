#pragma once

#include "geometry/Color.h"
#include "geometry/Matrix3.h"
#include "shapes/LineStyle.h"

#include <QImage>
#include <QPainterPath>

#include <optional>
#include <vector>

namespace zanvo {

struct MetafilePen {
    CColor color;
    // 0 is a hairline.
    double width = 0;
    DashKind dashes = DashKind::Solid;
};

struct MetafileText {
    QString text;
    QString faceName;
    bool bold = false;
    bool italic = false;
    CColor color;
    // From ems, with the origin at the start of the baseline.
    CMatrix3 matrix;
};

// One thing drawn: a path, a line of text with its glyphs as the path, or an image with its corners as the path.
struct MetafileItem {
    QPainterPath path;
    std::optional<CColor> fill = {};
    std::optional<MetafilePen> pen = {};
    std::optional<MetafileText> text = {};
    QImage image = {};
    // From the pixels of the image.
    CMatrix3 imageMatrix = {};
    std::optional<QPainterPath> clip = {};
};

// The header that some Windows metafiles have in front to give their size.
struct PlaceableHeader {
    IntRect bounds;
    int unitsPerInch = 0;
};

// What a metafile draws, bottom first, with all drawing state worked out. Coordinates are pixels.
struct MetafilePicture {
    std::vector<MetafileItem> items;
    // The area that is mapped onto the target.
    CDoubleRect frame;
    // The size that the file's header states.
    QSize statedSize;
    std::optional<PlaceableHeader> placeable;
};

// Both give nothing for another kind of file and for a damaged one. Unknown records are passed over.
std::optional<MetafilePicture> ParseEnhancedMetafile(const QByteArray& file);
std::optional<MetafilePicture> ParseWindowsMetafile(const QByteArray& file);

} // namespace zanvo
