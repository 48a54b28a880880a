/*
 * Builds the line and fill rows of the shape page and carries their edits to the shapes. The form
 * shows one shape's ShapeStyle, and the rows enable or hide one another by predicates over that
 * style. An edit ends in Write, which applies the difference between the old and the new style to
 * the selected shapes. The page also serves the drawing tools, for which it edits a scratch object
 * of the document.
 */
#include "panels/pages/ShapePage.h"

#include "framework/controls/FillTypeButtons.h"
#include "model/DocObj.h"
#include "panels/PanelTexts.h"
#include "panels/color/ColorButton.h"
#include "panels/fill/FillStyleCtrl.h"
#include "panels/fill/LineStyleControls.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_SHAPE_PAGE_TITLE, 5136, "Shape");
ZANVO_TEXT(IDS_SHAPE_LINE_LABEL, 0, "Line:");
ZANVO_TEXT(IDS_SHAPE_FILL_LABEL, 0, "Fill:");
ZANVO_TEXT(IDS_TIP_LINE_STYLE, 1949, " Line style");
ZANVO_TEXT(IDS_TIP_LINE_COLOR, 1947, " Specify a colour for lines");
ZANVO_TEXT(IDS_TIP_LINE_WIDTH, 1950, " Line width");
// The positions are the values of FillKind, as AddFillRow casts the chosen entry to that type.
// With Image at 3, the entry for a linked fill gets 4.
ZANVO_TEXT(IDS_FILL_KINDS, 0, "None|Solid|Gradient|Image");
ZANVO_TEXT(IDS_TIP_FILL_KIND, 1694, "Select fill type");
ZANVO_TEXT(IDS_TIP_FILL_COLOR, 1691, "Specify a solid colour for fills");
ZANVO_TEXT(IDS_FILL_OVERLAPS, 0, "Fill overlaps");
ZANVO_TEXT(IDS_TIP_FILL_OVERLAPS, 1410,
           "When checked, the shape is displayed with solid fill only and self-overlapping areas solid");

// The entry of the list of fill kinds that names a linked library fill.
constexpr int kLinkedFill = static_cast<int>(FillKind::Image) + 1;
constexpr double kLineWidthStep = 0.1;
constexpr int kListWidth = 92;

const bool kRegistered = RegisterObjectPage<CShapePage, CGraphicObj>(
    {ToolId::Rectangle, ToolId::Ellipse, ToolId::AutoShape, ToolId::Line, ToolId::Pencil, ToolId::Pen});

// Overlapping fills are displayed with a solid fill only, so the line and the kind of fill cannot
// be chosen meanwhile.
bool IsStylable(const ShapeStyle& style)
{
    return !style.fillOverlaps;
}

bool HasLine(const ShapeStyle& style)
{
    return IsStylable(style) && style.lineKind != DashKind::NoStroke;
}

// The predicate holds its own copy of the kind, so it stays valid in the form after this call has
// returned.
auto IsKind(FillKind kind)
{
    return [kind](const ShapeStyle& style) { return style.fillKind == kind; };
}

// The fifth entry exists only while the fill is linked and carries the name of the library item.
// Without a link the list ends at "Image".
Choices FillChoices(const ShapeStyle& style)
{
    Choices choices = ByPosition(IDS_FILL_KINDS.Text().split(u'|'));
    if (!style.fillLink.isEmpty())
        choices.emplace_back(kLinkedFill, style.fillLink, "fill-linked");
    return choices;
}

} // namespace

// The order matters beyond the layout: AddFillCommands continues the row begun by AddFillRow and
// creates the m_library that AddLibraryList puts into the form.
CShapePage::CShapePage() : CSymbolPage(IDS_SHAPE_PAGE_TITLE)
{
    AddLineRow();
    AddFillRow();
    AddFillCommands();
    AddFillSettings();
    AddImageRows();
    AddLibraryList();

    // The form sees the first shape alone; what has changed in it is then made in all of them.
    m_form.EditableIf([this] { return IsEditable(); });
    m_form.Edit<CGraphicObj>({
        .objects = [this] { return OneOrNone(GetShape()); },
        .read =
            [this](CGraphicObj& shape) {
                // Reads into the style kept from the shape before, so that what this shape lacks
                // retains its last value.
                m_style.ReadFrom(shape);
                return m_style;
            },
        .write = [this](CGraphicObj&, const ShapeStyle& style, const ShapeStyle& before) { Write(style, before); },
    });
}

CSymbolObj* CShapePage::GetToolDefault() const
{
    return GetDocObj() ? &GetDocObj()->GetScratchGraphicObj() : nullptr;
}

