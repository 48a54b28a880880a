/*
 * Provides two link labels and a page browser, which differ in how they open a target. CHyperLink
 * goes through OpenWebAddress, which passes only http, https and mailto on to the desktop, while
 * CLinkLabel hands its target to OpenWithShell. CHtmlCtrl splits a clicked link into items and
 * treats each as a command, an address or a page to load in place. The labels keep hover and
 * visited colours in their palettes, and the browser keeps track of whether its words are in the
 * status bar.
 */
#include "framework/controls/Links.h"

#include "framework/commands/CommandRegistry.h"
#include "framework/window/ShellOpen.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>

#include <utility>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_LINK_NOT_WEB, 0, "%1\n\nOnly web and mail addresses can be opened.");

constexpr QStringView kCommandPrefix = u"app:";
constexpr QStringView kAddressPrefix = u"url:";

QStringList LinkItems(const QString& link)
{
    // The lookahead splits only where a new item begins, so an ampersand inside an address
    // survives: "app:Open&url:page?a=1&b=2" gives "app:Open" and "url:page?a=1&b=2".
    static const QRegularExpression separator(u"&(?=app:|url:)"_qs);
    return link.split(separator);
}

} // namespace

bool OpenWebAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    const QUrl url(trimmed.startsWith(u"www.", Qt::CaseInsensitive) ? u"http://"_qs + trimmed : trimmed);
    // The desktop would just as readily start a program or open a local file.
    if (url.scheme() != u"http" && url.scheme() != u"https" && url.scheme() != u"mailto") {
        ShowWarning(IDS_SHELL_UNABLE_TO_OPEN(IDS_LINK_NOT_WEB(address)));
        return false;
    }
    const bool opened = QDesktopServices::openUrl(url);
    if (!opened)
        ShowWarning(IDS_SHELL_UNABLE_TO_OPEN(address));
    return opened;
}

CHyperLink::CHyperLink(const QString& text, const QString& address, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    SetURL(address);
    UpdateColour(false);
}

void CHyperLink::SetURL(const QString& address)
{
    m_address = address;
    setStatusTip(address);
    // Only an empty text is replaced, so a later address changes the target and status tip but not
    // the words shown.
    if (text().isEmpty())
        setText(address);
}

void CHyperLink::SetVisited(bool visited)
{
    m_visited = visited;
    UpdateColour(false);
}

void CHyperLink::UpdateColour(bool hovering)
{
    // The palette starts empty and sets only the text colour, so the other roles are still
    // inherited. The disabled group is left out, which keeps a disabled link in its usual colour.
    QPalette colours;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        colours.setColor(group, QPalette::WindowText, hovering ? Qt::red : m_visited ? Qt::magenta : Qt::blue);
    setPalette(colours);
}

void CHyperLink::Follow()
{
    // The result is stored either way, so a failed attempt also takes back an earlier visited
    // mark.
    if (!m_address.isEmpty())
        SetVisited(OpenWebAddress(m_address));
}

bool CHyperLink::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Enter || type == QEvent::Leave || type == QEvent::FocusIn || type == QEvent::FocusOut)
        UpdateColour(type == QEvent::Enter || type == QEvent::FocusIn);
    const bool clicked =
        type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    const bool keyed = type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
    // Hover and focus events have only changed the colour by now and still reach QLabel. A left
    // press or Space on an enabled label is consumed here.
    if (!isEnabled() || (!clicked && !keyed))
        return QLabel::event(event);
    Follow();
    return true;
}

CLinkLabel::CLinkLabel(const QString& text, const QString& target, QWidget* parent)
    : QLabel(text, parent), m_target(target.isEmpty() ? text : target)
{
    setTextFormat(Qt::PlainText);
    if (text.isEmpty())
        setText(m_target);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setStatusTip(m_target);
    ApplyColour();
    FitToText();
}

// The text shown stays as it is, even when it is empty and the label is drawn as a line.
void CLinkLabel::SetURL(const QString& target)
{
    m_target = target;
    setStatusTip(target);
    FitToText();
}

void CLinkLabel::SetColours(const QColor& link, const QColor& visited, const QColor& hover)
{
    m_linkColour = link;
    m_visitedColour = visited;
    m_hoverColour = hover;
    ApplyColour();
}

