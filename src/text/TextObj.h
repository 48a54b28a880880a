#pragma once

#include "model/symbol/CharObj.h"
#include "platform/StringTable.h"
#include "text/TextLayout.h"
#include "text/TextOptions.h"

#include <QFont>

#include <climits>
#include <limits>

namespace zanvo {

// The face that new text gets, and that stands in for a face this system lacks.
ZANVO_TEXT(IDS_DEFAULT_FONT_FACE, 7149, "Arial");
inline QString GetDefaultFontName()
{
    return IDS_DEFAULT_FONT_FACE;
}

class CSwfFont;
struct FontMetrics;
struct LiveText;

// What a range with several values reports. A mixed face is empty and a mixed colour CColor::Undefined().
constexpr int kMixedStyle = -1;
constexpr double kMixedSpacing = std::numeric_limits<double>::max();
constexpr int kMixedIndent = INT_MIN;

enum BoxHandle : int { kFirstLineHandle, kHangingIndentHandle, kBoxSizeHandle, kBoxHandleCount };

// A place between two characters. Where a line wraps, the same index ends one line and starts the next.
struct TextPosition {
    bool operator==(const TextPosition&) const = default;

    int index = -1;
    int line = -1;
};

// How a key moves the caret: with Shift, and with Ctrl.
struct CaretMove {
    bool extend = false;
    bool larger = false;
};

// 0 for an object outside a movie.
int GetMovieMinimumPlayerVersion(const CZanvoObj& object);

// What a text is called where it has no name of its own.
ZANVO_TEXT(IDS_TEXT_TYPE_NAME, 7430, "Text");

// A text on a timeline: static letters, or a field that the player lays out. Its origin is the centre of its bounds.
// Its children are its letters, the first character last; they follow from the text and are never stored.
// Setters only mark the layout as stale. Whatever needs it brings it up to date, and the reference point stays put.
class CTextObj : public CSymbolObj {
public:
    explicit CTextObj(CZanvoObj* parent = nullptr);
    CTextObj(const QString& text, CZanvoObj* parent);
    CTextObj(const CTextObj& source, CZanvoObj* parent);
    ~CTextObj() override;

    void Init(const QString& text);
    void CopyTextFrom(const CTextObj& source, bool withScript);
    bool IsEqual(const CZanvoObj& other) const override;
    bool IsSameContentAs(const CSymbolObj& other) const override;
    void Serialize(CArchive& ar) override;
    void UpgradeFromMovieVersion(int version) override;
    void OnDocumentLoaded() override;
    // The letters are the text's own business: only the effects and events are brought in line.
    void SyncSelectionState() override;

    bool IsTextObj() const override { return true; }
    bool IsContainer() const override { return false; }
    bool ReportsArchiveProgress() const override { return false; }
    bool AllowsExpand() const override { return false; }
    bool CanSnapRefPoint() const override { return false; }
    bool HasContent() const override;
    int CountChildrenWithContent() const override;
    QString GetTypeName() const override;
    QString GetLabelName() const override;
    int GetTreeIconId() const override;
    int GetContextMenuId() const override;
    QString GetPlayer6Feature() const override;
    bool HasScriptScopeOwn() const override;
    // A field stays one field, bound to its variable, whatever its letter effects do.
    bool HasNoScriptScope() const override { return CSymbolObj::HasNoScriptScope() && GetKind() == TextKind::Static; }
    // A field that takes the mouse for selecting its letters has no mouse handlers; its key presses stay.
    bool AcceptsButtonMouseEvents() const override
    {
        return !IsSelectableEffective() && CSymbolObj::AcceptsButtonMouseEvents();
    }
    bool AcceptsSelfMouseEvents() const override
    {
        return !IsSelectableEffective() && CSymbolObj::AcceptsSelfMouseEvents();
    }
    bool SupportsTextEvents() const override { return IsInputText(); }
    bool GetNamedProperty(const QString& name, CZSValue& value) override;
    bool SetNamedProperty(const QString& name, const CZSValue& value) override;
    // The script methods "getTextFormat", "setTextFormat", "getTextAttr" and "setTextAttr". Called on one of the
    // text's letters they work on the text; on anything else they do nothing.
    static CZSValue ScriptGetTextFormat(CZanvoObj& self, const std::vector<CZSValue>& arguments);
    static CZSValue ScriptSetTextFormat(CZanvoObj& self, const std::vector<CZSValue>& arguments);
    static CZSValue ScriptGetTextAttr(CZanvoObj& self, const std::vector<CZSValue>& arguments);
    static CZSValue ScriptSetTextAttr(CZanvoObj& self, const std::vector<CZSValue>& arguments);

