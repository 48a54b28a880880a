#pragma once

#include <QPlainTextEdit>

namespace zanvo {

// A text field of one line or of several, whose context menu can be left to its parent.
class CXEditWithContextHandler : public QPlainTextEdit {
    Q_OBJECT

public:
    // A field of one line leaves Enter to its form or dialog.
    explicit CXEditWithContextHandler(int lines = 1, QWidget* parent = nullptr);

    bool IsMultiLine() const { return m_lines > 1; }
    // On, a right click is left to the parent, which shows its own menu or the field's help.
    void SetForwardContextMenu(bool forward) { m_forwardContextMenu = forward; }

    // Lines end in "\n".
    QString Value() const;
    // Keeps the scroll position, and the caret too when the text is the same.
    virtual void SetValue(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The text should take effect although the focus stays.
    void Committed();

protected:
    QString Normalized(QString text) const;

    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int HeightOfLines(int lines) const;

    int m_lines;
    bool m_forwardContextMenu = false;
};

} // namespace zanvo
