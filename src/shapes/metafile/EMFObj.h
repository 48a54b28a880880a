#pragma once

#include "shapes/metafile/MetafilePicture.h"

class QPainter;

namespace zanvo {

enum class MetafileFit { Stretch, ShrinkToFit };

// Holds the picture of an enhanced or Windows metafile, for a preview or for conversion into shapes.
class CEMFObj {
public:
    // After a failure the holder is empty.
    bool LoadEnhancedMetafile(const QString& path);
    bool LoadWindowsMetafile(const QString& path);

    // Null when nothing is loaded.
    const MetafilePicture* GetPicture() const { return m_picture ? &*m_picture : nullptr; }
    // Over a chequered ground. False when nothing is loaded.
    bool Draw(QPainter& painter, const QRect& target, MetafileFit fit) const;

private:
    bool Load(const QString& path, std::optional<MetafilePicture> (*parse)(const QByteArray&));

    std::optional<MetafilePicture> m_picture;
};

} // namespace zanvo
