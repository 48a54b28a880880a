/*
 * Expands a page template line by line. A line is either a directive, which steers the expansion
 * and leaves nothing in the page, or text, whose "${...}" and "$!{...}" inserts are replaced by
 * the values of script expressions. One walker, Expansion, serves three uses: it lists the
 * declared parameters, checks the template without running an expression, and writes the page.
 * Expand always checks first, so a syntax error stops it before an expression has run.
 * DefineTemplateParameters carries the declared parameters over to a settings object.
 */
#include "exchange/HtmlTemplate.h"

#include "model/ZanvoObj.h"
#include "platform/StringTable.h"
#include "platform/names/ScriptText.h"
#include "script/ScriptErrors.h"
#include "script/ScriptParsing.h"
#include "script/objects/ZSObjectBase.h"
#include "script/objects/ZSScope.h"

#include <QRegularExpression>

#include <optional>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TEMPLATE_ERROR_AT, 0, "The HTML template '%1' has an error in line %2!d!:\n%3");
ZANVO_TEXT(IDS_TEMPLATE_BAD_EXPRESSION, 0, "'%1' is no expression: %2");
ZANVO_TEXT(IDS_TEMPLATE_OPEN_INSERT, 0, "An insert '${' has no '}'.");
ZANVO_TEXT(IDS_TEMPLATE_STRAY_DIRECTIVE, 0, "'$%1' has no '$if' before it.");
ZANVO_TEXT(IDS_TEMPLATE_ELSE_TWICE, 0, "'$%1' follows '$else'.");
ZANVO_TEXT(IDS_TEMPLATE_UNKNOWN_DIRECTIVE, 0, "'$%1' is not known. A '$' of the page is written '$$'.");
ZANVO_TEXT(IDS_TEMPLATE_UNCLOSED_IF, 0, "The '$if' of line %1!d! has no '$endif'.");
ZANVO_TEXT(IDS_TEMPLATE_BAD_PARAMETER, 0,
           "A parameter is declared as: $param NAME TYPE \"PROMPT\" DEFAULT, where TYPE is string, int, number, "
           "boolean, color or choice:A|B|C.");
ZANVO_TEXT(IDS_TEMPLATE_PARAMETER_TWICE, 0, "The parameter '%1' is declared twice.");

enum class Directive { None, If, ElseIf, Else, EndIf, Param, Comment, Unknown };

struct DirectiveName {
    QStringView word;
    Directive directive;
};

constexpr DirectiveName kDirectives[] = {
    {u"if", Directive::If},       {u"elseif", Directive::ElseIf}, {u"else", Directive::Else},
    {u"endif", Directive::EndIf}, {u"param", Directive::Param},
};

// Both views point into the template's text, which must outlive the lines. Together they cover the
// whole line, so writing both keeps the template's own line ends.
struct Line {
    QStringView text;   // without its end
    QStringView ending; // "\n", "\r\n" or nothing
    int number = 0;
};

std::vector<Line> SplitLines(const QString& text)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        const qsizetype contentEnd = end > start && text[end - 1] == u'\r' ? end - 1 : end;
        lines.push_back({QStringView(text).mid(start, contentEnd - start),
                         QStringView(text).mid(contentEnd, next - contentEnd), static_cast<int>(lines.size()) + 1});
        start = next;
    }
    return lines;
}

// The directive that a line holds, and what follows its word.
std::pair<Directive, QStringView> ReadDirective(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    // These marks begin ordinary text that happens to stand at the start of a line. Spaces before
    // the "$" are ignored, so directives can be indented.
    if (!trimmed.startsWith(u'$') || trimmed.startsWith(u"$$") || trimmed.startsWith(u"${"))
        return {Directive::None, {}};
    if (trimmed.startsWith(u"$#"))
        return {Directive::Comment, {}};
    qsizetype end = 1;
    // Only letters belong to the word, so "$if(x)" reads as "if" with "(x)" after it.
    while (end < trimmed.size() && trimmed[end].isLetter())
        ++end;
    const QStringView word = trimmed.mid(1, end - 1);
    for (const auto& [name, directive] : kDirectives) {
        if (word == name)
            return {directive, trimmed.mid(end).trimmed()};
    }
    // No letters after the "$", as in "$5" or "$!{", makes the line text. An unknown word goes
    // back with its directive for the error message.
    return {word.isEmpty() ? Directive::None : Directive::Unknown, word};
}

