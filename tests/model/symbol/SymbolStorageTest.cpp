/*
 * Builds binary records of symbols, scenes, sprites and graphics in older layouts, loads them and
 * compares the resulting properties with what each version could store. The writers nest as the
 * records do: a sprite record starts with a scene record, which starts with a symbol record, each
 * with its own version byte. Load runs such a writer on a fresh archive and reads the bytes into a
 * new object. The fields have no tags, so the order of the write calls is the format itself, and a
 * value left out or moved shifts whatever follows it. The remaining tests store current objects
 * and check that they survive files, copies and undo.
 */
#include "codecs/Mp3Formats.h"
#include "model/symbol/ButtonObj.h"
#include "model/symbol/CharObj.h"
#include "model/symbol/StageFixture.h"

#include "statements/ActionObj.h"
#include <QtEndian>
#include <set>

namespace zanvo {
namespace {

using SymbolStorageTest = DocumentFixture;

// The stored numbers of a record in an older form.
struct OldSymbol {
    // A set of bits. The checks in ConvertsOldCodes show that 3 locks a symbol and 2 does not, so
    // the lock is the lowest bit.
    quint32 editorFlags = 0;
    // The default 4 loads as kRefLeft in all versions that store it, while 5 is renumbered below
    // version 12.
    int refPointType = 4;
    int reshapeType = kRefCenter;
    quint32 excluded = 0;
    // Not owned, and read while the record is written, so the list must outlive the call. With
    // null, the empty list of a blank symbol is written instead.
    CEventList* events = nullptr;
    QString linkName;
};

// Taking qint64 lets signed and unsigned values share one braced list without narrowing errors.
// The cast wraps negative values modulo 2^32, so -5 is written as 0xFFFFFFFB and has to be read
// back as a signed number.
void WriteDwords(CArchive& ar, std::initializer_list<qint64> values)
{
    for (const qint64 value : values)
        ar.WriteDword(static_cast<quint32>(value));
}

// Coordinates are doubles from version 24 on and two 32-bit integers before that, so the same
// point takes 16 bytes or 8.
void WriteOldPoint(CArchive& ar, int version, int x, int y)
{
    if (version >= 24)
        ar << static_cast<double>(x) << static_cast<double>(y);
    else
        WriteDwords(ar, {x, y});
}

// The block grows with the version: 20 to 33 hold one number, 34 and 35 hold three, 36 holds four
// and 37 or later eight. The passwords follow the numbers.
void WriteOldProtection(CArchive& ar, int v)
{
    if (v >= 37) {
        WriteDwords(ar, {0, 77, 77, 0, 0, 0, 0, 0});
    } else {
        if (v >= 36)
            ar.WriteDword(0);
        ar.WriteDword(77);
        if (v >= 34)
            WriteDwords(ar, {0, 0});
    }
    const int passwords = v >= 37 ? 7 : (v >= 34 ? 3 : 0);
    // The one password that is set is the last but one: index 1 of 3, or index 5 of 7.
    // ReadsEveryOlderVersion relies on this place to tell which attributes receive it. With no
    // passwords the loop does not run.
    for (int index = 0; index < passwords; ++index)
        WritePassword(ar, index == passwords - 2 ? CPassword("key") : CPassword());
}

// Every version below 40, with the protection block at its last place.
void WriteOldSymbol(CArchive& ar, int v, const OldSymbol& old = {})
{
    // Writes the values if v lies within first and last, both included. The calls below follow the
    // order of the fields in the record, not that of the versions, which is why from(20) stands
    // before from(2).
    const auto from = [&](int first, std::initializer_list<qint64> values, int last = 39) {
        if (v >= first && v <= last)
            WriteDwords(ar, values);
    };
    // Supplies the parts that have no older form here. The link name has to be set before the base
    // part is written, because nothing further down writes it.
    CSymbolObj blank;
    blank.SetLinkName(old.linkName);
    // The qualified call bypasses virtual dispatch, so just the base part is written and not a
    // whole symbol record of the current version.
    blank.CZanvoObj::Serialize(ar);
    ar.WriteByte(v);
    if (v >= 1) {
        // The stored translation is in units 20 times as large as those of the object: 3, 4 is
        // expected back as the position 60, 80.
        CMatrix3::Translation({3, 4}).Serialize(ar);
        blank.GetEffectList().Serialize(ar);
    }
    // Versions 1 to 28 store events as objects. From version 29 on the list is gone from the
    // record.
    if (v >= 1 && v < 29)
        (old.events ? *old.events : blank.GetEventList()).Serialize(ar);
    from(20, {3});
    from(2, {old.editorFlags});
    from(3, {0}, 7);
    from(4, {old.refPointType});
    if (v >= 6)
        CColorTransform().Serialize(ar);
    from(7, {kPreloadBeforeMovie});
    from(9, {1});
    from(15, {0});
    if (v >= 10)
        WriteOldPoint(ar, v, -5, 6);
    // This byte is all that version 11 adds, so the hotspot flag expected from then on comes from
    // it, and a 2 has to count as set.
    if (v >= 11)
        ar.WriteByte(2);
    from(13, {0});
    if (v >= 14)
        ar.WriteString(u"// a\r\n// b");
    from(16, {0}, 16);
    from(18, {0});
    if (v >= 20)
        WriteOldProtection(ar, v);
    from(19, {0x112233, 0});
    from(19, {old.excluded}, 33);
    // Present in version 33 alone, which is why the test expects read-only children for that one
    // version.
    from(33, {1}, 33);
    from(23, {old.reshapeType});
    if (v >= 23)
        WriteOldPoint(ar, v, 7, 8);
    from(26, {1});
    from(27, {11});
    from(28, {12, 13});
    from(30, {1, 1, 1, 20, 30, 5});
    from(31, {14, 15, 16});
    if (v >= 32)
        ar.WriteByte(0);
    if (v >= 38) {
        ar << quint8(1) << QString("id") << 2;
        if (v >= 39)
            ar << QString("Class");
        ar << quint8(0) << QString() << QString();
    }
}

// Returns a default-constructed object filled from whatever the callback wrote. An exception
// thrown while reading passes through to the caller, which the scene test uses for its broken
// records.
template <class T = CSymbolObj>
std::unique_ptr<T> Load(const std::function<void(CArchive&)>& write)
{
    CArchive ar;
    write(ar);
    auto object = std::make_unique<T>();
    LoadInto(*object, ar.Data());
    return object;
}

template <class T = CSymbolObj>
std::unique_ptr<T> LoadOld(int version, const OldSymbol& old = {})
{
    return Load<T>([&](CArchive& ar) {
        WriteOldSymbol(ar, version, old);
        // A button has a part of its own after the symbol record, with a separate version byte,
        // and it must be there for the button to be read to its end.
        if constexpr (std::is_same_v<T, CButtonObj>) {
            ar.WriteByte(8);
            WriteDwords(ar, {1, 1, 1, 0});
        }
    });
}

// Gives the object values that differ from those of a new one, so that a field lost in storing or
// copying shows up in a comparison.
void FillIn(CSymbolObj& object)
{
    object.SetName("name");
    object.SetMatrix({1, 2, 3, 4, 50, -70});
    object.SetColorTransform({1, 2, 3, 4, 5, 6, 7, 8});
    object.SetLock(true);
    object.SetReadOnlyProperties(true);
    object.SetExposeAsChild(true);
    object.SetPassword(ObjAttribute::Excluded, "key");
    object.SetCustomRefPointRaw({1.5, 2});
    object.SetMakeHotspot(true);
    object.SetTransformLockFlag(true);
    object.SetLinkageUrl("other.swf");
    object.SetScriptText("// a comment that is long enough to be compressed");
    object.GetScriptState().outlineRegions = {{2, 9, true}};
    AddMoveTo(object, 3, 4, {20, 40});
}

// Storing the same object again may put the protection block at another of four places, and the
// byte after the common front tells which. Forty rounds have to meet all four. If the place were
// drawn evenly at random, one would be missed about once in 25,000 runs.
TEST(SymbolRecordTest, LoadsEqualWhereverTheProtectionBlockStands)
{
    CSymbolObj object;
    FillIn(object);
    CArchive front;
    object.CZanvoObj::Serialize(front);
    front << quint8(40) << 0;
    // The matrix is stored with its translation divided by 20: the 50 and -70 of FillIn become 2.5
    // and -3.5.
    CMatrix3(1, 2, 3, 4, 2.5, -3.5).Serialize(front);
    object.GetEffectList().Serialize(front);

    std::set<int> places;
    for (int round = 0; round < 40; ++round) {
        const QByteArray bytes = Stored(object);
        ASSERT_TRUE(bytes.startsWith(front.Data()));
        places.insert(bytes[front.Size()]);
        CSymbolObj loaded;
        LoadInto(loaded, bytes);
        ASSERT_TRUE(loaded.IsEqual(object));
        ASSERT_TRUE(loaded.IsExposedAsChild() && loaded.GetLinkageUrl() == "other.swf");
        ASSERT_EQ(loaded.GetScriptState().outlineRegions, object.GetScriptState().outlineRegions);
    }
    EXPECT_EQ(places, (std::set{0, 1, 2, 3}));
}

// The record of an undo snapshot is read as one of a file is: a target of scripts cannot carry a volume effect.
TEST(SymbolRecordTest, ASnapshotRecordIsCheckedAsAFileRecordIs)
{
    CSymbolObj object;
    object.SetTargetable(true);
    AddEffectAt(object, 0, 4)->EditSettings() = {.sound = {.end = {0, 0}}};
    // An object in memory may have both at once. The conflict is resolved in reading, where the
    // volume effect stays and the target flag is dropped.
    ASSERT_TRUE(object.IsTargetable() && object.HasVolumeEffects());
    CArchive front;
    object.CZanvoObj::Serialize(front);
    for (const quint32 marker : {0, 1}) {
        QByteArray bytes = Stored(object);
        // The front holds just the base part here, so the byte after it is the version and the
        // marker is the 32-bit number after that. Stored writes 0 there; the 1 is patched in to
        // get the other kind of record.
        qToLittleEndian(marker, bytes.data() + front.Size() + 1);
        CSymbolObj loaded;
        LoadInto(loaded, bytes);
        EXPECT_FALSE(loaded.IsTargetable()) << marker;
        EXPECT_TRUE(loaded.HasVolumeEffects()) << marker;
    }
}

// Each expectation repeats the version limit under which WriteOldSymbol writes the field, or names
// the default for records without it. A limit changed in one place has to change in the other.
TEST(SymbolRecordTest, ReadsEveryOlderVersion)
{
    for (int v = 0; v < 40; ++v) {
        SCOPED_TRACE(v);
        const auto object = LoadOld(v);
        EXPECT_EQ(object->GetPosition(), v >= 1 ? CDoublePoint(60, 80) : CDoublePoint());
        EXPECT_EQ(object->GetRefPointType(), v >= 4 ? kRefLeft : kRefCenter);
        EXPECT_EQ(object->GetPreloadModeOwn(), v >= 7 ? kPreloadBeforeMovie : kPreloadInherited);
        EXPECT_EQ(object->GetCustomRefPoint(), v >= 10 ? CDoublePoint(-5, 6) : CDoublePoint());
        EXPECT_EQ(object->GetMakeHotspot(), v >= 11);
        // The stored text has a CR LF line end, which becomes a plain LF in loading.
        EXPECT_EQ(object->GetScriptText(), v >= 14 ? "// a\n// b" : "");
        EXPECT_EQ(object->GetConcealChildrenOwn(), v >= 20);
        // The records store 0 for this field, yet versions 19 to 24 load as excluded. A zero
        // therefore means the opposite there of what it means from version 25 on.
        EXPECT_EQ(object->GetExcludedOwn(), v >= 19 && v < 25);
        EXPECT_EQ(object->GetAttributeFlag(ObjAttribute::ReadOnlyChildren), v == 33);
        EXPECT_EQ(!object->GetPassword(ObjAttribute::ReadOnlyParameters).IsEmpty(), v >= 34);
        // With three passwords, the second one serves both parameters and script. With seven, the
        // script has one of its own, which is left empty here.
        EXPECT_EQ(!object->GetPassword(ObjAttribute::ReadOnlyScript).IsEmpty(), v >= 34 && v < 37);
        EXPECT_EQ(object->GetScriptState().keptPosition.panelPosition, v >= 31 ? 16 : 0);
        EXPECT_EQ(object->GetLinkageClassName(), v >= 39 ? "Class" : "");
    }
}

TEST(SymbolRecordTest, StoredEventsBecomeTheScript)
{
    CEventList events;
    CEventObj* press = events.AppendChild(std::make_unique<CEventObj>());
    press->SetFlags(kOnPress);
    press->AppendChild(CreateStatementForCommand(kInsertStop, press));
    // Version 28 is the last that stores events. Their text is put ahead of the script that the
    // record also holds.
    const auto object = LoadOld(28, {.events = &events});
    EXPECT_EQ(object->GetScriptText(), "on (press) {\n    stop();\n}\n// a\n// b");
    EXPECT_TRUE(object->GetEventAt(0)->HasBody());
}

TEST(SymbolRecordTest, ConvertsOldCodes)
{
    // Versions below 12 lack one code, so numbers from 5 up move by one: 5 becomes 6 and
    // kRefCustom + 1 becomes kRefCustom + 2. Lower ones such as kRefLeft stay.
    EXPECT_EQ(LoadOld(11, {.refPointType = 5})->GetRefPointType(), 6);
    EXPECT_EQ(LoadOld(12, {.refPointType = 5})->GetRefPointType(), 5);
    EXPECT_EQ(LoadOld(11, {.refPointType = kRefCustom + 1})->GetRefPointType(), kRefCustom + 2);
    EXPECT_EQ(LoadOld(4, {.refPointType = kRefLeft})->GetRefPointType(), kRefLeft);
    // Version 22 has no reshape point yet and takes over the reference point. Version 34 uses the
    // stored 7, 8 only if the type is custom, while version 36 keeps it whatever the type is.
    EXPECT_EQ(LoadOld(22)->GetCustomReshapeRefPoint(), CDoublePoint(-5, 6));
    EXPECT_EQ(LoadOld(34)->GetCustomReshapeRefPoint(), CDoublePoint());
    EXPECT_EQ(LoadOld(34, {.reshapeType = kRefCustom})->GetCustomReshapeRefPoint(), CDoublePoint(7, 8));
    EXPECT_EQ(LoadOld(36)->GetCustomReshapeRefPoint(), CDoublePoint(7, 8));
    EXPECT_FALSE(LoadOld(7)->IsExpanded());
    // An instance cannot open, so it keeps its own flag and opens once it is no longer linked.
    const auto instance = LoadOld(7, {.linkName = "Symbol"});
    EXPECT_FALSE(instance->IsExpanded());
    instance->SetLinkName({});
    EXPECT_TRUE(instance->IsExpanded());
    const auto locked = LoadOld(18, {.editorFlags = 3});
    EXPECT_TRUE(locked->GetLockOwn() && !locked->GetHideInEditorOwn());
    // For a button the second bit means showing all states, and it must not be taken for the lock.
    const auto button = LoadOld<CButtonObj>(18, {.editorFlags = 2});
    EXPECT_TRUE(button->GetShowAllStates() && !button->GetLockOwn());
}

// The symbol part stays at version 39, so a failure points to the scene's own fields. The last two
// parameters let a test store an older text code or a guide count that the record cannot back up.
void WriteOldScene(CArchive& ar, int v, int textDefinedAs = 4, qint64 guides = 1)
{
    const auto from = [&](int first, std::initializer_list<qint64> values, int last = 21) {
        if (v >= first && v <= last)
            WriteDwords(ar, values);
    };
    WriteOldSymbol(ar, 39);
    ar.WriteByte(v);
    from(1, {2, 3});
    from(1, {0}, 6);
    if (v >= 1)
        ar << QString("url") << QString();
    from(2, {4});
    from(3, {0}, 15);
    from(4, {kFontsNotShared});
    from(6, {textDefinedAs});
    from(9, {1, 1});
    from(10, {0});
    from(11, {1, 0});
    if (v == 13 || v == 14)
        ar.WriteByte(1);
    if (v >= 14)
        ar << 1.0 << 2.0 << 3.0;
    from(18, {6});
    if (v >= 5)
        CColor(1, 2, 3).Serialize(ar);
    // Versions 8 to 11 hold one event list and versions 12 to 14 hold two, so version 13 passes
    // both limits and writes twice.
    for (const int first : {8, 12}) {
        if (v >= first && v < 15)
            CEventList().Serialize(ar);
    }
    from(17, {guides, 0});
    if (v >= 17)
        ar << 250.0;
    from(19, {0, 0, 0, 0, 0, 0}, 19);
}

TEST(SceneRecordTest, ReadsEveryVersion)
{
    for (int v = 0; v <= 21; ++v) {
        SCOPED_TRACE(v);
        const auto scene = Load<CSceneObj>([v](CArchive& ar) { WriteOldScene(ar, v); });
        const SceneOptions& options = scene->GetOptions();
        EXPECT_EQ(scene->GetCurrentFrame(), v >= 1 ? 3 : 0);
        EXPECT_EQ(options.sharedFonts, v >= 4 ? kFontsNotShared : kFontsSharingInherited);
        // Versions 6 to 13 store the 4 as well, but under older codes, where it loads as
        // inherited. The 3 stored by version 13 further down resolves to shapes.
        EXPECT_EQ(options.textDefinedAs, v >= 14 ? 4 : kTextDefinitionInherited);
        EXPECT_EQ(options.stopAtEnd, v >= 9);
        EXPECT_EQ(options.labelScene, v >= 11);
        EXPECT_EQ(scene->GetTrackAsMenu(), v == 13 || v == 14);
        EXPECT_EQ(options.shapeQualityOffset, v >= 14 ? 2 : 0);
        EXPECT_EQ(options.overlap, v >= 18 ? 6 : 0);
        EXPECT_EQ(options.backgroundColor.Blue(), v >= 5 ? 3 : 0);
        EXPECT_EQ(scene->GetGuideLineCount(), v >= 17 ? 1 : 0);
    }
    EXPECT_EQ(Load<CSceneObj>([](CArchive& ar) { WriteOldScene(ar, 13, 3); })->ResolveTextDefinedAs(false),
              kTextAsShapes);
    // A guide count far beyond the data in the record, and a version above 21, must both end in an
    // archive exception.
    EXPECT_THROW(Load<CSceneObj>([](CArchive& ar) { WriteOldScene(ar, 21, 0, 0x7FFFFFFF); }), CArchiveException);
    EXPECT_THROW(Load<CSceneObj>([](CArchive& ar) { WriteOldScene(ar, 22); }), CArchiveException);
}

// The scene part is fixed at version 8, which is too old to store stopping at the end, so that
// flag can come only from the sprite's own fields.
void WriteOldClip(CArchive& ar, int v)
{
    const auto from = [&](int first, std::initializer_list<qint64> values, int last = 18) {
        if (v >= first && v <= last)
            WriteDwords(ar, values);
    };
    WriteOldScene(ar, 8);
    ar.WriteByte(v);
    from(12, {0});
    if (v >= 2)
        CMatrix3().Serialize(ar);
    from(3, {1});
    from(4, {0}, 7);
    from(4, {1});
    from(5, {0});
    from(6, {1});
    from(7, {0}, 13);
    from(10, {1});
    if (v == 13 || v == 14)
        ar.WriteObject(nullptr);
    from(16, {2, 1, 1, SoundExportSettings::kAdpcm, 4, 0});
    from(17, {3000});
    if (v >= 18)
        ar << QString("driver") << 7;
    from(16, {0});
}

// Two MP3 formats at 11025 Hz mono: the one a new movie would take, and one that a movie names.
class TwoMp3Formats {
public:
    // Replaces the format list shared by the whole process. The destructor rebuilds it, so that
    // later tests do not see these two entries, and copying is disabled so that this happens once.
    TwoMp3Formats()
    {
        RebuildMp3FormatList({{"coder", {{nullptr, 0, 2000, 11025, 1, kMp3ConstantRateFlags}}},
                              {"driver", {{nullptr, 0, 3000, 11025, 1, 7}}}});
    }
    TwoMp3Formats(const TwoMp3Formats&) = delete;
    TwoMp3Formats& operator=(const TwoMp3Formats&) = delete;
    ~TwoMp3Formats() { RebuildMp3FormatList(); }

