#pragma once

#include "swf/actions/ActionCode.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zanvo {

class CArchive;
class CSwfArchive;

// One action of an imported movie.
struct CActionRecord {
    ActionCode code = ActionCode::End;
    QByteArray payload;

    // The payload is the label in UTF-16 with its terminator, then the anchor flag.
    static CActionRecord ForFrameLabel(const QString& label, std::uint8_t namedAnchor);

    bool ReadSwf(CSwfArchive& archive);
    // Whether the import can turn the record into script.
    bool IsConvertible() const;
    bool operator==(const CActionRecord&) const = default;
};

// A list of actions without the End record. Copies share their storage.
// The import turns them back into statements (exchange/import/ActionConversion.h).
class CActionRecords : public QList<CActionRecord> {
public:
    using QList::QList;

    // Appends up to the End record; what was read before a failure stays.
    bool ReadSwf(CSwfArchive& archive);
    int CountConvertible() const;
    void Serialize(CArchive& ar);
};

} // namespace zanvo
