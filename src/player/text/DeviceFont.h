#pragma once

#include <QImage>
#include <QString>

#include <memory>

namespace zanvo {

struct DeviceFontRequest {
    QString face;
    bool bold = false;
    bool italic = false;
    // The height of the em square.
    int pixelHeight = 0;
};

// One of the system's fonts at one size. Measures are whole pixels.
class DeviceFont {
public:
    struct Glyph {
        // Alpha8; null for a character that shows nothing.
        QImage coverage;
        // From the pen to the top-left pixel; y counts upwards.
        QPoint origin;
    };

    virtual ~DeviceFont() = default;

    virtual int Ascent() const = 0;
    // Ascent and descent together.
    virtual int Height() const = 0;
    virtual int AverageCharWidth() = 0;
    // For a character that the face lacks, these two turn to a font that has it.
    virtual int Advance(char16_t character) = 0;
    virtual Glyph Render(char16_t character) = 0;
};

// The face that a generic font name of a movie stands for; any other name stays.
QString MapDeviceFontName(const QString& name);
// The generic font names, such as "_sans", in the order in which they are offered.
QStringList GetGenericFaceNames();
// Whether a scalable font has that name. The generic faces always count, since the system substitutes for them.
bool DeviceFontExists(const QString& face);
// The nearest match; null when the system has no scalable font.
std::unique_ptr<DeviceFont> OpenSystemFont(const DeviceFontRequest& request);

} // namespace zanvo
