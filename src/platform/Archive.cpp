/*
 * Moves numbers, texts, byte blocks and whole object graphs between memory and a stream of bytes.
 * Writes append through Write, and reads go through Take, which advances the position and throws
 * when too few bytes are left. An object is a tag followed by its Serialize data, and a repeated
 * mention is just a number. Those numbers are not stored with the first mention but counted on
 * both sides, so storing and loading must enter classes and objects in their tables at exactly the
 * same points. Failures leave as exceptions, while guards on the stack collect the names of the
 * objects being loaded.
 */
#include "platform/Archive.h"

#include "platform/CodePage.h"
#include "platform/Compression.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <new>
#include <utility>

namespace zanvo {
namespace {

using Cause = CArchiveException::Cause;

ZANVO_TEXT(IDS_ARCHIVE_END_OF_FILE, 0, "The data ends unexpectedly.");
ZANVO_TEXT(IDS_ARCHIVE_BAD_DATA, 0, "The data is damaged.");
ZANVO_TEXT(IDS_ARCHIVE_BAD_CLASS, 0, "The data holds an object of an unexpected kind.");
ZANVO_TEXT(IDS_ARCHIVE_UNKNOWN_CLASS, 0, "The data holds an object of the unknown kind \"%1\".");
ZANVO_TEXT(IDS_ARCHIVE_UNSTORABLE_CLASS, 0, "An object of the kind \"%1\" cannot be stored.");
ZANVO_TEXT(IDS_ARCHIVE_BAD_INDEX, 0, "The data refers to an object that it does not hold.");
ZANVO_TEXT(IDS_ARCHIVE_NEWER_DATA, 0, "The data was created by a newer version of Zanvo Studio.");
ZANVO_TEXT(IDS_ARCHIVE_NEWER_FILE, 0, "%1\nwas created by a newer version of Zanvo Studio.");
ZANVO_TEXT(IDS_ARCHIVE_TOO_DEEP, 0, "The objects are nested too deeply.");
ZANVO_TEXT(IDS_ARCHIVE_CANCELLED, 0, "The operation was cancelled.");

// The highest value of each width says that a wider number follows, so a byte holds lengths up to
// 254 itself.
constexpr uint8_t kLongerByte = 0xFF;
constexpr uint16_t kLongerWord = 0xFFFF;
constexpr uint32_t kLongerDword = 0xFFFFFFFF;
// Stands where a word length could, so word lengths end at 0xFFFD.
constexpr uint16_t kWideStringTag = 0xFFFE;

constexpr uint16_t kNullTag = 0;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassBit = 0x8000;
// Small indexes end below this value. With the class bit set it would become 0xFFFF, which already
// means a new class.
constexpr uint16_t kBigIndexTag = 0x7FFF;
constexpr uint32_t kBigClassBit = 0x80000000;
constexpr int kMaxClassNameLength = 63;

constexpr qsizetype kMinCompressedTextSize = 8;

QString StandardMessage(Cause cause)
{
    switch (cause) {
    case Cause::EndOfFile: return IDS_ARCHIVE_END_OF_FILE;
    case Cause::BadClass: return IDS_ARCHIVE_BAD_CLASS;
    case Cause::BadIndex: return IDS_ARCHIVE_BAD_INDEX;
    case Cause::BadSchema: return IDS_ARCHIVE_NEWER_DATA;
    case Cause::TooDeep: return IDS_ARCHIVE_TOO_DEEP;
    case Cause::Cancelled: return IDS_ARCHIVE_CANCELLED;
    case Cause::BadData: break;
    }
    return IDS_ARCHIVE_BAD_DATA;
}

QString UpToFirstNul(QString text)
{
    if (const qsizetype end = text.indexOf(QChar(0)); end >= 0)
        text.truncate(end);
    return text;
}

QString FromUtf16Bytes(QByteArrayView bytes)
{
    // An odd last byte is dropped: five bytes give two characters.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    if (!text.isEmpty())
        std::memcpy(static_cast<void*>(text.data()), bytes.data(), size_t(text.size()) * 2);
    return text;
}

// `isWide` is null once the wide marker has been seen: it cannot come twice.
int64_t ReadStringLength(CArchive& ar, bool* isWide)
{
    if (const uint8_t length = ar.ReadByte(); length != kLongerByte)
        return length;
    // The word is a length, the wide marker or a sign that a longer number follows.
    const uint16_t word = ar.ReadWord();
    if (word == kWideStringTag && isWide) {
        *isWide = true;
        // After the marker the length starts afresh with a byte. With a null `isWide`, a second
        // 0xFFFE counts as a plain length of 65534.
        return ReadStringLength(ar, nullptr);
    }
    if (word != kLongerWord)
        return word;
    const uint32_t dword = ar.ReadDword();
    // A quadword too large for the signed type turns negative, which CheckCount refuses.
    return dword != kLongerDword ? int64_t(dword) : int64_t(ar.ReadQword());
}

} // namespace

CArchiveException::CArchiveException(Cause cause, const QString& message)
    : std::runtime_error((message.isEmpty() ? StandardMessage(cause) : message).toStdString()), m_cause(cause)
{
}

// Classes and objects are numbered together, from 1, in the order in which the stream first mentions them.
struct CArchive::Tables {
    struct Stored {
        uint32_t index = 0;
        WeakPtr<const CObject> object; // tells a dead object from a new one at its address
    };
    struct Loaded {
        const CRuntimeClass* runtimeClass = nullptr;
        int schema = 0;
        // Null for a class entry, and also once the object has died.
        WeakPtr<CObject> object;
        // Set for objects read as shared. It lets later mentions join the ownership and keeps the
        // object alive as long as the archive.
        std::shared_ptr<CObject> shared;
    };

