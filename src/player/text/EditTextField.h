#pragma once

#include "player/display/PlacedObject.h"

namespace zanvo {

class FieldPainter;

enum class FieldAlign : uint8_t { Left, Right, Center, Justify };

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
};

// A field's lines as last drawn: in twips for an embedded font, in output units for a device font.
struct FieldLayout {
    int LineCount() const { return int(lineStarts.size()) - 1; }
    int VisibleLines() const;
    int LineOf(int index) const;
    // The place before the line's last character; in the last line, the end of the text.
    int LastOfLine(int line) const { return lineStarts[line + 1] - (line + 1 < LineCount()); }

    // From these units to output units.
    FixedMatrix toOutput;
    TwipRect rect;
    int ascent = 0;
    int lineHeight = 0;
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

    PlacedObject& m_object;
    QString m_text;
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
};

} // namespace zanvo
