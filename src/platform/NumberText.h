#pragma once

#include <QString>

namespace zanvo {

// None of these depends on the user's locale.

QString IntToString(int value);
// The text of a number in scripts: 15 significant digits, with an exponent outside 1e-5 to 1e15.
QString DoubleToString(double value);

// Both read white space, a sign and as much of a decimal number as there is; 0 when there is none.
// Integers wrap at 32 bits. `length` receives the number of characters used, 0 without a number.
int StringToInt(QStringView text);
double StringToDouble(QStringView text, qsizetype* length = nullptr);

// The player's readers: true when the whole text is a number. With `prefixes`, "0x" starts a hexadecimal
// number and "0" an octal one.
bool ReadPlayerInteger(QStringView text, int& value, bool prefixes);
bool ReadPlayerNumber(QStringView text, double& value, bool prefixes);

} // namespace zanvo
