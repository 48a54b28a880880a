/*
 * Tests the properties pages of sounds and videos placed in the scene: picking from the library,
 * linking and unlinking, reloading, and editing the details. A placed object either holds its own
 * media or names a library item, and an empty media name marks the unlinked state. The tests work
 * the page through clicks and then look at the objects, the undo count and the step's text. Where
 * a click opens a dialog or popup, its handler has to be given to WhenOpened before the click.
 */
#include "codecs/media/MediaObj.h"
#include "media/MediaContentObj.h"
#include "media/MediaCore.h"
#include "media/MediaStreamObj.h"
#include "media/MediaTools.h"
#include "media/VideoObj.h"
#include "panels/PanelFixture.h"
#include "panels/library/LibraryPicker.h"
#include "panels/media/ImportVideoPages.h"
#include "panels/media/InsertVideoDlg.h"
#include "platform/Settings.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace zanvo {
namespace {

// A sound of its own, made from one file, and a library sound made from another.
class SoundPage : public PanelFixture {
protected:
    // The two clips differ in pitch, rate and file name, so a test can tell which one a sound
    // holds. The panel is opened last, when the library and the selection it shows are in place.
    SoundPage()
    {
        const QString low = MakeClip("low.wav", {"sine=frequency=220:sample_rate=22050:duration=1"});
        const QString high = MakeClip("library.wav", {"sine=frequency=880:sample_rate=11025:duration=1"});
        auto item = std::make_unique<CMediaContentObj>();
        EXPECT_EQ(item->LoadMediaFile(high, 0), 0);
        item->SetName("bell");
        library = static_cast<CMediaContentObj*>(Movie().AddToLibrary(std::move(item)));
        auto audio = std::make_unique<CAudioObj>(&Scene());
        audio->EnsureOwnMediaCore(&Movie());
        EXPECT_EQ(audio->GetOwnMedia()->LoadFromFile(low, false), 0);
        audio->SetName("voice");
        // The scene takes the object over in the next step, so the plain pointer has to be taken
        // first. It is for use only, and the scene remains the owner.
        sound = audio.get();
        Scene().InsertChildFirst(std::move(audio));
        Select({sound});
        Open(PanelId::Properties);
    }

    // Item views receive mouse events on their viewport, so the click goes there, at the centre of
    // the cell with the given index.
    void ClickLibrarySound(int index)
    {
        auto* picker = Find<LibraryPicker>("librarySounds");
        QTest::mouseClick(picker->viewport(), Qt::LeftButton, {}, picker->CellRect(index).center());
    }

