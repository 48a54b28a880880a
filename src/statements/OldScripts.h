#pragma once

#include <QString>

namespace zanvo {

struct ChangeReport;

// These bring the script of old files up to date and enter what they changed in the report, which may be null.
// "&" joined strings, and the proximity test had another name.
QString ConvertOldOperators(const QString& text, ChangeReport* report);
// Members could be computed with ".(" and ".[", and words were free in their letter case.
QString ConvertOldExpressionSyntax(const QString& text, ChangeReport* report);

// Enters each changed line, once.
void RecordScriptChange(const QString& before, const QString& after, ChangeReport* report);

} // namespace zanvo
