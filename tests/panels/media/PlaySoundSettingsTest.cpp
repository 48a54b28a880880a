/*
 * Tests the dialog that sets how a play-sound statement plays its sound, first on a bare action
 * and then from the script dialog that holds the statement. The dialog keeps typed values to
 * itself until they are applied, so the tests compare the action before and after typing,
 * previewing, cancelling and confirming. The preview needs a core with usable media, while the
 * range tests pass none. The script tests count undo steps and applied scripts as well.
 */
#include "media/MediaContentObj.h"
#include "media/MediaCore.h"
#include "media/MediaTools.h"
#include "panels/PanelFixture.h"
#include "panels/media/PlaySoundSettingsDlg.h"
#include "panels/script/dialogs/DialogFixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zanvo {
namespace {

class PlaySoundSettings_ : public PanelFixture {
protected:
    static CSmartHandle<CMediaCore> Tone()
    {
        auto core = std::make_shared<CMediaCore>();
        EXPECT_EQ(
            core->LoadFromFile(MakeClip("settings-tone.wav", {"sine=frequency=440:sample_rate=22050:duration=1"})), 0);
        return core;
    }

    // The edits have no names here, so they are found by their order in the dialog: 0 holds the
    // loops and 1 the volume. Adding or moving an edit in the dialog changes what these numbers
    // mean.
    static QLineEdit& Edit(CPlaySoundSettingsDlg& dialog, int position)
    {
        return *dialog.findChildren<QLineEdit*>().at(position);
    }

    // A missing button throws and so ends the test, because the callers use the returned reference
    // at once.
    static QPushButton& Button(CPlaySoundSettingsDlg& dialog, const QString& text)
    {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == text)
                return *button;
        throw std::runtime_error("no such button");
    }

    // setText alone doesn't report the end of an edit, so the signal that a user's Enter or change
    // of focus would cause is emitted by hand.
    static void Type(QLineEdit& edit, const QString& text)
    {
        edit.setText(text);
        emit edit.editingFinished();
    }
};

TEST_F(PlaySoundSettings_, BringsTypedNumbersIntoTheirRanges)
{
    CActionPlaySound action;
    CPlaySoundSettingsDlg dialog(nullptr, {}, &action);
    // Loops are whole numbers from 1 to 65535. 99999999999 doesn't fit in 32 bits and must still
    // end at the upper limit, and text that isn't a number becomes 1. The volume runs from 0 to
    // 100 and keeps its fraction, as 42.5 shows.
    const struct {
        int edit;
        QString typed;
        QString shown;
    } cases[] = {
        {0, "0", "1"},      {0, "70000", "65535"}, {0, "-3", "1"}, {0, "99999999999", "65535"},
        {0, "twelve", "1"}, {1, "150", "100"},     {1, "-5", "0"}, {1, "42.5", "42.5"},
    };
    for (const auto& each : cases) {
        Type(Edit(dialog, each.edit), each.typed);
        EXPECT_EQ(Edit(dialog, each.edit).text(), each.shown) << each.typed.toStdString();
    }
}

TEST_F(PlaySoundSettings_, ShowsTheStatementsValuesAndWritesThemOnlyWhenApplied)
{
    CActionPlaySound action;
    action.SetSettings(
        {.noRestart = true, .volume = 60, .loops = 3, .fadeInFirstLoop = true, .envelope = SoundEffect::LeftToRight});
    const PlaySoundSettings original = action.GetSettings();
    CPlaySoundSettingsDlg dialog(nullptr, {}, &action);
    EXPECT_EQ(dialog.GetSettings(), original);

    Type(Edit(dialog, 0), "7");
    EXPECT_EQ(action.GetSettings(), original);
    EXPECT_TRUE(dialog.ApplyToAction(action));
    EXPECT_EQ(action.GetSettings().loops, 7);
    // Applying the same values again changes nothing and must say so, which lets a caller tell a
    // real change from an idle confirmation.
    EXPECT_FALSE(dialog.ApplyToAction(action));
}

TEST_F(PlaySoundSettings_, WithoutUsableMediaThereIsNothingToPlayOrMeasure)
{
    CActionPlaySound action;
    auto empty = std::make_shared<CMediaCore>();
    // Two ways of having no sound: no core at all, and a core into which nothing was loaded.
    // StartPreview is called directly because the Play button is disabled in both.
    for (const CSmartHandle<CMediaCore>& sound : {CSmartHandle<CMediaCore>(), empty}) {
        CPlaySoundSettingsDlg dialog(nullptr, sound, &action);
        EXPECT_FALSE(Button(dialog, "Play").isEnabled());
        EXPECT_FALSE(Button(dialog, "Stop").isEnabled());
        EXPECT_EQ(dialog.UpdateSoundSize(), 0);
        dialog.StartPreview();
        EXPECT_FALSE(dialog.IsPreviewPlaying());
    }
}

