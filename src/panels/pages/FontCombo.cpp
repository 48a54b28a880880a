/*
 * Lists the installed and generic font faces in a combo box, with the faces chosen last on top and
 * a sample of the highlighted face beside the open list. Init fills m_fonts and the rows, and
 * marks recent rows in their item data, by which the delegate finds where to draw the divider.
 * When the list closes, hidePopup queues OnCloseUp, which promotes the current face. The recent
 * rows, m_recentFonts and the inRecent flags have to change together. A timer runs from Init on,
 * and shows the sample only while the list is open.
 */
#include "panels/pages/FontCombo.h"

#include "framework/look/Icons.h"
#include "platform/InstalledFonts.h"
#include "platform/StringTable.h"
#include "player/text/DeviceFont.h"
#include "text/TextObj.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimerEvent>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_FONT_SAMPLE, 0, "ABCDEFGHIJ abcdefghij 0123456789");

constexpr QStringView kMixedFace = u"---";
constexpr int kItemHeight = 15;
constexpr int kIconWidth = 17;
constexpr int kMaxListedFaces = 32768;
constexpr int kSampleIntervalMs = 500;
constexpr int kSamplePixelHeight = 18;
constexpr int kSampleMargin = 4;
// Between the open list and the sample beside it.
constexpr int kSampleGap = 5;

// Prefers the screen at the point and falls back on the widget's own. The result is empty if there
// is neither, and callers then leave their rectangle as it is.
QRect WorkArea(const QWidget& widget, const QPoint& near)
{
    const QScreen* screen = QGuiApplication::screenAt(near);
    if (!screen)
        screen = widget.screen();
    return screen ? screen->availableGeometry() : QRect();
}

// Each face in the combo's own font, after the icon of how it is stored; a double line under the faces chosen last.
class FontItemDelegate : public QStyledItemDelegate {
public:
    explicit FontItemDelegate(CFontCombo& combo) : QStyledItemDelegate(&combo), m_combo(combo) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A combo font 12 pixels high gives rows of 15, one of 16 gives rows of 18.
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The fixed height, unless the combo's font needs more.
        return {size.width() + kIconWidth, std::max(kItemHeight, m_combo.fontMetrics().height() + 2)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& given, const QModelIndex& index) const override
    {
        QStyleOptionViewItem option = given;
        initStyleOption(&option, index);
        const QString name = option.text;
        // With text and icon removed, the style draws only the background and the selection; the
        // name is drawn below, in the combo's font and clear of the icon.
        option.text.clear();
        option.icon = {};
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &option, painter, option.widget);
        painter->save();
        // Generic and unknown faces have no icon, but their names are indented all the same, so
        // that all names line up.
        const CFontObj* font = m_combo.FindFontObj(name);
        if (const char* icon = !font                                       ? nullptr
                               : font->kind == CFontObj::kTrueTypeFace     ? "font-kind-truetype"
                               : font->kind == CFontObj::kOtherOutlineFace ? "font-kind-outline"
                                                                           : nullptr) {
            const int side = std::min(kIconWidth - 2, option.rect.height());
            Icon(icon).paint(painter, QRect(option.rect.left() + 1,
                                            option.rect.top() + (option.rect.height() - side) / 2, side, side));
        }
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(m_combo.font());
        painter->drawText(option.rect.adjusted(kIconWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, name);
        const QAbstractItemModel* model = index.model();
        const QModelIndex next = model->index(index.row() + 1, 0);
        // True only for the last recent row, the one followed by a row of another kind.
        if (index.data(Qt::UserRole).toInt() == CFontCombo::kRecentItem && next.isValid() &&
            next.data(Qt::UserRole).toInt() != CFontCombo::kRecentItem) {
            // Keeps both lines inside the row: in a row of 15 pixels starting at 0, with a font 13
            // high, they are drawn at 12 and 14 rather than at 13 and 15.
            const int y = std::min(option.rect.top() + m_combo.fontMetrics().height(), option.rect.bottom() - 2);
            painter->setPen(option.palette.color(QPalette::Text));
            painter->drawLine(option.rect.left(), y, option.rect.right(), y);
            painter->drawLine(option.rect.left(), y + 2, option.rect.right(), y + 2);
        }
        painter->restore();
    }

private:
    const CFontCombo& m_combo;
};

} // namespace

CTipWnd::CTipWnd() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    // The sample must not take the activation away from the open list.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName("ZANVOTipwnd");
}

void CTipWnd::Create(QWidget& owner)
{
    // Owned by the combo for its screen and its lifetime, but a window of its own.
    setScreen(owner.screen());
    m_sampleText = IDS_FONT_SAMPLE;
    resize(0, 0);
}

