/*
 * Drives the image properties dialog through its own widgets, on a shape whose fill shows a bitmap
 * that the fixture also holds. Edits land in the dialog's working bitmap; preview on stage or
 * AcceptIntoTarget carries them to the shared target, and RestoreTarget takes them back. Where the
 * dialog is shown without waiting, a page has to be current before its controls are looked up.
 * Where a window runs modally, its handler is registered with WhenOpened before the call that
 * opens it. The tests near the end start from the Properties panel and also check the undo text or
 * an undo.
 */
#include "images/BitsCore.h"
#include "images/ImageObj.h"
#include "panels/PanelFixture.h"
#include "panels/images/ImagePropertiesDialog.h"
#include "panels/images/ImagePropertyPages.h"
#include "shapes/FillStyle.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QSlider>
#include <QTabWidget>

namespace zanvo {
namespace {

// Every pixel has the same opaque colour, so a test can judge the whole picture by pixel 0.
QImage Plain(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

class ImageDetails : public PanelFixture {
protected:
    // Checks here and in Save use EXPECT, since the ASSERT macros return from the function and do
    // not work in constructors or in functions that return a value.
    ImageDetails()
    {
        shape = AddRectangle("picture", {100, 50});
        bitmap = std::make_shared<CBitsJPEG>(&Movie());
        EXPECT_TRUE(bitmap->LoadFile(Save("small.png", Plain(100, 50, qRgb(200, 40, 40)))));
        CFillStyleArray& fills = shape->GetShapeCore().GetLayers().front()->Fills();
        // The fill gets the same handle as the fixture, so a change to bitmap is a change to what
        // the shape shows. The scale of 2 gives the scaling test a value that can visibly halve.
        fills.Set(1, std::make_unique<CFillBitmap>(bitmap, BitmapRepeat::Clipped, CMatrix3(2, 0, 0, 2, 0, 0)));
    }

    // Saving under a name already used overwrites that file, which the refresh test relies on to
    // change a source behind the dialog's back.
    static QString Save(const QString& name, const QImage& image)
    {
        const QString path = TestPath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Looked up afresh on each call, because the shape pointer can be replaced, as after an undo.
    // The first fill must be a CFillBitmap.
    CFillBitmap& Fill() { return *dynamic_cast<CFillBitmap*>(shape->GetShapeCore().GetFirstFillStyle()); }

    // The dialog on the fill's bitmap, shown without waiting.
    std::unique_ptr<ImagePropertiesDialog> OpenDetails(int page = ImagePropertiesDialog::kExportPage)
    {
        auto dialog = std::make_unique<ImagePropertiesDialog>(shape, shape, page);
        dialog->SetBitmap(bitmap);
        // The dialog has to be shown for its current page to count as visible, which is what In
        // looks for.
        dialog->show();
        dialog->Sheet().setCurrentIndex(page);
        return dialog;
    }

    // Finds a control on the page now visible. The search ends at the first visible page; the
    // whole dialog is searched only if no page is visible, so switch the tab before asking for a
    // control of another page.
    template <class Control = QWidget>
    static Control* In(const ImagePropertiesDialog& dialog, const QString& name)
    {
        for (CXPropertyPage* page : dialog.findChildren<CXPropertyPage*>()) {
            if (page->isVisible())
                return ControlOf<Control>(*page, name);
        }
        return ControlOf<Control>(dialog, name);
    }

    static void Choose(const ImagePropertiesDialog& dialog, const QString& name, int index)
    {
        auto* list = In<QComboBox>(dialog, name);
        // Qt emits activated only when a user picks an entry, not when the index is set from code,
        // so the signal is sent by hand after the index is in place.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    // Not owned here. Undo puts a copy of the shape into the scene, so this pointer must be
    // fetched again after one.
    CGraphicObj* shape = nullptr;
    CSmartHandle<CBitsJPEG> bitmap;
};

TEST_F(ImageDetails, ChangesStayInTheWorkingCopyUntilPreviewOnStage)
{
    auto dialog = OpenDetails(ImagePropertiesDialog::kAppearancePage);
    EnterInto(In(*dialog, "brightness"), "40");
    EXPECT_EQ(dialog->GetWorkingBitmap()->GetSettings().brightness, 40);
    EXPECT_EQ(bitmap->GetSettings().brightness, 0);
    EXPECT_TRUE(dialog->HasChanged());

    // Switching the preview on copies the working settings to the target, and switching it off
    // gives the target its own back: brightness goes 0, 40, 0.
    dialog->SetPreviewOnStage(true);
    EXPECT_EQ(bitmap->GetSettings().brightness, 40);
    dialog->SetPreviewOnStage(false);
    EXPECT_EQ(bitmap->GetSettings().brightness, 0);
    dialog->SetPreviewOnStage(true);
    // Restoring works while the preview is still on; the target returns to 0 without the preview
    // being switched off first.
    dialog->RestoreTarget();
    EXPECT_EQ(bitmap->GetSettings().brightness, 0);
    dialog->SetPreviewOnStage(false);
}

TEST_F(ImageDetails, ANewSourceOfTwiceTheSizeHalvesTheFillScale)
{
    auto dialog = OpenDetails();
    // With the preview on, the new source reaches the target and its fill at once, which is where
    // the checks below look.
    dialog->SetPreviewOnStage(true);
    ASSERT_TRUE(dialog->ChangeSource(Save("large.png", Plain(200, 100, qRgb(0, 0, 255))), true));
    EXPECT_EQ(bitmap->GetWidth(), 200);
    // Elements 0 and 4 are the horizontal and vertical scale. The picture keeps its size on stage:
    // 100 pixels at scale 2 cover 200 units, and so do 200 pixels at scale 1.
    EXPECT_DOUBLE_EQ(Fill().GetMatrix()->GetElements()[0], 1.0);
    EXPECT_DOUBLE_EQ(Fill().GetMatrix()->GetElements()[4], 1.0);

    // Crop alone leaves the pixel store, and so the scale, as it was.
    dialog->Sheet().setCurrentIndex(ImagePropertiesDialog::kCropPage);
    EnterInto(In(*dialog, "cropLeft"), "20");
    EXPECT_DOUBLE_EQ(Fill().GetMatrix()->GetElements()[0], 1.0);
    // Restoring has to undo the matrix along with the pixels. With only the pixels back, the
    // picture would cover 100 units instead of 200.
    dialog->RestoreTarget();
    EXPECT_EQ(bitmap->GetWidth(), 100);
    EXPECT_DOUBLE_EQ(Fill().GetMatrix()->GetElements()[0], 2.0);
    dialog->SetPreviewOnStage(false);
}

TEST_F(ImageDetails, AFileNameWithoutExtensionTakesThatOfTheChosenFilter)
{
    const QString picture = Save("typed.png", Plain(4, 4, qRgb(0, 128, 0)));
    auto dialog = OpenDetails();
    // Cuts off ".png", leaving a path at which no file was saved.
    const QString bare = picture.chopped(4);
    EXPECT_FALSE(dialog->ChangeSource(bare, false));
    // The last argument is the index of the chosen file filter. Without it the bare name fails;
    // with 5 the name gets ".png" again, and the source path recorded is the completed one, not
    // the one typed.
    EXPECT_TRUE(dialog->ChangeSource(bare, false, 5));
    EXPECT_EQ(dialog->GetWorkingBitmap()->GetWidth(), 4);
    EXPECT_EQ(dialog->GetWorkingBitmap()->GetBitsObj()->GetSourcePath(), picture);

    // Emptied so that the text checked below can only come from the load that follows. That failed
    // load must leave the 4 pixel wide picture in place.
    Recorded().messages.clear();
    EXPECT_FALSE(dialog->ChangeSource(TestPath("missing.png"), true));
    EXPECT_EQ(Recorded().LastText(), u"Unable to read the file");
    EXPECT_EQ(dialog->GetWorkingBitmap()->GetWidth(), 4);
}

TEST_F(ImageDetails, UpdateOriginalBurnsTheAdjustmentsInAndRefreshReadsTheFileAgain)
{
    const QString path = Save("source.png", Plain(4, 4, qRgb(100, 100, 100)));
    auto dialog = OpenDetails(ImagePropertiesDialog::kAppearancePage);
    ASSERT_TRUE(dialog->ChangeSource(path, true));
    EnterInto(In(*dialog, "brightness"), "50");
    // A quality set by hand shows that burning in resets the adjustments but not the export
    // settings.
    dialog->GetWorkingBitmap()->SetQuality(70);

    // UpdateOriginal asks before it acts; on Cancel the brightness stays an adjustment of 50.
    Recorded().WillAnswer(Answer::Cancel);
    dialog->UpdateOriginal();
    EXPECT_EQ(dialog->GetWorkingBitmap()->GetSettings().brightness, 50);
    Recorded().WillAnswer(Answer::Ok);
    dialog->UpdateOriginal();
    const CBitsJPEG& working = *dialog->GetWorkingBitmap();
    // Once the pixels carry the brightness, the setting must be 0, or it would be applied a second
    // time. A grey of 100 comes out above 150, and the field on the page follows the setting.
    EXPECT_EQ(working.GetSettings().brightness, 0);
    EXPECT_EQ(working.GetQuality(), 70);
    EXPECT_GT(working.GetBitsObj()->GetPixels()[0].red, 150);
    EXPECT_EQ(In<NumberEdit>(*dialog, "brightness")->text(), u"0");

    // Replaces the file the working bitmap came from. PNG is lossless, so the blue of 250 can be
    // compared exactly after the refresh.
    Save("source.png", Plain(4, 4, qRgb(0, 0, 250)));
    ASSERT_TRUE(dialog->Refresh());
    EXPECT_EQ(dialog->GetWorkingBitmap()->GetBitsObj()->GetPixels()[0].blue, 250);
    // With its source file gone, Refresh reports failure.
    QFile::remove(path);
    EXPECT_FALSE(dialog->Refresh());
}

TEST_F(ImageDetails, ThePreviewsAreSquaresOfHalfThePageAreaLessTwenty)
{
    auto dialog = OpenDetails();
    // Whole-number division: a sheet 401 high gives 200 - 20 = 180 for each side.
    const int side = dialog->Sheet().height() / 2 - 20;
    for (const char* name : {"adjustedPreview", "exportedPreview"}) {
        const QWidget* preview = ControlOf(*dialog, name);
        EXPECT_EQ(preview->size(), QSize(side, side)) << name;
        // Both positions are converted to dialog coordinates before they are compared: a preview
        // may start at the right edge of the sheet but not overlap it.
        EXPECT_GE(preview->mapTo(dialog.get(), QPoint()).x(),
                  dialog->Sheet().mapTo(dialog.get(), QPoint(dialog->Sheet().width(), 0)).x())
            << name;
    }
}

TEST_F(ImageDetails, RestoringPutsBackThePixelsEvenWhenTheSharedOnesWereChangedInPlace)
{
    auto dialog = OpenDetails();
    // A copy taken before the edit, as the bitmap's own pixels are about to turn green.
    const PixelArray before = bitmap->GetBitsObj()->GetPixels();
    // The saved copy shares the target's pixel data, so an edit in place reaches both.
    bitmap->GetBitsObjForChange().SetPixels(PixelArray(100 * 50, RGB8::FromArgb(0xFF00FF00)), 100, 50);
    dialog->RestoreTarget();
    // Asserted rather than expected, so that a wrong size ends the test before pixel 0 is read.
    ASSERT_EQ(bitmap->GetBitsObj()->GetPixels().size(), before.size());
    EXPECT_EQ(bitmap->GetBitsObj()->GetPixels()[0].Argb(), before[0].Argb());
}

TEST_F(ImageDetails, ACancelledOpenKeepsTheEdits)
{
    auto dialog = OpenDetails(ImagePropertiesDialog::kAppearancePage);
    EnterInto(In(*dialog, "contrast"), "25");
    ASSERT_TRUE(dialog->HasChanged());
    // Registered before the click, because the click itself opens the file dialog and waits for
    // it.
    WhenOpened<QFileDialog>([](QFileDialog& files) { files.reject(); });
    ControlOf<QAbstractButton>(*dialog, "open")->click();
    EXPECT_TRUE(dialog->HasChanged());
    EXPECT_EQ(dialog->GetWorkingBitmap()->GetSettings().contrast, 25);
}

TEST_F(ImageDetails, AsImportedDisablesTheAdjustmentsAndMostOfTheExportPage)
{
    BitmapSettings settings = bitmap->GetSettings();
    settings.compression = kCompressionAsImported;
    // Set before the dialog opens, so that its working copy already starts out as imported.
    bitmap->SetSettings(settings);
    auto dialog = OpenDetails();
    EXPECT_TRUE(In(*dialog, "compression")->isEnabled());
    EXPECT_TRUE(In(*dialog, "smoothing")->isEnabled());
    EXPECT_FALSE(In(*dialog, "quality")->isEnabled());
    EXPECT_FALSE(In(*dialog, "resolution")->isEnabled());
    EXPECT_FALSE(In(*dialog, "transparentOn")->isEnabled());
    // One field stands for each page, and each page is made current in turn because In reads the
    // visible one.
    for (int page : {ImagePropertiesDialog::kAppearancePage, ImagePropertiesDialog::kEffectsPage,
                     ImagePropertiesDialog::kCropPage}) {
        dialog->Sheet().setCurrentIndex(page);
        const char* field = page == ImagePropertiesDialog::kAppearancePage ? "hue"
                            : page == ImagePropertiesDialog::kEffectsPage  ? "mix"
                                                                           : "cropTop";
        EXPECT_FALSE(In(*dialog, field)->isEnabled()) << field;
    }

    // Forcing 32 bits turns the resolution on and leaves the JPEG quality off.
    dialog->Sheet().setCurrentIndex(ImagePropertiesDialog::kExportPage);
    // The command number doubles as the index in the list, so it is computed from the mode rather
    // than written out.
    Choose(*dialog, "compression",
           ImagePropertiesExportDlg::GetCompressionCommand(kCompressionLossless32, false, false));
    EXPECT_EQ(dialog->GetWorkingBitmap()->GetSettings().compression, kCompressionLossless32);
    EXPECT_TRUE(In(*dialog, "resolution")->isEnabled());
    EXPECT_FALSE(In(*dialog, "quality")->isEnabled());
    // Delivers the events still pending from the choice before the page is changed.
    QCoreApplication::processEvents();
    dialog->Sheet().setCurrentIndex(ImagePropertiesDialog::kAppearancePage);
    EXPECT_TRUE(In(*dialog, "hue")->isEnabled());
}

TEST_F(ImageDetails, TheAssetsPageGivesTheBitmapItsLinkageAfterOk)
{
    // Run does not return until the dialog closes, so everything a user would do in it happens
    // inside this handler.
    WhenOpened<ImagePropertiesDialog>([](ImagePropertiesDialog& dialog) {
        dialog.Sheet().setCurrentIndex(ImagePropertiesDialog::kAssetsPage);
        EnterInto(In(dialog, "identifier"), "photo");
        In<QAbstractButton>(dialog, "export")->click();
        dialog.accept();
    });
    auto dialog = std::make_unique<ImagePropertiesDialog>(shape, shape);
    dialog->SetBitmap(bitmap);
    ASSERT_TRUE(dialog->Run());
    EXPECT_TRUE(dialog->HasChanged());
    EXPECT_EQ(dialog->GetWorkingBitmap()->GetLinkageIdentifier(), "photo");
    EXPECT_TRUE(dialog->GetWorkingBitmap()->IsExportedAsset());
    // OK alone changes just the working copy; the target becomes an exported asset only with
    // AcceptIntoTarget.
    EXPECT_FALSE(bitmap->IsExportedAsset());
    dialog->AcceptIntoTarget();
    EXPECT_TRUE(bitmap->IsExportedAsset());
}

TEST_F(ImageDetails, ADraggedSliderShowsItsValueAndAppliesWhenLetGo)
{
    auto dialog = OpenDetails(ImagePropertiesDialog::kAppearancePage);
    auto* slider = In<QSlider>(*dialog, "contrastSlider");
    // Marks the handle as held, so the move below counts as a drag in progress. The field already
    // shows 30 while the setting stays 0 and the dialog counts as unchanged; letting go applies
    // the value.
    slider->setSliderDown(true);
    slider->setSliderPosition(30);
    EXPECT_EQ(In<NumberEdit>(*dialog, "contrast")->text(), u"30");
    EXPECT_EQ(dialog->GetWorkingBitmap()->GetSettings().contrast, 0);
    EXPECT_FALSE(dialog->HasChanged());
    slider->setSliderDown(false);
    EXPECT_EQ(dialog->GetWorkingBitmap()->GetSettings().contrast, 30);
    EXPECT_EQ(In<NumberEdit>(*dialog, "contrast")->text(), u"30");
}

TEST_F(ImageDetails, ACropOfLessThanOnePixelIsRefused)
{
    // One pixel wide, so cropping nothing from the left is allowed, while one pixel from the right
    // would leave 1 - 0 - 1 = 0. The refusal puts both the setting and the field back to 0.
    ASSERT_TRUE(bitmap->LoadFile(Save("narrow.png", Plain(1, 5, qRgb(1, 2, 3)))));
    auto dialog = OpenDetails(ImagePropertiesDialog::kCropPage);
    EnterInto(In(*dialog, "cropLeft"), "0");
    EXPECT_TRUE(Recorded().messages.empty());
    EnterInto(In(*dialog, "cropRight"), "1");
    EXPECT_EQ(Recorded().LastText(), u"You cannot crop an image to less than 1x1 pixel");
    EXPECT_EQ(dialog->GetWorkingBitmap()->GetSettings().cropRight, 0);
    EXPECT_EQ(In<NumberEdit>(*dialog, "cropRight")->text(), u"0");
}

TEST_F(ImageDetails, ACropSpinHeldDownAppliesOnceTheButtonIsLetGo)
{
    auto dialog = OpenDetails(ImagePropertiesDialog::kCropPage);
    auto* top = In<NumberEdit>(*dialog, "cropTop");
    // A point near the top right corner, where the upper spin arrow is.
    const QPoint upArrow(top->width() - 4, 3);
    QTest::mousePress(top, Qt::LeftButton, {}, upArrow);
    top->stepBy(2);
    EXPECT_EQ(dialog->GetWorkingBitmap()->GetSettings().cropTop, 0);
    QTest::mouseRelease(top, Qt::LeftButton, {}, upArrow);
    QCoreApplication::processEvents();
    // A lower bound, since the press may add a step of its own to the two made by stepBy. The next
    // check ties the setting to the number actually shown.
    EXPECT_GT(dialog->GetWorkingBitmap()->GetSettings().cropTop, 1);
    EXPECT_EQ(QString::number(dialog->GetWorkingBitmap()->GetSettings().cropTop), top->text());
}

TEST_F(ImageDetails, TheCompressionMenuMatchesModesAndFlags)
{
    // As imported is command 0 whatever the flags are, while for automatic the flags select
    // different entries: 2 with the first alone, 4 with both. An unknown mode such as 77 gives -1.
    EXPECT_EQ(ImagePropertiesExportDlg::GetCompressionCommand(kCompressionAsImported, true, true), 0);
    EXPECT_EQ(ImagePropertiesExportDlg::GetCompressionCommand(kCompressionAutomatic, true, false), 2);
    EXPECT_EQ(ImagePropertiesExportDlg::GetCompressionCommand(kCompressionAutomatic, true, true), 4);
    EXPECT_EQ(ImagePropertiesExportDlg::GetCompressionCommand(kCompressionJpeg, false, false), 8);
    EXPECT_EQ(ImagePropertiesExportDlg::GetCompressionCommand(77, false, false), -1);
    int mode = kCompressionAutomatic;
    // Both flags start as true to tell the two cases apart: command 0 leaves them alone, command 5
    // clears them.
    bool palette = true;
    bool rgb15 = true;
    ImagePropertiesExportDlg::ApplyCompressionCommand(0, mode, palette, rgb15);
    EXPECT_EQ(mode, kCompressionAsImported);
    EXPECT_TRUE(palette && rgb15);
    ImagePropertiesExportDlg::ApplyCompressionCommand(5, mode, palette, rgb15);
    EXPECT_EQ(mode, kCompressionLossless8);
    EXPECT_FALSE(palette || rgb15);
}

TEST_F(ImageDetails, TheShapePageRecordsOneStepOnlyForAnAcceptedChange)
{
    Select({shape});
    Open(PanelId::Properties);
    const QString before = UndoText();
    // A rejected dialog must leave the undo text as it was.
    WhenOpened<ImagePropertiesDialog>([](ImagePropertiesDialog& dialog) { dialog.reject(); });
    Click("imageDetails");
    EXPECT_EQ(UndoText(), before);

    WhenOpened<ImagePropertiesDialog>([](ImagePropertiesDialog& dialog) {
        dialog.Sheet().setCurrentIndex(ImagePropertiesDialog::kAppearancePage);
        EnterInto(ControlOf(*dialog.Sheet().currentWidget(), "saturation"), "-100");
        dialog.accept();
    });
    Click("imageDetails");
    EXPECT_EQ(UndoText(), u"Image properties changed");
    // Read through the fill, so the check holds for whichever picture object the fill has after
    // the change.
    auto* picture = dynamic_cast<CBitsCore*>(Fill().GetBitsHandle().get());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetSettings().saturation, -100);
}

TEST_F(ImageDetails, OpenImageGivesTheFillANewPictureAndLeavesTheOldOneAlone)
{
    const QString large = Save("large.png", Plain(200, 100, qRgb(0, 0, 255)));
    // Holding the pixels keeps them alive, so that both their identity and their content can be
    // compared after the fill has moved on.
    const std::shared_ptr<const CBitsObj> oldPixels = bitmap->GetBitsObj();
    Select({shape});
    Open(PanelId::Properties);
    WhenOpened<QFileDialog>([&](QFileDialog& dialog) {
        dialog.selectFile(large);
        // QFileDialog declares accept as protected while in QDialog it is public. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog&>(dialog).accept();
    });
    Click("openImage");
    auto* picture = dynamic_cast<CBitsCore*>(Fill().GetBitsHandle().get());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), 200);
    EXPECT_EQ(picture->GetBitsObj()->GetSourcePath(), large);
    // The picture it had, which other fills and undo states may share, keeps its pixels.
    EXPECT_EQ(bitmap->GetBitsObj(), oldPixels);
    EXPECT_EQ(oldPixels->GetWidth(), 100);
    EXPECT_EQ(oldPixels->GetPixels()[0].Argb(), qRgb(200, 40, 40));
    document.Undo();
    // Undo brings back a copy of the shape.
    shape = dynamic_cast<CGraphicObj*>(Scene().GetFirstChild());
    // Fill() goes through this member, so it has to point to the shape now in the scene before the
    // old size of 100 by 50 is checked.
    ASSERT_TRUE(shape);
    EXPECT_EQ(Fill().GetBitsHandle()->GetNominalSize(), QSize(100, 50));
}

TEST_F(ImageDetails, AnImageFillGoesIntoTheLibraryAndIsPickedThere)
{
    Select({shape});
    Open(PanelId::Properties);
    WhenOpened<CXDialog>([](CXDialog& dialog) {
        TypeInto(ControlOf(dialog, "Name:"), "sunset");
        ControlOf<QAbstractButton>(dialog, "Add to Library and create a link")->click();
        dialog.accept();
    });
    Click("fillLink");
    EXPECT_EQ(UndoText(), u"Add fill sunset to library");
    auto* item = dynamic_cast<CImageObj*>(Movie().FindLibraryItem("sunset", LibraryKind::Image));
    ASSERT_TRUE(item);
    // The library item and the fill hold the very same bitmap, not copies, and the fill refers to
    // the item by name.
    EXPECT_EQ(item->GetBitmap(), bitmap);
    EXPECT_EQ(Fill().GetLinkName(), u"sunset");
    EXPECT_EQ(Fill().GetBitsHandle(), bitmap);
    EXPECT_TRUE(shape->UsesAsset(AssetRef(static_cast<const CBitsJPEG*>(bitmap.get()))));
}

} // namespace
} // namespace zanvo
