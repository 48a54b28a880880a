/*
 * Handles the fill beyond its plain settings: its transform, its link to a library item, and the
 * picture of an image fill. Most commands compute a value and pass it to m_form.Change, which
 * leads to the page's Write. Editing the image details and adding a fill to the library work on
 * the shape directly instead. The library list follows the fill kind, and its selected item
 * decides what the link button shows and does.
 */
#include "framework/controls/FillTypeButtons.h"
#include "framework/controls/MenuButton.h"
#include "framework/look/Icons.h"
#include "images/BitsCore.h"
#include "model/DocObj.h"
#include "model/document/ZanvoDoc.h"
#include "model/library/StyleItems.h"
#include "panels/PanelTexts.h"
#include "panels/fill/FillOptionsDlg.h"
#include "panels/images/ImagePropertiesDialog.h"
#include "panels/import/FileDialogEx.h"
#include "panels/import/Picture.h"
#include "panels/library/LibraryDialogs.h"
#include "panels/library/LibraryEditing.h"
#include "panels/library/LibraryPicker.h"
#include "panels/pages/ShapePage.h"
#include "platform/Prompts.h"

#include <QFileDialog>
#include <QFileInfo>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TIP_FILL_TRANSFORM, 1693, "Change how the image or gradient fills the shape");
ZANVO_TEXT(IDS_FILL_FIT_TO_SHAPE, 0, "&Fit to Shape");
ZANVO_TEXT(IDS_FILL_RESET_TRANSFORM, 0, "&Reset Transform");
ZANVO_TEXT(IDS_FILL_EDIT_TRANSFORM, 0, "&Edit Fill Transform...");
ZANVO_TEXT(IDS_TIP_LIBRARY_FILLS, 0, "The fills of this kind in the library");
ZANVO_TEXT(IDS_FILL_IMAGE_SIZE, 0, "%1 x %2 pixels");
ZANVO_TEXT(IDS_IMAGE_DETAILS_BUTTON, 0, "Details...");
ZANVO_TEXT(IDS_TIP_IMAGE_DETAILS, 2788, "Modify the details of the selected image");
ZANVO_TEXT(IDS_TIP_OPEN_IMAGE_FILE, 0, "Open Image");
ZANVO_TEXT(IDS_TIP_RELOAD_IMAGE, 0, "Reload the content from the external file ");

enum TransformMenuItem { kFitToShape = 33542, kResetTransform, kEditTransform };

constexpr QSize kImagePreviewSize(64, 64);

// The side serves as both width and height of a cell in the library list.
struct LibraryView {
    LibraryPicker::Kind kind;
    int cellSide;
};

// By fill kind.
constexpr LibraryView kLibraryViews[] = {{LibraryPicker::Kind::None, 12},
                                         {LibraryPicker::Kind::Colors, 12},
                                         {LibraryPicker::Kind::Gradients, 20},
                                         {LibraryPicker::Kind::Images, 39}};

bool HasFill(const ShapeStyle& style)
{
    return style.fillKind != FillKind::None;
}

// The kind can be Image while no picture is set, so code that dereferences the image checks both
// through this function.
bool HasImage(const ShapeStyle& style)
{
    return style.fillKind == FillKind::Image && style.image;
}

// A gradient can be fitted whatever the tiled flag says, as that flag belongs to images. An image
// can be fitted only when it is not tiled.
bool CanFit(const ShapeStyle& style)
{
    return style.fillKind == FillKind::Gradient || !style.tiled;
}

} // namespace

