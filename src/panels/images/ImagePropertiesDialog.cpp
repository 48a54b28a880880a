/*
 * Runs the property sheet of one bitmap, with pages, a source path and two previews. SetBitmap
 * comes before Run and sets up the state: m_target is the bitmap in the document, m_working the
 * copy that is edited, m_saved and m_snapshot the means to go back. Changes go into m_working and
 * then through ApplyPreview, which redraws the previews and, if the stage preview is on, copies
 * the result to the target. Run does not settle the target itself; AcceptIntoTarget and
 * RestoreTarget do that.
 */
#include "panels/images/ImagePropertiesDialog.h"

#include "codecs/PixelProcessing.h"
#include "exchange/import/Import.h"
#include "framework/controls/FlatControls.h"
#include "framework/look/Icons.h"
#include "framework/views/Tree.h"
#include "images/BitsCore.h"
#include "model/document/ZanvoDoc.h"
#include "model/symbol/GraphicObj.h"
#include "panels/images/ImagePropertyPages.h"
#include "panels/import/FileDialogEx.h"
#include "panels/library/AssetsPage.h"
#include "platform/Options.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"
#include "shapes/FillStyle.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace zanvo {

ZANVO_TEXT(IDS_IMAGE_DETAILS, 7259, "Image Details");
ZANVO_TEXT(IDS_IMAGE_SOURCE, 7407, "Source");
ZANVO_TEXT(IDS_UPDATE_ORIGINAL, 7453, "Update Original");
ZANVO_TEXT(IDS_IMAGE_RESET, 7385, "Reset");
ZANVO_TEXT(IDS_PREVIEW_ON_STAGE, 7452, "Preview on stage");
ZANVO_TEXT(IDS_TIP_PREVIEW_ON_STAGE, 2707, "Update the page with changes as they are made");
ZANVO_TEXT(IDS_CONFIRM_UPDATE_ORIGINAL, 6018,
           "Updating the original image cannot be undone\nAre you sure you want to proceed?");
ZANVO_TEXT(IDS_TIP_OPEN_IMAGE, 1834, "Open Image");
ZANVO_TEXT(IDS_TIP_REFRESH_IMAGE, 1846, "Reload the content from the external file ");

namespace {

constexpr Option<bool> kPreviewOnStage{u"InsertImage", u"UpdDoc", false};
// The previews stand one above the other beside the pages, each a square of half the page area's height less this.
constexpr int kPreviewMargin = 20;
constexpr int kSmallestPreview = 32;

// The extensions that the rows of the file filter give a path without one; row 1 is every kind.
constexpr const char16_t* kFilterExtensions[] = {nullptr, nullptr, u".bmp", u".gif", u".jpg", u".png"};

// Null for a null object, for one that is not a CGraphicObj, and for a shape whose first fill is
// not a bitmap; the dialog then works without a fill matrix.
CFillBitmap* FirstBitmapFill(CZanvoObj* object)
{
    auto* shape = dynamic_cast<CGraphicObj*>(object);
    return shape ? dynamic_cast<CFillBitmap*>(shape->GetShapeCore().GetFirstFillStyle()) : nullptr;
}

} // namespace

QStringList ImageFileFilters()
{
    // The import filter is a list of name and pattern pairs split by bars. A pair such as
    // "Pictures|*.a;*.b" becomes "Pictures (*.a *.b)", the form Qt expects, while a name that
    // already has a bracket is kept. Empty parts are skipped, and a last name without a pattern is
    // dropped.
    const QStringList parts = GetImportFilter(ImportType::Image).split(u'|', Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        if (!name.contains(u'('))
            name += QStringLiteral(" (%1)").arg(QString(parts[i + 1]).replace(u";"_qs, u" "_qs).simplified());
        filters << name;
    }
    return filters;
}

// Rows count from 1, so row 5 turns "cat" into "cat.png", while "cat.jpg" stays as it is. Rows 0
// and 1 and those past the table add nothing; the check also keeps the null entries from being
// used.
QString AddFilterExtension(const QString& path, int filterRow)
{
    if (!QFileInfo(path).suffix().isEmpty() || filterRow < 2 || filterRow >= int(std::size(kFilterExtensions)))
        return path;
    return path + QString::fromUtf16(kFilterExtensions[filterRow]);
}

