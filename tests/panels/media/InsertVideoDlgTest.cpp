/*
 * Opens the video import dialog on media cores loaded from generated clips and checks which pages
 * it shows, how it corrects typed values, and what it writes back. A test loads a core, shows the
 * dialog on it, works the controls by their object names and then accepts or rejects. The dialog
 * works on the core it was given, so the tests compare that core's settings or media before and
 * after. The last test reaches the same dialog by editing a library item, where the undo count
 * matters too.
 */
#include "panels/media/InsertVideoDlg.h"
#include "codecs/Mp3Formats.h"
#include "codecs/media/MediaObj.h"
#include "framework/controls/ChoiceControls.h"
#include "framework/dialogs/PropertySheet.h"
#include "media/MediaContentObj.h"
#include "media/MediaCore.h"
#include "media/MediaTools.h"
#include "panels/PanelFixture.h"
#include "panels/import/Picture.h"
#include "panels/library/AssetsPage.h"
#include "panels/library/LibraryEditing.h"
#include "panels/media/ImportVideoPages.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace zanvo {
namespace {

class InsertVideo : public PanelFixture {
protected:
    // Each call builds a new core, so settings changed by one test or loop round don't reach the
    // next. A failed load is reported here, but the test goes on with the core as it is.
    CSmartHandle<CMediaCore> Load(const QString& path)
    {
        auto core = std::make_shared<CMediaCore>(&Movie());
        EXPECT_EQ(core->LoadFromFile(path), 0);
        return core;
    }

    // One second of 64x48 video at ten pictures a second, with no sound track. Tests that need
    // sound use ClipWithSound, whose picture is the same.
    static QString Clip() { return MakeClip("wizard.avi", {"testsrc=s=64x48:r=10:d=1"}, {"-c:v", "mjpeg"}); }
    static QString ClipWithSound()
    {
        return MakeClip("wizard-sound.avi",
                        {"testsrc=s=64x48:r=10:d=1", "sine=frequency=440:sample_rate=22050:duration=1"},
                        {"-c:v", "mjpeg", "-c:a", "pcm_s16le"});
    }
    static QString Tone() { return MakeClip("wizard.wav", {"sine=frequency=440:sample_rate=22050:duration=1"}); }

    // The dialog as the user sees it, without its own event loop.
    std::unique_ptr<CInsertVideoDlg> Show(const CSmartHandle<CMediaCore>& core, InsertVideoMode mode,
                                          bool forceEmbedded = false)
    {
        auto dialog = std::make_unique<CInsertVideoDlg>(nullptr, core, mode, forceEmbedded);
        dialog->show();
        return dialog;
    }

    // Hidden pages remain as tabs of the sheet and still count, so they are skipped by visibility.
    // The titles come in tab order, which the comparisons rely on.
    static std::vector<QString> PageTitles(const CInsertVideoDlg& dialog)
    {
        std::vector<QString> titles;
        for (int i = 0; i < dialog.Sheet()->count(); ++i) {
            if (dialog.Sheet()->isTabVisible(i))
                titles.push_back(dialog.Sheet()->tabText(i));
        }
        return titles;
    }

