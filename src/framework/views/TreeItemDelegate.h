#pragma once

#include "framework/look/Icons.h"

#include <QStyledItemDelegate>
#include <QWidget>

namespace zanvo {

constexpr int kTreeObjectRole = Qt::UserRole;
constexpr int kTreeStateIconRole = Qt::UserRole + 1;
constexpr int kTreeIconWidth = kIconSize + 2;

// Draws a tree item's state icon to the left of the rest.
class TreeItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static int StateIconWidth(const QModelIndex& index)
    {
        return index.data(kTreeStateIconRole).isValid() ? kTreeIconWidth : 0;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (StateIconWidth(index) > 0)
            option.widget->style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, option.widget);
        QStyledItemDelegate::paint(painter, WithoutStateIcon(option, index), index);
        const QRect iconRect(option.rect.topLeft(), QSize(kIconSize, option.rect.height()));
        index.data(kTreeStateIconRole).value<QIcon>().paint(painter, iconRect);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        return {size.width() + StateIconWidth(index), std::max(size.height(), kTreeIconWidth)};
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override
    {
        QStyledItemDelegate::updateEditorGeometry(editor, WithoutStateIcon(option, index), index);
    }

private:
    static QStyleOptionViewItem WithoutStateIcon(QStyleOptionViewItem option, const QModelIndex& index)
    {
        option.rect.adjust(StateIconWidth(index), 0, 0, 0);
        return option;
    }
};

} // namespace zanvo
