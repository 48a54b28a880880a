#pragma once

#include "panels/color/ColorButton.h"

namespace zanvo {

class AlphaCombo;
class ColorCodeEdit;
class ColorGrid;

// The popup picker: the web-safe and the recent colours, a code, alpha and the eyedropper.
class CColorMenuDlg : public DropdownButtonDlg {
public:
    CColorMenuDlg(QWidget& anchor, const CColor& color, ColorUse use);

    const CColor& GetColor() const { return m_color; }
    // It was closed in favour of the full picker.
    bool WantsMoreColors() const { return m_wantsMoreColors; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLayout* NewTopRow();
    void ConnectPalette(ColorGrid& palette, bool bringsAlpha);
    // `source` is the field that is being typed in, which is left alone.
    void SetColor(const CColor& color, const QWidget* source = nullptr);
    void Show(const CColor& color, const QWidget* source = nullptr);
    void Choose();

    ColorUse m_use;
    CColor m_color;
    bool m_wantsMoreColors = false;
    XColorButton* m_preview;
    ColorCodeEdit* m_code;
    AlphaCombo* m_alpha;
    std::vector<ColorGrid*> m_palettes;
};

} // namespace zanvo
