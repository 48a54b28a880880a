/*
 * Lets the user choose the HTML template of a movie, the name of its SWF file and the values of
 * the parameters that the template declares. The form edits an HtmlValues, while ParameterList
 * keeps the parameter values in a map of its own. Whenever the form changes, Reload compares the
 * chosen template with m_shownTemplate and refills the list if they differ. The movie is written
 * only by ApplyToMovie, which relies on the list having been filled for m_shownTemplate.
 */
#include "exchange/PublishOptions.h"
#include "framework/form/Form.h"
#include "model/DocObj.h"
#include "panels/PanelTexts.h"
#include "panels/publishing/ExportSettingsDialog.h"
#include "script/objects/ZSObjectBase.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValidator>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_HTML_PAGE_TITLE, 0, "HTML");
ZANVO_TEXT(IDS_HTML_CUSTOM_TEMPLATE, 0, "Use a custom template:");
ZANVO_TEXT(IDS_HTML_SPECIFY_SWF, 0, "Specify the SWF file name:");
ZANVO_TEXT(IDS_HTML_PARAMETERS, 0, "Template parameters:");
ZANVO_TEXT(IDS_HTML_NO_PARAMETERS, 0, "This template has no parameters.");

constexpr QStringView kSwfExtension = u".swf";
constexpr int kDescriptionLines = 2;
constexpr int kShownRows = 10;

// The two switches are the opposites of the movie's useDefaultTemplate and swfNamedLikePage, so
// that a set check box enables the field beside it.
struct HtmlValues {
    bool customTemplate = false;
    QString templateName;
    bool specifySwfName = false;
    QString swfName;

    bool operator==(const HtmlValues&) const = default;
};

// A typed name keeps only its file name, which always ends in ".swf".
QString AsSwfFileName(const QString& text)
{
    // Backslashes become slashes first, so that a typed Windows path is split into folder and name
    // on every platform.
    const QFileInfo file(QString(text).replace(u'\\', u'/').trimmed());
    // Blank text or a path that ends in a slash has no file name and gives an empty string, not a
    // bare extension.
    if (file.fileName().isEmpty())
        return {};
    // Only the last extension is replaced: "out\intro.html" gives "intro.swf", "a.b.swf" stays
    // "a.b.swf" and "intro" becomes "intro.swf".
    return (file.suffix().isEmpty() ? file.fileName() : file.completeBaseName()) + kSwfExtension.toString();
}

// The parameters that a template declares, each with a value that the user may change.
class ParameterList : public QWidget {
public:
    ParameterList() : m_table(new QTableWidget(0, 2)), m_description(new QLabel)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins({});
        m_table->setHorizontalHeaderLabels({IDS_GRID_NAME, IDS_GRID_VALUE});
        m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        m_table->verticalHeader()->hide();
        m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_table->setSelectionMode(QAbstractItemView::SingleSelection);
        // The height is reserved for ten rows however few the template has, so the page keeps its
        // size when the template changes.
        m_table->setMinimumHeight(m_table->verticalHeader()->defaultSectionSize() * kShownRows);
        m_description->setWordWrap(true);
        m_description->setMinimumHeight(m_description->fontMetrics().lineSpacing() * kDescriptionLines);
        m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        layout->addWidget(m_table, 1);
        layout->addWidget(m_description);
        // The signal also carries the column and the previous cell; the lambda takes just its
        // first argument, the new row.
        connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row) { ShowDescription(row); });
    }

    void Show(const std::vector<TemplateParameter>& parameters, const std::map<QString, CZSValue>& values)
    {
        m_parameters = parameters;
        // Reload passes this list's own map, so this may be a self-assignment, which std::map
        // allows. Entries that the new template does not declare stay in the map, and so come back
        // when the user returns to the earlier template.
        m_values = values;
        m_table->setRowCount(0);
        for (const TemplateParameter& parameter : parameters)
            AddRow(parameter);
        const bool hasAny = !parameters.empty();
        m_table->setEnabled(hasAny);
        // With no parameters no row gets selected, so the description is set here directly; -1
        // leads to the note that the template has none.
        ShowDescription(hasAny ? 0 : -1);
        if (hasAny)
            m_table->selectRow(0);
    }

    const std::map<QString, CZSValue>& Values() const { return m_values; }

