#pragma once

#include "platform/StringTable.h"

#include <QAbstractSpinBox>

#include <cfloat>
#include <optional>

namespace zanvo {

// Stands for several different values, and is shown as "---".
constexpr double kMixedValue = DBL_MAX;
inline const QString kMixedText = QStringLiteral("---");

// What a field that takes a number says of a text that is none.
ZANVO_TEXT(IDS_ENTER_NUMBER, 0, "Please enter a number.");
ZANVO_TEXT(IDS_ENTER_INTEGER, 0, "Please enter an integer.");

// A field for a number. Range, step and decimals are in the units shown, which are the value times the scale.
class NumberEdit : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit NumberEdit(QWidget* parent = nullptr);

    void SetRange(double minimum, double maximum);
    // A number outside the range is an error instead of being clamped.
    void SetRefusesOutOfRange(bool refuses) { m_refusesOutOfRange = refuses; }
    void SetWholeNumbers(bool whole) { m_wholeNumbers = whole; }
    // A number with a fraction is an error instead of being rounded.
    void SetRefusesFractions(bool refuses) { m_refusesFractions = refuses; }
    // Without a limit, SetSignificantDigits decides how many digits are shown, six unless set.
    void SetDecimals(int decimals) { m_decimals = decimals; }
    void SetSignificantDigits(int digits) { m_significantDigits = digits; }
    void SetScale(double scale) { m_scale = scale; }
    // Adds arrows, and the Up and Down keys.
    void SetStep(double step);
    // A step from "---" starts at 0 instead of doing nothing.
    void SetStepsFromMixed(bool steps) { m_stepsFromMixed = steps; }

    void SetValue(double value);
    void SetText(const QString& text);
    // What is typed, not yet limited; nothing for "---" and for a text that is no number.
    std::optional<double> TypedValue() const;
    // The nearest value that the field allows.
    double Limited(double value) const;
    // Why the text cannot be taken; empty when it can.
    QString Error() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    void stepBy(int steps) override;

signals:
    void TextEdited();
    void Stepped();

protected:
    StepEnabled stepEnabled() const override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QString Format(double shown) const;

    double m_minimum = -DBL_MAX;
    double m_maximum = DBL_MAX;
    double m_scale = 1;
    double m_step = 0;
    std::optional<int> m_decimals;
    int m_significantDigits = 6;
    bool m_wholeNumbers = false;
    bool m_refusesOutOfRange = false;
    bool m_refusesFractions = false;
    bool m_stepsFromMixed = false;
    QString m_givenText;
};

} // namespace zanvo
