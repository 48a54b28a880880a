/*
 * Writes a script value as one byte for its kind followed by a payload whose shape depends on that
 * kind, and reads it back from the same layout. Serialize and Deserialize treat the plain kinds
 * themselves and pass objects to WriteObject and ReadObject, which call back into them for the
 * property values. The two directions have to change together, since the payload carries no length
 * that a reader could skip by.
 */
#include "platform/Archive.h"
#include "script/objects/ZSObject.h"

namespace zanvo {

namespace {

void WriteObject(CArchive& archive, const ScriptObjectHandle& object)
{
    // A null object ends after this byte, so an object held in a property takes two bytes in all:
    // its kind, 0x10, and a 0.
    archive.WriteByte(object != nullptr);
    if (!object)
        return;
    QStringList names;
    object->ListPropertyNames(names);
    archive.WriteInt(static_cast<int>(names.size()));
    for (const QString& name : names) {
        archive << name;
        const CZSValue value = object->Get(name, true);
        (value.IsObject() ? CZSValue::Null : value).Serialize(archive);
    }
}

ScriptObjectHandle ReadObject(CArchive& archive)
{
    if (!archive.ReadByte())
        return nullptr;
    // WriteObject puts null in place of inner objects, but data read here can still nest, because
    // Deserialize comes back to this function for a value of kind Object.
    const CArchive::Nesting nesting(archive);
    const auto object = MakeScriptObject<CZSObject>();
    for (int left = archive.CheckCount(archive.ReadInt()); left > 0; --left) {
        const QString name = archive.ReadString();
        CZSValue value;
        value.Deserialize(archive);
        object->SetProperty(name, value);
    }
    return object;
}

} // namespace

void CZSValue::Serialize(CArchive& archive) const
{
    archive.WriteByte(static_cast<std::uint8_t>(GetKind()));
    switch (GetKind()) {
    case Kind::Undefined: break;
    case Kind::String: archive << ToString(); break;
    case Kind::Number: archive.WriteDouble(ToNumber()); break;
    case Kind::Integer: archive.WriteInt(ToInt()); break;
    case Kind::Boolean: archive.WriteByte(ToBool()); break;
    case Kind::Object: WriteObject(archive, ToObject()); break;
    }
}

void CZSValue::Deserialize(CArchive& archive)
{
    switch (static_cast<Kind>(archive.ReadByte())) {
    case Kind::Undefined: *this = {}; break;
    case Kind::String: *this = archive.ReadString(); break;
    case Kind::Number: *this = archive.ReadDouble(); break;
    case Kind::Integer: *this = archive.ReadInt(); break;
    case Kind::Boolean: *this = archive.ReadByte() != 0; break;
    case Kind::Object: *this = ReadObject(archive); break;
    default: CArchive::Fail();
    }
}

} // namespace zanvo
