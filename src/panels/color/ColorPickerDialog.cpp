/*
 * Runs the full picker, in which sliders, palettes, a named list, the library, number fields and
 * an eyedropper all edit one colour, m_color. Changes from these controls meet in SetColor, which
 * updates the other controls and ends in ShowNumbers; hovering calls ShowNumbers alone and so
 * leaves m_color as it was. The control that caused a change is passed along as the source and is
 * skipped, which prevents feedback and keeps typed text intact. On closing, done saves the view
 * and mode and, if accepted, records the colour as recent.
 */
#include "panels/color/ColorPickerDialog.h"

#include "framework/controls/NumberEdit.h"
#include "framework/look/Icons.h"
#include "framework/look/Look.h"
#include "geometry/Numbers.h"
#include "model/library/StyleItems.h"
#include "panels/PanelContext.h"
#include "panels/color/ColorPalette.h"
#include "panels/color/ColorStores.h"
#include "panels/color/PickerControls.h"
#include "panels/library/LibraryEditing.h"
#include "panels/library/LibraryPicker.h"
#include "platform/Settings.h"
#include "shapes/FillAssets.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>

namespace zanvo {

namespace {

using View = ModalColourPickerDialog::View;

ZANVO_TEXT(IDS_COLOR_PICKER_TITLE, 0, "Color");
// The position of a name is its View value, so the order has to match the enum and the pages added
// in NewViews.
ZANVO_TEXT(IDS_COLOR_VIEW_NAMES, 0, "Spectrum|Web-safe|Named|Library");
// These follow the order of ColorComponent, since NewFields uses the row number as the component.
ZANVO_TEXT(IDS_COLOR_COMPONENT_NAMES, 0, "&Red:|&Green:|&Blue:|&Hue:|&Saturation:|Brigh&tness:");
ZANVO_TEXT(IDS_COLOR_CODE_LABEL, 0, "&Code:");
ZANVO_TEXT(IDS_TIP_COLOR_BEFORE_AFTER, 0, "The old color and the new one");
ZANVO_TEXT(IDS_TIP_ADD_COLOR_TO_LIBRARY, 6207, "Add color to library");
ZANVO_TEXT(IDS_TIP_DELETE_COLOR_FROM_LIBRARY, 6208, "Delete color from library");

constexpr Option<View> kOptionPickerView{u"MColPicker", u"View", View::Field};
constexpr Option<ColorComponent> kOptionPickerMode{u"MColPicker", u"Mode", ColorComponent::Brightness};

constexpr QSize kViewSize(ColorGrid::kColumns* ColorGrid::kCellSize + 1, 216);
constexpr QSize kLibraryCell(ColorGrid::kCellSize, ColorGrid::kCellSize);

QString UnitOf(ColorComponent component)
{
    return component < ColorComponent::Hue ? QString() : component == ColorComponent::Hue ? u"°"_qs : u"%"_qs;
}

// The cast is unchecked, so the item must be a solid colour. The picker is set to Kind::Colors,
// and its items are what gets passed here.
CColor ColorOfItem(const CZanvoObj& item)
{
    return static_cast<const CSolidColorObj&>(item).GetSolidColor()->GetColor();
}

} // namespace

// Row i holds entry i of NamedColours(); SelectColour relies on this to turn a position in that
// table into a row.
ColourListCtrl::ColourListCtrl()
{
    for (const NamedColour& named : NamedColours()) {
        auto* item = new QListWidgetItem(named.name, this);
        item->setData(Qt::DecorationRole, CColor(named.color, 255).ToQColor());
    }
}

ColorRef ColourListCtrl::ColourOf(const QListWidgetItem& item)
{
    return CColor(item.data(Qt::DecorationRole).value<QColor>()).GetColorRef();
}

void ColourListCtrl::SelectColour(ColorRef color)
{
    // Without the blocker, selecting a row from code would emit itemSelectionChanged and set the
    // dialog's colour again through SetRgb.
    const QSignalBlocker quiet(this);
    // If several names share a colour, the first one is selected.
    const auto named = std::ranges::find(NamedColours(), color, &NamedColour::color);
    setCurrentRow(named == NamedColours().end() ? -1 : static_cast<int>(named - NamedColours().begin()));
}

// The order matters here. NewViews creates the sliders, the web-safe grid, the list and the
// library that the later steps use, and NewPreviewRow dereferences both palettes. SetColor touches
// nearly all the controls, so it waits until they exist and the mode and view are set.
ModalColourPickerDialog::ModalColourPickerDialog(const CColor& color, ColorUse use, QWidget* parent)
    : CXDialog(IDS_COLOR_PICKER_TITLE, parent), m_opening(color), m_use(use), m_color(color)
{
    m_viewRadios = new RadioGroup(ByPosition(IDS_COLOR_VIEW_NAMES.Text().split(u'|')), RadioGroup::Style::InRow);
    auto* recent = new MRUColorPaletteButton(use);
    m_recent = recent;

    auto* body = new QWidget;
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins({});
    grid->setHorizontalSpacing(kGroupSpacing);
    grid->addWidget(m_viewRadios, 0, 0, 1, 2);
    grid->addWidget(NewViews(), 1, 0);
    grid->addLayout(NewFields(), 1, 1);
    grid->addWidget(recent->InScrollArea(), 2, 0);
    grid->addLayout(NewPreviewRow(), 2, 1);
    AddWidget(body);

    ConnectPalette(*m_webSafe, false);
    ConnectPalette(*m_recent, true);
    ConnectLibrary();
    connect(m_viewRadios, &RadioGroup::Committed, this, [this] { SetView(static_cast<View>(*m_viewRadios->Value())); });

    const ColorComponent mode = kOptionPickerMode.Get();
    // A stored mode outside the enum would index past the component tables, so it falls back to
    // Brightness; the stored view is clamped to its range for the same reason.
    SetMode(mode >= ColorComponent::Red && mode <= ColorComponent::Brightness ? mode : ColorComponent::Brightness);
    SetView(std::clamp(kOptionPickerView.Get(), View::Field, View::Library));
    SetColor(color);
    if (!PanelContext::GetDocObj() || use == ColorUse::Interface)
        DisableLibrary();
}

QWidget* ModalColourPickerDialog::NewViews()
{
    m_bar = new GradientSlider1D(kViewSize.height());
    // The bar has to exist first, because the field takes the width that it leaves: 267 less the
    // bar's 32 and the spacing.
    m_field = new GradientSlider2D(kViewSize - QSize(m_bar->width() + kRowSpacing, 0));
    auto* sliders = new QWidget;
    auto* row = new QHBoxLayout(sliders);
    row->setContentsMargins({});
    row->setSpacing(kRowSpacing);
    for (ColorSlider* slider : std::initializer_list<ColorSlider*>{m_field, m_bar}) {
        row->addWidget(slider);
        connect(slider, &ColorSlider::Moved, this, [this](const CColor& color) { SetColor(color); });
        connect(slider, &ColorSlider::DoubleClicked, this, &QDialog::accept);
    }

    m_webSafe = new CColorPaletteButton;
    m_list = new ColourListCtrl;
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        // An empty selection is no choice of colour, so the current one stays.
        if (!m_list->selectedItems().isEmpty())
            SetRgb(ColourListCtrl::ColourOf(*m_list->selectedItems().front()), m_list);
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    m_library = new LibraryPicker;

    m_views = new QStackedWidget;
    m_views->setFixedSize(kViewSize);
    // SetView uses the View value as the page index, so the pages are added in enum order.
    for (QWidget* view : std::initializer_list<QWidget*>{sliders, m_webSafe, m_list, m_library})
        m_views->addWidget(view);
    return m_views;
}

QLayout* ModalColourPickerDialog::NewFields()
{
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(kRowSpacing);
    grid->setHorizontalSpacing(kRowSpacing);
    const QStringList names = IDS_COLOR_COMPONENT_NAMES.Text().split(u'|');
    int row = 0;
    // The loop variable is a reference into m_numbers, so the assignment below fills the array.
    // The lambda copies the pointer, and for that reason has to be created after the assignment.
    for (NumberEdit*& number : m_numbers) {
        const auto component = static_cast<ColorComponent>(row);
        auto* radio = new QRadioButton(names.value(row));
        m_modeRadios.addButton(radio, row);
        number = new NumberEdit;
        number->setObjectName(u"component%1"_qs.arg(row));
        connect(number, &NumberEdit::TextEdited, this, [this, number, component] {
            // Text that yields no value leaves the colour alone, and the edited field isn't
            // rewritten during typing.
            if (const auto value = number->TypedValue())
                SetColor(WithComponent(m_color, component, *value), number);
        });
        // When editing ends, the skipped field is brought into line with the colour. If 300 was
        // read for red, WithComponent stored 255, and the field now shows that.
        connect(number, &NumberEdit::editingFinished, this, [this] { ShowNumbers(m_color); });
        grid->addWidget(radio, row, 0);
        grid->addWidget(number, row, 1);
        grid->addWidget(new QLabel(UnitOf(component)), row++, 2);
    }
    connect(&m_modeRadios, &QButtonGroup::idClicked, this,
            [this](int id) { SetMode(static_cast<ColorComponent>(id)); });

    const auto addRow = [&](const QString& text, QWidget* control, bool shown) {
        auto* label = new QLabel(text);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row++, 1);
        // The alpha row is hidden but still created, because ShowNumbers writes to m_alpha
        // whatever the use.
        if (!shown) {
            label->hide();
            control->hide();
        }
    };
    addRow(IDS_COLOR_CODE_LABEL, m_code = new ColorCodeEdit, true);
    addRow(IDS_COLOR_ALPHA_LABEL, m_alpha = new AlphaCombo, m_use == ColorUse::WithAlpha);
    grid->setRowStretch(row, 1);
    connect(m_code, &ColorCodeEdit::ColorTyped, this, [this](ColorRef rgb) { SetRgb(rgb, m_code); });
    connect(m_alpha, &AlphaCombo::AlphaChanged, this, [this](int alpha) {
        CColor color = m_color;
        color.SetAlpha(alpha);
        SetColor(color, m_alpha);
    });
    return grid;
}

