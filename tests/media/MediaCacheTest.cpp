/*
 * Checks which encoded sound and video entries a MediaCache keeps and when it drops them. Entries
 * are found by the object that uses them and, for video, by its CMediaCore as well. The first
 * tests drive a bare cache, one of them through the steps around an undo state: mark, purge, build
 * and store the table, load it and reconcile. The later ones use a document, where recording an
 * undo state drops entries without a user, and notices of changes drop those that no longer fit
 * their object.
 */
#include "media/MediaCache.h"

#include "media/MediaContentObj.h"
#include "media/MediaCore.h"
#include "media/MediaTools.h"
#include "media/VideoObj.h"
#include "model/DocumentFixture.h"
#include "model/structure/Structure.h"
#include "model/symbol/GraphicObj.h"
#include "model/symbol/SpriteObj.h"
#include "model/symbol/StageFixture.h"

namespace zanvo {
namespace {

TEST(MediaCacheTest, KeepsOneEntryPerSourceAndStoresOnlyWithinTheFrames)
{
    MediaCache cache;
    CDocObj movie;
    CMediaCore core;
    cache.NewAudioEntry(&movie);
    cache.NewAudioEntry(&movie);
    cache.NewVideoEntry(&movie, &core);
    cache.NewVideoEntry(&movie, &core);
    // Four calls but two sources: a repeated call for the same source leaves one entry.
    EXPECT_EQ(cache.GetEntryCount(), 2);

    MediaCacheObjVideo& kept = *cache.FindVideoEntry(&movie, &core);
    kept.SetFrameCount(2);
    EXPECT_TRUE(kept.StoreVideoFrame("abc", 1, 0.5, 8, 6, 1, 2));
    // With two frames the valid indices are 0 and 1. Frame 2 is refused, and its four bytes do not
    // enter the total of 3.
    EXPECT_FALSE(kept.StoreVideoFrame("defg", 2, 1.0, 8, 6, 1, 2));
    EXPECT_TRUE(kept.GetFrame(0).stale);
    EXPECT_FALSE(kept.GetFrame(1).stale);
    EXPECT_EQ(kept.GetTotalBytes(), 3);

    CMediaCore other;
    CSymbolObj user;
    cache.CloneVideoEntry(MediaCacheKind::Video, &core, &user, &other);
    const MediaCacheObjVideo* clone = cache.FindVideoEntry(&user, &other);
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetFrame(1).data, "abc");
    // Equal pointers mean that both entries share one buffer, so cloning does not copy the encoded
    // frames.
    EXPECT_EQ(clone->GetFrame(1).data.constData(), kept.GetFrame(1).data.constData());
}

// The table that an undo state keeps lets entries survive only while their objects and cores are the same.
TEST(MediaCacheTest, KeepsAfterALoadOnlyTheListedEntriesWhoseIdsStillMatch)
{
    MediaCache cache;
    CSymbolObj first;
    CSymbolObj second;
    CMediaCore core;
    CMediaCore replacement;
    cache.NewVideoEntry(&first, &core);
    cache.NewVideoEntry(&second, &core);
    cache.NewAudioEntry(&first);
    // PurgeUnmarked would remove unmarked entries, so the three are marked first to get into the
    // table.
    for (int index = 0; index < cache.GetEntryCount(); ++index)
        cache.GetEntryAt(index)->SetMark(1);
    cache.PurgeUnmarked();
    cache.BuildSaveMap();
    CArchive stored;
    cache.SerializeMap(stored);

    // After the state was stored: one entry moves to another core and a new one appears.
    cache.GetEntryAt(1)->BindCore(&replacement);
    cache.NewAudioEntry(&second);
    CArchive loaded(stored.Data());
    cache.SerializeMap(loaded);
    // Reading must take exactly the bytes that storing wrote.
    EXPECT_TRUE(loaded.AtEnd());
    cache.ReconcileAfterLoad();

    // Two of four entries remain. The second object's video no longer has the core that the table
    // lists for it, and its sound entry was made after the table.
    EXPECT_EQ(cache.GetEntryCount(), 2);
    EXPECT_TRUE(cache.FindVideoEntry(&first, &core));
    EXPECT_TRUE(cache.FindAudioEntry(&first));
    EXPECT_FALSE(cache.FindEntry(MediaCacheKind::Video, &replacement));
    // The marks are back at 0, so the next round of marking does not count old ones.
    for (int index = 0; index < cache.GetEntryCount(); ++index)
        EXPECT_EQ(cache.GetEntryAt(index)->GetMark(), 0);
}

TEST(MediaCacheTest, RefusesATableLongerThanItsBytes)
{
    CArchive stored;
    stored.WriteInt(1000);
    MediaCache cache;
    // The archive holds a count of 1000 and no entries behind it, so reading must end in an
    // exception.
    CArchive loaded(stored.Data());
    EXPECT_THROW(cache.SerializeMap(loaded), CArchiveException);
}

class MediaCacheUndoTest : public DocumentFixture {
protected:
    CSpriteObj& AddClip()
    {
        // Records the state without the clip, so that undoing this step takes the clip away again.
        Scene().RecordUndo("Add clip");
        return *AddNamed<CSpriteObj>(Scene(), "clip");
    }
    // Looks the clip up anew at each call. The cast holds only while the scene's first child is a
    // CSpriteObj.
    CSpriteObj* Clip() { return static_cast<CSpriteObj*>(Scene().GetFirstChild()); }
    // A sound of the library, placed on the clip's timeline.
    CAudioObj* AddSound(CSpriteObj& clip)
    {
        // The library item is made once and reused by later calls; it must exist before
        // SetMediaName can find it.
        if (!Movie().FindLibraryMedia("tone.wav")) {
            auto item = std::make_unique<CMediaContentObj>();
            EXPECT_EQ(item->LoadMediaFile(MakeClip("tone.wav", {"sine=frequency=440:sample_rate=11025:duration=1"}), 0),
                      0);
            Movie().AddToLibrary(std::move(item));
        }
        auto* sound = AddNamed<CAudioObj>(clip, "sound");
        EXPECT_TRUE(sound->SetMediaName("tone.wav"));
        return sound;
    }
    MediaCache& Cache() { return Movie().GetMediaCache(); }
};

TEST_F(MediaCacheUndoTest, AStoredStateWithoutUsersEmptiesTheCache)
{
    // Is not part of the movie, so storing a state finds no user for its entry.
    CSymbolObj stranger;
    Cache().NewAudioEntry(&stranger);
    Scene().RecordUndo("Add");
    EXPECT_EQ(Cache().GetEntryCount(), 0);
}

TEST_F(MediaCacheUndoTest, AClipsSoundStreamFollowsItThroughUndoAndRedo)
{
    AddSound(AddClip());
    // The count of 3 serves to recognise the entry after the undo.
    Cache().NewAudioEntry(Clip()).SetFrameCount(3);
    Clip()->RecordUndo("Move clip");
    Clip()->SetMatrix(CMatrix3(1, 0, 0, 1, 100, 0));

    document.Undo();
    MediaCacheObjAudio* entry = Cache().FindAudioEntry(Clip());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetFrameCount(), 3);
    document.Redo();
    // The same pointer shows that the entry outlived both steps instead of being made again.
    EXPECT_EQ(Cache().FindAudioEntry(Clip()), entry);