TEST_F(PlaySoundSettings_, PlaysOneInstanceAndCancelLeavesTheStatementAsItWas)
{
    CActionPlaySound action;
    const PlaySoundSettings original = action.GetSettings();
    CPlaySoundSettingsDlg dialog(nullptr, Tone(), &action);
    ASSERT_TRUE(Button(dialog, "Play").isEnabled());
    const qint64 bytes = dialog.UpdateSoundSize();
    EXPECT_GT(bytes, 1000);
    bool shown = false;
    // The size stands alone in its label, so the whole text is compared with the number of bytes.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        shown |= label->text() == QString::number(bytes);
    EXPECT_TRUE(shown);

    // A changed volume gives the preview something the statement doesn't have, so the later
    // comparisons show that neither playing nor cancelling writes it back.
    Type(Edit(dialog, 1), "30");
    Button(dialog, "Play").click();
    ASSERT_TRUE(dialog.IsPreviewPlaying());
    // Pressing Play during playback must leave the preview running and not act as a pause.
    Button(dialog, "Play").click();
    EXPECT_TRUE(dialog.IsPreviewPlaying());
    EXPECT_EQ(action.GetSettings(), original);

    Button(dialog, "Stop").click();
    EXPECT_FALSE(dialog.IsPreviewPlaying());
    // Started again so that the dialog is closed while the sound is playing, since cancelling has
    // to end the preview too.
    Button(dialog, "Play").click();
    dialog.reject();
    EXPECT_FALSE(dialog.IsPreviewPlaying());
    EXPECT_EQ(action.GetSettings(), original);
}

class PlaySoundStatement : public DialogFixture {};

// The statement's script changes once, on OK; hearing the sound and cancelling changes nothing.
TEST_F(PlaySoundStatement, TheSettingsButtonChangesTheStatementOnlyOnOk)
{
    auto item = std::make_unique<CMediaContentObj>();
    ASSERT_EQ(
        item->LoadMediaFile(MakeClip("statement-tone.wav", {"sine=frequency=440:sample_rate=11025:duration=1"}), 0), 0);
    item->SetName("ding");
    Movie().AddToLibrary(std::move(item));
    Open("playSound(\"ding\");");
    QAbstractButton* settings = nullptr;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->toolTip().contains("How the sound plays"))
            settings = button;
    ASSERT_TRUE(settings && settings->isEnabled());

    // The dialog in here is the settings window, not the statement dialog of the fixture. It is
    // returned still open and playing, so each handler can choose between cancel and OK.
    const auto typeLoops = [](QWidget& window) {
        auto& dialog = dynamic_cast<CPlaySoundSettingsDlg&>(window);
        QLineEdit* loops = dialog.findChildren<QLineEdit*>().front();
        loops->setText("4");
        emit loops->editingFinished();
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == "Play")
                button->click();
        EXPECT_TRUE(dialog.IsPreviewPlaying());
        return &dialog;
    };
    WhenOpened([&](QWidget& window) { typeLoops(window)->reject(); });
    settings->click();
    EXPECT_EQ(owner.undoSteps, 0);
    EXPECT_TRUE(owner.applied.isEmpty());
    // The script text names no settings, so the loops still stand at their default of 1.
    EXPECT_EQ(owner.Statement<CActionPlaySound>().GetSettings().loops, 1);

    // The typing is repeated because the cancelled window took its 4 with it. This time it has to
    // arrive as one undo step and one applied script.
    WhenOpened([&](QWidget& window) { typeLoops(window)->accept(); });
    settings->click();
    EXPECT_EQ(owner.undoSteps, 1);
    ASSERT_EQ(owner.applied.size(), 1);
    EXPECT_EQ(owner.Statement<CActionPlaySound>().GetSettings().loops, 4);
}

// The dialog reloads its sound as the library does: one undo step, and a file that cannot be read leaves it as it was.
TEST_F(PlaySoundStatement, ReloadingTheSoundIsOneUndoStepAndSurvivesABrokenFile)
{
    const QString path = MakeClip("reloaded-tone.wav", {"sine=frequency=440:sample_rate=11025:duration=1"});
    auto made = std::make_unique<CMediaContentObj>();
    ASSERT_EQ(made->LoadMediaFile(path, 0), 0);
    made->SetName("ding");
    auto* item = dynamic_cast<CMediaContentObj*>(Movie().AddToLibrary(std::move(made)));
    ASSERT_NE(item, nullptr);
    Open("playSound(\"ding\");");
    QAbstractButton* reload = nullptr;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->toolTip().contains("Reload the sound"))
            reload = button;
    ASSERT_TRUE(reload && reload->isEnabled());
    // Counted after the library item was added and the dialog opened, so only the reloads can
    // change it.
    const int steps = document.GetUndoList().GetUndoCount();
    reload->click();
    EXPECT_EQ(document.GetUndoList().GetUndoCount(), steps + 1);
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Reload ding");

    // Opening for writing empties the file, so the few bytes written below are all that remain of
    // it. It is closed before the click, so that the reload finds them on disk.
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no sound");
    broken.close();
    reload->click();
    EXPECT_EQ(document.GetUndoList().GetUndoCount(), steps + 1);
    // The item is looked up through the statement again, which shows both that the script still
    // finds it and that the failed reload left its sound in place.
    const auto* kept = dynamic_cast<const CMediaContentObj*>(owner.Statement<CActionPlaySound>().GetContentObj());
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->HasSound());
}

} // namespace
} // namespace zanvo