    // Index 0 is the null tag, so numbering starts at 1.
    uint32_t nextIndex = 1;
    std::unordered_map<const CRuntimeClass*, uint32_t> storedClasses;
    std::unordered_map<const CObject*, Stored> storedObjects;
    // Starts with one blank entry for index 0, so that a stream index can be used directly as a
    // position.
    std::vector<Loaded> loaded{1};
};

// Either a class, which an object's body follows, or the index of an earlier object (0 for null).
struct CArchive::Tag {
    const CRuntimeClass* runtimeClass = nullptr;
    int schema = 0;
    uint32_t objectIndex = 0;
};

CArchive::CArchive() : m_tables(std::make_unique<Tables>()) {}

CArchive::CArchive(QByteArray bytes) : m_data(std::move(bytes)), m_isLoading(true), m_tables(std::make_unique<Tables>())
{
}

CArchive::~CArchive() = default;

const QByteArray& CArchive::Data() const
{
    // Cuts off the spare room. Storing may go on afterwards; the next write then makes room again.
    if (!m_isLoading && m_data.size() != m_position)
        m_data.resize(m_position);
    return m_data;
}

void CArchive::MakeRoom(qsizetype size)
{
    constexpr qsizetype kFirstRoom = 4096;
    // Keeps the sum and the doubling below from overflowing.
    if (size > std::numeric_limits<qsizetype>::max() / 4 - m_position)
        throw std::bad_alloc();
    // Doubling keeps many small writes cheap: at position 5000, with no room left, a 10-byte write
    // makes the size at least 10000. Capacity that is already allocated is put to use as well.
    m_data.resize(std::max({m_position + size, m_data.capacity(), 2 * m_position, kFirstRoom}));
}

void CArchive::Fail(Cause cause)
{
    throw CArchiveException(cause);
}

// Storing is limited too, so that nothing is saved that could not be loaded again.
CArchive::Nesting::Nesting(CArchive& ar) : m_archive(ar)
{
    // The check comes before the increment because the destructor does not run when the
    // constructor throws, so the depth stays balanced.
    if (ar.m_depth >= kMaxDepth)
        Fail(Cause::TooDeep);
    ++ar.m_depth;
}

void CArchive::String(QString& field)
{
    if (m_isLoading)
        field = ReadString();
    else
        WriteString(field);
}

void CArchive::ByteArray(QByteArray& field)
{
    if (m_isLoading)
        field = ReadByteArray();
    else
        WriteByteArray(field);
}

void CArchive::TextBlock(QString& field, bool mayCompress)
{
    if (m_isLoading)
        field = ReadTextBlock();
    else
        WriteTextBlock(field, mayCompress);
}

int CArchive::Version(int current)
{
    int version = current;
    // Storing leaves `version` at `current`, so the check below can fail only when loading.
    Byte(version);
    CheckArchiveVersion(*this, version, current);
    return version;
}

CArchive& CArchive::operator<<(const QString& text)
{
    WriteString(text);
    return *this;
}

CArchive& CArchive::operator>>(QString& text)
{
    text = ReadString();
    return *this;
}

void CArchive::Read(void* data, qsizetype size)
{
    const char* source = Take(size);
    if (size > 0)
        std::memcpy(data, source, size_t(size));
}

void CArchive::WriteString(QStringView text)
{
    // Texts are stored in the wide form; the narrow form is still understood when reading. A
    // length of 300 gives the bytes FF FE FF FF 2C 01, then 600 bytes of text.
    const qsizetype length = text.size();
    *this << kLongerByte << kWideStringTag;
    if (length < kLongerByte)
        WriteByte(uint8_t(length));
    else if (length < kWideStringTag)
        *this << kLongerByte << uint16_t(length);
    else
        *this << kLongerByte << kLongerWord << uint32_t(length);
    Write(text.utf16(), length * 2);
}

QString CArchive::ReadString()
{
    bool isWide = false;
    const int64_t length = ReadStringLength(*this, &isWide);
    const qsizetype unitSize = isWide ? 2 : 1;
    // The count is checked before it is multiplied, so a damaged length fails here instead of
    // giving a wrong size.
    const qsizetype size = CheckCount(length, unitSize) * unitSize;
    const QByteArrayView bytes(Take(size), size);
    return UpToFirstNul(isWide ? FromUtf16Bytes(bytes) : AnsiToWide(bytes));
}

void CArchive::WriteCount(qsizetype count)
{
    // A count of exactly 65535 takes the long form, as the word itself is the escape.
    if (count < kLongerWord)
        WriteWord(uint16_t(count));
    else
        *this << kLongerWord << uint32_t(count);
}

int CArchive::ReadCount(qsizetype itemSize)
{
    const uint16_t count = ReadWord();
    return CheckCount(count != kLongerWord ? count : ReadDword(), itemSize);
}

int CArchive::CheckCount(int64_t count, qsizetype itemSize) const
{
    // Callers allocate or loop by the result, so impossible counts must end here.
    if (count < 0 || count > std::numeric_limits<int>::max())
        Fail(Cause::BadData);
    // Dividing avoids an overflow in multiplying: with 1500 bytes left, 1000 items of 2 bytes
    // exceed the 750 that fit. An item size of 0 counts as 1.
    if (count > BytesLeft() / std::max<qsizetype>(itemSize, 1))
        Fail(Cause::EndOfFile);
    return int(count);
}

void CArchive::WriteByteArray(QByteArrayView bytes)
{
    WriteCount(bytes.size());
    Write(bytes);
}

QByteArray CArchive::ReadByteArray()
{
    return Read(ReadCount());
}

void CArchive::WriteTextBlock(QStringView text, bool mayCompress)
{
    QByteArray plain(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // The terminator is part of both stored forms, and reading cuts the text there. Three
    // characters with it make 8 bytes, the least that is compressed.
    plain.append(2, '\0');
    // Compression needs memory of its own; without it the text is stored as it is.
    std::optional<QByteArray> packed;
    if (mayCompress && plain.size() >= kMinCompressedTextSize) {
        try {
            packed = ZlibCompress(plain);
        } catch (const std::bad_alloc&) {
            packed.reset();
        }
    }
    // This byte tells the reader whether a plain size stands before the counted bytes.
    WriteByte(packed.has_value());
    if (packed)
        WriteDword(uint32_t(plain.size()));
    WriteByteArray(packed ? *packed : plain);
}

QString CArchive::ReadTextBlock()
{
    if (ReadByte() == 0)
        return UpToFirstNul(FromUtf16Bytes(ReadByteArray()));
    // Read in a statement of its own because it precedes the packed bytes in the stream.
    const qsizetype size = ReadDword();
    const std::optional<QByteArray> plain = ZlibInflate(ReadByteArray(), size);
    if (!plain || plain->size() != size)
        Fail(Cause::BadData);
    return UpToFirstNul(FromUtf16Bytes(*plain));
}

void CArchive::WriteIndex(uint32_t index, bool isClass)
{
    // Index 5 becomes 0x0005 for an object and 0x8005 for a class. From 0x7FFF on, the index
    // follows as a double word.
    if (index < kBigIndexTag)
        WriteWord(uint16_t(isClass ? index | kClassBit : index));
    else
        *this << kBigIndexTag << (isClass ? index | kBigClassBit : index);
}

void CArchive::WriteClass(const CRuntimeClass& runtimeClass)
{
    // When every class is named, the table is bypassed and each mention counts as new.
    const auto [entry, isNew] = m_namingEveryClass
                                    ? std::pair(m_tables->storedClasses.end(), true)
                                    : m_tables->storedClasses.try_emplace(&runtimeClass, m_tables->nextIndex);
    if (!isNew) {
        WriteIndex(entry->second, true);
        return;
    }
    // Counts even when the class was named before, since ReadNewClass adds an entry for each name
    // it reads.
    ++m_tables->nextIndex;
    *this << kNewClassTag << runtimeClass.schema << uint16_t(runtimeClass.name.size());
    Write(runtimeClass.name.data(), qsizetype(runtimeClass.name.size()));
}

void CArchive::WriteObject(const CObject* object)
{
    if (!object) {
        WriteWord(kNullTag);
        return;
    }
    // One lookup finds an object stored before and makes the place of a new one.
    Tables::Stored& stored = m_tables->storedObjects[object];
    // Null for a fresh entry and for an object that has died, so a new object at a reused address
    // is stored in full.
    if (stored.object) {
        WriteIndex(stored.index, false);
        return;
    }
    const CRuntimeClass* runtimeClass = object->GetRuntimeClass();
    if (!runtimeClass)
        throw CArchiveException(Cause::BadClass, IDS_ARCHIVE_UNSTORABLE_CLASS(typeid(*object).name()));
    const Nesting nesting(*this);
    WriteClass(*runtimeClass);
    // Must follow WriteClass, which may take a number first: the first object gets 2 after its
    // class gets 1. It must also precede Serialize, so that an object that leads back to itself is
    // written as a reference instead of recursing.
    stored = {m_tables->nextIndex++, object};
    // One Serialize serves both directions, so it cannot be const.
    const_cast<CObject*>(object)->Serialize(*this);
}

// Puts nothing in the stream, so storing and loading must both call it at the same point or all
// later indexes shift. An object entered here while loading has no shared owner, and
// ReadSharedRecord refuses references to it.
void CArchive::MapObject(const CObject* object)
{
    if (!object)
        return;
    if (m_isLoading)
        m_tables->loaded.push_back({nullptr, 0, const_cast<CObject*>(object), nullptr});
    else
        m_tables->storedObjects[object] = {m_tables->nextIndex++, object};
}

CArchive::Tag CArchive::ReadNewClass()
{
    const int schema = ReadWord();
    const int length = ReadWord();
    if (length > kMaxClassNameLength)
        Fail(Cause::BadClass);
    // Points into the archive's own bytes, which do not change while loading, and has no
    // terminator, hence the explicit length.
    const char* name = Take(length);
    const CRuntimeClass* runtimeClass = CRuntimeClass::FromName({name, size_t(length)});
    if (!runtimeClass)
        throw CArchiveException(Cause::BadClass, IDS_ARCHIVE_UNKNOWN_CLASS(QString::fromLatin1(name, length)));
    m_tables->loaded.push_back({runtimeClass, schema, nullptr, nullptr});
    return {runtimeClass, schema};
}

CArchive::Tag CArchive::ReadTag()
{
    const uint16_t word = ReadWord();
    if (word == kNewClassTag)
        return ReadNewClass();

    const uint32_t tag = word == kBigIndexTag ? ReadDword() : word;
    const uint32_t classBit = word == kBigIndexTag ? kBigClassBit : kClassBit;
    const uint32_t index = tag & ~classBit;
    // Checked here once, so that ReadTag and ResolveReference can index the table directly.
    if (index >= m_tables->loaded.size())
        Fail(Cause::BadIndex);
    if (!(tag & classBit))
        return {nullptr, 0, index};
    const Tables::Loaded& entry = m_tables->loaded[index];
    // The class bit is set, but the index belongs to an object or to the blank entry.
    if (!entry.runtimeClass)
        Fail(Cause::BadIndex);
    return {entry.runtimeClass, entry.schema};
}

CObject* CArchive::ResolveReference(uint32_t index, Acceptor accepts) const
{
    if (index == 0)
        return nullptr;
    CObject* object = m_tables->loaded[index].object;
    if (!object)
        Fail(Cause::BadIndex);
    if (!accepts(object))
        Fail(Cause::BadClass);
    return object;
}

void CArchive::LoadBody(const Tag& tag, CObject& object, std::shared_ptr<CObject> shared, Acceptor accepts)
{
    // An object of the wrong kind is refused before any of its data is read.
    if (!accepts(&object))
        Fail(Cause::BadClass);
    const Nesting nesting(*this);
    // Entered before Serialize, as WriteObject does, so that the numbers agree and the object's
    // parts can refer back to it.
    m_tables->loaded.push_back({nullptr, 0, &object, std::move(shared)});
    // A nested object brings its own schema; the outer one returns when its body is done.
    const int outerSchema = std::exchange(m_objectSchema, tag.schema);
    object.Serialize(*this);
    m_objectSchema = outerSchema;
}

LoadedObject<CObject> CArchive::ReadRecord(Acceptor accepts)
{
    const Tag tag = ReadTag();
    if (!tag.runtimeClass)
        return {ResolveReference(tag.objectIndex, accepts), nullptr};
    std::unique_ptr<CObject> object = tag.runtimeClass->CreateObject();
    // The unique pointer still owns the object here, so a failed load frees it.
    LoadBody(tag, *object, nullptr, accepts);
    CObject* const pointer = object.release();
    return {pointer, std::unique_ptr<CObject>(pointer)};
}

std::shared_ptr<CObject> CArchive::ReadSharedRecord(Acceptor accepts)
{
    const Tag tag = ReadTag();
    if (tag.runtimeClass) {
        std::shared_ptr<CObject> object = tag.runtimeClass->CreateObject();
        LoadBody(tag, *object, object, accepts);
        return object;
    }
    if (!ResolveReference(tag.objectIndex, accepts))
        return nullptr;
    // Empty when the object was first read by ReadRecord, which gave it a single owner; sharing it
    // as well would delete it twice.
    std::shared_ptr<CObject> shared = m_tables->loaded[tag.objectIndex].shared;
    if (!shared)
        Fail(Cause::BadIndex);
    return shared;
}

void CheckArchiveVersion(const CArchive& ar, int64_t stored, int highest)
{
    // Older and equal versions pass: with a highest of 5, a stored 5 is accepted and 6 throws.
    if (stored <= highest)
        return;
    const QString& path = ar.FilePath();
    throw CArchiveException(Cause::BadSchema, path.isEmpty() ? QString() : IDS_ARCHIVE_NEWER_FILE(path));
}

namespace {

// Innermost first, as unwinding meets them.
thread_local QStringList t_failedObjects;
// Used for comparison alone, as the object may be gone by then.
thread_local const CObject* t_lastFailedObject = nullptr;

} // namespace

// While storing, the object stays null and the guard does nothing. The exception count is noted so
// that a guard made during unwinding does not take the earlier exception for its own.
CLoadFailObjs::CLoadFailObjs(const CArchive& ar, const CObject& object)
    : m_object(ar.IsLoading() ? &object : nullptr), m_exceptionsAtStart(m_object ? std::uncaught_exceptions() : 0)
{
}

CLoadFailObjs::~CLoadFailObjs()
{
    // Each class level of an object has a guard of its own.
    if (!m_object || std::uncaught_exceptions() == m_exceptionsAtStart || m_object == t_lastFailedObject)
        return;
    t_lastFailedObject = m_object;
    // Inner guards are destroyed first, so prepending puts the outermost name at the front.
    if (const QString name = m_object->GetLoadFailName(); !name.isEmpty())
        t_failedObjects.prepend(name);
}

QString CLoadFailObjs::TakeFailedPath()
{
    // Reset so that a later failure of an object at the same address is recorded again.
    t_lastFailedObject = nullptr;
    return std::exchange(t_failedObjects, {}).join(u" / ");
}

} // namespace zanvo
