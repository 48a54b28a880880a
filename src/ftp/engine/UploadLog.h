#pragma once

#include <QString>

namespace zanvo {

// The upload library's diagnostic log, "ftplogfile.txt" beside the program. A line is written when its level is
// at most the threshold that the settings give; every log of the process appends to one file, safely from any
// thread. Passwords never reach it.
class CUploadLog {
public:
    CUploadLog();
    ~CUploadLog();
    CUploadLog(const CUploadLog&) = delete;
    CUploadLog& operator=(const CUploadLog&) = delete;

    void SetThreshold(int threshold) { m_threshold = threshold; }
    void Write(int level, const QString& message);

    // Where the lines go; the program's folder unless a test chose another.
    static QString FilePath();

private:
    int m_threshold = 50000;
};

} // namespace zanvo
