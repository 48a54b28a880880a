/*
 * Drives the preview window, the file dialog around it and the import dialogs with files made on
 * the spot, and judges them by status, by grabbed pixels and by recorded messages. A file goes in
 * through ShowFile or a dialog's name box; Settle or a local wait then runs the event loop until
 * the load is done, as asynchronous windows make no progress without it. Modal dialogs are steered
 * by WhenOpened callbacks, registered before the blocking call. Several tests reopen a dialog to
 * read back what an earlier one stored, so the order of their steps matters.
 */
#include "panels/import/FileDialogEx.h"
#include "panels/import/ImportDialogs.h"
#include "panels/import/Picture.h"
#include "panels/library/LibraryDialogs.h"
#include "panels/media/MovieView.h"

#include "codecs/WaveBytes.h"
#include "codecs/media/MediaObj.h"
#include "framework/WidgetTesting.h"
#include "framework/dialogs/Dialog.h"
#include "images/BitsCore.h"
#include "media/MediaTools.h"
#include "model/MovieBuilding.h"
#include "model/output/ExportFixture.h"
#include "model/symbol/ButtonObj.h"
#include "platform/Clock.h"
#include "platform/Options.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>

#include <optional>
#include <utility>

namespace zanvo {
namespace {

class FilePreview : public ExportFixture {
protected:
    // Lets the worker and the window's timers run until the status settles.
    static CPicture::Status Settle(CPicture& picture)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            QApplication::processEvents();
            const CPicture::Status status = picture.GetStatus();
            // The 300 ms floor keeps a status left over from the previous file from being taken
            // for the new one's. A load that never ends leaves the loop after 5 seconds, and the
            // status it is stuck in then fails the caller's comparison.
            if (status != CPicture::Status::Loading && !picture.IsBusy() && clock.elapsed() > 300)
                return status;
            QThread::msleep(10);
        }
        return picture.GetStatus();
    }
};

TEST_F(FilePreview, ShowsWhatItCanAndSaysWhatItCannot)
{
    // The square has to be on the scene before the case list is built, because Export() runs as
    // part of that list.
    AddSquare(Scene(), {50, 50});
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString picturePath = TestPath("shown.png");
    ASSERT_TRUE(image.save(picturePath));
    struct Case {
        QString path;
        CPicture::Status status;
    };
    // Three outcomes without a picture are told apart: a known type with unreadable contents is
    // Failed, a type that has no preview is NoPreview, and a path with no file behind it counts as
    // NothingSelected.
    const Case cases[] = {
        {picturePath, CPicture::Status::Shown},
        {MakeTestFile("movie.swf", Export()), CPicture::Status::Shown},
        {MakeTestFile("broken.swf", "FWS broken"), CPicture::Status::Failed},
        {MakeTestFile("broken.png", "not a picture"), CPicture::Status::Failed},
        {MakeTestFile("notes.doc", "words"), CPicture::Status::NoPreview},
        {MakeTestFile("tone.wav", MakeWave(8000, 0.5)), CPicture::Status::Shown},
        {TestPath("missing.png"), CPicture::Status::NothingSelected},
    };
    // One window goes through the whole list, so each result also shows that nothing of the file
    // before it lingers, such as a failure followed by a good sound.
    CPicture picture(nullptr, true, true, true);
    picture.resize(200, 150);
    for (const Case& c : cases) {
        picture.ShowFile(c.path);
        EXPECT_EQ(Settle(picture), c.status) << qPrintable(c.path);
        EXPECT_FALSE(picture.grab().isNull());
    }
    CPicture synchronous(nullptr, false, false, true);
    synchronous.ShowFile(picturePath);
    // No events run between ShowFile and this check, so with the second and third arguments false
    // the load has to finish inside the call.
    EXPECT_EQ(synchronous.GetStatus(), CPicture::Status::Shown);

    // Showing the same file again reads it again, as it is now.
    picture.ShowFile(picturePath);
    ASSERT_EQ(Settle(picture), CPicture::Status::Shown);
    EXPECT_EQ(picture.grab().toImage().pixelColor(100, 75), Qt::red);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picturePath));
    picture.ShowFile(picturePath);
    ASSERT_EQ(Settle(picture), CPicture::Status::Shown);
    EXPECT_EQ(picture.grab().toImage().pixelColor(100, 75), Qt::blue);
}