void CTipWnd::ShowSample(int left, int right, int top, const QString& face)
{
    // The timer asks twice a second, so an unchanged face returns before anything is measured or
    // moved.
    if (face == m_lastFace)
        return;
    QFont font(MapDeviceFontName(face));
    font.setPixelSize(kSamplePixelHeight);
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::PreferQuality);
    m_sampleFont = font;
    m_lastFace = face;
    const QFontMetrics metrics(m_sampleFont);
    const QSize size(metrics.horizontalAdvance(m_sampleText) + 2 * kSampleMargin, metrics.height() + 2 * kSampleMargin);
    const QRect area = WorkArea(*this, QPoint(right, top));
    QPoint place(right, top);
    if (!area.isEmpty()) {
        // A sample that would cross the right edge goes to the left of the list instead: at 1800
        // with a width of 300, on an area ending at 1920, it is placed to end at left. One that is
        // too low moves up to the bottom edge. The 1 is added because QRect::right() and bottom()
        // name the last pixel inside.
        if (place.x() + size.width() > area.right() + 1)
            place.rx() = left - size.width();
        if (place.y() + size.height() > area.bottom() + 1)
            place.ry() = area.bottom() + 1 - size.height();
    }
    setGeometry(QRect(place, size));
    show();
    raise();
    repaint();
}

void CTipWnd::Dismiss()
{
    hide();
    // Otherwise the next opening with the same face highlighted would return early from ShowSample
    // and leave the window hidden.
    m_lastFace.clear();
}

void CTipWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    // The outline of a rectangle is drawn one pixel beyond its width and height, so without this
    // the right and bottom edges would be lost.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(m_sampleFont);
    // The point gives the baseline of the text, hence the ascent.
    painter.drawText(QPoint(kSampleMargin, kSampleMargin + QFontMetrics(m_sampleFont).ascent()), m_sampleText);
}

CFontCombo::CFontCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Shown whenever no row is current, which is how a mixed selection appears.
    setPlaceholderText(kMixedFace.toString());
    setItemDelegate(new FontItemDelegate(*this));
    // Qt emits activated only for a choice by the user, so setting the index in code does not
    // commit anything.
    connect(this, &QComboBox::activated, this, &CFontCombo::Committed);
    Init();
}

CFontCombo::~CFontCombo()
{
    m_sampleTimer.stop();
}

void CFontCombo::Init()
{
    // Init runs again from CopyRecentFontsFrom, and the sample window is kept then.
    if (!m_sampleWnd) {
        m_sampleWnd = std::make_unique<CTipWnd>();
        m_sampleWnd->Create(*this);
    }
    // Rebuilding the list moves the current index several times, which must not be announced as a
    // change.
    const QSignalBlocker blocker(this);
    FillFontList();
    QStringList recent;
    for (const QString& name : std::as_const(m_recentFonts)) {
        const auto font = m_fonts.find(name);
        if (font == m_fonts.end())
            continue;
        // Inserted in order above the sorted rows, where each of these faces keeps its second row.
        // Searches by name therefore meet the recent row first. Recent faces that are not in
        // m_fonts are dropped.
        insertItem(int(recent.size()), name, kRecentItem);
        font->second.inRecent = true;
        recent << name;
    }
    m_recentFonts = recent;
    if (m_currentName.isEmpty() || !m_fonts.contains(m_currentName))
        m_currentName = GetDefaultFontName();
    if (const int index = findText(m_currentName); index >= 0)
        setCurrentIndex(index);
    m_droppedWidth = ComputeDroppedWidth();
    m_sampleTimer.start(kSampleIntervalMs, this);
}

void CFontCombo::CopyRecentFontsFrom(const CFontCombo& other)
{
    m_recentFonts = other.m_recentFonts;
    // Taken before Init clears the rows, so that this combo keeps its own face and only adopts the
    // other's recent ones.
    m_currentName = GetSelectedFontName();
    Init();
}

void CFontCombo::FillFontList()
{
    const QSignalBlocker blocker(this);
    clear();
    // This also loses every inRecent flag, and clear() the recent rows; Init restores both.
    m_fonts.clear();
    for (const QString& face : GetInstalledFonts()) {
        // Faces for vertical writing.
        if (face.startsWith(u'@'))
            continue;
        const FontFormat format = GetInstalledFontFormat(face);
        if (format != FontFormat::NotInstalled)
            AddFontObj(face, format == FontFormat::TrueType ? CFontObj::kTrueTypeFace : CFontObj::kOtherOutlineFace);
    }
    // Added after the installed faces: AddFontObj keeps an existing entry, so an installed face of
    // the same name keeps its kind and icon.
    for (const QString& face : GetGenericFaceNames())
        AddFontObj(face, CFontObj::kGenericFace);
    QStringList names;
    names.reserve(std::min<qsizetype>(qsizetype(m_fonts.size()), kMaxListedFaces - 1));
    for (const auto& [name, font] : m_fonts) {
        if (names.size() == kMaxListedFaces)
            break;
        names << name;
    }
    names.sort(Qt::CaseInsensitive);
    for (const QString& name : std::as_const(names))
        addItem(name, 0);
}

void CFontCombo::AddFontObj(const QString& name, int kind)
{
    m_fonts.try_emplace(name, CFontObj{false, kind});
}

const CFontObj* CFontCombo::FindFontObj(const QString& name) const
{
    const auto found = m_fonts.find(name);
    return found == m_fonts.end() ? nullptr : &found->second;
}

