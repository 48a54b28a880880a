/*
 * Lets scripts read, write and call a placed object by name. Two tables pair the names with small
 * adapters, which convert between script units (pixels, percent) and the stored twips, factors and
 * multipliers. Placement is read and written at the current frame, so a script edits the settled
 * effect or the base just as the stage would. Lookup tries the properties, then the methods, then
 * the base class, and a write is first compared with the current value.
 */
#include "model/DocObj.h"
#include "model/document/ZanvoDoc.h"
#include "model/editing/InsertCommands.h"
#include "model/object/ScriptInterface.h"
#include "model/symbol/SymbolObj.h"

namespace zanvo {

namespace {

using Axis = double CDoublePoint::*;
// Pointers to the coordinates let one template serve both axes.
constexpr Axis kX = &CDoublePoint::x;
constexpr Axis kY = &CDoublePoint::y;

constexpr double kPerCent = 100;
// The alpha multiplier that leaves the colour fully opaque; 50 per cent is therefore stored as
// 128.
constexpr double kOpaqueMultiplier = 256;
constexpr double kRightAngle = 90;

// The getter's result converts implicitly, so its type must be one that CZSValue can be built
// from.
template <auto getter>
CZSValue Read(CSymbolObj& object)
{
    return (object.*getter)();
}

template <auto setter>
void WriteFlag(CSymbolObj& object, const CZSValue& value)
{
    (object.*setter)(value.ToBool());
}

// A value that is no number changes nothing.
template <void (*write)(CSymbolObj&, double)>
void WriteNumber(CSymbolObj& object, const CZSValue& value)
{
    if (const std::optional<double> number = FiniteNumber(value))
        write(object, *number);
}

// Modes are stored as the numbers given, as a project file may hold them: an unknown one puts the reference point
// at the origin and a definition where it is first used.
template <auto setter, auto... kOptions>
void WriteMode(CSymbolObj& object, const CZSValue& value)
{
    (object.*setter)(value.ToInt(), kOptions...);
}

// Scripts see the translation as the place of the reference point.
CMatrix3 GetScriptMatrix(const CSymbolObj& object)
{
    // Adds the reference point to the translation: an object at x 100 whose reference point is at
    // x 20 appears to scripts at 120.
    CMatrix3 matrix = object.GetMatrixAtCurrentFrame();
    matrix.Translate(object.GetRefPoint());
    return matrix;
}

void SetScriptMatrix(CSymbolObj& object, CMatrix3 matrix)
{
    // Takes off what GetScriptMatrix added, so 120 from a script goes back to 100. The two must
    // stay exact inverses, or each read and write of a position would shift the object.
    matrix.SetTranslation(matrix.GetTranslation() - object.GetRefPoint());
    object.SetMatrixAtCurrentFrame(matrix);
}

template <Axis axis>
CZSValue GetPosition(CSymbolObj& object)
{
    return GetScriptMatrix(object).GetTranslation().*axis / kTwipsPerPixel;
}

// Starts from the present matrix, so the other coordinate, the scale and the angles are kept.
template <Axis axis>
void SetPosition(CSymbolObj& object, double pixels)
{
    CMatrix3 matrix = GetScriptMatrix(object);
    CDoublePoint position = matrix.GetTranslation();
    position.*axis = pixels * kTwipsPerPixel;
    matrix.SetTranslation(position);
    SetScriptMatrix(object, matrix);
}

template <Axis axis>
CZSValue GetScale(CSymbolObj& object)
{
    return object.GetMatrixAtCurrentFrame().GetScale().*axis * kPerCent;
}

// The scale of the other axis and both angles are kept; 150 from a script becomes a factor of 1.5.
template <Axis axis>
void SetScale(CSymbolObj& object, double percent)
{
    CMatrix3 matrix = object.GetMatrixAtCurrentFrame();
    CDoublePoint scale = matrix.GetScale();
    scale.*axis = percent / kPerCent;
    matrix.SetScaleKeepAngles(scale);
    object.SetMatrixAtCurrentFrame(matrix);
}

// The direction of the x axis counts as the rotation; the y axis matters only to the skew.
double GetRotation(const CSymbolObj& object)
{
    return object.GetMatrixAtCurrentFrame().GetAxisAngles().x;
}

// Skew is how far the angle between the axes departs from a right angle. The remainder folds it
// into -180 to 180: with x at 170 and y at -100 the difference is -360, which comes out as 0.
double GetSkew(const CSymbolObj& object)
{
    const CDoublePoint angles = object.GetMatrixAtCurrentFrame().GetAxisAngles();
    return std::remainder(angles.y - angles.x - kRightAngle, 4 * kRightAngle);
}

// The inverse of the two getters: rotation 30 and skew 10 put the y axis at 130, and reading back
// gives 130 - 30 - 90 = 10.
void SetAngles(CSymbolObj& object, double rotation, double skew)
{
    CMatrix3 matrix = object.GetMatrixAtCurrentFrame();
    matrix.SetAxisAngles(rotation, rotation + kRightAngle + skew);
    object.SetMatrixAtCurrentFrame(matrix);
}

// The skew is read first and passed back in, so both axes turn together and the shape keeps its
// slant.
void SetRotation(CSymbolObj& object, double degrees)
{
    SetAngles(object, degrees, GetSkew(object));
}

// The x axis stays where it is, and only the y axis turns.
void SetSkew(CSymbolObj& object, double degrees)
{
    SetAngles(object, GetRotation(object), degrees);
}

// Multiplies the measure by the scale of its axis, without applying rotation or skew: bounds 50
// pixels wide at a scale of 2 give 100.
template <double (CDoubleRect::*measure)() const, Axis axis>
CZSValue GetExtent(CSymbolObj& object)
{
    return (object.GetBounds().*measure)() / kTwipsPerPixel * (object.GetMatrixAtCurrentFrame().GetScale().*axis);
}

// Rounded to a whole per cent, so neighbouring multipliers can read the same: 127 and 128 both
// give 50.
CZSValue GetAlpha(CSymbolObj& object)
{
    return RoundToInt(object.GetColorTransformAtCurrentFrame().alphaMul * kPerCent / kOpaqueMultiplier);
}

void SetAlpha(CSymbolObj& object, double percent)
{
    constexpr double kLimit = std::numeric_limits<qint16>::max();
    CColorTransform color = object.GetColorTransformAtCurrentFrame();
    // Limiting the value before rounding keeps the integer conversion in range and the result
    // within 16 bits. Values over 100 and below 0 are allowed: 200 per cent gives 512.
    color.alphaMul = RoundToInt(std::clamp(percent * kOpaqueMultiplier / kPerCent, -kLimit, kLimit));
    object.SetColorTransformAtCurrentFrame(color);
}

template <auto getter, Axis axis>
CZSValue GetPoint(CSymbolObj& object)
{
    return (object.*getter)().*axis / kTwipsPerPixel;
}

// Reads the whole point first, so the coordinate not named keeps its value.
template <Axis axis>
void SetRefPoint(CSymbolObj& object, double pixels)
{
    CDoublePoint point = object.GetCustomRefPoint();
    point.*axis = pixels * kTwipsPerPixel;
    object.SetCustomRefPoint(point, true);
}

template <Axis axis>
void SetReshapePoint(CSymbolObj& object, double pixels)
{
    CDoublePoint point = object.GetCustomReshapeRefPoint();
    point.*axis = pixels * kTwipsPerPixel;
    object.SetCustomReshapeRefPoint(point);
}

// Needs a master symbol; GetNamedProperty answers for objects without one before this is reached.
CZSValue GetInstanceType(CSymbolObj& object)
{
    return object.GetMasterSymbol()->GetTypeName();
}

// Counts against the child order: of three children, the one at position 0 has depth 3 and the
// last has depth 1. An object without a parent has depth 0.
CZSValue GetDepth(CSymbolObj& object)
{
    const CZanvoObj* parent = object.GetParent();
    return parent ? parent->GetChildCount() - parent->GetChildPosition(&object) : 0;
}

// The opposite of what the hidden property reads; both work on the same flag.
CZSValue GetVisible(CSymbolObj& object)
{
    return !object.GetHideInEditorOwn();
}

void SetVisible(CSymbolObj& object, const CZSValue& value)
{
    object.SetHideInEditor(!value.ToBool());
}

using Symbol = CSymbolObj;

// Each entry holds a name, a reader and, where scripts may write, a writer. Names that differ only
// by an underscore share the same functions, so a change to one should be made to its twin. The
// targetable entry has a writer but no reader.
constexpr NamedProperty<CSymbolObj> kProperties[] = {
    {u"elementType", Read<&Symbol::GetTypeName>},
    {u"instanceType", GetInstanceType},
    {u"depth", GetDepth},
    {u"_target", Read<&Symbol::GetPathName>},
    {u"frames", [](Symbol& object) { return CZSValue(object.GetFrameSpan().end); }},
    {u"hasEffects", Read<&Symbol::HasEffects>},
    {u"hasEvents", Read<&Symbol::HasEvents>},
    {u"hasTimeline", Read<&Symbol::HasFrameTimeline>},
    {u"targetable", nullptr, WriteFlag<&Symbol::SetTargetable>},
    {u"script", Read<&Symbol::GetScriptText>,
     [](Symbol& object, const CZSValue& value) { object.SetScriptText(value.ToString()); }},
    {u"preloadMode", Read<&Symbol::GetPreloadModeOwn>, WriteMode<&Symbol::SetPreloadMode>},
    {u"trackAsMenu", Read<&Symbol::GetTrackAsMenu>, WriteFlag<&Symbol::SetTrackAsMenu>},
    {u"makeHotspot", Read<&Symbol::GetMakeHotspot>, WriteFlag<&Symbol::SetMakeHotspot>},
    {u"hidden", Read<&Symbol::GetHideInEditorOwn>, WriteFlag<&Symbol::SetHideInEditor>},
    {u"visible", GetVisible, SetVisible},
    {u"_visible", GetVisible, SetVisible},
    {u"locked", Read<&Symbol::GetLockOwn>, WriteFlag<&Symbol::SetLock>},
    {u"referenceMode", Read<&Symbol::GetRefPointType>, WriteMode<&Symbol::SetRefPointType, true>},
    {u"transformMode", Read<&Symbol::GetReshapeRefPointType>, WriteMode<&Symbol::SetReshapeRefPointType>},
    {u"referenceX", GetPoint<&Symbol::GetCustomRefPoint, kX>, WriteNumber<SetRefPoint<kX>>},
    {u"referenceY", GetPoint<&Symbol::GetCustomRefPoint, kY>, WriteNumber<SetRefPoint<kY>>},
    {u"transformX", GetPoint<&Symbol::GetCustomReshapeRefPoint, kX>, WriteNumber<SetReshapePoint<kX>>},
    {u"transformY", GetPoint<&Symbol::GetCustomReshapeRefPoint, kY>, WriteNumber<SetReshapePoint<kY>>},
    {u"_x", GetPosition<kX>, WriteNumber<SetPosition<kX>>},
    {u"_y", GetPosition<kY>, WriteNumber<SetPosition<kY>>},
    {u"_xscale", GetScale<kX>, WriteNumber<SetScale<kX>>},
    {u"_yscale", GetScale<kY>, WriteNumber<SetScale<kY>>},
    {u"_rotation", [](Symbol& object) { return CZSValue(GetRotation(object)); }, WriteNumber<SetRotation>},
    {u"_skew", [](Symbol& object) { return CZSValue(GetSkew(object)); }, WriteNumber<SetSkew>},
    {u"_width", GetExtent<&CDoubleRect::Width, kX>},
    {u"width", GetExtent<&CDoubleRect::Width, kX>},
    {u"_height", GetExtent<&CDoubleRect::Height, kY>},
    {u"height", GetExtent<&CDoubleRect::Height, kY>},
    {u"left", GetExtent<&CDoubleRect::Left, kX>},
    {u"right", GetExtent<&CDoubleRect::Right, kX>},
    {u"top", GetExtent<&CDoubleRect::Top, kY>},
    {u"bottom", GetExtent<&CDoubleRect::Bottom, kY>},
    {u"_alpha", GetAlpha, WriteNumber<SetAlpha>},
    {u"useBoundsForHitRectangleWhenUsedInButton", Read<&Symbol::IsOpenOrUnfilled>},
    {u"matrix", [](Symbol& object) { return MatrixToScript(GetScriptMatrix(object)); },
     [](Symbol& object, const CZSValue& value) {
         // A placement is affine: whatever perspective the matrix had goes.
         const CMatrix3 given = MatrixFromScript(value, GetScriptMatrix(object));
         // Written through SetScriptMatrix, so the translation in the script's matrix means the
         // place of the reference point, as it does when read.
         SetScriptMatrix(object, CMatrix3(given.A(), given.B(), given.C(), given.D(), given.Tx(), given.Ty()));
     }},
    {u"effects", [](Symbol& object) { return CZSValue(object.GetEffectList().GetScriptObject()); }},
    {u"events", [](Symbol& object) { return CZSValue(object.GetEventList().GetScriptObject()); }},
};

// With no argument the object's own quoted name is used. An empty name or an object outside a
// parent symbol does nothing, and the script gets an empty value in either case.
CZSValue AddToLibraryAsCopy(CSymbolObj& object, const ScriptArguments& arguments)
{
    const QString name = arguments.empty() ? object.GetQuotedName() : arguments[0].ToString();
    if (object.GetParentSymbol() && !name.isEmpty())
        object.DuplicateNamed(name);
    return {};
}

// The edges are passed on as measured, without the division by kTwipsPerPixel that GetExtent
// makes.
CZSValue GetSelectionRect(CSymbolObj& object, const ScriptArguments&)
{
    const CDoubleRect rect = object.GetChildrenBounds();
    return MakeScriptRecord(
        {{"top", rect.Top()}, {"bottom", rect.Bottom()}, {"left", rect.Left()}, {"right", rect.Right()}});
}

CZSValue AddToLibraryAsLink(CSymbolObj& object, const ScriptArguments& arguments)
{
    const QString name = arguments.empty() ? object.GetQuotedName() : arguments[0].ToString();
    if (object.GetParentSymbol() && !name.isEmpty())
        object.AddToLibraryAsLink(name);
    return {};
}

// Lower case makes the kind names match however the script spells them; a missing argument gives
// an empty string, which matches no kind.
QString KindArgument(const ScriptArguments& arguments)
{
    return arguments.empty() ? QString() : arguments[0].ToString().toLower();
}

// A flag left out counts as true, so a script has to pass false to switch it off.
bool FlagArgument(const ScriptArguments& arguments, std::size_t index)
{
    return index >= arguments.size() || arguments[index].ToBool();
}

// A known kind answers whether a group was made; an unknown one gives an empty value instead of
// false. Group, movieclip and button all make the same plain group.
CZSValue GroupSelection(CSymbolObj& object, const ScriptArguments& arguments)
{
    const QString kind = KindArgument(arguments);
    if (kind == u"shape")
        return CZSValue(object.GroupAsShape(FlagArgument(arguments, 1)) != nullptr);
    if (kind == u"group" || kind == u"movieclip" || kind == u"button")
        return CZSValue(object.GroupAsGroup() != nullptr);
    return {};
}

CZSValue ConvertSelection(CSymbolObj& object, const ScriptArguments& arguments)
{
    const QString kind = KindArgument(arguments);
    if (kind != u"movieclips" && kind != u"buttons")
        return {};
    // Both functions must keep the same signature, since one pointer stands for either.
    const auto convert = kind == u"buttons" ? &Symbol::ConvertSelection : &Symbol::WrapSelection;
    return CZSValue((object.*convert)(FlagArgument(arguments, 1), FlagArgument(arguments, 2), true));
}

CZSValue BreakSelection(CSymbolObj& object, const ScriptArguments& arguments)
{
    const QString kind = KindArgument(arguments);
    if (kind == u"shapes")
        return CZSValue(object.BreakSelectionIntoShapes(true));
    return kind == u"letters" ? CZSValue(object.BreakSelectionIntoLetters(true)) : CZSValue();
}

// An object outside any parent symbol has nowhere to go, so there is no answer.
CZSValue Ungroup(CSymbolObj& object, const ScriptArguments&)
{
    return object.GetParentSymbol() ? CZSValue(object.Ungroup(nullptr, kNoPosition)) : CZSValue();
}

// The item is a script object of a placed object, or the name of a library item.
CZSValue AddItem(CSymbolObj& object, const ScriptArguments& arguments)
{
    // Too few arguments or no document gives an empty value, whereas unusable coordinates or items
    // give false.
    if (arguments.size() < 2 || !object.GetDocObj())
        return {};
    const std::optional<double> x = FiniteNumber(arguments[0].Get("x"));
    const std::optional<double> y = FiniteNumber(arguments[0].Get("y"));
    const CZanvoObj* item = arguments[1].IsObject() ? CZanvoObj::FromScriptObject(arguments[1].ToObject().get())
                                                    : object.GetDocObj()->FindLibraryItem(arguments[1].ToString());
    // Only a placed object has an instance to place; anything else leaves the selection as it is.
    if (!x || !y || !item || !item->AsSymbol())
        return CZSValue(false);
    // Snaps to whole twips but stays in pixels. At 20 twips to the pixel, 1.23 makes 24.6, rounds
    // to 25 and comes back as 1.25.
    const CDoublePoint position(std::round(*x * kTwipsPerPixel) / kTwipsPerPixel,
                                std::round(*y * kTwipsPerPixel) / kTwipsPerPixel);
    // The object is selected and expanded before the insertion, and the batch closes before it
    // too. A root object has no parent and skips this step.
    if (object.GetParent()) {
        CZanvoObj* const selected[] = {&object};
        const CDocUpdateBatch batch(&object);
        SelectObjectList(selected);
        object.SetExpanded(true);
    }
    return CZSValue(InsertItemInto(object, *item, position) != nullptr);
}

// These names are tried after the properties, so a property of the same name would hide a method.
constexpr NamedMethod<CSymbolObj> kMethods[] = {
    {u"addItem", AddItem},
    {u"addToLibraryAsCopy", AddToLibraryAsCopy},
    {u"addToLibraryAsLink", AddToLibraryAsLink},
    {u"groupSelection", GroupSelection},
    {u"convertSelection", ConvertSelection},
    {u"breakSelection", BreakSelection},
    {u"ungroupSelection",
     [](Symbol& object, const ScriptArguments&) { return CZSValue(object.UngroupSelection(true)); }},
    {u"ungroup", Ungroup},
    {u"getSelectionRect", GetSelectionRect},
};

} // namespace

// Returning true with the value untouched marks the name as known, and keeps GetInstanceType from
// using a missing master.
bool CSymbolObj::GetNamedProperty(const QString& name, CZSValue& value)
{
    // Without a master there is no type to give, but the name is still this object's.
    if (name == u"instanceType" && !GetMasterSymbol())
        return true;
    return ReadProperty(kProperties, *this, name, value) || ReadMethod(kMethods, name, value) ||
           CZanvoObj::GetNamedProperty(name, value);
}

bool CSymbolObj::SetNamedProperty(const QString& name, const CZSValue& value)
{
    // Writing the value a property already has counts as done and runs no setter, so no effect or
    // base placement is rewritten for it. This also holds for a property that has no writer.
    return HasPropertyValue(name, value) || WriteProperty(kProperties, *this, name, value) ||
           CZanvoObj::SetNamedProperty(name, value);
}

// False for an unknown name as well as for a different value, so in both cases SetNamedProperty
// goes on to the writers.
bool CSymbolObj::HasPropertyValue(const QString& name, const CZSValue& value)
{
    CZSValue current;
    return GetNamedProperty(name, current) && current == value;
}

} // namespace zanvo
