/*
 * Reads and writes the stored form of a text in its present version and reads the earlier ones.
 * CTextObj::Serialize lets the base class handle its part, then TextRecord passes the fields
 * through the archive in file order, with the same calls for both directions where the format
 * allows it. Options go straight into the object, while text, runs and paragraphs are held in
 * copies until FinishLoading has checked them. Variables of old fields get a mark that
 * UpgradeFromMovieVersion resolves later, when the movie is known.
 */
#include "model/DocObj.h"
#include "model/storage/ObjectStorage.h"
#include "platform/names/ScriptText.h"
#include "text/TextObj.h"

namespace zanvo {

namespace {

// Branches for versions below this one partly use ReadInt and ReadByte, which only load. A new
// field needs a higher number here and a test for it where it is read.
constexpr int kTextVersion = 40;
// From this version on, a text has runs of styles and a list of paragraphs. Before it, one style
// held for the whole text.
constexpr int kFirstRunsVersion = 37;
constexpr int kLastNameBindingMovieVersion = 61;
constexpr int kMaxFontSize = 0xFFFF;
// 33554432 twips, the limit for box widths and, in both directions, for indents.
constexpr int kMaxBoxTwips = 1 << 25;

// Until the whole movie is read, these stand in the variable of an old field that may be bound by its name.
constexpr QChar kOldVariableMark = u'\a';
// Unlike the other mark, which stands before a variable, this one is the whole variable: the field
// had a name but no variable.
constexpr QChar kOldNameMark = u'\b';

// Later code takes a passed check for granted, as where front() is called on runs that were
// required not to be empty.
void Require(bool condition)
{
    if (!condition)
        CArchive::Fail();
}

void SerializeKerning(CArchive& ar, Kerning& kerning)
{
    ar.Byte(kerning.autoKern);
    ar.Double(kerning.spacing);
}

// Stores a count and then each run as its length and its style. One call serves both directions:
// when loading, the count that was read sizes the list before the loop fills it.
template <class Style, class Function>
void SerializeRuns(CArchive& ar, std::vector<StyleRun<Style>>& runs, Function serializeStyle)
{
    int count = static_cast<int>(runs.size());
    ar.Int(count);
    // The size passed to CheckCount is that of the length alone, 4 bytes, the least that a stored
    // run takes up.
    if (ar.IsLoading())
        runs.resize(ar.CheckCount(count, sizeof(qint32)));
    Require(!runs.empty());
    for (StyleRun<Style>& run : runs) {
        ar.Int(run.length);
        Require(run.length >= 0);
        serializeStyle(run.style);
    }
}

// Files of that one version may carry runs that reach past the text, or empty ones after its end.
template <class Style>
void NormalizeRunLengths(std::vector<StyleRun<Style>>& runs, int length)
{
    // With a text of 10 characters, runs of 6, 8 and 3 become 6 and 4: the second is cut and the
    // third dropped. The last remaining run is kept even for an empty text, with length 0, since a
    // list of runs must not be empty.
    int start = 0;
    for (auto run = runs.begin(); run != runs.end();) {
        if (start >= length && runs.size() > 1) {
            run = runs.erase(run);
            continue;
        }
        run->length = std::min(run->length, length - start);
        start += run->length;
        ++run;
    }
}

// Brings old numbers to the present constants in steps. In version 7 a stored 5 becomes 4 and then
// means inherited, a 4 becomes 3 and means shapes, and 0 means text. Below version 7 the first
// step gives 1 or 2, so the result is shapes. From version 14 on, values within the present range
// pass unchanged, which also lets the call run when saving.
int ConvertDefinedAs(int value, int version)
{
    if (version < 7)
        value = value == 0 ? 2 : 1;
    else if (version < 8 && value > 0)
        value = value == 1 ? 2 : value - 1;
    if (version >= 14 && value >= kTextAsText && value <= kTextDefinitionInherited)
        return value;
    return value == 0 ? kTextAsText : value == 4 ? kTextDefinitionInherited : kTextAsShapes;
}

} // namespace

// The stored form of a text after that of the placed object, in the present version and all earlier ones.
class TextRecord {
public:
    // Only the options are a reference into the text. The lists are copies, so a change to them
    // reaches the text only through FinishLoading.
    TextRecord(CTextObj& text, CArchive& ar)
        : m_object(text),
          m_options(text.m_options),
          m_ar(ar),
          m_version(ar.Version(kTextVersion)),
          m_text(text.GetText()),
          m_fonts(text.m_content.fonts.Runs()),
          m_kerning(text.m_content.kerning.Runs()),
          m_colors(text.m_content.colors.Runs()),
          m_paragraphs(text.m_content.GetParagraphs())
    {
    }

