#include "framework/FrameworkHost.h"
#include "framework/controls/CharChooser.h"
#include "framework/controls/DropdownButton.h"
#include "model/DocObj.h"
#include "model/symbol/SceneObj.h"
#include "panels/PanelTexts.h"
#include "panels/color/ColorButton.h"
#include "panels/pages/FontCombo.h"
#include "panels/pages/SymbolPage.h"
#include "panels/pages/TextAdvancedDlg.h"
#include "panels/pages/TextEntryPopup.h"
#include "platform/Options.h"
#include "player/text/DeviceFont.h"
#include "stage/tools/text/TextTool.h"
#include "stage/workspace/Workspace.h"
#include "text/TextObj.h"

#include <QApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QValidator>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TEXT_PAGE_TITLE, 5143, "Text");
ZANVO_TEXT(IDS_TIP_TEXT_FONT, 1707, "The font to use");
ZANVO_TEXT(IDS_TIP_TEXT_SIZE, 1704, "The font size in points");
ZANVO_TEXT(IDS_TIP_TEXT_COLOR, 1706, "The color of the text");
ZANVO_TEXT(IDS_TIP_TEXT_BOLD, 1201, "Make the text bold\nBold");
ZANVO_TEXT(IDS_TIP_TEXT_ITALIC, 1900, "Make the text italic\nItalic");
ZANVO_TEXT(IDS_TIP_TEXT_KIND, 2656, "Choose static, dynamic or input text");
ZANVO_TEXT(IDS_TIP_TEXT_JUSTIFY, 1905, "Text Justification ");
ZANVO_TEXT(IDS_TIP_TEXT_AUTO_KERN, 2613, "Auto Kern (using kerning information in font)");
ZANVO_TEXT(IDS_TIP_TEXT_MARGINS, 2638, "Enable Margins and Indent");
ZANVO_TEXT(IDS_TIP_TEXT_WORD_WRAP, 2650, "Wrap text at word-breaks");
ZANVO_TEXT(IDS_TIP_TEXT_AUTO_HEIGHT, 2612, "Auto-size height");
ZANVO_TEXT(IDS_TIP_TEXT_VARIABLE, 2610, "The variable whose value will appear in this text object");
ZANVO_TEXT(IDS_TIP_TEXT_MAX_CHARS, 2639, "The limit to how many characters can be typed into the input text field");
ZANVO_TEXT(IDS_TIP_TEXT_DEVICE_FONTS, 1418, "Use Device Fonts");
ZANVO_TEXT(IDS_TIP_TEXT_SELECTABLE, 2644, "Text is selectable");
ZANVO_TEXT(IDS_TIP_TEXT_PASSWORD, 2643, "Password text (text appears as asterisks)");
ZANVO_TEXT(IDS_TIP_TEXT_MULTILINE, 2641, "Multiline text (accepts enter key)");
ZANVO_TEXT(IDS_TIP_TEXT_BORDER, 2614, "Black border with white background");
ZANVO_TEXT(IDS_TIP_TEXT_HTML, 2630, "Render text as HTML");
ZANVO_TEXT(IDS_TEXT_EDIT_BUTTON, 1507, "Edit...", "编辑...");
ZANVO_TEXT(IDS_TIP_TEXT_CHARACTER_OPTIONS, 2625, "Character Options");
ZANVO_TEXT(IDS_TEXT_USE_BOUNDS_ITEM, 0, "Use Bounding Box", "按键状态下使用范围框");
ZANVO_TEXT(IDS_TEXT_USE_BOUNDS, 0, "Use bounding box\nUse Bounding Box");
ZANVO_TEXT(IDS_TEXT_USE_PARENT_ITEM, 0, "Use Parent", "作为文本使用上级名称");
ZANVO_TEXT(IDS_TEXT_USE_PARENT, 0, "Use the name of the parent object as the text\nUse Parent");
ZANVO_TEXT(IDS_FONT_TYPE_VECTOR, 1713, "Vector Font");
ZANVO_TEXT(IDS_FONT_TYPE_VECTOR_ALIGNED, 1709, "Vector Font (pixel-aligned)");
ZANVO_TEXT(IDS_FONT_TYPE_PIXEL_SHARP, 1711, "Pixel Font (sharp)");
ZANVO_TEXT(IDS_FONT_TYPE_PIXEL_SMOOTH, 1712, "Pixel Font (smooth)");
ZANVO_TEXT(IDS_FONT_TYPE_FLASH, 1744, "Flash Type");
ZANVO_TEXT(IDS_FONT_TYPE_FLASH_ALIGNED, 1745, "Flash Type (pixel-aligned)");
ZANVO_TEXT(IDS_TIP_FONT_TYPE, 1708, "Font Type");
ZANVO_TEXT(IDS_FLOW_LEFT_TO_RIGHT, 2652, "Text flows left to right across line and lines flow top to bottom");
ZANVO_TEXT(IDS_FLOW_COLUMNS_LEFTWARDS, 2655, "Text flows top to bottom across line and lines flow right to left");
ZANVO_TEXT(IDS_FLOW_RIGHT_TO_LEFT, 2653, "Text flows right to left across line and lines flow top to bottom");
ZANVO_TEXT(IDS_FLOW_COLUMNS_RIGHTWARDS, 2654, "Text flows top to bottom across line and lines flow left to right");
ZANVO_TEXT(IDS_TIP_TEXT_FLOW, 2651, "Direction of flow of text");
ZANVO_TEXT(IDS_TEXT_RENDERING_LABEL, 0, "Rendering:");
ZANVO_TEXT(IDS_TIP_TEXT_CHARACTER_MAP, 2633, "Select a character from a font map");
ZANVO_TEXT(IDS_TEXT_FONT_LABEL, 0, "Font:");
ZANVO_TEXT(IDS_TEXT_SIZE_LABEL, 0, "Size:");
ZANVO_TEXT(IDS_TEXT_COLOR_LABEL, 0, "Color:");
ZANVO_TEXT(IDS_TEXT_KIND_LABEL, 0, "Type:", "类型");
ZANVO_TEXT(IDS_TEXT_KINDS, 0, "Static|Dynamic|Input", "静态(S)|动态(D)|输入(I)");
ZANVO_TEXT(IDS_TEXT_JUSTIFY_LABEL, 0, "Justify:");
ZANVO_TEXT(IDS_JUSTIFY_LEFT, 1910, "Left Justify");
ZANVO_TEXT(IDS_JUSTIFY_CENTER, 1906, "Center Justify");
ZANVO_TEXT(IDS_JUSTIFY_RIGHT, 1911, "Right Justify");
ZANVO_TEXT(IDS_JUSTIFY_FULL, 1907, "Full Justify");
ZANVO_TEXT(IDS_JUSTIFY_FULL_ALL, 1908, "Full justify all lines");
ZANVO_TEXT(IDS_JUSTIFY_FULL_BUT_LAST, 1909, "Full justify all but the last Line");
ZANVO_TEXT(IDS_TEXT_SPACING_LABEL, 0, "Character spacing:");
ZANVO_TEXT(IDS_TEXT_LINE_SPACING_LABEL, 0, "Line spacing:");
ZANVO_TEXT(IDS_TEXT_INDENT_LABEL, 0, "Indent:");
ZANVO_TEXT(IDS_TIP_TEXT_INDENT, 1699, "Amount of indent on first line of the paragraph");
ZANVO_TEXT(IDS_TEXT_WIDTH_LABEL, 0, "Width:", "宽度:");
ZANVO_TEXT(IDS_TEXT_HEIGHT_MODES, 0, "Height|Lines", "高度(H)|行(L)");
ZANVO_TEXT(IDS_TEXT_VARIABLE_LABEL, 0, "Variable:", "变量:");
ZANVO_TEXT(IDS_TEXT_MAX_CHARS_LABEL, 0, "Max chars:", "最大字符:");
ZANVO_TEXT(IDS_USE_OBJECT_NAME, 7454, "<use object name>");