    // A single choice can be disabled in the box's model while the box itself is enabled, so the
    // item flags are read and not the widget's state.
    static bool ChoiceEnabled(const CComboboxButton& box, int index)
    {
        return box.model()->flags(box.model()->index(index, 0)) & Qt::ItemIsEnabled;
    }
};

TEST_F(InsertVideo, ASoundAloneHasOnlyTheSoundPageAndTheSoundOnlyFormat)
{
    const auto dialog = Show(Load(Tone()), InsertVideoMode::Import);
    EXPECT_EQ(dialog->GetFormat(), kFormatSoundOnly);
    EXPECT_EQ(PageTitles(*dialog), (std::vector<QString>{"Sound", "Assets"}));
    auto* format = ControlOf<CComboboxButton>(*dialog, "mediaFormat");
    EXPECT_FALSE(format->isEnabled());
    // The loop takes the sound-only format as the last of the tested indexes: all those below it
    // must be disabled and that one alone enabled.
    for (int index = 0; index < kFormatSoundOnly; ++index)
        EXPECT_FALSE(ChoiceEnabled(*format, index)) << index;
    EXPECT_TRUE(ChoiceEnabled(*format, kFormatSoundOnly));
}

TEST_F(InsertVideo, AVideoWithoutSoundKeepsItsCodecAndDropsTheSound)
{
    // The flags ask for sound although the clip has none. The codec must still select its own
    // format, and the Sound page must stay away.
    for (const auto& [codec, expected] :
         {std::pair(kMediaCodecH263, kFormatH263), std::pair(kMediaCodecScreen, kFormatScreen)}) {
        const CSmartHandle<CMediaCore> core = Load(Clip());
        core->SetVideoCodec(codec);
        core->SetMediaFlags(kMediaUsesSound | kMediaUsesVideo);
        const auto dialog = Show(core, InsertVideoMode::Import);
        EXPECT_EQ(dialog->GetFormat(), expected);
        EXPECT_EQ(PageTitles(*dialog), (std::vector<QString>{"Video", "FLV Output", "Assets"}));
    }
}

TEST_F(InsertVideo, TheImportChoiceSwapsTheFlvPageForTheSoundtrackAndTheSceneSize)
{
    const auto dialog = Show(Load(ClipWithSound()), InsertVideoMode::Import);
    EXPECT_EQ(dialog->GetImportAs(), VideoImportAs::ExternalFlv);
    EXPECT_EQ(PageTitles(*dialog), (std::vector<QString>{"Video", "Sound", "FLV Output", "Assets"}));
    // A control on a page that isn't active counts as invisible, so the page is brought to the
    // front first. Otherwise the check below would pass whatever the import choice did.
    dialog->Sheet()->SetActivePage(dialog->AudioPage());
    EXPECT_FALSE(ControlOf(*dialog->AudioPage(), "trackCompression")->isVisible());
    dialog->Sheet()->SetActivePage(dialog->VideoPage());
    EXPECT_FALSE(ControlOf(*dialog->VideoPage(), "displayWidth")->isVisible());

    ControlOf<QRadioButton>(*dialog, "asEmbedded")->click();
    EXPECT_EQ(PageTitles(*dialog), (std::vector<QString>{"Video", "Sound", "Assets"}));
    // The video page is still the active one here, so the size box appearing is the effect of the
    // click alone.
    EXPECT_TRUE(ControlOf(*dialog->VideoPage(), "displayWidth")->isVisible());
    dialog->Sheet()->SetActivePage(dialog->AudioPage());
    EXPECT_TRUE(ControlOf(*dialog->AudioPage(), "trackCompression")->isVisible());

    // Taken into the library, a video is always embedded.
    const auto library = Show(Load(ClipWithSound()), InsertVideoMode::Import, true);
    EXPECT_FALSE(ControlOf(*library, "asExternalFlv")->isEnabled());
    EXPECT_EQ(PageTitles(*library), (std::vector<QString>{"Video", "Sound", "Assets"}));
}

TEST_F(InsertVideo, TheSourceLinesCountFramesOfTheMovie)
{
    // A clip of ten pictures a second in a movie of another rate.
    const CSmartHandle<CMediaCore> core = Load(ClipWithSound());
    // With equal rates, a count in the clip's own pictures would look the same as a count in movie
    // frames, and the checks below would prove nothing.
    ASSERT_NE(Movie().GetFrameRate(), 10.0);
    const auto dialog = Show(core, InsertVideoMode::Import);
    const QString video = ControlOf<QLabel>(*dialog->VideoPage(), "importedVideo")->text();
    // The expected text is rounded to one decimal, because a clip's length need not be a whole
    // number of movie frames.
    EXPECT_TRUE(video.endsWith(QString::number(core->GetVideoFrames(), 'f', 1) + " frames")) << video.toStdString();
    const QString sound = ControlOf<QLabel>(*dialog->AudioPage(), "importedSound")->text();
    EXPECT_TRUE(sound.endsWith(QString::number(core->GetSoundFrames(), 'f', 1) + " frames")) << sound.toStdString();
}

TEST_F(InsertVideo, ASourceThatCannotBeOpenedIsRefusedAndAnotherFileTakesItsPages)
{
    const CSmartHandle<CMediaCore> core = Load(Clip());
    const auto dialog = Show(core, InsertVideoMode::Import);
    auto* source = ControlOf<QLineEdit>(*dialog, "mediaSource");
    const QString clip = source->text();
    const QString missing = TestPath("missing.avi");
    // The failed entry must leave no trace: the box goes back to the old path and the core keeps
    // its media.
    EnterInto(source, missing);
    EXPECT_EQ(Recorded().LastText(), "Unable to open file '" + missing + "'");
    EXPECT_EQ(source->text(), clip);
    EXPECT_EQ(core->GetMedia()->GetPath(), clip);

    // Another video keeps the FLV file already chosen.
    const QString output = dialog->FlvPage()->GetValues().path;
    const QString other = MakeClip("other.avi", {"testsrc=s=32x24:r=10:d=1"}, {"-c:v", "mjpeg"});
    EnterInto(source, other);
    EXPECT_EQ(core->GetMedia()->GetPath(), other);
    EXPECT_EQ(dialog->GetSourceSize(), QSize(32, 24));
    EXPECT_EQ(dialog->FlvPage()->GetValues().path, output);

    // Going from a video to a sound changes the set of pages in the open dialog, so the format and
    // the tabs are checked again.
    const QString tone = Tone();
    EnterInto(source, tone);
    EXPECT_EQ(source->text(), tone);
    EXPECT_EQ(core->GetMedia()->GetPath(), tone);
    EXPECT_EQ(dialog->GetFormat(), kFormatSoundOnly);
    EXPECT_EQ(PageTitles(*dialog), (std::vector<QString>{"Sound", "Assets"}));
}

TEST_F(InsertVideo, AReloadOfAFileThatBrokeSaysSoAndKeepsTheMedia)
{
    const QString clip = TestPath("reloaded.avi");
    // The file is cut short later, so the test works on a copy and the clip made by Clip() stays
    // whole. QFile::copy doesn't overwrite, so it fails if the target already exists.
    ASSERT_TRUE(QFile::copy(Clip(), clip));
    const CSmartHandle<CMediaCore> core = Load(clip);
    const auto dialog = Show(core, InsertVideoMode::Import);
    const CMediaObj* media = core->GetMedia().get();
    // A hundred bytes are left: the file still exists, but it can no longer be opened as a video.
    // This is a different failure from a missing file.
    ASSERT_TRUE(QFile::resize(clip, 100));
    // Emptied so that the text found below can only come from the reload.
    Recorded().messages.clear();
    ControlOf<QAbstractButton>(*dialog, "reloadMedia")->click();
    EXPECT_EQ(Recorded().LastText(), "Unable to open file '" + clip + "'");
    EXPECT_EQ(core->GetMedia().get(), media);
    EXPECT_EQ(dialog->GetSourceSize(), QSize(64, 48));
}

TEST_F(InsertVideo, VideoValuesAreBroughtIntoRangeAndLockedSizesFollow)
{
    using Page = CImportVideoVideoPage;
    struct Case {
        Page::Values typed;
        Page::Values expected;
    };
    // The encode lock is on by default, as the wild case below has to switch it off. With 50 by
    // 100 typed, the height follows the width and becomes 50.
    Page::Values encodeLocked;
    encodeLocked.encodeWidth = 50;
    encodeLocked.encodeHeight = 100;
    Page::Values encodeLockedAfter = encodeLocked;
    encodeLockedAfter.encodeHeight = 50;
    // Only the width is given in pixels. The source is 320x240, so 160 is half its width and the
    // height becomes 240 / 2 = 120, also in pixels.
    Page::Values pixels;
    pixels.widthUnit = Page::kPixels;
    pixels.displayWidth = 160;
    Page::Values pixelsAfter = pixels;
    pixelsAfter.heightUnit = Page::kPixels;
    pixelsAfter.displayHeight = 120;
    // Both locks are off, so each value is brought to its own nearest limit without pulling its
    // partner along. A display width of 20000 becomes 10000 while the display height of 0 becomes
    // 1, and an encode height of 300 becomes 100 while the encode width of 0 becomes 1.
    Page::Values wild;
    wild.displayLock = wild.encodeLock = false;
    wild.quality = 0;
    wild.keyFrameSeconds = -3;
    wild.displayWidth = 20000;
    wild.displayHeight = 0;
    wild.encodeWidth = 0;
    wild.encodeHeight = 300;
    wild.dataRate = 0;
    wild.blockWidth = 0;
    wild.blockHeight = 99;
    Page::Values wildAfter = wild;
    wildAfter.quality = 1;
    wildAfter.keyFrameSeconds = 0;
    wildAfter.displayWidth = 10000;
    wildAfter.displayHeight = 1;
    wildAfter.encodeWidth = 1;
    wildAfter.encodeHeight = 100;
    wildAfter.dataRate = 1;
    wildAfter.blockWidth = 1;
    wildAfter.blockHeight = 16;
    // Each case is taken by value because Validate changes the values it is given in place.
    for (Case c : {Case{encodeLocked, encodeLockedAfter}, Case{pixels, pixelsAfter}, Case{wild, wildAfter}}) {
        Page::Validate(c.typed, {320, 240});
        EXPECT_EQ(c.typed, c.expected);
    }
}

TEST_F(InsertVideo, TheEncodeLockFollowsWhatIsTypedAndAZeroFrameRateBecomesTheLowest)
{
    const auto dialog = Show(Load(Clip()), InsertVideoMode::Convert);
    dialog->Sheet()->SetActivePage(dialog->VideoPage());
    // The same lock rule as in the range test, but reached through the text box: the height must
    // follow as soon as the width is entered.
    EnterInto(ControlOf(*dialog->VideoPage(), "encodeWidth"), "50");
    EXPECT_EQ(dialog->VideoPage()->GetValues().encodeHeight, 50);
    dialog->Sheet()->SetActivePage(dialog->FlvPage());
    EnterInto(ControlOf(*dialog->FlvPage(), "flvFrameRate"), "0");
    EXPECT_DOUBLE_EQ(dialog->FlvPage()->GetValues().frameRate, 0.1);
}

TEST_F(InsertVideo, ConfirmingWritesTheSettingsAndCancellingLeavesThemAsTheyWere)
{
    const CSmartHandle<CMediaCore> core = Load(ClipWithSound());
    core->SetVideoQuality(80);
    const MediaCoreSettings before = core->GetSettings();
    {
        // This dialog lives in its own scope, so it is gone before the second one opens on the
        // same core.
        const auto dialog = Show(core, InsertVideoMode::Import);
        dialog->Sheet()->SetActivePage(dialog->VideoPage());
        EnterInto(ControlOf(*dialog->VideoPage(), "quality"), "40");
        dialog->reject();
        // The typed 40 must not have reached the core, which still holds 80 along with its other
        // settings.
        EXPECT_EQ(core->GetSettings(), before);
    }
    const auto dialog = Show(core, InsertVideoMode::Import);
    ControlOf<QRadioButton>(*dialog, "asEmbedded")->click();
    dialog->Sheet()->SetActivePage(dialog->VideoPage());
    EnterInto(ControlOf(*dialog->VideoPage(), "quality"), "40");
    auto* format = ControlOf<CComboboxButton>(*dialog, "mediaFormat");
    format->setCurrentIndex(kFormatScreen);
    // Setting the index in code doesn't count as a choice by the user, so the signal that reports
    // one is emitted by hand.
    emit format->activated(kFormatScreen);
    dialog->Sheet()->SetActivePage(dialog->LinkagePage());
    EnterInto(ControlOf(*dialog->LinkagePage(), "identifier"), "clip");
    ControlOf<QAbstractButton>(*dialog->LinkagePage(), "export")->click();
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(core->GetLinkageExport());
    EXPECT_EQ(core->GetLinkageIdentifier(), "clip");
    EXPECT_EQ(core->GetSettings().videoQuality, 40);
    EXPECT_EQ(core->GetSettings().videoCodec, kMediaCodecScreen);
    // The clip has a sound track and both flags could apply, but with the screen format chosen the
    // accepted settings keep the video alone.
    EXPECT_EQ(core->GetSettings().mediaFlags, kMediaUsesVideo);
}

// Confirming only asks whether the FLV file could be written: an existing one stays as it is until a conversion
// has succeeded.
TEST_F(InsertVideo, ConfirmingLeavesAnExistingOutputFileAndRefusesOneThatCannotBeWritten)
{
    const CSmartHandle<CMediaCore> core = Load(Clip());
    const QString existing = MakeTestFile("out/wizard.flv", "keep");
    const MediaCoreSettings before = core->GetSettings();
    // The path that must be refused comes first. Accepting writes settings to the core, so after
    // the other path a comparison with the earlier settings could fail for a good reason.
    for (const QString& path : {TestPath("missing/folder/wizard.flv"), existing}) {
        const auto dialog = Show(core, InsertVideoMode::Convert);
        dialog->Sheet()->SetActivePage(dialog->FlvPage());
        EnterInto(ControlOf(*dialog->FlvPage(), "flvOutput"), path);
        dialog->accept();
        if (path == existing) {
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            EXPECT_EQ(dialog->GetFlvOutput().path, existing);
        } else {
            // A refused confirmation leaves the dialog open with the core untouched, so the user
            // can enter another path. The test then closes it itself.
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(Recorded().LastText(), "The file '" + path + "' is in use");
            EXPECT_EQ(core->GetSettings(), before);
            dialog->reject();
        }
    }
    EXPECT_EQ(FileBytes(existing), "keep");
}

// Each page steers the media in its preview window; one page playing, or another page shown, stops the other.
TEST_F(InsertVideo, ThePagesPlayTheMediaInTheirPreviewWindowsOneAtATime)
{
    const auto dialog = Show(Load(ClipWithSound()), InsertVideoMode::Import);
    dialog->Sheet()->SetActivePage(dialog->VideoPage());
    MediaPreviewBox& video = *dialog->VideoPage()->Preview();
    MediaPreviewBox& sound = *dialog->AudioPage()->Preview();
    CPicture& window = *video.Window();
    EXPECT_EQ(window.GetStatus(), CPicture::Status::Shown);
    // isVisibleTo asks whether the window would show if its box did, so the answer for the sound
    // page doesn't depend on which page is in front.
    EXPECT_TRUE(window.isVisibleTo(&video));
    EXPECT_FALSE(sound.Window()->isVisibleTo(&sound));
    // The first picture is kept for two comparisons: playing must move away from it, and stopping
    // must bring it back.
    const QImage first = window.grab().toImage();

    ControlOf<QAbstractButton>(video, "previewPlay")->click();
    EXPECT_TRUE(window.IsMediaPlaying());
    // Half of the one-second clip, far enough to reach another picture without running into the
    // end.
    AdvanceClock(500);
    const int played = video.GetPositionMs();
    EXPECT_GT(played, 0);
    EXPECT_NE(window.grab().toImage(), first);
    // Play again pauses where it is.
    ControlOf<QAbstractButton>(video, "previewPlay")->click();
    EXPECT_FALSE(window.IsMediaPlaying());
    EXPECT_EQ(video.GetPositionMs(), played);

    // The sound is started while the video is playing, with no stop in between, so the video can
    // only have been halted by the other page.
    video.Play();
    sound.Play();
    EXPECT_FALSE(window.IsMediaPlaying());
    EXPECT_TRUE(sound.Window()->IsMediaPlaying());
    // The FLV page takes the front from both previews. Unlike a pause, this has to put the sound
    // back to its start.
    dialog->Sheet()->SetActivePage(dialog->FlvPage());
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_EQ(sound.GetPositionMs(), 0);

    ControlOf<QAbstractButton>(video, "previewStop")->click();
    EXPECT_EQ(video.GetPositionMs(), 0);
    EXPECT_EQ(window.grab().toImage(), first);
}

TEST_F(InsertVideo, WithoutAnMp3EncoderAt44kTheRateFallsBackAndTheNoticeShows)
{
    // The replacement list ends at 22050 Hz. The core asks for rate index 3, so the page has to
    // fall back to index 2, disable choice 3 and show the notice.
    RebuildMp3FormatList(
        {{"test",
          {{nullptr, 0, 4000, 22050, 2, kMp3ConstantRateFlags}, {nullptr, 1, 2000, 11025, 1, kMp3ConstantRateFlags}}}});
    const CSmartHandle<CMediaCore> core = Load(Tone());
    core->SetSoundCompression(kSoundMp3);
    core->SetSampleRateIndex(3);
    const auto dialog = Show(core, InsertVideoMode::Import);
    const CImportVideoAudioPage& page = *dialog->AudioPage();
    EXPECT_EQ(page.GetValues().rateIndex, 2);
    auto* rate = ControlOf<CComboboxButton>(page, "sampleRate");
    EXPECT_FALSE(ChoiceEnabled(*rate, 3));
    EXPECT_TRUE(ControlOf(page, "no44kNotice")->isVisible());
    // The list isn't part of the fixture, so it is rebuilt without the test entries before other
    // tests use it. The checks above are EXPECTs, so a failed one still gets here.
    RebuildMp3FormatList();
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

// A library item's media details change its own core in one step; a cancel changes nothing.
TEST_F(InsertVideo, ALibraryMediaItemEditsItsSettingsInOneStep)
{
    auto added = std::make_unique<CMediaContentObj>(&Movie());
    ASSERT_EQ(added->LoadMediaFile(Clip(), 0), 0);
    // The library takes over the item, so from here on the test works through a reference to the
    // object it returned.
    auto& item = static_cast<CMediaContentObj&>(*Movie().AddToLibrary(std::move(added)));
    item.GetMedia()->SetKeyFrameSeconds(15);
    const int steps = UndoCount();
    for (const bool confirm : {false, true}) {
        // Set up before the edit, because EditContentObj doesn't return until the dialog is
        // closed. Its result has to tell a confirmed edit from a cancelled one.
        WhenOpened([confirm](QWidget& window) {
            auto& dialog = dynamic_cast<CInsertVideoDlg&>(window);
            EnterInto(ControlOf(*dialog.VideoPage(), "keyFrameSeconds"), "4");
            confirm ? dialog.accept() : dialog.reject();
        });
        EXPECT_EQ(EditContentObj(item), confirm);
    }
    // Two rounds were run but only the confirmed one may count, so the total grows by one.
    EXPECT_EQ(UndoCount(), steps + 1);
    EXPECT_EQ(UndoText(), "Modified media properties");
    EXPECT_EQ(item.GetMedia()->GetSettings().keyFrameSeconds, 4);
}

} // namespace
} // namespace zanvo
