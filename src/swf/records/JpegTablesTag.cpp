/*
 * Carries a set of JPEG tables between a movie tag, memory and the project archive. Reading parses
 * the whole tag body into m_tables, which copying, comparing and both ways of storing then work
 * from.
 */
#include "swf/records/JpegTablesTag.h"

#include "platform/Archive.h"
#include "swf/Swf.h"
#include "swf/reader/SwfArchive.h"

namespace zanvo {

ZANVO_SERIAL_CLASS(CJPEGTables, 1);

namespace {

[[maybe_unused]] const bool kRegistered = RegisterTagClass<CJPEGTables>({TagCode::JPEGTables});

void SerializeBytes(CArchive& ar, QByteArray& bytes)
{
    ar.ByteArray(bytes);
}

} // namespace

bool CJPEGTables::ReadSwf(CSwfArchive& archive)
{
    QByteArray body;
    // A result of 0 from ReadTables fails the tag, just as a short read does.
    return archive.ReadBytes(body, archive.BytesLeft()) && m_tables.ReadTables(body) != 0;
}

void CJPEGTables::WriteSwf(CSwf& swf)
{
    // An empty set writes no tag at all, not even a header.
    if (IsEmpty())
        return;
    swf.BeginTag(TagCode::JPEGTables);
    swf.WriteBytes(WriteStream());
    swf.EndTag();
}

void CJPEGTables::CopyFrom(const CChild& other)
{
    if (const auto* tables = CopySource<CJPEGTables>(other)) {
        CTag::CopyFrom(other);
        m_tables = tables->m_tables;
    }
}

bool CJPEGTables::IsEqual(const CChild& other) const
{
    const auto* tables = dynamic_cast<const CJPEGTables*>(&other);
    return tables && tables->m_tables == m_tables;
}

void CJPEGTables::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        m_tables.Clear();
    CTag::Serialize(ar);
    ar.Version(1);
    for (QList<std::uint16_t>& table : m_tables.quant) {
        ar.Array(table, [&ar](std::uint16_t& entry) { ar.Word(entry); });
        // A table of any other length is emptied, so each one comes out either full or empty.
        if (table.size() != JpegTableSet::kQuantEntries)
            table.clear();
    }
    for (int n = 0; n < JpegTableSet::kTableCount; ++n) {
        SerializeBytes(ar, m_tables.dcBits[n]);
        SerializeBytes(ar, m_tables.dcValues[n]);
        SerializeBytes(ar, m_tables.acBits[n]);
        SerializeBytes(ar, m_tables.acValues[n]);
    }
}

} // namespace zanvo
