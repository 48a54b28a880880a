#pragma once

#include "player/script/NativeFunction.h"

namespace zanvo {

// The elements of an array.
class CArrayData : public CNativeData {
public:
    // An array grows no further; a higher index is an ordinary property name.
    static constexpr int kMaxCount = 1 << 20;

    explicit CArrayData(ScriptEngine& engine) : m_engine(engine) {}

    QByteArray GetTextForm(ScriptEngine&) const override { return Join(","); }
    std::optional<ScriptValue> GetMember(const QString& name) const override;
    bool SetMember(const QString& name, const ScriptValue& value) override;
    bool DeleteMember(const QString& name) override;
    std::vector<QByteArray> MemberNames() const override;

    int Count() const { return int(elements.size()); }
    void Insert(int position, std::span<const ScriptValue> values);
    QByteArray Join(const QByteArray& separator) const;

    std::vector<ScriptValue> elements;

private:
    ScriptEngine& m_engine;
};

// Every array carries the Array methods as properties of its own.
void InstallArrayMethods(ScriptEngine& engine, SObjectInstance& object);
SObjectInstance& NewArrayObject(ScriptEngine& engine, PlacedObject* clip, std::span<const ScriptValue> elements = {});

} // namespace zanvo
