#pragma once

#include "player/display/PlacedObject.h"
#include "player/text/FieldFont.h"
#include "player/text/FieldFormat.h"

namespace zanvo {

class FieldPainter;

// Which side of a field that fits its text stays in place; the top always does.
enum class FieldAutoSize : uint8_t { None, Left, Center, Right };

// What an edit text's definition says. Measures are twips.
struct FieldRecord {
    static FieldRecord Read(const CharacterEntry& character);

    bool Has(EditTextData::Flag flag) const { return flags & flag; }

    uint16_t flags = 0;
    ColorQuad16 color = {.alpha = 255};
    // 0 for no limit.
    int maxLength = 0;
    FieldAlign align = FieldAlign::Left;
    int leftMargin = 0;
    int rightMargin = 0;
    int indent = 0;
    int leading = 0;
    // How far the text was scrolled when the movie was made.
    int scrolledLeft = 0;
    int scrolledLines = 0;
    QByteArray variable;
    std::optional<QByteArray> initialText;

    // What scripts have set in place of the definition's font. A face counts for a device font only.
    std::optional<QString> face;
    std::optional<int> height;
    std::optional<bool> bold;
    std::optional<bool> italic;
    // The definition's border comes with a white background.
    bool hasBackground = false;
    ColorQuad16 backgroundColor = {255, 255, 255, 255};
    ColorQuad16 borderColor = {.alpha = 255};
    FieldAutoSize autoSize = FieldAutoSize::None;
    // Runs of spaces and line breaks in the markup of an HTML field show as one space.
    bool condenseWhite = false;
    // The characters that typing may put in, as scripts give them; none for any.
    std::optional<QString> restrict;
    // What text that takes the place of all the text gets.
    std::optional<FieldFormat> newTextFormat;
};

// Whether the pattern of a field's `restrict` lets the character in: characters and ranges such as "a-z", "^"
// switching to those that are kept out, and "\\" taking the next character as it is.
bool IsAllowedCharacter(QStringView pattern, QChar character);

// A field's lines as last drawn: in twips for an embedded font, in output units for a device font.
struct FieldLayout {
    int LineCount() const { return int(lineStarts.size()) - 1; }
    // The lines that show from the first on: those whose baseline lies inside the field, and the first always.
    int VisibleLines(int first = 0) const;
    int LineOf(int index) const;
    // From the top of the first line; past the last the lines go on with the field's line height.
    int LineTop(int line) const;
    int LineAscent(int line) const { return size_t(line) < lineAscents.size() ? lineAscents[size_t(line)] : ascent; }
    int LineHeightOf(int line) const { return LineTop(line + 1) - LineTop(line); }
    // The place before the line's last character; in the last line, the end of the text.
    int LastOfLine(int line) const { return lineStarts[line + 1] - (line + 1 < LineCount()); }

    // From these units to output units.
    FixedMatrix toOutput;
    TwipRect rect;
    // The largest of the field's formats, and the height of a line of them with the leading.
    int ascent = 0;
    int lineHeight = 0;
    // Of each line, as high as its own characters need, and where each starts and the last ends.
    std::vector<int> lineAscents;
    std::vector<int> lineTops;
    std::vector<double> widths;
    std::vector<int> lineStarts = {0, 0};
    // Where each line's first drawn character stands.
    std::vector<int> lineX;
};

struct FieldSelection {
    int Start() const { return std::min(anchor, caret); }
    int End() const { return std::max(anchor, caret); }

    int anchor = 0;
    int caret = 0;
    // The pointer is dragging the caret.
    bool selecting = false;
};

// The text, selection and scrolling of a placed edit text. Its characters are UTF-16 from version 6, and before
// that the codes of the ANSI page.
class EditTextField {
public:
    explicit EditTextField(PlacedObject& object);

    PlacedObject& Object() const { return m_object; }
    void SetFieldText(const QByteArray& text);
    QByteArray GetFieldText() const;
    QString GetSelectedText() const
    {
        return m_text.sliced(m_selection.Start(), m_selection.End() - m_selection.Start());
    }
    const FieldSelection& Selection() const { return m_selection; }
    void SetSelection(FieldSelection selection);

