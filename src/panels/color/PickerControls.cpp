/*
 * Implements three inputs of the colour picker: an eyedropper, a field for the colour code and a
 * list for opacity. The eyedropper is driven by its checked state. Checking it installs an event
 * filter on the whole application, which samples pixels until a mouse button is released, and
 * unchecking it undoes this. The other two translate between text and values; they report what the
 * user enters, while their setters touch the text only if it differs.
 */
#include "panels/color/PickerControls.h"

#include "framework/look/Icons.h"
#include "framework/look/Look.h"
#include "framework/look/ToolTips.h"
#include "geometry/Numbers.h"
#include "panels/color/ColorStores.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TIP_EYEDROPPER, 1685, "Pick a color from the screen");
ZANVO_TEXT(IDS_TIP_COLOR_CODE, 1816, "Red, green and blue as six hexadecimal digits");
ZANVO_TEXT(IDS_TIP_COLOR_ALPHA, 1066, "Alpha (transparency), 100% is opaque, 0% is completely transparent");

constexpr double kAlphaPerPercent = 255 / 100.0;

bool Contains(const QWidget& widget, QPoint screenPoint)
{
    return widget.isVisible() && widget.rect().contains(widget.mapFromGlobal(screenPoint));
}

} // namespace

Eyedropper::Eyedropper() : CFlatButton("color-picker", IDS_TIP_EYEDROPPER)
{
    setObjectName("eyedropper");
    setCheckable(true);
    connect(this, &QToolButton::toggled, this, &Eyedropper::SetPicking);
}

// Picking may still be on. Without this the override cursor would outlive the button, as it
// belongs to the application.
Eyedropper::~Eyedropper()
{
    SetPicking(false);
}

void Eyedropper::SetPicking(bool picking)
{
    // Override cursors are stacked, so each one set needs exactly one restore. A call that changes
    // nothing must therefore stop here.
    if (std::exchange(m_picking, picking) == picking)
        return;
    // A popup holds the mouse already, and must go on holding it.
    const bool needsGrab = window()->windowType() != Qt::Popup;
    if (picking) {
        QApplication::setOverrideCursor(Cursor("eyedropper"));
        qApp->installEventFilter(this);
        if (needsGrab)
            grabMouse();
    } else {
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
        if (needsGrab)
            releaseMouse();
    }
}

void Eyedropper::Sample(QPoint screenPoint)
{
    QScreen* screen = QGuiApplication::screenAt(screenPoint);
    if (!screen)
        return;
    // grabWindow counts from the corner of its screen. On a screen that starts at x = 1920, the
    // point 2000 becomes 80.
    const QPoint local = screenPoint - screen->geometry().topLeft();
    const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    if (!pixel.isNull())
        emit Sampled(CColor(pixel.pixelColor(0, 0)).GetColorRef());
}

void Eyedropper::Finish(bool outsideWindow)
{
    // Unchecking runs SetPicking(false) through the toggled signal, so the filter, the cursor and
    // the mouse are given back before anyone hears Finished.
    setChecked(false);
    emit Finished(outsideWindow);
}

bool Eyedropper::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
        return false;
    const QPoint point = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    const auto isUnderPointer = [point](const QWidget* widget) { return Contains(*widget, point); };
    // Answering false lets the press go on to the widget below it, after the picking has ended.
    if (type == QEvent::MouseButtonPress && std::ranges::any_of(m_passThrough, isUnderPointer)) {
        Finish(false);
        return false;
    }
    if (!Contains(*this, point))
        Sample(point);
    // The press has only sampled; the release ends the picking, and the last colour sampled
    // stands.
    if (type == QEvent::MouseButtonRelease)
        Finish(!Contains(*window(), point));
    // Swallowed, so that the click which picks a colour does not also act on what lies under it.
    return true;
}

// Ends the picking without a Finished signal, which comes from Finish alone.
void Eyedropper::hideEvent(QHideEvent*)
{
    setChecked(false);
}

ColorCodeEdit::ColorCodeEdit()
{
    setObjectName("code");
    setFont(ScriptFont());
    // Must follow setFont, because the width is measured in the font of the field.
    setFixedWidth(fontMetrics().horizontalAdvance(u"00000000"_qs) + kLabelSpacing);
    SetTip(this, IDS_TIP_COLOR_CODE);
    // textEdited reports typing but not setText, so SetColor causes no echo. Every keystroke
    // counts: a lone "F" is reported as 00000F.
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { emit ColorTyped(ParseColourCode(text)); });
}

void ColorCodeEdit::SetColor(const CColor& color)
{
    // Setting equal text again would move the caret to the end.
    if (text() != ColourCode(color))
        setText(ColourCode(color));
}

void ColorCodeEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // After the click that brought the focus has placed the caret.
    if (event->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

AlphaCombo::AlphaCombo()
{
    setObjectName("alpha");
    setEditable(true);
    setInsertPolicy(NoInsert);
    // The default completer would fill in entries while a number is being typed.
    setCompleter(nullptr);
    addItems({"0%", "25%", "50%", "75%", "100%"});
    SetTip(this, IDS_TIP_COLOR_ALPHA);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit AlphaChanged(TypedAlpha()); });
    // Tidies what was typed once the field is left or Enter is pressed: "40" becomes "40%".
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { SetAlpha(TypedAlpha()); });
    connect(this, &QComboBox::activated, this, [this] {
        emit AlphaChanged(TypedAlpha());
        emit Chosen();
    });
}

int AlphaCombo::TypedAlpha() const
{
    // Text that is no number counts as 0, and the clamp holds the rest within 0 to 100. 50% comes
    // to 127.5, where a rounding error could tip it either way; kEpsilon makes it 128.
    return RoundToInt(std::clamp(currentText().remove(u'%').toDouble(), 0.0, 100.0) * kAlphaPerPercent + kEpsilon);
}

void AlphaCombo::SetAlpha(int alpha)
{
    // Several alphas share a percentage: 127 and 128 both show as 50%.
    const QString text = QString::number(RoundToInt(alpha / kAlphaPerPercent)) + u'%';
    if (currentText() != text)
        setEditText(text);
}

} // namespace zanvo
