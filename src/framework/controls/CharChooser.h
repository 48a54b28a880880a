#pragma once

#include "framework/controls/DropdownButton.h"

#include <optional>

namespace zanvo {

// A grid of the characters 32 to 255 of the ANSI code page, with the one under the pointer magnified.
class CCharChooserDlg : public DropdownButtonDlg {
public:
    CCharChooserDlg(QWidget& anchor, const QFont& font, int initialCharacter);

    int Character() const { return m_selected.value_or(m_initial); }
    static QRect CellRect(int character);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Select(std::optional<int> character);

    QFont m_cellFont;
    int m_initial;
    std::optional<int> m_selected;
};

// Shows one character, and drops the character chooser.
class CCursorCharButton : public DropdownButton {
public:
    explicit CCursorCharButton(QWidget* parent = nullptr);

    int Value() const { return m_character; }
    void SetValue(int character);
    void SetCharFont(const QFont& font);
    const QFont& GetCharFont() const { return m_characterFont; }

protected:
    void DropDown() override;

private:
    QFont m_characterFont;
    int m_character = ' ';
};

} // namespace zanvo
