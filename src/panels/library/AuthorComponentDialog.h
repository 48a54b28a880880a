#pragma once

#include "framework/dialogs/SheetDialog.h"
#include "model/object/ComponentAuthoring.h"

namespace zanvo {

class CListRowButtons;
class CSetupPropertiesListCtrl;
class CXListCtrl;
class CXNoColourEditForScript;
class CDocObj;
class CZanvoObj;

// The page that lists a component's parameters. Nothing reaches the object before the sheet's OK.
class CAuthorComponentProperties : public CXPropertyPage {
public:
    explicit CAuthorComponentProperties(ComponentAuthoring& authoring);

    void Load() override;
    bool Validate() override;
    void OnCancel() override;

    const std::vector<ParameterRow>& Rows() const { return m_authoring.rows; }
    CXListCtrl& Table() const;
    // These act on the current row.
    void AddRow();
    void DeleteRow();
    void MoveRow(int direction);
    // Both take the values away when OK is pressed; the first also empties the table.
    void ClearAll();
    void ClearValues();
    // Each reports a file that cannot be read or written; the table stays as it was.
    bool ImportParameters(const QString& path);
    bool ExportParameters(const QString& path, bool utf8);

private:
    void ShowRows(int current);
    void ReadRow(int row, int column);
    void UpdateButtons();
    void SaveColumnWidths();
    void AskImport();
    void AskExport();

    ComponentAuthoring& m_authoring;
    CSetupPropertiesListCtrl* m_table;
    CListRowButtons* m_buttons = nullptr;
    bool m_widthsSet = false;
};

// One of the three scripts of a component.
class CAuthorComponentScriptPage : public CXPropertyPage {
public:
    CAuthorComponentScriptPage(const QString& title, const QString& label, QString& script);

    void Load() override;
    bool Validate() override;
    CXNoColourEditForScript& Edit() const { return *m_edit; }

private:
    QString& m_script;
    CXNoColourEditForScript* m_edit;
};

// Edits what makes an object a component: its parameters and its three scripts. OK applies them as one undo step.
class CAuthorComponentDialog : public CPropertySheetWithTree {
public:
    explicit CAuthorComponentDialog(CZanvoObj& object, QWidget* parent = nullptr);
    ~CAuthorComponentDialog() override;

    CAuthorComponentProperties& Parameters() const { return *m_parameters; }
    CAuthorComponentScriptPage& ScriptPage(int index) const { return *m_scripts.at(index); }

protected:
    void OnInitDialog() override;
    bool ApplyContents() override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SaveRect();

    CZanvoObj& m_object;
    ComponentAuthoring m_authoring;
    CAuthorComponentProperties* m_parameters;
    std::array<CAuthorComponentScriptPage*, 3> m_scripts{};
    QRect m_savedRect;
    bool m_initialised = false;
};

// The object that the author component command edits, or null.
CZanvoObj* GetAuthorComponentTarget(CDocObj& movie);
bool CanAuthorComponent(const CDocObj& movie);
// Runs the dialog on the target; answers whether OK applied it.
bool AuthorComponent(CDocObj& movie);

} // namespace zanvo