// Starts with Beside, so it must directly follow the row to which its buttons belong. The library
// list is created here but placed in the form later, by AddLibraryList.
void CShapePage::AddFillCommands()
{
    auto* transform = new CMenuButton;
    transform->SetIcon("tool-fill-transform");
    transform->SetAlwaysFramed(true);
    m_form.Beside();
    m_form.AddWidget({}, transform)
        .Name("fillTransform")
        .Tip(IDS_TIP_FILL_TRANSFORM)
        .EnabledIf([](const ShapeStyle& v) { return v.fillKind >= FillKind::Gradient; });
    // Refilled at each opening, because the entries depend on the current style: a tiled image has
    // "Fit to Shape" disabled, and a gradient has no "Reset Transform".
    connect(transform, &CMenuButton::AboutToDropDown, this, [this, transform] {
        QMenu& menu = transform->Menu();
        menu.clear();
        AddMenuItem(menu, kFitToShape, IDS_FILL_FIT_TO_SHAPE)->setEnabled(CanFit(m_form.Values()));
        if (m_form.Values().fillKind == FillKind::Image)
            AddMenuItem(menu, kResetTransform, IDS_FILL_RESET_TRANSFORM);
        AddMenuItem(menu, kEditTransform, IDS_FILL_EDIT_TRANSFORM);
    });
    connect(transform, &CMenuButton::Committed, this, [this, transform] { EditFillTransform(transform->Value()); });

    // With no library item to link to, the button adds one.
    m_library = new LibraryPicker;
    auto* link = new LibFillButton;
    m_form.Beside();
    m_form.AddWidget({}, link)
        .Name("fillLink")
        .EnabledIf(HasFill)
        .OnShow([this](LibFillButton& button, const ShapeStyle& v) {
            // Must come before the state is worked out, since it sets the list's source and
            // selection, which GetSelectedItem then reports.
            ShowLibraryFills(v);
            // An existing link wins. Otherwise a selected item means that the fill is a copy which
            // could be linked, and no selection turns the button into one that adds the fill to
            // the library.
            const auto state = !v.fillLink.isEmpty()          ? LibFillButton::kLinked
                               : m_library->GetSelectedItem() ? LibFillButton::kCopy
                                                              : LibFillButton::kNoLibraryChoice;
            button.SetValue(state);
            SetTip(&button,
                   state == LibFillButton::kNoLibraryChoice ? IDS_TIP_ADD_FILL_TO_LIBRARY : IDS_TIP_MODIFY_FILL_LINK);
        });
    // Acts on the value that the button has after the click: linked ties the fill to the selected
    // item, copy removes the link.
    connect(link, &LibFillButton::Committed, this, [this, link] {
        if (link->Value() == LibFillButton::kNoLibraryChoice)
            AddFillToLibrary();
        else
            SetFillLink(link->Value() == LibFillButton::kLinked);
    });
}

// The rows for picture, text and details require an actual image. The open button needs just the
// image kind, so a fill still without a picture can be given one.
void CShapePage::AddImageRows()
{
    auto* preview = new CPicture(nullptr, false, false, false);
    preview->setFixedSize(kImagePreviewSize);
    preview->SetBackgroundColor(Qt::white);
    m_form.AddWidget({}, preview).VisibleIf(HasImage).OnShow([](CPicture& picture, const ShapeStyle& v) {
        picture.SetObject(HasImage(v) ? v.image : nullptr);
    });
    m_form.Beside();
    m_form
        .AddInfo({},
                 [](const ShapeStyle& v) {
                     const QSize size = HasImage(v) ? v.image->GetNominalSize() : QSize();
                     if (!HasImage(v))
                         return QString();
                     QString text = v.image->GetSourceName() + u'\n' + IDS_FILL_IMAGE_SIZE(size.width(), size.height());
                     // Export and size descriptions exist for bitmaps alone; other images show
                     // their name and dimensions, such as "640 x 480 pixels".
                     if (const auto* bitmap = dynamic_cast<const CBitsCore*>(v.image.get()))
                         text += u'\n' + bitmap->DescribeExported(nullptr, false) + u'\n' +
                                 bitmap->DescribeEncodedSize(nullptr, false);
                     return text;
                 })
        .VisibleIf(HasImage);
    m_form.AddButton(IDS_IMAGE_DETAILS_BUTTON, [this] { EditImageDetails(); })
        .Name("imageDetails")
        .Tip(IDS_TIP_IMAGE_DETAILS)
        .VisibleIf(HasImage);
    m_form.Beside();
    m_form.AddIconButton("document-open", IDS_TIP_OPEN_IMAGE_FILE, [this] { OpenImage(); })
        .Name("openImage")
        .VisibleIf([](const ShapeStyle& v) { return v.fillKind == FillKind::Image; });
    m_form.Beside();
    m_form
        .AddIconButton("view-refresh", IDS_TIP_RELOAD_IMAGE,
                       [this] {
                           // Reloading does nothing for an image that is not a bitmap. A bitmap is
                           // read again from its source path, with filter row 0 as no file filter
                           // was chosen.
                           const auto* bitmap = dynamic_cast<const CBitsCore*>(m_form.Values().image.get());
                           if (bitmap)
                               ImportImage(bitmap->GetBitsObj()->GetSourcePath(), 0);
                       })
        .Name("reloadImage")
        .VisibleIf(HasImage);
}

