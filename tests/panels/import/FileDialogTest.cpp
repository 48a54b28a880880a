#include "panels/import/FileDialogEx.h"

#include "panels/import/Picture.h"

#include "support/TestSupport.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileIconProvider>
#include <QLineEdit>
#include <QThread>

namespace zanvo {
namespace {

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
    emit name->editingFinished();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 400) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_EQ(picture->GetStatus(), CPicture::Status::NothingSelected);
    EXPECT_FALSE(picture->IsBusy());
}

} // namespace
} // namespace zanvo