// Whether the lower half of what the window shows holds anything but white.
bool LowerHalfIsMarked(CPicture& picture)
{
    const QImage shot = picture.grab().toImage();
    // The scan leaves out two pixels at the edges and starts two rows below the middle. In a shot
    // 150 pixels high it covers rows 77 to 147, so a border or a line along the middle is not
    // taken for a waveform.
    for (int y = shot.height() / 2 + 2; y < shot.height() - 2; ++y) {
        for (int x = 2; x < shot.width() - 2; ++x) {
            if (shot.pixelColor(x, y) != Qt::white)
                return true;
        }
    }
    return false;
}

TEST_F(FilePreview, ASoundPlaysAndShowsItsWaveformOnlyWhenAsked)
{
    const QString tone = MakeClip("loud.wav", {"sine=frequency=440:sample_rate=22050:duration=1"});
    for (const bool soundWave : {false, true}) {
        CPicture picture(nullptr, true, true, true, soundWave);
        picture.resize(200, 150);
        picture.ShowFile(tone);
        ASSERT_EQ(Settle(picture), CPicture::Status::Shown);
        EXPECT_TRUE(picture.IsMediaPlaying());
        // The upper corner stays white in both rounds, so what LowerHalfIsMarked finds comes from
        // the waveform and not from a different background.
        EXPECT_EQ(picture.grab().toImage().pixelColor(5, 5), Qt::white);
        EXPECT_EQ(LowerHalfIsMarked(picture), soundWave);
        // Stop does more than pause: it also lets go of the file, which is why the status falls
        // back to NothingSelected.
        picture.Stop();
        EXPECT_FALSE(picture.IsMediaPlaying());
        EXPECT_EQ(picture.GetStatus(), CPicture::Status::NothingSelected);
    }
}

TEST_F(FilePreview, AVideoPlaysInTheWindowAndOwnersSteerIt)
{
    // Red for the first second, then blue.
    const QString clip = MakeClip("steered.avi", {"color=c=red:s=64x48:r=10:d=1", "color=c=blue:s=64x48:r=10:d=1"},
                                  {"-filter_complex", "[0][1]concat=n=2:v=1:a=0[v]", "-map", "[v]", "-c:v", "mjpeg"});
    // The point is the centre of a window of 160 by 120, the size given to both windows below.
    const auto middle = [](CPicture& picture) { return picture.grab().toImage().pixelColor(80, 60); };

    CPicture files(nullptr, true, true, true);
    files.resize(160, 120);
    files.ShowFile(clip);
    ASSERT_EQ(Settle(files), CPicture::Status::Shown);
    EXPECT_TRUE(files.IsMediaPlaying());
    // The clip is compressed with loss, so the colour is compared with a threshold and not with
    // pure red.
    EXPECT_GT(middle(files).red(), 200);
    // It plays the video, not only its first picture.
    AdvanceClock(1500);
    // At 1500 ms the clip is halfway through its blue second, which began at 1000 ms.
    EXPECT_GT(middle(files).blue(), 200);

    // A video page's window: no status texts, the media given, paused until asked.
    auto media = std::make_shared<CMediaObj>();
    ASSERT_EQ(media->OpenMediaFile(clip, true, false, false), 0);
    CPicture page(nullptr, false, false, false);
    page.resize(160, 120);
    EXPECT_EQ(page.MediaGetPosition(), 0);
    page.MediaPlay();
    page.MediaSeek(500);
    // Play and seek without media must be harmless and leave no trace: the position stays 0 and is
    // not kept as 500 for media that comes later.
    EXPECT_EQ(page.MediaGetPosition(), 0);
    page.PlayMedia(media);
    EXPECT_EQ(page.GetStatus(), CPicture::Status::Shown);
    EXPECT_FALSE(page.IsMediaPlaying());
    EXPECT_GT(middle(page).red(), 200);
    page.MediaSeek(1500);
    EXPECT_EQ(page.MediaGetPosition(), 1500);
    // The window is still paused here, so the seek itself has to bring up the new picture, without
    // waiting for playback.
    EXPECT_GT(middle(page).blue(), 200);
    page.MediaPlay();
    EXPECT_TRUE(page.IsMediaPlaying());
    page.MediaStop();
    EXPECT_FALSE(page.IsMediaPlaying());
    const int stoppedAt = page.MediaGetPosition();
    // Playback may have moved on between MediaPlay and MediaStop, so the position is at least 1500
    // but need not equal it. Reading it a second time shows that it stands still after the stop.
    EXPECT_GE(stoppedAt, 1500);
    EXPECT_EQ(page.MediaGetPosition(), stoppedAt);
    page.MediaSeek(0);
    EXPECT_GT(middle(page).red(), 200);

    // Nothing to play leaves nothing to steer.
    page.PlayMedia(std::make_shared<CMediaObj>());
    EXPECT_EQ(page.GetStatus(), CPicture::Status::NoPreview);
    page.MediaPlay();
    EXPECT_FALSE(page.IsMediaPlaying());
}