QColor CLinkLabel::TextColour() const
{
    // Hovering wins over visited.
    if (m_hovering)
        return m_hoverColour.isValid() ? m_hoverColour : palette().color(QPalette::Highlight);
    return m_visited ? m_visitedColour : m_linkColour;
}

void CLinkLabel::FitToText()
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    adjustSize();
}

void CLinkLabel::SetHovering(bool hovering)
{
    m_hovering = hovering;
    ApplyColour();
}

void CLinkLabel::enterEvent(QEnterEvent* event)
{
    SetHovering(true);
    QLabel::enterEvent(event);
}

void CLinkLabel::leaveEvent(QEvent* event)
{
    SetHovering(false);
    QLabel::leaveEvent(event);
}

void CLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The release reaches the label that took the press even when the pointer has moved off it, so
    // dragging away before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Open();
    QLabel::mouseReleaseEvent(event);
}

void CLinkLabel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)
        Open();
    else
        QLabel::keyPressEvent(event);
}

void CLinkLabel::Open()
{
    if (OpenWithShell(m_target))
        m_visited = true;
    else
        QApplication::beep();
    // This also applies the new colour, so it must come after m_visited is set. A failed attempt
    // leaves an earlier visited mark in place.
    SetHovering(false);
}

void CLinkLabel::ApplyColour()
{
    QPalette colours = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        colours.setColor(group, QPalette::WindowText, TextColour());
    setPalette(colours);
}

void CLinkLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!text().isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(TextColour());
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

CHtmlCtrl::CHtmlCtrl(QWidget* parent) : QTextBrowser(parent)
{
    // The browser must not navigate by itself, because FollowLink decides what each item of a link
    // does.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { FollowLink(link.toString()); });
    connect(this, &QTextBrowser::highlighted, this, [this](const QUrl& link) {
        const QString text = StatusTextFor(link.toString());
        Host().ShowStatus(text);
        // Remembers whether this page's words are showing, so that hideEvent clears the status bar
        // only when they are.
        m_showsStatus = !text.isEmpty();
    });
}

void CHtmlCtrl::hideEvent(QHideEvent* event)
{
    if (std::exchange(m_showsStatus, false))
        Host().ShowStatus({});
    QTextBrowser::hideEvent(event);
}

void CHtmlCtrl::SetCommands(const QHash<QString, CommandId>& commands)
{
    // The new table replaces the old one. Keys are stored in lower case to match the lookups, so
    // names that differ only in case end up as one entry.
    m_commands.clear();
    for (const auto [name, id] : commands.asKeyValueRange())
        m_commands.insert(name.toLower(), id);
}

void CHtmlCtrl::ExecuteAppCommand(const QString& name)
{
    if (const CommandId id = m_commands.value(name.toLower()); id != kNoCommand)
        Commands().Post(id);
}

void CHtmlCtrl::FollowLink(const QString& link)
{
    // Items run in the order written. The prefixes are tested first because "app:" and "url:"
    // would otherwise parse as URL schemes. Relative, local and resource URLs load in this
    // browser, and the rest must pass the scheme test in OpenWebAddress.
    for (const QString& item : LinkItems(link)) {
        if (item.startsWith(kCommandPrefix))
            ExecuteAppCommand(item.mid(kCommandPrefix.size()));
        else if (item.startsWith(kAddressPrefix))
            OpenWebAddress(item.mid(kAddressPrefix.size()));
        else if (const QUrl url(item); url.isRelative() || url.isLocalFile() || url.scheme() == u"qrc")
            setSource(url);
        else
            OpenWebAddress(item);
    }
}

QString CHtmlCtrl::StatusTextFor(const QString& link) const
{
    // The name ends at a closing bracket, quote, semicolon or ampersand, so "app:Open&url:page"
    // looks up "open". A known command's prompt takes precedence over any address in the same
    // link.
    static const QRegularExpression command(u"app:([^)';&]*)"_qs);
    if (const CommandId id = m_commands.value(command.match(link).captured(1).toLower()); id != kNoCommand)
        return CommandPrompt(id);
    const qsizetype address = link.indexOf(kAddressPrefix);
    return address < 0 ? link : link.mid(address + kAddressPrefix.size());
}

} // namespace zanvo