void ReportUnreadableImage()
{
    ShowMessageBox({.text = IDS_UNABLE_TO_READ_FILE.Text(),
                    .icon = MessageIcon::Warning,
                    .caption = IDS_OPEN_IMAGE_CAPTION.Text()});
}

// A square that shows the working bitmap on white, with its adjustments or as it will be exported.
class ImagePicture : public QWidget {
public:
    ImagePicture(const ImagePropertiesDialog& sheet, bool asExported) : m_sheet(sheet), m_asExported(asExported)
    {
        // Qt does not clear the background with this attribute, so paintEvent has to cover the
        // whole widget, which its white fill does.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const QRect inside = rect().adjusted(2, 2, -2, -2);
        // The bitmap is fetched from the sheet at every paint, so the picture holds no handle that
        // SetBitmap would have to replace. Before a bitmap is set only the white square and its
        // frame appear.
        if (const CSmartHandle<CBitsJPEG>& bitmap = m_sheet.GetWorkingBitmap(); bitmap && m_asExported) {
            bitmap->DrawAsExported(painter, inside, true);
        } else if (bitmap) {
            PixelArray pixels;
            int width = 0;
            int height = 0;
            bitmap->GetProcessedPixels(pixels, width, height);
            DrawPixels(pixels.constData(), width, height, painter, inside, true, bitmap->GetSettings().smoothing,
                       false);
        }
        painter.setPen(palette().color(QPalette::Mid));
        // drawRect with a one pixel pen reaches one pixel further than the width and height given,
        // hence the -1 to keep the right and bottom edges visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    const ImagePropertiesDialog& m_sheet;
    bool m_asExported;
};

ImagePropertiesDialog::ImagePropertiesDialog(CZanvoObj* owner, CZanvoObj* edited, int startPage, QWidget* parent)
    : CPropertySheetWithTree(IDS_IMAGE_DETAILS, parent, Look::Tabs),
      m_owner(owner),
      m_edited(edited),
      m_startPage(startPage),
      m_fill(FirstBitmapFill(edited)),
      m_previewOnStage(kPreviewOnStage.Get())
{
    m_pages = {AddPage(new ImagePropertiesExportDlg(*this)), AddPage(new ImagePropertiesAppearanceDlg(*this)),
               AddPage(new ImagePropertiesEffectsDlg(*this)), AddPage(new ImagePropertiesCropDlg(*this))};
    // Kept out of m_pages, so reloading and validating the other pages passes it by: SetBitmap
    // loads it and Run takes its values.
    m_assets = AddPage(new AssetsDialog);
    BuildSourceRow();
    BuildPreviews();
    BuildButtons();
}

ImagePropertiesDialog::~ImagePropertiesDialog() = default;

void ImagePropertiesDialog::SetBitmap(const CSmartHandle<CBitsJPEG>& bitmap)
{
    if (!bitmap)
        return;
    // Size and matrix are recorded before anything is assigned to the target, because ShowTarget
    // works out every later matrix from these two.
    if (m_fill) {
        m_fillPixelSize = {bitmap->GetWidth(), bitmap->GetHeight()};
        m_fillMatrix = *m_fill->GetMatrix();
    }
    m_target = bitmap;
    // A copy of the bits themselves, against which RestoreTarget compares the target to notice
    // pixels changed in place.
    m_snapshot = std::make_shared<CBitsObj>(*bitmap->GetBitsObj());
    m_working = std::make_shared<CBitsJPEG>(bitmap->GetDocumentRoot());
    m_working->Assign(*bitmap);
    // Assign leaves the copy sharing its pixels with the source; without this step, edits to the
    // working bitmap could reach the document while the stage preview is off.
    m_working->DetachPixels();
    m_saved = std::make_shared<CBitsJPEG>(bitmap->GetDocumentRoot());
    m_saved->Assign(*bitmap);
    m_sourceText = m_working->GetBitsObj()->GetSourcePath();
    m_assets->LoadAttributes(*m_working);
    if (m_source)
        m_source->setText(m_sourceText);
    ReloadPages();
}

bool ImagePropertiesDialog::Run()
{
    const bool accepted = DoModal();
    // Attributes are taken over only on acceptance and only if they differ, so merely opening the
    // sheet does not set m_changed. They go into m_working; the target gets them when
    // AcceptIntoTarget is called after Run.
    if (accepted && m_working && m_assets->DiffersFrom(*m_working)) {
        m_assets->ApplyAttributes(*m_working);
        m_changed = true;
    }
    return accepted;
}

void ImagePropertiesDialog::OnInitDialog()
{
    // A start page outside this range leaves the sheet on the tab it has.
    if (m_startPage >= kAppearancePage && m_startPage <= kAssetsPage)
        Sheet().setCurrentIndex(m_startPage);
    // Worked out here because the pages, whose size counts, have all been added by now. A hint of
    // 400 gives 400 / 2 - 20 = 180; a hint of 90 would give 25 and is raised to 32.
    const int side = std::max(kSmallestPreview, Sheet().sizeHint().height() / 2 - kPreviewMargin);
    m_adjusted->setFixedSize(side, side);
    m_exported->setFixedSize(side, side);
}

void ImagePropertiesDialog::BuildSourceRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins({});
    layout->addWidget(new QLabel(IDS_IMAGE_SOURCE.Text()));
    m_source = new QLineEdit;
    m_source->setObjectName(u"source"_qs);
    layout->addWidget(m_source, 1);
    auto* open = new CFlatButton("document-open", IDS_TIP_OPEN_IMAGE);
    open->setObjectName(u"open"_qs);
    auto* refresh = new CFlatButton("view-refresh", IDS_TIP_REFRESH_IMAGE);
    refresh->setObjectName(u"refresh"_qs);
    layout->addWidget(open);
    layout->addWidget(refresh);
    // Puts the row above everything already in the body. The cast is unchecked and needs the
    // body's layout to be a box layout.
    static_cast<QBoxLayout*>(Body().layout())->insertWidget(0, row);
    connect(m_source, &QLineEdit::editingFinished, this, &ImagePropertiesDialog::OnSourceEdited);
    connect(open, &QToolButton::clicked, this, &ImagePropertiesDialog::OpenFile);
    connect(refresh, &QToolButton::clicked, this, [this] {
        if (!Refresh())
            ReportUnreadableImage();
    });
}

