#pragma once

#include "swf/records/Tag.h"

namespace zanvo {

// An asset that is taken from another movie. Of a tag that lists several it keeps the last.
class CImportAssetTag : public CCharacter {
public:
    QString GetLinkageUrl() const override { return m_url; }
    void SetLinkageUrl(const QString& url) override { m_url = url; }
    QString GetLinkageImportName() const override { return m_importName; }
    void SetLinkageImportName(const QString& name) override { m_importName = name; }

    bool ReadSwf(CSwfArchive& archive) override;
    void WriteSwf(CSwf& swf) override;
    void CopyFrom(const CChild& other) override;
    bool IsEqual(const CChild& other) const override;
    void Serialize(CArchive& ar) override;

private:
    QString m_url;
    QString m_importName;
};

} // namespace zanvo