    // The characters (TextObj.cpp).
    const TextContent& GetContent() const { return m_content; }
    const QString& GetText() const { return m_content.GetText(); }
    int GetLength() const { return m_content.GetLength(); }
    // Leaves one style.
    void SetText(const QString& text);
    void ReduceToSingleStyle();
    QString GetDisplayText() const;
    bool NeedsUnicode() const;
    // Same number of font runs, each as long and in the same style; colours and kerning are not compared.
    bool IsSameFontRuns(const CTextObj& other) const { return m_content.fonts == other.m_content.fonts; }
    // The same for the kerning runs, and for the colour runs.
    bool IsSameKerning(const CTextObj& other) const { return m_content.kerning == other.m_content.kerning; }
    bool IsSameColoring(const CTextObj& other) const { return m_content.colors == other.m_content.colors; }
    // In the text as it is shown, of which the letters are made; a "\r\n" pair counts in both.
    int GetCarriageReturnCount() const { return static_cast<int>(GetShownText().count(u'\r')); }
    int GetLineFeedCount() const { return static_cast<int>(GetShownText().count(u'\n')); }

    // Styles (TextStyles.cpp). The switches answer 0, 1 or kMixedStyle. Setters of paragraph values ignore a mixed one.
    bool HasParagraphStyles() const { return m_content.HasSeveralStyles(); }
    // The run that holds the character: the first whose end lies beyond it, else the last.
    int FindFontRun(int index) const { return m_content.fonts.Find(index); }
    int FindKernRun(int index) const { return m_content.kerning.Find(index); }
    int FindColorRun(int index) const { return m_content.colors.Find(index); }
    const CFontStyle& GetFontRun(int index) const { return m_content.fonts[FindFontRun(index)]; }
    const CKernStyle& GetKernRun(int index) const { return m_content.kerning[FindKernRun(index)]; }
    const CColorStyle& GetColorRun(int index) const { return m_content.colors[FindColorRun(index)]; }
    FontType GetRunFontType(int run) const { return m_content.fonts[run].style.type; }
    // The whole text, unless static letters are being edited. For reading, a caret takes in the character beside it.
    TextRange GetSelectionRange(bool forWriting) const;

    FontType GetFontTypeInRange(TextRange range) const;
    int GetFontSizeInRange(TextRange range) const;
    int GetBoldInRange(TextRange range) const;
    int GetItalicInRange(TextRange range) const;
    QString GetFontNameInRange(TextRange range) const;
    double GetCharSpacingInRange(TextRange range) const;
    int GetAutoKernInRange(TextRange range) const;
    CColor GetColorInRange(TextRange range) const;
    ColorRef GetColorValueInRange(TextRange range) const { return GetColorInRange(range).GetColorRef(); }
    double GetLineSpacingInRange(TextRange range) const;
    int GetIndentTwipsInRange(TextRange range) const;
    double GetIndentInRange(TextRange range) const;
    TextAlignment GetAlignmentInRange(TextRange range) const;

