#pragma once

#include <QString>

namespace zanvo {

bool HasVideoSupport();
bool IsBatteryCritical(const QString& powerSupplies = QStringLiteral("/sys/class/power_supply"));
// None of these keeps the program from starting.
void ShowStartUpWarnings();

} // namespace zanvo
