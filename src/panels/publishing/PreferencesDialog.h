#pragma once

#include "framework/dialogs/SheetDialog.h"

#include <typeindex>

namespace zanvo {

// Every preference of the user, page by page. OK and Apply show the changes at once.
class CToolsOptionsDialog : public CPropertySheetWithTree {
public:
    // Without a class, the first page is shown first.
    explicit CToolsOptionsDialog(std::optional<std::type_index> firstPage = std::nullopt, QWidget* parent = nullptr);

protected:
    bool ApplyContents() override;
};

// The pages that only this sheet shows.
CXPropertyPage* NewAppearancePrefsPage();
CXPropertyPage* NewTemplatePrefsPage();
CXPropertyPage* NewExportPrefsPage();
CXPropertyPage* NewPlayerPrefsPage();

} // namespace zanvo
