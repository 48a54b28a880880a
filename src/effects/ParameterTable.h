#pragma once

#include "effects/AnimatedValue.h"
#include "platform/Archive.h"

#include <QString>

#include <variant>
#include <vector>

namespace zanvo {

class CZSValue;

// One field of an effect or of a page, under its key.
struct EffectParameter {
    QString key;
    std::variant<double*, int*, bool*, ColorRef*> field;
    // Expressions can read it by its key, and it can be given an expression itself.
    bool published = true;

    double Get() const;
    // Flags and colours are whole numbers.
    CZSValue GetScriptValue() const;
    void SetScriptValue(const CZSValue& value) const;
};

// The fields that an effect or a page lists. Publishing, reading back, comparing and the exchange with pages all run
// over it. It points into what filled it, so it is made for one use.
class ParameterTable {
public:
    template <class Owner>
    static ParameterTable Of(Owner& owner)
    {
        ParameterTable table;
        owner.ListParameters(table);
        return table;
    }

    template <class Field>
    void Add(QStringView key, Field& field)
    {
        m_parameters.push_back({key.toString(), &field});
    }
    // A field that expressions do not see.
    template <class Field>
    void AddUnpublished(QStringView key, Field& field)
    {
        m_parameters.push_back({key.toString(), &field, false});
    }
    // For the stem "scale": _scalestart, _scalemid, _scaleend and _hasscalemid.
    void AddAnimated(QStringView stem, AnimatedValue& value, QStringView middle = u"mid", QStringView prefix = u"_");

    auto begin() const { return m_parameters.begin(); }
    auto end() const { return m_parameters.end(); }
    bool IsEmpty() const { return m_parameters.empty(); }
    size_t Count() const { return m_parameters.size(); }
    // Puts the fields of `other` in before the field at `position`.
    void Insert(size_t position, const ParameterTable& other);
    const EffectParameter* Find(QStringView key) const;
    // Empty for a field that is not listed or not published.
    QString GetKeyOf(const void* field) const;
    // Takes the value of every key that both tables have. True when that changed a field.
    bool CopyFrom(const ParameterTable& source) const;
    bool HasSameValues(const ParameterTable& other) const;

private:
    std::vector<EffectParameter> m_parameters;
};

// Stores or loads the fields in order: doubles as such, everything else in 32 bits.
template <class... Fields>
void SerializeFields(CArchive& ar, Fields&... fields)
{
    const auto serialize = [&ar]<class Field>(Field& field) {
        if constexpr (std::is_floating_point_v<Field>)
            ar.Double(field);
        else
            ar.Int(field);
    };
    (serialize(fields), ...);
}

// Old records hold whole numbers where the fields are doubles now.
template <class... Fields>
void SerializeInts(CArchive& ar, Fields&... fields)
{
    (ar.Int(fields), ...);
}

} // namespace zanvo