void ImagePropertiesDialog::BuildPreviews()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins({});
    m_adjusted = new ImagePicture(*this, false);
    m_adjusted->setObjectName(u"adjustedPreview"_qs);
    m_exported = new ImagePicture(*this, true);
    m_exported->setObjectName(u"exportedPreview"_qs);
    layout->addWidget(m_adjusted);
    layout->addWidget(m_exported);
    layout->addStretch();
    auto* grid = static_cast<QGridLayout*>(Sheet().parentWidget()->layout());
    // The column spans both rows to the right of the pages. Here too the cast is unchecked: the
    // sheet's parent must have a grid layout.
    grid->addWidget(column, 0, 2, 2, 1);
}

void ImagePropertiesDialog::BuildButtons()
{
    m_previewCheck = new QCheckBox(IDS_PREVIEW_ON_STAGE.Text());
    m_previewCheck->setObjectName(u"previewOnStage"_qs);
    m_previewCheck->setToolTip(IDS_TIP_PREVIEW_ON_STAGE.Text());
    // Set before the signal is connected, so showing the stored choice does not run
    // SetPreviewOnStage while the sheet is being built.
    m_previewCheck->setChecked(m_previewOnStage);
    AddWidget(m_previewCheck);
    connect(m_previewCheck, &QCheckBox::toggled, this, &ImagePropertiesDialog::SetPreviewOnStage);
    AddButton(IDS_UPDATE_ORIGINAL, [this] { UpdateOriginal(); })->setObjectName(u"updateOriginal"_qs);
    AddButton(IDS_IMAGE_RESET, [this] { ResetAdjustments(); })->setObjectName(u"reset"_qs);
}

void ImagePropertiesDialog::ReloadPages()
{
    for (CXPropertyPage* page : m_pages)
        page->Load();
}

void ImagePropertiesDialog::UpdateViews()
{
    if (!m_owner)
        return;
    const CDocUpdateBatch batch(m_owner);
    m_owner->Invalidate();
    m_owner->UpdateAllViews();
}