    CMediaContentObj* library;
    CAudioObj* sound;
};

TEST_F(SoundPage, ListsTheLibrarysSoundsAndCopiesThePickedOneIntoAnUnlinkedSound)
{
    EXPECT_TRUE(Find<QLabel>("soundDescription")->text().startsWith("low.wav\n"));
    auto* picker = Find<LibraryPicker>("librarySounds");
    ASSERT_EQ(picker->Items().size(), 1u);
    ClickLibrarySound(0);
    EXPECT_EQ(UndoText(), "Change fill of " + sound->GetDisplayName() + " to bell");
    // An empty name shows that picking alone makes no link. The media is compared by handle: the
    // sound shares the library's media object and doesn't load a second one.
    EXPECT_TRUE(sound->GetMediaName().isEmpty());
    EXPECT_EQ(sound->GetOwnMedia()->GetMedia(), library->GetMedia()->GetMedia());
    EXPECT_EQ(picker->GetSelectedItem(), library);
}

TEST_F(SoundPage, ReloadingADeletedFileSaysWhyAndLeavesNoUndoStep)
{
    // Only the file on disk goes away. The media object was loaded earlier and must still be the
    // same one after the failed reload.
    ASSERT_TRUE(QFile::remove(sound->GetOwnMedia()->GetMedia()->GetPath()));
    const int steps = UndoCount();
    const auto before = sound->GetOwnMedia()->GetMedia();
    Click("reloadSound");
    EXPECT_EQ(UndoCount(), steps);
    EXPECT_TRUE(Recorded().LastText().startsWith("Error reading file: low.wav\n"));
    EXPECT_EQ(sound->GetOwnMedia()->GetMedia(), before);
}

TEST_F(SoundPage, ReloadIsOneStepNamedAfterTheFile)
{
    const QString path = sound->GetOwnMedia()->GetMedia()->GetPath();
    const int steps = UndoCount();
    // The file hasn't changed since it was loaded, but a reload that succeeds still counts as a
    // step.
    Click("reloadSound");
    EXPECT_EQ(UndoCount(), steps + 1);
    EXPECT_EQ(UndoText(), "Reload " + path);
}

TEST_F(SoundPage, AddingTheSoundToTheLibraryOffersACopy)
{
    ASSERT_EQ(Find<LibraryPicker>("librarySounds")->GetSelectedItem(), nullptr);
    // The choice made last time on the shape page was to link.
    Option<int>{u"AddToLibDlg", u"FillMode", 1}.Set(0);
    QString offered;
    // The answers are collected in outer variables because the dialog can't be inspected any more
    // once the click below has returned. The copy button has to be checked even though the stored
    // choice says otherwise.
    bool copy = false;
    WhenOpened([&](QWidget& dialog) {
        offered = dialog.findChild<QLineEdit*>()->text();
        for (const QRadioButton* radio : dialog.findChildren<QRadioButton*>())
            if (radio->text() == "Add a &copy to Library")
                copy = radio->isChecked();
        dialog.findChildren<QAbstractButton*>().back()->click();
    });
    Click("soundLink");
    EXPECT_EQ(offered, "low.wav");
    EXPECT_TRUE(copy);
}

TEST_F(SoundPage, ALockedSoundKeepsItsDescriptionDetailsAndLibraryControls)
{
    sound->SetReadOnlyProperties(true);
    // Selected again so that the page takes up the lock, which was set on the object directly.
    Select({sound});
    for (const char* name : {"soundDescription", "soundDetails", "soundLink", "librarySounds"})
        EXPECT_TRUE(Find<QWidget>(name)->isEnabled()) << name;
    // The locked controls are those that would change the sound itself. The ones in the loop above
    // also serve to look at it, so they stay usable.
    for (const char* name : {"importSound", "reloadSound"})
        EXPECT_FALSE(Find<QWidget>(name)->isEnabled()) << name;
}

TEST_F(SoundPage, LinkingSetsTheMediaNameOfEverySelectedSound)
{
    auto second = std::make_unique<CAudioObj>(&Scene());
    second->EnsureOwnMediaCore(&Movie());
    CAudioObj* other = second.get();
    Scene().InsertChildFirst(std::move(second));
    Select({sound, other});
    // Picking a library sound is an undo step of its own, so the count is taken after it and
    // measures the link alone.
    ClickLibrarySound(0);
    // The last button of the popup makes the link and the first one, used further down, removes
    // it.
    WhenOpened([](QWidget& popup) { popup.findChildren<QAbstractButton*>().back()->click(); });
    const int steps = UndoCount();
    Click("soundLink");
    EXPECT_EQ(sound->GetMediaName(), "bell");
    EXPECT_EQ(other->GetMediaName(), "bell");
    EXPECT_TRUE(Find<QLabel>("soundDescription")->text().startsWith("bell\n"));
    // Two sounds have changed, but a single undo has to take both back.
    EXPECT_EQ(UndoCount(), steps + 1);
    EXPECT_EQ(UndoText(), "Link " + sound->GetDisplayName() + " fill to bell");

    // Unlinking is one step too, and each sound keeps a copy of the settings it played with.
    WhenOpened([](QWidget& popup) { popup.findChildren<QAbstractButton*>().front()->click(); });
    Click("soundLink");
    EXPECT_TRUE(sound->GetMediaName().isEmpty());
    EXPECT_TRUE(other->GetMediaName().isEmpty());
    EXPECT_EQ(UndoCount(), steps + 2);
    // The media name is gone by now, so this compares the sound's own media with the library's by
    // content.
    EXPECT_TRUE(sound->GetOwnMedia()->GetMedia()->IsEqual(*library->GetMedia()->GetMedia()));
    document.Undo();
    // The scene is walked afresh instead of going through the earlier pointers, so the check
    // doesn't depend on undo keeping the same objects.
    for (const CSymbolObj* restored : Scene().Symbols())
        EXPECT_EQ(static_cast<const CMediaStreamObj*>(restored)->GetMediaName(), "bell")
            << restored->GetDisplayName().toStdString();
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

class VideoPage : public PanelFixture {};

// Details open the media settings on a copy: a cancel changes nothing, OK changes the object's own media in one step.
TEST_F(VideoPage, DetailsEditTheSettingsOfAnUnlinkedVideoInOneStep)
{
    const QString path = MakeClip("details.avi", {"testsrc=s=64x48:r=10:d=1"}, {"-c:v", "mjpeg"});
    auto placed = std::make_unique<CVideoObj>(&Scene());
    placed->EnsureOwnMediaCore(&Movie());
    ASSERT_EQ(placed->GetOwnMedia()->LoadFromFile(path), 0);
    // The starting value differs from the 3 typed later, so both an unwanted change and a missing
    // one can be seen.
    placed->GetOwnMedia()->SetKeyFrameSeconds(15);
    CVideoObj* video = placed.get();
    Scene().InsertChildFirst(std::move(placed));
    Select({video});
    Open(PanelId::Properties);
    const int steps = UndoCount();
    // The typing is shared by both rounds, and the handler that calls it decides how the dialog
    // ends. The mode check makes sure the page opened the details and not an import.
    const auto typeKeyFrames = [](QWidget& dialog) {
        auto& wizard = dynamic_cast<CInsertVideoDlg&>(dialog);
        EXPECT_EQ(wizard.GetMode(), InsertVideoMode::Details);
        EnterInto(ControlOf(*wizard.VideoPage(), "keyFrameSeconds"), "3");
    };
    WhenOpened([&](QWidget& dialog) {
        typeKeyFrames(dialog);
        static_cast<QDialog&>(dialog).reject();
    });
    Click("soundDetails");
    EXPECT_EQ(UndoCount(), steps);
    EXPECT_EQ(video->GetOwnMedia()->GetSettings().keyFrameSeconds, 15);

    WhenOpened([&](QWidget& dialog) {
        typeKeyFrames(dialog);
        static_cast<QDialog&>(dialog).accept();
    });
    Click("soundDetails");
    EXPECT_EQ(UndoCount(), steps + 1);
    EXPECT_EQ(UndoText(), "Change properties of " + path);
    EXPECT_EQ(video->GetOwnMedia()->GetSettings().keyFrameSeconds, 3);
}

TEST_F(VideoPage, StreamingAndTheLibraryLinkReachEverySelectedVideo)
{
    auto item = std::make_unique<CMediaContentObj>();
    ASSERT_EQ(item->LoadMediaFile(MakeClip("page-clip.avi", {"testsrc=s=64x48:r=10:d=1"}, {"-c:v", "mjpeg"}), 0), 0);
    item->SetName("clip");
    CMediaContentObj& clip = static_cast<CMediaContentObj&>(*Movie().AddToLibrary(std::move(item)));
    std::vector<CVideoObj*> videos;
    for (int copy = 0; copy < 2; ++copy) {
        // Both videos are made from the same library item, but the page describes them by the file
        // name, not by the item's name as it does for a linked sound.
        auto video = std::make_unique<CVideoObj>(&Scene(), clip);
        videos.push_back(video.get());
        Scene().InsertChildFirst(std::move(video));
    }
    Select({videos[0], videos[1]});
    Open(PanelId::Properties);
    EXPECT_TRUE(Find<QLabel>("soundDescription")->text().startsWith("page-clip.avi\n"));
    auto* list = Find<LibraryPicker>("libraryVideos");
    ASSERT_EQ(list->Items().size(), 1u);

    const int steps = UndoCount();
    const bool streaming = videos[0]->IsStreaming();
    // Both start from the same state, so one click has a single meaning and must flip the two
    // together.
    videos[1]->SetStreaming(streaming);
    Click("streaming");
    EXPECT_EQ(videos[0]->IsStreaming(), !streaming);
    EXPECT_EQ(videos[1]->IsStreaming(), !streaming);
    EXPECT_EQ(UndoCount(), steps + 1);

    // The link needs a picked library item, so the only cell is clicked first. The popup's last
    // button then links both videos to it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->CellRect(0).center());
    WhenOpened([](QWidget& popup) { popup.findChildren<QAbstractButton*>().back()->click(); });
    Click("soundLink");
    EXPECT_EQ(videos[0]->GetMediaName(), "clip");
    EXPECT_EQ(videos[1]->GetMediaName(), "clip");
}

} // namespace
} // namespace zanvo
