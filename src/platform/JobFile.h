#pragma once

#include "platform/Archive.h"

#include <QString>

#include <cstdint>
#include <span>
#include <variant>

namespace zanvo {

// The job file in which the program hands an export to the producer library: a flat stream of keys, each followed
// by a value whose type the key fixes. Sections open with "StartSection" and close with "EndSection"; the stream
// carries no lengths, so an unknown key is taken alone. The program writes it, the library reads it.
inline constexpr QStringView kJobStartSection = u"StartSection";
inline constexpr QStringView kJobEndSection = u"EndSection";
inline constexpr QStringView kJobVersion = u"Version";

// Keys match whatever their letter case.
bool IsJobKey(QStringView read, QStringView key);

// One keyed value of a section and the member it is kept in. Colours and FOURCCs are unsigned, ints signed.
template <class Owner>
struct JobKey {
    using Field = std::variant<int Owner::*, uint32_t Owner::*, float Owner::*, double Owner::*, QString Owner::*>;

    QStringView key;
    Field field;
};

template <class Owner>
const JobKey<Owner>* FindJobKey(std::span<const JobKey<Owner>> keys, QStringView key)
{
    for (const JobKey<Owner>& entry : keys) {
        if (IsJobKey(key, entry.key))
            return &entry;
    }
    return nullptr;
}

template <class Owner>
void ReadJobValue(CArchive& ar, Owner& owner, const JobKey<Owner>& entry)
{
    std::visit([&](auto member) { ar >> owner.*member; }, entry.field);
}

void WriteJobKey(CArchive& ar, QStringView key);

template <class Value>
void WriteJobValue(CArchive& ar, QStringView key, const Value& value)
{
    WriteJobKey(ar, key);
    ar << value;
}

template <class Owner>
void WriteJobValues(CArchive& ar, const Owner& owner, std::span<const JobKey<Owner>> keys)
{
    for (const JobKey<Owner>& entry : keys)
        std::visit([&](auto member) { WriteJobValue(ar, entry.key, owner.*member); }, entry.field);
}

// Reads the keys of one section up to its "EndSection", skipping "StartSection" and dropping the version.
// `onKey(key)` reads the value of a key it knows and nothing for one it does not. Data that ends first throws.
template <class Handler>
void ReadJobSection(CArchive& ar, Handler&& onKey)
{
    for (;;) {
        const QString key = ar.ReadString();
        if (IsJobKey(key, kJobEndSection))
            return;
        if (IsJobKey(key, kJobStartSection))
            continue;
        if (IsJobKey(key, kJobVersion)) {
            ar.ReadInt();
            continue;
        }
        onKey(key);
    }
}

// The bytes that a section takes at least, for checking the counts of child sections against the data left: its
// "EndSection" as a narrow string.
inline constexpr qsizetype kMinJobSectionSize = 1 + 10;

// Reads a count of child sections and refuses one that the data left cannot hold. Zero or less reads none.
int ReadJobSectionCount(CArchive& ar, qsizetype minSectionSize = kMinJobSectionSize);

} // namespace zanvo