TEST_F(FilePreview, APreviewedMovieTakesTheMouseAndTheKeys)
{
    auto* button = AddNamed<CButtonObj>(Scene(), {});
    // The states are created first because the pointers GetState returns are dereferenced right
    // below.
    button->CreateStates();
    button->SetAutoOverState(false);
    AddSquare(*button->GetState(ButtonState::Up), {50, 50});
    // The squares of the two states differ in colour alone, so one pixel at their shared centre
    // tells which state is showing.
    AddSquare(*button->GetState(ButtonState::Over), {50, 50}, kShownBlue);
    CGraphicObj* mover = AddSquare(Scene(), {150, 50});
    mover->SetScriptText("on (keyPress(\"<Right>\")) { _x -= 100; }");
    CPicture picture(nullptr, false, false, false);
    picture.resize(200, 100);
    picture.ShowFile(MakeTestFile("input.swf", Export()));
    ASSERT_EQ(picture.GetStatus(), CPicture::Status::Shown);
    const auto pixel = [&](int x, int y) { return picture.grab().toImage().pixel(x, y); };
    EXPECT_EQ(pixel(50, 50), kShownRed);

    QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), QPointF(50, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the next grab already shows the movie's
    // answer and no event loop is needed.
    QApplication::sendEvent(&picture, &move);
    EXPECT_EQ(pixel(50, 50), kShownBlue);

    EXPECT_NE(pixel(60, 50), kShownRed);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&picture, &right);
    // The window has to accept the key, or Qt would pass it on to a parent widget.
    EXPECT_TRUE(right.isAccepted());
    // The script takes 100 from the mover's 150, which puts it at 50 and leaves bare background at
    // its old place. The corner pixel supplies the background colour, so none is written down
    // here.
    EXPECT_EQ(pixel(150, 50), pixel(5, 5));
}

// A movie smaller than the window first shows unscaled and centred; the view then keeps that part of the movie, so a
// larger window shows it larger.
TEST_F(FilePreview, AMovieKeepsThePartItFirstShowedWhenTheWindowGrows)
{
    AddSquare(Scene(), {50, 50});
    CPicture picture(nullptr, false, false, false);
    picture.resize(400, 200);
    picture.ShowFile(MakeTestFile("small.swf", Export()));
    ASSERT_EQ(picture.GetStatus(), CPicture::Status::Shown);
    const auto pixel = [&](int x, int y) { return picture.grab().toImage().pixel(x, y); };
    // Centring puts a margin of 100 to the left of the movie and 50 above it, so the square at
    // (50, 50) appears at (150, 100).
    EXPECT_EQ(pixel(150, 100), kShownRed);
    EXPECT_NE(pixel(135, 100), kShownRed);

    picture.resize(800, 400);
    // Twice the window size doubles the view, which moves the square's centre from (150, 100) to
    // (300, 200); this point lies just inside the enlarged square. A movie centred again without
    // scaling would have the square at (350, 200), which is why that point must not be red.
    EXPECT_EQ(pixel(290, 185), kShownRed);
    EXPECT_NE(pixel(350, 200), kShownRed);
}