// Shown for a selection whose characters differ in size.
constexpr QStringView kMixedSize = u"---";
const QStringList kSizes = {"8",  "9",  "10", "11", "12", "14", "16", "18", "20", "22",
                            "24", "26", "28", "36", "48", "72", "80", "88", "96"};
// Whether the text entry window was open when the program last ran.
constexpr Option<bool> kPopupOpen{u"TxPnl", u"popup", false};
constexpr int kLargestPixelFontSize = 1025;
constexpr int kLargestCharMapSize = 24;
constexpr int kMaxCharsLimit = 32767;
constexpr double kSpacingLimit = 32767;
// A field's box is shown this much wider than it is stored, as the player draws it.
constexpr double kEditTextInset = 4;
// Below this player version a field that is not a script target is bound to the variable of its own name.
constexpr int kFirstVariableFieldVersion = 5;
constexpr int kFirstHtmlVersion = 5;

static_assert(kMixedStyle == CMixedCheck::kMixedCheck);

// What the page shows: the style of the selected characters, or of the caret, and the switches of the text.
struct TextValues {
    int kind = 0;
    QString font;
    QString size;
    CColor color;
    // kMixedStyle while the selected letters differ, as are the other switches of letters.
    int bold = 0;
    int italic = 0;
    // kMixedAlignment while the paragraphs differ.
    int alignment = kAlignLeft;
    int fontType = kVectorFont;
    int flow = kFlowLeftToRight;
    // Pixel fonts are for small letters only.
    bool smallLetters = true;
    // The text's own switch: its face stands for a device font of the player's choosing.
    bool genericFaceSwitch = false;
    int autoKern = 0;
    double charSpacing = 0;
    double lineSpacing = 0;
    bool margins = false;
    double indent = 0;
    double boxWidth = 0;
    // 0 the height is given in pixels, 1 in visible lines.
    int heightMode = 1;
    double height = 0;
    int lines = 1;
    bool wordWrap = true;
    bool autoHeight = true;
    bool deviceFonts = false;
    bool selectable = false;
    bool password = false;
    bool multiline = true;
    bool border = false;
    bool html = false;
    // The text's HTML switch, on in a movie whose player shows no HTML: the field is then plain, in a device font.
    bool htmlUnshown = false;
    QString variable;
    // The movie's player binds the field to a variable of its choosing.
    bool variableByName = false;
    // Empty unless the text is an input field.
    QString maxChars;
    int embedFlags = kEmbedEverything;
    QString embedChars;
    bool useBounds = true;
    bool useParentName = false;
    // As shown, paragraphs ended by carriage returns.
    QString text;

    bool operator==(const TextValues&) const = default;

    bool IsStaticPlain() const { return kind == 0 && !deviceFonts; }
    // The chosen face is one that the player maps to a font of the system.
    bool IsGenericFace() const { return MapDeviceFontName(font) != font; }
    // The text's HTML switch, whether or not the movie's player shows HTML.
    bool HasHtmlSwitch() const { return html || htmlUnshown; }
    bool IsForcedDevice() const { return IsGenericFace() || HasHtmlSwitch(); }
    bool IsField() const { return kind != 0; }
    bool HasBox() const { return margins || IsField(); }
    bool ShowsFieldSwitches() const { return deviceFonts || IsField(); }
    // A field's first line starts inside its box.
    double LowestIndent() const { return IsStaticPlain() ? -kSpacingLimit : 0; }
};

