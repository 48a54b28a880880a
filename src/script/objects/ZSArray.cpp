/*
 * Stores array elements as ordinary properties under one spelling of their index, and holds the
 * length twice: as a count to compare with and as the property "length". Writes and deletions
 * first settle the name, then move both. Printing is bounded against cycles and shared elements.
 */
#include "script/objects/ZSArray.h"

#include "platform/NumberText.h"
#include "script/objects/ZSGlobal.h"

#include <QScopedValueRollback>

#include <limits>

namespace zanvo {

namespace {

// Arrays that share their elements can describe a text far larger than memory.
constexpr int kMaxPrintedDepth = 32;
constexpr qsizetype kMaxPrintedLength = 1 << 18;

// The whole name has to be a number as strtoll reads it with base 0, so "0x10" and "16" are the
// same index. The largest int is refused because a length of index + 1 would overflow.
std::optional<int> IndexOf(const QString& name)
{
    if (name.isEmpty())
        return 0;
    const QByteArray bytes = name.toLatin1();
    char* end = nullptr;
    const long long index = std::strtoll(bytes.constData(), &end, 0);
    if (end != bytes.constEnd() || index < std::numeric_limits<int>::min() || index >= std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(index);
}

QString ElementName(const QString& name)
{
    const std::optional<int> index = IndexOf(name);
    return index ? IntToString(*index) : name;
}

} // namespace

void CZSArray::Initialize()
{
    if (const CZSGlobal* global = GetOwningGlobal())
        SetClass(global->GetArrayClass());
    InstallBuiltins();
}

void CZSArray::InstallBuiltins()
{
    // Has to exist before elements are stored, since SetLength only updates a "length" that is
    // already there.
    SetProperty("length", 0);
    CZSObject::InstallBuiltins();
}

QString CZSArray::ToString()
{
    static thread_local int depth = 0;
    // The flag stops an array that contains itself, the depth a long chain of different arrays.
    if (m_isBeingPrinted || depth >= kMaxPrintedDepth)
        return "[...]";
    const QScopedValueRollback printing(m_isBeingPrinted, true);
    const QScopedValueRollback nesting(depth, depth + 1);

    QStringList names;
    ListPropertyNames(names);
    QStringList texts;
    qsizetype length = 0;
    for (const QString& name : names) {
        if (length > kMaxPrintedLength) {
            texts.append("...");
            break;
        }
        texts.append(Get(name).ToString());
        length += texts.last().size() + 1;
    }
    return u'[' + texts.join(u',') + u']';
}

bool CZSArray::GetProperty(const QString& name, CZSValue& value, bool ownOnly)
{
    return CZSObjectBase::GetProperty(ElementName(name), value, ownOnly);
}

// The length follows an index even where the store itself does not happen (a missing element with onlyIfExists).
bool CZSArray::SetProperty(const QString& name, const CZSValue& value, bool onlyIfExists)
{
    const QString element = ElementName(name);
    // An empty optional compares less than any number, so a name that is no index never changes
    // the length. Index 5 in an array of length 2 makes it 6.
    if (const std::optional<int> index = IndexOf(element); index >= m_length)
        SetLength(*index + 1);
    return CZSObjectBase::SetProperty(element, value, onlyIfExists);
}

void CZSArray::DeleteElement(const QString& name)
{
    const QString element = ElementName(NormalizeName(name));
    const std::optional<int> index = IndexOf(element);
    DeleteProperty(element);
    // Deleting past the end would otherwise lengthen the array to the index deleted.
    if (!index || *index >= m_length)
        return;
    bool hasHigher = false;
    bool hasElement = false;
    for (const QString& remaining : GetAllPropertyNames()) {
        if (const std::optional<int> other = IndexOf(remaining)) {
            hasHigher = hasHigher || *other > *index;
            hasElement = hasElement || *other >= 0;
        }
    }
    // With elements 0 and 5, deleting 5 sets the length to 5, while deleting 0 leaves it at 6.
    if (!hasHigher)
        SetLength(hasElement ? *index : 0);
}

void CZSArray::RemoveAllProperties()
{
    CZSObject::RemoveAllProperties();
    m_length = 0;
}

void CZSArray::SetLength(int length)
{
    m_length = length;
    CZSObjectBase::SetProperty("length", length, true);
}

} // namespace zanvo