// The end of the insert that begins at `open` ("${"): the matching "}", outside quotes.
std::optional<qsizetype> FindInsertEnd(QStringView line, qsizetype open)
{
    int depth = 0;
    QChar quote;
    // Only this one line is searched, so an insert cannot run over a line end. In "${ {a:1}.a }"
    // the inner "{" raises the depth to 1 and its "}" lowers it to 0, so the last "}" is the end.
    for (qsizetype i = open + 2; i < line.size(); ++i) {
        const QChar c = line[i];
        if (!quote.isNull()) {
            if (c == u'\\')
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            if (depth-- == 0)
                return i;
        }
    }
    return std::nullopt;
}

std::optional<CZSValue> ParseDefault(ePropertyType type, QStringView text)
{
    // Quotes are taken off whatever the type, and nothing inside them is unescaped. The size test
    // keeps a lone quote from counting as both ends.
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        text = text.mid(1, text.size() - 2);
    bool ok = true;
    switch (type) {
    case ePropertyType::Int: {
        // An empty default is 0, as ok is still true; text such as "x" clears ok and makes the
        // declaration invalid.
        const int value = text.isEmpty() ? 0 : text.toInt(&ok);
        return ok ? std::optional<CZSValue>(value) : std::nullopt;
    }
    case ePropertyType::Number: {
        const double value = text.isEmpty() ? 0.0 : text.toDouble(&ok);
        return ok ? std::optional<CZSValue>(value) : std::nullopt;
    }
    case ePropertyType::Boolean:
        if (text == u"true" || text == u"false" || text.isEmpty())
            return CZSValue(text == u"true");
        return std::nullopt;
    default: return CZSValue(text.toString());
    }
}

// $param NAME TYPE "PROMPT" DEFAULT
std::optional<TemplateParameter> ParseParameter(QStringView text)
{
    // In 'speed int "Speed" 12' the groups are the name speed, the type int, the prompt Speed and
    // the default 12. A choice list can hold no spaces or quotes, and a prompt no double quotes.
    static const QRegularExpression pattern(
        uR"re(^([A-Za-z_][A-Za-z0-9_]*)\s+(string|int|number|boolean|color|choice:[^\s"]+)\s+"([^"]*)"\s*(.*)$)re"_qs);
    const QRegularExpressionMatch match = pattern.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    TemplateParameter parameter;
    ComponentParameter& definition = parameter.definition;
    definition.name = match.captured(1);
    definition.prompt = match.captured(3);
    const QString type = match.captured(2);
    if (type == u"int") {
        definition.type = ePropertyType::Int;
        definition.control = ePropertyControlType::Spin;
    } else if (type == u"number") {
        definition.type = ePropertyType::Number;
    } else if (type == u"boolean") {
        definition.type = ePropertyType::Boolean;
        definition.control = ePropertyControlType::List;
    } else if (type == u"color") {
        definition.control = ePropertyControlType::Color;
    } else if (type.startsWith(u"choice:")) {
        definition.control = ePropertyControlType::List;
        definition.controlParams = type.mid(7);
    }
    const std::optional<CZSValue> value = ParseDefault(definition.type, match.capturedView(4).trimmed());
    if (!value)
        return std::nullopt;
    parameter.defaultValue = *value;
    return parameter;
}

CZSValue ConvertedTo(ePropertyType type, const CZSValue& value)
{
    switch (type) {
    case ePropertyType::Int: return value.ToInt();
    case ePropertyType::Number: return value.ToNumber();
    case ePropertyType::Boolean: return value.ToBool();
    default: return value.IsString() ? value : CZSValue(value.ToString());
    }
}

// One walk over one template. Open branches and declared names stay in the object after Run, so
// each run takes a new one.
class Expansion {
public:
    Expansion(const QString& name, CZSScope* scope) : m_name(name), m_scope(scope) {}

