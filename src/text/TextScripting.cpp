/*
 * Lets scripts read and write a text through tables that pair a name with a getter and a setter.
 * GetNamedProperty and SetNamedProperty look a name up in the property table and hand unknown
 * names to the base class. The four methods go through OnText, which finds the text to work on, to
 * a function that turns the script's arguments into a range and runs the matching attribute rows.
 * Those rows call range members of CTextObj, which return a marker where the characters differ,
 * and small converters turn such a marker into undefined.
 */
#include "model/object/ScriptInterface.h"
#include "script/objects/ZSObjectBase.h"
#include "text/TextObj.h"

namespace zanvo {

namespace {

using Value = const CZSValue&;

// Something that a range of characters has. Either function may be missing.
struct Attribute {
    QStringView name;
    // Both members are plain function pointers, so a lambda in a row must capture nothing. What it
    // needs has to come in as a parameter, a constant or a template argument.
    CZSValue (*get)(const CTextObj&, TextRange);
    void (*set)(CTextObj&, TextRange, Value);
};

// A mixed value reads as undefined.
CZSValue Flag(int value)
{
    // The marker is tested before the conversion to bool, which would otherwise turn it into an
    // ordinary true or false.
    return value == kMixedStyle ? CZSValue() : CZSValue(value != 0);
}

CZSValue Integer(int value)
{
    return value == kMixedStyle ? CZSValue() : CZSValue(value);
}

CZSValue Number(double value)
{
    return value == kMixedSpacing ? CZSValue() : CZSValue(value);
}

CZSValue Name(const QString& name)
{
    // An empty string is how CTextObj::GetFontNameInRange reports several faces in one range, so
    // it reads as undefined like the other markers.
    return name.isEmpty() ? CZSValue() : CZSValue(name);
}

CZSValue Color(const CColor& color)
{
    // The 32 bits stay as they are and are only taken as signed, so 0xFFFF0000 reads as -65536.
    // ToColor casts the same bits back.
    return color.IsUndefined() ? CZSValue() : CZSValue(static_cast<int>(color.GetArgb()));
}

CColor ToColor(Value value)
{
    return CColor::FromArgb(static_cast<quint32>(value.ToInt()));
}

constexpr QStringView kKindNames[] = {u"static", u"dynamic", u"input"};
// The position of a name is the number of its alignment, here and in the next list, so the order
// must not change. The two lists differ only in their fourth name.
constexpr QStringView kFormatAlignments[] = {u"left", u"center", u"right", u"full"};
constexpr QStringView kAttributeAlignments[] = {u"left", u"center", u"right", u"Justification"};

// Returns the position of the name without regard to letter case, or -1 if it is not in the list.
// "RIGHT" gives 2 among the alignments.
int IndexOfName(std::span<const QStringView> names, Value value)
{
    const QString wanted = value.ToString();
    const auto found =
        std::ranges::find_if(names, [&](auto name) { return name.compare(wanted, Qt::CaseInsensitive) == 0; });
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

template <auto Option>
CZSValue ReadOption(const CTextObj& text)
{
    return text.GetOptions().*Option;
}

template <void (CTextObj::*Set)(bool)>
void WriteSwitch(CTextObj& text, Value value)
{
    (text.*Set)(value.ToBool());
}

template <bool Html>
void WriteText(CTextObj& text, Value value)
{
    // The switch goes with the text: writing text turns html off and writing htmltext turns it on,
    // whatever a script had set in html before.
    text.SetHtml(Html);
    text.SetText(value.ToString());
}

CZSValue ReadText(const CTextObj& text)
{
    return text.GetDisplayText();
}

// Multiplied, not divided, so that scripts read the values that stored movies give.
CZSValue ReadWidth(const CTextObj& text)
{
    return text.GetOptions().boxWidth * kPixelsPerTwip;
}

// Each row holds a name, a reader and a writer. A name listed here is written by this table alone,
// since SetNamedProperty passes on only names without a row.
constexpr NamedProperty<const CTextObj> kProperties[] = {
    {u"_height", ReadOption<&TextOptions::fieldHeight>,
     [](auto& text, Value v) { text.SetFieldHeight(v.ToInt(), false); }},
    {u"_width", ReadWidth,
     [](auto& text, Value v) {
         // The width is set between two layouts. The first brings in changes that are still
         // pending, the second shows the new width at once instead of leaving it to the next
         // reader.
         text.EnsureLayout();
         text.SetStageBoxWidth(v.ToNumber());
         text.EnsureLayout();
     }},
    {u"border", ReadOption<&TextOptions::border>, WriteSwitch<&CTextObj::SetBorder>},
    {u"embedFonts", [](auto& text) { return CZSValue(!text.IsDeviceText()); },
     [](auto& text, Value v) { text.SetUseDeviceFonts(!v.ToBool()); }},
    {u"html", ReadOption<&TextOptions::html>, WriteSwitch<&CTextObj::SetHtml>},
    {u"maxChars", ReadOption<&TextOptions::maxChars>, [](auto& text, Value v) { text.SetMaxChars(v.ToInt()); }},
    {u"multiline", ReadOption<&TextOptions::multiline>, WriteSwitch<&CTextObj::SetMultiline>},
    {u"password", ReadOption<&TextOptions::password>, [](auto& text, Value v) { text.SetPassword(v.ToBool()); }},
    {u"selectable", ReadOption<&TextOptions::selectable>, WriteSwitch<&CTextObj::SetSelectable>},
    {u"variable", ReadOption<&TextOptions::variable>, [](auto& text, Value v) { text.SetVariable(v.ToString()); }},
    {u"text", ReadText, WriteText<false>},
    {u"htmltext", ReadText, WriteText<true>},
    {u"textColor",
     [](auto& text) {
         // The alpha is fixed at 255, so textColor does not tell how transparent a text is. The
         // attributes color and fillcolor read the alpha that the runs hold.
         return Color({text.GetSelectionColorValue(), 255});
     },
     [](auto& text, Value v) { text.SetSelectionColor(ToColor(v)); }},
    {u"type", [](auto& text) { return CZSValue(kKindNames[int(text.GetKind())].toString()); },
     [](auto& text, Value v) {
         // An unknown name gives -1 and leaves the kind as it is. "input" gives 2, the third kind.
         if (const int kind = IndexOfName(kKindNames, v); kind >= 0)
             text.SetKind(TextKind(kind));
     }},
    {u"wordWrap", ReadOption<&TextOptions::wordWrap>, WriteSwitch<&CTextObj::SetWordWrap>},
};

// Builds a row for one list of names. The list is a template argument because the lambdas have to
// work without a capture.
template <const auto& Names>
constexpr Attribute Alignment(QStringView name)
{
    return {name,
            [](auto& text, auto range) {
                const int alignment = text.GetAlignmentInRange(range);
                // The bounds test keeps an alignment without a name in the list from reading past
                // its end; such an alignment reads as undefined.
                return alignment >= 0 && alignment < std::ssize(Names) ? CZSValue(Names[alignment].toString())
                                                                       : CZSValue();
            },
            [](auto& text, auto range, Value v) {
                // An unknown name gives -1, which is raised to 0, so it aligns left. This differs
                // from the property type, which ignores unknown names.
                text.SetAlignmentInRange(range, TextAlignment(std::max(IndexOfName(Names, v), 0)));
            }};
}

constexpr Attribute LineSpacing(QStringView name)
{
    return {name, [](auto& text, auto range) { return Number(text.GetLineSpacingInRange(range)); },
            [](auto& text, auto range, Value v) { text.SetLineSpacingInRange(range, v.ToNumber()); }};
}

constexpr Attribute kBold{u"bold", [](auto& text, auto range) { return Flag(text.GetBoldInRange(range)); },
                          [](auto& text, auto range, Value v) { text.SetBoldInRange(range, v.ToBool()); }};
constexpr Attribute kItalic{u"italic", [](auto& text, auto range) { return Flag(text.GetItalicInRange(range)); },
                            [](auto& text, auto range, Value v) { text.SetItalicInRange(range, v.ToBool()); }};
// The range is ignored. The getter reads the width of the whole box and the setter sets the width
// of the whole field.
constexpr Attribute kRightMargin{u"rightMargin", [](auto& text, auto) { return ReadWidth(text); },
                                 [](auto& text, auto, Value v) { text.SetFieldWidth(v.ToNumber()); }};

constexpr auto kReadColor = [](auto& text, auto range) { return Color(text.GetColorInRange(range)); };
constexpr auto kWriteColor = [](auto& text, auto range, Value v) { text.SetColorInRange(range, ToColor(v)); };
constexpr auto kWriteFace = [](auto& text, auto range, Value v) { text.SetFontNameInRange(range, v.ToString()); };
constexpr auto kWriteSize = [](auto& text, auto range, Value v) { text.SetFontSizeInRange(range, v.ToInt()); };
constexpr auto kReadIndent = [](auto& text, auto range) { return Number(text.GetIndentInRange(range)); };
// Reads the first paragraph whatever the range is. A hanging indent is a negative indent turned
// round, so a field, which has none, reads 0.
constexpr auto kReadLeftMargin = [](auto& text, auto) { return CZSValue(text.GetHangingIndent(0)); };

// In the order in which they are applied.
constexpr Attribute kFormatKeys[] = {
    Alignment<kFormatAlignments>(u"align"),
    kBold,
    {u"color", kReadColor, kWriteColor},
    {u"font", [](auto& text, auto range) { return Name(text.GetFontNameInRange(range)); }, kWriteFace},
    {u"indent", kReadIndent, [](auto& text, auto range, Value v) { text.SetIndentInRange(range, v.ToNumber()); }},
    kItalic,
    LineSpacing(u"leading"),
    {u"leftMargin", kReadLeftMargin, nullptr},
    kRightMargin,
    {u"size", [](auto& text, auto) { return Integer(text.GetSelectionFontSize()); }, kWriteSize},
};

// Changes the font type of a text field only, and leaves pixel fonts alone. The family is kept and
// only its aligned form switched: true turns kFlashTypeFont into kAlignedFlashTypeFont, false
// turns it back.
void WriteAliasText(CTextObj& text, TextRange, Value value)
{
    const FontType type = text.GetSelectionFontTypeForField();
    if (!text.IsEditText() || IsPixelFontType(type))
        return;
    if (IsFlashFontType(type))
        text.SetSelectionFontType(value.ToBool() ? kAlignedFlashTypeFont : kFlashTypeFont);
    else
        text.SetSelectionFontType(value.ToBool() ? kAlignedVectorFont : kVectorFont);
}

// Some values are read under one name and written under another: fillcolor and size only read,
// fillColor and fontSize only write. The absent half is null, so a caller must test the pointer
// first. For leftMargin the setter stores the negated value as indent, which the getter turns
// round again.
constexpr Attribute kAttributes[] = {
    {u"aliasText", [](auto& text, auto) { return CZSValue(IsPixelSnappedFontType(text.GetLayoutFontType(0))); },
     WriteAliasText},
    Alignment<kAttributeAlignments>(u"alignment"),
    {u"autoKern", [](auto& text, auto range) { return Flag(text.GetAutoKernInRange(range)); },
     [](auto& text, auto range, Value v) { text.SetAutoKernInRange(range, v.ToBool()); }},
    kBold,
    {u"characterSpacing", [](auto& text, auto range) { return Number(text.GetCharSpacingInRange(range)); },
     [](auto& text, auto range, Value v) { text.SetCharSpacingInRange(range, v.ToNumber()); }},
    {u"face", [](auto& text, auto) { return Name(text.GetSelectionFontName()); }, kWriteFace},
    {u"fillcolor", kReadColor, nullptr},
    {u"fillColor", nullptr, kWriteColor},
    {u"indent", kReadIndent, [](auto& text, auto, Value v) { text.SetSelectionIndent(v.ToNumber()); }},
    kItalic,
    {u"leftMargin", kReadLeftMargin, [](auto& text, auto, Value v) { text.SetSelectionIndent(-v.ToNumber()); }},
    LineSpacing(u"lineSpacing"),
    kRightMargin,
    {u"rotation", [](auto& text, auto) { return CZSValue(text.GetOptions().flow == kFlowColumnsLeftwards); },
     [](auto& text, auto, Value v) { text.SetTextFlow(v.ToBool() ? kFlowColumnsLeftwards : kFlowLeftToRight); }},
    {u"size", [](auto& text, auto range) { return Integer(text.GetFontSizeInRange(range)); }, nullptr},
    {u"fontSize", nullptr, kWriteSize},
};

using Arguments = std::span<const CZSValue>;

// Takes start and end as a text format gives them. No arguments and a lone 0 both give the whole
// text, (2, 5) gives {2, 5}, and a negative or absent end reaches to INT_MAX.
TextRange FormatRange(Arguments bounds)
{
    const int end = bounds.size() > 1 ? bounds[1].ToInt() : -1;
    return {bounds.empty() ? 0 : std::max(bounds[0].ToInt(), 0), end < 0 ? INT_MAX : end};
}

// The end names the place after the last character. Only a setter takes a negative end for the end of the text; a
// getter then reads at the start, as for an empty range.
enum class NegativeEnd { ReadsAtStart, MeansLast };

// Differs from FormatRange in two ways: a lone start names one place instead of the rest of the
// text, and a given end is lowered by one. So (3) gives {3, 3} and (3, 7) gives {3, 6}.
TextRange AttributeRange(Arguments bounds, NegativeEnd negativeEnd)
{
    if (bounds.empty())
        return {0, INT_MAX};
    const int start = std::max(bounds[0].ToInt(), 0);
    if (bounds.size() == 1)
        return {start, start};
    const int end = bounds[1].ToInt();
    if (end < 0 && negativeEnd == NegativeEnd::MeansLast)
        return {start, INT_MAX};
    // The subtraction is done in 64 bits because INT_MIN - 1 does not fit an int. The result is
    // then held at INT_MIN.
    return {start, int(std::max<qint64>(qint64(end) - 1, INT_MIN))};
}

CZSValue GetTextFormat(CTextObj& text, const ScriptArguments& arguments)
{
    const auto format = MakeScriptRecord({});
    for (const Attribute& key : kFormatKeys) {
        // Each getter is called without a test for null, so every row of kFormatKeys must have
        // one. A value that is mixed in the range is left out of the record, and writing the
        // record back leaves it alone.
        if (const CZSValue value = key.get(text, FormatRange(arguments)); !value.IsUndefined())
            format->SetProperty(key.name.toString(), value);
    }
    return format;
}

CZSValue SetTextFormat(CTextObj& text, const ScriptArguments& arguments)
{
    for (const Attribute& key : kFormatKeys) {
        // The test for empty arguments has to come before arguments[0] and subspan(1), which both
        // need a first argument. Only keys that the given object has are applied; with no bounds
        // after it, they apply to the whole text.
        if (CZSValue value; key.set && !arguments.empty() && arguments[0].GetProperty(key.name.toString(), value))
            key.set(text, FormatRange(Arguments(arguments).subspan(1)), value);
    }
    return {};
}

CZSValue GetTextAttr(CTextObj& text, const ScriptArguments& arguments)
{
    const Attribute* attribute = arguments.empty() ? nullptr : FindNamedRow(kAttributes, arguments[0].ToString());
    // A row is found only if there is a first argument, so subspan(1) stays within the arguments.
    return attribute && attribute->get
               ? attribute->get(text, AttributeRange(Arguments(arguments).subspan(1), NegativeEnd::ReadsAtStart))
               : CZSValue();
}

CZSValue SetTextAttr(CTextObj& text, const ScriptArguments& arguments)
{
    // Name and value are both needed, and the bounds follow them, hence subspan(2) below. An
    // undefined value is ignored, so what was read from a mixed range can be written back without
    // effect.
    const Attribute* attribute = arguments.size() < 2 ? nullptr : FindNamedRow(kAttributes, arguments[0].ToString());
    if (attribute && attribute->set && !arguments[1].IsUndefined())
        attribute->set(text, AttributeRange(Arguments(arguments).subspan(2), NegativeEnd::MeansLast), arguments[1]);
    return {};
}

// Called on one of its letters, a method works on the text that holds the letter.
template <CZSValue (*Method)(CTextObj&, const ScriptArguments&)>
CZSValue OnText(CZanvoObj& self, const ScriptArguments& arguments)
{
    // An object that is a text itself wins over its parent. The parent counts only if GetOwnLetter
    // confirms the object as its letter; for other objects the method does nothing and returns
    // undefined.
    auto* text = dynamic_cast<CTextObj*>(&self);
    if (auto* holder = dynamic_cast<CTextObj*>(self.GetParent()); !text && holder && holder->GetOwnLetter(&self))
        text = holder;
    return text ? Method(*text, arguments) : CZSValue();
}

// The rows take a CZanvoObj and not a CTextObj, because a letter that a method is called on need
// not be a text.
constexpr NamedMethod<CZanvoObj> kMethods[] = {
    {u"getTextFormat", CTextObj::ScriptGetTextFormat},
    {u"setTextFormat", CTextObj::ScriptSetTextFormat},
    {u"getTextAttr", CTextObj::ScriptGetTextAttr},
    {u"setTextAttr", CTextObj::ScriptSetTextAttr},
};

} // namespace

CZSValue CTextObj::ScriptGetTextFormat(CZanvoObj& self, const ScriptArguments& arguments)
{
    return OnText<GetTextFormat>(self, arguments);
}

CZSValue CTextObj::ScriptSetTextFormat(CZanvoObj& self, const ScriptArguments& arguments)
{
    return OnText<SetTextFormat>(self, arguments);
}

CZSValue CTextObj::ScriptGetTextAttr(CZanvoObj& self, const ScriptArguments& arguments)
{
    return OnText<GetTextAttr>(self, arguments);
}

CZSValue CTextObj::ScriptSetTextAttr(CZanvoObj& self, const ScriptArguments& arguments)
{
    return OnText<SetTextAttr>(self, arguments);
}

// The first source that knows the name fills the value and ends the search, so a property or
// method of the text hides one of the same name in the base class.
bool CTextObj::GetNamedProperty(const QString& name, CZSValue& value)
{
    return ReadProperty(kProperties, *this, name, value) || ReadMethod(kMethods, name, value) ||
           CSymbolObj::GetNamedProperty(name, value);
}

bool CTextObj::SetNamedProperty(const QString& name, const CZSValue& value)
{
    // Only property rows count here. An assignment to a method name such as getTextAttr goes to
    // the base class.
    if (!FindNamedRow(kProperties, name))
        return CSymbolObj::SetNamedProperty(name, value);
    // Equal in kind as well: the integer 100 is no number 100, so it sets the width of a scaled text anew.
    if (CZSValue current; GetNamedProperty(name, current) && current == value)
        return true;
    return WriteProperty(kProperties, *this, name, value);
}

} // namespace zanvo
