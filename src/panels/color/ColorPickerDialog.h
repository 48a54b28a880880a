#pragma once

#include "framework/dialogs/Dialog.h"
#include "panels/color/ColorButton.h"
#include "panels/color/ColorSliders.h"

#include <QListWidget>

class QStackedWidget;

namespace zanvo {

class AlphaCombo;
class ColorCodeEdit;
class ColorGrid;
class LibraryPicker;
class NumberEdit;

// The named colours, each with a swatch.
class ColourListCtrl : public QListWidget {
public:
    ColourListCtrl();

    // Selects nothing for a colour without a name.
    void SelectColour(ColorRef color);
    static ColorRef ColourOf(const QListWidgetItem& item);
};

// The full colour picker. The colour stays exactly what it was until the user changes it.
class ModalColourPickerDialog : public CXDialog {
public:
    enum class View { Field, WebSafe, Named, Library };

    ModalColourPickerDialog(const CColor& color, ColorUse use, QWidget* parent = nullptr);

    // For editing a library colour itself.
    void DisableLibrary();
    CColor GetColor() const;

    void done(int result) override;

private:
    static constexpr int kComponentCount = 6;

    QWidget* NewViews();
    QLayout* NewFields();
    QLayout* NewPreviewRow();
    void ConnectPalette(ColorGrid& palette, bool bringsAlpha);
    void ConnectLibrary();
    void SetView(View view);
    void SetMode(ColorComponent mode);
    // `source` is the control that the user is working in, which is left alone.
    void SetColor(const CColor& color, const QWidget* source = nullptr);
    void SetRgb(ColorRef rgb, const QWidget* source = nullptr);
    void ShowNumbers(const CColor& color, const QWidget* source = nullptr);
    void AddOrDeleteLibraryColor();

    const CColor m_opening;
    const ColorUse m_use;
    CColor m_color;
    ColorComponent m_mode = ColorComponent::Brightness;
    RadioGroup* m_viewRadios;
    QStackedWidget* m_views;
    GradientSlider2D* m_field;
    GradientSlider1D* m_bar;
    ColorGrid* m_webSafe;
    ColorGrid* m_recent;
    ColourListCtrl* m_list;
    LibraryPicker* m_library;
    XColorButton* m_preview;
    CFlatButton* m_libraryButton;
    ColorCodeEdit* m_code;
    AlphaCombo* m_alpha;
    QButtonGroup m_modeRadios;
    std::array<NumberEdit*, kComponentCount> m_numbers{};
};

} // namespace zanvo