    void SetFontTypeInRange(TextRange range, FontType type);
    void SetFontSizeInRange(TextRange range, int size);
    void SetBoldInRange(TextRange range, bool bold);
    void SetItalicInRange(TextRange range, bool italic);
    // The screen font of a run, in the selection's size and style. With `resolveFace` the run takes the face that the
    // system shows for its own, and a replacement is noted in the change report of `reportTo` when one is given.
    QFont CreateRunFont(int run, bool resolveFace, CDocObj* reportTo = nullptr);
    // A face that is not installed is replaced, and noted in the movie's change report.
    void SetFontNameInRange(TextRange range, const QString& face);
    void SetFontStyleInRange(TextRange range, const CFontStyleCore& style);
    void SetCharSpacingInRange(TextRange range, double spacing);
    void SetAutoKernInRange(TextRange range, bool autoKern);
    void SetKernStyleInRange(TextRange range, const Kerning& kerning);
    void SetColorInRange(TextRange range, const CColor& color);
    void SetColorStyleInRange(TextRange range, const CColorStyle& style) { SetColorInRange(range, style.style); }
    void SetLineSpacingInRange(TextRange range, double spacing);
    void SetIndentInRange(TextRange range, double pixels);
    void SetAlignmentInRange(TextRange range, TextAlignment alignment);

    FontType GetSelectionFontType() const { return GetFontTypeInRange(GetSelectionRange(false)); }
    FontType GetSelectionFontTypeForField() const { return IsDeviceText() ? kVectorFont : GetSelectionFontType(); }
    int GetSelectionFontSize() const { return GetFontSizeInRange(GetSelectionRange(false)); }
    int GetSelectionBold() const { return GetBoldInRange(GetSelectionRange(false)); }
    int GetSelectionItalic() const { return GetItalicInRange(GetSelectionRange(false)); }
    QString GetSelectionFontName() const { return GetFontNameInRange(GetSelectionRange(false)); }
    double GetSelectionCharSpacing() const { return GetCharSpacingInRange(GetSelectionRange(false)); }
    int GetSelectionAutoKern() const { return GetAutoKernInRange(GetSelectionRange(false)); }
    CColor GetSelectionColor() const { return GetColorInRange(GetSelectionRange(false)); }
    ColorRef GetSelectionColorValue() const { return GetColorValueInRange(GetSelectionRange(false)); }
    double GetSelectionLineSpacing() const { return GetLineSpacingInRange(GetSelectionRange(false)); }
    int GetSelectionIndent() const { return GetIndentTwipsInRange(GetSelectionRange(false)); }
    double GetSelectionIndentPixels() const { return GetIndentInRange(GetSelectionRange(false)); }
    TextAlignment GetSelectionAlignment() const { return GetAlignmentInRange(GetSelectionRange(false)); }

    void SetSelectionFontType(FontType type) { SetFontTypeInRange(GetSelectionRange(true), type); }
    void SetSelectionFontSize(int size) { SetFontSizeInRange(GetSelectionRange(true), size); }
    void SetSelectionBold(bool bold) { SetBoldInRange(GetSelectionRange(true), bold); }
    void SetSelectionItalic(bool italic) { SetItalicInRange(GetSelectionRange(true), italic); }
    void SetSelectionFontName(const QString& face) { SetFontNameInRange(GetSelectionRange(true), face); }
    void SetSelectionCharSpacing(double spacing) { SetCharSpacingInRange(GetSelectionRange(true), spacing); }
    void SetSelectionAutoKern(bool autoKern) { SetAutoKernInRange(GetSelectionRange(true), autoKern); }
    void SetSelectionColor(const CColor& color) { SetColorInRange(GetSelectionRange(true), color); }
    void SetSelectionLineSpacing(double spacing) { SetLineSpacingInRange(GetSelectionRange(true), spacing); }
    void SetSelectionIndent(double pixels) { SetIndentInRange(GetSelectionRange(true), pixels); }
    void SetSelectionAlignment(TextAlignment alignment) { SetAlignmentInRange(GetSelectionRange(true), alignment); }

    // What the layout and the export take: a field and device text leave out what the player cannot show.
    double GetLayoutCharSpacing(TextRange range) const;
    bool GetLayoutAutoKern(TextRange range) const;
    FontType GetLayoutFontType(int run) const;

