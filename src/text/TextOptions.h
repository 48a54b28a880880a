#pragma once

#include "model/movie/MovieSettings.h"

namespace zanvo {

// The numbers of these three are stored.
enum class TextKind : int { Static, Dynamic, Input };

enum TextFlow : int { kFlowLeftToRight, kFlowColumnsLeftwards, kFlowRightToLeft, kFlowColumnsRightwards };

// Which characters the font of a field holds beside those of its text.
enum EmbedCharFlags : int {
    kEmbedUpperCase = 0x01,
    kEmbedLowerCase = 0x02,
    kEmbedDigits = 0x04,
    kEmbedPunctuation = 0x08,
    kEmbedListed = 0x10,
    kEmbedOthers = 0x20,
    kEmbedEverything = 0x2F,
};

constexpr bool IsVerticalFlow(TextFlow flow)
{
    return flow == kFlowColumnsLeftwards || flow == kFlowColumnsRightwards;
}

// The twips that the player leaves free on every side of a field's text.
constexpr int kFieldGutter = 40;

// The settings of a text as a whole.
struct TextOptions {
    bool operator==(const TextOptions&) const = default;

    TextKind kind = TextKind::Static;
    TextFlow flow = kFlowLeftToRight;
    // Static text wraps inside its box.
    bool useMargins = false;
    // In twips; 0 until the text has a box.
    int boxWidth = 0;
    bool autoHeight = true;
    // Which of the next two says how high a field is.
    bool heightInPixels = false;
    int fieldHeight = 50;
    int visibleLines = 1;

    bool deviceFonts = false;
    // A face such as "_sans", which only the player can resolve.
    bool genericDeviceFace = false;
    bool html = false;
    bool border = false;
    bool selectable = false;
    bool multiline = true;
    bool password = false;
    bool wordWrap = true;
    // 0 is no limit.
    int maxChars = 0;
    QString variable;
    int embedCharFlags = kEmbedEverything;
    QString embedChars;

    // Per cent.
    double shapeQuality = 100;
    int textDefinedAs = kTextDefinitionInherited;
    int fontSharing = kFontsSharingInherited;
    bool useParentName = false;
    bool useBoundsForHitRect = true;
};

} // namespace zanvo
