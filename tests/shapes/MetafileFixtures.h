#pragma once

#include "platform/Archive.h"

#include <QByteArray>

namespace zanvo::metafile_fixtures {

template <class T>
QByteArray Pack(std::initializer_list<qint64> values)
{
    CArchive out;
    for (const qint64 value : values)
        out << static_cast<T>(value);
    return out.Data();
}

inline QByteArray EmfRecord(int type, std::initializer_list<qint64> fields = {}, const QByteArray& tail = {})
{
    return Pack<int>({type, 8 + 4 * std::ssize(fields) + tail.size()}) + Pack<int>(fields) + tail;
}

// A picture of 100 by 50 pixels with a red triangle whose corner is at each x given.
inline QByteArray EmfTriangles(std::initializer_list<int> corners)
{
    QByteArray records = EmfRecord(39, {1, 0, 0x0000FF, 0}) + EmfRecord(37, {1}) + EmfRecord(37, {0x80000008});
    for (const int x : corners)
        records += EmfRecord(86, {0, 0, 0, 0, 3}, Pack<short>({x, 0, x + 30, 0, x, 30}));
    return EmfRecord(1, {0, 0, 100, 50, 0, 0, 2500, 1250, 0x464D4520, 0x10000, 0, 0, 0, 0, 0, 0, 400, 400, 100, 100}) +
           records + EmfRecord(14);
}

} // namespace zanvo::metafile_fixtures
