/*
 * Shows the library items of one kind in the active movie as a scrolling grid of previews, or as a
 * list with names, and lets the user select, pick and edit them. No list of items is kept:
 * painting, hit testing and selection read the library anew, and cell positions follow from an
 * item's index in that reading. The selection is held as an object id, and the various ways of
 * selecting go through SelectWhere. When the items, their kind or the layout change, Refresh must
 * run so that the scroll range fits again.
 */
#include "panels/library/LibraryPicker.h"

#include "images/BitsCore.h"
#include "images/ImageObj.h"
#include "media/MediaContentObj.h"
#include "media/MediaCore.h"
#include "media/MediaStreamObj.h"
#include "model/DocObj.h"
#include "model/library/StyleItems.h"
#include "model/symbol/GraphicObj.h"
#include "panels/PanelContext.h"
#include "panels/library/LibraryEditing.h"
#include "stage/workspace/ObjectIcons.h"
#include "text/TextObj.h"
#include "text/fonts/LibFontObj.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace zanvo {

namespace {

// Pixels between cells and around the grid. The frame of a selected or hovered cell is painted
// into this gap.
constexpr int kGap = 1;
constexpr int kNameIndent = 4;
constexpr QSize kLeastSize(60, 44);

// The pickers now alive: the constructor enters each one and the destructor takes it out, so
// InvalidateAll reaches no destroyed widget.
std::vector<LibraryPicker*> g_pickers;

// Sounds and videos share the media section: a sound is an item with sound and no video.
bool IsOfKind(const CZanvoObj& item, LibraryPicker::Kind kind)
{
    const auto* media = dynamic_cast<const CMediaContentObj*>(&item);
    if (kind == LibraryPicker::Kind::Sounds)
        return media && media->HasSound() && !media->HasVideo();
    if (kind == LibraryPicker::Kind::Videos)
        return media && media->HasVideo();
    // The other kinds have a section to themselves, so the section test in Items already decides
    // for them.
    return true;
}

// Sounds and Videos share one section, so this answer alone does not tell them apart; Items also
// asks IsOfKind.
LibraryKind SectionOf(LibraryPicker::Kind kind)
{
    switch (kind) {
    case LibraryPicker::Kind::Colors: return LibraryKind::SolidColor;
    case LibraryPicker::Kind::Gradients: return LibraryKind::Gradient;
    case LibraryPicker::Kind::Images: return LibraryKind::Image;
    case LibraryPicker::Kind::Sounds:
    case LibraryPicker::Kind::Videos: return LibraryKind::Media;
    case LibraryPicker::Kind::Fonts: return LibraryKind::Font;
    case LibraryPicker::Kind::None: break;
    }
    return LibraryKind::None;
}

} // namespace

