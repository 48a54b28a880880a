#pragma once

#include "player/fixed/PlayerCxform.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zanvo {

enum class FieldAlign : uint8_t { Left, Right, Center, Justify };

struct FieldRecord;

// How one character looks, where the characters of a field differ.
struct CharFormat {
    bool operator==(const CharFormat&) const = default;

    QString face;
    int height = 0;
    bool bold = false;
    bool italic = false;
    ColorQuad16 color;
    // Of the paragraph that the character is in; none for the field's.
    std::optional<FieldAlign> align;
};

// What a script's text format sets, in twips; what it leaves out stays as it is.
struct FieldFormat {
    bool operator==(const FieldFormat&) const = default;
    void ApplyTo(FieldRecord& record) const;
    void ApplyTo(CharFormat& format) const;
    // Of the members of a character's format.
    bool ChangesCharacters() const { return face || height || color || bold || italic; }

    std::optional<QString> face;
    std::optional<int> height;
    std::optional<ColorQuad16> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<FieldAlign> align;
    std::optional<int> leftMargin;
    std::optional<int> rightMargin;
    std::optional<int> indent;
    std::optional<int> leading;
};

// A stretch of the text that an HTML field shows, with what its tags set.
struct HtmlPiece {
    QByteArray text;
    FieldFormat format;
};

} // namespace zanvo
