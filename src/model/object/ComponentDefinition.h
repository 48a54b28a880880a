#pragma once

#include <QString>

#include <vector>

namespace zanvo {

class CArchive;

enum class ePropertyType : qint32 { Unknown = -1, Group, Int, Number, String, Boolean, Color };

enum class ePropertyControlType : qint32 {
    Unknown = -1,
    Group,
    Edit,
    List,
    Combo,
    Spin,
    ColorWithAlpha,
    Color,
    LargeEdit = 8,
};

// One value that the user of a component can set.
struct ComponentParameter {
    QString name;
    QString prompt;
    ePropertyType type = ePropertyType::String;
    ePropertyControlType control = ePropertyControlType::Edit;
    QString controlParams;
    // Up to its first ";", the property of the movie that the parameter mirrors.
    QString assocProperty;
    quint8 flags = 0;

    bool operator==(const ComponentParameter&) const = default;
};

// What makes an object a component: its parameters and the scripts that read and apply them.
struct ComponentDefinition {
    std::vector<ComponentParameter> parameters;
    QString updateScript;
    QString applyBeforeScript;
    QString applyAfterScript;

    // The update script, led by statements that read each associated property into its parameter.
    QString BuildUpdateScript() const;
    // The apply-before script, led by statements that write each parameter to its associated property.
    QString BuildApplyBeforeScript() const;
    bool IsEmpty() const { return *this == ComponentDefinition{}; }
    void Serialize(CArchive& ar, bool compress);

    bool operator==(const ComponentDefinition&) const = default;
};

} // namespace zanvo
