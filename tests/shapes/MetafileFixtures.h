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

inline QByteArray WmfRecord(int function, std::initializer_list<qint64> words = {}, const QByteArray& tail = {})
{
    return Pack<int>({3 + std::ssize(words) + tail.size() / 2}) + Pack<short>({function}) + Pack<short>(words) + tail;
}

// The header states the size of the whole metafile, as a reader needs it.
inline QByteArray Wmf(const QByteArray& records)
{
    const QByteArray body = records + WmfRecord(0);
    const qint64 words = (18 + body.size()) / 2;
    return Pack<short>({1, 9, 0x300, words & 0xFFFF, words >> 16, 0, 0, 0, 0}) + body;
}

// A Windows metafile of 100 by 100 units that writes "HHH" in the bold face.
inline QByteArray WmfText(const QByteArray& face)
{
    QByteArray name = face + QByteArray(2 - face.size() % 2, '\0');
    const QByteArray font = WmfRecord(0x02FB, {-20, 0, 0, 0, 700, 0, 0, 0, 0}, name) + WmfRecord(0x012D, {0});
    return Wmf(WmfRecord(0x020C, {100, 100}) + WmfRecord(0x0102, {1}) + WmfRecord(0x012E, {24}) + font +
               WmfRecord(0x0521, {3}, QByteArray("HHH\0", 4) + Pack<short>({50, 10})));
}

} // namespace zanvo::metafile_fixtures