    // Lines count from 0.
    int Scroll() const { return m_scroll; }
    void SetScroll(int line);
    int MaxScroll();
    // The last line that shows, counted from 1.
    int BottomScroll();

    // Editing (FieldEditing.cpp). Until the field has been drawn it takes neither keys nor clicks.
    // `code` is a PlayerKey or a character, `modifiers` are KeyModifier bits.
    void EditCommand(int code, int modifiers);
    void InsertText(QString text);
    // The point is in output units.
    void ClickAt(TwipPoint point, bool buttonDown);

    // Lays the text out at the object's place on the screen and adds its outlines (FieldDrawing.cpp).
    void DrawField(EdgeBuilder& edges);

    // After a change of `record`: the text is laid out and drawn anew.
    void RecordChanged();
    // The definition's font with what scripts have set.
    ResolvedFont Font() const;
    // The font of a character of that format.
    ResolvedFont FontOf(const CharFormat& format) const;
    // Of the field, and of its character at the index.
    CharFormat FieldCharFormat() const;
    CharFormat FormatAt(int index) const;
    bool HasRuns() const { return !m_formats.empty(); }
    // The characters of the range take the format's character members, the paragraphs that it touches its
    // alignment, and the field its other paragraph members. A range that holds all the text formats the field itself.
    void FormatRange(int begin, int end, const FieldFormat& format);
    // What the characters of the range have in common, with the field's paragraph members.
    FieldFormat CommonFormat(int begin, int end) const;
    // Puts the text in place of the characters from `start` to `end`, in the format of the first of them or, where
    // none is replaced, of the character before; the caret goes after it.
    void ReplaceRange(int start, int end, const QString& text);
    // The width of the widest line and the height of all lines, in the field's own twips. It lays the text out,
    // drawn or not.
    QSizeF TextExtent();
    // In the field's twips: how far the lines are scrolled sideways, and how far they can be.
    int HorizontalScroll();
    void SetHorizontalScroll(int twips);
    int MaxHorizontalScroll();
    // Gives the field a definition of its own with these bounds.
    void SetBounds(const TwipRect& bounds);
    // To the size of the text, when its autoSize says so.
    void FitToText();
    // Without the markup of an HTML field, which GetFieldText keeps until the user edits the text.
    QByteArray GetShownText() const;

    FieldRecord record;

private:
    friend class FieldPainter;

    struct Click {
        TwipPoint point;
        int32_t time = 0;
        bool buttonDown = false;
    };

    int Length() const { return int(m_text.size()); }
    // Up to date with the text, if the field has been drawn.
    const FieldLayout& Layout();
    void TextChanged();
    int CaretLine();
    void MoveCaret(int index, bool extend, bool atLineEnd = false);
    bool RunMoveCommand(int code, bool extend, bool far);
    void RunChangeCommand(int code, bool far);
    int StepFromCaret(int direction, bool byWord) const;
    void MoveToLineEnd(bool extend);
    void MoveByLine(int direction, bool extend);
    void CopySelection();
    void DeleteSelection();
    void DeleteTowards(int direction, bool byWord);
    void SelectWord();
    TwipPoint ToLayout(TwipPoint point) const;
    void DragTo();
    void KeepCaretVisible();
    void FitMeasured();
    QSizeF MeasuredExtent();
    int WidestLine() const;
    // The scale from the field's twips to the units of its layout.
    double LayoutScaleX() const;
    double LayoutScaleY() const;

    PlacedObject& m_object;
    QString m_text;
    // Each character's format while they differ; empty while the field's own format is every character's.
    std::vector<CharFormat> m_formats;
    // Of an HTML field, what was set, as long as it is what the field shows.
    std::optional<QByteArray> m_markup;
    FieldSelection m_selection;
    // The caret shows at the end of a wrapped line, not at the start of the next.
    bool m_atLineEnd = false;
    int m_scroll = 0;
    // In characters.
    int m_horizontalScroll = 0;
    std::optional<Click> m_lastClick;
    FieldLayout m_layout;
    bool m_isLayoutStale = true;
    bool m_isDrawn = false;
    bool m_revealCaret = false;
    bool m_ownsDefinition = false;
    bool m_isFitting = false;
};

} // namespace zanvo