LibraryPicker::LibraryPicker(QWidget* parent) : QAbstractScrollArea(parent)
{
    g_pickers.push_back(this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    viewport()->setMouseTracking(true);
}

LibraryPicker::~LibraryPicker()
{
    std::erase(g_pickers, this);
}

void LibraryPicker::InvalidateAll()
{
    std::ranges::for_each(g_pickers, &LibraryPicker::Refresh);
}

QSize LibraryPicker::sizeHint() const
{
    return kLeastSize;
}

void LibraryPicker::SetSource(Kind kind, QSize cell, bool listMode)
{
    // The selected id is kept across a change of kind; GetSelectedItem answers null while that
    // item is not among those shown.
    if (std::tie(m_kind, m_cell, m_listMode) == std::tie(kind, cell, listMode))
        return;
    std::tie(m_kind, m_cell, m_listMode) = std::tie(kind, cell, listMode);
    Refresh();
}

// Collected afresh on each call, and empty without a movie. The index in this vector is the one
// that CellRect takes, so both must come from the same state of the library.
std::vector<CZanvoObj*> LibraryPicker::Items() const
{
    std::vector<CZanvoObj*> items;
    if (const CDocObj* movie = PanelContext::GetDocObj()) {
        for (CZanvoObj* item : movie->GetLibrary().ChildrenOf()) {
            if (item->GetLibraryKind() == SectionOf(m_kind) && IsOfKind(*item, m_kind))
                items.push_back(item);
        }
    }
    return items;
}

void LibraryPicker::OnChildrenChanged(CZanvoObj& parent)
{
    if (parent.IsContentList())
        Refresh();
}

void LibraryPicker::Refresh()
{
    // The row count is rounded up: 10 items in 3 columns give (10 + 2) / 3 = 4 rows. With cells 20
    // high the pitch is 21 and the content 4 * 21 + 1 = 85, so a viewport 60 high scrolls from 0
    // to 25.
    const int pitch = m_cell.height() + kGap;
    const int rows = (static_cast<int>(Items().size()) + ColumnCount() - 1) / ColumnCount();
    verticalScrollBar()->setRange(0, std::max(rows * pitch + kGap - viewport()->height(), 0));
    verticalScrollBar()->setSingleStep(pitch);
    verticalScrollBar()->setPageStep(viewport()->height());
    viewport()->update();
}

int LibraryPicker::ColumnCount() const
{
    // A viewport 100 wide with cells 32 wide holds (100 - 1) / 33 = 3 columns. The lower bound of
    // 1 matters because Refresh and CellRect divide by this count.
    return m_listMode ? 1 : std::max((viewport()->width() - kGap) / (m_cell.width() + kGap), 1);
}

QRect LibraryPicker::CellRect(int index) const
{
    // In viewport coordinates, hence less the scroll position. With 3 columns of 32 by 20 cells,
    // index 4 is column 1, row 1, and its corner is (34, 22) before scrolling.
    const QPoint corner(kGap + index % ColumnCount() * (m_cell.width() + kGap),
                        kGap + index / ColumnCount() * (m_cell.height() + kGap) - verticalScrollBar()->value());
    return {corner, m_cell};
}

CZanvoObj* LibraryPicker::ItemAt(QPoint point) const
{
    for (int index = 0; CZanvoObj * item : Items()) {
        // Each cell is grown by the gap, so no dead pixels lie between neighbours; where two grown
        // cells overlap, the earlier item wins. In list mode the area reaches over the name to the
        // right.
        if (CellRect(index++).adjusted(-kGap, -kGap, m_listMode ? viewport()->width() : kGap, kGap).contains(point))
            return item;
    }
    return nullptr;
}

CZanvoObj* LibraryPicker::GetSelectedItem() const
{
    // Looking the id up again, rather than keeping a pointer, yields null once the item has been
    // deleted or belongs to another kind.
    const std::vector<CZanvoObj*> items = Items();
    const auto selected = std::ranges::find(items, m_selected, &CZanvoObj::GetId);
    return selected == items.end() ? nullptr : *selected;
}

// Selects the first shown item that fits. When none does, the former selection is dropped and the
// answer is false.
bool LibraryPicker::SelectWhere(const std::function<bool(const CZanvoObj&)>& fits)
{
    const std::vector<CZanvoObj*> items = Items();
    const auto found = std::ranges::find_if(items, [&fits](const CZanvoObj* item) { return fits(*item); });
    const UObjectId id = found == items.end() ? UObjectId(true) : (*found)->GetId();
    // The exchange has to come first in the condition, as it stores the new id even when nothing
    // was found. Scrolling happens only when the selection changes, so selecting the same item
    // again does not move the view.
    if (std::exchange(m_selected, id) != id && found != items.end()) {
        const QRect cell = CellRect(static_cast<int>(found - items.begin())).adjusted(0, -kGap, 0, kGap);
        // Negative to scroll up, positive to scroll down, 0 when the cell is in full view. In a
        // viewport 60 high, a cell 20 high at top 43 has its grown bottom at 63, so the view moves
        // by 63 + 1 - 60 = 4.
        const int beyond = cell.top() < 0 ? cell.top() : std::max(cell.bottom() + 1 - viewport()->height(), 0);
        verticalScrollBar()->setValue(verticalScrollBar()->value() + beyond);
    }
    viewport()->update();
    return found != items.end();
}

// Compares addresses, so null or an item of a kind not shown clears the selection and answers
// false.
bool LibraryPicker::SelectItem(CZanvoObj* item)
{
    return SelectWhere([item](const CZanvoObj& each) { return &each == item; });
}

bool LibraryPicker::SelectByName(const QString& name)
{
    return SelectWhere([&name](const CZanvoObj& item) { return item.GetName() == name; });
}

bool LibraryPicker::SelectColour(const CColor& color)
{
    return SelectWhere([&color](const CZanvoObj& item) {
        const auto* colorItem = dynamic_cast<const CSolidColorObj*>(&item);
        return colorItem && colorItem->GetSolidColor()->GetColor().GetArgb() == color.GetArgb();
    });
}

bool LibraryPicker::SelectByFill(const CFillStyle* fill)
{
    // A link name decides alone: if no shown item bears it, the fill's colour or content is not
    // tried.
    if (fill && !fill->GetLinkName().isEmpty())
        return SelectByName(fill->GetLinkName());
    if (const auto* solid = dynamic_cast<const CFillSolid*>(fill))
        return SelectColour(solid->GetColor());
    // Bitmaps and gradients are matched by content. A null fill fails both casts, fits nothing and
    // so clears the selection.
    return SelectWhere([fill](const CZanvoObj& item) {
        if (const auto* bitmap = dynamic_cast<const CFillBitmap*>(fill)) {
            const auto* image = dynamic_cast<const CImageObj*>(&item);
            const auto* picture = dynamic_cast<const CBitsCore*>(bitmap->GetBitsHandle().get());
            // The same bitmap object is recognised by its address first, which spares the
            // comparison of contents.
            return image && picture && image->GetBitmap() &&
                   (image->GetBitmap().get() == picture || image->GetBitmap()->IsEqual(*picture));
        }
        const auto* gradient = dynamic_cast<const CFillGrad*>(fill);
        const auto* gradientItem = dynamic_cast<const CGradientObj*>(&item);
        return gradient && gradientItem && gradientItem->GetGradient()->IsEqual(*gradient->GetGradientHandle());
    });
}

// Searches only the kind on show, so a text object finds nothing in a picker of images. An object
// that is no text, media or shape, or null, clears the selection.
bool LibraryPicker::SelectForObject(const CZanvoObj* object)
{
    if (const auto* text = dynamic_cast<const CTextObj*>(object)) {
        // Bold and italic count only when the text answers exactly 1; any other value is taken as
        // not set.
        const CFontStyleCore style{text->GetSelectionFontName(), text->GetSelectionFontType(),
                                   text->GetSelectionFontSize(), text->GetSelectionBold() == 1,
                                   text->GetSelectionItalic() == 1};
        return SelectWhere([&style](const CZanvoObj& item) {
            const auto* font = dynamic_cast<const CLibFontObj*>(&item);
            return font && font->GetFontStyle() && *font->GetFontStyle() == style;
        });
    }
    if (const auto* stream = dynamic_cast<const CMediaStreamObj*>(object)) {
        const QString& name = stream->GetMediaName();
        const CMediaCore* own = stream->GetOwnMedia().get();
        return SelectWhere([&](const CZanvoObj& item) {
            const auto* media = dynamic_cast<const CMediaContentObj*>(&item);
            if (!media)
                return false;
            // A named medium is matched by name alone, ignoring case. Without a name, the item
            // must share the very same inner media object, and the null tests keep two empty media
            // from matching.
            if (!name.isEmpty())
                return item.GetName().compare(name, Qt::CaseInsensitive) == 0;
            return own && media->GetMedia() && own->GetMedia() && media->GetMedia()->GetMedia() == own->GetMedia();
        });
    }
    const auto* shape = dynamic_cast<const CGraphicObj*>(object);
    return SelectByFill(shape ? shape->GetShapeCore().GetFirstFillStyle() : nullptr);
}

// Hovered is emitted only when the item under the mouse changes, with null once there is none.
void LibraryPicker::SetHotItem(CZanvoObj* item)
{
    if (m_hot == item)
        return;
    m_hot = item;
    viewport()->update();
    emit Hovered(item);
}

bool LibraryPicker::viewportEvent(QEvent* event)
{
    // The event still goes on to the base class below.
    if (event->type() == QEvent::Leave)
        SetHotItem(nullptr);
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const CZanvoObj* item = ItemAt(help->pos()); item) {
            QToolTip::showText(help->globalPos(), item->GetName(), this);
            return true;
        }
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void LibraryPicker::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging with the left button moves the selection along, but Picked waits for the release.
    CZanvoObj* item = ItemAt(event->position().toPoint());
    if (item && event->buttons().testFlag(Qt::LeftButton))
        SelectItem(item);
    SetHotItem(item);
}

