#pragma once

#include "platform/Object.h"

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace zanvo {

static_assert(std::endian::native == std::endian::little, "archives copy numbers as they lie in memory");

// Ends a load or a store. Whoever started it reports Message(), unless the user cancelled.
class CArchiveException : public std::runtime_error {
public:
    enum class Cause { EndOfFile, BadData, BadClass, BadIndex, BadSchema, TooDeep, Cancelled };

    // Without a message the cause's standard text is used.
    explicit CArchiveException(Cause cause, const QString& message = {});

    Cause GetCause() const { return m_cause; }
    QString Message() const { return QString::fromUtf8(what()); }

private:
    Cause m_cause;
};

// The width of a bool in a file differs from record to record, so it has to be spelled out.
template <class T>
concept ArchiveNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

// An object record whose reader cannot know whether it is the first mention: `owned` is set only then.
template <class T>
struct LoadedObject {
    T* object = nullptr;
    std::unique_ptr<T> owned;
};

// The little-endian, unpadded stream of project files, undo states and the clipboard. It works in memory and
// either stores or loads. A failed read throws CArchiveException.
class CArchive {
public:
    static constexpr int kMaxDepth = 400;

    CArchive();                          // stores
    explicit CArchive(QByteArray bytes); // loads
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    ~CArchive();

    bool IsLoading() const { return m_isLoading; }
    bool IsStoring() const { return !m_isLoading; }
    const QByteArray& Data() const;
    qsizetype Position() const { return m_position; }
    qsizetype Size() const { return m_isLoading ? m_data.size() : m_position; }
    qsizetype BytesLeft() const { return Size() - Position(); }
    bool AtEnd() const { return BytesLeft() == 0; }

    // The file that the bytes come from or go to; empty for undo states, copies and the clipboard.
    const QString& FilePath() const { return m_filePath; }
    void SetFilePath(const QString& path) { m_filePath = path; }
    CObject* GetDocument() const { return m_document; }
    void SetDocument(CObject* document) { m_document = document; }
    // Names the class at every object instead of referring to its first mention, so that the bytes of an object do
    // not depend on what came before it. Any archive reads either form.
    void SetNamingEveryClass(bool naming) { m_namingEveryClass = naming; }
    // What the records of one archive tell each other: one value-initialised T per archive.
    template <class T>
    T& State()
    {
        std::shared_ptr<void>& slot = m_states[typeid(T)];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Both directions at once. The name gives the stored width; the field is any number, enum or bool.
    template <class T>
    void Byte(T& field)
    {
        Exchange<uint8_t>(field);
    }
    template <class T>
    void Word(T& field)
    {
        Exchange<uint16_t>(field);
    }
    template <class T>
    void Short(T& field)
    {
        Exchange<int16_t>(field);
    }
    template <class T>
    void Dword(T& field)
    {
        Exchange<uint32_t>(field);
    }
    template <class T>
    void Int(T& field)
    {
        Exchange<int32_t>(field);
    }
    template <class T>
    void Qword(T& field)
    {
        Exchange<uint64_t>(field);
    }
    template <class T>
    void Float(T& field)
    {
        Exchange<float>(field);
    }
    template <class T>
    void Double(T& field)
    {
        Exchange<double>(field);
    }
    void String(QString& field);
    void ByteArray(QByteArray& field);
    void TextBlock(QString& field, bool mayCompress = true);
    // A class's version byte: stores `current`, or loads and checks one. Answers the version in the stream.
    int Version(int current);
    // A count, then `exchange(item)` for each item.
    template <class Container, class Function>
    void Array(Container& items, Function exchange)
    {
        if (IsStoring()) {
            WriteCount(qsizetype(items.size()));
            for (auto& item : items)
                exchange(item);
            return;
        }
        items.clear();
        for (int left = ReadCount(); left > 0; --left)
            exchange(items.emplace_back());
    }
    template <class T>
    void Object(std::unique_ptr<T>& field)
    {
        if (IsStoring())
            WriteObject(field.get());
        else
            field = ReadObject<T>();
    }
    template <class T>
    void Object(std::shared_ptr<T>& field)
    {
        if (IsStoring())
            WriteObject(field.get());
        else
            field = ReadSharedObject<T>();
    }

    void WriteByte(uint8_t value) { *this << value; }
    void WriteWord(uint16_t value) { *this << value; }
    void WriteDword(uint32_t value) { *this << value; }
    void WriteInt(int32_t value) { *this << value; }
    void WriteQword(uint64_t value) { *this << value; }
    void WriteFloat(float value) { *this << value; }
    void WriteDouble(double value) { *this << value; }
    void WriteString(QStringView text);
    void WriteCount(qsizetype count);
    void WriteByteArray(QByteArrayView bytes); // with a count in front
    void WriteTextBlock(QStringView text, bool mayCompress = true);
    void Write(const void* data, qsizetype size)
    {
        if (size <= 0)
            return;
        if (m_data.size() - m_position < size)
            MakeRoom(size);
        std::memcpy(m_data.data() + m_position, data, size_t(size));
        m_position += size;
    }
    void Write(QByteArrayView bytes) { Write(bytes.data(), bytes.size()); }

    uint8_t ReadByte() { return ReadNumber<uint8_t>(); }
    uint16_t ReadWord() { return ReadNumber<uint16_t>(); }
    int16_t ReadShort() { return ReadNumber<int16_t>(); }
    uint32_t ReadDword() { return ReadNumber<uint32_t>(); }
    int32_t ReadInt() { return ReadNumber<int32_t>(); }
    uint64_t ReadQword() { return ReadNumber<uint64_t>(); }
    float ReadFloat() { return ReadNumber<float>(); }
    double ReadDouble() { return ReadNumber<double>(); }
    QString ReadString();
    // Refuses a count whose items, of at least `itemSize` bytes each, cannot all lie in the bytes left.
    int ReadCount(qsizetype itemSize = 1);
    // The same check for a count that the caller has read in another form.
    int CheckCount(int64_t count, qsizetype itemSize = 1) const;
    QByteArray ReadByteArray();
    QString ReadTextBlock();
    void Read(void* data, qsizetype size);
    QByteArray Read(qsizetype size) { return QByteArray(Take(size), size); }
    void Skip(qsizetype size) { Take(size); }

    template <ArchiveNumber T>
    CArchive& operator<<(T value)
    {
        Write(&value, sizeof value);
        return *this;
    }
    template <ArchiveNumber T>
    CArchive& operator>>(T& value)
    {
        value = ReadNumber<T>();
        return *this;
    }
    CArchive& operator<<(const QString& text);
    CArchive& operator>>(QString& text);

    // Null, a reference to an object already in the archive, or the object's class and its Serialize.
    void WriteObject(const CObject* object);
    // For an object with one owner: a reference to an earlier object is an error.
    template <class T = CObject>
    std::unique_ptr<T> ReadObject()
    {
        LoadedObject<T> loaded = ReadObjectOrReference<T>();
        if (loaded.object && !loaded.owned)
            Fail(CArchiveException::Cause::BadIndex);
        return std::move(loaded.owned);
    }
    // Every mention of one object answers the same pointer.
    template <class T = CObject>
    std::shared_ptr<T> ReadSharedObject()
    {
        return std::dynamic_pointer_cast<T>(ReadSharedRecord(&Accepts<T>));
    }
    template <class T = CObject>
    LoadedObject<T> ReadObjectOrReference()
    {
        LoadedObject<CObject> loaded = ReadRecord(&Accepts<T>);
        return {dynamic_cast<T*>(loaded.object), std::unique_ptr<T>(dynamic_cast<T*>(loaded.owned.release()))};
    }
    // Enters an object that is serialised directly, so that later records can refer to it.
    void MapObject(const CObject* object);
    // A class record alone. Reading answers null for a null record.
    void WriteClass(const CRuntimeClass& runtimeClass);
    // The schema stored with the class of the object whose record is being read; -1 outside a record.
    int GetObjectSchema() const { return m_objectSchema; }

    // Counts one level of a recursion that does not go through object records.
    class Nesting {
    public:
        explicit Nesting(CArchive& ar);
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        ~Nesting() { --m_archive.m_depth; }

    private:
        CArchive& m_archive;
    };

    [[noreturn]] static void Fail(CArchiveException::Cause cause = CArchiveException::Cause::BadData);

private:
    struct Tables;
    struct Tag;
    using Acceptor = bool (*)(const CObject*);

    template <class T>
    static bool Accepts(const CObject* object)
    {
        return dynamic_cast<const T*>(object) != nullptr;
    }
    template <class Stored, class T>
    void Exchange(T& field)
    {
        if (m_isLoading)
            field = static_cast<T>(ReadNumber<Stored>());
        else
            *this << static_cast<Stored>(field);
    }
    template <class T>
    T ReadNumber()
    {
        T value;
        std::memcpy(&value, Take(sizeof value), sizeof value);
        return value;
    }
    const char* Take(qsizetype size)
    {
        if (size < 0 || size > m_data.size() - m_position)
            Fail(CArchiveException::Cause::EndOfFile);
        m_position += size;
        return m_data.constData() + m_position - size;
    }

    void MakeRoom(qsizetype size);
    void WriteIndex(uint32_t index, bool isClass);
    Tag ReadTag();
    Tag ReadNewClass();
    CObject* ResolveReference(uint32_t index, Acceptor accepts) const;
    void LoadBody(const Tag& tag, CObject& object, std::shared_ptr<CObject> shared, Acceptor accepts);
    LoadedObject<CObject> ReadRecord(Acceptor accepts);
    std::shared_ptr<CObject> ReadSharedRecord(Acceptor accepts);

    // While storing, the bytes up to the position are written and those after it are room for more, cut off when
    // the data is asked for: a write is then a copy, and the array grows by doubling.
    mutable QByteArray m_data;
    qsizetype m_position = 0;
    bool m_isLoading = false;
    bool m_namingEveryClass = false;
    int m_depth = 0;
    int m_objectSchema = -1;
    QString m_filePath;
    CObject* m_document = nullptr;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_states;
    std::unique_ptr<Tables> m_tables;
};

// Throws BadSchema, with a message that names the file, for a record written by a newer program.
void CheckArchiveVersion(const CArchive& ar, int64_t stored, int highest);

// Stands around the loading of an object, so that a failure can say which object it was.
class CLoadFailObjs {
public:
    CLoadFailObjs(const CArchive& ar, const CObject& object);
    CLoadFailObjs(const CLoadFailObjs&) = delete;
    CLoadFailObjs& operator=(const CLoadFailObjs&) = delete;
    ~CLoadFailObjs();

    // The objects that the last failure on this thread passed through, outermost first. Forgets them.
    static QString TakeFailedPath();

private:
    const CObject* m_object = nullptr;
    int m_exceptionsAtStart = 0;
};

} // namespace zanvo
