#pragma once

#include "model/object/ComponentDefinition.h"
#include "script/objects/ZSValue.h"

#include <QString>

#include <vector>

namespace zanvo {

class CZSScope;
class CZanvoObj;

// One parameter that a template declares with "$param"; its value is kept in the movie.
struct TemplateParameter {
    ComponentParameter definition;
    CZSValue defaultValue;

    bool operator==(const TemplateParameter&) const = default;
};

// The outcome of reading or expanding a template: the text, or a message that says where it went wrong.
struct TemplateResult {
    QString text;
    QString error;

    explicit operator bool() const { return error.isEmpty(); }
};

// An HTML page with "${expression}" and "$!{markup}" inserts and "$if" ... "$endif" lines, as docs/publishing.md
// describes.
class HtmlTemplate {
public:
    // `name` appears in messages.
    HtmlTemplate(QString text, QString name);

    // The parameters in the order declared. A line that declares one badly is reported by Expand.
    std::vector<TemplateParameter> Parameters() const;
    // Expressions are evaluated in `scope`. Nothing is written from a template with an error.
    TemplateResult Expand(CZSScope& scope) const;

private:
    QString m_text;
    QString m_name;
};

// For text inside an element or a quoted attribute.
QString EscapeHtml(const QString& text);

// Gives the object exactly the parameters that the template declares. A value that is already there stays, converted
// to the parameter's type, and so do the values of other templates; a new one takes the default.
void DefineTemplateParameters(CZanvoObj& settings, const std::vector<TemplateParameter>& parameters);

} // namespace zanvo
