/*
 * Drives the main window through its commands, dialogs and tabs to check how movies are opened,
 * saved, closed and switched. Most tests prepare the answers first, as paths in chosenPaths and
 * replies in Recorded(), then run a command and compare the row of tabs as one string, where
 * brackets mark the active movie and a star marks changes. Answers are used up in the order given,
 * so they must match the order in which the program asks. The last tests look at the tab bar
 * itself: its scroll buttons, the timing of their repeats and its colours.
 */
#include "app/FrameFixture.h"

#include "app/documents/DocumentSelector.h"
#include "app/documents/FileLists.h"
#include "framework/standard/AboutDlg.h"
#include "stage/commands/FileCommandIds.h"
#include "stage/commands/WindowCommandIds.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>

namespace zanvo {
namespace {

using DocumentsTest = FrameFixture;

TEST_F(DocumentsTest, OpeningReplacesOnlyAnUntouchedMovie)
{
    EXPECT_EQ(frame->windowTitle(), "Zanvo Studio");
    Commands().Run(ID_FILE_NEW);
    EXPECT_EQ(Tabs(), "[Movie1]");

    const QString a = MakeMovieFile("a.ZVO"), b = MakeMovieFile("b.zvo");
    // One answer of the dialog carries three paths, parted by bars. The missing file accounts for
    // the single message, and the other two still open in place of the untouched Movie1.
    chosenPaths = {a + '|' + TestPath("missing.zvo") + '|' + b};
    Commands().Run(ID_FILE_OPEN);
    EXPECT_EQ(Tabs(), "a [b]");
    EXPECT_EQ(Recorded().messages.size(), 1u);
    // The newest comes first, and b was opened after a.
    EXPECT_EQ(GetRecentFiles(), QStringList({b, a}));

    QFile::link(a, TestPath("link.zvo"));
    // The link leads to a movie that is open already, so its tab is activated and no third one
    // appears. The quotes around the path must not get in the way.
    Documents().OpenDocumentFile('"' + TestPath("link.zvo") + '"');
    Edit(Active());
    EXPECT_EQ(Tabs(), "[a*] b");
    EXPECT_EQ(frame->windowTitle(), "a* - Zanvo Studio");
}

TEST_F(DocumentsTest, ClosingGoesBackToTheLastUsedMovieAndThenToTheStartPage)
{
    for (int count = 0; count < 3; ++count)
        Commands().Run(ID_FILE_NEW);
    // These two commands make the order of use Movie2, Movie1, Movie3. Closing Movie2 therefore
    // leads to Movie1 and not to its neighbour Movie3.
    Commands().Run(ID_FIRST_MOVIE_WINDOW);
    Commands().Run(ID_FIRST_MOVIE_WINDOW + 1);
    Commands().Run(ID_FILE_CLOSE);
    EXPECT_EQ(Tabs(), "[Movie1] Movie3");
    Commands().Run(ID_FILE_CLOSE_ALL);
    EXPECT_EQ(Active().GetTitle(), "Startup Screen");
    EXPECT_FALSE(Commands().State(ID_FILE_SAVE).enabled);

    // Without the start page, closing the last movie brings up a new one. Movie4 is the one closed
    // here, and the numbers go on from it.
    SetStartupScreenOn(false);
    Commands().Run(ID_FILE_NEW);
    Commands().Run(ID_FILE_CLOSE);
    EXPECT_EQ(Tabs(), "[Movie5]");
}

TEST_F(DocumentsTest, CancelAtAnyQuestionLosesNothing)
{
    // A backup does not count as a file of the movie's own, so saving it asks for a path just as
    // for a new movie.
    QFile::copy(MakeMovieFile("a.zvo"), TestPath("old.zbk"));
    Edit(*Documents().OpenDocumentFile(TestPath("old.zbk")));
    Edit(*Documents().OpenDocumentFile(TestPath("a.zvo")));
    Edit(*Documents().NewDocument());
    const QString tabs = "old.zbk* a* [Movie1*]";
    ASSERT_EQ(Tabs(), tabs);

    using enum Answer;
    // A Yes for a movie without a file of its own leads to the file dialog, which is cancelled.
    for (const auto& answers : {std::vector{Yes}, {No, Cancel}, {No, No, Cancel}, {No, No, Yes}}) {
        // The questions come in the order of the tabs. A first Yes meets the backup, and No, No,
        // Yes gets as far as Movie1; with chosenPaths empty, both end in a cancelled dialog.
        for (const Answer answer : answers)
            Recorded().WillAnswer(answer);
        Commands().Run(ID_APP_EXIT);
        EXPECT_TRUE(frame->isVisible());
        // No reply may be left over, which shows that the questions went as far as intended.
        EXPECT_TRUE(Recorded().replies.empty());
        EXPECT_EQ(Tabs(), tabs);
    }
    // The first question of each command concerns a movie without a file, so a single Yes is
    // enough to reach the cancelled dialog.
    for (const CommandId command : {ID_FILE_CLOSE, ID_FILE_CLOSE_ALL, ID_FILE_CLOSE_OTHERS}) {
        Recorded().WillAnswer(Yes);
        Commands().Run(command);
        EXPECT_EQ(Tabs(), tabs);
    }

    // Nor does a save that fails, or one over another open movie, let the window close.
    for (const QString& path : {TestPath("no/such/folder.zvo"), TestPath("a.zvo")}) {
        chosenPaths = {path};
        Recorded().WillAnswer(Yes);
        EXPECT_FALSE(frame->close());
        EXPECT_EQ(Tabs(), tabs);
    }

    // The backup's change is dropped, a is saved to its file, and Movie1 goes to the chosen path,
    // which gains its extension on the way.
    chosenPaths = {TestPath("new")};
    for (const Answer answer : {No, Yes, Yes})
        Recorded().WillAnswer(answer);
    EXPECT_TRUE(frame->close());
    // A new window has no movies in memory, so the objects compared below come from the files.
    Start();
    EXPECT_EQ(ObjectsOf(*Documents().OpenDocumentFile(TestPath("a.zvo"))), "saved added");
    EXPECT_EQ(ObjectsOf(*Documents().OpenDocumentFile(TestPath("new.zvo"))), "added");
}

TEST_F(DocumentsTest, AForeignFileNeverBecomesTheMoviesFile)
{
    const QString picture = MakeTestFile("picture.png", "pixels");
    QStringList imported;
    // This stands in for the real import. It notes the paths and changes whichever document it is
    // handed, so a star on a tab shows where the picture went.
    Documents().services.importFiles = [&](CZanvoDoc& document, const QStringList& paths) {
        imported += paths;
        Edit(document);
        return true;
    };
    Documents().OpenDocumentFile(picture);
    EXPECT_EQ(Tabs(), "[Movie1*]");
    // With no path chosen the save must fail. Had the movie taken over the picture's path, the
    // save would have replaced its 6 bytes.
    EXPECT_FALSE(Documents().Save(Active()));
    EXPECT_EQ(QFileInfo(picture).size(), 6);

    Documents().DropFiles({MakeMovieFile("a.zvo"), picture});
    // The movie a has no star, so the dropped picture went into Movie1, although both were dropped
    // together.
    EXPECT_EQ(Tabs(), "Movie1* [a]");
    EXPECT_EQ(imported, QStringList({picture, picture}));
}

TEST_F(DocumentsTest, AFailedRevertKeepsTheChanges)
{
    const QString path = MakeMovieFile("a.zvo");
    Edit(*Documents().OpenDocumentFile(path));
    // With its file moved away the movie cannot be loaded again, so the revert fails after the
    // question has been answered with Yes.
    QFile::rename(path, TestPath("away"));
    Recorded().WillAnswer(Answer::Yes);
    Commands().Run(ID_FILE_REVERT);
    EXPECT_EQ(ObjectsOf(Active()), "saved added");

    QFile::rename(TestPath("away"), path);
    Recorded().WillAnswer(Answer::Yes);
    Commands().Run(ID_FILE_REVERT);
    EXPECT_EQ(ObjectsOf(Active()), "saved");
    EXPECT_EQ(Tabs(), "[a]");
}

TEST_F(DocumentsTest, ABackupIsAnnouncedOnceAndNotRemembered)
{
    // The capitals in the extension check that a backup is recognised whatever the case.
    QFile::copy(MakeMovieFile("a.zvo"), TestPath("a.ZBK"));
    Documents().OpenDocumentFile(TestPath("a.ZBK"));
    Documents().OpenDocumentFile(TestPath("a.ZBK"));
    EXPECT_EQ(Recorded().messages.size(), 1u);
    EXPECT_TRUE(GetRecentFiles().isEmpty());
}

TEST_F(DocumentsTest, AMovieFromATemplateIsUntitled)
{
    Edit(*Documents().NewDocument());
    // The first path answers the save dialog and lacks the extension; the second opens the file
    // under the name it should have received.
    chosenPaths = {TestPath("start"), TestPath("start.zvo")};
    // Saving a template remembers its folder with the movies; choosing one for a new movie has a kind of its own.
    std::vector<int> kinds;
    auto& services = Documents().services;
    // The wrapper notes the kind of request and passes it on to the fixture's chooser, which still
    // takes its answer from chosenPaths.
    services.chooseFileToSave = [&kinds, save = services.chooseFileToSave](const FileRequest& request) {
        kinds.push_back(request.kind);
        return save(request);
    };
    services.chooseFilesToOpen = [&kinds, open = services.chooseFilesToOpen](const FileRequest& request) {
        kinds.push_back(request.kind);
        return open(request);
    };
    Commands().Run(ID_FILE_SAVE_AS_TEMPLATE);
    Commands().Run(ID_FILE_NEW_FROM_TEMPLATE);
    EXPECT_EQ(kinds, (std::vector<int>{41022, 41021}));
    // Movie1 keeps its star, since saving a template does not save the movie. Movie2 has the
    // template's object but counts as unchanged.
    EXPECT_EQ(Tabs(), "Movie1* [Movie2]");
    EXPECT_EQ(ObjectsOf(Active()), "added");
    EXPECT_TRUE(Commands().State(ID_HELP_TEMPLATE).enabled);
}

TEST_F(DocumentsTest, CtrlTabWalksTheMoviesInOrderOfUse)
{
    for (int count = 0; count < 3; ++count)
        Commands().Run(ID_FILE_NEW);
    const auto cycle = [this](int presses, Qt::KeyboardModifiers shift = {}) {
        for (int press = 0; press < presses; ++press) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier | shift);
            QApplication::sendEvent(frame.get(), &tab);
        }
        // Letting go of Ctrl ends the walk. Until then the presses move through one unchanged
        // order, so two of them reach the third movie.
        QTest::keyRelease(frame.get(), Qt::Key_Control);
        return Active().GetTitle();
    };
    // The order of use starts as 3, 2, 1, so two steps reach Movie1. From 1, 3, 2 one step gives
    // Movie3, and from 3, 1, 2 a step backwards wraps round to Movie2.
    EXPECT_EQ(cycle(2), "Movie1");
    EXPECT_EQ(cycle(1), "Movie3");
    EXPECT_EQ(cycle(1, Qt::ShiftModifier), "Movie2");
}