    // The order of the calls is the order in the file and must not change. Some steps also need
    // earlier ones: SerializeField and SerializeVariable test the kind, which SerializeBox has
    // read by then.
    void Serialize()
    {
        if (m_version >= kFirstRunsVersion)
            SerializeStyles();
        else
            LoadSingleStyle();
        SerializeText();
        SerializeBox();
        SerializeField();
        SerializeVariable();
        SerializeLaterOptions();
        SerializeCaret();
        if (m_ar.IsLoading())
            FinishLoading();
    }

private:
    // A field that a version lacks keeps the value of a new text.
    template <class T>
    void IntSince(int version, T& field)
    {
        if (m_version >= version)
            m_ar.Int(field);
    }
    // Takes an integer that only the versions from first to last hold, and gives 0 for others.
    // Even where the result is dropped, the call is needed, or all that follows would be read from
    // the wrong place.
    int ReadIntBetween(int first, int last) { return m_version >= first && m_version <= last ? m_ar.ReadInt() : 0; }

    // Each property of the paragraphs is stored as an array of its own, and these may differ in
    // length. The list only grows, so 2 spacings, 3 indents and 2 alignments make a new text 3
    // paragraphs long, the third with default spacing and alignment.
    template <class T, class Function>
    void SerializeParagraphValues(T ParagraphStyle::*field, Function serialize)
    {
        std::vector<T> values;
        for (const ParagraphStyle& paragraph : m_paragraphs)
            values.push_back(paragraph.*field);
        m_ar.Array(values, serialize);
        m_paragraphs.resize(std::max(m_paragraphs.size(), values.size()));
        for (size_t index = 0; index < values.size(); ++index)
            m_paragraphs[index].*field = values[index];
    }

    void SerializeStyles();
    void LoadSingleStyle();
    void SerializeText();
    void SerializeBox();
    void SerializeField();
    void SerializeVariable();
    void SerializeLaterOptions();
    void SerializeCaret();
    void CheckValues();
    void FinishLoading();