void LibraryPicker::mouseReleaseEvent(QMouseEvent* event)
{
    CZanvoObj* item = ItemAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && item && SelectItem(item))
        emit Picked(*item);
}

void LibraryPicker::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The release of the first click has already selected the item, so a double click edits only
    // when both clicks hit the same one.
    CZanvoObj* selected = GetSelectedItem();
    if (m_editsOnDoubleClick && selected && ItemAt(event->position().toPoint()) == selected)
        EditSelectedItem();
}

CGradientObj* LibraryPicker::GetSelectedGradientObj() const
{
    // The kind is tested first, which spares reading the library when the answer can only be null.
    return m_kind == Kind::Gradients ? dynamic_cast<CGradientObj*>(GetSelectedItem()) : nullptr;
}

CSolidColorObj* LibraryPicker::GetSelectedSolidColorObj() const
{
    return m_kind == Kind::Colors ? dynamic_cast<CSolidColorObj*>(GetSelectedItem()) : nullptr;
}

CLibFontObj* LibraryPicker::GetSelectedLibFontObj() const
{
    return m_kind == Kind::Fonts ? dynamic_cast<CLibFontObj*>(GetSelectedItem()) : nullptr;
}

CSmartHandle<CMediaCore> LibraryPicker::GetSelectedMediaCore() const
{
    // The cast suffices for both sounds and videos; with any other item, or none selected, the
    // answer is null.
    const auto* item = dynamic_cast<const CMediaContentObj*>(GetSelectedItem());
    return item ? item->GetMedia() : nullptr;
}

