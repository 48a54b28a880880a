#include "producer/image/ImageFiles.h"

#include <QImageReader>

namespace zanvo {

bool GetImageFileDimensions(const QString& path, int& width, int& height)
{
    if (path.isEmpty())
        return false;
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return false;
    width = size.width();
    height = size.height();
    return true;
}

} // namespace zanvo