TEST_F(FilePreview, OwnersShowABitmapOrAFillPictureOnTheirBackground)
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    const QString path = TestPath("owned.png");
    ASSERT_TRUE(image.save(path));
    auto core = std::make_shared<CBitsJPEG>(&Movie());
    ASSERT_TRUE(core->LoadFile(path));

    CPicture picture(nullptr, false, false, true);
    picture.resize(100, 100);
    // With nothing given the window says it is waiting.
    EXPECT_EQ(picture.grab().toImage().pixelColor(2, 2), Qt::black);
    picture.SetBackgroundColor(Qt::white);
    picture.SetImageCore(core);
    const QImage fitted = picture.grab().toImage();
    EXPECT_EQ(fitted.pixelColor(50, 50), Qt::blue);
    // The picture is twice as wide as it is high. Even stretched to the full width of 100 it is 50
    // high and covers rows 25 to 75, so row 10 belongs to the background.
    EXPECT_EQ(fitted.pixelColor(50, 10), Qt::white);

    CPicture fills(nullptr, false, false, false);
    fills.resize(100, 100);
    fills.SetBackgroundColor(Qt::white);
    fills.SetObject(core);
    EXPECT_EQ(fills.grab().toImage().pixelColor(50, 50), Qt::blue);
    // Without image-core mode the bitmap is not the window's to show.
    fills.SetObject(nullptr);
    fills.SetImageCore(core);
    EXPECT_NE(fills.grab().toImage().pixelColor(50, 50), Qt::blue);
}

TEST_F(FilePreview, TheDialogPlaysAVideoInItsMovieViewAndOtherFilesInThePicture)
{
    const QString clip = MakeClip("chosen.avi", {"color=c=red:s=64x48:r=10:d=2"}, {"-c:v", "mjpeg"});
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(Qt::green);
    const QString still = TestPath("chosen.png");
    ASSERT_TRUE(image.save(still));
    CFileDialogEx dialog(true, "All|*.*||", nullptr, FDX_FILES | FDX_PREVIEW);
    dialog.setDirectory(TestPath());
    dialog.show();
    // The children are looked up by object name and cast without a check, so these names must stay
    // with widgets of these classes.
    auto* picture = static_cast<CPicture*>(dialog.findChild<QWidget*>("preview"));
    auto* movie = static_cast<CMOVView*>(dialog.findChild<QWidget*>("movieView"));
    ASSERT_TRUE(picture && movie);
    const auto waitFor = [](const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 10000) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
        // The condition is asked once more after the loop, so a wait that ran out of its 10
        // seconds reports false unless the condition has come true at the last moment.
        return done();
    };

    // A name typed into the box is previewed when the box is left.
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(name);
    const auto choose = [&](const QString& file) {
        // Only the typed file is selected in the list, as after a click on it.
        dialog.selectFile(file);
        name->setText(file);
        emit name->editingFinished();
    };
    choose("chosen.avi");
    ASSERT_TRUE(waitFor([&] { return movie->IsLoaded(); }));
    EXPECT_TRUE(movie->isVisible());
    EXPECT_FALSE(picture->isVisible());
    EXPECT_TRUE(movie->IsPlaying());

    // A full path is typed this time, while the clip is given by a name relative to the dialog's
    // folder; both forms must lead to the preview.
    choose(still);
    ASSERT_TRUE(waitFor([&] { return picture->GetStatus() == CPicture::Status::Shown && !picture->IsBusy(); }));
    EXPECT_TRUE(picture->isVisible());
    EXPECT_FALSE(movie->isVisible());
    // Hiding the movie view is not enough: the clip must be unloaded too, or it could play on
    // behind the picture.
    EXPECT_FALSE(movie->IsLoaded());

    choose("chosen.avi");
    EXPECT_TRUE(waitFor([&] { return movie->IsLoaded(); }));
    // The clip is loaded again first, so that closing the dialog has something to release.
    dialog.reject();
    EXPECT_FALSE(movie->IsLoaded());
}