// A size is typed as a whole number, written as it reads back; while the characters differ in size the combo shows
// the mixed mark. Anything else is refused, with a beep, and the last valid text stays.
class SizeValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        if (input.isEmpty() || input == kMixedSize)
            return Acceptable;
        bool isNumber = false;
        const int size = input.toInt(&isNumber);
        return isNumber && QString::number(size) == input ? Acceptable : Invalid;
    }
};

// At a bare caret the letters' style is that of the movie's default text, which is what is typed next.
CTextObj& StyleSource(CTextObj& text)
{
    CDocObj* movie = text.GetDocObj();
    return movie && text.HasBareCaret() ? movie->GetScratchTextObj() : text;
}

// The box's width, height and lines as the page shows them, also where they cannot be typed: without a box the width
// shows how wide the text stands on the stage, and without a height of its own the height how high.
void RefreshBoxDisplay(const CTextObj& text, TextValues& values)
{
    const TextOptions& options = text.GetOptions();
    const double boundsWidth = std::round(text.GetBounds().Width() * std::abs(text.GetMatrix().GetScale().x));
    values.boxWidth = text.HasBox() ? text.GetStageBoxWidth() + (text.IsEditText() ? kEditTextInset : 0)
                                    : boundsWidth / kTwipsPerPixel;
    values.height =
        text.GetKind() != TextKind::Static && !options.autoHeight
            ? text.GetStageFieldHeight()
            : std::round(text.GetBounds().Height() * std::abs(text.GetMatrix().GetScale().y)) / kTwipsPerPixel;
    values.lines = options.visibleLines;
}

TextValues Read(CTextObj& text)
{
    const TextOptions& options = text.GetOptions();
    TextValues values;
    values.kind = static_cast<int>(text.GetKind());
    const CTextObj& style = StyleSource(text);
    values.font = style.GetSelectionFontName();
    const int size = style.GetSelectionFontSize();
    values.size = size < 0 ? kMixedSize.toString() : QString::number(size);
    values.color = style.GetSelectionColor();
    values.bold = style.GetSelectionBold();
    values.italic = style.GetSelectionItalic();
    values.alignment = text.GetSelectionAlignment();
    values.fontType = style.GetSelectionFontType();
    values.flow = options.flow;
    values.smallLetters = text.GetSelectionFontSize() < kLargestPixelFontSize;
    values.genericFaceSwitch = options.genericDeviceFace;
    values.autoKern = style.GetPageAutoKern();
    // A spacing that differs across the selection shows as "---", and stays so unless it is typed over.
    values.charSpacing = style.GetSelectionCharSpacing();
    values.lineSpacing = text.GetSelectionLineSpacing();
    values.margins = text.HasBox();
    values.indent = text.GetStageIndent();
    values.heightMode = options.heightInPixels ? 0 : 1;
    RefreshBoxDisplay(text, values);
    values.wordWrap = text.GetWordWrap();
    values.autoHeight = text.GetKind() == TextKind::Static || options.autoHeight;
    values.deviceFonts = text.IsDeviceText();
    const CDocObj* movie = text.GetDocObj();
    const bool allowsHtml = movie && movie->GetMinimumPlayerVersion() >= kFirstHtmlVersion;
    values.html = allowsHtml && options.html;
    values.htmlUnshown = !allowsHtml && options.html;
    values.deviceFonts = values.deviceFonts || values.IsForcedDevice();
    // A field is justified by the player, which knows only left, centre and right; a fuller one shows as left.
    if (!values.IsStaticPlain() && values.alignment >= kAlignFull)
        values.alignment = kAlignLeft;
    values.indent = std::max(values.indent, values.LowestIndent());
    values.multiline = text.GetMultiline();
    // A picker or a switch that does not apply shows its first value.
    if (values.HasHtmlSwitch())
        values.alignment = kAlignLeft;
    if (!values.IsStaticPlain()) {
        values.flow = kFlowLeftToRight;
        values.charSpacing = 0;
        values.autoKern = 0;
    }
    if (values.ShowsFieldSwitches()) {
        values.selectable = options.selectable;
        values.password = options.password;
        values.border = options.border;
    }
    values.variableByName =
        !text.IsTargetable() && movie && movie->GetMinimumPlayerVersion() < kFirstVariableFieldVersion;
    if (values.IsField())
        values.variable = values.variableByName ? IDS_USE_OBJECT_NAME : text.GetVariableName();
    if (text.IsInputText())
        values.maxChars = QString::number(options.maxChars);
    values.embedFlags = options.embedCharFlags;
    values.embedChars = options.embedChars;
    values.useBounds = options.useBoundsForHitRect;
    values.useParentName = options.useParentName;
    values.text = text.GetDisplayText();
    return values;
}

void WriteChanges(CTextObj& text, const TextValues& values, const TextValues& before);

// Only what has changed is written: a style reaches the selected characters alone and leaves the others as they are.
// The text is laid out again at once, keeping its reference point where it stands, and the change reaches its own
// placement, not the one that Preview Frame shows at the current frame.
void ApplyToText(CTextObj& text, const TextValues& values, const TextValues& before)
{
    CSceneObj* timeline = text.FindOpenTimelineAncestorWithFrames();
    const int frame = timeline ? timeline->GetCurrentFrame() : kNoFrame;
    if (timeline)
        timeline->SetCurrentFrame(kNoFrame, false);
    WriteChanges(text, values, before);
    text.EnsureLayout();
    if (timeline)
        timeline->SetCurrentFrame(frame, false);
}

