/*
 * Gives scripts the TextField and TextFormat classes and turns HTML markup into pieces of
 * formatted text. The members of a field run through OnField, which finds the field behind the
 * script object at each call. Setters write into the field's record and, where the look depends on
 * it, tell the field by RecordChanged or FitToText; text goes in through StoreText or
 * ReplaceCodes, which also keep a bound variable in step. Formats are held in twips but shown to
 * scripts in pixels, with ReadFormat and MakeFormat converting between the two. The TextField
 * class must exist before DefineTextMembers adds its properties.
 */
#include "geometry/Numbers.h"
#include "platform/InstalledFonts.h"
#include "player/control/ControlPlayer.h"
#include "player/control/language/ControlDialect.h"
#include "player/control/language/Natives.h"
#include "player/script/Clips.h"
#include "player/script/Variables.h"
#include "player/script/library/ArrayData.h"
#include "player/text/EditTextField.h"
#include "player/text/FieldFont.h"

#include <QRegularExpression>

#include <cmath>
#include <iterator>
#include <map>

namespace zanvo {
namespace {

// A property of a field; nothing once the field has been removed.
NativeFunction OnField(std::function<ScriptValue(ScriptCall&, EditTextField&)> function)
{
    // The field is looked up at the time of the call, so one function on the prototype serves all
    // fields.
    return [=](ScriptCall& call) {
        PlacedObject* shown = call.self ? call.self->GetDisplayObject() : nullptr;
        return shown && shown->field ? function(call, *shown->field) : ScriptValue();
    };
}

enum class Replacing { Part, All };

// A field bound to a variable shows what the variable holds, so the text is stored there. Text in place of all
// the text takes the format for new text.
void StoreText(ScriptCall& call, EditTextField& field, const QByteArray& text, Replacing replacing = Replacing::All)
{
    PlacedObject& object = field.Object();
    // The variable belongs to the parent, so a field without one only takes the text itself.
    if (!field.record.variable.isEmpty() && object.parent)
        SetVariable(call.engine, object.parent, field.record.variable, ScriptValue::String(text));
    // The record takes the format before the text is set, so that the new text starts out with it.
    // Replacing a part leaves the record as it was.
    if (replacing == Replacing::All && field.record.newTextFormat) {
        field.record.newTextFormat->ApplyTo(field.record);
        field.RecordChanged();
    }
    field.SetFieldText(text);
    field.FitToText();
}

ScriptValue SetHtmlText(ScriptCall& call, EditTextField& field)
{
    // The tags stay in effect here, while SetText escapes them.
    StoreText(call, field, call.Text(0));
    return {};
}

// An HTML field shows the text as it is written.
ScriptValue SetText(ScriptCall& call, EditTextField& field)
{
    QByteArray text = call.Text(0);
    // In an HTML field "a<b" is stored as "a&lt;b", so it is not read as a tag. Latin-1 maps each
    // byte to one character and back, so text in any encoding comes through whole.
    if (field.record.Has(EditTextData::Html))
        text = QString::fromLatin1(text).toHtmlEscaped().toLatin1();
    StoreText(call, field, text);
    return {};
}

ScriptValue GetText(ScriptCall&, EditTextField& field)
{
    return ScriptValue::String(field.GetShownText());
}

// Of a field that is not HTML, the text itself.
ScriptValue GetHtmlText(ScriptCall&, EditTextField& field)
{
    return ScriptValue::String(field.GetFieldText());
}

ScriptValue GetLength(ScriptCall& call, EditTextField& field)
{
    // The text is decoded first, so that characters are counted and not bytes.
    return ScriptValue::Integer(int(call.engine.GetPlayer().DecodeText(field.GetShownText()).size()));
}

ScriptValue GetScroll(ScriptCall&, EditTextField& field)
{
    // Scripts count lines from 1 and the field from 0, so the top position is 1 here.
    return ScriptValue::Integer(field.Scroll() + 1);
}

ScriptValue SetScroll(ScriptCall& call, EditTextField& field)
{
    // Without an argument the default of 1 becomes 0, which scrolls to the top.
    field.SetScroll(IntegerArgument(call, 0, 1) - 1);
    return {};
}

ScriptValue GetMaxScroll(ScriptCall&, EditTextField& field)
{
    return ScriptValue::Integer(field.MaxScroll() + 1);
}

ScriptValue GetBottomScroll(ScriptCall&, EditTextField& field)
{
    return ScriptValue::Integer(field.BottomScroll());
}

ScriptValue GetVariableName(ScriptCall&, EditTextField& field)
{
    // A field that is not bound to a variable answers null, not an empty text.
    return field.record.variable.isEmpty() ? ScriptValue::Null() : ScriptValue::String(field.record.variable);
}

ScriptValue GetType(ScriptCall&, EditTextField& field)
{
    return ScriptValue::String(field.record.Has(EditTextData::ReadOnly) ? "dynamic" : "input");
}

void SetFlag(EditTextField& field, uint16_t flag, bool on)
{
    // Leaving early when the bit already has the wanted state is what makes the XOR below right:
    // it flips only a bit that differs. It also spares the field a needless change.
    if (field.record.Has(EditTextData::Flag(flag)) == on)
        return;
    field.record.flags ^= flag;
    field.RecordChanged();
}

ScriptValue SetType(ScriptCall& call, EditTextField& field)
{
    // Case does not matter, and any other word leaves the type as it is.
    const QByteArray type = call.Text(0).toLower();
    if (type == "input" || type == "dynamic")
        SetFlag(field, EditTextData::ReadOnly, type == "dynamic");
    return {};
}

ScriptValue GetMaxChars(ScriptCall&, EditTextField& field)
{
    // A stored length of 0 stands for no limit.
    return field.record.maxLength > 0 ? ScriptValue::Integer(field.record.maxLength) : ScriptValue::Null();
}

// Null or anything below 1 lifts the limit.
ScriptValue SetMaxChars(ScriptCall& call, EditTextField& field)
{
    constexpr int kLongest = 0xFFFF;
    // A limit of 70000 is stored as 65535, and -5 as 0.
    field.record.maxLength = std::clamp(IntegerArgument(call, 0), 0, kLongest);
    return {};
}

ScriptValue GetTextColor(ScriptCall&, EditTextField& field)
{
    // The mask drops the top byte, so a script sees the plain 0xRRGGBB value.
    return ScriptValue::Integer(int(field.record.color.ToPixel() & 0xFFFFFF));
}

ScriptValue SetTextColor(ScriptCall& call, EditTextField& field)
{
    // The value 0xFF8000 gives red 255, green 128 and blue 0. Higher bits are ignored, and the
    // alpha of the old colour stays.
    const uint32_t rgb = uint32_t(IntegerArgument(call, 0));
    field.record.color.red = rgb >> 16 & 0xFF;
    field.record.color.green = rgb >> 8 & 0xFF;
    field.record.color.blue = rgb & 0xFF;
    // The record has to say that it carries a colour at all.
    field.record.flags |= EditTextData::HasTextColor;
    field.RecordChanged();
    return {};
}

// Puts the text in place of the characters from `start` to `end` of what the field shows; an HTML field shows it as
// it is written. The caret goes after it. The other characters keep their formats, except in an HTML field.
void ReplaceCodes(ScriptCall& call, EditTextField& field, int start, int end, const QByteArray& text)
{
    const TextUnits units = call.engine.Units(true);
    // The range counts codes, not bytes, so the text is split into codes before it is cut.
    QString codes = TextToCodes(field.GetShownText(), units);
    start = std::clamp(start, 0, int(codes.size()));
    // The end is held between the start, already corrected, and the length, so the range is never
    // reversed. In a text of 5 characters, 8 to 3 becomes 5 to 5, which inserts at the end.
    end = std::clamp(end, start, int(codes.size()));
    const QString inserted = TextToCodes(text, units);
    if (!field.record.Has(EditTextData::Html)) {
        // A field that is not HTML is edited in place, which is how the other characters keep
        // their formats.
        field.ReplaceRange(start, end, inserted);
        PlacedObject& object = field.Object();
        // Comes after the replacement, because the variable gets the whole text as the field now
        // holds it.
        if (!field.record.variable.isEmpty() && object.parent)
            SetVariable(call.engine, object.parent, field.record.variable, ScriptValue::String(field.GetFieldText()));
        field.FitToText();
        return;
    }
    // An HTML field gets its whole text anew, built from what is shown and not from the markup.
    // The former tags are thus lost.
    codes.replace(start, end - start, inserted);
    QByteArray stored = CodesToText(codes, units);
    if (field.record.Has(EditTextData::Html))
        stored = QString::fromLatin1(stored).toHtmlEscaped().toLatin1();
    // As a part is replaced, the format for new text is not applied to the record.
    StoreText(call, field, stored, Replacing::Part);
    const int caret = start + int(inserted.size());
    // Set only after the text is stored, as the position refers to the new text. Anchor and caret
    // are equal, so nothing is selected.
    field.SetSelection({.anchor = caret, .caret = caret});
}

ScriptValue ReplaceSel(ScriptCall& call, EditTextField& field)
{
    const FieldSelection selection = field.Selection();
    // With an empty selection the range has no length, and the text is only inserted.
    ReplaceCodes(call, field, selection.Start(), selection.End(), call.Text(0));
    return {};
}

// Without a valid range the field stays as it is.
ScriptValue ReplaceText(ScriptCall& call, EditTextField& field)
{
    // The default of -1 makes a missing argument fail the test below. Equal indexes pass it: 2 and
    // 2 insert the text before the third character.
    const int start = IntegerArgument(call, 0, -1);
    const int end = IntegerArgument(call, 1, -1);
    if (call.Count() >= 3 && start >= 0 && end >= start)
        ReplaceCodes(call, field, start, end, call.Text(2));
    return {};
}

// Only a field that a script created goes.
ScriptValue RemoveTextField(ScriptCall&, EditTextField& field)
{
    RemoveClip(field.Object());
    return {};
}

ScriptValue GetFieldDepth(ScriptCall&, EditTextField& field)
{
    // Scripts count depths from the first one that is open to them, which is 0 for them.
    return ScriptValue::Integer(field.Object().depth - PlayerDisplayList::kFirstScriptDepth);
}

// The members of a format that its constructor sets, in the order of its arguments. Those not given are null.
constexpr const char* kFormatArguments[] = {"font",        "size",   "color",  "bold",  "italic",
                                            "underline",   "url",    "target", "align", "leftMargin",
                                            "rightMargin", "indent", "leading"};
// Members that the constructor has no argument for. It sets them to null, and MakeFormat fills
// them in later.
constexpr const char* kFormatOthers[] = {"blockIndent", "bullet", "tabStops"};

ScriptValue ConstructTextFormat(ScriptCall& call)
{
    if (!call.isConstructor || !call.self)
        return {};
    // Every member is set, even those not given, so a new format has them all and ReadFormat skips
    // the null ones.
    for (int index = 0; index < int(std::size(kFormatArguments)); ++index)
        call.self->SetObjectProperty(kFormatArguments[index],
                                     index < call.Count() ? call.Argument(index) : ScriptValue::Null());
    for (const char* name : kFormatOthers)
        call.self->SetObjectProperty(name, ScriptValue::Null());
    return call.self->Reference();
}

// What the format leaves out is null.
ScriptValue MakeFormat(ScriptCall& call, const FieldFormat& format)
{
    SObjectInstance* formatClass = call.engine.GetClassObject("TextFormat");
    if (!formatClass)
        return {};
    // Stands in the order of FieldAlign, as the value is used as an index. The clamp below keeps
    // an odd value within the four names.
    constexpr const char* kAligns[] = {"left", "right", "center", "justify"};
    const auto pixels = [](const std::optional<int>& twips) {
        // The division drops any part of a pixel.
        return twips ? ScriptValue::Integer(*twips / kTwipsPerPixel) : ScriptValue::Null();
    };
    const auto flag = [&call](const std::optional<bool>& value) {
        return value ? call.engine.Boolean(*value) : ScriptValue::Null();
    };
    // These must stay in the order of kFormatArguments, since the constructor assigns them by
    // position. The format has no underline, url or target, so false and two empty texts hold
    // their places.
    const ScriptValue values[] = {
        format.face ? ScriptValue::String(call.engine.ToBytes(*format.face)) : ScriptValue::Null(),
        pixels(format.height),
        format.color ? ScriptValue::Integer(int(format.color->ToPixel() & 0xFFFFFF)) : ScriptValue::Null(),
        flag(format.bold),
        flag(format.italic),
        call.engine.Boolean(false),
        ScriptValue::String({}),
        ScriptValue::String({}),
        format.align ? ScriptValue::String(kAligns[std::clamp(int(*format.align), 0, int(std::size(kAligns)) - 1)])
                     : ScriptValue::Null(),
        pixels(format.leftMargin),
        pixels(format.rightMargin),
        pixels(format.indent),
        pixels(format.leading),
    };
    // The call refers to `values`, which has to live until Construct returns.
    ScriptCall construct{.engine = call.engine, .clip = call.clip, .arguments = values};
    const ScriptValue made = call.engine.Construct(*formatClass, construct);
    if (SObjectInstance* object = call.engine.Resolve(made)) {
        // The constructor has left these three at null, so they are set on the finished object.
        object->SetObjectProperty("blockIndent", ScriptValue::Integer(0));
        object->SetObjectProperty("bullet", call.engine.Boolean(false));
        object->SetObjectProperty("tabStops", NewArrayObject(call.engine, call.clip).Reference());
    }
    return made;
}

int CodeCount(const ScriptCall& call, EditTextField& field)
{
    // Uses the same units as ReplaceCodes, so the indexes of formats and of replacements agree.
    return int(TextToCodes(field.GetShownText(), call.engine.Units(true)).size());
}

// The range comes first: none for all the text, one index for one character, or where it begins and ends.
std::pair<int, int> RangeArguments(const ScriptCall& call, EditTextField& field, int count)
{
    // The caller passes how many of the arguments belong to the range, as a format may follow
    // them. With a count of 1, index 4 gives 4 to 5; with none, the range is 0 to the length of
    // the text. Nothing is held within the text here.
    const int begin = count >= 1 ? IntegerArgument(call, 0) : 0;
    const int end = count >= 2 ? IntegerArgument(call, 1) : count == 1 ? begin + 1 : CodeCount(call, field);
    return {begin, end};
}

// Members in which the characters of the range differ are null.
ScriptValue GetTextFormat(ScriptCall& call, EditTextField& field)
{
    // Arguments after the second are ignored.
    const auto [begin, end] = RangeArguments(call, field, std::min(call.Count(), 2));
    return MakeFormat(call, field.CommonFormat(begin, end));
}

// What the format for new text changes, over the field's own.
ScriptValue GetNewTextFormat(ScriptCall& call, EditTextField& field)
{
    // Works on copies, so reading the format does not change the field. The new format is laid
    // over both, because its character members are read back from one and its paragraph members
    // from the other.
    CharFormat own = field.FieldCharFormat();
    FieldRecord record = field.record;
    if (const std::optional<FieldFormat>& fresh = record.newTextFormat) {
        fresh->ApplyTo(own);
        fresh->ApplyTo(record);
    }
    return MakeFormat(call, {.face = own.face,
                             .height = own.height,
                             .color = own.color,
                             .bold = own.bold,
                             .italic = own.italic,
                             .align = record.align,
                             .leftMargin = record.leftMargin,
                             .rightMargin = record.rightMargin,
                             .indent = record.indent,
                             .leading = record.leading});
}

std::optional<int> TwipsOf(const ScriptEngine& engine, const ScriptValue& value)
{
    constexpr double kLargest = 1e6;
    const double pixels = engine.ValueToNumber(value);
    // NaN and infinity have no length in twips. The limit below keeps the product within the range
    // of an int.
    if (!std::isfinite(pixels))
        return std::nullopt;
    return int(std::lround(std::clamp(pixels, -kLargest, kLargest) * kTwipsPerPixel));
}

// The members that are null or undefined change nothing.
FieldFormat ReadFormat(ScriptEngine& engine, SObjectInstance& object)
{
    // A member that is missing, null or undefined comes out the same way: as nothing.
    const auto member = [&](const char* name) {
        std::optional<ScriptValue> value = object.GetObjectProperty(name);
        return value && !value->IsNullOrUndefined() ? value : std::nullopt;
    };
    FieldFormat format;
    if (const auto font = member("font"))
        format.face = engine.ToWide(engine.TextOf(*font));
    // An empty optional is never greater than 0, so a size that is not finite is left out along
    // with 0 and negative ones.
    if (const auto size = member("size"); size && TwipsOf(engine, *size) > 0)
        format.height = TwipsOf(engine, *size);
    if (const auto color = member("color")) {
        // Only the low 24 bits count, so -1 gives white. The colour is then made opaque.
        const uint32_t rgb = uint32_t(TruncateToInt32(engine.ValueToNumber(*color))) & 0xFFFFFF;
        format.color = ColorQuad16::FromPixel(0xFF000000 | rgb);
    }
    if (const auto bold = member("bold"))
        format.bold = IsTrue(engine, *bold);
    if (const auto italic = member("italic"))
        format.italic = IsTrue(engine, *italic);
    if (const auto align = member("align")) {
        const QByteArray name = engine.TextOf(*align).toLower();
        constexpr std::pair<const char*, FieldAlign> kAligns[] = {{"left", FieldAlign::Left},
                                                                  {"right", FieldAlign::Right},
                                                                  {"center", FieldAlign::Center},
                                                                  {"justify", FieldAlign::Justify}};
        // A word that is not in the table leaves the alignment out of the format.
        for (const auto& [text, value] : kAligns) {
            if (name == text)
                format.align = value;
        }
    }
    // Pointers to members let one loop read all four lengths.
    const std::pair<const char*, std::optional<int> FieldFormat::*> kMeasures[] = {
        {"leftMargin", &FieldFormat::leftMargin},
        {"rightMargin", &FieldFormat::rightMargin},
        {"indent", &FieldFormat::indent},
        {"leading", &FieldFormat::leading}};
    for (const auto& [name, measure] : kMeasures) {
        if (const auto value = member(name))
            format.*measure = TwipsOf(engine, *value);
    }
    // A margin of -5 becomes 0, while the indent and the leading may stay negative.
    for (std::optional<int>* margin : {&format.leftMargin, &format.rightMargin}) {
        if (*margin)
            **margin = std::max(**margin, 0);
    }
    return format;
}

// The format comes last, after the range it is for.
ScriptValue SetTextFormat(ScriptCall& call, EditTextField& field)
{
    // Only the first three arguments count, and the last of those is the format. One argument
    // formats all the text, an index and a format one character, two indexes and a format the
    // range between them.
    const int count = std::min(call.Count(), 3);
    SObjectInstance* object = count > 0 ? call.Object(count - 1) : nullptr;
    if (!object)
        return {};
    const auto [begin, end] = RangeArguments(call, field, count - 1);
    // Null members of the object are left out by ReadFormat, so those properties of the characters
    // stay as they are.
    field.FormatRange(begin, end, ReadFormat(call.engine, *object));
    field.FitToText();
    return {};
}

// What is typed takes the field's one format; the text that takes the place of all the text takes this one.
ScriptValue SetNewTextFormat(ScriptCall& call, EditTextField& field)
{
    SObjectInstance* object = call.Object(0);
    if (!object)
        return {};
    field.record.newTextFormat = ReadFormat(call.engine, *object);
    // An empty field has no characters to keep, so its record takes the format at once and typed
    // text will have it. Otherwise the format waits until StoreText replaces all the text.
    if (field.GetShownText().isEmpty()) {
        field.record.newTextFormat->ApplyTo(field.record);
        field.RecordChanged();
        field.FitToText();
    }
    return {};
}

ScriptValue Rgb(const ColorQuad16& color)
{
    return ScriptValue::Integer(int(color.ToPixel() & 0xFFFFFF));
}

NativeFunction ColorSetter(ColorQuad16 FieldRecord::*member)
{
    // The pointer to the member chooses the colour, so the background and the border share this
    // setter. The value is cut to 24 bits and made opaque.
    return OnField([member](ScriptCall& call, EditTextField& field) {
        field.record.*member = ColorQuad16::FromPixel(0xFF000000 | (uint32_t(IntegerArgument(call, 0)) & 0xFFFFFF));
        field.RecordChanged();
        return ScriptValue();
    });
}

// Stands in the order of FieldAutoSize: GetAutoSize uses the value as an index, and SetAutoSize
// turns the index back into a value.
constexpr const char* kAutoSizes[] = {"none", "left", "center", "right"};

ScriptValue GetAutoSize(ScriptCall&, EditTextField& field)
{
    return ScriptValue::String(kAutoSizes[int(field.record.autoSize)]);
}

// True is "left", anything unknown "none".
ScriptValue SetAutoSize(ScriptCall& call, EditTextField& field)
{
    const ScriptValue& value = call.Argument(0);
    FieldAutoSize size = FieldAutoSize::None;
    // Only a real boolean is treated as one. The number 1 is compared as the text "1", matches no
    // name and gives "none".
    if (value.type == ValueType::Boolean) {
        size = IsTrue(call.engine, value) ? FieldAutoSize::Left : FieldAutoSize::None;
    } else {
        const QByteArray name = call.Text(0).toLower();
        for (int index = 0; index < int(std::size(kAutoSizes)); ++index) {
            if (name == kAutoSizes[index])
                size = FieldAutoSize(index);
        }
    }
    field.record.autoSize = size;
    field.FitToText();
    return {};
}

ScriptValue Pixels(double twips)
{
    // Rounds to the nearest pixel, unlike the lengths of a format, which are cut.
    return ScriptValue::Integer(int(std::lround(twips / kTwipsPerPixel)));
}

// The faces of the system's fonts.
ScriptValue GetFontList(ScriptCall& call)
{
    std::vector<ScriptValue> names;
    for (const QString& face : GetInstalledFonts())
        names.push_back(ScriptValue::String(call.engine.ToBytes(face)));
    return NewArrayObject(call.engine, call.clip, names).Reference();
}

ScriptValue GetRestrict(ScriptCall& call, EditTextField& field)
{
    return field.record.restrict ? ScriptValue::String(call.engine.ToBytes(*field.record.restrict))
                                 : ScriptValue::Null();
}

ScriptValue SetRestrict(ScriptCall& call, EditTextField& field)
{
    // Cleared first, so null or undefined lifts the restriction. An empty text is still stored and
    // is not the same as having none.
    field.record.restrict.reset();
    if (!call.Argument(0).IsNullOrUndefined())
        field.record.restrict = call.engine.ToWide(call.Text(0));
    return {};
}

// The switches of a field, each kept in one bit of its record.
struct FlagProperty {
    const char* name;
    EditTextData::Flag flag;
    // The property is true while the bit is clear.
    bool inverted = false;
};

constexpr FlagProperty kFlagProperties[] = {
    {"multiline", EditTextData::Multiline},
    {"wordWrap", EditTextData::WordWrap},
    {"password", EditTextData::Password},
    {"border", EditTextData::Border},
    {"html", EditTextData::Html},
    {"embedFonts", EditTextData::UseOutlines},
    {"selectable", EditTextData::NoSelect, true},
};

// The character of an entity's name, without "&" and ";".
std::optional<char32_t> EntityCharacter(const QByteArray& name)
{
    constexpr std::pair<const char*, char32_t> kNamed[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0},
    };
    // Names are matched with their case, so "LT" is not an entity.
    for (const auto& [entity, character] : kNamed) {
        if (name == entity)
            return character;
    }
    if (!name.startsWith('#'))
        return std::nullopt;
    bool isNumber = false;
    // The size is tested first, as "#" alone has no second character. Both "#65" and "#x41" give
    // the letter A.
    const bool isHex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const uint code = name.mid(isHex ? 2 : 1).toUInt(&isNumber, isHex ? 16 : 10);
    // Zero, a number past the last code point and digits that cannot be read all give nothing, and
    // the caller then keeps the text as written.
    return isNumber && code > 0 && code <= 0x10FFFF ? std::optional(char32_t(code)) : std::nullopt;
}

// Text before version 6 is in the ANSI page, which holds only the first 256 characters here.
QByteArray EncodeCharacter(char32_t character, int version)
{
    constexpr int kFirstUnicodeVersion = 6;
    // The character 0xE9 becomes two bytes of UTF-8 from version 6 on and the single byte 0xE9
    // before; 0x20AC becomes "?" before.
    if (version >= kFirstUnicodeVersion)
        return QString::fromUcs4(&character, 1).toUtf8();
    return QByteArray(1, character < 0x100 ? char(character) : '?');
}

// The attributes of a tag by their names in lower case, with their values as written.
std::map<QByteArray, QByteArray> HtmlAttributes(const QByteArray& tag)
{
    // A value may stand in double quotes, in single quotes or bare, in which case it ends at a
    // space, a quote or ">". The pattern is built once and kept.
    static const QRegularExpression kAttribute(R"RE((\w+)\s*=\s*("[^"]*"|'[^']*'|[^\s"'>]+))RE");
    std::map<QByteArray, QByteArray> attributes;
    const QString text = QString::fromLatin1(tag);
    for (auto match = kAttribute.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        QString value = found.captured(2);
        // Takes off the quotes, which the pattern captures with the value.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\''))
            value = value.sliced(1, value.size() - 2);
        // If an attribute is repeated, the last one counts.
        attributes[found.captured(1).toLower().toLatin1()] = value.toLatin1();
    }
    return attributes;
}