    // In pixels.
    double GetHangingIndent(int paragraph) const;
    int GetHangingIndentTwips(int paragraph) const { return RoundToInt(GetHangingIndent(paragraph) * kTwipsPerPixel); }
    double GetStageIndent() const;
    void SetStageIndent(double pixels);
    // What the character is drawn in; unless `forExport`, that may be the outline colour.
    CColor GetDisplayColor(int index, bool forExport) const;

    // Kinds and options (TextOptions.cpp).
    const TextOptions& GetOptions() const { return m_options; }
    TextKind GetKind() const { return m_options.kind; }
    bool IsInputText() const { return GetKind() == TextKind::Input; }
    bool IsDeviceText() const { return m_options.deviceFonts || m_options.genericDeviceFace || m_options.html; }
    // Laid out by the player.
    bool IsEditText() const { return IsDeviceText() || GetKind() != TextKind::Static; }
    bool HasAnyOverride() const override { return IsEditText(); }
    bool IsWrittenAsShapes(const CSwf* swf) const override;
    bool IsDrawnWithDeviceFont() const override { return IsDeviceText(); }
    bool HasBox() const { return m_options.useMargins || GetKind() != TextKind::Static; }
    bool IsPixelText() const;
    // Whether the box lies on whole pixels.
    bool SnapsToPixels() const;
    bool IsCentredField() const;
    TextFlow GetEffectiveTextFlow() const { return IsEditText() ? kFlowLeftToRight : m_options.flow; }
    bool GetMultiline() const { return !IsInputText() || m_options.multiline; }
    // A static text always wraps in its box.
    bool GetWordWrap() const { return GetKind() == TextKind::Static || m_options.wordWrap; }
    // The player lays out a field without kerning.
    int GetPageAutoKern() const { return IsEditText() ? 0 : GetSelectionAutoKern(); }
    bool IsSelectableEffective() const { return IsInputText() || (IsEditText() && m_options.selectable); }
    bool IsHtmlEffective(const CSwf* swf = nullptr) const;
    int GetEffectiveFontSharing() const;
    double GetEffectiveShapeQuality() const { return CSymbolObj::GetEffectiveShapeQuality(m_options.shapeQuality); }
    QString GetEmbedCharacterSet() const;
    // As seen from inside the clip that an export puts around the field.
    QString GetVariablePath() const;
    const QString& GetVariableName() const { return m_options.variable; }

    void SetKind(TextKind kind);
    void SetStaticText() { SetKind(TextKind::Static); }
    void SetDynamicText() { SetKind(TextKind::Dynamic); }
    void SetInputText() { SetKind(TextKind::Input); }
    void SetUseDeviceFonts(bool on);
    void SetUseMargins(bool on);
    void FitWidthToBounds();
    void SetTextFlow(TextFlow flow) { SetOption(&TextOptions::flow, flow); }
    void SetUseParentName(bool on) { SetOption(&TextOptions::useParentName, on); }
    void SetWordWrap(bool on) { SetOption(&TextOptions::wordWrap, on); }
    void SetMultiline(bool on) { SetOption(&TextOptions::multiline, on); }
    void SetHeightInPixels(bool on) { SetOption(&TextOptions::heightInPixels, on); }
    void SetPassword(bool on) { SetOption(&TextOptions::password, on); }
    using CSymbolObj::SetPassword;
    void SetMaxChars(int count) { SetOption(&TextOptions::maxChars, count); }
    void SetBorder(bool on) { SetOption(&TextOptions::border, on); }
    void SetHtml(bool on) { SetOption(&TextOptions::html, on); }
    void SetSelectable(bool on) { SetOption(&TextOptions::selectable, on); }
    void SetAutoHeight(bool on) { SetOption(&TextOptions::autoHeight, on); }
    void SetEmbedCharFlags(int flags) { SetOption(&TextOptions::embedCharFlags, flags); }
    void SetEmbedChars(const QString& characters) { SetOption(&TextOptions::embedChars, characters); }
    // Stores the variable in the player's path form; the layout stays as it is. Answers whether it changed.
    bool SetVariableName(const QString& variable);
    // The same, and the text is laid out again when the variable changed.
    void SetVariable(const QString& variable);
    // Notes in the load report of the movie that a field is now bound to another variable; a pair noted already, in
    // whatever letter case, is not noted again.
    static void AddRenamedVariable(CDocObj& movie, const QString& field, const QString& variable);
    void SetUseBoundsForHitRect(bool on) { m_options.useBoundsForHitRect = on; }
    void SetShapeQuality(double percent) { m_options.shapeQuality = percent; }
    void SetFontSharing(int mode) { m_options.fontSharing = mode; }
    void SetTextDefinedAs(int mode) { m_options.textDefinedAs = mode; }