// Shows a bitmap on the stage, keeping a fill the size it had even when the picture's pixel size changes.
void ImagePropertiesDialog::ShowTarget(const CSmartHandle<CBitsJPEG>& from)
{
    if (!m_target || !from)
        return;
    m_target->Assign(*from);
    if (m_fill && !m_fillPixelSize.isEmpty()) {
        // A fill recorded at 200 x 100 pixels that now shows a 100 x 100 picture gets the factors
        // 2 and 1, so it covers the same area as before. A new size of zero gives 1 instead of a
        // division by zero.
        const auto factor = [](int before, int now) { return IsAlmostZero(now) ? 1.0 : double(before) / now; };
        const CMatrix3 scale(factor(m_fillPixelSize.width(), m_target->GetWidth()), 0, 0,
                             factor(m_fillPixelSize.height(), m_target->GetHeight()), 0, 0);
        // Starts from the recorded matrix, not from the fill's present one, so repeated previews
        // do not add up. With the picture back at its first size both factors are 1 and the
        // recorded matrix returns.
        m_fill->SetMatrix(scale.Concatenated(m_fillMatrix));
    }
}

// The common last step of a change to m_working: ChangeSource, Refresh, UpdateOriginal and
// ResetAdjustments all end here. The previews in the sheet are redrawn in any case, the document
// only if the stage preview is on.
void ImagePropertiesDialog::ApplyPreview()
{
    m_changed = true;
    m_adjusted->update();
    m_exported->update();
    // The other pages follow, once the page that made the change has finished with it.
    QTimer::singleShot(0, this, &ImagePropertiesDialog::ReloadPages);
    if (m_previewOnStage) {
        ShowTarget(m_working);
        UpdateViews();
    }
}

void ImagePropertiesDialog::RestoreTarget()
{
    ShowTarget(m_saved);
    // The saved copy shares its pixels with the target; should they have been changed in place, the snapshot
    // brings back the pixels as they were.
    if (m_target && m_snapshot && !m_target->GetBitsObj()->IsSame(*m_snapshot))
        m_target->GetBitsObjForChange().Assign(*m_snapshot);
}

// Needed whatever the preview setting: with the preview off, the target still holds the saved
// state until this call.
void ImagePropertiesDialog::AcceptIntoTarget()
{
    ShowTarget(m_working);
}

void ImagePropertiesDialog::SetPreviewOnStage(bool on)
{
    // The pages validate before the working bitmap is shown; UpdateOriginal and ResetAdjustments
    // keep the same order before they change it.
    for (CXPropertyPage* page : m_pages)
        page->Validate();
    m_previewOnStage = on;
    kPreviewOnStage.Set(on);
    // A click has already changed the box, so nothing happens here. A call from code changes it,
    // which runs this method once more through toggled; that inner call finds the box equal to the
    // value and ends the chain.
    if (m_previewCheck && m_previewCheck->isChecked() != on)
        m_previewCheck->setChecked(on);
    // Switching off brings the saved state back to the stage, while m_working keeps its changes
    // for a later switch or for acceptance.
    ShowTarget(on ? m_working : m_saved);
    UpdateViews();
}

