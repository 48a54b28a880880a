#pragma once

#include "framework/dialogs/Dialog.h"

namespace zanvo {

class CContentTree;
class CSymbolObj;
class CZanvoObj;

// Picks symbols of the library: one for an object to link to or copy, or any number to place on the stage.
class LinkToSymbolDlg : public CXDialog {
public:
    // Without an object the dialog inserts what is picked.
    explicit LinkToSymbolDlg(CZanvoObj* object, QWidget* parent = nullptr);

    CSymbolObj* GetSymbol() const { return m_symbol; }
    bool MakesCopy() const { return m_makeCopy; }
    // In tree order.
    const std::vector<CZanvoObj*>& GetSelectedObjects() const { return m_selectedObjects; }

protected:
    void OnInitDialog() override;
    bool OnOK() override;

private:
    void UpdateButtons();

    CZanvoObj* m_object;
    bool m_insertMode;
    CSymbolObj* m_symbol = nullptr;
    bool m_makeCopy = false;
    std::vector<CZanvoObj*> m_selectedObjects;
    CContentTree* m_tree;
    QPushButton* m_link;
    QPushButton* m_copy = nullptr;
};

} // namespace zanvo
