#pragma once

#include "framework/commands/CommandMap.h"

#include <QHash>
#include <QLabel>
#include <QTextBrowser>

namespace zanvo {

// Opens a web or mail address on the desktop. Anything else, and any failure, gets a warning and false.
bool OpenWebAddress(const QString& address);

// A text that opens an address when clicked. Without an address it only reports the click.
class CHyperLink : public QLabel {
    Q_OBJECT

public:
    explicit CHyperLink(const QString& text, const QString& address = {}, QWidget* parent = nullptr);

    void SetURL(const QString& address);
    bool IsVisited() const { return m_visited; }
    void SetVisited(bool visited);

signals:
    void Clicked();

protected:
    bool event(QEvent* event) override;

private:
    void Follow();
    void UpdateColour(bool hovering);

    QString m_address;
    bool m_visited = false;
};

// A local page whose links may be commands ("app:NAME") and addresses ("url:ADDRESS"), several joined by "&".
class CHtmlCtrl : public QTextBrowser {
public:
    explicit CHtmlCtrl(QWidget* parent = nullptr);

    // Names match without regard to case.
    void SetCommands(const QHash<QString, CommandId>& commands);
    void SetForwardContextMenu(bool forward);
    void WriteHTML(const QString& html) { setHtml(html); }

    void FollowLink(const QString& link);
    void ExecuteAppCommand(const QString& name);
    // What the status bar says while the pointer is on the link.
    QString StatusTextFor(const QString& link) const;

private:
    QHash<QString, CommandId> m_commands;
};

} // namespace zanvo
