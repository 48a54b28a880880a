#pragma once

#include "model/storage/ObjectStorage.h"
#include "statements/ActionObj.h"

namespace zanvo {

struct ChangeReport;

// The versions of a record from which its expressions no longer need each conversion of old script.
struct Conversions {
    int operatorsBelow = 0;
    int syntaxBelow = 0;
};

// One class's part of a stored statement or event, from its version byte on.
class StatementRecord {
public:
    StatementRecord(CArchive& ar, const CZanvoObj& object, int schema)
        : m_ar(ar), m_guard(ar, object), m_version(ar.Version(schema))
    {
    }

    int GetVersion() const { return m_version; }
    bool Has(int first, int last = std::numeric_limits<int>::max()) const
    {
        return m_version >= first && m_version <= last;
    }
    // A text that is stored from version `first` on.
    void Text(QString& text, int first, Conversions conversions = {}) const;
    void Flag(bool& flag, int first) const;
    void Value(StatementValue& value) const;
    void Convert(QString& text, Conversions conversions) const;
    // Null outside a movie.
    ChangeReport* GetChangeReport() const;

private:
    CArchive& m_ar;
    CLoadFailObjs m_guard;
    int m_version;
};

// The part of the class T itself, whose version is the schema that T is registered with.
template <class T>
StatementRecord RecordOf(CArchive& ar, const T& object)
{
    return StatementRecord(ar, object, CRuntimeClass::Of<T>()->schema);
}

} // namespace zanvo