TEST_F(DocumentsTest, TheNinthPlaceOfTheWindowListGoesToTheActiveMovie)
{
    for (int count = 0; count < 12; ++count)
        Commands().Run(ID_FILE_NEW);
    // Index 10 is Movie11, which is not among the first eight and so takes the ninth place from
    // Movie9.
    frame->findChild<QStatusBar*>()->findChild<QTabBar*>()->setCurrentIndex(10);
    Commands().Run(ID_FIRST_MOVIE_WINDOW + 8);
    EXPECT_EQ(Active().GetTitle(), "Movie11");

    // The steps are handed over before the command runs, because the dialog opens within it.
    WhenOpened<DocumentSelectorDialog>([](DocumentSelectorDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        // Everything but the second entry is selected. Several movies cannot be activated at once,
        // but they can be closed together, which leaves Movie2.
        list->selectAll();
        list->item(1)->setSelected(false);
        EXPECT_FALSE(ControlOf(dialog, "Activate")->isEnabled());
        ControlOf<QAbstractButton>(dialog, "Close")->click();
        EXPECT_EQ(list->count(), 1);
    });
    Commands().Run(ID_MORE_MOVIE_WINDOWS);
    EXPECT_EQ(Tabs(), "[Movie2]");
}

TEST(TabScrollRepeat, AHeldButtonWaitsThenScrollsOnEverySecondRepeatThenOnEveryOne)
{
    TabScrollRepeat repeat;
    // The second round uses the same object, so Start has to set the count back.
    for (int round = 0; round < 2; ++round) {
        repeat.Start();
        std::vector<int> scrolling;
        for (int count = 1; count <= 24; ++count) {
            if (repeat.Repeat())
                scrolling.push_back(count);
        }
        // The first five repeats do nothing, from 6 to 20 every second one scrolls, and after that
        // each one does.
        EXPECT_EQ(scrolling, (std::vector<int>{6, 8, 10, 12, 14, 16, 18, 20, 21, 22, 23, 24}));
    }
}