    // Positions in the list given above, so they have to follow its order.
    static constexpr int kTaken = 0;
    static constexpr int kNamed = 1;
};

TEST(SpriteRecordTest, ReadsEveryVersion)
{
    const TwoMp3Formats formats;
    for (int v = 0; v <= 18; ++v) {
        SCOPED_TRACE(v);
        const auto clip = Load<CSpriteObj>([v](CArchive& ar) { WriteOldClip(ar, v); });
        EXPECT_EQ(clip->GetShowCheckerboard(), v >= 3);
        // The number that versions 4 to 7 alone store is a 0, and it loads as stopping at the end.
        EXPECT_EQ(clip->GetStopAtEnd(), v >= 4 && v < 8);
        EXPECT_EQ(clip->IsMasked(), v >= 4);
        EXPECT_EQ(clip->GetShowFirstFrame(), v >= 6);
        EXPECT_EQ(clip->GetAdpcmBits(), v >= 16 ? 4 : 5);
        // Version 17 already stores the rate of 3000, but without a name and flags beside it the
        // choice stays at its default.
        EXPECT_EQ(clip->GetOwnSoundSettings().mp3, (v >= 18 ? Mp3Choice{3000, "driver", 7} : Mp3Choice()));
        // Found by name, else the format for the clip's rate and channels.
        EXPECT_EQ(clip->GetMp3Format(), v >= 18 ? TwoMp3Formats::kNamed : TwoMp3Formats::kTaken);
        clip->OnDocumentLoaded();
        EXPECT_EQ(clip->GetRefPointType(), kRefOrigin);
    }
}

// What is stored is the rate, the coder's name and the flags, not the position in the list, which
// can differ between machines. The sprite is stored and loaded three times, the last two with an
// empty list.
TEST(SpriteRecordTest, TheMp3FormatInUseIsStoredByWhatFindsItAgain)
{
    const TwoMp3Formats formats;
    CSpriteObj clip(nullptr);
    ASSERT_EQ(clip.GetMp3Format(), TwoMp3Formats::kTaken);
    CSpriteObj loaded(nullptr);
    LoadInto(loaded, Stored(clip));
    EXPECT_EQ(loaded.GetOwnSoundSettings().mp3, (Mp3Choice{2000, "coder", kMp3ConstantRateFlags}));
    EXPECT_EQ(loaded.GetMp3Format(), TwoMp3Formats::kTaken);
    // Where no encoder is installed, the choice read is kept for a machine that has one.
    RebuildMp3FormatList({});
    CSpriteObj elsewhere(nullptr);
    LoadInto(elsewhere, Stored(loaded));
    EXPECT_EQ(elsewhere.GetMp3Format(), kNoMp3Format);
    CSpriteObj back(nullptr);
    LoadInto(back, Stored(elsewhere));
    EXPECT_EQ(back.GetOwnSoundSettings().mp3, (Mp3Choice{2000, "coder", kMp3ConstantRateFlags}));
}

TEST(GraphicRecordTest, ReadsEveryVersion)
{
    CGraphicObj source;
    source.GetShapeCore().AddShape().AddRectangle({0, 0, 10, 10}, {});
    for (int v = 1; v <= 6; ++v) {
        SCOPED_TRACE(v);
        const auto graphic = Load<CGraphicObj>([&](CArchive& ar) {
            // The placed-object record holds a proportion lock of 1, which is not the shape's.
            WriteOldSymbol(ar, 26);
            // Version 1 has a plain number in place of the shape, so its graphic is expected to be
            // empty.
            ar.WriteByte(v);
            if (v == 1)
                ar.WriteWord(9);
            else
                source.GetShapeCore().Serialize(ar);
            if (v == 3 || v == 4)
                ar.WriteDword(1);
            if (v >= 4)
                ar << 60.0;
            if (v >= 6)
                ar.WriteDword(1);
        });
        EXPECT_EQ(graphic->HasContent(), v >= 2);
        EXPECT_EQ(graphic->GetShapeCore().GetFillOverlaps(), v == 3 || v == 4);
        EXPECT_EQ(graphic->GetShapeQuality(), v >= 4 ? 60 : 100);
        EXPECT_EQ(graphic->GetTransformLockFlag(), v >= 6);
    }
}

TEST_F(SymbolStorageTest, EveryKindSurvivesCopyingAndUndoAndNoCutRecordLoads)
{
    CSpriteObj* clip = AddNamed<CSpriteObj>(Scene(), "clip");
    FillIn(*AddBox(*clip, {0, 0, 100, 100}));
    AddNamed<CButtonObj>(*clip, "button")->SetAutoDownState(false);
    clip->AppendChild(std::make_unique<CCharObj>("a", 3, true, nullptr, clip));
    clip->SetRefPointType(kRefTopLeft, false);
    clip->AddGuideLine(true, 5, false);
    EXPECT_TRUE(clip->Duplicate()->IsEqual(*clip));
    // Loading any shortened form of the record has to fail rather than yield a half-filled sprite.
    ExpectEveryCutFails(Stored(*clip), [](CArchive& ar) { CSpriteObj().Serialize(ar); });

    const QByteArray before = SnapshotBytes(Movie());
    // The undo step must be recorded before the deletion, since it captures the state to return
    // to. Comparing snapshots then covers the whole movie and not just the restored child.
    Scene().RecordUndo("Delete");
    Scene().DeleteChildAt(0);
    document.Undo();
    EXPECT_EQ(SnapshotBytes(Movie()), before);
}

TEST_F(SymbolStorageTest, AnInstanceKeepsItsLinkAndItsReshapePointThroughAFile)
{
    AddBox(*AddNamed<CSpriteObj>(Library(), "ball"), {0, 0, 200, 100});
    AddInstance(Scene(), "ball")->SetReshapeRefPointType(kRefBottomRight);
    CDocObj loaded;
    LoadInto(loaded, ProjectBytes(Movie()));
    const CSymbolObj* instance = loaded.GetFirstChild()->GetSymbolAtPosition(0);
    // The link has to lead to the library symbol of the loaded document. The box of 200 by 100
    // puts the bottom right point at 200, 100.
    EXPECT_EQ(instance->GetMasterSymbol(), loaded.FindLibrarySymbol("ball"));
    EXPECT_EQ(instance->GetReshapeRefPoint(), CDoublePoint(200, 100));
}

} // namespace
} // namespace zanvo