    // Letters and layout (TextLetters.cpp).
    bool IsLayoutDirty() const { return m_layoutDirty; }
    void InvalidateLayout();
    void ClearLayoutDirty() { m_layoutDirty = false; }
    // Answers whether it laid the text out; while it does, whether that is still to come.
    bool EnsureLayout() const;
    void UpdateLayout();
    void RelayoutTexts(bool) override { UpdateLayout(); }
    const TextLayout& GetLayout() const;
    // The lines of the last layout. With `layOut`, and before the first, the text is laid out for the answer.
    int GetLineCount(bool layOut) const;
    // In the order of the text.
    std::vector<CCharObj*> GetLetters() const;
    // Their number, also while they are set aside for storing or comparing.
    int GetLetterCount() const;
    // The object, when it is one of this text's letters; else null.
    const CCharObj* GetOwnLetter(const CZanvoObj* object) const;
    QPoint GetFirstLetterOrigin() const;
    // A text of that one letter in the letter's style, not yet in the parent's list.
    std::unique_ptr<CTextObj> MakeLetterText(const CCharObj& letter, CZanvoObj* parent) const;
    // What the letters were built from: the text, or the parent's name in its first style.
    const TextContent& GetShownContent() const { return m_shownName ? *m_shownName : m_content; }
    // The first SWF font of the text that serves the run's style. Null when there is none, unless `create` asks for
    // one to be made for the style.
    CSwfFont* GetRunSwfFont(const CFontStyleCore& style, bool create);
    CSwfFont* GetRunSwfFont(const CFontStyleCore& style) const;
    // With them go the letters, which point at their glyphs.
    void ClearSwfFonts();
    CSwfFont* GetSwfFontAt(int index) const;
    // The font of each run, with the characters that a field embeds. A field has only one.
    std::vector<CSwfFont*> GetRunSwfFonts() const;
    // Twips to one unit of the letter's glyph box.
    double GetLetterScale(const CCharObj& letter) const;
    // The letters as the stage shows them take over what they became on the screen the last time, when they are the
    // same letters in the same places, sizes and colours.
    void ShareDrawnLetters(LiveText& live) const;

    // Taking apart (TextBreaking.cpp), into one text or one shape for each letter.
    bool BreakIntoLetters() override;
    bool CanBreakApart() const override { return HasContent(); }
    bool BreakApart() override;
    bool BreakIntoPieces(const BreakSettings& settings) override;
    bool CanUngroup() const override { return CountChildrenWithContent() > 1; }
    bool Ungroup(CSymbolObj* parent, int position) override;