TEST_F(FilePreview, SeveralFilesGoToOnePlaceAndEndSelectedTogether)
{
    QStringList paths;
    for (const QString& name : {"a.png", "b.png", "c.png"}) {
        QImage image(8, 6, QImage::Format_ARGB32);
        image.fill(Qt::green);
        paths.append(TestPath(name));
        ASSERT_TRUE(image.save(paths.back()));
    }
    paths.append(MakeTestFile("d.png", "broken"));
    Recorded().messages.clear();
    // One unreadable file does not make the call fail: the result is true as long as something was
    // imported, and the three good files still arrive.
    EXPECT_TRUE(ImportFilesByType(Movie(), paths));
    EXPECT_EQ(Scene().GetChildCount(), 3);
    EXPECT_EQ(Scene().GetSelection().size(), 3u);
    // The file that could not be read is named with the reason.
    ASSERT_EQ(Recorded().messages.size(), 1u);
    EXPECT_TRUE(Recorded().LastText().contains("d.png"));
    // One of several that could be read ends selected as well.
    Recorded().messages.clear();
    EXPECT_TRUE(ImportFilesByType(Movie(), {paths[0], paths.back()}));
    ASSERT_EQ(Scene().GetChildCount(), 4);
    EXPECT_EQ(Scene().GetSelection().size(), 1u);
    EXPECT_TRUE(Scene().IsChildSelected(Scene().GetChildAt(0)));
    // Removing the extra object brings the count back to 3, so the check at the end shows that the
    // failed dialog import added nothing.
    Scene().RemoveChildAt(0);

    // Chosen in the import dialog, it is named under the dialog's title.
    Recorded().messages.clear();
    WhenOpened<CFileDialogEx>([&](CFileDialogEx& shown) {
        shown.selectFile(paths.back());
        // QFileDialog makes accept protected, while QDialog has it public. The call is virtual, so
        // going through the base still runs the dialog's own accept.
        static_cast<QDialog&>(shown).accept();
    });
    ImportFilesWithDialog(Movie(), ImportType::Image, false);
    ASSERT_EQ(Recorded().messages.size(), 1u);
    EXPECT_EQ(Recorded().messages[0].caption, "Insert Image");
    EXPECT_EQ(Scene().GetChildCount(), 3);
}

TEST_F(FilePreview, AFileThatCannotBeOpenedIsNamedUnderInsertContent)
{
    // The caption depends on the movie being empty, so the test first makes sure that it is.
    ASSERT_TRUE(Movie().IsEmptyMovie());
    const QString broken = MakeTestFile("broken.png", "broken");
    Recorded().messages.clear();
    // With no file read at all the result is false, unlike for a list in which at least one
    // succeeds.
    EXPECT_FALSE(ImportFilesByType(Movie(), {broken}));
    ASSERT_EQ(Recorded().messages.size(), 1u);
    EXPECT_EQ(Recorded().messages[0].caption, "Insert Content");
    EXPECT_TRUE(Recorded().LastText().endsWith("\n\n" + broken)) << qPrintable(Recorded().LastText());
}

TEST(FileDialogMemory, EachKindRemembersItsFolderFilterAndPreview)
{
    const QString folder = TestPath("pictures");
    QDir().mkpath(folder);
    MakeTestFile("pictures/a.png", "x");
    {
        // The inner scope destroys this dialog before the next one is made, so what the second
        // shows has to come from stored settings.
        CFileDialogEx dialog(true, GetImportFilter(ImportType::Image), nullptr,
                             FDX_FILES | FDX_PREVIEW | FDX_FILTERINDEX);
        dialog.SetKind(kFileKindImage);
        dialog.setDirectory(folder);
        dialog.selectNameFilter(dialog.nameFilters().at(2));
        WhenOpened<CFileDialogEx>([&](CFileDialogEx& shown) {
            shown.findChild<QCheckBox*>()->setChecked(false);
            shown.selectFile(folder + "/a.png");
            static_cast<QDialog&>(shown).accept();
        });
        EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
    }
    CFileDialogEx again(true, GetImportFilter(ImportType::Image), nullptr, FDX_FILES | FDX_PREVIEW | FDX_FILTERINDEX);
    again.SetKind(kFileKindImage);
    // Canonical paths are compared because a test folder reached through a symbolic link can be
    // spelled in two ways.
    EXPECT_EQ(QDir(again.directory()).canonicalPath(), QDir(folder).canonicalPath());
    EXPECT_EQ(again.selectedNameFilter(), again.nameFilters().at(2));
    EXPECT_FALSE(again.findChild<QCheckBox*>()->isChecked());
    // The input alternates labels and patterns between bars and ends with two bars. Each pair
    // becomes one Qt filter, with spaces in place of the semicolons between patterns.
    EXPECT_EQ(CFileDialogEx::ConvertFilter("Pictures|*.png; *.gif|All|*.*||"),
              QStringList({"Pictures (*.png *.gif)", "All (*.*)"}));
    // Patterns in a label are not shown twice, and the ones shown are those that apply.
    EXPECT_EQ(CFileDialogEx::ConvertFilter("All Files (*.*)|*.*|Movies (*.mov;*.qt)|*.mov;*.moov;*.qt||"),
              QStringList({"All Files (*.*)", "Movies (*.mov *.moov *.qt)"}));
}

