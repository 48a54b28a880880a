#pragma once

#include "platform/Archive.h"
#include "support/RecordingPrompts.h"

#include <QByteArray>
#include <QString>

#include <gmock/gmock.h>

#include <ostream>

#include <sys/resource.h>

// Every test starts with empty settings in memory, English texts, recording prompts, a stopped clock
// (AdvanceClock moves it), a fixed random seed and a home folder of its own.

void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);

namespace zanvo {

RecordingPrompts& Recorded();

// A path in a folder that is private to the running test and removed after it.
QString TestPath(const QString& relativePath = {});
// Creates the file and its folders there, and answers its path.
QString MakeTestFile(const QString& relativePath, const QByteArray& bytes = {});
QByteArray FileBytes(const QString& path);

inline QByteArray Hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

template <class T>
QByteArray Stored(T& value)
{
    CArchive ar;
    value.Serialize(ar);
    return ar.Data();
}

// Fails the test unless the record takes up all the bytes.
template <class T>
void LoadInto(T& value, const QByteArray& bytes)
{
    CArchive ar(bytes);
    value.Serialize(ar);
    EXPECT_EQ(ar.BytesLeft(), 0);
}

// `load(archive)` must throw an archive error for every shortened form of the bytes.
template <class Load>
void ExpectEveryCutFails(const QByteArray& bytes, Load load)
{
    for (qsizetype size = 0; size < bytes.size(); ++size) {
        CArchive ar(bytes.first(size));
        ASSERT_THROW(load(ar), CArchiveException) << "cut at " << size << " of " << bytes.size();
    }
}

// Makes writes fail as they do on a full disk, with "File too large", while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before{};
    void (*m_handler)(int);
};

// How many times longer the same work takes in the build with AddressSanitizer. Deadlines that guard against an
// algorithm growing too slow are stretched by it, so that they still catch the slow algorithm and not the build.
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
inline constexpr int kSanitizerSlowdown = 4;
#else
inline constexpr int kSanitizerSlowdown = 1;
#endif

// Called by the test programs' main before the application object exists.
void InstallTestIsolation();

} // namespace zanvo