void CFontCombo::SelectFontByName(const QString& name)
{
    if (name.isEmpty()) {
        setPlaceholderText(kMixedFace.toString());
        setCurrentIndex(-1);
        return;
    }
    if (name == currentText())
        return;
    // This match ignores case, so "arial" finds "Arial".
    int index = findText(name, Qt::MatchFixedString);
    if (index < 0)
        index = findText(GetDefaultFontName(), Qt::MatchFixedString);
    // A face that this system lacks, with no default face to stand for it, is still named rather than showing the
    // face of what was shown before.
    setPlaceholderText(index < 0 ? name : kMixedFace.toString());
    setCurrentIndex(index);
}

QString CFontCombo::GetSelectedFontName() const
{
    return currentIndex() < 0 ? QString() : itemText(currentIndex());
}

void CFontCombo::Validate()
{
    // A list that cannot be typed into holds a listed face or none.
    if (currentIndex() >= 0)
        m_currentName = itemText(currentIndex());
}

// Moves a face to the top of the recent ones, or adds it there. Names that are not in m_fonts
// change nothing.
void CFontCombo::PromoteToRecent(const QString& name)
{
    const auto font = m_fonts.find(name);
    if (font == m_fonts.end())
        return;
    const QSignalBlocker blocker(this);
    if (font->second.inRecent) {
        // findText gives the first match, which is the recent row; the sorted one further down
        // stays.
        removeItem(findText(name));
        m_recentFonts.removeOne(name);
    } else {
        font->second.inRecent = true;
    }
    insertItem(0, name, kRecentItem);
    setCurrentIndex(0);
    m_recentFonts.prepend(name);
    // If the row at kMaxRecent is a recent one, there is one too many. With a limit of 5, a sixth
    // face pushes the oldest to row 5, where its flag, its row and its entry are removed. The same
    // index fits m_recentFonts because both lists have the same order.
    if (count() > kMaxRecent && itemData(kMaxRecent).toInt() == kRecentItem) {
        if (const auto oldest = m_fonts.find(itemText(kMaxRecent)); oldest != m_fonts.end())
            oldest->second.inRecent = false;
        removeItem(kMaxRecent);
        m_recentFonts.removeAt(kMaxRecent);
    }
}

int CFontCombo::ComputeDroppedWidth() const
{
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (int index = 0; index < count(); ++index)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(index)));
    // Adds room for the scroll bar, one average character, both frames and the icon: 200 + 16 + 7
    // + 2 * 1 + 17 gives 242.
    return widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + metrics.averageCharWidth() +
           2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + kIconWidth;
}

void CFontCombo::showPopup()
{
    // The list has to be open first, as its geometry is adjusted from what Qt has given it.
    QComboBox::showPopup();
    // The list is as wide as its widest face, but ends where the work area does.
    QWidget* list = view()->window();
    // Without a window of its own for the list, the code below would resize the window that holds
    // the combo.
    if (list == window())
        return;
    QRect place = list->geometry();
    place.setWidth(std::max(place.width(), m_droppedWidth));
    const QRect area = WorkArea(*this, place.topLeft());
    // Cut off at the right edge of the work area; the left edge stays where it is.
    if (!area.isEmpty() && place.right() > area.right())
        place.setRight(std::max(area.right(), place.left()));
    list->setGeometry(place);
}

void CFontCombo::hidePopup()
{
    // Qt also asks for this whenever the combo itself is hidden, with or without its list open.
    const bool wasOpen = view()->isVisible();
    // Whether the list was open has to be known before this call closes it.
    QComboBox::hidePopup();
    m_sampleWnd->Dismiss();
    // The list closes before the item that ended it is chosen.
    if (wasOpen)
        QMetaObject::invokeMethod(this, &CFontCombo::OnCloseUp, Qt::QueuedConnection);
}

void CFontCombo::OnCloseUp()
{
    Validate();
    // This also runs when the list closes without a new choice, and then promotes the face already
    // shown.
    if (currentIndex() >= 0)
        PromoteToRecent(itemText(currentIndex()));
}

void CFontCombo::focusOutEvent(QFocusEvent* event)
{
    Validate();
    QComboBox::focusOutEvent(event);
}

void CFontCombo::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_sampleTimer.timerId()) {
        QComboBox::timerEvent(event);
        return;
    }
    // The timer goes on while the list is closed, and those ticks end here.
    const QModelIndex highlighted = view()->currentIndex();
    if (!view()->isVisible() || !highlighted.isValid())
        return;
    // The open list with the selection field, in screen coordinates.
    const QWidget* list = view()->window();
    // United with the combo itself, so that the sample covers neither the list nor the field.
    const QRect dropped = QRect(mapToGlobal(QPoint()), size()).united(QRect(list->mapToGlobal(QPoint()), list->size()));
    // Row rectangles are relative to the viewport, so it does the conversion to the screen.
    const int top = view()->viewport()->mapToGlobal(view()->visualRect(highlighted).topLeft()).y();
    m_sampleWnd->ShowSample(dropped.left() - kSampleGap, dropped.right() + kSampleGap, top,
                            highlighted.data().toString());
}

} // namespace zanvo
