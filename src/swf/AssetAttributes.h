#pragma once

#include <QString>

namespace zanvo {

class CSwf;

// How an asset is exported for scripts and imported from another movie.
struct Linkage {
    bool exported = false;
    QString identifier;
    int exportFrame = 1;
    QString className;
    bool imported = false;
    QString url;
    QString importName;

    bool operator==(const Linkage&) const = default;
};

// The linkage attributes shared by document objects and SWF characters.
class CHasAssetAttributes {
public:
    virtual ~CHasAssetAttributes() = default;

    virtual bool SupportsLinkage() const { return true; }
    virtual bool HasFixedLinkage() const { return false; }

    virtual bool GetLinkageExport() const { return m_linkage.exported; }
    virtual void SetLinkageExport(bool exported) { m_linkage.exported = exported; }
    virtual QString GetLinkageIdentifier() const { return m_linkage.identifier; }
    virtual void SetLinkageIdentifier(const QString& identifier) { m_linkage.identifier = identifier; }
    virtual int GetLinkageExportFrame() const { return m_linkage.exportFrame; }
    virtual void SetLinkageExportFrame(int frame) { m_linkage.exportFrame = frame; }
    virtual QString GetLinkageClassName() const { return m_linkage.className; }
    virtual void SetLinkageClassName(const QString& name) { m_linkage.className = name; }
    virtual bool GetLinkageImport() const { return m_linkage.imported; }
    virtual void SetLinkageImport(bool imported) { m_linkage.imported = imported; }
    virtual QString GetLinkageUrl() const { return m_linkage.url; }
    virtual void SetLinkageUrl(const QString& url) { m_linkage.url = url; }
    virtual QString GetLinkageImportName() const { return m_linkage.importName; }
    virtual void SetLinkageImportName(const QString& name) { m_linkage.importName = name; }

    // Writes the asset's definition; false when it has none.
    virtual bool WriteSwfAsset(CSwf&) { return false; }

    // Marked as imported, and both the movie and the name in it are known.
    bool IsImportedAsset() const
    {
        return GetLinkageImport() && !GetLinkageUrl().isEmpty() && !GetLinkageImportName().isEmpty();
    }

    bool IsExportedAsset() const
    {
        return SupportsLinkage() && GetLinkageExport() && !GetLinkageIdentifier().isEmpty();
    }

    // Through the getters and setters, which some objects forward elsewhere.
    Linkage GetLinkage() const
    {
        return {GetLinkageExport(), GetLinkageIdentifier(), GetLinkageExportFrame(), GetLinkageClassName(),
                GetLinkageImport(), GetLinkageUrl(),        GetLinkageImportName()};
    }
    void SetLinkage(const Linkage& linkage)
    {
        SetLinkageExport(linkage.exported);
        SetLinkageIdentifier(linkage.identifier);
        SetLinkageExportFrame(linkage.exportFrame);
        SetLinkageClassName(linkage.className);
        SetLinkageImport(linkage.imported);
        SetLinkageUrl(linkage.url);
        SetLinkageImportName(linkage.importName);
    }

protected:
    Linkage m_linkage;
};

} // namespace zanvo
