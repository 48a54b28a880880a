#pragma once

#include "framework/dialogs/PropertyPage.h"
#include "model/protection/KnownPasswords.h"

namespace zanvo {

class CListRowButtons;
class CKnownPasswordsListCtrl;

// The preferences page that lists the known passwords, by description, and imports and exports them.
class CPasswordManagerPage : public CXPropertyPage {
public:
    CPasswordManagerPage();

    void Load() override;
    bool Apply() override;
    void OnCancel() override;

    const KnownPasswordList& Rows() const { return m_rows; }
    // These act on the current row; each shows the result.
    void AddRow();
    void DeleteRow();
    void MoveRow(int direction);
    void ClearAll();
    // Appends the entries of the file that the list lacks, and answers how many; a file that cannot be read is
    // reported.
    int ImportFile(const QString& path);
    // Answers false after reporting a file that could not be written.
    bool ExportFile(const QString& path, bool utf8);

private:
    void Fill();
    void ShowRows(int current);
    void UpdateButtons();
    void SaveColumnWidths();
    void AskImport();
    void AskExport();

    CKnownPasswordsListCtrl* m_list;
    CListRowButtons* m_buttons;
    KnownPasswordList m_rows;
    bool m_filled = false;
};

} // namespace zanvo
