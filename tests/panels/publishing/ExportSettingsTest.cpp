/*
 * Opens the export settings sheet or the preferences sheet, works the controls by label or object
 * name, and checks what reaches the movie, the undo list or the stored options. Each fixture keeps
 * one dialog in its sheet member, and Open replaces it. Find searches the active page alone, so a
 * test has to show a page before it touches the controls there. Edits wait in the sheet until
 * accept and are dropped by reject; the AVI codec is the exception and goes into the movie from
 * its own dialog.
 */
#include "panels/publishing/ExportSettingsDialog.h"

#include "codecs/Mp3Formats.h"
#include "exchange/ProducerExport.h"
#include "exchange/PublishOptions.h"
#include "framework/controls/FolderEdit.h"
#include "geometry/WebSafe.h"
#include "model/symbol/SceneObj.h"
#include "panels/color/ColorButton.h"
#include "panels/color/ColorPalette.h"
#include "panels/publishing/PreferencesDialog.h"
#include "platform/Options.h"
#include "platform/Settings.h"
#include "script/objects/ZSObjectBase.h"
#include "stage/WorkspaceFixture.h"
#include "stage/timeline/TimelineOptions.h"
#include "stage/timeline/TimelinePainter.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace zanvo {
namespace {

class ExportSettings : public WorkspaceFixture {
protected:
    ExportSettingsDialog& Open(ExportPage start = ExportPage::Swf, bool offerSwitch = false)
    {
        // The new dialog is built before the old one is destroyed. Control pointers taken from an
        // earlier Open are dangling after this line and have to be looked up again.
        sheet = std::make_unique<ExportSettingsDialog>(Movie(), start, offerSwitch);
        ShowActive(*sheet);
        return *sheet;
    }

    // In the page that shows now.
    template <class Control = QWidget>
    Control* Find(const QString& name)
    {
        return ControlOf<Control>(*sheet->Sheet().GetActivePage(), name);
    }

    void Show(ExportPage page) { sheet->Sheet().SetActivePage(sheet->FindPage(page)); }