// What the tags of the program's HTML text set: bold, italic, a font's face, size and colour, a paragraph's
// alignment. Sizes are in pixels; one relative to the field's own is not known here and changes nothing.
void ApplyHtmlTag(const QByteArray& name, const std::map<QByteArray, QByteArray>& attributes, FieldFormat& format)
{
    const auto attribute = [&](const char* key) {
        const auto found = attributes.find(key);
        return found == attributes.end() ? std::optional<QByteArray>() : std::optional(found->second);
    };
    // The name is compared in lower case, which the caller sees to. A tag not handled here leaves
    // the format alone, though it is still tracked as open.
    if (name == "b") {
        format.bold = true;
    } else if (name == "i") {
        format.italic = true;
    } else if (name == "font") {
        // The attribute kept the bytes as they were, so they can be decoded as UTF-8 here.
        if (const auto face = attribute("face"))
            format.face = QString::fromUtf8(*face);
        bool isNumber = false;
        if (const auto size = attribute("size"); size && !size->startsWith('+') && !size->startsWith('-')) {
            const int pixels = size->toInt(&isNumber);
            // The bound keeps the height in twips below 0x10000.
            if (isNumber && pixels > 0 && pixels < 0x10000 / kTwipsPerPixel)
                format.height = pixels * kTwipsPerPixel;
        }
        // A colour needs its "#": "#FF8000" is read as a hexadecimal number, while the name of a
        // colour changes nothing.
        if (const auto color = attribute("color"); color && color->startsWith('#')) {
            const uint rgb = color->mid(1).toUInt(&isNumber, 16);
            if (isNumber)
                format.color = ColorQuad16::FromPixel(0xFF000000 | (rgb & 0xFFFFFF));
        }
    } else if (name == "p") {
        constexpr std::pair<const char*, FieldAlign> kAligns[] = {{"left", FieldAlign::Left},
                                                                  {"right", FieldAlign::Right},
                                                                  {"center", FieldAlign::Center},
                                                                  {"justify", FieldAlign::Justify}};
        // A paragraph without the attribute gives an empty name, which matches nothing and keeps
        // the alignment in force.
        const QByteArray align = attribute("align").value_or("").toLower();
        for (const auto& [text, value] : kAligns) {
            if (align == text)
                format.align = value;
        }
    }
}

} // namespace

