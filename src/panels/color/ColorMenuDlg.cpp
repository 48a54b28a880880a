/*
 * Runs the popup in which a colour is hovered, clicked, typed or sampled. Edits go through
 * SetColor, which constrains the colour to the use, stores it in m_color and calls Show to refresh
 * the controls; hovering calls Show alone, so m_color survives a passing pointer. Choose is the
 * path that records m_color among the recent colours before accepting. The caller reads GetColor
 * afterwards, or WantsMoreColors when the popup closed in favour of the full picker.
 */
#include "panels/color/ColorMenuDlg.h"

#include "framework/look/Look.h"
#include "framework/look/ToolTips.h"
#include "panels/color/ColorPalette.h"
#include "panels/color/ColorStores.h"
#include "panels/color/PickerControls.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TIP_MORE_COLORS, 2017, "Show advanced color chooser");
ZANVO_TEXT(IDS_TIP_USE_THIS_COLOR, 0, "Use this color");

} // namespace

CColorMenuDlg::CColorMenuDlg(QWidget& anchor, const CColor& color, ColorUse use)
    : DropdownButtonDlg(anchor),
      m_use(use),
      m_color(color),
      m_preview(new XColorButton),
      m_code(new ColorCodeEdit),
      m_alpha(new AlphaCombo)
{
    auto* webSafe = new CColorPaletteButton;
    auto* recent = new MRUColorPaletteButton(use);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kRowSpacing, kRowSpacing, kRowSpacing, kRowSpacing);
    layout->setSpacing(kRowSpacing);
    layout->addLayout(NewTopRow());
    layout->addWidget(webSafe);
    layout->addWidget(recent->InScrollArea());
    m_alpha->setVisible(use == ColorUse::WithAlpha);

    ConnectPalette(*webSafe, false);
    ConnectPalette(*recent, true);
    connect(recent, &ColorGrid::Missed, this, &QWidget::close);
    connect(m_preview, &QToolButton::clicked, this, &CColorMenuDlg::Choose);
    connect(m_code, &ColorCodeEdit::ColorTyped, this, [this](ColorRef rgb) {
        SetColor({rgb, m_color.Alpha()}, m_code);
    });
    connect(m_alpha, &AlphaCombo::AlphaChanged, this, [this](int alpha) {
        SetColor({m_color.GetColorRef(), alpha}, m_alpha);
    });
    connect(m_alpha, &AlphaCombo::Chosen, this, &CColorMenuDlg::Accept);
    // This must follow both ConnectPalette calls, because Show frames the current colour in the
    // grids listed in m_palettes.
    Show(m_color);
    m_code->setFocus();
    m_code->selectAll();
}

QLayout* CColorMenuDlg::NewTopRow()
{
    auto* eyedropper = new Eyedropper;
    connect(eyedropper, &Eyedropper::Sampled, this, [this](ColorRef rgb) { SetColor({rgb, m_color.Alpha()}); });
    connect(eyedropper, &Eyedropper::Finished, this, [this](bool outside) {
        if (outside)
            Choose();
    });
    auto* more = new CFlatButton("more-colors", IDS_TIP_MORE_COLORS);
    more->setObjectName("more");
    connect(more, &QToolButton::clicked, this, [this] {
        // The flag is set before closing so that it already holds when the caller looks at it.
        m_wantsMoreColors = true;
        close();
    });
    SetTip(m_preview, IDS_TIP_USE_THIS_COLOR);

    auto* row = new QHBoxLayout;
    row->setSpacing(kRowSpacing / 2);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_preview, new QLabel(u"#"_qs), m_code, m_alpha})
        row->addWidget(widget);
    row->addStretch();
    row->addWidget(eyedropper);
    row->addWidget(more);
    return row;
}

// With bringsAlpha a cell's own alpha is taken over; without it the cell gives the RGB and the
// current alpha stays. With m_color at alpha 128, a web-safe red cell therefore gives red at 128.
// Alpha is read at the time of the signal, so later alpha edits count.
void CColorMenuDlg::ConnectPalette(ColorGrid& palette, bool bringsAlpha)
{
    m_palettes.push_back(&palette);
    const auto colorOf = [this, bringsAlpha](const CColor& cell) {
        return ConstrainColor(bringsAlpha ? cell : CColor(cell.GetColorRef(), m_color.Alpha()), m_use);
    };
    connect(&palette, &ColorGrid::Hovered, this, [this, colorOf](const CColor& cell) { Show(colorOf(cell)); });
    connect(&palette, &ColorGrid::HoverEnded, this, [this] { Show(m_color); });
    connect(&palette, &ColorGrid::DoubleClicked, this, &CColorMenuDlg::Choose);
    connect(&palette, &ColorGrid::Picked, this, [this, colorOf](const CColor& cell, Qt::KeyboardModifiers keys) {
        SetColor(colorOf(cell));
        // Shift keeps the popup open, with the picked colour already stored.
        if (!keys.testFlag(Qt::ShiftModifier))
            Choose();
    });
}

void CColorMenuDlg::SetColor(const CColor& color, const QWidget* source)
{
    m_color = ConstrainColor(color, m_use);
    Show(m_color, source);
}

void CColorMenuDlg::Show(const CColor& color, const QWidget* source)
{
    m_preview->SetColor(color);
    // Rewriting the field that is being typed in would disturb the caret and half-typed text. In
    // the other cases the new code is selected again, so that typing replaces it.
    if (source != m_code) {
        m_code->SetColor(color);
        if (m_code->hasFocus())
            m_code->selectAll();
    }
    if (source != m_alpha)
        m_alpha->SetAlpha(color.Alpha());
    for (ColorGrid* palette : m_palettes)
        palette->SetColor(m_color);
}

void CColorMenuDlg::Choose()
{
    AddRecentColour(m_color);
    Accept();
}

void CColorMenuDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Choose();
    else
        DropdownButtonDlg::keyPressEvent(event);
}

// Presses reach this when no child takes them, such as on the margins. ColorGrid has an empty
// press handler for that reason: it accepts the press, which would otherwise propagate here and
// close the popup before the release could pick a cell.
void CColorMenuDlg::mousePressEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()))
        close();
    else
        DropdownButtonDlg::mousePressEvent(event);
}

} // namespace zanvo