TEST_F(DocumentsTest, ATabScrollButtonScrollsWhenPressedAndNotAgainWhenLetGo)
{
    for (int count = 0; count < 12; ++count)
        Commands().Run(ID_FILE_NEW);
    auto* tabs = frame->findChild<QStatusBar*>()->findChild<QTabBar*>();
    tabs->setCurrentIndex(0);
    // Twelve tabs do not fit into 200 pixels, so the bar has to show its scroll buttons.
    tabs->setMaximumWidth(200);
    tabs->resize(200, tabs->height());
    QToolButton* right = nullptr;
    for (QToolButton* button : tabs->findChildren<QToolButton*>()) {
        if (button->arrowType() == Qt::RightArrow)
            right = button;
    }
    ASSERT_TRUE(right && right->isVisibleTo(tabs));
    const int before = tabs->tabRect(0).x();
    const QPoint middle = right->rect().center();
    // Press and release are sent apart so that the position can be read between them.
    QMouseEvent press(QEvent::MouseButtonPress, middle, right->mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(right, &press);
    const int pressed = tabs->tabRect(0).x();
    EXPECT_LT(pressed, before);
    QMouseEvent release(QEvent::MouseButtonRelease, middle, right->mapToGlobal(middle), Qt::LeftButton, {}, {});
    QCoreApplication::sendEvent(right, &release);
    EXPECT_EQ(tabs->tabRect(0).x(), pressed);
    EXPECT_FALSE(right->isDown());
}

// The tabs hang from the bottom: the current one shades from a lighter face at its top to the face, and the strip
// behind them from a darker face up to the lightened shadow; both in the desktop's colours of the moment.
TEST_F(DocumentsTest, MovieTabsTakeTheDesktopsNewColoursAtOnce)
{
    Commands().Run(ID_FILE_NEW);
    Commands().Run(ID_FILE_NEW);
    auto* tabs = frame->findChild<QStatusBar*>()->findChild<QTabBar*>();
    tabs->setCurrentIndex(0);
    const QRect current = tabs->tabRect(0);
    const QRect other = tabs->tabRect(1);
    const auto pixel = [tabs](QPoint point) { return tabs->grab().toImage().pixelColor(point); };
    // A tab may reach below the bar, so the lower of the two sample heights is kept within what is
    // drawn.
    const int lowest = std::min(current.bottom(), tabs->height() - 1) - 2;
    const QPoint top(current.center().x(), current.top() + 1);
    const QPoint bottom(current.center().x(), lowest);
    const QPoint strip(other.left() + 2, other.top() + 1);

    QPalette dark = tabs->palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        dark.setColor(role, QColor(0x30, 0x30, 0x34));
    dark.setColor(QPalette::Shadow, QColor(0x10, 0x10, 0x10));
    tabs->setPalette(dark);
    // The new face has a lightness of 50. A value below 80 at the lighter top shows that the dark
    // palette is already in use.
    EXPECT_LT(pixel(top).lightness(), 80);
    EXPECT_GT(pixel(top).lightness(), pixel(bottom).lightness());
    // Darker than the face at the top of the strip, the lightened shadow further down.
    EXPECT_LT(pixel(strip).lightness(), QColor(0x30, 0x30, 0x34).lightness());
    EXPECT_GT(pixel({strip.x(), lowest}).lightness(), pixel(strip).lightness());
}

} // namespace
} // namespace zanvo