void WriteChanges(CTextObj& text, const TextValues& values, const TextValues& before)
{
    const auto changed = [&](auto member) { return values.*member != before.*member; };
    // A static text without a box that becomes a field keeps its width on the stage as the box, and starts its
    // first line at the box's edge. Its bounds follow the outlines of its letters, a field's line their advances:
    // the box is never narrower than the field's own line, so that words standing on one line stay on it.
    const bool becomesField = !before.IsField() && values.IsField() && !text.HasBox();
    const bool hadInset = text.IsEditText();
    if (changed(&TextValues::kind))
        text.SetKind(static_cast<TextKind>(values.kind));
    // A static text always shows its height as automatic, and keeps it so as a field: a fixed height that it kept
    // from an earlier life as a field would cut off lines that it has gained since.
    if (!before.IsField() && values.IsField())
        text.SetAutoHeight(values.autoHeight);
    if (becomesField) {
        if (!changed(&TextValues::indent))
            text.SetStageIndent(0);
        if (!changed(&TextValues::boxWidth)) {
            // A box without a width takes that of the text.
            text.SetFieldWidth(0);
            text.EnsureLayout();
            const double ownLine = text.GetStageBoxWidth();
            text.SetStageBoxWidth(std::max(ownLine, before.boxWidth - (hadInset ? kEditTextInset : 0)));
        }
    }
    if (changed(&TextValues::deviceFonts))
        text.SetUseDeviceFonts(values.deviceFonts);
    if (changed(&TextValues::html))
        text.SetHtml(values.html);
    CTextObj& style = StyleSource(text);
    if (changed(&TextValues::font) && !values.font.trimmed().isEmpty())
        style.SetSelectionFontName(values.font.trimmed());
    bool isNumber = false;
    if (const int size = values.size.toInt(&isNumber); changed(&TextValues::size) && isNumber && size > 0)
        style.SetSelectionFontSize(size);
    if (changed(&TextValues::color) && !values.color.IsUndefined())
        style.SetSelectionColor(values.color);
    if (changed(&TextValues::bold) && values.bold != kMixedStyle)
        style.SetSelectionBold(values.bold != 0);
    if (changed(&TextValues::italic) && values.italic != kMixedStyle)
        style.SetSelectionItalic(values.italic != 0);
    if (changed(&TextValues::alignment) && values.alignment != kMixedAlignment)
        text.SetSelectionAlignment(static_cast<TextAlignment>(values.alignment));
    if (changed(&TextValues::fontType) && values.fontType != kMixedFontType)
        style.SetSelectionFontType(static_cast<FontType>(values.fontType));
    if (changed(&TextValues::flow))
        text.SetTextFlow(static_cast<TextFlow>(values.flow));
    if (changed(&TextValues::autoKern) && values.autoKern != kMixedStyle)
        style.SetSelectionAutoKern(values.autoKern != 0);
    if (changed(&TextValues::charSpacing) && values.charSpacing != kMixedSpacing)
        style.SetSelectionCharSpacing(values.charSpacing);
    if (changed(&TextValues::margins))
        text.SetUseMargins(values.margins);
    if (changed(&TextValues::lineSpacing) && values.lineSpacing != kMixedSpacing)
        text.SetSelectionLineSpacing(values.lineSpacing);
    if (changed(&TextValues::indent))
        text.SetStageIndent(values.indent == kMixedSpacing ? values.indent
                                                           : std::max(values.indent, values.LowestIndent()));
    if (changed(&TextValues::boxWidth))
        text.SetStageBoxWidth(values.boxWidth - (text.IsEditText() ? kEditTextInset : 0));
    if (changed(&TextValues::heightMode))
        text.SetHeightInPixels(values.heightMode == 0);
    if (changed(&TextValues::height))
        text.SetStageFieldHeight(values.height, true);
    if (changed(&TextValues::lines))
        text.SetVisibleLineCount(std::max(values.lines, 1), true);
    if (changed(&TextValues::wordWrap))
        text.SetWordWrap(values.wordWrap);
    if (changed(&TextValues::autoHeight))
        text.SetAutoHeight(values.autoHeight);
    if (changed(&TextValues::selectable))
        text.SetSelectable(values.selectable);
    if (changed(&TextValues::password))
        text.SetPassword(values.password);
    if (changed(&TextValues::multiline))
        text.SetMultiline(values.multiline);
    if (changed(&TextValues::border))
        text.SetBorder(values.border);
    if (changed(&TextValues::variable))
        text.SetVariable(values.variable == IDS_USE_OBJECT_NAME ? QString() : values.variable.trimmed());
    if (changed(&TextValues::maxChars) && !values.maxChars.isEmpty())
        text.SetMaxChars(values.maxChars.toInt());
    if (changed(&TextValues::useBounds))
        text.SetUseBoundsForHitRect(values.useBounds);
    if (changed(&TextValues::useParentName))
        text.SetUseParentName(values.useParentName);
    if (changed(&TextValues::text))
        text.SetText(values.text);
    if (changed(&TextValues::embedFlags))
        text.SetEmbedCharFlags(values.embedFlags);
    if (changed(&TextValues::embedChars))
        text.SetEmbedChars(values.embedChars);
}

// The first `count` of the choices, for a panel that offers fewer than its button shows.
Choices FirstChoices(Choices choices, size_t count)
{
    choices.resize(std::min(count, choices.size()), choices.front());
    return choices;
}

// The column of rendering kinds: the vector kinds, and the pixel kinds too while the letters are small enough.
class CFontTypeDlg : public TypeButtonDlg {
public:
    CFontTypeDlg(QWidget& anchor, const Choices& choices, int value, bool allTypes)
        : TypeButtonDlg(anchor, FirstChoices(choices, allTypes ? kFlashTypeFont : kSharpPixelFont), value)
    {
    }
};

