/*
 * Gives the text tests a new document, with short ways to put texts into it and read their lines
 * and letters back. A new text goes in as the first child, so it lies on top and TopText finds it
 * there.
 */
#pragma once

#include "model/DocumentFixture.h"
#include "text/TextObj.h"

namespace zanvo {

// On top of its parent. Its top left corner stays at (10, 10) pixels.
inline CTextObj& AddTextTo(CZanvoObj& parent, const QString& characters, int size = 20, const QString& face = "Arial")
{
    CTextObj& text = *parent.InsertChildFirst(std::make_unique<CTextObj>(characters, &parent));
    text.SetSelectionFontSize(size);
    text.SetSelectionFontName(face);
    text.MoveRefPointTo({10, 10});
    return text;
}

// A new document to put texts into.
class TextFixture : public DocumentFixture {
protected:
    CTextObj& AddText(const QString& characters, int size = 20, const QString& face = "Arial")
    {
        return AddTextTo(Scene(), characters, size, face);
    }

    // Letters of Courier New are equally wide, 12 pixels at size 20, so a test can count how many
    // fit into a width.
    CTextObj& AddBoxedText(const QString& characters, double width, TextKind kind = TextKind::Static)
    {
        CTextObj& text = AddText(characters, 20, "Courier New");
        text.SetUseMargins(true);
        text.SetKind(kind);
        text.SetFieldWidth(width);
        return text;
    }

    // The cast is unchecked: the scene's first child must exist and be a text.
    CTextObj& TopText() { return static_cast<CTextObj&>(*Scene().GetFirstChild()); }

    static QStringList LinesOf(const CTextObj& text)
    {
        QStringList lines;
        int end = text.GetLength();
        // Goes from the last line up, since each line ends where the one after it starts. Line
        // breaks stay in the strings.
        for (int line = text.GetLineCount(true); line-- > 0; end = text.GetLayout().lines[line].start)
            lines.prepend(text.GetText().left(end).mid(text.GetLayout().lines[line].start));
        return lines;
    }

    static CDoublePoint PlaceOf(const CTextObj& text, int letter)
    {
        return text.GetLetters().at(letter)->GetLayoutPosition();
    }
};

} // namespace zanvo