    void Choose(const QString& name, int index)
    {
        auto* list = Find<QComboBox>(name);
        // Qt sends activated for a choice made by hand but not for setCurrentIndex. It is emitted
        // here so that a page listening for it reacts as it would to a real choice.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    // Return would press OK: the sheet takes what was typed when it closes.
    void Type(const QString& name, const QString& text) { TypeInto(Find(name), text); }
    void Click(const QString& name) { Find<QAbstractButton>(name)->click(); }

    int UndoCount() const { return document.GetUndoList().GetUndoCount(); }

    std::unique_ptr<ExportSettingsDialog> sheet;
};

TEST_F(ExportSettings, OkWithoutAChangeRecordsNothingAndOneWithChangesIsOneStep)
{
    const int before = UndoCount();
    Open();
    // The pages are asked before OK. A page that shows a proposed or rounded value in place of the
    // stored one must still count as unchanged, or opening the sheet would be enough to record a
    // step.
    for (const ExportPage page :
         {ExportPage::Swf, ExportPage::Html, ExportPage::Avi, ExportPage::Gif, ExportPage::Png, ExportPage::Soundtrack})
        EXPECT_FALSE(sheet->FindPage(page)->IsModifiedFromMovie()) << qPrintable(sheet->FindPage(page)->GetPageTitle());
    sheet->accept();
    EXPECT_EQ(UndoCount(), before);
    EXPECT_FALSE(document.IsModified());

    Open();
    // The index is not the version: entry 1 stands for version 5, and entry 2 for version 6 in a
    // later test.
    Choose("SWF version to export:", 1);
    Show(ExportPage::Gif);
    Click("Loop a number of times:");
    Type("loopCount", "3");
    Show(ExportPage::Png);
    // The click clears the option, which the check on useMovieSize confirms, so that a width of
    // the picture's own counts.
    Click("Use the movie size");
    Type("width", "275");
    sheet->accept();
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Export settings for movie");
    EXPECT_EQ(Movie().GetSwfSettings().version, 5);
    EXPECT_EQ(Movie().GetGifSettings().loopCount, 3);
    EXPECT_TRUE(Movie().GetGifSettings().hasLoops);
    EXPECT_FALSE(Movie().GetPngSettings().useMovieSize);
    // The aspect is kept.
    EXPECT_EQ(Movie().GetPngSettings().width, 275);
    // The height was never typed. It follows from the width by the proportion 550 to 400: 275 is
    // half of 550, so the height is half of 400.
    EXPECT_EQ(Movie().GetPngSettings().height, 200);

    // A single Undo takes back the changes of all three pages. The version returns to the mark for
    // not chosen, not to a version number.
    document.Undo();
    EXPECT_EQ(Movie().GetSwfSettings().version, SwfExportSettings::kVersionNotChosen);
    EXPECT_EQ(Movie().GetGifSettings().loopCount, 0);
}

TEST_F(ExportSettings, KeepsAFractionalPercentageThatWasNotTouched)
{
    SwfExportSettings settings = Movie().GetSwfSettings();
    // The movie stores a reduction while the page shows a quality in whole numbers. 100 - 12.7 is
    // 87.3, but the box reads 88, which is 100 less the 12 without its fraction. Writing 88 back
    // would store 12 and lose the rest.
    settings.imageQualityReduction = 12.7;
    Movie().SetSwfSettings(settings);
    Open();
    EXPECT_EQ(Find<QAbstractSpinBox>("imageQuality")->text(), "88");
    EXPECT_FALSE(sheet->FindPage(ExportPage::Swf)->IsModifiedFromMovie());
    // A change in another field makes OK write the page, so the untouched 12.7 has to survive a
    // real store and not just a skipped one. The typed 90 becomes a reduction of 100 - 90 = 10.
    Type("Shape quality:", "90");
    sheet->accept();
    EXPECT_EQ(Movie().GetSwfSettings().imageQualityReduction, 12.7);
    EXPECT_EQ(Movie().GetSwfSettings().shapeQualityReduction, 10.0);
}

TEST_F(ExportSettings, KeepsNoOptionThatTheVersionCannotUse)
{
    SwfExportSettings settings = Movie().GetSwfSettings();
    settings.version = 4;
    settings.mouseSupport = settings.sharedMathLibrary = settings.swf4PropertyEmulation = true;
    Movie().SetSwfSettings(settings);
    Open();
    EXPECT_TRUE(Find("Global mouse properties")->isEnabled());
    EXPECT_FALSE(Find("Compress SWF")->isEnabled());
    // The three options were stored while version 4 allowed them. Going to version 6 disables the
    // control, and OK must also clear the values, since a disabled box can still hold its check.
    Choose("SWF version to export:", 2);
    EXPECT_FALSE(Find("Global mouse properties")->isEnabled());
    sheet->accept();
    const SwfExportSettings& stored = Movie().GetSwfSettings();
    EXPECT_EQ(stored.version, 6);
    // One flag left on is enough to fail this.
    EXPECT_FALSE(stored.mouseSupport || stored.sharedMathLibrary || stored.swf4PropertyEmulation);
}

TEST_F(ExportSettings, StoresTheLoopsOfAnAnimatedGifAsThePlayersCountThem)
{
    struct Case {
        bool endless;
        int count;
        int storedCount;
        bool hasLoops;
    };
    // Playing once is stored as count 1 without loops, endless as count 0 with loops, and four
    // times as 4 with loops. The cases share one movie, so each starts from what the case before
    // it stored.
    for (const Case& loop : {Case{false, 1, 1, false}, Case{true, 1, 0, true}, Case{false, 4, 4, true}}) {
        Open(ExportPage::Gif);
        Click(loop.endless ? "Loop forever" : "Loop a number of times:");
        if (!loop.endless)
            Type("loopCount", QString::number(loop.count));
        // The first entry is the smallest palette: one bit per pixel, which is two colours.
        Choose("Colors:", 0);
        sheet->accept();
        EXPECT_EQ(Movie().GetGifSettings().loopCount, loop.storedCount);
        EXPECT_EQ(Movie().GetGifSettings().hasLoops, loop.hasLoops);
        EXPECT_EQ(Movie().GetGifSettings().bitsPerPixel, 1);
        // Reopened, the page shows what was chosen.
        Open(ExportPage::Gif);
        EXPECT_EQ(Find<QAbstractButton>("Loop forever")->isChecked(), loop.endless);
        // In the endless case the movie holds 0, yet the field has to show 1, so the stored count
        // cannot simply be copied into it.
        EXPECT_EQ(Find<QAbstractSpinBox>("loopCount")->text(), QString::number(loop.count));
    }
}

TEST_F(ExportSettings, TheHtmlPageNamesTheMovieAndKeepsTheParametersOfTheTemplate)
{
    Open(ExportPage::Html);
    EXPECT_EQ(Find<QComboBox>("template")->currentText(), "default");
    Click("Specify the SWF file name:");
    Type("swfName", "sites\\intro.SWF");
    // Leaving the field takes the name.
    Find("Use a custom template:")->setFocus();
    // The backslash counts as a folder separator: the folder is dropped, and the extension comes
    // back in lower case.
    EXPECT_EQ(Find<QLineEdit>("swfName")->text(), "intro.swf");
    // Column 1 holds the editor of a parameter, and row 0 is the title. The cast gives null if
    // that editor is not a line edit, hence the assertion before it is used.
    auto* title = qobject_cast<QLineEdit*>(sheet->findChild<QTableWidget*>()->cellWidget(0, 1));
    ASSERT_NE(title, nullptr);
    TypeInto(title, "Welcome");
    sheet->accept();
    EXPECT_FALSE(Movie().GetHtmlSettings().swfNamedLikePage);
    EXPECT_EQ(Movie().GetHtmlSettings().swfName, "intro.swf");
    EXPECT_EQ(Movie().GetExportSettingsObj().GetParameterValues()->Get("title"), CZSValue(u"Welcome"_qs));
    // Nobody edited this parameter. OK stores the whole list, including the rows that kept the
    // value they were shown with.
    EXPECT_EQ(Movie().GetExportSettingsObj().GetParameterValues()->Get("quality"), CZSValue(u"high"_qs));

    // Cancel leaves the movie as it was.
    Open(ExportPage::Html);
    TypeInto(qobject_cast<QLineEdit*>(sheet->findChild<QTableWidget*>()->cellWidget(0, 1)), "Other");
    sheet->reject();
    EXPECT_EQ(Movie().GetExportSettingsObj().GetParameterValues()->Get("title"), CZSValue(u"Welcome"_qs));
}

TEST_F(ExportSettings, TheListFollowsTheTemplateThatIsChosen)
{
    // The template declares a single parameter with the default hello. That gives the list one row
    // and supplies the value expected at the end, though nothing is typed.
    MakeTestFile("pages/plain.zvhtml", "$param greeting string \"Greeting\" hello\n${greeting}\n");
    kOptionHtmlTemplatesFolder.Set(TestPath("pages"));
    kOptionHtmlTemplatesMode.Set(true);
    Open(ExportPage::Html);
    const auto* list = sheet->findChild<QTableWidget*>();
    const int defaultRows = list->rowCount();
    // With just one row in the default template, the change to the one row of plain could not be
    // seen.
    EXPECT_GT(defaultRows, 1);
    Click("Use a custom template:");
    Choose("template", Find<QComboBox>("template")->findText("plain"));
    EXPECT_EQ(list->rowCount(), 1);
    // The button is a toggle. This click returns to the default template and its rows; the next
    // one takes the custom template again, and plain is still chosen there without a second
    // choice.
    Click("Use a custom template:");
    EXPECT_EQ(list->rowCount(), defaultRows);
    Click("Use a custom template:");
    sheet->accept();
    EXPECT_EQ(Movie().GetHtmlSettings().templateName, "plain");
    EXPECT_FALSE(Movie().GetHtmlSettings().useDefaultTemplate);
    EXPECT_EQ(Movie().GetExportSettingsObj().GetParameterValues()->Get("greeting"), CZSValue(u"hello"_qs));
}

TEST_F(ExportSettings, TheCodecGoesIntoTheMovieAtOnceInAStepOfItsOwn)
{
    // The width is picked so that the frame differs from the movie: 550 is not a multiple of 4 and
    // grows to 552, while 400 is one already and stays.
    Movie().SetMovieSize(550, 400);
    Open(ExportPage::Avi);
    EXPECT_EQ(Find<QLabel>("codec")->text(), "<Uncompressed>");
    const int before = UndoCount();
    QString frame;
    QString codecName;
    // The handler has to be in place before the click that opens the dialog. It reads and sets the
    // controls and accepts the dialog itself, so that the lines after the click see the result.
    WhenOpened<QDialog>([&](QDialog& dialog) {
        frame = ControlOf<QLabel>(dialog, "Frame size:")->text();
        auto* list = ControlOf<QComboBox>(dialog, "compressor");
        ASSERT_GT(list->count(), 1) << "no encoder is installed";
        // The first entry is there even when no encoder is installed, so entry 1 is the first real
        // encoder.
        list->setCurrentIndex(1);
        emit list->activated(1);
        codecName = list->currentText();
        dialog.accept();
    });
    Click("Setup...");
    EXPECT_EQ(frame, "552 x 400 pixels");
    // The settings sheet is still open here. The step was recorded when the codec dialog was
    // accepted, not by the OK of the sheet.
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Export AVI CODEC Settings");
    EXPECT_NE(Movie().GetAviSettings().codec, 0U);
    EXPECT_EQ(Movie().GetAviSettings().codecName, codecName);
    EXPECT_EQ(Find<QLabel>("codec")->text(), codecName);
    // Cancel keeps it, and OK has nothing more to record.
    sheet->reject();
    EXPECT_NE(Movie().GetAviSettings().codec, 0U);
    Open(ExportPage::Avi).accept();
    EXPECT_EQ(UndoCount(), before + 1);

    // H.263 takes none of these frame sizes: the choice is refused and nothing changes.
    const quint32 kept = Movie().GetAviSettings().codec;
    Open(ExportPage::Avi);
    WhenOpened<QDialog>([&](QDialog& dialog) {
        auto* list = ControlOf<QComboBox>(dialog, "compressor");
        const int h263 = list->findText("H.263 / H.263-1996");
        ASSERT_GE(h263, 0) << "no H.263 encoder is installed";
        list->setCurrentIndex(h263);
        emit list->activated(h263);
        dialog.accept();
    });
    // Older messages are removed, so the text read below can only come from this refusal.
    Recorded().messages.clear();
    Click("Setup...");
    EXPECT_EQ(Recorded().LastText(), IDS_CODEC_INCOMPATIBLE());
    EXPECT_EQ(Movie().GetAviSettings().codec, kept);
    EXPECT_EQ(Find<QLabel>("codec")->text(), codecName);
    EXPECT_EQ(UndoCount(), before + 1);
}

TEST_F(ExportSettings, TheSoundtrackTakesItsMp3FormatFromTheListTheWriterReads)
{
    // A new movie has chosen none: the page shows the format it proposes, not an empty choice, and OK alone leaves
    // the movie as it was.
    ASSERT_EQ(Movie().GetSoundSettings().mp3Format, SoundExportSettings::kNoMp3Format);
    ASSERT_EQ(Movie().GetSoundSettings().compression, SoundExportSettings::kMp3);
    Open(ExportPage::Soundtrack);
    const auto* proposed = Find<QComboBox>("MP3 format:");
    EXPECT_GE(proposed->currentIndex(), 0);
    EXPECT_FALSE(proposed->currentText().isEmpty());
    sheet->accept();
    EXPECT_EQ(Movie().GetSoundSettings().mp3Format, SoundExportSettings::kNoMp3Format);

    Open(ExportPage::Soundtrack);
    // The constant doubles as the position in the list, so the order of the entries has to match
    // the values of the compression constants.
    Choose("Compression:", SoundExportSettings::kMp3);
    Choose("Sample rate:", 4);
    Choose("Channels:", 2);
    auto* formats = Find<QComboBox>("MP3 format:");
    ASSERT_GT(formats->count(), 1);
    // The format comes after the rate and the channels, because the stored format is checked
    // against both: 44100 and 2. The last entry is taken, whatever the list offers on this system.
    Choose("MP3 format:", formats->count() - 1);
    const QString chosen = formats->currentText();
    sheet->accept();
    // The movie holds a key and not the format itself. GetMp3Format resolves it and gives null for
    // a key it does not find, so the assertion has to precede the member checks.
    const Mp3EncoderFormat* stored = GetMp3Format(Movie().GetSoundSettings().mp3Format);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetDisplayName(), chosen);
    EXPECT_EQ(stored->sampleRate, 44100);
    EXPECT_EQ(stored->channels, 2);
}

TEST_F(ExportSettings, TheSwitchOfAnExportStopsTheSheetFromComingAgain)
{
    // Without a document the answer is false, where true means that the export may go on.
    EXPECT_FALSE(RunExportSettings(nullptr, ExportPage::Swf, false));
    Open(ExportPage::Swf, true);
    ControlOf<QAbstractButton>(*sheet, "dontShowOnExport")->click();
    EXPECT_TRUE(sheet->IsDontShowChecked());
    // The sheet was neither accepted nor rejected, and the check mark is only read back from it.
    // The test therefore sets the option by hand before it asks for the sheet again.
    kOptionShowExportSettings.Set(false);
    // Not shown: the export goes on with the stored settings.
    EXPECT_TRUE(RunExportSettings(&document, ExportPage::Swf, true));
}

// Does for the program's options what ExportSettings does for a movie. Tests set options before
// Open when the page has to show them, and read them back after accept or reject.
class Preferences : public WorkspaceFixture {
protected:
    void Open(int page)
    {
        sheet = std::make_unique<CToolsOptionsDialog>();
        sheet->show();
        sheet->Sheet().SetActivePage(page);
    }