QLayout* ModalColourPickerDialog::NewPreviewRow()
{
    m_preview = new XColorButton;
    m_preview->SetPreviousColor(m_opening);
    m_preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    SetTip(m_preview, IDS_TIP_COLOR_BEFORE_AFTER);
    connect(m_preview, &XColorButton::Restored, this, [this] { SetColor(m_opening); });

    auto* eyedropper = new Eyedropper;
    eyedropper->PassPressesTo(*m_webSafe);
    eyedropper->PassPressesTo(*m_recent);
    connect(eyedropper, &Eyedropper::Sampled, this, [this](ColorRef rgb) { SetRgb(rgb); });
    connect(eyedropper, &Eyedropper::Finished, this, [this](bool outside) {
        if (outside)
            accept();
    });

    m_libraryButton = new CFlatButton;
    m_libraryButton->setObjectName("libraryButton");
    connect(m_libraryButton, &QToolButton::clicked, this, &ModalColourPickerDialog::AddOrDeleteLibraryColor);

    auto* row = new QHBoxLayout;
    row->setSpacing(kRowSpacing);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_preview, eyedropper, m_libraryButton})
        row->addWidget(widget);
    return row;
}

// Hovering previews a cell in the numbers and the swatch, and HoverEnded puts m_color back. A
// double click can simply accept, since its first release has already picked the cell. Without
// bringsAlpha the current alpha is kept, as web-safe cells stand for RGB only.
void ModalColourPickerDialog::ConnectPalette(ColorGrid& palette, bool bringsAlpha)
{
    const auto colorOf = [this, bringsAlpha](const CColor& cell) {
        return bringsAlpha ? cell : CColor(cell.GetColorRef(), m_color.Alpha());
    };
    connect(&palette, &ColorGrid::Hovered, this, [this, colorOf](const CColor& cell) { ShowNumbers(colorOf(cell)); });
    connect(&palette, &ColorGrid::HoverEnded, this, [this] { ShowNumbers(m_color); });
    connect(&palette, &ColorGrid::Picked, this, [this, colorOf](const CColor& cell) { SetColor(colorOf(cell)); });
    connect(&palette, &ColorGrid::DoubleClicked, this, &QDialog::accept);
}