// Answers true only when the fill was given a new picture. An unreadable file is reported and
// gives false; a reload that finds the same pixels gives false silently.
bool CShapePage::ImportImage(const QString& path, int filterRow)
{
    const QString file = AddFilterExtension(path, filterRow);
    auto bitmap = std::make_shared<CBitsJPEG>(GetDocObj());
    const WaitCursor wait;
    // A name still without an extension is refused before any loading is tried.
    if (QFileInfo(file).suffix().isEmpty() || !bitmap->LoadFile(file)) {
        ReportUnreadableImage();
        return false;
    }
    bitmap->GetBitsObj()->WarnJpegRecompression();
    // A reload keeps the settings of the picture it replaces.
    if (const auto* current = dynamic_cast<const CBitsCore*>(m_form.Values().image.get())) {
        auto kept = std::make_shared<CBitsJPEG>(GetDocObj());
        kept->Assign(*current);
        // Pixel data of its own: the current one is shared with other fills and with undo states.
        kept->NewPixelData();
        // The new pixels go in only after NewPixelData; written earlier they would alter the data
        // that other fills share.
        kept->GetBitsObjForChange().Assign(*bitmap->GetBitsObj());
        kept->MergePixelData();
        // After the merge both pictures may hold the very same data object, which the pointer
        // comparison settles quickly. Otherwise the contents are compared, and equal ones leave
        // the form unchanged.
        if (current->GetBitsObj() == kept->GetBitsObj() || current->GetBitsObj()->IsEqual(*kept->GetBitsObj()))
            return false;
        bitmap = std::move(kept);
    }
    m_form.Change([bitmap](ShapeStyle& v) { v.image = bitmap; });
    return true;
}