    // Also only checks, without a scope.
    bool Run(const QString& text, QString* output, std::vector<TemplateParameter>* parameters)
    {
        for (const Line& line : SplitLines(text)) {
            m_line = line.number;
            const auto [directive, rest] = ReadDirective(line.text);
            if (!(directive == Directive::None ? Text(line, output) : Control(directive, rest, parameters)))
                return false;
        }
        // The last branch is the innermost "$if" still open. The message gives its line, since
        // m_line is by now the last line of the template.
        if (!m_open.empty())
            return Fail(IDS_TEMPLATE_UNCLOSED_IF(m_open.back().line));
        return true;
    }

    const QString& Error() const { return m_error; }

private:
    // One open "$if". outerActive tells whether the lines around it are written, taken whether one
    // of its parts has already been active, and sawElse makes a further "$elseif" or "$else" an
    // error.
    struct Branch {
        int line = 0;
        bool outerActive = true;
        bool taken = false;
        bool active = false;
        bool sawElse = false;
    };

    // The innermost branch is enough, because a branch is made active only when the one around it
    // is.
    bool IsActive() const { return m_open.empty() || m_open.back().active; }

    bool Fail(const QString& message)
    {
        m_error = IDS_TEMPLATE_ERROR_AT(m_name, m_line, message);
        return false;
    }

    std::optional<CZSValue> Evaluate(QStringView expression)
    {
        const QString text = expression.trimmed().toString();
        if (!ParseScriptText(text, ScriptSyntax::Expression)) {
            Fail(IDS_TEMPLATE_BAD_EXPRESSION(text, GetScriptError().message));
            return std::nullopt;
        }
        // A check ends here: the expression parses, and an undefined value stands in for its
        // result.
        if (!m_scope)
            return CZSValue();
        return m_scope->EvaluateExpression(text);
    }

    bool Condition(QStringView expression, bool& result)
    {
        const std::optional<CZSValue> value = Evaluate(expression);
        result = value && value->IsTrue();
        return value.has_value();
    }

    bool Control(Directive directive, QStringView rest, std::vector<TemplateParameter>* parameters)
    {
        switch (directive) {
        case Directive::If: {
            // IsActive is asked before the push, so it answers for the enclosing branch.
            Branch branch{m_line, IsActive()};
            if (!Condition(rest, branch.active))
                return false;
            branch.active = branch.active && branch.outerActive;
            branch.taken = branch.active;
            m_open.push_back(branch);
            return true;
        }
        case Directive::ElseIf:
        case Directive::Else: {
            const QString word = directive == Directive::Else ? u"else"_qs : u"elseif"_qs;
            if (m_open.empty())
                return Fail(IDS_TEMPLATE_STRAY_DIRECTIVE(word));
            Branch& branch = m_open.back();
            if (branch.sawElse)
                return Fail(IDS_TEMPLATE_ELSE_TWICE(word));
            bool holds = true;
            if (directive == Directive::ElseIf && !Condition(rest, holds))
                return false;
            branch.sawElse = directive == Directive::Else;
            // With "$if" false and "$elseif" true, the second part becomes active and sets taken,
            // so a following "$else" stays off. Inside a part that is left out, outerActive keeps
            // all of them off.
            branch.active = branch.outerActive && !branch.taken && holds;
            branch.taken = branch.taken || branch.active;
            return true;
        }
        case Directive::EndIf:
            if (m_open.empty())
                return Fail(IDS_TEMPLATE_STRAY_DIRECTIVE(u"endif"_qs));
            m_open.pop_back();
            return true;
        // Not tied to the branches: a parameter inside a part that is left out is declared too.
        case Directive::Param: return Declare(rest, parameters);
        case Directive::Comment: return true;
        case Directive::Unknown: return Fail(IDS_TEMPLATE_UNKNOWN_DIRECTIVE(rest.toString()));
        case Directive::None: break;
        }
        return true;
    }

    bool Declare(QStringView text, std::vector<TemplateParameter>* parameters)
    {
        const std::optional<TemplateParameter> parameter = ParseParameter(text);
        if (!parameter)
            return Fail(IDS_TEMPLATE_BAD_PARAMETER);
        // The names have their own list because parameters is null in the runs that only check or
        // write.
        if (std::ranges::find(m_declared, parameter->definition.name) != m_declared.end())
            return Fail(IDS_TEMPLATE_PARAMETER_TWICE(parameter->definition.name));
        m_declared.push_back(parameter->definition.name);
        if (parameters)
            parameters->push_back(*parameter);
        return true;
    }