void ModalColourPickerDialog::ConnectLibrary()
{
    m_library->SetSource(LibraryPicker::Kind::Colors, kLibraryCell);
    m_library->SetEditsOnDoubleClick(false);
    // Naming the library as the source keeps SetColor from selecting again by colour, so the item
    // that was clicked stays selected.
    connect(m_library, &LibraryPicker::Picked, this,
            [this](CZanvoObj& item) { SetColor(ColorOfItem(item), m_library); });
    connect(m_library, &LibraryPicker::Hovered, this,
            [this](CZanvoObj* item) { ShowNumbers(item ? ColorOfItem(*item) : m_color); });
    connect(m_library, &LibraryPicker::MenuRequested, this, [this](CZanvoObj& item, QPoint screenPoint) {
        ShowLibraryFillMenu(item, screenPoint);
        // The menu may have changed the library, so the colour is set again to refresh the
        // selection and the add or delete button.
        SetColor(m_color);
    });
}

void ModalColourPickerDialog::DisableLibrary()
{
    m_viewRadios->SetChoiceEnabled(static_cast<int>(View::Library), false);
    m_libraryButton->setEnabled(false);
    // The view can already be on the library page, as it is restored from the settings, so it has
    // to be moved off the page that was just disabled.
    if (m_views->currentWidget() == m_library)
        SetView(View::Field);
}