    template <class Control = QWidget>
    Control* Find(const QString& name)
    {
        return ControlOf<Control>(*sheet->Sheet().GetActivePage(), name);
    }

    void Choose(const QString& name, int index)
    {
        auto* list = Find<QComboBox>(name);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    std::unique_ptr<CToolsOptionsDialog> sheet;
};

// These are positions in the sheet, passed to SetActivePage as they are. They have to be changed
// together with the order of the dialog's pages.
constexpr int kAppearancePrefs = 0;
constexpr int kTemplatePrefs = 2;
constexpr int kExportPrefs = 4;
constexpr int kPlayerPrefs = 6;

TEST_F(Preferences, AskAndAlwaysAreStoredAsTwoSwitches)
{
    Open(kExportPrefs);
    EXPECT_EQ(Find<QComboBox>("When the movie is saved:")->currentIndex(), 1);
    // Cleared after the page was filled, so the true expected below can only have been written by
    // OK.
    kOptionExportOnSave.Set(false);
    // Entry 0 means always and stores export on, ask off. Entry 2 means never and stores both off.
    // Entry 1 means ask and turns the ask switch on.
    Choose("When the movie is saved:", 0);
    Choose("After an HTML export:", 2);
    sheet->accept();
    EXPECT_TRUE(kOptionExportOnSave.Get());
    EXPECT_FALSE(kOptionAskAboutExportOnSave.Get());
    EXPECT_FALSE(kOptionEditHtmlOnExport.Get());
    EXPECT_FALSE(kOptionAskAboutEditHtmlOnExport.Get());

    Open(kExportPrefs);
    // Export on save is still true from the first round. Choosing Ask must not reset it, so both
    // switches are on afterwards.
    Choose("When the movie is saved:", 1);
    sheet->accept();
    EXPECT_TRUE(kOptionAskAboutExportOnSave.Get());
    EXPECT_TRUE(kOptionExportOnSave.Get()) << "Ask leaves the other switch alone";

    Open(kExportPrefs);
    Choose("When the movie is saved:", 2);
    sheet->reject();
    EXPECT_TRUE(kOptionAskAboutExportOnSave.Get());
}

TEST_F(Preferences, ThePlayerPageChoosesTheTestFolderAndThePlayer)
{
    // No player of this name is expected to exist, so the page cannot select it when it opens.
    SetOptionCustomPlayer("Gone");
    Open(kPlayerPrefs);
    // A player that is no longer there gives way to the one of the movie's version.
    EXPECT_TRUE(Find<QAbstractButton>("Use the player that matches the export version setting")->isChecked());
    EXPECT_FALSE(Find("testFolder")->isEnabled());
    Find<QAbstractButton>("Specified folder:")->click();
    EXPECT_TRUE(Find("testFolder")->isEnabled());
    EnterInto(Find("testFolder")->findChild<QLineEdit*>(), TestPath("tests"));
    sheet->accept();
    EXPECT_EQ(GetOptionTmpMode(), FolderKind::UserWorking);
    // The folder was entered without a slash at its end; GetFolderOption returns it with one,
    // ready for a file name to be appended.
    EXPECT_EQ(GetFolderOption(FolderKind::Working), TestPath("tests") + u'/');
    EXPECT_TRUE(UsesVersionPlayer());
}

TEST_F(Preferences, TypingAFolderLetsThePageBeApplied)
{
    SetOptionTmpFolder(TestPath("tests"));
    Open(kPlayerPrefs);
    Find<QAbstractButton>("Specified folder:")->click();
    QAbstractButton* apply = nullptr;
    // The button is found by its text among all the buttons of the sheet, since it belongs to the
    // sheet and not to the active page that Find searches.
    for (QAbstractButton* button : sheet->findChildren<QAbstractButton*>())
        apply = button->text() == u"Apply" ? button : apply;
    ASSERT_TRUE(apply);
    // Applying the switch to the specified folder first leaves the button disabled. If it is
    // enabled again below, that is the work of the typing alone.
    apply->click();
    ASSERT_FALSE(apply->isEnabled());
    QLineEdit* edit = Find("testFolder")->findChild<QLineEdit*>();
    edit->setFocus();
    // The keys are added behind the folder already in the field. No Return follows and the focus
    // stays, so the page has to notice the edit while it is being typed.
    QTest::keyClicks(edit, "/more");
    EXPECT_TRUE(apply->isEnabled());
    apply->click();
    EXPECT_EQ(GetOptionTmpFolder(), TestPath("tests") + u"/more"_qs);
}

TEST_F(Preferences, OkOnThePlayerPageForgetsAPlayerThatIsGone)
{
    SetOptionCustomPlayer("Gone");
    Open(kPlayerPrefs);
    sheet->accept();
    EXPECT_TRUE(UsesVersionPlayer());
    // The fallback unset would come back if the entry were missing, so this check tells an entry
    // that was overwritten from one that was removed.
    EXPECT_EQ(GetProfileString(u"Options"_qs, u"CustomPlayer"_qs, u"unset"_qs), "");
}

TEST_F(Preferences, ASpecifiedFolderThatIsEmptyKeepsThePageOpen)
{
    // The mode starts on another value than the one the radio button chooses; otherwise a refused
    // OK could not be told from one that stored it.
    SetOptionTmpMode(FolderKind::Movie);
    SetOptionTmpFolder({});
    Open(kPlayerPrefs);
    Find<QAbstractButton>("Specified folder:")->click();
    sheet->accept();
    // A refused OK shows exactly one message, leaves the sheet open and stores nothing. The same
    // sheet can then be completed and accepted, as the second half does.
    ASSERT_EQ(Recorded().messages.size(), 1);
    EXPECT_TRUE(Recorded().LastText().contains("Enter the folder"));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(GetOptionTmpMode(), FolderKind::Movie);

    EnterInto(Find("testFolder")->findChild<QLineEdit*>(), TestPath("tests"));
    sheet->accept();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(GetOptionTmpMode(), FolderKind::UserWorking);
}

TEST_F(Preferences, ResetColorsTakesEffectOnlyWithOk)
{
    // Both options get a colour other than their default, so that a reset can be seen and a
    // cancelled one leaves a recognisable value.
    SetOptionHighlightColor(0x00123456);
    kOptionWaveformCurrent.Set(0x00123456);
    Open(kAppearancePrefs);
    Find<QAbstractButton>("Reset to Default Colors")->click();
    sheet->reject();
    EXPECT_EQ(GetOptionHighlightColor(), 0x00123456U);
    Open(kAppearancePrefs);
    Find<QAbstractButton>("Reset to Default Colors")->click();
    sheet->accept();
    EXPECT_EQ(GetOptionHighlightColor(), GetDefaultHighlightColor());
    // The waveform colours are reset by the same button. This one is compared with the option's
    // own default, and the background with the default set converted to the same colour format.
    EXPECT_EQ(GetWaveformColorRefs().current, kOptionWaveformCurrent.defaultValue);
    EXPECT_EQ(GetWaveformColorRefs().background, CColor(GetDefaultWaveformColors().background).GetColorRef());
}

// The editor's own colours are offered from the standard colours and are kept as typed, whatever makes the movie's
// colours web-safe.
TEST_F(Preferences, TheEditorsColoursAreNeverMadeWebSafe)
{
    // Turned on to prove that it has no effect here; with the option off the test would pass for
    // the wrong reason.
    SetOptionForceWebSafe(true);
    Open(kAppearancePrefs);
    WhenOpened([](QWidget& popup) {
        const QList<ColorGrid*> grids = popup.findChildren<ColorGrid*>();
        // The cast serves as the condition: it gives null for each grid that is not an
        // MRUColorPaletteButton, so the search stops at the first one that is.
        const auto recent = std::ranges::find_if(
            grids, [](const ColorGrid* grid) { return dynamic_cast<const MRUColorPaletteButton*>(grid); });
        ASSERT_NE(recent, grids.end());
        EXPECT_TRUE((*recent)->CellRectOf(CColor(0x4F, 0x80, 0xFF)).isValid());
        // Web-safe channels are multiples of 0x33, and none of these three is one. Rounding to the
        // nearest would turn 1A, 19 and 80 into 33, 00 and 99, so a conversion anywhere on the way
        // would show.
        EnterInto(ControlOf(popup, "code"), "1a1980");
    });
    Find<CColorMenuButton>("Handles, bounding boxes, points and motion paths:")->click();
    sheet->accept();
    EXPECT_EQ(GetOptionHighlightColor(), CColor(0x1A, 0x19, 0x80).GetColorRef());
}

TEST_F(Preferences, AnotherHtmlFolderOffersItsOwnTemplates)
{
    MakeTestFile("pages/plain.zvhtml", "${movie}\n");
    MakeTestFile("pages/sub/wide.zvht", "${movie}\n");
    kOptionHtmlTemplatesFolder.Set(TestPath("pages"));
    SetOptionDefaultHTMLTemplate("plain.htm");
    EXPECT_EQ(GetOptionDefaultHTMLTemplate(), "plain");
    Open(kTemplatePrefs);
    const auto radios = sheet->Sheet().GetActivePage()->findChildren<QAbstractButton*>();
    QAbstractButton* namedHtmlFolder = nullptr;
    // Two radio buttons on this page carry the same text, one for movie templates and one for HTML
    // templates. The loop runs on after a match so that the last one wins, which is the HTML one.
    for (QAbstractButton* radio : radios) {
        if (radio->text() == "Specify a template folder:")
            namedHtmlFolder = radio;
    }
    ASSERT_NE(namedHtmlFolder, nullptr);
    namedHtmlFolder->click();
    // The choices start again in another folder.
    EXPECT_EQ(Find<QComboBox>("Template for export:")->currentText(), "");
    // A template in a subfolder is listed by its path below the template folder, with a forward
    // slash and without its extension.
    Choose("Template for export:", Find<QComboBox>("Template for export:")->findText("sub/wide"));
    sheet->accept();
    EXPECT_TRUE(kOptionHtmlTemplatesMode.Get());
    EXPECT_EQ(GetOptionDefaultHTMLTemplate(), "sub/wide");
    EXPECT_EQ(GetOptionTestInBrowserTemplate(), "default");
    // The stored name has no extension, so the lookup has to find the file's own ending again,
    // here .zvht.
    EXPECT_EQ(FindHtmlTemplateFile("sub/wide"), TestPath("pages") + "/sub/wide.zvht");
}

// Every preference of the appearance, template, export and player pages, set through its page, is read back through
// the page after the settings file was closed and read again, as a new run of the program reads it.
TEST_F(Preferences, EveryPreferenceOfThePagesSurvivesARestart)
{
    MakeTestFile("movies/Plain.zvo");
    MakeTestFile("pages/plain.zvhtml", "${movie}\n");
    MakeTestFile("pages/wide.zvht", "${movie}\n");
    const QString colors[] = {"Background of the timeline and layout panels:",
                              "Handles, bounding boxes, points and motion paths:",
                              "The same at a keyframe:",
                              "Special handles (of auto shapes):",
                              "Unselected text, locked and hidden objects:",
                              "Waveform:",
                              "Background in selected frames:",
                              "Background:"};
    // Each row gets a colour of its own, so values stored under the wrong option are noticed. Row
    // 0 is 10 00 C0 and row 7 is 17 E0 B9; with eight rows the green part stays below 256.
    const auto colorOf = [](int row) { return CColor(0x10 + row, 0x20 * row % 256, 0xC0 - row, 255); };
    // The edits are searched anew on each call, because the active page changes during the test
    // and the sheet is replaced after the restart.
    const auto folderEdits = [this] { return sheet->Sheet().GetActivePage()->findChildren<FolderEdit*>(); };
    const auto namedFolderRadios = [this] {
        QList<QAbstractButton*> named;
        for (QAbstractButton* radio : sheet->Sheet().GetActivePage()->findChildren<QAbstractButton*>()) {
            if (radio->text() == "Specify a template folder:")
                named.append(radio);
        }
        return named;
    };
    const QString settings = TestPath("settings.ini");
    OpenSettings(settings);

    Open(kAppearancePrefs);
    for (int row = 0; row < int(std::size(colors)); ++row) {
        auto* button = Find<CColorMenuButton>(colors[row]);
        // SetValue changes the button, and Committed is emitted by hand to stand for the end of a
        // choice, much as Choose does with activated.
        button->SetValue(colorOf(row));
        emit button->Committed();
    }
    // Each click flips a switch from its starting state: the first two have to come back on and
    // the startup screen off. Values that fell back to their defaults after the restart would
    // fail.
    Find<QAbstractButton>("Zoom to 100% when a movie is opened")->click();
    Find<QAbstractButton>("Show thumbnails in the outline, timeline and content panels")->click();
    Find<QAbstractButton>("Show the startup screen")->click();

    sheet->Sheet().SetActivePage(kTemplatePrefs);
    // The order on the page tells the two groups apart: index 0 belongs to the movie templates and
    // index 1 to the HTML templates, for the radio buttons and for the folder fields alike.
    ASSERT_EQ(namedFolderRadios().size(), 2);
    namedFolderRadios()[0]->click();
    namedFolderRadios()[1]->click();
    ASSERT_EQ(folderEdits().size(), 2);
    // The folders are entered before any template is chosen, because the lists offer what the
    // folder holds and start again when it changes.
    EnterInto(folderEdits()[0]->findChild<QLineEdit*>(), TestPath("movies"));
    EnterInto(folderEdits()[1]->findChild<QLineEdit*>(), TestPath("pages"));
    Choose("Template of new movies:", Find<QComboBox>("Template of new movies:")->findText("Plain.zvo"));
    Choose("Template for export:", Find<QComboBox>("Template for export:")->findText("wide"));
    Choose("Template for Test in Browser:", Find<QComboBox>("Template for Test in Browser:")->findText("plain"));

    sheet->Sheet().SetActivePage(kExportPrefs);
    Choose("When the movie is saved:", 2);
    Find<QAbstractButton>("Show the export settings on export")->click();
    Choose("After an HTML export:", 0);

    sheet->Sheet().SetActivePage(kPlayerPrefs);
    Find<QAbstractButton>("Specified folder:")->click();
    EnterInto(Find("testFolder")->findChild<QLineEdit*>(), TestPath("tests"));
    // A custom player can be chosen only where the program folder holds one.
    const int players = Find<QComboBox>("player")->count();
    if (players > 0) {
        Find<QAbstractButton>("Custom player:")->click();
        Choose("player", players - 1);
    }
    // The name is noted while this sheet still exists. Without any player it stays empty, and the
    // checks at the end are skipped.
    const QString player = players > 0 ? Find<QComboBox>("player")->itemText(players - 1) : QString();
    sheet->accept();
    // The dialog is destroyed before the settings are closed, so the second half depends on a new
    // sheet and on the file, not on anything the old controls remember.
    sheet.reset();

    // A new run: the file read again.
    CloseSettings();
    OpenSettings(settings);
    Open(kAppearancePrefs);
    // The comparison includes the alpha part, and the label is printed on a failure to show which
    // row went wrong.
    for (int row = 0; row < int(std::size(colors)); ++row)
        EXPECT_EQ(Find<CColorMenuButton>(colors[row])->Value().GetArgb(), colorOf(row).GetArgb())
            << qPrintable(colors[row]);
    EXPECT_TRUE(Find<QAbstractButton>("Zoom to 100% when a movie is opened")->isChecked());
    EXPECT_TRUE(Find<QAbstractButton>("Show thumbnails in the outline, timeline and content panels")->isChecked());
    EXPECT_FALSE(Find<QAbstractButton>("Show the startup screen")->isChecked());

    sheet->Sheet().SetActivePage(kTemplatePrefs);
    EXPECT_TRUE(namedFolderRadios()[0]->isChecked());
    EXPECT_TRUE(namedFolderRadios()[1]->isChecked());
    EXPECT_EQ(folderEdits()[0]->Value(), TestPath("movies"));
    EXPECT_EQ(folderEdits()[1]->Value(), TestPath("pages"));
    EXPECT_EQ(Find<QComboBox>("Template of new movies:")->currentText(), "Plain.zvo");
    EXPECT_EQ(Find<QComboBox>("Template for export:")->currentText(), "wide");
    EXPECT_EQ(Find<QComboBox>("Template for Test in Browser:")->currentText(), "plain");

    sheet->Sheet().SetActivePage(kExportPrefs);
    EXPECT_EQ(Find<QComboBox>("When the movie is saved:")->currentIndex(), 2);
    EXPECT_FALSE(Find<QAbstractButton>("Show the export settings on export")->isChecked());
    EXPECT_EQ(Find<QComboBox>("After an HTML export:")->currentIndex(), 0);

    sheet->Sheet().SetActivePage(kPlayerPrefs);
    EXPECT_TRUE(Find<QAbstractButton>("Specified folder:")->isChecked());
    // The field gives back the folder as it was entered, without the slash that GetFolderOption
    // adds.
    EXPECT_EQ(Find<FolderEdit>("testFolder")->Value(), TestPath("tests"));
    if (players > 0) {
        EXPECT_TRUE(Find<QAbstractButton>("Custom player:")->isChecked());
        EXPECT_EQ(Find<QComboBox>("player")->currentText(), player);
    }
    // Same order as before the restart: first the sheet, then the settings.
    sheet.reset();
    CloseSettings();
}

} // namespace
} // namespace zanvo
