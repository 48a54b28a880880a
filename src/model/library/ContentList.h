#pragma once

#include "model/ZanvoObj.h"

#include <QMultiHash>

namespace zanvo {

// The library of a movie: symbols and content items, found by name.
class CContentList : public CZanvoObj {
public:
    using CZanvoObj::CZanvoObj;

    bool IsContentList() const override { return true; }
    QString GetDisplayName() const override;
    void Serialize(CArchive& ar) override;

    // LibraryKind::None finds an item of any kind.
    CZanvoObj* FindItem(const QString& name, LibraryKind kind = LibraryKind::None) const;
    // The wanted name, or the first of "Copy of ...", "Copy 2 of ..." that no other item of the kind has.
    QString MakeChildName(const CZanvoObj& item, const QString& wanted) const override;

protected:
    bool AcceptsChild(const CZanvoObj& child) const override { return child.GetLibraryKind() != LibraryKind::None; }
    bool NamesChildren() const override { return true; }
    void OnChildrenReplaced() override;
    void OnChildInserted(CZanvoObj& item) override;
    void OnChildRemoved(CZanvoObj& item) override;
    void OnChildRenamed(CZanvoObj& item, const QString& oldName) override;

private:
    // Every linked instance looks its symbol up whenever it is measured or drawn.
    QMultiHash<QString, CZanvoObj*> m_itemsByName;
};

} // namespace zanvo