    CTextObj& m_object;
    TextOptions& m_options;
    CArchive& m_ar;
    const int m_version;
    QString m_text;
    std::vector<CFontStyle> m_fonts;
    std::vector<CKernStyle> m_kerning;
    std::vector<CColorStyle> m_colors;
    std::vector<ParagraphStyle> m_paragraphs;
};

void TextRecord::SerializeStyles()
{
    const bool typePerRun = m_version >= 40;
    SerializeRuns(m_ar, m_fonts, [&](CFontStyleCore& style) {
        typePerRun ? style.Serialize(m_ar) : style.SerializeWithoutType(m_ar);
    });
    SerializeRuns(m_ar, m_kerning, [&](Kerning& kerning) { SerializeKerning(m_ar, kerning); });
    SerializeRuns(m_ar, m_colors, [&](CColor& color) { color.Serialize(m_ar); });
    SerializeParagraphValues(&ParagraphStyle::lineSpacing, [&](double& value) { m_ar.Double(value); });
    SerializeParagraphValues(&ParagraphStyle::indent, [&](int& value) { m_ar.Int(value); });
    SerializeParagraphValues(&ParagraphStyle::alignment, [&](TextAlignment& value) { m_ar.Int(value); });
    if (typePerRun)
        return;
    // Versions 37 to 39 hold one font type for the whole text, stored after the paragraphs. The
    // byte is signed, so that negative types survive the reading.
    const int type = static_cast<std::int8_t>(m_ar.ReadByte());
    const bool aligned = m_ar.ReadByte() != 0;
    // An unaligned 0 stays 0, an aligned 0 becomes 1, and a stored 1 becomes 2 whether aligned or
    // not. Negative types end as 0.
    for (CFontStyle& run : m_fonts)
        run.style.type = FontType(std::max(type > 0 || aligned ? type + 1 : type, 0));
}

void TextRecord::LoadSingleStyle()
{
    // The one style goes into the first run and the first paragraph, which have to exist already.
    // Serialize calls Init before loading for that reason.
    CFontStyleCore& font = m_fonts.front().style;
    font.face = m_ar.ReadString().left(CFontStyleCore::kMaxFaceLength);
    m_ar.Int(font.size);
    m_ar.Int(font.bold);
    m_ar.Int(font.italic);
    m_ar.Int(m_paragraphs.front().alignment);
    m_colors.front().style.Serialize(m_ar);
    // Before version 33 the numbers meant something else: 0 was centred and 1 was left. Right has
    // kept its number, and other values become kAlignFullButLastLine.
    if (TextAlignment& alignment = m_paragraphs.front().alignment; m_version < 33 && alignment != kAlignRight)
        alignment = alignment == 0 ? kAlignCenter : alignment == 1 ? kAlignLeft : kAlignFullButLastLine;
}

void TextRecord::SerializeText()
{
    IntSince(2, m_options.textDefinedAs);
    if (m_version >= 2)
        m_options.textDefinedAs = ConvertDefinedAs(m_options.textDefinedAs, m_version);
    if (m_version >= 3 && m_version < kFirstRunsVersion) {
        m_ar.Double(m_kerning.front().style.spacing);
        m_ar.Double(m_paragraphs.front().lineSpacing);
    }
    if (m_version >= 4)
        m_ar.String(m_text);
    else
        m_text = m_object.GetName();
    // Where the name was only a copy of the text, it is cleared, as it must not count as a name
    // given to the object. Below version 5 this holds without a flag.
    const bool namedAfterText = ReadIntBetween(5, 19) != 0;
    if (m_version < 5 || namedAfterText)
        m_object.SetName({});
    IntSince(6, m_options.fontSharing);
    // Versions 6 and 7 numbered these values one lower: 1 becomes 2 and 2 becomes 3, while 0
    // stays.
    if (m_version >= 6 && m_version < 8 && (m_options.fontSharing == 1 || m_options.fontSharing == 2))
        ++m_options.fontSharing;
}

void TextRecord::SerializeBox()
{
    IntSince(9, m_options.flow);
    IntSince(10, m_options.useMargins);
    ReadIntBetween(10, 11);
    IntSince(10, m_options.boxWidth);
    // From the first version with runs on, the indent is stored per paragraph, so it must not be
    // read here again.
    if (m_version < kFirstRunsVersion)
        IntSince(10, m_paragraphs.front().indent);
    IntSince(11, m_options.useParentName);
    IntSince(13, m_options.kind);
    IntSince(14, m_options.deviceFonts);
    if (m_version >= 15)
        m_ar.Double(m_options.shapeQuality);
    ReadIntBetween(16, 20);
}

void TextRecord::SerializeField()
{
    const bool isStatic = m_options.kind == TextKind::Static;
    // Sets what a text without these fields was like. The border set here lasts only for fields,
    // as the end of this method removes it from static texts before version 28.
    if (m_version < 17) {
        m_options.wordWrap = false;
        m_options.border = true;
    }
    IntSince(17, m_options.wordWrap);
    IntSince(17, m_options.multiline);
    IntSince(17, m_options.password);
    ReadIntBetween(17, 18);
    IntSince(17, m_options.border);
    IntSince(17, m_options.visibleLines);
    IntSince(17, m_options.maxChars);
    if (m_version >= 18) {
        m_ar.Byte(m_options.embedCharFlags);
        m_ar.String(m_options.embedChars);
    }
    IntSince(22, m_options.fieldHeight);
    IntSince(22, m_options.heightInPixels);
    if (m_version < kFirstRunsVersion)
        IntSince(23, m_kerning.front().style.autoKern);
    if (m_version < 24 && !isStatic)
        m_object.SetTargetable(true);
    // Before selectable was stored, only input fields could be selected. The kind must be known by
    // now.
    if (m_version < 25)
        m_options.selectable = m_object.IsInputText();
    IntSince(25, m_options.selectable);
    if (m_version < 26)
        m_options.autoHeight = false;
    IntSince(26, m_options.autoHeight);
    if (m_version < 28 && isStatic)
        m_options.border = m_options.password = false;
}

void TextRecord::SerializeVariable()
{
    // The flag is read up to version 38, although from version 29 on the variable itself is stored
    // and the flag no longer decides anything.
    const bool boundByName = ReadIntBetween(27, 38) != 0;
    const bool isField = m_options.kind != TextKind::Static;
    if (m_version >= 29) {
        m_ar.String(m_options.variable);
        if (m_ar.IsLoading())
            m_object.SetVariableName(m_options.variable);
    } else if (isField && boundByName && m_object.HasName()) {
        // A field named score gets a variable made from score_var. The movie is told of the
        // change, so that the old name can still be matched to the new variable.
        m_options.variable = MakeScriptIdentifier(m_object.GetName() + "_var");
        if (CDocObj* movie = GetArchiveDocObj(m_ar))
            CTextObj::AddRenamedVariable(*movie, m_object.GetName(), m_options.variable);
    }
    if (m_version > 37 || !isField)
        return;
    // A variable score becomes the mark followed by score, and a named field without a variable
    // gets the other mark alone. With neither, the variable stays empty and there is nothing to
    // resolve later.
    if (!m_options.variable.isEmpty())
        m_options.variable.prepend(kOldVariableMark);
    else if (m_object.HasName())
        m_options.variable = kOldNameMark;
}

void TextRecord::SerializeLaterOptions()
{
    IntSince(30, m_options.genericDeviceFace);
    IntSince(31, m_options.html);
    // Bit 1 chooses a pixel font and bit 2 its smooth form, so 3 is smooth and 1 is sharp. Without
    // bit 1, a value such as 2 gives a vector font, and only then does aligned matter.
    if (m_version >= 32 && m_version < kFirstRunsVersion) {
        constexpr int kPixel = 1;
        constexpr int kSmooth = 2;
        const bool aligned = m_ar.ReadInt() != 0;
        const int flags = m_ar.ReadInt();
        m_fonts.front().style.type = flags & kPixel ? (flags & kSmooth ? kSmoothPixelFont : kSharpPixelFont)
                                     : aligned      ? kAlignedVectorFont
                                                    : kVectorFont;
    }
    IntSince(34, m_options.useBoundsForHitRect);
    // The placed object keeps the switch of its transform page; a text stores it here as well.
    bool locked = m_object.GetTransformLockFlag();
    IntSince(35, locked);
    // Below version 35 the local still holds the object's own switch, so this call changes
    // nothing.
    m_object.SetTransformLockFlag(locked);
}

// The caret comes back only through undo, and only to the text that is still being edited.
void TextRecord::SerializeCaret()
{
    bool editing = m_object.IsEditing();
    if (m_version >= 36)
        m_ar.Byte(editing);
    TextPosition caret = m_object.m_caret;
    TextPosition anchor = m_object.m_anchor;
    if (editing) {
        // The four numbers are read even if the caret is not restored below, so that the archive
        // stands at the right place for what follows.
        for (int* value : {&caret.index, &caret.line, &anchor.index, &anchor.line})
            m_ar.Int(*value);
    }
    CDocObj* movie = GetArchiveDocObj(m_ar);
    if (!m_ar.IsLoading() || !IsUndoSnapshot(m_ar) || movie->GetEditState().editedTextId != m_object.GetId())
        return;
    // If the stored state was not being edited, the caret goes to the start instead of keeping a
    // place that the restored text may not have.
    m_object.m_caret = editing ? caret : TextPosition{0, 0};
    m_object.m_anchor = editing ? anchor : TextPosition{0, 0};
    movie->GetEditState().editedText = &m_object;
}

// Values that no text can have, such as an unknown kind or a spacing that is not finite, end the
// loading. Sizes out of range are only clamped: a font size of 0 becomes 1 and one of 70000
// becomes 65535.
void TextRecord::CheckValues()
{
    const auto isBetween = [](auto value, auto low, auto high) { return value >= low && value <= high; };
    Require(isBetween(m_options.kind, TextKind::Static, TextKind::Input) &&
            isBetween(m_options.flow, kFlowLeftToRight, kFlowColumnsRightwards) &&
            isBetween(m_options.fontSharing, kFontsNotShared, kFontsSharingInherited) &&
            std::isfinite(m_options.shapeQuality));
    // The width must not be negative, because SetIndentInRange clamps between minus and plus this
    // width, and std::clamp needs its lower bound not above the upper.
    m_options.boxWidth = std::clamp(m_options.boxWidth, 0, kMaxBoxTwips);
    for (const CKernStyle& run : m_kerning)
        Require(std::isfinite(run.style.spacing));
    for (ParagraphStyle& paragraph : m_paragraphs) {
        Require(std::isfinite(paragraph.lineSpacing) &&
                isBetween(paragraph.alignment, kAlignLeft, kAlignFullButLastLine));
        paragraph.indent = std::clamp(paragraph.indent, -kMaxBoxTwips, kMaxBoxTwips);
    }
    for (CFontStyle& run : m_fonts) {
        Require(run.style.type <= kAlignedFlashTypeFont);
        run.style.size = std::clamp(run.style.size, 1, kMaxFontSize);
    }
}

void TextRecord::FinishLoading()
{
    CheckValues();
    // Undo and copies bring back exactly what there was.
    const bool fromFile = !m_ar.FilePath().isEmpty() || !GetArchiveDocObj(m_ar);
    for (CFontStyle& run : m_fonts) {
        FontType& type = run.style.type;
        if (IsPixelFontType(type) && run.style.size > CFontStyleCore::kMaxPixelFontSize)
            type = kAlignedVectorFont;
        else if (IsFlashFontType(type) && fromFile)
            type = type == kFlashTypeFont ? kVectorFont : kAlignedVectorFont;
    }

    TextContent& content = m_object.m_content;
    // The text comes first, since the run lists are cut and built to the length that the content
    // reports.
    content.SetText(m_text);
    if (m_version == kFirstRunsVersion) {
        NormalizeRunLengths(m_fonts, content.GetLength());
        NormalizeRunLengths(m_kerning, content.GetLength());
        NormalizeRunLengths(m_colors, content.GetLength());
    }
    content.fonts = {std::move(m_fonts), content.GetLength()};
    content.kerning = {std::move(m_kerning), content.GetLength()};
    content.colors = {std::move(m_colors), content.GetLength()};
    // Needs the loaded runs in place, as it works on the faces in the content and may replace
    // them.
    m_object.ResolveFaces(GetArchiveDocObj(m_ar));
    // The first paragraph decides for the whole field: indents of -200 and 100 both become 0.
    if (fromFile && m_object.IsEditText() && m_paragraphs.front().indent < 0) {
        for (ParagraphStyle& paragraph : m_paragraphs)
            paragraph.indent = 0;
    }
    content.SetParagraphs(std::move(m_paragraphs));
    m_object.InvalidateLayout();
}

ZANVO_SERIAL_CLASS(CTextObj, kTextVersion);

void CTextObj::Serialize(CArchive& ar)
{
    // Starts from a new text, so that fields absent from an old version have defaults and each
    // list has a first entry.
    if (ar.IsLoading())
        Init({});
    else if (!m_layout.bounds.IsNull())
        EnsureLayout(); // It may move the text.
    {
        // The letters are put aside only while the base class stores or loads its part. The block
        // ends before TextRecord begins.
        const LettersAside letters(*this);
        CSymbolObj::Serialize(ar);
    }
    const CLoadFailObjs guard(ar, *this);
    TextRecord(*this, ar).Serialize();

    // A whole movie lays its texts out once its player version is known.
    const CDocObj* movie = GetArchiveDocObj(ar);
    if (ar.IsLoading() && movie && !ar.State<MovieArchiveState>().isWholeMovie) {
        m_layoutPlayerVersion = movie->GetMinimumPlayerVersion();
        EnsureLayout();
    }
}

void CTextObj::OnDocumentLoaded()
{
    // INT_MAX lies above the last movie version that bound by name, so this call only removes or
    // clears marks. A call with the real movie version has to come before it to turn a name into a
    // variable.
    UpgradeFromMovieVersion(INT_MAX);
    CSymbolObj::OnDocumentLoaded();
    EnsureLayout();
}

void CTextObj::SyncSelectionState()
{
    GetEffectList().SyncSelectionState();
    GetEventList().SyncSelectionState();
}

// Resolves the marks of an old field. In old movies its name was its variable, unless it had a script scope.
void CTextObj::UpgradeFromMovieVersion(int version)
{
    constexpr int kOldestPlayerVersion = 4;
    QString& variable = m_options.variable;
    // Without a mark there is nothing to do, so a second call does no harm: each branch below
    // leaves the variable without one.
    if (!variable.startsWith(kOldVariableMark) && variable != kOldNameMark)
        return;
    const bool ownScope = HasScriptScope();
    if (ownScope && variable.startsWith(kOldVariableMark)) {
        const auto marks = std::ranges::find_if(variable, [](QChar unit) { return unit != kOldVariableMark; });
        variable.remove(0, marks - variable.begin());
    } else if (!ownScope && version <= kLastNameBindingMovieVersion &&
               GetMovieMinimumPlayerVersion(*this) > kOldestPlayerVersion && HasName()) {
        // The name moves to the variable and the object gets a new one: a field named score has
        // the variable score and the name score_txt afterwards.
        variable = GetName();
        SetName(variable + "_txt");
    } else {
        variable.clear();
    }
}

} // namespace zanvo