QByteArray ControlPlayer::ShownTextOfHtml(const QByteArray& markup) const
{
    // Joins the pieces of the full parse, so the shown text and the formatted text cannot differ
    // in a character.
    QByteArray shown;
    for (const HtmlPiece& piece : FormattedTextOfHtml(markup))
        shown += piece.text;
    return shown;
}

// Reads the markup once from left to right, with `format` holding what the open tags add up to.
// From "a<b>b</b>c" come three pieces: "a" without a format, "b" in bold and "c" without one
// again.
std::vector<HtmlPiece> ControlPlayer::FormattedTextOfHtml(const QByteArray& markup) const
{
    // Counted from "&" to ";". The limit keeps a lone "&" from reaching for a semicolon far along
    // in the text.
    constexpr qsizetype kLongestEntity = 10;
    std::vector<HtmlPiece> pieces;
    FieldFormat format;
    // The tags open now, with the format from before each.
    std::vector<std::pair<QByteArray, FieldFormat>> open;
    const auto append = [&](const QByteArray& text) {
        // A new piece begins only when the format differs from that of the last, so neighbouring
        // text in one format stays together.
        if (pieces.empty() || pieces.back().format != format)
            pieces.push_back({{}, format});
        pieces.back().text += text;
    };
    for (qsizetype index = 0; index < markup.size();) {
        if (markup[index] == '<') {
            const qsizetype end = markup.indexOf('>', index);
            // A tag that never ends stops the reading, and the rest of the markup is not shown.
            if (end < 0)
                break;
            const QByteArray tag = markup.mid(index + 1, end - index - 1).simplified();
            const bool closes = tag.startsWith('/');
            // `closes` counts as 1 or 0, so it skips the slash of a closing tag. The other slash
            // goes too, which makes "br/" the same as "br".
            const QByteArray name = tag.mid(closes).split(' ').front().replace('/', "").toLower();
            // Moved past the tag before the cases part, so each of them makes progress.
            index = end + 1;
            if (name == "br") {
                append("\r");
            } else if (closes) {
                // The line end is added before the format is put back, so it still has the format
                // of its paragraph.
                if (name == "p" || name == "li")
                    append("\r");
                // Searches from the innermost tag outwards. Closing one also closes all that were
                // opened within it: in "<b><i>x</b>y" the y is neither bold nor italic. A closing
                // tag without an opening one restores nothing.
                const auto opened =
                    std::find_if(open.rbegin(), open.rend(), [&](const auto& entry) { return entry.first == name; });
                if (opened != open.rend()) {
                    format = opened->second;
                    // The base of a reverse iterator lies one past its element, so one step back
                    // includes the tag itself.
                    open.erase(std::prev(opened.base()), open.end());
                }
            } else if (!tag.endsWith('/')) {
                // The format is saved before the tag changes it. A tag that closes itself has no
                // content, so it gets no entry and sets nothing.
                open.emplace_back(name, format);
                ApplyHtmlTag(name, HtmlAttributes(tag), format);
            }
            continue;
        }
        if (markup[index] == '&') {
            const qsizetype end = markup.indexOf(';', index);
            // A missing semicolon gives -1 and fails the first test. Then, as with an unknown
            // entity, the "&" goes on as an ordinary character.
            if (end > index && end - index <= kLongestEntity) {
                if (const std::optional<char32_t> character = EntityCharacter(markup.mid(index + 1, end - index - 1))) {
                    append(EncodeCharacter(*character, Version()));
                    index = end + 1;
                    continue;
                }
            }
        }
        // Goes byte by byte. A character of several bytes stays whole, since the format cannot
        // change between them and all go to the same piece.
        append(QByteArray(1, markup[index++]));
    }
    // The last paragraph ends the text.
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
        // Looks only at the last piece with text and cuts a single line end: "<p>x</p><p>y</p>"
        // reads "x\ry\r" and ends up as "x\ry". The piece may be left empty.
        if (!piece->text.isEmpty()) {
            if (piece->text.endsWith('\r'))
                piece->text.chop(1);
            break;
        }
    }
    return pieces;
}