TEST(FileDialogMemory, TheUploadBoxIsReadAfterwardAndRememberedPerKind)
{
    constexpr int kSwfExport = 41008;
    constexpr int kOtherExport = 41010;
    // Opens a save dialog of the given kind and returns two values: whether the box was ticked on
    // opening, and what IsFtpUploadOn says once the dialog has closed. Without a tick value the
    // box is left as it was found.
    const auto run = [](int kind, std::optional<bool> tick) {
        CFileDialogEx dialog(false, "Movies|*.swf||", nullptr, FDX_FILES | FDX_FTPUPLOAD);
        dialog.SetKind(kind);
        dialog.setDirectory(TestPath());
        bool shownTicked = false;
        WhenOpened<CFileDialogEx>([&](CFileDialogEx& shown) {
            auto* box = shown.findChild<QCheckBox*>();
            shownTicked = box->isChecked();
            if (tick)
                box->setChecked(*tick);
            shown.selectFile(TestPath("upload-me.swf"));
            static_cast<QDialog&>(shown).accept();
        });
        EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
        return std::pair{shownTicked, dialog.IsFtpUploadOn()};
    };
    // These runs build on each other and cannot be reordered. The first ticks the box, the second
    // finds it ticked, the other kind does not see that, the fourth finds it still ticked and
    // clears it, and the last finds it clear.
    EXPECT_EQ(run(kSwfExport, true), std::pair(false, true));
    EXPECT_EQ(run(kSwfExport, std::nullopt), std::pair(true, true));
    EXPECT_EQ(run(kOtherExport, std::nullopt), std::pair(false, false));
    EXPECT_EQ(run(kSwfExport, false), std::pair(true, false));
    EXPECT_EQ(run(kSwfExport, std::nullopt), std::pair(false, false));
    CFileDialogEx plain(false, "Movies|*.swf||", nullptr, FDX_FILES);
    EXPECT_EQ(plain.findChild<QCheckBox*>(), nullptr);
    EXPECT_FALSE(plain.IsFtpUploadOn());
}

TEST(FileDialogSave, AsksOnceBeforeReplacingAndRefusesBackups)
{
    const QString existing = MakeTestFile("taken.zvo", "x");
    CFileDialogEx dialog(false, "Movies|*.zvo||", nullptr, FDX_FILES | FDX_NOBACKUPEXT);
    dialog.setDirectory(TestPath());
    // The answers are used in the order given. No keeps the dialog open at the first question
    // about the existing file, and Yes lets the repeated accept through.
    Recorded().WillAnswer(Answer::No);
    Recorded().WillAnswer(Answer::Yes);
    WhenOpened<CFileDialogEx>([&](CFileDialogEx& shown) {
        shown.selectFile(TestPath("copy.zbk"));
        static_cast<QDialog&>(shown).accept();
        EXPECT_TRUE(shown.isVisible());
        shown.selectFile(existing);
        static_cast<QDialog&>(shown).accept();
        EXPECT_TRUE(shown.isVisible());
        static_cast<QDialog&>(shown).accept();
    });
    EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
    // Three accepts gave three messages: the refusal of the backup name, then one question for
    // each try at the existing file.
    ASSERT_EQ(Recorded().messages.size(), 3u);
    EXPECT_TRUE(Recorded().messages[0].text.contains("ZBK"));
    EXPECT_TRUE(Recorded().messages[1].text.contains("already exists"));

    // A caller that did not ask for the question is not asked it.
    CFileDialogEx quiet(false, "Movies|*.zvo||", nullptr, FDX_FILES, kNoFileFlags);
    quiet.setDirectory(TestPath());
    WhenOpened<CFileDialogEx>([&](CFileDialogEx& shown) {
        shown.selectFile(existing);
        static_cast<QDialog&>(shown).accept();
    });
    EXPECT_EQ(quiet.DoModal(), QDialog::Accepted);
    // The messages were not cleared in between, so a count that is still 3 means that the second
    // dialog asked nothing.
    EXPECT_EQ(Recorded().messages.size(), 3u);
}

