/*
 * Turns the parameter list of a component into rows of editable text and back, and applies an
 * edited list to an object. A table of rules links each property type to its name and the controls
 * it goes with; the lookups and the replacement of unfitting controls rest on it.
 * ApplyComponentAuthoring converts the rows, lets CarryParameterValues rescue the old values, and
 * then replaces values, parameters and scripts. The same rows can be read from and written to an
 * XML file.
 */
#include "model/object/ComponentAuthoring.h"

#include "model/DocObj.h"
#include "model/document/ZanvoDoc.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "script/objects/ZSObjectBase.h"
#include "script/xml/XMLTag.h"

#include <cmath>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TYPE_GROUP, 7569, "Group");
ZANVO_TEXT(IDS_TYPE_INT, 7568, "Int");
ZANVO_TEXT(IDS_TYPE_NUMBER, 7570, "Number");
ZANVO_TEXT(IDS_TYPE_STRING, 7571, "String");
ZANVO_TEXT(IDS_TYPE_BOOLEAN, 7572, "Boolean");
ZANVO_TEXT(IDS_TYPE_COLOR, 7573, "Color");
ZANVO_TEXT(IDS_CONTROL_GROUP, 7574, "group");
ZANVO_TEXT(IDS_CONTROL_EDIT, 7575, "edit");
ZANVO_TEXT(IDS_CONTROL_LIST, 7576, "list");
ZANVO_TEXT(IDS_CONTROL_COMBO, 7577, "combo");
ZANVO_TEXT(IDS_CONTROL_SPIN, 7578, "spin");
ZANVO_TEXT(IDS_CONTROL_COLOR_ALPHA, 7579, "color+alpha");
ZANVO_TEXT(IDS_CONTROL_COLOR, 7580, "color");
ZANVO_TEXT(IDS_CONTROL_LARGE_EDIT, 7583, "large edit");
ZANVO_TEXT(IDS_UNDO_AUTHOR_COMPONENT, 0, "Author component for %1");
ZANVO_TEXT(IDS_NOT_A_PARAMETERS_FILE, 0, "'%1' is not a list of component parameters.");

using Type = ePropertyType;
using Control = ePropertyControlType;

// One property type with its name and its controls. The replacement has to be one of the accepted
// controls, since ControlTextForNewType puts it in without another check.
struct TypeRule {
    Type type;
    const ResString& name;
    std::vector<Control> offered;
    // Accepted besides the offered ones.
    std::vector<Control> alsoAccepted;
    Control replacement;
};

const std::vector<TypeRule>& TypeRules()
{
    // Built on the first call and never changed, so pointers and spans into it stay valid. The
    // order of the entries is the order in which OfferedPropertyTypes lists the types.
    static const std::vector<TypeRule> rules = {
        {Type::String,
         IDS_TYPE_STRING,
         {Control::Edit, Control::LargeEdit, Control::List, Control::Combo},
         {},
         Control::Edit},
        {Type::Number, IDS_TYPE_NUMBER, {Control::Edit, Control::List, Control::Combo}, {}, Control::Edit},
        {Type::Int, IDS_TYPE_INT, {Control::Edit, Control::Spin, Control::List, Control::Combo}, {}, Control::Edit},
        {Type::Boolean, IDS_TYPE_BOOLEAN, {Control::List}, {Control::Combo}, Control::List},
        {Type::Color, IDS_TYPE_COLOR, {Control::ColorWithAlpha, Control::Color}, {}, Control::ColorWithAlpha},
        {Type::Group, IDS_TYPE_GROUP, {Control::Group}, {}, Control::Group},
    };
    return rules;
}

// Gives null for a type without a rule, such as Unknown, so callers have to test the result.
const TypeRule* RuleOf(Type type)
{
    const auto& rules = TypeRules();
    const auto found = std::ranges::find(rules, type, &TypeRule::type);
    return found == rules.end() ? nullptr : &*found;
}