// The components and the code can be edited in the Field view alone; elsewhere they are read-only
// displays. Setting them read-only instead of disabling them still lets them follow a hover.
void ModalColourPickerDialog::SetView(View view)
{
    m_viewRadios->SetValue(static_cast<int>(view));
    m_views->setCurrentIndex(static_cast<int>(view));
    for (QAbstractButton* radio : m_modeRadios.buttons())
        radio->setEnabled(view == View::Field);
    for (NumberEdit* number : m_numbers)
        number->setReadOnly(view != View::Field);
    m_code->setReadOnly(view != View::Field);
    m_list->SelectColour(m_color.GetColorRef());
}

// The bar changes the mode's component and the field the other two, so both need the same mode.
void ModalColourPickerDialog::SetMode(ColorComponent mode)
{
    m_mode = mode;
    m_modeRadios.button(static_cast<int>(mode))->setChecked(true);
    m_bar->SetMode(mode);
    m_field->SetMode(mode);
}

void ModalColourPickerDialog::SetRgb(ColorRef rgb, const QWidget* source)
{
    SetColor({rgb, m_color.Alpha()}, source);
}

void ModalColourPickerDialog::SetColor(const CColor& color, const QWidget* source)
{
    m_color = color;
    // Uses without alpha are forced to be opaque here, whatever a palette, library item or caller
    // brought along.
    if (m_use != ColorUse::WithAlpha)
        m_color.SetAlpha(255);
    m_bar->SetColour(m_color);
    m_field->SetColour(m_color);
    m_webSafe->SetColor(m_color);
    m_recent->SetColor(m_color);
    if (source != m_list)
        m_list->SelectColour(m_color.GetColorRef());
    if (source != m_library)
        m_library->SelectColour(m_color);
    // This has to come after SelectColour, since the selected item tells whether the colour is in
    // the library, and with it whether the button adds or deletes.
    const bool inLibrary = m_library->GetSelectedItem() != nullptr;
    m_libraryButton->SetIcon(inLibrary ? "list-remove" : "list-add");
    SetTip(m_libraryButton, inLibrary ? IDS_TIP_DELETE_COLOR_FROM_LIBRARY : IDS_TIP_ADD_COLOR_TO_LIBRARY);
    ShowNumbers(m_color, source);
}

// Shows a colour without storing it, so it serves both for the current colour and for a hovered
// one.
void ModalColourPickerDialog::ShowNumbers(const CColor& color, const QWidget* source)
{
    m_preview->SetColor(ConstrainColor(color, m_use));
    for (int component = 0; NumberEdit * number : m_numbers) {
        const int value = RoundToInt(GetComponent(color, static_cast<ColorComponent>(component++)));
        // Fields show rounded values while m_color keeps the finer ones: a saturation of 0.504
        // shows as 50. A field that already reads the right number isn't written again.
        if (number != source && number->TypedValue() != value)
            number->SetValue(value);
    }
    if (source != m_code)
        m_code->SetColor(color);
    if (source != m_alpha)
        m_alpha->SetAlpha(color.Alpha());
}

// A selected item is deleted; with no selection the current colour is added. Setting the colour
// again afterwards looks it up anew and switches the button's icon and tip.
void ModalColourPickerDialog::AddOrDeleteLibraryColor()
{
    if (CZanvoObj* item = m_library->GetSelectedItem())
        m_library->DeleteLibraryItems(item);
    else
        m_library->AddColorToLibrary(m_color);
    SetColor(m_color);
}

CColor ModalColourPickerDialog::GetColor() const
{
    // If the ARGB value equals the opening one, the opening colour itself is returned and not a
    // constrained copy, so opening and accepting doesn't alter it.
    return m_color.GetArgb() == m_opening.GetArgb() ? m_opening : ConstrainColor(m_color, m_use);
}

void ModalColourPickerDialog::done(int result)
{
    // Cancelling leaves the recent colours alone, but the view and mode are remembered either way.
    if (result == Accepted)
        AddRecentColour(GetColor());
    kOptionPickerView.Set(static_cast<View>(m_views->currentIndex()));
    kOptionPickerMode.Set(m_mode);
    CXDialog::done(result);
}

} // namespace zanvo