void CShapePage::OpenImage()
{
    CFileDialogEx dialog(true, {}, this, FDX_FILES | FDX_PREVIEW | FDX_FILTERINDEX);
    dialog.setWindowTitle(IDS_OPEN_IMAGE_CAPTION.Text());
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = ImageFileFilters();
    dialog.setNameFilters(filters);
    dialog.SetKind(kFileKindImage);
    // Filter rows count from 1: the second filter has index 1 and gives row 2. A filter not found
    // gives -1 and thus row 0, as in a reload.
    if (dialog.DoModal() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        ImportImage(dialog.selectedFiles().front(), int(filters.indexOf(dialog.selectedNameFilter())) + 1);
}

// The undo step stays only when the dialog was accepted with a change.
void CShapePage::EditImageDetails()
{
    CGraphicObj* shape = GetShape();
    // Yields null for an image of another class, and the command then ends without a dialog.
    auto bitmap = std::dynamic_pointer_cast<CBitsJPEG>(m_form.Values().image);
    CDocObj* movie = GetDocObj();
    if (!shape || !bitmap || !movie || !Validate())
        return;
    // Recorded before the dialog runs, so that the undo state holds the shape as it was
    // beforehand.
    const bool recorded = movie->RecordDocumentUndo(IDS_UNDO_IMAGE_PROPERTIES);
    ImagePropertiesDialog dialog(shape, shape, ImagePropertiesDialog::kExportPage, this);
    dialog.SetBitmap(bitmap);
    const bool accepted = dialog.Run();
    {
        // The block ends the batch before the page is loaded again.
        const CDocUpdateBatch batch(shape);
        if (accepted && dialog.HasChanged()) {
            dialog.AcceptIntoTarget();
        } else {
            dialog.RestoreTarget();
            // Tied to the recording: had none been made, this would discard the step of an earlier
            // command.
            if (recorded)
                movie->DiscardLastUndoState();
        }
        shape->RefreshGraphicShapes(false);
        shape->Invalidate();
        shape->UpdateAllViews();
    }
    // The shape was changed without the form, which therefore has to read it again.
    Load();
}

void CShapePage::AddLibraryList()
{
    m_form.AddWidget({}, m_library).Name("libraryFills").Tip(IDS_TIP_LIBRARY_FILLS);
    connect(m_library, &LibraryPicker::Picked, this, &CShapePage::TakeLibraryFill);
    connect(m_library, &LibraryPicker::MenuRequested, this, [this](CZanvoObj& item, QPoint screenPoint) {
        // Copied before the menu opens, so the later change does not depend on the item still
        // being there or keeping its name.
        const QString name = item.GetName();
        const bool canLink = m_form.Values().fillLink.isEmpty();
        if (ShowLibraryFillMenu(item, screenPoint, {.hasLink = true, .canLink = canLink, .hasDetails = true}))
            m_form.Change([name](ShapeStyle& v) { v.fillLink = name; });
        Load();
    });
}

// The fill kind is the index into kLibraryViews, so that table needs an entry for each kind, in
// the same order. A gradient fill, for example, lists gradients in cells of 20 by 20.
void CShapePage::ShowLibraryFills(const ShapeStyle& style)
{
    const LibraryView& view = kLibraryViews[static_cast<int>(style.fillKind)];
    m_library->SetSource(view.kind, {view.cellSide, view.cellSide});
    m_library->SelectForObject(GetShape());
}

// Tries three sources in turn: the style's present image, the first image in the library, and a
// copy of the document's placeholder. Without a shape it returns the style's image, which may be
// null, and this is what disables the "Image" choice.
CSmartHandle<FillImage> CShapePage::FindStartingImage(const ShapeStyle& style) const
{
    if (style.image || !GetShape())
        return style.image;
    for (const CZanvoObj* item : GetDocObj()->GetLibrary().ChildrenOf()) {
        if (item->GetLibraryKind() == LibraryKind::Image)
            return GetShape()->FindLibraryImage(item->GetName());
    }
    // A bitmap of its own over the placeholder's pixels, so that changing it changes no other fill.
    auto placeholder = std::make_shared<CBitsJPEG>(GetDocObj());
    placeholder->Assign(*GetDocObj()->GetPlaceholderBitmap());
    return placeholder;
}

// Needs a selected shape, through which the library items are looked up by name.
void CShapePage::TakeLibraryFill(const CZanvoObj& item)
{
    const CGraphicObj& shape = *GetShape();
    m_form.Change([&shape, name = item.GetName()](ShapeStyle& v) {
        // A linked fill stays linked and just changes its item. An unlinked one takes over the
        // item's colour, gradient or image and remains independent. An image that is not found
        // leaves the fill as it is.
        if (!v.fillLink.isEmpty())
            v.fillLink = name;
        else if (v.fillKind == FillKind::Solid)
            v.fillColor = shape.FindLibraryColor(name)->GetColor();
        else if (v.fillKind == FillKind::Gradient)
            v.gradient = GradientValue::Of(*shape.FindLibraryGradient(name));
        else if (const CSmartHandle<FillImage> image = shape.FindLibraryImage(name))
            v.image = image;
    });
}

// An empty name means no link, so the fill is also unlinked when a link is asked for while no item
// is selected.
void CShapePage::SetFillLink(bool link)
{
    const CZanvoObj* item = m_library->GetSelectedItem();
    m_form.Change([name = link && item ? item->GetName() : QString()](ShapeStyle& v) { v.fillLink = name; });
}

// A fill that is already linked gets a message instead of a second library item.
void CShapePage::AddFillToLibrary()
{
    if (!Validate())
        return;
    const ShapeStyle style = m_form.Values();
    if (!style.fillLink.isEmpty()) {
        ShowInformation(IDS_ALREADY_AN_INSTANCE);
        return;
    }
    // An image proposes its source name for the new item; other fills start with an empty name.
    CAddToLibraryDlg dialog(
        *GetDocObj(), {.name = HasImage(style) ? style.image->GetSourceName() : QString(), .fillMode = true}, this);
    // The namespace must be written out, because inside this method the plain name finds the
    // member, which takes no arguments.
    if (dialog.DoModal())
        zanvo::AddFillToLibrary(*GetShape(), dialog.GetName(), dialog.IsLinked(),
                                IDS_UNDO_ADD_FILL_TO_LIBRARY(dialog.GetName()));
}

// Runs the three menu commands through one dialog object, so they share the same matrix
// calculation.
void CShapePage::EditFillTransform(int command)
{
    const ShapeStyle style = m_form.Values();
    const CDoublePoint origin = GetShape()->GetRefPoint().Round();
    // The fitted matrix is left empty where fitting is not possible, as for a tiled image.
    CFillOptionsDlg dialog({.matrix = style.fillMatrix,
                            .origin = origin,
                            .imageSize = HasImage(style) ? style.image->GetNominalSize() : QSize(),
                            .fitted = CanFit(style) ? FittedFillMatrix(*GetShape()) : std::nullopt},
                           this);
    if (command == kFitToShape)
        dialog.FitToShape();
    else if (command == kResetTransform)
        dialog.ResetTransform();
    // Only "Edit Fill Transform" shows the dialog. Fit and reset apply its forms unseen, and in
    // either case the matrix is taken over only on success.
    if (command == kEditTransform ? dialog.DoModal() : ApplyForms(dialog))
        m_form.Change([matrix = dialog.GetMatrix()](ShapeStyle& v) { v.fillMatrix = matrix; });
}

} // namespace zanvo
