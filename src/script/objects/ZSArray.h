#pragma once

#include "script/objects/ZSObject.h"

namespace zanvo {

// An array: properties named by index, and a "length" that follows them.
class CZSArray : public CZSObject {
public:
    using CZSObject::CZSObject;

    void Initialize() override;
    void InstallBuiltins() override;
    bool IsArray() const override { return true; }
    QString GetClassName() const override { return "CZSArray"; }
    QString ToString() override;

    // Own properties only.
    bool GetProperty(const QString& name, CZSValue& value, bool ownOnly = false) override;
    bool SetProperty(const QString& name, const CZSValue& value, bool onlyIfExists = false) override;
    void DeleteElement(const QString& name);
    void RemoveAllProperties() override;
    int GetLength() const { return m_length; }

private:
    void SetLength(int length);

    int m_length = 0;
    bool m_isBeingPrinted = false;
};

} // namespace zanvo
