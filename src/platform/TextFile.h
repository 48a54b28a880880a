#pragma once

#include "platform/Files.h"

#include <QString>

namespace zanvo {

// A byte-order mark selects UTF-8 or UTF-16 of either order. Without one the text is in the ANSI code page,
// unless it is well-formed UTF-8, as the editors of this system write it.
QString DecodeTextFile(QByteArrayView bytes);

// Reads a text file line by line.
class CStdioFileEx {
public:
    FileStatus Open(const QString& path);
    // The next line without its end, which is CR LF or either alone; false when there is none.
    bool ReadString(QString& line);
    const QString& Text() const { return m_text; }

private:
    QString m_text;
    qsizetype m_position = 0;
};

} // namespace zanvo