    // Undoing the clip's creation leaves the entry without a user.
    document.Undo();
    // The undo before this one took back the move; this one takes back the adding.
    document.Undo();
    EXPECT_EQ(Cache().GetEntryCount(), 0);
}

TEST_F(MediaCacheUndoTest, AStoredStateKeepsTheSoundStreamOnlyOfClipsThatStreamASound)
{
    CSpriteObj& silent = AddClip();
    auto* loud = AddNamed<CSpriteObj>(Scene(), "loud");
    AddSound(*loud);
    ASSERT_GT(loud->CountStreamingMedia(), 0);
    Cache().NewAudioEntry(&silent);
    Cache().NewAudioEntry(loud);
    Scene().RecordUndo("Store");
    EXPECT_FALSE(Cache().FindAudioEntry(&silent));
    EXPECT_TRUE(Cache().FindAudioEntry(loud));

    // Out of the movie there are no sound settings to stream with.
    std::unique_ptr<CSymbolObj> taken = TakeFromParent(*loud);
    taken->SetParent(nullptr);
    EXPECT_EQ(taken->CountStreamingMedia(), 0);
    // The same object goes back to the scene, so loud still points to it below.
    Scene().AppendChild(std::move(taken));
    EXPECT_GT(loud->CountStreamingMedia(), 0);
}

