#pragma once

#include "geometry/Color.h"
#include "text/RunList.h"
#include "text/fonts/FontStyle.h"

namespace zanvo {

struct Kerning {
    bool operator==(const Kerning&) const = default;

    // Letters close up by their outlines and by the font's kerning pairs.
    bool autoKern = true;
    // Per cent of the font size.
    double spacing = 0;
};

using CFontStyle = StyleRun<CFontStyleCore>;
using CKernStyle = StyleRun<Kerning>;
using CColorStyle = StyleRun<CColor>;

// The numbers are stored. The justified forms spread the lines that wrap, every line, and all but the text's last.
enum TextAlignment : int {
    kMixedAlignment = -1,
    kAlignLeft,
    kAlignCenter,
    kAlignRight,
    kAlignFull,
    kAlignFullEveryLine,
    kAlignFullButLastLine,
};

struct ParagraphStyle {
    bool operator==(const ParagraphStyle&) const = default;

    // Per cent of the font size.
    double lineSpacing = 0;
    // In twips. A negative one indents all lines but the first.
    int indent = 0;
    TextAlignment alignment = kAlignLeft;
};

inline bool IsLineBreak(QChar character)
{
    return character == u'\r' || character == u'\n';
}

// Characters together with their styles, which every change keeps in step.
class TextContent {
public:
    struct ParagraphRange {
        int first = 0;
        int last = 0;
    };

    const QString& GetText() const { return m_text; }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    // Leaves the first style of each kind.
    void SetText(const QString& text);
    // False when there was only one.
    bool ReduceToSingleStyle();
    bool HasSeveralStyles() const;
    void Insert(int index, const QString& text);
    void Remove(TextRange range);

    // 0 where there is no line break, and 2 for a carriage return and a line feed in either order.
    int BreakLengthAt(int index) const;
    int GetParagraphCount() const { return static_cast<int>(m_paragraphStarts.size()); }
    const std::vector<int>& GetParagraphStarts() const { return m_paragraphStarts; }
    int FindParagraph(int index) const;
    ParagraphRange GetParagraphRange(TextRange range) const;
    // Without its line break.
    TextRange GetParagraphText(int paragraph) const;
    const std::vector<ParagraphStyle>& GetParagraphs() const { return m_paragraphs; }
    ParagraphStyle& EditParagraph(int paragraph) { return m_paragraphs.at(paragraph); }
    // Paragraphs beyond the list look like the first.
    void SetParagraphs(std::vector<ParagraphStyle> paragraphs);
    // With the blanks after it; empty at a line break.
    TextRange GetWordAround(int index) const;

    bool operator==(const TextContent&) const = default;

    RunList<CFontStyleCore> fonts;
    RunList<Kerning> kerning;
    RunList<CColor> colors;

private:
    void SplitParagraphs();
    // The characters are in the text already, or gone from it, and the paragraphs are not split again yet.
    void InsertRunsForTypedText(TextRange added);
    void RemoveRunsForDeletedText(TextRange removed);

    QString m_text;
    std::vector<int> m_paragraphStarts{0};
    std::vector<ParagraphStyle> m_paragraphs{ParagraphStyle{}};
};

} // namespace zanvo