private:
    void AddRow(const TemplateParameter& parameter)
    {
        const ComponentParameter& definition = parameter.definition;
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        auto* name = new QTableWidgetItem(definition.name);
        // Leaving out Qt::ItemIsEditable keeps the name column read-only.
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        name->setToolTip(definition.prompt);
        m_table->setItem(row, 0, name);
        const CZSValue value = m_values.contains(definition.name) ? m_values[definition.name] : parameter.defaultValue;
        // The default is written back too, so each parameter shown has an entry in m_values.
        // IsModifiedFromMovie and ApplyToMovie look names up with at(), which throws when one is
        // missing.
        m_values[definition.name] = value;

        // The handlers below outlive `parameter`, which may belong to a temporary vector of the
        // caller, so they capture copies.
        const QString key = definition.name;
        if (definition.type == ePropertyType::Boolean || !definition.controlParams.isEmpty()) {
            auto* list = new QComboBox;
            const bool isBoolean = definition.type == ePropertyType::Boolean;
            // The choices are separated by bars: "low|medium|high" gives three entries.
            list->addItems(isBoolean ? QStringList{"true", "false"} : definition.controlParams.split(u'|'));
            // Set before the signal is connected, so that showing the value does not write it
            // back.
            list->setCurrentText(value.ToString());
            connect(list, &QComboBox::currentTextChanged, this, [this, key, isBoolean](const QString& text) {
                // A Boolean is kept as a real bool, any other choice as its text.
                m_values[key] = isBoolean ? CZSValue(text == u"true") : CZSValue(text);
            });
            m_table->setCellWidget(row, 1, list);
            return;
        }
        auto* edit = new QLineEdit(value.ToString());
        const ePropertyType type = definition.type;
        if (type == ePropertyType::Int)
            edit->setValidator(new QIntValidator(edit));
        else if (type == ePropertyType::Number)
            edit->setValidator(new QDoubleValidator(edit));
        // Each keystroke is stored, half-typed input included: an emptied Int field or a lone "-"
        // does not convert and counts as 0 until more is typed.
        connect(edit, &QLineEdit::textEdited, this, [this, key, type](const QString& text) {
            if (type == ePropertyType::Int)
                m_values[key] = text.toInt();
            else if (type == ePropertyType::Number)
                m_values[key] = text.toDouble();
            else
                m_values[key] = text;
        });
        m_table->setCellWidget(row, 1, edit);
    }

    void ShowDescription(int row)
    {
        // The row is -1 when the table has no current cell, which also happens while the rows are
        // replaced.
        const bool valid = row >= 0 && row < std::ssize(m_parameters);
        m_description->setText(valid                  ? m_parameters[row].definition.prompt
                               : m_parameters.empty() ? IDS_HTML_NO_PARAMETERS()
                                                      : QString());
    }

    QTableWidget* m_table;
    QLabel* m_description;
    // Indexed by table row, so it must match the order in which AddRow was called.
    std::vector<TemplateParameter> m_parameters;
    std::map<QString, CZSValue> m_values;
};

std::map<QString, CZSValue> ValuesOf(CDocObj& movie)
{
    std::map<QString, CZSValue> values;
    const ScriptObjectHandle stored = movie.GetExportSettingsObj().GetParameterValues();
    QStringList names;
    stored->ListPropertyNames(names);
    for (const QString& name : names)
        values[name] = stored->Get(name, true);
    return values;
}

class ExportHTMLTemplateDialog : public ExportSettingsPage {
public:
    explicit ExportHTMLTemplateDialog(CDocObj& movie)
        : ExportSettingsPage(IDS_HTML_PAGE_TITLE), m_movie(movie), m_templates(ListHtmlTemplates())
    {
        const HtmlExportSettings& html = movie.GetHtmlSettings();
        m_values = {!html.useDefaultTemplate,
                    html.templateName.isEmpty() ? GetOptionDefaultHTMLTemplate()
                                                : AsHtmlTemplateName(html.templateName),
                    !html.swfNamedLikePage, html.swfName};
        // A template whose file is no longer listed is still offered. Without this indexOf would
        // give -1 and the movie's choice would not appear.
        if (!m_templates.contains(m_values.templateName))
            m_templates.append(m_values.templateName);

        m_form.AddCheck(IDS_HTML_CUSTOM_TEMPLATE, &HtmlValues::customTemplate);
        m_form.Beside();
        // The choice works with positions in m_templates, so the list must be complete before this
        // and must not be reordered later. A position outside it gives an empty name.
        m_form
            .AddChoice(
                {},
                Via([this](const HtmlValues& v) { return static_cast<int>(m_templates.indexOf(v.templateName)); },
                    [this](HtmlValues& v, int index) { v.templateName = m_templates.value(index); }),
                ByPosition(m_templates))
            .Name("template")
            .EnabledIf(&HtmlValues::customTemplate);
        m_form.AddCheck(IDS_HTML_SPECIFY_SWF, &HtmlValues::specifySwfName);
        m_form.Beside();
        m_form.Add({}, &HtmlValues::swfName)
            .Name("swfName")
            .EnabledIf(&HtmlValues::specifySwfName)
            .OnChange([](HtmlValues& v) { v.swfName = AsSwfFileName(v.swfName); });
        m_form.AddWidget(IDS_HTML_PARAMETERS, m_parameters);
        m_form.Edit(m_values);
        // The list is filled from the movie's stored values before Changed is connected, so that
        // Reload starts with a valid m_shownTemplate to compare with.
        m_shownTemplate = ChosenTemplate(m_values);
        m_parameters->Show(ReadHtmlTemplateParameters(m_shownTemplate), ValuesOf(movie));
        connect(&m_form, &FormBase::Changed, this, [this] { Reload(); });
    }

