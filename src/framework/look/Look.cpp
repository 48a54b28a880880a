#include "framework/look/Look.h"

#include "framework/look/Icons.h"

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QStyleFactory>

namespace zanvo {

namespace {

constexpr int kInterfacePointSize = 9;
constexpr int kScriptPointSize = 10;
constexpr int kItemHeight = kIconSize + 3;

// The program's look: Fusion with the spacing of a dense editor. Panels, tabs and sliders take their shades from
// the desktop's colours as they paint; when the desktop changes its colours, the icons are drawn again in them.
class ZanvoStudioVisualManager : public QProxyStyle {
public:
    ZanvoStudioVisualManager() : QProxyStyle(QStyleFactory::create(u"Fusion"_qs))
    {
        if (qApp)
            qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            FollowDesktopColoursInIcons();
        return QProxyStyle::eventFilter(watched, event);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_ToolBarIconSize:
        case PM_SmallIconSize:
        case PM_ButtonIconSize: return kIconSize;
        case PM_LayoutHorizontalSpacing: return kLabelSpacing;
        case PM_LayoutVerticalSpacing: return kRowSpacing;
        default: return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override
    {
        const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        return type == CT_ItemViewItem ? size.expandedTo({0, kItemHeight}) : size;
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        switch (hint) {
        case SH_DialogButtonBox_ButtonsHaveIcons:
        case SH_ComboBox_Popup:
        case SH_ComboBox_AllowWheelScrolling:
        case SH_ItemView_ActivateItemOnSingleClick:
        case SH_EtchDisabledText: return false;
        default: return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }
};

// For a desktop without colours of its own: light, as the icons are drawn for a light background.
QPalette EditorPalette()
{
    const QColor face(0xef, 0xf0, 0xf1);
    const QColor text(0x23, 0x26, 0x29);
    const QColor disabledText(0x9a, 0x9d, 0xa0);
    QPalette palette(face, face);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, text);
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Base, face);
    palette.setColor(QPalette::AlternateBase, QColor(0xf7, 0xf7, 0xf8));
    palette.setColor(QPalette::Mid, QColor(0xc4, 0xc7, 0xca));
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, disabledText);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    return palette;
}

} // namespace

void ApplyLook(QApplication&)
{
    QApplication::setStyle(new ZanvoStudioVisualManager);
    // Without desktop colours Qt falls back on the style's own; those alone are replaced, so that a desktop that
    // has a scheme keeps passing its changes on.
    if (QApplication::palette() == QApplication::style()->standardPalette())
        QApplication::setPalette(EditorPalette());
    QFont font = QApplication::font();
    font.setPointSize(kInterfacePointSize);
    QApplication::setFont(font);
}

bool InstallLook(int id)
{
    if (id != kZanvoStudioLook)
        return false;
    QApplication::setStyle(new ZanvoStudioVisualManager);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->updateGeometry();
        window->update();
        for (QWidget* child : window->findChildren<QWidget*>())
            child->update();
    }
    return true;
}

QFont ScriptFont()
{
    QFont font(u"Courier New"_qs, kScriptPointSize);
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace zanvo