    // The box (TextBox.cpp). "Stage" measures are pixels that include the object's own scale.
    void SetFieldWidth(double pixels);
    double GetStageBoxWidth() const;
    void SetStageBoxWidth(double pixels);
    double GetFieldHeight() const;
    void SetFieldHeight(int pixels, bool force);
    double GetStageFieldHeight() const;
    void SetStageFieldHeight(double pixels, bool force);
    void SetVisibleLineCount(int lines, bool force);
    LineBox GetRunLineMetrics(int run, bool withLeading, double lineSpacing) const;
    double HeightForLines(int lines) const;
    int LinesForHeight(double height) const;
    CDoublePoint GetBoxHandlePoint(int handle) const;
    CDoublePointArray GetBoxHandles() const;
    int HitTestBoxHandle(const CDoublePoint& stagePoint) const;
    void DragBoxHandle(int handle, const CDoublePoint& localPoint);
    void ResizeBox(double width, double height);
    // Resizes the box as going from one matrix to the other would scale it. With `movesAlong`, the reference point goes
    // where the second matrix would take it.
    void ApplyTransformToBox(const CMatrix3& before, const CMatrix3& after, bool movesAlong);
    void ApplyMatrixToShape(const CMatrix3& source, const CMatrix3& target, bool, bool, bool withFills) override;
    bool HasBoxFlag() const override { return HasBox(); }
    // In pixels, with the gutter of a field.
    std::optional<CDoublePoint> GetResizableSize() const override;
    // During a drag: the size in pixels that is previewed or, when the stage does not show the old size beside the new
    // one, the ratio of the present size to that at the start.
    const std::optional<CDoublePoint>& GetPendingSize() const { return m_pendingSize; }
    void SetPendingSize(const std::optional<CDoublePoint>& size) { m_pendingSize = size; }

    // On the stage (TextBounds.cpp).
    CDoubleRect ComputeBounds(int frame, bool withOffset, bool useBaseMatrices) const override;
    // The laid-out bounds in pixels, null while the layout has none.
    CDoubleRect GetTextBoundsPixels() const;
    CDoubleRect GetBoundsWithMatrix(int frame, const CMatrix3& matrix, bool useBaseMatrices) const override;
    CDoubleRect GetStageBounds(int frame, bool withLineWidths, bool useDragMatrix) const override;
    CDoubleRect GetSelectionStageBounds(bool applyStageMatrix) const override;
    void GetHandlePoints(CDoublePointArray& points, int frame) const override;
    void DrawSelectionOutline(QPainter& painter) const override;

    // The caret (TextCaret.cpp). None of this repaints it: the tool that moves it draws it over the stage.
    bool IsEditing() const { return m_caret.index >= 0; }
    // Static letters are being edited and none is selected, so a style is for what is typed next.
    bool HasBareCaret() const { return IsEditing() && !IsEditText() && GetSelectedRange().IsEmpty(); }
    // Makes this the movie's edited text. SetCaretFromPoint and ResetCaret do so too.
    void BeginEditing();
    void EndEditing();
    const TextPosition& GetCaret() const { return m_caret; }
    const TextPosition& GetAnchor() const { return m_anchor; }
    TextRange GetSelectedRange() const;
    void SelectRange(int anchor, int caret);
    void ResetCaret() { SelectRange(0, 0); }
    bool SelectAllText();
    void SelectWordAtCaret();
    void SelectParagraphAtCaret();
    TextRange GetWordRangeAtCaret() const { return m_content.GetWordAround(m_caret.index); }
    void SetCaretFromPoint(const CDoublePoint& viewPixels, bool extend);
    void MoveCaretRight(CaretMove move = {});
    void MoveCaretLeft(CaretMove move = {});
    void MoveCaretHome(CaretMove move = {});
    void MoveCaretEnd(CaretMove move = {});
    void MoveCaretLineDown(CaretMove move = {}) { MoveCaretByLines(1, false, move); }
    void MoveCaretLineUp(CaretMove move = {}) { MoveCaretByLines(-1, false, move); }
    void MoveCaretPageDown(CaretMove move = {}) { MoveCaretByLines(GetPageLines(), true, move); }
    void MoveCaretPageUp(CaretMove move = {}) { MoveCaretByLines(-GetPageLines(), true, move); }
    // Given a line, shows the field from there if it can. Answers whether the field has scrolled.
    bool ScrollToCaret(int firstLine = -1);
    // In twips, and the first visible line.
    QPoint GetScroll() const { return m_scroll; }

