#include "framework/look/Icons.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <array>
#include <optional>

namespace zanvo {

namespace {

const QString kThemeName = QStringLiteral("breeze");
const QString kDarkThemeName = QStringLiteral("breeze-dark");
// The ink and the face that the program's own icons are drawn in, those of the light theme.
constexpr QLatin1StringView kOwnIconInk("#232629");
constexpr QLatin1StringView kOwnIconFace("#eff0f1");
// The sizes at which the program's own icons are drawn for a dark desktop.
constexpr std::array kOwnIconSizes = {16, 22, 24, 32, 48};

// Counts the changes of the desktop's colours, so that an icon drawn in the old ones is drawn again.
int g_colourGeneration = 0;

bool IsDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

// Outside a desktop session Qt does not know where themes are installed. A dark desktop gets the dark variant,
// whose icons stay readable on it.
void SelectIconTheme()
{
    static bool searchPathsSet = false;
    if (!searchPathsSet) {
        searchPathsSet = true;
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() +
                                   QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, u"icons"_qs,
                                                             QStandardPaths::LocateDirectory) +
                                   QStringList{u"/usr/share/icons"_qs});
    }
    const QString wanted = qGuiApp && IsDark(QGuiApplication::palette()) ? kDarkThemeName : kThemeName;
    if (QIcon::themeName() != wanted)
        QIcon::setThemeName(wanted);
}

QString OwnIconPath(QAnyStringView name)
{
    return QStringLiteral(":/icons/%1.svg").arg(name.toString());
}

// The program's own icon in the desktop's ink and face, as the dark theme redraws its own.
QIcon LoadOwnIconInColours(const QString& path, const QPalette& palette)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    svg.replace(kOwnIconInk.data(), palette.color(QPalette::WindowText).name().toLatin1());
    svg.replace(kOwnIconFace.data(), palette.color(QPalette::Window).name().toLatin1());
    QSvgRenderer renderer(svg);
    QIcon icon;
    for (const int side : kOwnIconSizes) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPoint HotSpotOf(const QByteArray& svg, QSize size)
{
    static const QRegularExpression attribute(uR"(data-hotspot="(\d+) (\d+))"_qs);
    const QRegularExpressionMatch match = attribute.match(QString::fromUtf8(svg));
    if (!match.hasMatch())
        return {size.width() / 2, size.height() / 2};
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

QCursor LoadCursor(const QString& name)
{
    QFile file(QStringLiteral(":/cursors/%1.svg").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("There is no cursor %s", qPrintable(file.fileName()));
        return Qt::ArrowCursor;
    }
    const QByteArray svg = file.readAll();
    QSvgRenderer renderer(svg);
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pixmap(renderer.defaultSize() * ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    const QPoint hotSpot = HotSpotOf(svg, renderer.defaultSize());
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

QIcon LoadIcon(QAnyStringView name)
{
    SelectIconTheme();
    if (const QString path = OwnIconPath(name); QFile::exists(path)) {
        if (qGuiApp && IsDark(QGuiApplication::palette()))
            return LoadOwnIconInColours(path, QGuiApplication::palette());
        return QIcon(path);
    }
    return QIcon::fromTheme(name.toString());
}

// Stands for an icon until something draws it or asks about it. The editor makes the action of every command, with
// its icon, as it starts, and Qt would read and check each picture, or search the icon theme for it, right then.
class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(QString name) : m_name(std::move(name)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    // Sizes come in device pixels: the icon's own device pixel ratio stays 1 here, as the caller applies its own.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Loaded().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Loaded().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Loaded().availableSizes(mode, state);
    }
    QString iconName() override { return Loaded().name(); }
    bool isNull() override { return Loaded().isNull(); }
    QString key() const override { return u"DeferredIconEngine"_qs; }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    DeferredIconEngine(const DeferredIconEngine&) = default;

    const QIcon& Loaded()
    {
        if (!m_icon || m_generation != g_colourGeneration) {
            m_icon = LoadIcon(m_name);
            m_generation = g_colourGeneration;
        }
        return *m_icon;
    }

    QString m_name;
    std::optional<QIcon> m_icon;
    int m_generation = 0;
};

// One icon per name: every new icon would draw its pictures again and keep them in Qt's pixmap cache under a key of
// its own, so that rows painted over and over filled that cache. Kept with the application object, because a pixmap
// must not outlive it.
class IconShelf : public QObject {
public:
    using QObject::QObject;
    QHash<QString, QIcon> icons;
};

IconShelf* Shelf()
{
    static QPointer<IconShelf> shelf;
    if (!shelf && QCoreApplication::instance())
        shelf = new IconShelf(QCoreApplication::instance());
    return shelf;
}

} // namespace

QIcon Icon(QAnyStringView name)
{
    if (name.isEmpty())
        return {};
    IconShelf* shelf = Shelf();
    if (!shelf)
        return LoadIcon(name);
    const QString key = name.toString();
    auto kept = shelf->icons.find(key);
    if (kept == shelf->icons.end())
        kept = shelf->icons.insert(key, QIcon(new DeferredIconEngine(key)));
    return *kept;
}

void FollowDesktopColoursInIcons()
{
    ++g_colourGeneration;
    SelectIconTheme();
}

bool HasIcon(QAnyStringView name)
{
    SelectIconTheme();
    return QFile::exists(OwnIconPath(name)) || QIcon::hasThemeIcon(name.toString());
}

QCursor Cursor(QAnyStringView name)
{
    // Kept with the application object, because a pixmap must not outlive it.
    const QByteArray key = "cursor:" + name.toString().toUtf8();
    if (!qApp->property(key).isValid())
        qApp->setProperty(key, LoadCursor(name.toString()));
    return qApp->property(key).value<QCursor>();
}

} // namespace zanvo
