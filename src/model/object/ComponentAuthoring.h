#pragma once

#include "model/object/ComponentDefinition.h"
#include "platform/Files.h"

#include <span>
#include <utility>

namespace zanvo {

class CZanvoObj;
class CZSObjectBase;
class CZSValue;

// Names in the language of the program; parameter files and the table compare them without case.
QString PropertyTypeName(ePropertyType type);
QString PropertyControlName(ePropertyControlType control);
ePropertyType PropertyTypeFromName(const QString& name);
ePropertyControlType PropertyControlFromName(const QString& name);

// The order in which the type column offers the types.
std::span<const ePropertyType> OfferedPropertyTypes();
// What the control column offers for a type; a Boolean also accepts a combo.
std::span<const ePropertyControlType> OfferedControls(ePropertyType type);
bool IsControlAccepted(ePropertyType type, ePropertyControlType control);
// The control that a row gets when its type has been changed to `typeText`.
QString ControlTextForNewType(const QString& typeText, const QString& controlText);

// min;max;step, each part optional; a reversed range is swapped and an empty one widened by one.
struct IntRange {
    int min = std::numeric_limits<int>::min();
    int max = std::numeric_limits<int>::max();
    int step = 1;

    int Clamp(int value) const { return std::clamp(value, min, max); }
};
IntRange ParseIntRange(const QString& controlParams);
// Items separated by ";", in which "\;" stands for a ";".
QStringList SplitControlOptions(const QString& controlParams);

// One row of the parameter table as it was typed; type and control are display names.
struct ParameterRow {
    QString name;
    QString prompt;
    QString type;
    QString control;
    QString controlParams;
    QString assocProperty;

    static ParameterRow From(const ComponentParameter& parameter);
    ComponentParameter ToParameter() const;
    // A row without a name, type or control is left out of the definition.
    bool IsUsable() const;
    bool operator==(const ParameterRow&) const = default;
};

// The values that the new rows keep: each value under its own name, or under the name of the parameter that stood
// in the same row when that parameter has left the table, converted for the new type.
std::vector<std::pair<QString, CZSValue>> CarryParameterValues(const std::vector<ComponentParameter>& old,
                                                               CZSObjectBase& values,
                                                               std::span<const ComponentParameter> rows);

struct ComponentAuthoring {
    std::vector<ParameterRow> rows;
    QString updateScript;
    QString applyBeforeScript;
    QString applyAfterScript;
    // The values go before the carrying over: "Clear All" was pressed.
    bool clearValues = false;
};

ComponentAuthoring ReadComponentAuthoring(const CZanvoObj& object);
// One undo step; then the values are carried over, the definition replaced and the component applied.
void ApplyComponentAuthoring(CZanvoObj& object, const ComponentAuthoring& authoring);

// Rows of the file replace the rows of the same name, or are appended; answers the index of each row read.
FileStatus ReadParametersFile(const QString& path, std::vector<ParameterRow>& rows,
                              std::vector<int>* touched = nullptr);
FileStatus WriteParametersFile(const QString& path, std::span<const ParameterRow> rows, bool utf8);

} // namespace zanvo
