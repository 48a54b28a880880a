#pragma once

#include "model/editing/ShapeStyleEdit.h"
#include "panels/pages/SymbolPage.h"

namespace zanvo {

class CFillStyleCtrl;
class LibraryPicker;

// The line and fill of the selected shapes or, for a drawing tool, of the shapes to come.
class CShapePage : public CSymbolPage {
public:
    CShapePage();

private:
    bool AcceptsObject(const CSymbolObj& object) const override { return object.IsGraphicObj(); }
    CSymbolObj* GetToolDefault() const override;
    CGraphicObj* GetShape() const { return static_cast<CGraphicObj*>(GetSymbol()); }

    void AddLineRow();
    void AddFillRow();
    void AddFillSettings();
    void Write(const ShapeStyle& style, const ShapeStyle& before);
    void EditCustomLine();

    // ShapePageFills.cpp.
    void AddFillCommands();
    void AddImageRows();
    void AddLibraryList();
    void ShowLibraryFills(const ShapeStyle& style);
    // A picture that an image fill could begin with; null when there is none.
    CSmartHandle<FillImage> FindStartingImage(const ShapeStyle& style) const;
    void TakeLibraryFill(const CZanvoObj& item);
    void SetFillLink(bool link);
    void AddFillToLibrary();
    void EditFillTransform(int command);
    // Loads a picture file into the fill; the row of the file filter gives a path without an extension its own.
    bool ImportImage(const QString& path, int filterRow);
    void OpenImage();
    void EditImageDetails();

    Form<ShapeStyle> m_form{this};
    // As last shown, which supplies what the next shape lacks.
    ShapeStyle m_style;
    CFillStyleCtrl* m_gradientCtrl = nullptr;
    LibraryPicker* m_library = nullptr;
};

} // namespace zanvo
