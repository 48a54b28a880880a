/*
 * Adapts a plain text editor to serve as a one-line field or a box of several lines. Text from
 * SetValue, a paste or a drop passes through Normalized, and Value returns line breaks in the same
 * form, so the two can be compared. The line count also sets the preferred height.
 */
#include "framework/controls/TextEdits.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>

namespace zanvo {

namespace {

constexpr int kTextMargin = 2;
constexpr int kUsualWidth = 200;
constexpr int kNarrowestWidth = 60;

} // namespace

CXEditWithContextHandler::CXEditWithContextHandler(int lines, QWidget* parent) : QPlainTextEdit(parent), m_lines(lines)
{
    document()->setDocumentMargin(kTextMargin);
    setTabChangesFocus(true);
    if (!IsMultiLine()) {
        setLineWrapMode(NoWrap);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

QString CXEditWithContextHandler::Value() const
{
    // toPlainText would turn no-break spaces into blanks.
    return document()->toRawText().replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
}

QString CXEditWithContextHandler::Normalized(QString text) const
{
    // Pairs are replaced first, or "a\r\nb" would get two breaks. A one-line field then drops the
    // breaks and keeps "ab".
    text.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\r', u'\n');
    return IsMultiLine() ? text : text.remove(u'\n');
}

void CXEditWithContextHandler::SetValue(const QString& text)
{
    const QString shown = Normalized(text);
    if (shown == Value())
        return;
    // setPlainText scrolls back to the top, so the position is saved and restored around it.
    const int firstLine = verticalScrollBar()->value();
    setPlainText(shown);
    verticalScrollBar()->setValue(firstLine);
}

int CXEditWithContextHandler::HeightOfLines(int lines) const
{
    // With a line spacing of 15 and a frame of 1, three lines need 45 + 2 * (2 + 1) + 1 = 52
    // pixels.
    return lines * fontMetrics().lineSpacing() + 2 * (kTextMargin + frameWidth()) + 1;
}

QSize CXEditWithContextHandler::sizeHint() const
{
    return {kUsualWidth, HeightOfLines(m_lines)};
}

QSize CXEditWithContextHandler::minimumSizeHint() const
{
    return {kNarrowestWidth, HeightOfLines(IsMultiLine() ? 2 : 1)};
}

void CXEditWithContextHandler::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_forwardContextMenu && parentWidget()) {
        // An ignored event goes on to the parent widget, which can show its own menu.
        event->ignore();
        return;
    }
    QPlainTextEdit::contextMenuEvent(event);
}

void CXEditWithContextHandler::mousePressEvent(QMouseEvent* event)
{
    // An existing selection is kept, so the context menu can act on it.
    if (event->button() == Qt::RightButton && !textCursor().hasSelection())
        setTextCursor(cursorForPosition(event->position().toPoint()));
    QPlainTextEdit::mousePressEvent(event);
}

void CXEditWithContextHandler::keyPressEvent(QKeyEvent* event)
{
    if (event->keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_A)) {
        QTextCursor cursor = textCursor();
        // Moving the position without keeping the anchor drops the selection and leaves the cursor
        // at its end.
        cursor.setPosition(cursor.selectionEnd());
        setTextCursor(cursor);
    } else if (!IsMultiLine() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Leaves Enter to the parent, such as a dialog with a default button.
        event->ignore();
    } else {
        QPlainTextEdit::keyPressEvent(event);
    }
}

void CXEditWithContextHandler::insertFromMimeData(const QMimeData* source)
{
    insertPlainText(Normalized(source->text()));
}

} // namespace zanvo
