#pragma once

#include "framework/look/Icons.h"

#include <QStyledItemDelegate>

namespace zanvo {

constexpr int kTreeObjectRole = Qt::UserRole;
// The first role that a tree of its own may use.
constexpr int kTreeFirstFreeRole = Qt::UserRole + 1;
constexpr int kTreeIconWidth = kIconSize + 2;

// Gives every row of a tree room for its icon, with or without one.
class TreeItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        return {size.width(), std::max(size.height(), kTreeIconWidth)};
    }
};

} // namespace zanvo