    bool Validate() override
    {
        if (!ExportSettingsPage::Validate())
            return false;
        // The two methods below take the template from m_shownTemplate, so it is brought in line
        // with the form once more after the base class has accepted the input.
        Reload();
        return true;
    }

    // A value that the movie does not hold yet counts as its default.
    bool IsModifiedFromMovie() const override
    {
        if (!(Settings() == m_movie.GetHtmlSettings()))
            return true;
        const ScriptObjectHandle stored = m_movie.GetExportSettingsObj().GetParameterValues();
        // Only the parameters of the shown template are compared; values kept from templates tried
        // before do not make the page modified.
        for (const TemplateParameter& parameter : ReadHtmlTemplateParameters(m_shownTemplate)) {
            const QString& name = parameter.definition.name;
            CZSValue value;
            if (!stored->GetProperty(name, value, true))
                value = parameter.defaultValue;
            if (!(value == m_parameters->Values().at(name)))
                return true;
        }
        return false;
    }

    void ApplyToMovie(CDocObj& movie) const override
    {
        movie.SetHtmlSettings(Settings());
        CExportSettingsObj& stored = movie.GetExportSettingsObj();
        // The loop walks the component held by `stored`, so the template is loaded into it first.
        // Its parameters must be those that the list shows, or at() throws.
        LoadHTMLTemplateParameters(m_shownTemplate, stored);
        for (const ComponentParameter& parameter : stored.GetComponent().parameters)
            stored.GetParameterValues()->SetProperty(parameter.name, m_parameters->Values().at(parameter.name));
    }

private:
    static QString ChosenTemplate(const HtmlValues& v)
    {
        return v.customTemplate ? v.templateName : GetOptionDefaultHTMLTemplate();
    }

    // Starting from the movie's own settings keeps any field that this page does not edit, and
    // makes an untouched page compare equal. A movie with no template name that uses the default
    // keeps the empty name, although the page shows the default one.
    HtmlExportSettings Settings() const
    {
        HtmlExportSettings html = m_movie.GetHtmlSettings();
        html.useDefaultTemplate = !m_values.customTemplate;
        // The default template that the page shows in place of none is not chosen by that.
        if (m_values.customTemplate)
            html.templateName = m_values.templateName;
        html.swfNamedLikePage = !m_values.specifySwfName;
        html.swfName = m_values.swfName;
        return html;
    }

    // The list follows the template that is chosen now; values already given stay.
    void Reload()
    {
        const QString chosen = ChosenTemplate(m_form.Values());
        // Changes to other fields arrive here too; rebuilding the rows for them would discard the
        // editors and the selected row for nothing.
        if (chosen == m_shownTemplate)
            return;
        m_shownTemplate = chosen;
        m_parameters->Show(ReadHtmlTemplateParameters(chosen), m_parameters->Values());
    }

    CDocObj& m_movie;
    QStringList m_templates;
    HtmlValues m_values;
    QString m_shownTemplate;
    // Created without a parent and handed to the form in the constructor.
    ParameterList* m_parameters = new ParameterList;
    // Declared last, so it is destroyed before the template list and the values that its callbacks
    // use.
    Form<HtmlValues> m_form{this};
};

} // namespace

ExportSettingsPage* NewHtmlTemplatePage(CDocObj& movie)
{
    return new ExportHTMLTemplateDialog(movie);
}

} // namespace zanvo