CSmartHandle<CBitsJPEG> LibraryPicker::GetSelectedBitsJPEG() const
{
    const auto* item = dynamic_cast<const CImageObj*>(GetSelectedItem());
    return item ? item->GetBitmap() : nullptr;
}

bool LibraryPicker::AddColorToLibrary(const CColor& color)
{
    if (!ObjectPropertiesEditor::AddColorToLibrary(color))
        return false;
    // The new colour may add a row, so the scroll range is computed again, not just the view
    // repainted.
    Refresh();
    return true;
}

void LibraryPicker::contextMenuEvent(QContextMenuEvent* event)
{
    CZanvoObj* item = ItemAt(event->pos());
    // The item is selected before the menu is requested, so that commands asking for the selection
    // act on the item under the mouse.
    if (item && SelectItem(item))
        emit MenuRequested(*item, event->globalPos());
}

void LibraryPicker::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const std::vector<CZanvoObj*> items = Items();
    const bool active = isEnabled();
    painter.fillRect(event->rect(), active && !items.empty() ? palette().base() : palette().window());
    const CZanvoObj* selected = GetSelectedItem();
    for (int index = 0; const CZanvoObj* item : items) {
        // The index advances before the visibility test, so skipped cells still count towards the
        // positions of those after them.
        const QRect cell = CellRect(index++);
        if (cell.bottom() < event->rect().top() || cell.top() > event->rect().bottom())
            continue;
        if (m_listMode) {
            // Starts one pixel right of the preview, as QRect's right edge is still inside the
            // cell.
            const QRect row(cell.topRight() + QPoint(1, 0), QPoint(viewport()->width(), cell.bottom()));
            if (item == selected)
                painter.fillRect(row, palette().highlight());
            painter.setPen(palette().color(active ? QPalette::Active : QPalette::Disabled,
                                           item == selected ? QPalette::HighlightedText : QPalette::Text));
            const QRect name = row.adjusted(kNameIndent, 0, -kNameIndent, 0);
            painter.drawText(name, Qt::AlignVCenter,
                             fontMetrics().elidedText(item->GetName(), Qt::ElideRight, name.width()));
        }
        // Filled before the preview, which then covers the middle and leaves a frame. A hovered
        // cell shows 1 pixel of it; a selected one shows 2, since its preview is also shrunk by a
        // pixel on each side.
        if (item == selected || item == m_hot)
            painter.fillRect(cell.adjusted(-kGap, -kGap, kGap, kGap),
                             active ? palette().highlight() : palette().dark());
        PaintItem(painter, *item, item == selected ? cell.adjusted(1, 1, -1, -1) : cell);
    }
}

void LibraryPicker::PaintItem(QPainter& painter, const CZanvoObj& item, const QRect& cell) const
{
    // Saving and restoring keeps the clip, and whatever state DrawPreview sets, from reaching the
    // next cells.
    painter.save();
    painter.setClipRect(cell);
    painter.fillRect(cell, palette().base());
    // An item that draws no preview of its own is shown by its object icon.
    if (!item.DrawPreview(painter, cell))
        ObjectIcon(item).paint(&painter, cell);
    painter.restore();
}

} // namespace zanvo
