#pragma once

#include "codecs/JpegTables.h"
#include "swf/records/Tag.h"

namespace zanvo {

// The JPEGTables tag: the tables that the DefineBits tags of a movie share.
class CJPEGTables : public CTag {
public:
    CJPEGTables() : CTag(TagCode::JPEGTables) {}

    JpegTableSet& GetTables() { return m_tables; }
    const JpegTableSet& GetTables() const { return m_tables; }
    bool IsEmpty() const { return m_tables.IsEmpty(); }
    // The tables as a stream of their own, which goes in front of each DefineBits image.
    QByteArray WriteStream() const { return m_tables.WriteStream(); }

    bool ReadSwf(CSwfArchive& archive) override;
    void WriteSwf(CSwf& swf) override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    JpegTableSet m_tables;
};

} // namespace zanvo