// The column of justifications: left, centre and right, and for static text the three full ones.
class CJustifyDlg : public TypeButtonDlg {
public:
    CJustifyDlg(QWidget& anchor, const Choices& choices, int value, bool allValues)
        : TypeButtonDlg(anchor, FirstChoices(choices, allValues ? choices.size() : kAlignFull), value)
    {
    }
};

// The column of the four directions of text.
class CTextFlowDlg : public TypeButtonDlg {
public:
    CTextFlowDlg(QWidget& anchor, const Choices& choices, int value) : TypeButtonDlg(anchor, choices, value) {}
};

// How the selected letters are rendered. The two kinds that only the player's own renderer knows are shown but not
// offered; pixel fonts are offered while the letters are small enough for them.
class CFontTypeButton : public TypeButton {
public:
    CFontTypeButton()
        : TypeButton({{kVectorFont, IDS_FONT_TYPE_VECTOR, "font-vector"},
                      {kAlignedVectorFont, IDS_FONT_TYPE_VECTOR_ALIGNED, "font-vector-aligned"},
                      {kSharpPixelFont, IDS_FONT_TYPE_PIXEL_SHARP, "font-pixel-sharp"},
                      {kSmoothPixelFont, IDS_FONT_TYPE_PIXEL_SMOOTH, "font-pixel-smooth"},
                      {kFlashTypeFont, IDS_FONT_TYPE_FLASH, "font-hinted"},
                      {kAlignedFlashTypeFont, IDS_FONT_TYPE_FLASH_ALIGNED, "font-hinted-aligned"}})
    {
        SetTipNamesChoice(false);
    }

    void SetOffersPixelFonts(bool offers) { m_offersPixelFonts = offers; }
    // A type that it does not know, such as that of letters of several types, shows as vector.
    void SetValue(int value) override
    {
        TypeButton::SetValue(value);
        if (value < kVectorFont || value > kAlignedFlashTypeFont)
            SetIcon("font-vector");
    }

protected:
    std::unique_ptr<TypeButtonDlg> CreatePanel() override
    {
        return std::make_unique<CFontTypeDlg>(*this, GetChoices(), Value(), m_offersPixelFonts);
    }

private:
    bool m_offersPixelFonts = false;
};

// The direction in which letters and lines follow each other.
class CTextFlowButton : public TypeButton {
public:
    CTextFlowButton()
        : TypeButton({{kFlowLeftToRight, IDS_FLOW_LEFT_TO_RIGHT, "text-lrtb"},
                      {kFlowColumnsLeftwards, IDS_FLOW_COLUMNS_LEFTWARDS, "text-tbrl"},
                      {kFlowRightToLeft, IDS_FLOW_RIGHT_TO_LEFT, "text-rltb"},
                      {kFlowColumnsRightwards, IDS_FLOW_COLUMNS_RIGHTWARDS, "text-tblr"}})
    {
        SetTipNamesChoice(false);
    }

protected:
    std::unique_ptr<TypeButtonDlg> CreatePanel() override
    {
        return std::make_unique<CTextFlowDlg>(*this, GetChoices(), Value());
    }
};

// How the lines of a paragraph meet the box; a column of vertical text is justified along its height.
class CJustifyButton : public TypeButton {
public:
    CJustifyButton() : TypeButton(ChoicesFor(false)) { SetTipNamesChoice(false); }

    // A field is laid out by the player, which knows only the first three.
    void SetOffersFull(bool offers) { m_offersFull = offers; }
    void SetVertical(bool vertical)
    {
        if (std::exchange(m_vertical, vertical) != vertical)
            SetChoices(ChoicesFor(vertical));
    }

protected:
    std::unique_ptr<TypeButtonDlg> CreatePanel() override
    {
        return std::make_unique<CJustifyDlg>(*this, GetChoices(), Value(), m_offersFull);
    }

private:
    static Choices ChoicesFor(bool vertical)
    {
        const auto icon = [vertical](const char* across, const char* down) { return vertical ? down : across; };
        return {{kAlignLeft, IDS_JUSTIFY_LEFT, icon("format-justify-left", "justify-top")},
                {kAlignCenter, IDS_JUSTIFY_CENTER, icon("format-justify-center", "justify-middle")},
                {kAlignRight, IDS_JUSTIFY_RIGHT, icon("format-justify-right", "justify-bottom")},
                {kAlignFull, IDS_JUSTIFY_FULL, icon("justify-full", "justify-vertical-full")},
                {kAlignFullEveryLine, IDS_JUSTIFY_FULL_ALL, icon("justify-full-all", "justify-vertical-full-all")},
                {kAlignFullButLastLine, IDS_JUSTIFY_FULL_BUT_LAST,
                 icon("justify-full-but-last", "justify-vertical-full-but-last")}};
    }

    bool m_offersFull = true;
    bool m_vertical = false;
};

