/*
 * Compares and writes job file keys, and reads section counts.
 */
#include "platform/JobFile.h"

namespace zanvo {

bool IsJobKey(QStringView read, QStringView key)
{
    return read.compare(key, Qt::CaseInsensitive) == 0;
}

void WriteJobKey(CArchive& ar, QStringView key)
{
    ar.WriteString(key);
}

int ReadJobSectionCount(CArchive& ar, qsizetype minSectionSize)
{
    const int count = ar.ReadInt();
    // CheckCount gets only positive counts; a negative one becomes 0.
    return count > 0 ? ar.CheckCount(count, minSectionSize) : 0;
}

} // namespace zanvo
