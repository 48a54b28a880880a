/*
 * Runs the file dialog for real and checks what it stores, how it names file types and what it
 * previews. WhenOpened registers a callback that gets the dialog once it is open, so it comes
 * before the call that blocks, and the callback closes the dialog to let that call return. The
 * settings under "FileDialog" carry state from one dialog to the next. Storing and previewing need
 * a running event loop, which RunFor supplies.
 */
#include "panels/import/FileDialogEx.h"

#include "panels/effects/EffectSheetDlg.h"
#include "panels/import/Picture.h"

#include "framework/WidgetTesting.h"
#include "framework/window/Placement.h"
#include "platform/Settings.h"
#include "support/TestSupport.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileIconProvider>
#include <QLineEdit>
#include <QThread>
#include <QtEndian>

namespace zanvo {
namespace {

void RunFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

// Left, top, right and bottom, as "Pos" keeps them.
QRect StoredPosition()
{
    const QByteArray bytes = GetProfileBinary(u"FileDialog", u"Pos");
    // A missing or wrongly sized value gives a null rectangle, so the comparison with a real frame
    // fails without reading past the bytes.
    if (bytes.size() != 16)
        return {};
    const auto edge = [&bytes](int index) { return qFromLittleEndian<qint32>(bytes.constData() + 4 * index); };
    // The stored right and bottom lie one past the frame, while QRect's corners are inclusive. A
    // frame at left 40 and 200 wide is stored with right 240 and comes back with right 239, so its
    // width is 200 again.
    return QRect(QPoint(edge(0), edge(1)), QPoint(edge(2) - 1, edge(3) - 1));
}

void StorePosition(const QRect& frame)
{
    QByteArray bytes(16, 0);
    const qint32 edges[] = {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
    for (int index = 0; index < 4; ++index)
        qToLittleEndian(edges[index], bytes.data() + 4 * index);
    WriteProfileBinary(u"FileDialog", u"Pos", bytes);
}

TEST(FileDialog, KeepsTheViewModeAndItsPlaceWhileOpenAndCentresAPlaceOffTheDesktop)
{
    QRect frame;
    {
        CFileDialogEx dialog(true, "All|*.*||", nullptr, FDX_FILES);
        dialog.SetKind(kFileKindImage);
        WhenOpened<CFileDialogEx>([&](CFileDialogEx& shown) {
            shown.setViewMode(QFileDialog::Detail);
            shown.move(40, 30);
            RunFor(1300);
            frame = shown.frameGeometry();
            // Both are kept before the dialog closes.
            EXPECT_EQ(GetProfileInt(u"FileDialog", u"ViewMode-1-41004", -1), 1);
            EXPECT_EQ(StoredPosition(), frame);
            shown.reject();
        });
        dialog.DoModal();
    }
    EXPECT_EQ(frame.topLeft(), QPoint(40, 30));

    CFileDialogEx again(true, "All|*.*||", nullptr, FDX_FILES);
    again.SetKind(kFileKindImage);
    EXPECT_EQ(again.viewMode(), QFileDialog::Detail);
    const QRect desktop = GetDesktopRect({0, 0});
    // The frame's top was 30, so it now lies 130 pixels below the desktop's last row and no part
    // of it can be seen.
    StorePosition(frame.translated(0, desktop.bottom() + 100));
    QRect placed;
    WhenOpened<CFileDialogEx>([&](CFileDialogEx& shown) {
        RunFor(100);
        placed = shown.frameGeometry();
        shown.reject();
    });
    again.DoModal();
    EXPECT_EQ(placed.size(), frame.size());
    // Halving odd sizes may round the centre by a pixel on each axis, hence the allowance of 2.
    EXPECT_LE((placed.center() - desktop.center()).manhattanLength(), 2);
}

TEST(FileDialog, TheEffectPresetIsSavedThroughTheProgramsDialogWithItsOwnKind)
{
    QString title;
    WhenOpened<CFileDialogEx>([&](CFileDialogEx& shown) {
        title = shown.windowTitle();
        shown.reject();
    });
    EXPECT_TRUE(PresetFileDialog()("Wave", TestPath("wave.sfx")).isEmpty());
    EXPECT_EQ(title, "Wave");
    EXPECT_EQ(GetProfileInt(u"FileDialog", u"ViewMode-0-41015", -1), 3);
}

// A file's contents are never read to tell its type: under /proc or on a mount that stopped answering, the read
// may never end.
TEST(FileDialog, TellsTheTypesOfListedFilesByTheirNamesAlone)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString nameless = TestPath("picture");
    ASSERT_TRUE(image.save(nameless, "PNG"));
    MakeTestFile("words.png", "only words");
    CFileDialogEx dialog(true, "All|*.*||", nullptr, FDX_FILES);
    const QAbstractFileIconProvider* icons = dialog.iconProvider();
    ASSERT_TRUE(icons);
    const QString png = icons->type(QFileInfo(TestPath("words.png")));
    EXPECT_TRUE(png.contains("PNG")) << qPrintable(png);
    // The nameless file holds real PNG data, so it would get the same type as the other one if
    // contents were looked at.
    EXPECT_NE(icons->type(QFileInfo(nameless)), png);
    EXPECT_EQ(icons->type(QFileInfo(TestPath())), QFileIconProvider().type(QFileInfo(TestPath())));
}

TEST(FileDialog, AFileThatSaysItIsEmptyIsNotPreviewed)
{
    MakeTestFile("empty.png");
    CFileDialogEx dialog(true, "All|*.*||", nullptr, FDX_FILES | FDX_PREVIEW);
    dialog.setDirectory(TestPath());
    dialog.show();
    auto* picture = static_cast<CPicture*>(dialog.findChild<QWidget*>("preview"));
    ASSERT_TRUE(picture);
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(name);
    name->setText("empty.png");
    // Setting the text from code does not emit editingFinished, so the signal is sent by hand.
    emit name->editingFinished();
    RunFor(400);
    EXPECT_EQ(picture->GetStatus(), CPicture::Status::NothingSelected);
    EXPECT_FALSE(picture->IsBusy());
}

} // namespace
} // namespace zanvo
