/*
 * A button shows one character and drops down a grid of the characters 32 to 255 to choose
 * another. Mouse moves, clicks and arrow keys all change the popup's selection through one method,
 * which repaints it, and a magnifier shows the current character enlarged. The button runs the
 * popup modally and takes over its character only when it was accepted.
 */
#include "framework/controls/CharChooser.h"

#include "framework/look/Drawing.h"
#include "platform/CodePage.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace zanvo {

namespace {

constexpr int kFirstCharacter = 32;
constexpr int kLastCharacter = 255;
constexpr int kColumns = 16;
// 14 rows of 16 columns hold exactly the 224 characters from 32 to 255.
constexpr int kRows = 14;
constexpr QSize kCell(18, 22);
constexpr QPoint kMargin(kCell.width() / 2, kCell.height() / 2);
constexpr QSize kPopupSize(20 * kCell.width(), 15 * kCell.height());
constexpr int kCharacterHeight = 16;
constexpr int kMagnification = 3;

// Only the low byte counts. A character that cannot be printed becomes a blank, so its cell looks
// empty.
QString CharacterText(int character)
{
    const QChar wide = AnsiCharToWide(character & 0xFF);
    return wide.isPrint() ? QString(wide) : u" "_qs;
}

// The names of fonts for vertical writing begin with "@".
QFont Upright(QFont font)
{
    if (font.family().startsWith(u'@'))
        font.setFamily(font.family().mid(1));
    font.setPixelSize(kCharacterHeight);
    return font;
}

// Expects a font already set to kCharacterHeight. The largest excess in height or width sets the
// scale: a widest character of 27 pixels in a cell of 18 gives 1.5, and 16 / 1.5 is cut to 10
// pixels. A font that fits is not enlarged.
QFont FittedToCell(QFont font)
{
    const QFontMetrics metrics(font);
    double scale = 1.0 * metrics.height() / kCell.height();
    for (int character = kFirstCharacter; character <= kLastCharacter; ++character)
        scale = std::max(scale, 1.0 * metrics.horizontalAdvance(CharacterText(character)) / kCell.width());
    font.setPixelSize(std::max(1, static_cast<int>(kCharacterHeight / std::max(scale, 1.0))));
    return font;
}

std::optional<int> CharacterAt(QPoint point)
{
    const QPoint inGrid = point - kMargin;
    const int column = inGrid.x() / kCell.width();
    const int row = inGrid.y() / kCell.height();
    // Division rounds towards zero, so a point just left of or above the grid would land in column
    // or row 0 without the tests for negative values.
    if (inGrid.x() < 0 || inGrid.y() < 0 || column >= kColumns || row >= kRows)
        return std::nullopt;
    // The point (50, 60) lies at (41, 49) in the grid, so column 2 and row 2 give 32 + 2 * 16 + 2
    // = 66.
    return kFirstCharacter + row * kColumns + column;
}

// A click in the margin after the last column or row counts for the cell before it.
std::optional<int> ClickedCharacter(QPoint point)
{
    // The last pixel of the grid is (296, 318), so a click at (300, 20) is moved to x = 296 and
    // chooses character 47.
    const QPoint last = kMargin + QPoint(kColumns * kCell.width() - 1, kRows * kCell.height() - 1);
    if (point.x() > last.x() + kMargin.x() || point.y() > last.y() + kMargin.y())
        return std::nullopt;
    return CharacterAt({std::min(point.x(), last.x()), std::min(point.y(), last.y())});
}

} // namespace

CCharChooserDlg::CCharChooserDlg(QWidget& anchor, const QFont& font, int initialCharacter)
    : DropdownButtonDlg(anchor), m_cellFont(FittedToCell(Upright(font))), m_initial(initialCharacter)
{
    setFixedSize(kPopupSize);
    // Without tracking, moves would be reported only while a button is held, and hovering would
    // select nothing.
    setMouseTracking(true);
}

// The inverse of CharacterAt: 66 has index 34, so its cell begins at (45, 55).
QRect CCharChooserDlg::CellRect(int character)
{
    const int index = character - kFirstCharacter;
    return {kMargin + QPoint(index % kColumns * kCell.width(), index / kColumns * kCell.height()), kCell};
}

void CCharChooserDlg::paintEvent(QPaintEvent* event)
{
    DropdownButtonDlg::paintEvent(event);
    QPainter painter(this);
    if (m_selected)
        DrawButtonFrame(painter, *this, CellRect(*m_selected), false);
    painter.setFont(m_cellFont);
    for (int character = kFirstCharacter; character <= kLastCharacter; ++character)
        painter.drawText(CellRect(character), Qt::AlignCenter, CharacterText(character));

    const QSize size = kCell * kMagnification;
    // The magnifier is 54 pixels wide and begins at 360 - 4 - 54 = 302, to the right of the grid.
    const QRect magnifier(QPoint(width() - kCell.width() / 4 - size.width(), kMargin.x()), size);
    DrawButtonFrame(painter, *this, magnifier, false);
    QFont magnified = m_cellFont;
    magnified.setPixelSize(m_cellFont.pixelSize() * kMagnification);
    painter.setFont(magnified);
    painter.drawText(magnifier, Qt::AlignCenter, CharacterText(Character()));
}

void CCharChooserDlg::Select(std::optional<int> character)
{
    if (std::exchange(m_selected, character) != character)
        update();
}

void CCharChooserDlg::mouseMoveEvent(QMouseEvent* event)
{
    Select(CharacterAt(event->position().toPoint()));
}

void CCharChooserDlg::mouseReleaseEvent(QMouseEvent* event)
{
    Select(ClickedCharacter(event->position().toPoint()));
    // A click outside the grid clears the selection and leaves the popup open.
    if (m_selected)
        Accept();
}

void CCharChooserDlg::keyPressEvent(QKeyEvent* event)
{
    const auto step = [this](int distance) {
        // Steps stop at the ends instead of wrapping: Up from 40 would give 24 and so selects 32.
        Select(std::clamp(Character() + distance, kFirstCharacter, kLastCharacter));
    };
    switch (event->key()) {
    case Qt::Key_Left: step(-1); break;
    case Qt::Key_Right: step(1); break;
    case Qt::Key_Up: step(-kColumns); break;
    case Qt::Key_Down: step(kColumns); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: Accept(); break;
    default: DropdownButtonDlg::keyPressEvent(event);
    }
}

CCursorCharButton::CCursorCharButton(QWidget* parent) : DropdownButton(parent)
{
    SetCharFont(QFont(u"Arial"_qs));
    SetValue(m_character);
}

void CCursorCharButton::SetValue(int character)
{
    m_character = character;
    // A single "&" in a caption would mark a mnemonic, so it is doubled to show as itself.
    SetCaption(CharacterText(character).replace(u'&', u"&&"_qs));
}

void CCursorCharButton::SetCharFont(const QFont& font)
{
    // The font is kept as given for the popup; only the button's own face is made upright here.
    m_characterFont = font;
    setFont(Upright(font));
}

void CCursorCharButton::DropDown()
{
    CCharChooserDlg chooser(*this, m_characterFont, m_character & 0xFF);
    // A dismissed popup leaves the value alone and announces nothing.
    if (chooser.DoModal()) {
        SetValue(chooser.Character());
        AnnounceChoice();
    }
}

} // namespace zanvo