void ImagePropertiesDialog::OpenFile()
{
    CFileDialogEx dialog(true, {}, this, FDX_FILES | FDX_PREVIEW | FDX_FILTERINDEX);
    dialog.setWindowTitle(IDS_OPEN_IMAGE_CAPTION.Text());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(ImageFileFilters());
    dialog.SetKind(kFileKindImage);
    if (!m_sourceText.isEmpty())
        dialog.setDirectory(QFileInfo(m_sourceText).absolutePath());
    if (dialog.DoModal() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The third filter has index 2 and becomes row 3, which adds ".gif" to a path without an
    // extension. A filter that is not found gives -1 and so row 0, which adds nothing.
    const int filterRow = int(ImageFileFilters().indexOf(dialog.selectedNameFilter())) + 1;
    const bool wasChanged = m_changed;
    m_changed = false;
    // A file that cannot be read leaves everything as it was, the changed flag too.
    if (!ChangeSource(dialog.selectedFiles().front(), true, filterRow))
        m_changed = wasChanged;
}

void ImagePropertiesDialog::OnSourceEdited()
{
    for (CXPropertyPage* page : m_pages)
        page->Validate();
    const QString text = m_source->text();
    // editingFinished also comes when the field merely loses focus, so an unchanged path has to
    // end here.
    if (text == m_sourceText)
        return;
    // An empty or failed path puts the last good one back into the field. The second call does not
    // report errors, so one edit cannot bring up two warnings.
    if (text.isEmpty() || !ChangeSource(text, true)) {
        m_source->setText(m_sourceText);
        if (!m_sourceText.isEmpty())
            ChangeSource(m_sourceText, false);
    }
}

bool ImagePropertiesDialog::ChangeSource(const QString& path, bool reportErrors, int typeHint)
{
    // The path already in use counts as no change and is not read again; reading the same file
    // anew is the task of Refresh.
    if (m_working && path == m_working->GetBitsObj()->GetSourcePath())
        return false;
    const QString file = AddFilterExtension(path, typeHint);
    // The file is read into a separate bitmap, so a failure leaves m_working, the field and
    // m_sourceText as they were.
    CBitsJPEG loaded(m_owner ? m_owner->GetDocObj() : nullptr);
    const WaitCursor wait;
    if (!loaded.GetBitsObjForChange().LoadFileKeepingJpeg(file)) {
        if (reportErrors)
            ReportUnreadableImage();
        return false;
    }
    loaded.GetBitsObj()->WarnJpegRecompression();
    // Without an earlier SetBitmap there is no working copy yet, so one is made here. The previews
    // then work, while ShowTarget does nothing for lack of a target.
    if (!m_working)
        m_working = std::make_shared<CBitsJPEG>(loaded.GetDocumentRoot());
    m_working->GetBitsObjForChange().Assign(*loaded.GetBitsObj());
    m_sourceText = file;
    m_source->setText(file);
    ReloadPages();
    ApplyPreview();
    return true;
}

bool ImagePropertiesDialog::Refresh()
{
    if (!m_working)
        return false;
    // Path and marker are copied out before loading, since the assignments below replace the bits
    // they are read from.
    const CSmartHandle<CBitsObj>& data = m_working->GetBitsObj();
    const QString path = data->GetSourcePath();
    if (path.isEmpty() || !QFile(path).open(QIODevice::ReadOnly))
        return false;
    const WaitCursor wait;
    const std::uint32_t marker = data->GetSourceMarker();
    bool loaded = false;
    // The marker tells which part of the file the picture came from: a numbered character of a
    // movie or a numbered frame of a GIF. If that part cannot be read, or the marker is of another
    // kind, the path is tried as an ordinary image file.
    if (SourceMarker::Kind(marker) == SourceMarker::kMovieCharacter) {
        CBitsJPEG reread(m_working->GetDocumentRoot());
        if (reread.ReloadFromSwfFile(path, int(SourceMarker::Number(marker)))) {
            m_working->GetBitsObjForChange().Assign(*reread.GetBitsObj());
            loaded = true;
        }
    }
    if (!loaded && SourceMarker::Kind(marker) == SourceMarker::kGifFrame) {
        CBitsObj frame;
        if (frame.LoadGifFrame(path, int(SourceMarker::Number(marker)), nullptr)) {
            // The path is set before the frame is assigned, so that the next Refresh still finds
            // the file.
            frame.SetSourcePath(path);
            m_working->GetBitsObjForChange().Assign(frame);
            loaded = true;
        }
    }
    if (!loaded) {
        CBitsObj file;
        loaded = file.LoadFileKeepingJpeg(path);
        if (loaded)
            m_working->GetBitsObjForChange().Assign(file);
    }
    if (!loaded)
        return false;
    const CDocUpdateBatch batch(m_owner);
    RefreshAllTrees();
    ReloadPages();
    ApplyPreview();
    return true;
}

void ImagePropertiesDialog::UpdateOriginal()
{
    if (!m_working || !AskOkCancel(IDS_CONFIRM_UPDATE_ORIGINAL, Answer::Cancel))
        return;
    for (CXPropertyPage* page : m_pages)
        page->Validate();
    const WaitCursor wait;
    // Changes m_working alone; the target follows through ApplyPreview if the stage preview is on,
    // otherwise through AcceptIntoTarget.
    m_working->BakeSettings();
    const CDocUpdateBatch batch(m_owner);
    RefreshAllTrees();
    ReloadPages();
    ApplyPreview();
}

void ImagePropertiesDialog::ResetAdjustments()
{
    if (!m_working)
        return;
    for (CXPropertyPage* page : m_pages)
        page->Validate();
    // The pages are reloaded afterwards because their fields still show the values from before the
    // reset.
    m_working->ResetAdjustments();
    ReloadPages();
    ApplyPreview();
}

} // namespace zanvo