    // Its picture (TextCaretShapes.cpp). The shapes are in the text's own space.
    bool IsCaretShown() const { return m_caretShown; }
    void ToggleCaret() { m_caretShown = IsEditing() && !m_caretShown; }
    void HideCaret() { m_caretShown = false; }
    CDoublePoint GetCaretPoint() const;
    // Nothing while the caret is scrolled out of sight.
    std::optional<std::array<CDoublePoint, 2>> GetCaretStroke() const;
    // What lies between the two places, along each line from the one line to the other.
    std::vector<CDoubleRect> GetSelectionRects(const TextPosition& anchor, const TextPosition& caret) const;
    // Inverts the characters between the two places; doing so twice leaves the picture as it was. The painter is in
    // view pixels.
    void InvertSelection(QPainter& painter, const TextPosition& anchor, const TextPosition& caret) const;
    // The selected characters and, while it is shown, the caret.
    void DrawSelection(QPainter& painter) const;

    // Editing at the caret (TextEditing.cpp). Each answers whether it did anything.
    bool InsertTextAtCaret(const QString& text, bool recordUndo);
    bool DeleteSelection(bool recordUndo);
    bool DeleteCharAfterCaret(bool recordUndo);
    bool DeleteCharBeforeCaret(bool recordUndo);
    bool CopySelectionToClipboard() const;
    bool CutSelection();
    bool PasteText();

    // SWF output (output/TextOutput.cpp).
    // kTextAsText or kTextAsShapes. A movie can have letter effects use shapes where plain texts do not.
    int GetTextDefinedAs(bool forLetterEffects) const;
    // Whether it is too large for a text tag.
    bool MustUseShapes() const;
    bool UseBoundsForHitRect() const { return IsEditText() || m_options.useBoundsForHitRect; }
    bool IsOpenOrUnfilled() const override { return UseBoundsForHitRect(); }
    bool HasScriptScope(const CSwf* swf = nullptr) const override;
    // The export writes the handlers of a field's changes only for such a text.
    bool HasChangedEvent() const;
    bool IsExportable(const CSwf* swf) const override;
    // Whether the letters stand on the timeline one by one in place of the text.
    bool CanExportLettersSeparately() const;
    bool CanFlatten() const override { return CanExportLettersSeparately(); }
    std::optional<QString> GetFieldVariable() const override;
    CDoublePoint GetBoundsOffset() const override;
    void PrepareExport(CSwf* swf) override;
    void WriteFrame(CSwf& swf, const Placement& placement) override;
    // Tells the trace output how the player will show device text placed so: it only moves and scales it uniformly.
    void WarnDeviceFontTransform(const CMatrix3* placement, const CColorTransform* colorTransform) const;
    // A letter in the first style that is no part of the text, such as a cursor, defined and scaled like the others.
    std::unique_ptr<CCharObj> DefineExtraLetter(CSwf& swf, QChar character);
    // The class through which the clip around a field answers for it, written once per movie from version 6 on.
    // Gives the id of its sprite, 0 for older players.
    static CharacterId WriteWrapperClass(CSwf& swf);
    // Makes the sprite around a field an instance of that class.
    static void RegisterWrapperClass(CSwf& swf, int spriteId);

protected:
    bool WriteDefinition(CSwf& swf, bool asSprite, int frame) override;
    void WritePlaceObject(CSwf& swf, PlaceObjectFields fields) override;
    bool NeedsVariableInit(const CSwf* swf) const override;
    void WriteVariableInit(CSwf& swf) override;
    bool HitTestContent(const CDoublePoint& stagePoint) const override;
    CDoublePoint AdjustForDraggedSize(const CDoublePoint& point, bool followsSize) const override;

private:
    friend class TextRecord;
    class LettersAside;

    template <class T>
    void SetOption(T TextOptions::*option, const T& value)
    {
        if (std::exchange(m_options.*option, value) != value)
            InvalidateLayout();
    }
    template <class Style>
    void ChangeRuns(RunList<Style>& runs, TextRange range, const std::function<void(Style&)>& change);
    template <class T>
    void ChangeParagraphs(TextRange range, T ParagraphStyle::*field, T value);
    // The movie, if any, is told of the faces that had to be replaced.
    void ResolveFaces(CDocObj* movie);

