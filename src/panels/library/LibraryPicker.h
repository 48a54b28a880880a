#pragma once

#include "model/ZanvoObj.h"
#include "panels/library/LibraryEditing.h"
#include "stage/workspace/Observers.h"

#include <QAbstractScrollArea>

namespace zanvo {

class CColor;
class CFillStyle;

// The items of one kind in the active movie's library, as a grid of pictures or as a list with names.
class LibraryPicker : public QAbstractScrollArea, public ObjectPropertiesEditor, private ActiveMovieObserver {
    Q_OBJECT

public:
    enum class Kind { None, Colors, Gradients, Images, Sounds, Videos, Fonts };

    explicit LibraryPicker(QWidget* parent = nullptr);
    ~LibraryPicker() override;

    static void InvalidateAll();

    void SetSource(Kind kind, QSize cell, bool listMode = false);
    void SetEditsOnDoubleClick(bool edits) { m_editsOnDoubleClick = edits; }
    std::vector<CZanvoObj*> Items() const;
    // In the viewport.
    QRect CellRect(int index) const;

    // Null once the item has left the library.
    CZanvoObj* GetSelectedItem() const;
    // Each takes the first item that fits, or clears the selection, and answers whether one did.
    bool SelectItem(CZanvoObj* item);
    bool SelectWhere(const std::function<bool(const CZanvoObj&)>& fits);
    bool SelectByName(const QString& name);
    bool SelectColour(const CColor& color);
    bool SelectByFill(const CFillStyle* fill);
    bool SelectForObject(const CZanvoObj* object);

    // The selected item, by the kind of picker.
    CGradientObj* GetSelectedGradientObj() const override;
    CSolidColorObj* GetSelectedSolidColorObj() const override;
    CLibFontObj* GetSelectedLibFontObj() const override;
    CSmartHandle<CMediaCore> GetSelectedMediaCore() const override;
    CSmartHandle<CBitsJPEG> GetSelectedBitsJPEG() const override;
    // The new colour shows at once.
    bool AddColorToLibrary(const CColor& color) override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void Picked(CZanvoObj& item);
    // Null when the pointer is over no item any more.
    void Hovered(CZanvoObj* item);
    void MenuRequested(CZanvoObj& item, QPoint screenPoint);

protected:
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent*) override { Refresh(); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override { mouseMoveEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Refresh();
    int ColumnCount() const;
    CZanvoObj* ItemAt(QPoint point) const;
    void SetHotItem(CZanvoObj* item);
    void PaintItem(QPainter& painter, const CZanvoObj& item, const QRect& cell) const;

    void OnChildrenChanged(CZanvoObj& parent) override;
    void OnBatchEnded() override { Refresh(); }

    Kind m_kind = Kind::None;
    QSize m_cell{12, 12};
    bool m_listMode = false;
    bool m_editsOnDoubleClick = true;
    // By id, which outlasts an undo.
    UObjectId m_selected{true};
    WeakPtr<CZanvoObj> m_hot;
};

} // namespace zanvo
