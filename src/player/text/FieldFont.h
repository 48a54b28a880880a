#pragma once

#include "player/movie/CharacterEntry.h"

#include <QString>

namespace zanvo {

// In twips: how high the text of a field without a font of the movie is shown.
constexpr int kDefaultFieldFontHeight = 360;

// The font that a text is shown in.
struct ResolvedFont {
    // Null for a text without a font of the movie.
    const FontData* Data() const { return character ? character->Get<FontData>() : nullptr; }

    QString face = QStringLiteral("Times New Roman");
    // In twips.
    int height = kDefaultFieldFontHeight;
    bool bold = false;
    bool italic = false;
    bool smallText = false;
    CharacterPtr character;
};

// For a device font the face is one that exists. What is no font character gives the default font.
ResolvedFont ResolveFont(const CharacterPtr& font, int height, bool asDeviceFont);
ResolvedFont ResolveFieldFont(const CharacterEntry& field);

// What of typed text an embedded font can show: line breaks pass, and a missing letter may change its case.
QString FilterForEmbeddedFont(const FontData& font, QStringView typed);

} // namespace zanvo