    int GetPlayerVersion() const;
    QString GetShownText() const;
    // Builds the letters again when the text has changed, then lays them out.
    void RebuildLayout();
    // Lays the letters out as they are, for the movie's present player version; the reference point stays put.
    void Layout();
    void BuildLetters();
    const FontMetrics& GetRunFontMetrics(int run) const;
    void FollowNewBounds(const CDoubleRect& before, const CDoublePoint& refPointInScene);
    // The layout that the caret moves in, which for device text follows the zoom.
    const TextLayout& GetScreenLayout() const;

    CDoubleRect MakeBox(const CDoublePoint& pixels) const;
    // From a size in pixels along and across the lines.
    CDoubleRect MakeFlowBox(CDoublePoint size) const;
    CDoubleRect GetPreviewedBox() const;

    void PlaceCaret(TextPosition caret, bool extend, int firstLine = -1);
    TextPosition PositionOf(int index, bool atLineEnd = false) const;
    bool IsAtLineEnd(const TextPosition& position) const;
    TextRange GetLineText(int line) const;
    int StepFrom(int index, int direction) const;
    // Which point of a character the caret passes: a click stops before the first middle beyond it, a move to
    // another line before the first end beyond the caret's place.
    enum class CharMark { Middle, End };
    int FindIndexInLine(int line, double along, CharMark mark) const;
    // Where along its line a line move keeps the caret: the start of the character after it.
    double GetCaretGoal() const;
    int GetPageLines() const;
    void MoveCaretByLines(int lines, bool scrollsAlong, CaretMove move);
    double GetPositionAlongLine(const TextPosition& position) const;
    CDoublePoint GetScrollOffset() const;
    void Edit(const QString& description, bool recordUndo, TextRange removed, const QString& inserted,
              int caretLine = -1);

    // The letters as shapes, or with `asOneShape` as one shape, in a group that takes the text's place; a single shape
    // takes the place itself. Null when the text has nothing to show. The text is gone once it answers.
    CSymbolObj* ReplaceByLetterShapes(bool asOneShape);
    void PoseLetter(CCharObj& letter, bool asShapes, bool forExport) const;
    void WriteScriptSprite(CSwf& swf, int textId, int takenId);

    TextContent m_content;
    TextOptions m_options;
    std::optional<CDoublePoint> m_pendingSize;

    std::optional<TextContent> m_shownName;
    std::vector<std::unique_ptr<CSwfFont>> m_swfFonts;
    // What the stage last showed.
    mutable std::shared_ptr<const LiveText> m_drawnLetters;
    TextLayout m_layout;
    mutable TextLayout m_screenLayout;
    // 0 while there is no screen layout.
    mutable double m_screenScale = 0;
    // How many letters are set aside, or -1.
    int m_lettersAside = -1;
    int m_layoutPlayerVersion = 0;
    bool m_layoutDirty = true;
    bool m_inLayout = false;
    bool m_resizing = false;

    TextPosition m_caret;
    TextPosition m_anchor;
    QPoint m_scroll;
    bool m_caretShown = false;
};

// Takes the letters out of a text for as long as it lives, so that the base class does not store or compare them.
class CTextObj::LettersAside {
public:
    explicit LettersAside(const CTextObj& text)
        : m_text(const_cast<CTextObj&>(text)),
          m_letters(m_text.StoreChildren({})),
          m_outerCount(std::exchange(m_text.m_lettersAside, static_cast<int>(m_letters.size())))
    {
    }
    ~LettersAside()
    {
        m_text.StoreChildren(std::move(m_letters));
        m_text.m_lettersAside = m_outerCount;
    }
    Q_DISABLE_COPY_MOVE(LettersAside)

private:
    CTextObj& m_text;
    ChildList m_letters;
    int m_outerCount;
};

} // namespace zanvo
