#pragma once

#include "framework/commands/CommandMap.h"

#include <QHash>
#include <QLabel>
#include <QTextBrowser>

namespace zanvo {

// Opens a web or mail address on the desktop. Anything else, and any failure, gets a warning and false.
bool OpenWebAddress(const QString& address);

// A text that opens an address when clicked.
class CHyperLink : public QLabel {
    Q_OBJECT

public:
    explicit CHyperLink(const QString& text, const QString& address = {}, QWidget* parent = nullptr);

    void SetURL(const QString& address);
    bool IsVisited() const { return m_visited; }
    void SetVisited(bool visited);

protected:
    bool event(QEvent* event) override;

private:
    void Follow();
    void UpdateColour(bool hovering);

    QString m_address;
    bool m_visited = false;
};

// A text that opens a web address or a file when clicked, in one colour before, another while the pointer is on
// it, and a third once it has been opened. A target that will not open gets a beep. Without a text it shows a line.
class CLinkLabel : public QLabel {
    Q_OBJECT

public:
    // Without a target the text is the target, and without a text the target is the text.
    explicit CLinkLabel(const QString& text = {}, const QString& target = {}, QWidget* parent = nullptr);

    void SetURL(const QString& target);
    const QString& GetURL() const { return m_target; }
    // An invalid hover colour takes the palette's highlight.
    void SetColours(const QColor& link, const QColor& visited, const QColor& hover = {});
    bool IsVisited() const { return m_visited; }
    bool IsHovering() const { return m_hovering; }
    QColor TextColour() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Open();
    void SetHovering(bool hovering);
    void ApplyColour();
    void FitToText();

    bool m_hovering = false;
    bool m_visited = false;
    QColor m_linkColour{0, 70, 255};
    QColor m_visitedColour{150, 150, 150};
    QColor m_hoverColour{0, 115, 0};
    QString m_target;
};

// A local page whose links may be commands ("app:NAME") and addresses ("url:ADDRESS"), several joined by "&".
class CHtmlCtrl : public QTextBrowser {
public:
    explicit CHtmlCtrl(QWidget* parent = nullptr);

    // Names match without regard to case.
    void SetCommands(const QHash<QString, CommandId>& commands);
    void WriteHTML(const QString& html) { setHtml(html); }

    void FollowLink(const QString& link);
    void ExecuteAppCommand(const QString& name);
    // What the status bar says while the pointer is on the link.
    QString StatusTextFor(const QString& link) const;

protected:
    // A page that goes away under the pointer, as the start page does when a link opens a movie, takes the link's
    // words out of the status bar.
    void hideEvent(QHideEvent* event) override;

private:
    QHash<QString, CommandId> m_commands;
    bool m_showsStatus = false;
};

} // namespace zanvo
