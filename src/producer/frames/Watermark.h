#pragma once

#include "producer/image/ImageBuffer.h"

#include <QString>

namespace zanvo {

class CProducerProject;

// The picture that the project lays over every output frame, with its mask (255 opaque): from the file's own alpha,
// from a key colour, or fully opaque.
class CWatermark {
public:
    // Loads the picture when the project asks for one. False, with the message to show, when it does not load or
    // the transparency mode is unknown.
    bool PrepareWatermark(const CProducerProject& project, QString& error);
    bool IsActive() const { return m_active; }
    // A colour frame gets the picture blended in through the mask; an alpha mask gets the mask itself, so that the
    // watermark's opaque parts stay opaque.
    void ApplyWatermark(CImageBuffer& picture, bool isAlpha) const;

private:
    bool m_active = false;
    int m_x = 0;
    int m_y = 0;
    CImageBuffer m_picture;
    CImageBuffer m_mask;
};

} // namespace zanvo
