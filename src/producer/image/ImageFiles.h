#pragma once

#include <QByteArray>
#include <QString>

class QImage;

namespace zanvo {

// The size of a picture file of any format that the program reads, without decoding its pixels. True when both
// are above zero.
bool GetImageFileDimensions(const QString& path, int& width, int& height);

// The capture draws the player into a picture; these save its top-left width x height into the run's own folder,
// whole or not at all.
bool SaveDcAsJpeg(const QString& path, const QImage& source, int width, int height, int quality);
bool SaveDcAsBmp(const QString& path, const QImage& source, int width, int height);
// A device-independent copy: the 40-byte header, a colour table for an indexed picture of 8 bits or fewer, then the
// rows bottom first, each padded to whole 32-bit words; other pictures become 24-bit. Empty for a null picture.
QByteArray BitmapToDib(const QImage& bitmap);
// The 14-byte file header in front of a device-independent copy.
bool WriteDibAsBmp(const QString& path, const QByteArray& dib);

} // namespace zanvo
