#pragma once

#include "platform/Archive.h"
#include "swf/records/Child.h"

#include <algorithm>
#include <vector>

namespace zanvo {

// The records that another record owns, in order.
template <class T>
using RecordList = std::vector<std::unique_ptr<T>>;

template <class T>
RecordList<T> CloneRecords(const RecordList<T>& records, CChild* parent)
{
    RecordList<T> clones;
    clones.reserve(records.size());
    for (const auto& record : records)
        clones.push_back(CloneRecord(*record, parent));
    return clones;
}

template <class T>
bool AreRecordsEqual(const RecordList<T>& first, const RecordList<T>& second)
{
    return std::ranges::equal(first, second, [](const auto& a, const auto& b) { return a->IsEqual(*b); });
}

// A count, then each record as an object. A null record is an error.
template <class T>
void SerializeRecords(CArchive& ar, RecordList<T>& records, CChild* parent)
{
    ar.Array(records, [&](std::unique_ptr<T>& record) {
        ar.Object(record);
        if (!record)
            CArchive::Fail();
        record->SetParent(parent);
    });
}

} // namespace zanvo
