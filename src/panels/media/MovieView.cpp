/*
 * Previews a media file in a widget, with a player that supplies the picture. Open picks the
 * player's loader by file extension, each tick requests a repaint, and paintEvent draws the
 * margins and then the picture. The loaded flag chooses between the waiting text and the picture;
 * it is set only by a successful Open and cleared by Close.
 */
#include "panels/media/MovieView.h"

#include "platform/StringTable.h"

#include <QFileInfo>
#include <QPainter>

namespace zanvo {
namespace {

// The margins overlap the picture by this much, so that no seam shows between them.
constexpr int kMarginOverlap = 3;

// Goes by the last extension, ignoring case: "Clip.MOV" counts, "clip.mov.bak" does not.
bool IsQuickTimeFile(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    return extension == u"mov" || extension == u"moov" || extension == u"qt";
}

} // namespace

CMOVView::CMOVView(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the widget before painting, so paintEvent has to cover all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_player.onTick = [this] { update(); };
}

CMOVView::~CMOVView() = default;

bool CMOVView::Open(const QString& path)
{
    // Cleared first, so that a paint during loading shows the text and not the old picture.
    m_loaded = false;
    update();
    m_loaded = IsQuickTimeFile(path) ? m_player.OpenQuickTimeFile(path) : m_player.OpenFile(path);
    update();
    return m_loaded;
}

void CMOVView::Play()
{
    m_player.Run();
}

void CMOVView::Stop()
{
    m_player.Pause();
    m_player.Seek(0);
    update();
}

void CMOVView::Resize(const QRect& screenRect)
{
    // setGeometry expects the parent's coordinates; a widget without a parent is placed in screen
    // coordinates already.
    const QPoint topLeft = parentWidget() ? parentWidget()->mapFromGlobal(screenRect.topLeft()) : screenRect.topLeft();
    setGeometry(QRect(topLeft, screenRect.size()));
    repaint();
}

void CMOVView::Close()
{
    m_player.Close();
    m_loaded = false;
    update();
    if (parentWidget())
        parentWidget()->update();
}

void CMOVView::SetBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

// Centres the picture and never enlarges it. For 640 by 480 in a 320 by 200 area at 0,0 the scale
// is 200/480, giving 267 by 200 at left 27, top 0.
QRect CMOVView::FitRect(const QRect& rect, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {rect.center(), QSize()};
    const float scale = std::min({float(rect.width()) / float(width), float(rect.height()) / float(height), 1.0f});
    const int fittedWidth = int(scale * float(width) + 0.5f);
    const int fittedHeight = int(scale * float(height) + 0.5f);
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    const int left = (rect.left() + right) / 2 - fittedWidth / 2;
    const int top = (rect.top() + bottom) / 2 - fittedHeight / 2;
    return {left, top, fittedWidth, fittedHeight};
}

void CMOVView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect client = rect();
    if (!m_loaded) {
        painter.fillRect(client, m_background);
        const QString text = IDS_PREVIEW_LOADING;
        QRect line = painter.fontMetrics().boundingRect(text);
        line.moveCenter(client.center());
        painter.fillRect(line, Qt::black);
        painter.setPen(Qt::white);
        painter.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, text);
        return;
    }
    const QRect& video = m_player.GetVideoRect();
    const QRect movie =
        video.isEmpty() ? QRect(client.center(), QSize()) : FitRect(client, video.width(), video.height());
    const int movieRight = movie.left() + movie.width();
    const int movieBottom = movie.top() + movie.height();
    // Both corners of a QRect are inclusive, hence the -1: with the picture at left 27, this strip
    // covers columns 0 to 29. The strips reach into the picture, so the player must paint last.
    painter.fillRect(QRect(QPoint(0, 0), QPoint(movie.left() + kMarginOverlap - 1, client.bottom())), m_background);
    painter.fillRect(QRect(QPoint(movieRight - kMarginOverlap, 0), client.bottomRight()), m_background);
    painter.fillRect(QRect(QPoint(movie.left(), 0), QPoint(movieRight - 1, movie.top() + kMarginOverlap - 1)),
                     m_background);
    painter.fillRect(QRect(QPoint(movie.left(), movieBottom - kMarginOverlap), QPoint(movieRight - 1, client.bottom())),
                     m_background);
    m_player.Paint(painter, movie);
}

} // namespace zanvo
