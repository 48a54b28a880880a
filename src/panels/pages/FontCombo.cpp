#include "panels/pages/FontCombo.h"

#include "platform/InstalledFonts.h"
#include "platform/StringTable.h"
#include "player/text/DeviceFont.h"
#include "text/TextObj.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QScreen>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_FONT_SAMPLE, 0, "ABCDEFGHIJ abcdefghij 0123456789");

constexpr QStringView kMixedFace = u"---";
constexpr int kSamplePointSize = 14;
constexpr int kSampleMargin = 4;
constexpr int kSampleGap = 5;

QStringList& RecentFonts()
{
    static QStringList recent;
    return recent;
}

} // namespace

CFontCombo::CFontCombo(QWidget* parent) : QComboBox(parent), m_sample(new QLabel(nullptr, Qt::ToolTip))
{
    setEditable(false);
    setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setPlaceholderText(kMixedFace.toString());
    m_sample->setContentsMargins(kSampleMargin, kSampleMargin, kSampleMargin, kSampleMargin);
    m_sample->setText(IDS_FONT_SAMPLE);
    FillFontList();
    connect(this, &QComboBox::highlighted, this, &CFontCombo::ShowSample);
    connect(this, &QComboBox::activated, this, [this](int index) {
        PromoteToRecent(itemText(index));
        emit Committed();
    });
}

CFontCombo::~CFontCombo()
{
    delete m_sample;
}

void CFontCombo::FillFontList()
{
    const QSignalBlocker blocker(this);
    clear();
    // The faces that a text takes as installed, the faces standing in for well-known ones among them.
    QStringList faces = GetInstalledFonts();
    faces.removeIf([](const QString& face) { return face.startsWith(u'@'); });
    faces += GetGenericFaceNames();
    faces.removeDuplicates();
    faces.sort(Qt::CaseInsensitive);
    const QStringList& recent = RecentFonts();
    m_recentCount = 0;
    for (const QString& face : recent) {
        if (faces.contains(face)) {
            addItem(face, true);
            ++m_recentCount;
        }
    }
    if (m_recentCount > 0)
        insertSeparator(count());
    for (const QString& face : faces)
        addItem(face, false);
}

QString CFontCombo::Value() const
{
    return currentIndex() < 0 ? QString() : currentText();
}

void CFontCombo::SetValue(const QString& face)
{
    if (!face.isEmpty() && face == Value())
        return;
    int index = face.isEmpty() ? -1 : findText(face);
    if (index < 0 && !face.isEmpty())
        index = findText(IDS_DEFAULT_FONT_FACE);
    // A face that this system lacks, with no default face to stand for it, is still named.
    setPlaceholderText(face.isEmpty() ? kMixedFace.toString() : face);
    setCurrentIndex(index);
}

void CFontCombo::PromoteToRecent(const QString& face)
{
    if (face.isEmpty() || findText(face) < 0)
        return;
    QStringList& recent = RecentFonts();
    recent.removeAll(face);
    recent.prepend(face);
    while (recent.size() > kMaxRecent)
        recent.removeLast();
    FillFontList();
    const QSignalBlocker blocker(this);
    setCurrentIndex(0);
}

QStringList CFontCombo::GetRecentFonts()
{
    return RecentFonts();
}

void CFontCombo::ShowSample(int row)
{
    const QString face = itemText(row);
    if (face.isEmpty() || !view()->isVisible()) {
        m_sample->hide();
        return;
    }
    QFont font(MapDeviceFontName(face));
    font.setPointSize(kSamplePointSize);
    m_sample->setFont(font);
    m_sample->adjustSize();
    // Beside the open list, level with the highlighted face: at its right, or at its left where the screen ends,
    // and never below the screen.
    const QRect item = view()->visualRect(view()->model()->index(row, 0));
    const QPoint left = view()->mapToGlobal(QPoint(-kSampleGap, item.top()));
    const QPoint right = view()->mapToGlobal(QPoint(view()->width() + kSampleGap, item.top()));
    const QScreen* screen = view()->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(right, m_sample->size());
    QPoint place = right;
    if (place.x() + m_sample->width() > area.right() + 1)
        place.rx() = left.x() - m_sample->width();
    place.ry() = std::min(place.y(), area.bottom() + 1 - m_sample->height());
    m_sample->move(place);
    m_sample->show();
}

void CFontCombo::hidePopup()
{
    m_sample->hide();
    QComboBox::hidePopup();
}

} // namespace zanvo