// Serves both directions, from control to name and from name to control. A control left out here
// would have an empty name and could not be read back.
constexpr std::pair<Control, const ResString&> kControlNames[] = {
    {Control::Group, IDS_CONTROL_GROUP}, {Control::Edit, IDS_CONTROL_EDIT},
    {Control::List, IDS_CONTROL_LIST},   {Control::Combo, IDS_CONTROL_COMBO},
    {Control::Spin, IDS_CONTROL_SPIN},   {Control::ColorWithAlpha, IDS_CONTROL_COLOR_ALPHA},
    {Control::Color, IDS_CONTROL_COLOR}, {Control::LargeEdit, IDS_CONTROL_LARGE_EDIT},
};

// Opaque, red 0x7A, green 0xBA, blue 0xFF.
constexpr quint32 kNewColor = 0xFF7ABAFF;
// Combined by OR with a color, it sets the alpha byte and leaves red, green and blue alone.
constexpr quint32 kOpaque = 0xFF000000;

const QString kParameterTag = u"parameter"_qs;
// The order must match that of Fields, because reading and writing pair the two by index.
constexpr std::array<QStringView, 6> kFieldNames = {u"name",    u"prompt",        u"type",
                                                    u"control", u"controlparams", u"assocproperty"};

// The pointers lead into `row` and are good only as long as it lives.
std::array<QString*, 6> Fields(ParameterRow& row)
{
    return {&row.name, &row.prompt, &row.type, &row.control, &row.controlParams, &row.assocProperty};
}

