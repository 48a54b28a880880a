/*
 * Runs a dialog around a library tree in one of two modes, fixed by whether an object is given:
 * link or copy for that object, or insertion of what is picked. A change of selection in the tree
 * goes through UpdateButtons, which stores the picked symbol and enables the buttons by it. OnOK
 * reads the tree a last time and keeps the results that the caller fetches through the getters.
 */
#include "panels/library/LinkToSymbolDialog.h"

#include "model/DocObj.h"
#include "model/symbol/SymbolObj.h"
#include "panels/library/ContentTree.h"
#include "platform/StringTable.h"

#include <QLabel>
#include <QPushButton>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_LINK_TO_SYMBOL_TITLE, 0, "Link to Symbol");
ZANVO_TEXT(IDS_INSERT_FROM_LIBRARY_TITLE, 7280, "Insert from Library");
ZANVO_TEXT(IDS_SYMBOLS_IN_LIBRARY, 0, "Symbols in Library:");
ZANVO_TEXT(IDS_TIP_LIBRARY_SYMBOLS, 0, "Library symbols by category");
ZANVO_TEXT(IDS_LINK_TO_SYMBOL_BUTTON, 0, "Link to Symbol");
ZANVO_TEXT(IDS_TIP_LINK_TO_SYMBOL, 0, "Link to the selected symbol");
ZANVO_TEXT(IDS_COPY_SYMBOL_BUTTON, 0, "Copy Symbol");
ZANVO_TEXT(IDS_TIP_COPY_SYMBOL, 0, "Make the selected object into a copy of the selected symbol");
ZANVO_TEXT(IDS_INSERT_OK, 7333, "OK");

} // namespace

LinkToSymbolDlg::LinkToSymbolDlg(CZanvoObj* object, QWidget* parent)
    : CXDialog(object ? IDS_LINK_TO_SYMBOL_TITLE : IDS_INSERT_FROM_LIBRARY_TITLE, parent, QDialogButtonBox::Cancel),
      m_object(object),
      m_insertMode(!object),
      m_tree(new CContentTree)
{
    AddWidget(new QLabel(IDS_SYMBOLS_IN_LIBRARY.Text()));
    m_tree->setObjectName(u"symbols"_qs);
    m_tree->setToolTip(IDS_TIP_LIBRARY_SYMBOLS);
    m_tree->SetLibraryMode(true);
    m_tree->SetResourceGroups({.audio = false, .video = false, .images = false, .gradients = false});
    m_tree->SetShowsObjectGroups(true);
    m_tree->SetPickList(true);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    AddWidget(m_tree);
    SetResizable();

    // Both buttons end in accept(), so each notes its choice first. That flag is how the caller
    // tells a link from a copy afterwards.
    m_link = AddButton(m_insertMode ? IDS_INSERT_OK : IDS_LINK_TO_SYMBOL_BUTTON, [this] {
        m_makeCopy = false;
        accept();
    });
    m_link->setObjectName(u"link"_qs);
    m_link->setToolTip(IDS_TIP_LINK_TO_SYMBOL);
    m_link->setDefault(true);
    if (!m_insertMode) {
        m_copy = AddButton(IDS_COPY_SYMBOL_BUTTON, [this] {
            m_makeCopy = true;
            accept();
        });
        m_copy->setObjectName(u"copy"_qs);
        m_copy->setToolTip(IDS_TIP_COPY_SYMBOL);
    }
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &LinkToSymbolDlg::UpdateButtons);
    // Activating a row goes through the link button, so it ends as a link or an insertion and not
    // as a copy. Without a picked symbol it does nothing.
    connect(m_tree, &QTreeWidget::itemActivated, this, [this] {
        if (m_symbol)
            m_link->click();
    });
}

void LinkToSymbolDlg::OnInitDialog()
{
    // The search for the linked item below needs a filled tree.
    m_tree->RefreshNow();
    m_tree->ExpandAll();
    // Null in insert mode, so the test of movie below also guards the use of m_object.
    const CDocObj* movie = m_object ? m_object->GetDocObj() : nullptr;
    const CZanvoObj* linked =
        movie && m_object->HasLinkName() ? movie->FindLibraryItem(m_object->GetLinkName()) : nullptr;
    if (linked && linked->IsSymbolObj())
        m_tree->SelectOnlyItem(m_tree->FindItem(linked));
    // Gives the buttons their first state even if nothing was selected above.
    UpdateButtons();
}

void LinkToSymbolDlg::UpdateButtons()
{
    m_symbol = m_tree->GetSelectedSymbol();
    m_link->setEnabled(m_symbol != nullptr);
    if (m_copy)
        m_copy->setEnabled(m_symbol != nullptr);
}

bool LinkToSymbolDlg::OnOK()
{
    // Symbol and list are both taken from the selection as it is now. Other objects alone are not
    // enough: without a symbol the answer is false.
    UpdateButtons();
    m_selectedObjects = m_tree->CollectSelectedObjects();
    return m_symbol != nullptr;
}

} // namespace zanvo