TEST_F(MediaCacheUndoTest, AStoredStateKeepsTheVideoFramesOfAnInstancesSymbol)
{
    auto footage = std::make_unique<CMediaContentObj>();
    footage->SetName("footage");
    Movie().AddToLibrary(std::move(footage));
    auto* stock = AddNamed<CVideoObj>(Movie().GetLibrary(), "stock");
    ASSERT_TRUE(stock->SetMediaName("footage"));
    const CSmartHandle<CMediaCore> core = stock->GetMediaHandle();
    ASSERT_TRUE(core);
    CVideoObj other;
    Cache().NewVideoEntry(stock, core.get());
    Cache().NewVideoEntry(&other, core.get());
    Scene().RecordUndo("Without an instance");
    // A place in the library alone is no use of the symbol; the entry survives once an instance
    // stands in the scene.
    EXPECT_FALSE(Cache().FindVideoEntry(stock, core.get()));

    // The state recorded above dropped the entry, so it has to be made again before the instance
    // is tried.
    Cache().NewVideoEntry(stock, core.get());
    AddInstance(Scene(), "stock");
    Scene().RecordUndo("With an instance");
    EXPECT_TRUE(Cache().FindVideoEntry(stock, core.get()));
    EXPECT_FALSE(Cache().FindVideoEntry(&other, core.get()));
}

TEST_F(MediaCacheUndoTest, ChangesDropWhatTheyMakeStale)
{
    CSpriteObj& clip = AddClip();
    CSymbolObj* inside = AddNamed(clip, "inside");
    CMediaCore core;
    Cache().NewAudioEntry(&clip);
    Cache().NewVideoEntry(inside, &core);
    Cache().NewAudioEntry(&Movie());

    // Drops the changed object's own entry. NotifyContentChanged below is what must reach the clip
    // around it, while the movie's entry stays.
    inside->NotifyChanged();
    EXPECT_FALSE(Cache().FindVideoEntry(inside, &core));
    inside->NotifyContentChanged();
    EXPECT_FALSE(Cache().FindAudioEntry(&clip));
    EXPECT_TRUE(Cache().FindAudioEntry(&Movie()));
}

// A sound that scripts reach plays in a sprite of its own, whose encoded stream is kept under the sound.
TEST_F(MediaCacheUndoTest, NewMediaDropsTheObjectsOwnEncodings)
{
    auto* sound = AddNamed<TestSound>(Scene(), "sound");
    const auto core = std::make_shared<CMediaCore>();
    const auto other = std::make_shared<CMediaCore>();
    Cache().NewAudioEntry(sound);
    Cache().NewVideoEntry(sound, core.get());
    sound->OnMediaChanged();
    EXPECT_FALSE(Cache().FindAudioEntry(sound));
    EXPECT_FALSE(Cache().FindVideoEntry(sound, core.get()));

    // Replaced media drops the stream encoded from it and no other.
    Cache().NewAudioEntry(sound).BindCore(other.get());
    // The entry is bound to the other core, so replacing this one leaves it; the next call names
    // the bound core and drops it.
    sound->OnMediaReplaced(core);
    EXPECT_TRUE(Cache().FindEntry(MediaCacheKind::Audio, sound, other.get()));
    sound->OnMediaReplaced(other);
    EXPECT_FALSE(Cache().FindEntry(MediaCacheKind::Audio, sound, other.get()));
}

TEST_F(MediaCacheUndoTest, AChangeInsideAClipDropsTheSoundOfTheClipsThatTakeItsSettings)
{
    CSpriteObj& clip = AddClip();
    auto* follows = AddNamed<CSpriteObj>(clip, "follows");
    auto* own = AddNamed<CSpriteObj>(clip, "own");
    auto* followsOwn = AddNamed<CSpriteObj>(*own, "follows own");
    // These two get sound settings of their own; the other two sprites are left as created and
    // take those of the sprite around them.
    for (CSpriteObj* settled : {&clip, own})
        settled->SetOwnSoundSettings({.useParentSettings = false});
    CGraphicObj* shape = AddNamed<CGraphicObj>(clip, "shape");
    // The list's type has to be spelled out, as the pointers are of different classes.
    for (CSymbolObj* kept : std::initializer_list<CSymbolObj*>{follows, own, followsOwn, shape})
        Cache().NewAudioEntry(kept);
    const int followsChanges = follows->GetChangeCount();
    const int ownChanges = own->GetChangeCount();

    // The change spreads from the clip down to the shape and the sprite that follows its settings.
    // It stops at the sprite with its own settings and so does not reach the one inside that
    // either.
    AddNamed(clip, "added");
    EXPECT_FALSE(Cache().FindAudioEntry(shape));
    EXPECT_FALSE(Cache().FindAudioEntry(follows));
    EXPECT_GT(follows->GetChangeCount(), followsChanges);
    EXPECT_EQ(own->GetChangeCount(), ownChanges);
    EXPECT_TRUE(Cache().FindAudioEntry(own));
    EXPECT_TRUE(Cache().FindAudioEntry(followsOwn));
    AddNamed(*own, "added");
    EXPECT_FALSE(Cache().FindAudioEntry(own));
    EXPECT_FALSE(Cache().FindAudioEntry(followsOwn));
}

} // namespace
} // namespace zanvo
