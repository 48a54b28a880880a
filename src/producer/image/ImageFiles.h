#pragma once

#include <QString>

namespace zanvo {

// The size of a picture file of any format that the program reads, without decoding its pixels. True when both
// are above zero.
bool GetImageFileDimensions(const QString& path, int& width, int& height);

} // namespace zanvo
