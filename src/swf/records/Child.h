#pragma once

#include "platform/Object.h"

#include <memory>

namespace zanvo {

// A record of the SWF model. It knows the record that contains it, from which it learns its stored form.
class CChild : public CObject {
public:
    explicit CChild(CChild* parent = nullptr) : m_parent(parent) {}
    // A copy has no parent yet, and assignment keeps the one there is.
    CChild(const CChild&) : CObject() {}
    CChild& operator=(const CChild&) { return *this; }

    CChild* GetParent() const { return m_parent; }
    void SetParent(CChild* parent) { m_parent = parent; }

    template <class T>
    T* FindAncestor() const
    {
        for (CChild* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
            if (auto* match = dynamic_cast<T*>(ancestor))
                return match;
        }
        return nullptr;
    }

    // A class that is not registered with ZANVO_SERIAL_CLASS must override this to be cloned.
    virtual std::unique_ptr<CChild> CreateEmpty(CChild* parent) const;
    virtual std::unique_ptr<CChild> Clone(CChild* parent) const;
    // Takes what it can use from a record of any class.
    virtual void CopyFrom(const CChild&) {}
    virtual bool IsEqual(const CChild&) const { return true; }
    bool IsDifferent(const CChild& other) const { return !IsEqual(other); }

    void Serialize(CArchive& ar) override;

protected:
    template <class T>
    static std::unique_ptr<CChild> CreateWithParent(CChild* parent)
    {
        auto record = std::make_unique<T>();
        record->SetParent(parent);
        return record;
    }

    // The other record as a T, unless it is not one or is this very record.
    template <class T>
    const T* CopySource(const CChild& other) const
    {
        return &other == this ? nullptr : dynamic_cast<const T*>(&other);
    }

private:
    CChild* m_parent = nullptr;
};

// Clone, keeping the static type.
template <class T>
std::unique_ptr<T> CloneRecord(const T& record, CChild* parent)
{
    return std::unique_ptr<T>(static_cast<T*>(record.Clone(parent).release()));
}

} // namespace zanvo
