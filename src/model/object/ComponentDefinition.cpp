/*
 * Builds the complete component scripts from the parameter list and archives the definition. The
 * generated assignments are put together on each call and are not written back into the members,
 * so Serialize stores the scripts without them.
 */
#include "model/object/ComponentDefinition.h"

#include "platform/Archive.h"

namespace zanvo {

namespace {

// `format` gets the parameter's name as %1 and its property as %2.
QString BuildAssignments(const std::vector<ComponentParameter>& parameters, QStringView format)
{
    QString script;
    for (const ComponentParameter& parameter : parameters) {
        // "_x;_y" yields "_x", while ";_y" yields nothing and the parameter gets no statement.
        const QString property = parameter.assocProperty.section(u';', 0, 0);
        if (!parameter.name.isEmpty() && !property.isEmpty())
            script += format.arg(parameter.name, property);
    }
    return script;
}

} // namespace

QString ComponentDefinition::BuildUpdateScript() const
{
    return BuildAssignments(parameters, u"parameters.%1=%2;\r\n") + updateScript;
}

QString ComponentDefinition::BuildApplyBeforeScript() const
{
    return BuildAssignments(parameters, u"%2=parameters.%1;\r\n") + applyBeforeScript;
}

void ComponentDefinition::Serialize(CArchive& ar, bool compress)
{
    // The order of these calls is the layout of a stored parameter, so moving one breaks the
    // reading of existing data.
    ar.Array(parameters, [&](ComponentParameter& parameter) {
        ar.String(parameter.name);
        ar.String(parameter.prompt);
        ar.Int(parameter.type);
        ar.Int(parameter.control);
        ar.String(parameter.controlParams);
        ar.String(parameter.assocProperty);
        ar.Byte(parameter.flags);
    });
    ar.TextBlock(updateScript, compress);
    ar.TextBlock(applyBeforeScript, compress);
    ar.TextBlock(applyAfterScript, compress);
}

} // namespace zanvo
