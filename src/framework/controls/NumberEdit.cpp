/*
 * Edits a number that is shown multiplied by m_scale and divided by it again when read. SetValue
 * formats the number and remembers the text, TypedValue parses what is there, Limited rounds and
 * clamps, and Error explains a refusal. Typing itself is not limited, so callers apply Limited or
 * Error to the result. Scale and digits should be set before SetValue, because changing them does
 * not reformat the text.
 */
#include "framework/controls/NumberEdit.h"

#include "platform/StringTable.h"

#include <QLineEdit>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_ENTER_NUMBER_BETWEEN, 0, "Please enter a number between %1 and %2.");

constexpr int kShownCharacters = 7;
constexpr int kFrameWidth = 10;
constexpr int kArrowsWidth = 14;

} // namespace

NumberEdit::NumberEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    setButtonSymbols(NoButtons);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(lineEdit(), &QLineEdit::textEdited, this, &NumberEdit::TextEdited);
}

void NumberEdit::SetRange(double minimum, double maximum)
{
    m_minimum = minimum;
    // std::clamp in Limited needs a maximum that is not below the minimum.
    m_maximum = std::max(minimum, maximum);
}

void NumberEdit::SetStep(double step)
{
    m_step = step;
    setButtonSymbols(step > 0 ? UpDownArrows : NoButtons);
}

QString NumberEdit::Format(double shown) const
{
    // Adding 0.0 turns a negative zero into a plain one.
    if (!m_wholeNumbers && !m_decimals)
        return QString::number(shown + 0.0, 'g', m_significantDigits);
    QString text = QString::number(shown, 'f', m_decimals.value_or(0));
    // Stopping once the point is gone protects whole digits: "10.000" becomes "10", not "1".
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    // With two decimals, -0.001 is trimmed from "-0.00" to "-0".
    return text == u"-0" ? u"0"_qs : text;
}

void NumberEdit::SetValue(double value)
{
    // The mixed value is compared before scaling, which would change it.
    m_givenText = value == kMixedValue ? kMixedText : Format(value * m_scale);
    SetText(m_givenText);
}

void NumberEdit::SetText(const QString& text)
{
    if (text == lineEdit()->text())
        return;
    lineEdit()->setText(text);
    if (!hasFocus())
        lineEdit()->setCursorPosition(0);
}

std::optional<double> NumberEdit::TypedValue() const
{
    bool isNumber = false;
    const double shown = text().trimmed().toDouble(&isNumber);
    if (!isNumber || !std::isfinite(shown))
        return std::nullopt;
    return shown / m_scale;
}

double NumberEdit::Limited(double value) const
{
    const double shown = value * m_scale;
    const double limited = std::clamp(m_wholeNumbers && !m_decimals ? std::round(shown) : shown, m_minimum, m_maximum);
    // With a scale of 100 and a maximum of 100, 1.2 is shown as 120 and comes back as 1. A value
    // already allowed is returned untouched, so scaling adds no rounding error.
    return limited == shown ? value : limited / m_scale;
}

QString NumberEdit::Error() const
{
    // Text that SetValue supplied is accepted as it stands, even "---" or a number out of range.
    if (text() == m_givenText)
        return {};
    const std::optional<double> value = TypedValue();
    if (!value)
        return IDS_ENTER_NUMBER;
    const double shown = *value * m_scale;
    if (m_refusesFractions && shown != std::trunc(shown))
        return IDS_ENTER_INTEGER;
    if (m_refusesOutOfRange && (shown < m_minimum || shown > m_maximum))
        return IDS_ENTER_NUMBER_BETWEEN(Format(m_minimum), Format(m_maximum));
    return {};
}

QSize NumberEdit::sizeHint() const
{
    const int arrows = buttonSymbols() == NoButtons ? 0 : kArrowsWidth;
    return {fontMetrics().horizontalAdvance(u'0') * kShownCharacters + kFrameWidth + arrows,
            QAbstractSpinBox::sizeHint().height()};
}

void NumberEdit::stepBy(int steps)
{
    std::optional<double> value = TypedValue();
    if (!value && m_stepsFromMixed && text() == kMixedText)
        value = 0;
    if (value) {
        // The step is in shown units: with a scale of 100, a step of 5 takes 0.2 to 0.25, shown as
        // 25.
        SetText(Format(Limited(*value + steps * m_step / m_scale) * m_scale));
        emit Stepped();
    }
}

QAbstractSpinBox::StepEnabled NumberEdit::stepEnabled() const
{
    return m_step > 0 && !isReadOnly() ? StepUpEnabled | StepDownEnabled : StepNone;
}

void NumberEdit::wheelEvent(QWheelEvent* event)
{
    // Scrolling through a panel must not change the fields that pass under the pointer.
    if (hasFocus() && m_step > 0)
        QAbstractSpinBox::wheelEvent(event);
    else
        event->ignore();
}

} // namespace zanvo