// Keeps m_style in step with the edit, since the next read starts from it.
void CShapePage::Write(const ShapeStyle& style, const ShapeStyle& before)
{
    m_style = style;
    // A tool's default is changed without an undo step. A gradient change that continues an
    // earlier one passes no object to record either, so it adds no step of its own.
    const bool recordsUndo = !EditsToolDefault() && !m_gradientCtrl->ContinuesChange();
    ApplyShapeStyle(GetSymbols<CGraphicObj>(), style, before,
                    {recordsUndo ? GetEditedObject() : nullptr, m_gradientCtrl->ChangeText()});
}

void CShapePage::AddLineRow()
{
    auto* kinds = new CLineStyleComboBox;
    kinds->setFixedWidth(kListWidth);
    m_form.AddControl(IDS_SHAPE_LINE_LABEL, &ShapeStyle::lineKind, kinds).Tip(IDS_TIP_LINE_STYLE).EnabledIf(IsStylable);
    connect(kinds, &CLineStyleComboBox::CustomChosen, this, &CShapePage::EditCustomLine);
    m_form.Beside();
    m_form.AddControl({}, &ShapeStyle::lineColor, new CColorMenuButton(ColorUse::WithAlpha))
        .Name("lineColor")
        .Tip(IDS_TIP_LINE_COLOR)
        .EnabledIf(HasLine);
    m_form.Beside();
    m_form.Add({}, &ShapeStyle::lineWidth)
        .Name("lineWidth")
        .Range(0, ShapeStyle::kMaxLineWidth)
        .Step(kLineWidthStep)
        .Unit(IDS_PANEL_UNIT_PX)
        .Tip(IDS_TIP_LINE_WIDTH)
        .EnabledIf(HasLine);
}

// A cancelled dialog leaves the style as it was, including the line kind.
void CShapePage::EditCustomLine()
{
    CCustomLineDlg dialog(m_form.Values().customDashes, this);
    if (!dialog.DoModal())
        return;
    // Kind and dashes are set in a single change, so the custom kind is not applied with the
    // former dashes.
    m_form.Change([dashes = dialog.GetDashArray()](ShapeStyle& style) {
        style.lineKind = DashKind::Custom;
        style.customDashes = dashes;
    });
}

void CShapePage::AddFillRow()
{
    // A link hides the real kind: a linked gradient reads as 4, not 2.
    const Via kind(
        [](const ShapeStyle& v) { return v.fillLink.isEmpty() ? static_cast<int>(v.fillKind) : kLinkedFill; },
        [this](ShapeStyle& v, int choice) {
            // The linked entry merely names the present link, so choosing it changes nothing.
            if (choice == kLinkedFill)
                return;
            v.fillKind = static_cast<FillKind>(choice);
            // Choosing a plain kind breaks the link. An image fill also needs a picture, which is
            // looked up at once.
            v.fillLink.clear();
            if (v.fillKind == FillKind::Image)
                v.image = FindStartingImage(v);
        });
    m_form.AddChoice(IDS_SHAPE_FILL_LABEL, kind, FillChoices)
        .Tip(IDS_TIP_FILL_KIND)
        .EnabledIf(IsStylable)
        .ChoiceEnabledIf(FillKind::Image, [this](const ShapeStyle& v) { return FindStartingImage(v) != nullptr; })
        .Widget()
        ->setFixedWidth(kListWidth);
    m_form.Beside();
    // This button and the two after it take turns by fill kind. The colour button also shows for
    // "None", the kind below Solid.
    m_form.AddControl({}, &ShapeStyle::fillColor, new CColorMenuButton(ColorUse::WithAlpha))
        .Name("fillColor")
        .Tip(IDS_TIP_FILL_COLOR)
        .VisibleIf([](const ShapeStyle& v) { return v.fillKind <= FillKind::Solid; });
    m_form.Beside();
    m_form
        .AddControl(
            {}, [](ShapeStyle & v) -> auto& { return v.gradient.radial; }, new CGradientTypeButton)
        .Name("gradientType")
        .VisibleIf(IsKind(FillKind::Gradient));
    m_form.Beside();
    m_form.AddControl({}, &ShapeStyle::tiled, new CBitmapTypeButton)
        .Name("imageType")
        .VisibleIf(IsKind(FillKind::Image));
}

void CShapePage::AddFillSettings()
{
    // The option needs a shape whose contours are all closed; without a shape it is disabled.
    m_form.Add(IDS_FILL_OVERLAPS, &ShapeStyle::fillOverlaps)
        .Tip(IDS_TIP_FILL_OVERLAPS)
        .VisibleIf(IsKind(FillKind::Solid))
        .EnabledIf([this] { return GetShape() && GetShape()->GetShapeCore().AreAllContoursClosed(); });
    // The control is kept because Write asks it whether a change continues and what the change is
    // called.
    m_gradientCtrl = m_form
                         .AddControl(
                             {}, [](ShapeStyle & v) -> auto& { return v.gradient.stops; }, new CFillStyleCtrl)
                         .Name("gradient")
                         .VisibleIf(IsKind(FillKind::Gradient))
                         .Widget();
}

} // namespace zanvo
