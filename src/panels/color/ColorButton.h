#pragma once

#include "framework/controls/DropdownButton.h"
#include "framework/form/FieldAccess.h"
#include "geometry/Color.h"

#include <optional>

namespace zanvo {

// What a colour is chosen for.
enum class ColorUse {
    Opaque,
    WithAlpha,
    // A colour of the program itself: opaque, never made web-safe, and offered from the standard colours.
    Interface,
};

// The colour as a picker hands it on: web-safe if the option says so, and opaque unless alpha is allowed.
CColor ConstrainColor(const CColor& color, ColorUse use);

// The preview of a picker. Given a previous colour it shows that in its left half, where a click brings it back.
class XColorButton : public CFlatButton {
    Q_OBJECT

public:
    XColorButton();

    const CColor& GetColor() const { return m_color; }
    void SetColor(const CColor& color);
    void SetPreviousColor(const CColor& color);

signals:
    void Restored(const CColor& previous);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CColor m_color;
    std::optional<CColor> m_previous;
};

// The colour button of pages and dialogs:  form.AddControl(label, &V::color, new CColorMenuButton(ColorUse::WithAlpha))
class CColorMenuButton : public DropdownButton {
public:
    explicit CColorMenuButton(ColorUse use = ColorUse::Opaque, QWidget* parent = nullptr);

    const CColor& Value() const { return m_color; }
    void SetValue(const CColor& color);
    void ShowMixed() { SetValue(CColor::Undefined()); }
    // Whether the colour may be see-through: with the switch off the picker offers opaque colours only.
    void SetDisplayFlag(bool withAlpha);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void DropDown() override;
    void paintEvent(QPaintEvent* event) override;

private:
    ColorUse m_use;
    CColor m_color;
};

// Lets a colour button edit a ColorRef member.
template <class V>
auto AsColor(ColorRef V::*member)
{
    return Via([member](const V& v) { return CColor(v.*member, 255); },
               [member](V& v, const CColor& color) { v.*member = color.GetColorRef(); });
}

// Drops the popup picker under the anchor, and goes on to the full one if the user asks for it. Nothing when cancelled.
std::optional<CColor> PickColor(QWidget& anchor, const CColor& current, ColorUse use);

} // namespace zanvo
