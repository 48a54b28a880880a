#pragma once

#include <QByteArray>
#include <QString>

namespace zanvo {

struct LoadedContent {
    QByteArray bytes;
    // Why a picture was not taken.
    QString warning = {};
};

// What the player can read of a file that a movie of the given version has loaded: marked text as plain UTF-8,
// a compressed movie inflated, a JPEG picture as a movie of one frame. Anything else stays as it is.
LoadedContent ConvertLoadedContent(QByteArray bytes, int version);

// Leaves alone what is not a compressed movie whose body inflates whole within the length its header states.
QByteArray InflateMovie(QByteArray bytes);

} // namespace zanvo