// The page of a text object, and of the style that the text tool gives to new texts.
class CTextPage : public CSymbolPage {
public:
    CTextPage() : CSymbolPage(IDS_TEXT_PAGE_TITLE)
    {
        using V = TextValues;
        m_form.AddControl(IDS_TEXT_FONT_LABEL, &V::font, m_fontCombo).Name("font").Tip(IDS_TIP_TEXT_FONT);
        // An empty size, "0" and the mixed mark change nothing.
        const Via sizeText([](const V& v) { return v.size; },
                           [](V& v, const QString& text) {
                               if (text.toInt() > 0)
                                   v.size = text;
                           });
        auto size = m_form.AddCombo(IDS_TEXT_SIZE_LABEL, sizeText, kSizes).Name("size").Tip(IDS_TIP_TEXT_SIZE);
        size.Widget()->lineEdit()->setValidator(new SizeValidator(size.Widget()));
        connect(size.Widget()->lineEdit(), &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
        m_form.AddControl(IDS_TEXT_COLOR_LABEL, &V::color, new CColorMenuButton(ColorUse::WithAlpha))
            .Name("color")
            .Tip(IDS_TIP_TEXT_COLOR)
            // The player draws device fonts without transparency.
            .OnShow([](CColorMenuButton& button, const V& v) { button.SetDisplayFlag(!v.deviceFonts); });
        const auto noHtml = [](const V& v) { return !v.HasHtmlSwitch(); };
        m_form.Beside();
        m_form.AddControl({}, &V::bold, new CMixedCheck("format-text-bold", {}))
            .Name("bold")
            .Tip(IDS_TIP_TEXT_BOLD)
            .EnabledIf(noHtml);
        m_form.Beside();
        m_form.AddControl({}, &V::italic, new CMixedCheck("format-text-italic", {}))
            .Name("italic")
            .Tip(IDS_TIP_TEXT_ITALIC)
            .EnabledIf(noHtml);
        m_form.Beside();
        auto* characters = new CCursorCharButton;
        m_form.AddWidget({}, characters)
            .Name("characterMap")
            .Tip(IDS_TIP_TEXT_CHARACTER_MAP)
            .EnabledIf([this] { return !GetSymbols<CTextObj>().empty() && GetWorkspace().IsTextBeingEdited(); })
            .OnShow([this](CCursorCharButton& button, const V&) {
                const std::vector<CTextObj*> texts = GetSymbols<CTextObj>();
                if (texts.empty())
                    return;
                // The letters of the map are drawn in the run of the text's selection; mixed counts as plain.
                CTextObj& text = *texts.front();
                QFont font = text.CreateRunFont(text.FindFontRun(text.GetSelectionRange(false).start), false);
                font.setPixelSize(std::min(font.pixelSize(), kLargestCharMapSize));
                button.SetCharFont(font);
                // A character chosen before has gone into its text; the map starts afresh.
                button.SetValue(' ');
            });
        connect(characters, &CCursorCharButton::Committed, this,
                [characters] { InsertCharacter(characters->Value()); });
        m_form.AddChoice(IDS_TEXT_KIND_LABEL, &V::kind, ByPosition(IDS_TEXT_KINDS.Text().split(u'|')))
            .Name("kind")
            .Tip(IDS_TIP_TEXT_KIND);
        auto* fontType = new CFontTypeButton;
        m_form.AddControl(IDS_TEXT_RENDERING_LABEL, &V::fontType, fontType)
            .Name("fontType")
            .Tip(IDS_TIP_FONT_TYPE)
            .EnabledIf([](const V& v) { return !v.genericFaceSwitch && !v.HasHtmlSwitch() && !v.deviceFonts; })
            .OnShow([](CFontTypeButton& button, const V& v) { button.SetOffersPixelFonts(v.smallLetters); });
        m_form.Beside();
        m_form.AddControl({}, &V::flow, new CTextFlowButton)
            .Name("flow")
            .Tip(IDS_TIP_TEXT_FLOW)
            .EnabledIf(&V::IsStaticPlain);
        m_form.AddControl(IDS_TEXT_JUSTIFY_LABEL, &V::alignment, new CJustifyButton)
            .Name("justify")
            .Tip(IDS_TIP_TEXT_JUSTIFY)
            .EnabledIf(noHtml)
            .OnShow([](CJustifyButton& button, const V& v) {
                button.SetOffersFull(v.IsStaticPlain());
                button.SetVertical(v.IsStaticPlain() && IsVerticalFlow(static_cast<TextFlow>(v.flow)));
            });
        m_form.Add(IDS_TEXT_SPACING_LABEL, &V::charSpacing)
            .Name("spacing")
            .Range(-kSpacingLimit, kSpacingLimit)
            .Step(1)
            .EnabledIf(&V::IsStaticPlain)
            .Widget()
            ->SetStepsFromMixed(true);
        m_form.Beside();
        m_form.AddControl({}, &V::autoKern, new CMixedCheck("text-auto-kern", {}))
            .Name("autoKern")
            .Tip(IDS_TIP_TEXT_AUTO_KERN)
            .EnabledIf(&V::IsStaticPlain);
        m_form.Add(IDS_TEXT_LINE_SPACING_LABEL, &V::lineSpacing)
            .Name("lineSpacing")
            .LabelIcon("text-line-spacing")
            .LabelEnabledIf(&V::HasBox)
            .Range(-kSpacingLimit, kSpacingLimit)
            .Step(1)
            .Widget()
            ->SetStepsFromMixed(true);
        m_form.Add(IDS_TEXT_INDENT_LABEL, &V::indent)
            .Name("indent")
            .LabelIcon("format-indent-more")
            .Tip(IDS_TIP_TEXT_INDENT)
            .Range(-kSpacingLimit, kSpacingLimit)
            .Step(1)
            .Unit(IDS_PANEL_UNIT_PX)
            .EnabledIf(&V::HasBox)
            .OnShow([](NumberEdit& edit, const V& v) { edit.SetRange(v.LowestIndent(), kSpacingLimit); })
            .Widget()
            ->SetStepsFromMixed(true);
        m_form.Beside();
        m_form.AddToggle("text-margins", {}, &V::margins)
            .Name("margins")
            .Tip(IDS_TIP_TEXT_MARGINS)
            .EnabledIf([](const V& v) { return v.kind == 0; });
        m_form.Add(IDS_TEXT_WIDTH_LABEL, &V::boxWidth)
            .Name("width")
            .Range(0, kSpacingLimit)
            .Unit(IDS_PANEL_UNIT_PX)
            .EnabledIf(&V::HasBox);
        const auto fixedHeight = [](const V& v) { return v.IsField() && !v.autoHeight; };
        m_form.AddToggle("text-wrap", {}, &V::wordWrap)
            .Name("wordWrap")
            .Tip(IDS_TIP_TEXT_WORD_WRAP)
            .EnabledIf(&V::IsField);
        m_form.Beside();
        m_form.AddToggle("text-auto-height", {}, &V::autoHeight)
            .Name("autoHeight")
            .Tip(IDS_TIP_TEXT_AUTO_HEIGHT)
            .EnabledIf(&V::IsField);
        m_form.Beside();
        m_form.AddChoice({}, &V::heightMode, ByPosition(IDS_TEXT_HEIGHT_MODES.Text().split(u'|')))
            .Name("heightMode")
            .EnabledIf(fixedHeight)
            .Widget()
            ->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_form.Beside();
        m_form.Add({}, &V::height)
            .Name("height")
            .Range(0, kSpacingLimit)
            .Unit(IDS_PANEL_UNIT_PX)
            .EnabledIf(fixedHeight)
            .VisibleIf([](const V& v) { return v.heightMode == 0; });
        // Only one of the two shows, in the same place.
        m_form.Beside();
        m_form.Add({}, &V::lines)
            .Name("lines")
            .Range(1, kMaxCharsLimit)
            .EnabledIf(fixedHeight)
            .VisibleIf([](const V& v) { return v.heightMode == 1; });
        m_form.Add(IDS_TEXT_VARIABLE_LABEL, &V::variable)
            .Name("variable")
            .Tip(IDS_TIP_TEXT_VARIABLE)
            .EnabledIf([](const V& v) { return v.IsField() && !v.variableByName; })
            .LabelEnabledIf(&V::IsField);
        auto maxChars = m_form.Add(IDS_TEXT_MAX_CHARS_LABEL, &V::maxChars)
                            .Name("maxChars")
                            .Tip(IDS_TIP_TEXT_MAX_CHARS)
                            .EnabledIf([](const V& v) { return v.kind == 2; });
        maxChars.Widget()->setValidator(new QIntValidator(0, kMaxCharsLimit, maxChars.Widget()));
        // The switches of the player's text: one row of icons.
        m_form.AddToggle("font-device", {}, &V::deviceFonts)
            .Name("deviceFonts")
            .Tip(IDS_TIP_TEXT_DEVICE_FONTS)
            .EnabledIf([](const V& v) { return !v.IsForcedDevice(); });
        m_form.Beside();
        m_form.AddToggle("edit-select-text", {}, &V::selectable)
            .Name("selectable")
            .Tip(IDS_TIP_TEXT_SELECTABLE)
            .EnabledIf(&V::ShowsFieldSwitches);
        m_form.Beside();
        m_form.AddToggle("text-password", {}, &V::password)
            .Name("password")
            .Tip(IDS_TIP_TEXT_PASSWORD)
            .EnabledIf(&V::ShowsFieldSwitches);
        m_form.Beside();
        m_form.AddToggle("text-multiline", {}, &V::multiline)
            .Name("multiline")
            .Tip(IDS_TIP_TEXT_MULTILINE)
            .EnabledIf([](const V& v) { return v.kind == 2; });
        m_form.Beside();
        m_form.AddToggle("text-border", {}, &V::border)
            .Name("border")
            .Tip(IDS_TIP_TEXT_BORDER)
            .EnabledIf(&V::ShowsFieldSwitches);
        m_form.Beside();
        m_form.AddToggle("text-html", {}, &V::html).Name("html").Tip(IDS_TIP_TEXT_HTML).EnabledIf([] {
            return GetDocObj() && GetDocObj()->GetMinimumPlayerVersion() >= kFirstHtmlVersion;
        });
        m_form.AddButton(IDS_TEXT_EDIT_BUTTON, [this] { OpenPopup(); }).Name("editText").EnabledIf([this] {
            return CanEditText() && !m_popupOpen;
        });
        m_form.Beside();
        m_characterOptions = m_form.AddIconButton("text-character-options", {}, [this] { EditEmbedding(); })
                                 .Name("characterOptions")
                                 .Tip(IDS_TIP_TEXT_CHARACTER_OPTIONS)
                                 .EnabledIf([](const V& v) { return v.IsField() && !v.deviceFonts; })
                                 .Widget();
        m_characterOptions->SetAlwaysFramed(true);
        EditSymbols<CTextObj>(m_form, Read, ApplyToText);
        // While a text is typed on the stage, a change made here, its name among them, leaves the keys to the stage,
        // so that typing goes on without a click. A field that was left keeps the focus where the user moved it, and
        // the entry window keeps its own.
        for (FormBase* form : FormsIn(*this)) {
            connect(form, &FormBase::Changed, this, [this, form] {
                if (!m_changingFromPopup && !form->IsCommittingOnFocusLoss() && GetWorkspace().IsTextBeingEdited())
                    GetWorkspace().FocusStage();
            });
        }
        if (kPopupOpen.Get())
            QTimer::singleShot(0, this, [this] { OpenPopup(); });
    }

    void OnPanelMenu(QMenu& menu) override
    {
        CSymbolPage::OnPanelMenu(menu);
        const TextValues values = m_form.Values();
        // The caption is the item's own text; the status line shows the first part of its prompt.
        const auto add = [&](const QString& caption, const QString& prompt, bool checked, bool enabled,
                             bool TextValues::*member) {
            QAction* item = menu.addAction(caption, this, [this, member] {
                m_form.Change([member](TextValues& v) { v.*member = !(v.*member); });
            });
            item->setStatusTip(prompt.section(u'\n', 0, 0));
            item->setCheckable(true);
            item->setChecked(checked);
            item->setEnabled(enabled);
        };
        add(IDS_TEXT_USE_BOUNDS_ITEM, IDS_TEXT_USE_BOUNDS, values.useBounds, true, &TextValues::useBounds);
        add(IDS_TEXT_USE_PARENT_ITEM, IDS_TEXT_USE_PARENT, values.useParentName && !values.IsField(), !values.IsField(),
            &TextValues::useParentName);
    }

    void CopyStateFrom(const CSubDlg& other) override
    {
        if (const auto* page = dynamic_cast<const CTextPage*>(&other))
            CopyPageState(*page);
    }

    // Shows what the other page shows, and offers the faces chosen last there.
    void CopyPageState(const CTextPage& other)
    {
        m_fontCombo->CopyRecentFontsFrom(*other.m_fontCombo);
        m_form.CopyValuesFrom(other.m_form);
    }

    void Load() override
    {
        CSymbolPage::Load();
        m_loadedSincePopupText = m_loadedSincePopupText || !m_changingFromPopup;
        if (m_popupOpen)
            AttachPopup();
    }

protected:
    void RecordChanges() const override
    {
        if (!m_joinsPopupText)
            CSymbolPage::RecordChanges();
    }

private:
    // Into the text being typed, at its caret; the stage then takes the keys again.
    static void InsertCharacter(int character)
    {
        auto* tool = GetWorkspace().GetCurrentTool<CTextTool>();
        if (!tool || !GetWorkspace().IsTextBeingEdited() || character <= 0)
            return;
        const char32_t code = static_cast<char32_t>(character);
        tool->InsertCharacter(QString::fromUcs4(&code, 1));
        GetWorkspace().FocusStage();
    }

    // The page's own text, of one paragraph style, that is not taken from its parent's name.
    bool CanEditText() const
    {
        const auto texts = GetSymbols<CTextObj>();
        if (!IsEditable() || EditsToolDefault() || texts.empty())
            return false;
        const CTextObj& text = *texts.front();
        return (!text.GetOptions().useParentName || text.GetKind() != TextKind::Static) && !text.HasParagraphStyles();
    }

    void AttachPopup()
    {
        TextEntryPopupDialog::Receiver receiver;
        if (CanEditText())
            receiver = [this](const QString& text) { SetTextFromPopup(text); };
        m_popup->Attach(std::move(receiver), m_form.Values().text);
    }

    // The texts that come from the popup until the page loads again are one undo step, and the caret of the text
    // being typed stays where it stood on the stage.
    void SetTextFromPopup(const QString& text)
    {
        if (text == m_form.Values().text)
            return;
        const std::vector<CTextObj*> texts = GetSymbols<CTextObj>();
        CTextObj* typed = GetWorkspace().GetCurrentTool<CTextTool>() ? CTextTool::GetEditedText() : nullptr;
        std::optional<CDoublePoint> caret;
        if (typed && !texts.empty() && texts.front() == typed && GetWorkspace().GetStageView()) {
            caret = typed->GetStageMatrix().TransformPoint(typed->GetCaretPoint()).Scaled(1.0 / kTwipsPerPixel);
            typed->ResetCaret();
        }
        m_joinsPopupText = !std::exchange(m_loadedSincePopupText, false);
        {
            const QScopedValueRollback fromPopup(m_changingFromPopup, true);
            m_form.Change([&](TextValues& v) { v.text = text; });
        }
        m_joinsPopupText = false;
        if (caret)
            typed->SetCaretFromPoint(*caret, false);
    }

    void OpenPopup()
    {
        if (!m_popup) {
            m_popup = new TextEntryPopupDialog(Host().MainWindow() ? Host().MainWindow() : window());
            connect(m_popup, &TextEntryPopupDialog::Closed, this, [this] {
                m_popupOpen = false;
                kPopupOpen.Set(false);
                LoadForms(*this);
            });
        }
        AttachPopup();
        m_popup->show();
        m_popup->raise();
        m_popupOpen = true;
        kPopupOpen.Set(true);
        LoadForms(*this);
    }

    void EditEmbedding()
    {
        const TextValues values = m_form.Values();
        CTextAdvancedDlg dialog({values.embedFlags, values.embedChars}, m_characterOptions);
        if (!dialog.DoModal())
            return;
        m_form.Change([embedding = dialog.GetEmbedding()](TextValues& changed) {
            changed.embedFlags = embedding.flags;
            changed.embedChars = embedding.characters;
        });
    }

    bool AcceptsObject(const CSymbolObj& object) const override { return object.IsTextObj(); }
    CSymbolObj* GetToolDefault() const override { return GetDefaultTextObject(); }
    // The style that the text tool gives to new texts; null without a movie.
    static CTextObj* GetDefaultTextObject() { return GetDocObj() ? &GetDocObj()->GetScratchTextObj() : nullptr; }

    CFontCombo* m_fontCombo = new CFontCombo;
    Form<TextValues> m_form{this};
    CFlatButton* m_characterOptions = nullptr;
    QPointer<TextEntryPopupDialog> m_popup;
    bool m_popupOpen = false;
    bool m_changingFromPopup = false;
    bool m_loadedSincePopupText = true;
    // Whether a text from the popup is written into the undo step of the one before it.
    bool m_joinsPopupText = false;
};

const bool kRegistered = RegisterObjectPage<CTextPage, CTextObj>({ToolId::Text});

} // namespace

} // namespace zanvo
