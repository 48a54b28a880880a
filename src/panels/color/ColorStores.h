#pragma once

#include "geometry/Color.h"

#include <QString>

#include <vector>

namespace zanvo {

struct NamedColour {
    QString name;
    ColorRef color = 0;
};

// The colour names of the web, in order of their names, and round the colour wheel with the greys last.
const std::vector<NamedColour>& NamedColours();
const std::vector<NamedColour>& NamedColoursByHue();
// Both answer an index into NamedColoursByHue, or -1. Case does not count.
int FindNamedColourByName(QStringView name);
int FindNamedColourByValue(ColorRef color);

// What is offered for the colours of the program's own interface.
std::vector<NamedColour> StandardColours();

// The colours last chosen in any picker, the newest first. They are kept in the settings.
std::vector<CColor> RecentColours();
void AddRecentColour(const CColor& color);

// The code, after the name if the colour has one.
QString DescribeColour(const CColor& color);
// Six hexadecimal digits, red first. Reading stops after six, or at anything that is no digit.
QString ColourCode(const CColor& color);
ColorRef ParseColourCode(const QString& text);

} // namespace zanvo