int RoundHalfAway(double number)
{
    // Adding or taking half and then cutting the fraction rounds halves away from zero: 2.5
    // becomes 3 and -2.5 becomes -3.
    const double rounded = number >= 0.0 ? number + 0.5 : number - 0.5;
    // The clamp comes before the cast, because converting a double beyond the range of int is
    // undefined.
    return static_cast<int>(std::clamp(std::trunc(rounded), double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

// `unchanged`: the value already belonged to a parameter of this type.
CZSValue ConvertForType(CZSValue value, const ComponentParameter& row, bool unchanged)
{
    switch (row.type) {
    case Type::Int:
        // Whole numbers are pressed into the range of the control: with "0;10", 15 becomes 10 and
        // -3 becomes 0.
        if (unchanged || value.IsInteger()) {
            const IntRange range = ParseIntRange(row.controlParams);
            const int integer = value.ToInt();
            if (integer < range.min)
                return range.min;
            if (integer > range.max)
                return range.max;
            return value;
        }
        // A fractional number such as 2.5 is rounded to 3; a value of another kind, for instance
        // text, starts again at 0.
        return value.GetKind() == CZSValue::Kind::Number ? CZSValue(RoundHalfAway(value.ToNumber())) : CZSValue(0);
    case Type::Number:
        if (unchanged || value.GetKind() == CZSValue::Kind::Number)
            return value;
        // An integer 7 turns into the floating-point 7.0, and what is no number at all becomes
        // 0.0.
        return value.IsInteger() ? CZSValue(double(value.ToInt())) : CZSValue(0.0);
    case Type::String: {
        if (!unchanged && !value.IsString())
            return QString();
        const QString text = value.ToString();
        // A single-line edit keeps only what stands before the first line break, so "one\r\ntwo"
        // becomes "one". A text that begins with the break is left whole, because the position
        // must be above 0.
        if (const qsizetype lineEnd = text.indexOf(u"\r\n"); row.control == Control::Edit && lineEnd > 0)
            return text.left(lineEnd);
        return value;
    }
    case Type::Boolean: return !unchanged && !value.IsBoolean() ? CZSValue(false) : value;
    case Type::Color:
        if (!unchanged && !value.IsInteger())
            return static_cast<int>(kNewColor);
        // The control without alpha cannot show transparency, so the color is made opaque:
        // 0x007ABAFF becomes 0xFF7ABAFF. The cast to int keeps the bits, though the number turns
        // negative.
        if (row.control == Control::Color)
            return static_cast<int>(static_cast<quint32>(value.ToInt()) | kOpaque);
        return value;
    default: return value;
    }
}

} // namespace

QString PropertyTypeName(ePropertyType type)
{
    const TypeRule* rule = RuleOf(type);
    return rule ? rule->name.Text() : QString();
}

QString PropertyControlName(ePropertyControlType control)
{
    for (const auto& [value, name] : kControlNames) {
        if (value == control)
            return name.Text();
    }
    return {};
}

// Compares with the same texts that PropertyTypeName returns, ignoring case. An unmatched or empty
// name gives Unknown, which keeps the row from being applied.
ePropertyType PropertyTypeFromName(const QString& name)
{
    for (const TypeRule& rule : TypeRules()) {
        if (name.compare(rule.name.Text(), Qt::CaseInsensitive) == 0)
            return rule.type;
    }
    return Type::Unknown;
}

ePropertyControlType PropertyControlFromName(const QString& name)
{
    for (const auto& [value, text] : kControlNames) {
        if (name.compare(text.Text(), Qt::CaseInsensitive) == 0)
            return value;
    }
    return Control::Unknown;
}

std::span<const ePropertyType> OfferedPropertyTypes()
{
    // The list is static because the returned span only points to it.
    static const std::vector<Type> types = [] {
        std::vector<Type> all;
        for (const TypeRule& rule : TypeRules())
            all.push_back(rule.type);
        return all;
    }();
    return types;
}

std::span<const ePropertyControlType> OfferedControls(ePropertyType type)
{
    const TypeRule* rule = RuleOf(type);
    // Leaves out controls that are merely accepted: for Boolean it offers the list, while
    // IsControlAccepted also agrees to the combo.
    return rule ? std::span(rule->offered) : std::span<const Control>();
}

bool IsControlAccepted(ePropertyType type, ePropertyControlType control)
{
    const TypeRule* rule = RuleOf(type);
    return rule && (std::ranges::find(rule->offered, control) != rule->offered.end() ||
                    std::ranges::find(rule->alsoAccepted, control) != rule->alsoAccepted.end());
}

QString ControlTextForNewType(const QString& typeText, const QString& controlText)
{
    QString control = controlText;
    // A color control makes no sense for another type and first falls back to "edit". This holds
    // even when the type text matches no rule and the loop below changes nothing.
    if (typeText != IDS_TYPE_COLOR.Text() &&
        (control == IDS_CONTROL_COLOR_ALPHA.Text() || control == IDS_CONTROL_COLOR.Text()))
        control = IDS_CONTROL_EDIT.Text();
    for (const TypeRule& rule : TypeRules()) {
        if (typeText != rule.name.Text())
            continue;
        const auto accepted = std::ranges::find_if(kControlNames, [&](const auto& entry) {
            return entry.second.Text() == control && IsControlAccepted(rule.type, entry.first);
        });
        // The fallback is tested as well: for "Boolean" with "color", "edit" is not accepted
        // either, and the result is "list". A control text that matches no known name is replaced
        // in the same way.
        if (accepted == std::end(kControlNames))
            control = PropertyControlName(rule.replacement);
    }
    return control;
}

// Reads "min;max;step". Fields that are missing or no whole number keep the defaults of IntRange,
// so an empty string is valid input.
IntRange ParseIntRange(const QString& controlParams)
{
    IntRange range;
    const QStringList parts = controlParams.split(u';');
    const auto read = [&parts](int index, int& field) {
        bool ok = false;
        // QStringList::value gives an empty string past the end, and toInt then reports failure
        // instead of reading outside the list.
        const int value = parts.value(index).trimmed().toInt(&ok);
        if (ok)
            field = value;
    };
    read(0, range.min);
    read(1, range.max);
    read(2, range.step);
    // Limits in the wrong order are exchanged, so "10;1" means 1 to 10.
    if (range.max < range.min)
        std::swap(range.min, range.max);
    // The range must not be a single value: "5;5" becomes 5 to 6. At the largest int the lower
    // limit moves down instead, since the upper one would overflow.
    if (range.min == range.max) {
        if (range.max < std::numeric_limits<int>::max())
            ++range.max;
        else
            --range.min;
    }
    return range;
}

// Splits at semicolons, where a backslash before a semicolon makes it part of the option: "a\;b;c"
// gives "a;b" and "c".
QStringList SplitControlOptions(const QString& controlParams)
{
    QStringList options;
    QString option;
    for (qsizetype at = 0; at < controlParams.size(); ++at) {
        const QChar c = controlParams[at];
        // A backslash in front of anything else is an ordinary character and stays in the option.
        if (c == u'\\' && at + 1 < controlParams.size() && controlParams[at + 1] == u';') {
            option += u';';
            ++at;
        } else if (c == u';') {
            options.append(std::exchange(option, {}));
        } else {
            option += c;
        }
    }
    // A semicolon at the end opens one more, empty option, so "a;" gives "a" and "". An empty
    // string gives no options.
    if (!option.isEmpty() || controlParams.endsWith(u';'))
        options.append(option);
    return options;
}

ParameterRow ParameterRow::From(const ComponentParameter& parameter)
{
    return {parameter.name,
            parameter.prompt,
            PropertyTypeName(parameter.type),
            PropertyControlName(parameter.control),
            parameter.controlParams,
            parameter.assocProperty};
}

// Names that match nothing become Unknown instead of failing; whoever takes the result has to skip
// such parameters.
ComponentParameter ParameterRow::ToParameter() const
{
    return {.name = name,
            .prompt = prompt,
            .type = PropertyTypeFromName(type),
            .control = PropertyControlFromName(control),
            .controlParams = controlParams,
            .assocProperty = assocProperty};
}

bool ParameterRow::IsUsable() const
{
    // The same three conditions by which CarryParameterValues and ApplyComponentAuthoring skip a
    // parameter; they have to stay alike.
    return !name.isEmpty() && PropertyTypeFromName(type) != Type::Unknown &&
           PropertyControlFromName(control) != Control::Unknown;
}

std::vector<std::pair<QString, CZSValue>> CarryParameterValues(const std::vector<ComponentParameter>& old,
                                                               CZSObjectBase& values,
                                                               std::span<const ComponentParameter> rows)
{
    const auto named = [](auto& list, const QString& name) {
        return std::ranges::find(list, name, &ComponentParameter::name);
    };
    std::vector<std::pair<QString, CZSValue>> kept;
    // The index also serves as the position in the old list, so `rows` must come with its unusable
    // entries: dropping them beforehand would shift the rest and break the detection of renamed
    // parameters.
    for (size_t index = 0; index < rows.size(); ++index) {
        const ComponentParameter& row = rows[index];
        if (row.name.isEmpty() || row.type == Type::Unknown || row.control == Control::Unknown)
            continue;
        CZSValue value = values.Get(row.name, true);
        Type oldType = Type::Unknown;
        // With a and b before, and a and c now, c has no namesake, and b, which stood in its
        // place, is gone, so c takes the value of b. Were b still somewhere in the table, c would
        // not get it.
        if (const auto same = named(old, row.name); same != old.end()) {
            oldType = same->type;
        } else {
            // A parameter renamed in place keeps its value; one that is still in the table under its own name
            // keeps it for itself.
            if (index < old.size() && named(rows, old[index].name) == rows.end())
                value = values.Get(old[index].name, true);
            // A value found for such a row counts as being of the new type already and is only
            // fitted to its control. An undefined one counts as foreign, which for an Int gives 0.
            oldType = value.IsUndefined() ? Type::Unknown : row.type;
        }
        // A color is kept as an integer and would pass the later tests as a huge number, so it is
        // dropped here. The 0 is still pressed into the range of an Int.
        if ((row.type == Type::Int || row.type == Type::Number) && oldType == Type::Color)
            value = 0;
        // The value is entered under the new name, also when it was read under the old one.
        kept.emplace_back(row.name, ConvertForType(value, row, oldType == row.type));
    }
    return kept;
}

ComponentAuthoring ReadComponentAuthoring(const CZanvoObj& object)
{
    const ComponentDefinition& component = object.GetComponent();
    ComponentAuthoring authoring;
    for (const ComponentParameter& parameter : component.parameters)
        authoring.rows.push_back(ParameterRow::From(parameter));
    authoring.updateScript = component.updateScript;
    authoring.applyBeforeScript = component.applyBeforeScript;
    authoring.applyAfterScript = component.applyAfterScript;
    return authoring;
}

void ApplyComponentAuthoring(CZanvoObj& object, const ComponentAuthoring& authoring)
{
    CDocObj* movie = object.GetDocObj();
    const CDocUpdateBatch batch(&object);
    // Has to come before the first change to the values or the component, so that undo returns to
    // the old state.
    object.RecordUndo(IDS_UNDO_AUTHOR_COMPONENT(object.GetDisplayName()));

    std::vector<ComponentParameter> rows;
    for (const ParameterRow& row : authoring.rows)
        rows.push_back(row.ToParameter());
    const ScriptObjectHandle values = object.GetParameterValues();
    // With the values gone, CarryParameterValues finds nothing to keep, and the parameters start
    // over.
    if (authoring.clearValues)
        values->RemoveAllProperties();
    // Needs both the old parameters and the old values, so it runs before either is cleared. All
    // rows are passed, unusable ones included, because their positions matter.
    const auto kept = CarryParameterValues(object.GetComponent().parameters, *values, rows);
    // Removing everything also gets rid of the values of dropped and renamed parameters, which
    // setting the kept ones would leave behind.
    values->RemoveAllProperties();
    for (const auto& [name, value] : kept)
        values->SetProperty(name, value);

    ComponentDefinition& component = object.GetComponent();
    component.parameters.clear();
    for (const ComponentParameter& row : rows) {
        if (row.name.isEmpty() || row.type == Type::Unknown || row.control == Control::Unknown)
            continue;
        component.parameters.push_back(row);
    }
    component.updateScript = authoring.updateScript;
    component.applyBeforeScript = authoring.applyBeforeScript;
    component.applyAfterScript = authoring.applyAfterScript;
    object.NotifyChanged();

    // Within a movie the scope of the whole movie is rebuilt, not just that of this object.
    CZanvoObj& applied = movie ? static_cast<CZanvoObj&>(*movie) : object;
    // The object may be gone once the scope has been built, so it is reached again only through
    // this check.
    const WeakPtr<CZanvoObj> alive(&applied);
    applied.BuildScriptScope();
    if (alive)
        applied.ResetScriptState();
}

// Merges the file into `rows`: a parameter with a known name replaces that row in place, and
// others are added at the end. `touched`, if given, receives the positions of the rows that were
// written.
FileStatus ReadParametersFile(const QString& path, std::vector<ParameterRow>& rows, std::vector<int>* touched)
{
    CStdioFileEx file;
    if (FileStatus status = file.Open(path); !status)
        return status;
    const std::unique_ptr<CXMLTag> root = ParseXML(file.Text());
    // Nothing in `rows` has been altered up to here, so a file that cannot be opened or understood
    // leaves the table as it was.
    if (!root || root->IsText())
        return {IDS_NOT_A_PARAMETERS_FILE(path)};
    for (const auto& tag : root->GetChildren()) {
        if (tag->GetName() != kParameterTag)
            continue;
        ParameterRow read;
        const auto fields = Fields(read);
        for (size_t field = 0; field < fields.size(); ++field)
            *fields[field] = tag->GetField(kFieldNames[field].toString());
        // The search also covers rows added from this file, so of two entries with one name the
        // later wins, and its position appears twice in `touched`.
        auto same = std::ranges::find(rows, read.name, &ParameterRow::name);
        if (same == rows.end())
            same = rows.insert(rows.end(), read);
        else
            *same = read;
        // The position is taken after the insertion, whose returned iterator is still valid even
        // if the vector had to grow.
        if (touched)
            touched->push_back(static_cast<int>(same - rows.begin()));
    }
    return {};
}

FileStatus WriteParametersFile(const QString& path, std::span<const ParameterRow> rows, bool utf8)
{
    CXMLTag root(u"parameters"_qs);
    // Each row is copied, because Fields hands out pointers that allow writing and the span is
    // read-only.
    for (ParameterRow row : rows) {
        CXMLTag& tag = root.AppendChild(std::make_unique<CXMLTag>(kParameterTag));
        const auto fields = Fields(row);
        // Uses the names that ReadParametersFile looks up, so a saved list can be loaded again.
        for (size_t field = 0; field < fields.size(); ++field)
            tag.SetAttribute(kFieldNames[field].toString(), *fields[field]);
    }
    return WriteFileAtomically(path, root.ToFileBytes(utf8));
}

} // namespace zanvo