void AddTextClasses(ScriptDialect& dialect)
{
    MethodTable methods = {
        {"replaceSel", OnField(ReplaceSel)},           {"replaceText", OnField(ReplaceText)},
        {"removeTextField", OnField(RemoveTextField)}, {"getDepth", OnField(GetFieldDepth)},
        {"getTextFormat", OnField(GetTextFormat)},     {"getNewTextFormat", OnField(GetNewTextFormat)},
        {"setTextFormat", OnField(SetTextFormat)},     {"setNewTextFormat", OnField(SetNewTextFormat)},
    };
    // Added without OnField, because listeners belong to the script object and need no field.
    std::ranges::copy(ListenerMethods(), std::back_inserter(methods));
    // An object that a script makes with `new` has no field behind it, so the members that go
    // through OnField give it empty values.
    dialect.SetClass({.name = "TextField",
                      .constructor = ConstructPlainObject,
                      .staticMethods = {{"getFontList", GetFontList}},
                      .methods = methods});
    dialect.SetClass({.name = "TextFormat", .constructor = ConstructTextFormat});
}

void DefineTextMembers(ScriptEngine& engine)
{
    // Dereferenced without a test, so this must come after the class has been set up in the
    // engine.
    SObjectInstance& prototype = *engine.GetClassPrototype("TextField");
    DefineAccessor(engine, prototype, "text", OnField(GetText), OnField(SetText));
    DefineAccessor(engine, prototype, "htmlText", OnField(GetHtmlText), OnField(SetHtmlText));
    DefineAccessor(engine, prototype, "length", OnField(GetLength));
    DefineAccessor(engine, prototype, "scroll", OnField(GetScroll), OnField(SetScroll));
    DefineAccessor(engine, prototype, "maxscroll", OnField(GetMaxScroll));
    DefineAccessor(engine, prototype, "bottomScroll", OnField(GetBottomScroll));
    DefineAccessor(engine, prototype, "variable", OnField(GetVariableName));
    DefineAccessor(engine, prototype, "type", OnField(GetType), OnField(SetType));
    DefineAccessor(engine, prototype, "maxChars", OnField(GetMaxChars), OnField(SetMaxChars));
    DefineAccessor(engine, prototype, "textColor", OnField(GetTextColor), OnField(SetTextColor));
    DefineAccessor(engine, prototype, "background", OnField([](ScriptCall& call, EditTextField& field) {
                       return call.engine.Boolean(field.record.hasBackground);
                   }),
                   OnField([](ScriptCall& call, EditTextField& field) {
                       field.record.hasBackground = IsTrue(call.engine, call.Argument(0));
                       field.RecordChanged();
                       return ScriptValue();
                   }));
    DefineAccessor(engine, prototype, "backgroundColor",
                   OnField([](ScriptCall&, EditTextField& field) { return Rgb(field.record.backgroundColor); }),
                   ColorSetter(&FieldRecord::backgroundColor));
    DefineAccessor(engine, prototype, "borderColor",
                   OnField([](ScriptCall&, EditTextField& field) { return Rgb(field.record.borderColor); }),
                   ColorSetter(&FieldRecord::borderColor));
    DefineAccessor(engine, prototype, "autoSize", OnField(GetAutoSize), OnField(SetAutoSize));
    DefineAccessor(engine, prototype, "textWidth",
                   OnField([](ScriptCall&, EditTextField& field) { return Pixels(field.TextExtent().width()); }));
    DefineAccessor(engine, prototype, "textHeight",
                   OnField([](ScriptCall&, EditTextField& field) { return Pixels(field.TextExtent().height()); }));
    DefineAccessor(engine, prototype, "hscroll",
                   OnField([](ScriptCall&, EditTextField& field) { return Pixels(field.HorizontalScroll()); }),
                   OnField([](ScriptCall& call, EditTextField& field) {
                       // The script gives pixels, which are cut to whole ones before they become
                       // twips.
                       field.SetHorizontalScroll(IntegerArgument(call, 0) * kTwipsPerPixel);
                       return ScriptValue();
                   }));
    DefineAccessor(engine, prototype, "maxhscroll",
                   OnField([](ScriptCall&, EditTextField& field) { return Pixels(field.MaxHorizontalScroll()); }));
    DefineAccessor(engine, prototype, "restrict", OnField(GetRestrict), OnField(SetRestrict));
    DefineAccessor(engine, prototype, "condenseWhite", OnField([](ScriptCall& call, EditTextField& field) {
                       return call.engine.Boolean(field.record.condenseWhite);
                   }),
                   OnField([](ScriptCall& call, EditTextField& field) {
                       field.record.condenseWhite = IsTrue(call.engine, call.Argument(0));
                       return ScriptValue();
                   }));
    for (const auto& [name, flag, inverted] : kFlagProperties) {
        const auto get = [flag, inverted](ScriptCall& call, EditTextField& field) {
            // For `selectable` the bit means the opposite: a clear bit gives false, which differs
            // from `inverted` and so reads as true.
            return call.engine.Boolean(field.record.Has(flag) != inverted);
        };
        const auto set = [flag, inverted](ScriptCall& call, EditTextField& field) {
            // The same comparison works backwards: setting `selectable` to true clears its bit,
            // while setting `border` to true sets its own.
            SetFlag(field, flag, IsTrue(call.engine, call.Argument(0)) != inverted);
            return ScriptValue();
        };
        DefineAccessor(engine, prototype, name, OnField(get), OnField(set));
    }
}

} // namespace zanvo