    bool Text(const Line& line, QString* output)
    {
        const bool writes = output && IsActive();
        QString expanded;
        const QStringView text = line.text;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A "$" at the end of the line, or before anything but "$", "{" or "!{", is plain
            // text, so "costs $5" stays as it is, while "$$" gives one "$".
            if (text[i] != u'$' || i + 1 == text.size()) {
                expanded += text[i];
            } else if (text[i + 1] == u'$') {
                expanded += u'$';
                ++i;
            } else if (text[i + 1] == u'{' || text.mid(i + 1).startsWith(u"!{")) {
                // "$!{" writes markup as it is; "${" writes text, escaped for the page.
                const bool isMarkup = text[i + 1] == u'!';
                // Points at the character before the "{", as FindInsertEnd and the cut below both
                // skip two characters from there.
                const qsizetype open = isMarkup ? i + 1 : i;
                const std::optional<qsizetype> end = FindInsertEnd(text, open);
                if (!end)
                    return Fail(IDS_TEMPLATE_OPEN_INSERT);
                // An insert on a line that is left out is still checked, but not run.
                CZSScope* scope = std::exchange(m_scope, writes ? m_scope : nullptr);
                // "${id}" at the start of a line has open 0 and end 4, so 2 characters from
                // position 2 are cut out: "id".
                const std::optional<CZSValue> value = Evaluate(text.mid(open + 2, *end - open - 2));
                m_scope = scope;
                if (!value)
                    return false;
                // An undefined value writes nothing, not a word for it.
                if (!value->IsUndefined())
                    expanded += isMarkup ? value->ToString() : EscapeHtml(value->ToString());
                i = *end;
            } else {
                expanded += text[i];
            }
        }
        if (writes)
            *output += expanded + line.ending.toString();
        return true;
    }

    const QString& m_name;
    CZSScope* m_scope;
    std::vector<Branch> m_open;
    QStringList m_declared;
    QString m_error;
    int m_line = 0;
};

} // namespace

// QuoteXmlAttribute puts a quote mark at each end. Both are cut off, so the result fits inside
// quotes that the caller writes.
QString EscapeHtml(const QString& text)
{
    // The same marks serve the text of an element.
    return QuoteXmlAttribute(text).sliced(1).chopped(1);
}

HtmlTemplate::HtmlTemplate(QString text, QString name) : m_text(std::move(text)), m_name(std::move(name)) {}

std::vector<TemplateParameter> HtmlTemplate::Parameters() const
{
    std::vector<TemplateParameter> parameters;
    // An error ends the walk without being reported here, and the parameters declared before it
    // are still returned.
    Expansion(m_name, nullptr).Run(m_text, nullptr, &parameters);
    return parameters;
}

TemplateResult HtmlTemplate::Expand(CZSScope& scope) const
{
    Expansion check(m_name, nullptr);
    if (!check.Run(m_text, nullptr, nullptr))
        return {{}, check.Error()};
    TemplateResult result;
    Expansion expansion(m_name, &scope);
    // What was written before a failure is dropped, and the caller gets only the error.
    if (!expansion.Run(m_text, &result.text, nullptr))
        return {{}, expansion.Error()};
    return result;
}

void DefineTemplateParameters(CZanvoObj& settings, const std::vector<TemplateParameter>& parameters)
{
    const ScriptObjectHandle values = settings.GetParameterValues();
    ComponentDefinition& component = settings.GetComponent();
    // The definitions are rebuilt from this template, but values stored under names that it does
    // not declare are left in place.
    component.parameters.clear();
    for (const TemplateParameter& parameter : parameters) {
        component.parameters.push_back(parameter.definition);
        CZSValue value;
        // A value that the settings already hold wins over the template's default, but is
        // converted to the type declared now.
        const bool kept = values->GetProperty(parameter.definition.name, value, true);
        values->SetProperty(parameter.definition.name,
                            kept ? ConvertedTo(parameter.definition.type, value) : parameter.defaultValue);
    }
}

} // namespace zanvo