TEST(ImportOptionsDialog, ChoosesFramesAndHowToCombineThem)
{
    const ImportDialogs dialogs = MakeImportDialogs();
    MovieImportOptions options;
    options.selected = {0, 1, 2};
    WhenOpened<QDialog>([](QDialog& dialog) {
        EXPECT_EQ(static_cast<CXDialog&>(dialog).Button(QDialogButtonBox::Ok)->text(), "Import");
        // What the importer found shows in a window of its own.
        QString shownReport;
        // The click below opens the details window and returns after it has closed, so its
        // callback must be registered before the click. The report text is then already filled in
        // when it is compared.
        WhenOpened<CDetailsDlg>([&](CDetailsDlg& details) {
            shownReport = details.GetReportText();
            details.reject();
        });
        // The warning about what could not be imported names this button.
        EXPECT_EQ(ControlOf<QPushButton>(dialog, "fileDetails")->text(), "Show File Information...");
        ControlOf<QPushButton>(dialog, "fileDetails")->click();
        EXPECT_EQ(shownReport, "report");
        auto* frames = dialog.findChild<QListWidget*>();
        // The dialog may open with frames already selected, so the selection is emptied before
        // rows 1 and 3 are picked.
        frames->clearSelection();
        frames->item(1)->setSelected(true);
        frames->item(3)->setSelected(true);
        for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
            if (button->text().contains("scene"))
                button->click();
        }
        dialog.accept();
    });
    ASSERT_TRUE(dialogs.movieOptions({MovieImportChoice::Kind::Swf, false, false, "report", 5}, options));
    // The result replaces the 0, 1 and 2 passed in, and holds row numbers counted from 0.
    EXPECT_EQ(options.selected, std::vector<int>({1, 3}));
    EXPECT_EQ(options.combine, CombineMode::Scene);

    // Into the library only a movie clip can be made.
    WhenOpened<QDialog>([](QDialog& dialog) {
        // The choice carries an empty report here, so there is nothing for the details button to
        // open.
        EXPECT_FALSE(ControlOf(dialog, "fileDetails")->isEnabled());
        for (QRadioButton* button : dialog.findChildren<QRadioButton*>())
            EXPECT_EQ(button->isEnabled(), button->text().contains("movie clip")) << qPrintable(button->text());
        dialog.reject();
    });
    EXPECT_FALSE(dialogs.movieOptions({MovieImportChoice::Kind::Swf, true, false, {}, 2}, options));

    // Opened with File > Open, the dialog says so.
    WhenOpened<QDialog>([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Open");
        dialog.reject();
    });
    EXPECT_FALSE(dialogs.movieOptions({MovieImportChoice::Kind::Swf, false, true, {}, 2}, options));

    // One frame without a name: its number, chosen, with nothing else to choose.
    WhenOpened<QDialog>([](QDialog& dialog) {
        auto* frames = ControlOf<QListWidget>(dialog, "framesToImport");
        ASSERT_EQ(frames->count(), 1);
        // The label counts frames from 1, while the selection handed back counts from 0, so frame
        // "1" is returned as 0.
        EXPECT_EQ(frames->item(0)->text(), "1");
        EXPECT_TRUE(frames->item(0)->isSelected());
        EXPECT_FALSE(frames->isEnabled());
        EXPECT_FALSE(ControlOf(dialog, "selectAllFrames")->isEnabled());
        dialog.accept();
    });
    ASSERT_TRUE(dialogs.movieOptions({MovieImportChoice::Kind::Swf, false, false, {}, 1}, options));
    EXPECT_EQ(options.selected, std::vector<int>({0}));

    // A project movie's scenes become one object each; Select All takes every scene again.
    WhenOpened<QDialog>([](QDialog& dialog) {
        QStringList texts;
        for (QRadioButton* button : dialog.findChildren<QRadioButton*>())
            texts << button->text();
        // The ampersand marks the shortcut letter and is part of the text a button returns, so it
        // has to be in the expected string.
        EXPECT_TRUE(texts.contains("One object per scene in a &group")) << qPrintable(texts.join(u", "));
        auto* frames = ControlOf<QListWidget>(dialog, "framesToImport");
        // With the selection emptied first, both scenes in the result can only have come from the
        // Select All button.
        frames->clearSelection();
        ControlOf<QPushButton>(dialog, "selectAllFrames")->click();
        dialog.accept();
    });
    ASSERT_TRUE(
        dialogs.movieOptions({MovieImportChoice::Kind::Movie, false, false, {}, 2, {"Intro", "Outro"}}, options));
    EXPECT_EQ(options.selected, std::vector<int>({0, 1}));
}

} // namespace
} // namespace zanvo
