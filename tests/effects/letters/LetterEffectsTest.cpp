/*
 * Drives the letter effects through appending, editing, storing, scripting and exporting, and
 * checks the results against worked figures. Most tests append an effect to a row of letters from
 * the fixture, set script keys through its ParameterTable, then export the movie and read each
 * letter's placement with a probe effect. Others compare rendered pictures, or call the wave, dice
 * and cascade functions directly. Key order, stored bytes and random sequences are compared
 * literally, because scripts and saved movies depend on them. The expected numbers rest on shared
 * conventions: 20 twips to a pixel, 20 frames to an effect, and 256 as full colour or alpha.
 */
#include "effects/EffectFixture.h"
#include "effects/letters/Effect3dSpin.h"
#include "effects/letters/Effect3dWave.h"
#include "effects/letters/EffectAlternate.h"
#include "effects/letters/EffectCartwheel.h"
#include "effects/letters/EffectExplode.h"
#include "effects/letters/EffectSnake.h"
#include "effects/letters/EffectSqueeze.h"
#include "effects/letters/EffectWave.h"
#include "script/BucketMap.h"
#include "text/TextFixture.h"

namespace zanvo {
namespace {

// The kinds that EveryKindSurvivesStoringWithOtherValues sends through a record. A kind left out
// here is not covered by that round trip, even if it has tests of its own further down.
constexpr int kKinds[] = {kAddTransformLetters, kAddAlternate, kAddSqueeze, kAddSnake,   kAddWave,      kAddRevert,
                          kAdd3dSpin,           kAddVortex,    kAdd3dWave,  kAddExplode, kAddTypewriter};

using Settings = std::vector<std::pair<QStringView, double>>;

// Writes values the way a script would, by key and as doubles, so whatever conversion
// SetScriptValue makes is part of what gets tested. Pairs are applied in their order, so a key
// given twice ends with its last value. The views in Settings do not own their text; they must
// point at literals or strings that outlive the call.
void Set(CEffectObj& effect, const Settings& settings)
{
    const ParameterTable table = ParameterTable::Of(effect);
    for (const auto& [key, value] : settings) {
        // A key that does not exist ends this function alone, not the calling test, which goes on
        // with the remaining settings unwritten. The key is printed so that a later numeric
        // failure can be traced back to it.
        ASSERT_TRUE(table.Find(key)) << key.toString().toStdString();
        table.Find(key)->SetScriptValue(value);
    }
}

class LetterEffectsTest : public EffectFixture {
protected:
    // The scene owns the text, so the reference is good until the text is deleted from the scene.
    // The position is in twips: 2400 by 1200 is 120 by 60 pixels.
    CTextObj& AddWord()
    {
        CTextObj& text = AddTextTo(Scene(), u"Letters"_qs, 28);
        text.SetPosition({2400, 1200});
        return text;
    }

    // Where an export puts the elements within the target at the frame.
    std::vector<Placement> PosesAt(CSymbolObj& target, int frame)
    {
        // The poses come from a real export, not from calling the effect by hand, so the cascade,
        // the frame numbering and the order of the effects on the target are those that a movie
        // gets.
        SwfExportOptions options = MakeExportOptions(Movie());
        options.outputPath = TestPath(u"poses.swf"_qs);
        // A helper object joins the scene for the length of one export. It carries the probe,
        // since an effect gets its turn to run through the object that it sits on, and the
        // target's own list of effects must stay as the test made it.
        CSymbolObj& watcher = *Scene().InsertChildFirst(std::make_unique<CSymbolObj>(&Scene()));
        AddBox(watcher, {0, 0, 20, 20});
        auto probe = std::make_unique<Probe>(&watcher.GetEffectList(), target);
        probe->SetStartFrame(frame);
        // Bound before the move. The unique_ptr hands over ownership but leaves the probe where it
        // is in memory, so this reference goes on naming its list after the pointer here has
        // become null.
        const std::vector<Placement>& poses = probe->poses;
        watcher.AppendEffect(std::move(probe));
        EXPECT_TRUE(CSwf(Movie(), options).IsMovieReady());
        // The copy must be taken before the helper is deleted: the probe and its list go with it,
        // and the reference would be left dangling.
        std::vector<Placement> result = poses;
        Scene().DeleteChildAt(Scene().GetChildPosition(&watcher));
        return result;
    }

private:
    // Notes the elements of another object at the one frame that it covers.
    struct Probe : CEffectObj {
        // A duration of one frame limits the probe to the frame set by SetStartFrame. The target
        // is held by reference, so it has to outlive the export.
        Probe(CZanvoObj* parent, const CSymbolObj& object) : CEffectObj(parent), watched(object) { SetDurationRaw(1); }
        bool RenderFrame(CSwf&, int, const Placement&) override
        {
            // Clearing first keeps the list to one entry per element should the frame be rendered
            // more than once; the last rendering counts.
            poses.clear();
            // The symbols are walked from last to first, which makes index 0 the first letter of
            // the row. The tests index their expected figures in that order, so a plain walk would
            // swap letter 0 with letter 5.
            for (const CSymbolObj* element : watched.Symbols().Reversed())
                poses.push_back(element->GetPlaceInfo().flattenedOwn);
            return true;
        }

        const CSymbolObj& watched;
        std::vector<Placement> poses;
    };
};

TEST_F(LetterEffectsTest, EveryKindSurvivesStoringWithOtherValues)
{
    for (const int kind : kKinds) {
        CEffectObj& effect = Append(AddWord(), kind);
        VaryParameters(effect);
        // The wave keeps only these two of the cascade's settings.
        if (auto* wave = dynamic_cast<CEffectWave*>(&effect))
            wave->EditCascade() = {.wholeObject = true, .cascading = false, .direction = kCascadeInwards};
        // The values are varied before storing because an effect that still has its defaults would
        // pass even if its record left a field out: the reloaded effect would start from the same
        // defaults.
        ExpectSurvivesStoring(effect);
    }
}

// The vortex turns in an order of its own, which the camera block carries.
TEST_F(LetterEffectsTest, TheVortexKeepsItsTurnOrderThroughUndoAndAFile)
{
    // The effect is looked up anew at each use. Undo, redo and opening a file can replace the
    // objects of the scene, and a reference kept from before would then point at a deleted effect.
    const auto vortex = [this]() -> CEffectObj& { return *(*Scene().Symbols().begin())->GetFirstEffect(); };
    const auto setOrder = [&](int order) {
        EXPECT_TRUE(EditPage<VortexValues>(vortex(), [&](auto& page) { page.letters.turnOrder = order; }));
    };
    const auto order = [&] { return PageOf<VortexValues>(vortex()).letters.turnOrder; };
    Append(AddLetters(), kAddVortex);
    setOrder(kTurnZYX);
    // The undo step is recorded between the two edits, so that it holds ZYX. Undo must therefore
    // bring back ZYX, and redo the YXZ set afterwards.
    Movie().RecordDocumentUndo(u"Turn"_qs);
    setOrder(kTurnYXZ);
    document.Undo();
    EXPECT_EQ(order(), kTurnZYX);
    document.Redo();
    EXPECT_EQ(order(), kTurnYXZ);

    const QString path = TestPath(u"vortex.zvo"_qs);
    ASSERT_TRUE(document.OnSaveDocument(path));
    // Changed once more after saving, so that the YXZ expected below can come only from the file
    // and not from the document still in memory.
    setOrder(kTurnXYZ);
    ASSERT_TRUE(document.OnOpenDocument(path));
    EXPECT_EQ(order(), kTurnYXZ);
}

TEST_F(LetterEffectsTest, KindsStartFromTheirOwnDefaults)
{
    const struct {
        int kind;
        Settings values;
    } cases[] = {
        {kAdd3dSpin,
         {{u"_xanglestart", 90},
          {u"_xangleend", 0},
          {u"_cameraisperspective", 0},
          {u"_iscascading", 1},
          {u"_catstart", 0},
          {u"_catend", 1}}},
        {kAddVortex,
         {{u"_gravitation", kVortexTop},
          {u"_midpoint", kVortexTop},
          {u"_cameraisperspective", 1},
          {u"_iscascading", 1},
          {u"_catstart", 1},
          {u"_catend", 0}}},
        // Of the transform's settings, these two replace only the offsets and the scales.
        {kAddSnake,
         {{u"_xoffsetstart", -100},
          {u"_xoffsetend", 100},
          {u"_yoffsetstart", -100},
          {u"_yoffsetend", 100},
          {u"_xscalestart", 100},
          {u"_yscalestart", 100},
          {u"_iscascading", 0},
          {u"_catstart", kCascadeHidden},
          {u"_isanimate", 1},
          {u"_isfollow", 0},
          {u"_isforward", 1},
          {u"_isstartstraight", 0},
          {u"_iscyclesorperiod", 1},
          {u"_xoffsetwave", kSnakeSine},
          {u"_yoffsetwave", kSnakeSine},
          {u"_xspacingwave", kSnakeFixed},
          {u"_yoffsetphase", 90},
          {u"_xoffsetphase", 0},
          {u"_colorperiod", 1},
          {u"_alphawhich", kFlowToMiddle},
          {u"_xoffsetdecay", 0}}},
        {kAddAlternate,
         {{u"_period", 2},
          {u"_phase", 0},
          {u"_xoffsetalt", kAlternateOpposite},
          {u"_yoffsetalt", kAlternateOpposite},
          {u"_xspacingalt", kAlternateSame},
          {u"_coloralt", kAlternateSame},
          {u"_yoffsetstart", 50},
          {u"_xscalestart", 100},
          {u"_yscalestart", 100},
          {u"_iscascading", 0},
          {u"_catstart", kCascadeHidden}}},
    };
    // Each kind goes onto fresh letters, so the values read are those of a newly appended effect.
    // The list for each kind is a selection: a key that is missing from it is not checked here.
    for (const auto& test : cases) {
        CEffectObj& effect = Append(AddLetters(), test.kind);
        EXPECT_EQ(effect.GetDuration(), 20);
        const ParameterTable table = ParameterTable::Of(effect);
        for (const auto& [key, value] : test.values)
            EXPECT_EQ(table.Find(key)->Get(), value) << test.kind << ' ' << key.toString().toStdString();
    }
}

// Scripts see the keys of an effect in its own order, after those of the camera.
TEST_F(LetterEffectsTest, SpinAndVortexListTheirKeysInTheirOwnOrder)
{
    const struct {
        int kind;
        QStringView keys;
    } cases[] = {
        {kAdd3dSpin, QStringView(u"_xanglestart|_hasxanglemid|_xanglemid|_xangleend|_yanglestart|_hasyanglemid|"
                                 u"_yanglemid|_yangleend|_zanglestart|_haszanglemid|_zanglemid|_zangleend|_rotate|"
                                 u"_playdirection|_commonaxis|_scalestart|_hasscalemid|_scalemid|_scaleend|"
                                 u"_alphastart|_hasalphamid|_alphamid|_alphaend|_colormulstart|_hascolormid|"
                                 u"_colormulmid|_colormulend|_coloraddstart|_coloraddmid|_coloraddend")},
        {kAddVortex, QStringView(u"_gravitation|_xgravitation|_ygravitation|_zgravitation|_midpoint|_xmidpoint|"
                                 u"_ymidpoint|_zmidpoint|_rotate|_xrotate|_yrotate|_zrotate|_scalestart|_scaleend|"
                                 u"_alphastart|_alphaend|_colormulstart|_colormulend|_coloraddstart|_coloraddend|"
                                 u"_playdirection|_commonaxis")},
    };
    for (const auto& test : cases) {
        // One more than the number of separators, as the names are joined with a bar between them.
        // The lists can then grow without a count to keep in step.
        const qsizetype count = test.keys.count(u'|') + 1;
        QStringList keys;
        for (const EffectParameter& field : ParameterTable::Of(Append(AddLetters(), test.kind)))
            keys.append(field.key);
        // Without this stop, a table that is too short would give mid() a negative start.
        ASSERT_GE(keys.size(), count);
        // The comparison is made from the end of the table. Keys added to the camera or the
        // cascade in front do not disturb it, but a key added after the effect's own block does.
        EXPECT_EQ(keys.mid(keys.size() - count).join(u'|'), test.keys.toString()) << test.kind;
    }
}

// The switches, then the snake's settings column by column: every wave, then every period, and so on.
TEST_F(LetterEffectsTest, TheSnakeListsItsKeysAfterTheTransformsColumnByColumn)
{
    // The expected list is built, not written out: 5 switches and then 7 columns of 10 rows make
    // 75 keys. The names are column-major, so _xoffsetwave is followed by _yoffsetwave and not by
    // _xoffsetperiod.
    QStringList expected = {u"_isfollow"_qs, u"_isanimate"_qs, u"_isforward"_qs, u"_isstartstraight"_qs,
                            u"_iscyclesorperiod"_qs};
    for (const QStringView column :
         {u"wave", u"period", u"phase", u"decay", u"which", u"decayamplitude", u"decayperiod"}) {
        for (const QStringView row : {u"xoffset", u"yoffset", u"xspacing", u"yspacing", u"xscale", u"yscale", u"xangle",
                                      u"yangle", u"alpha", u"color"})
            expected.append(u'_' + row.toString() + column.toString());
    }
    QStringList keys;
    for (const EffectParameter& field : ParameterTable::Of(Append(AddLetters(), kAddSnake)))
        keys.append(field.key);
    ASSERT_GE(keys.size(), 76);
    EXPECT_EQ(keys.mid(keys.size() - 75), expected);
    // The key just before the 75 still belongs to the transform, which shows that the snake's
    // block starts exactly where it is expected and has no extra key in front.
    EXPECT_EQ(keys[keys.size() - 76], u"_hascolormiddle");
}

TEST_F(LetterEffectsTest, TheSnakePageIsToldTheLettersLength)
{
    CEffectObj& snake = Append(AddLetters(), kAddSnake);
    EXPECT_EQ(PageOf<SnakePageValues>(snake).letterSpan, 20);
    // Without a cascade a letter has the whole 20 frames. With a fixed duration of 40 per cent it
    // has 20 * 0.4 = 8 of them, and the page must report this shorter span.
    Set(snake, {{u"_iscascading", 1}, {u"fixed", kFixedDuration}, {u"fixedValue", 40}});
    EXPECT_EQ(PageOf<SnakePageValues>(snake).letterSpan, 8);
}

// A record keeps the low byte of each switch.
TEST_F(LetterEffectsTest, TheSnakeStoresTheByteOfEachSwitch)
{
    CSymbolObj& letters = AddLetters();
    Set(Append(letters, kAddSnake),
        {{u"_isanimate", 257}, {u"_isfollow", 2}, {u"_isforward", 256}, {u"_isstartstraight", 3}});
    // Cloning passes the effect through its stored form, which is where the switches are narrowed:
    // 257 is 0x101 and comes back as 1, 256 is 0x100 and comes back as 0, while 2 and 3 fit into a
    // byte and stay as they are.
    const auto copy = StaticCast<CSymbolObj>(letters.CloneObject());
    const ParameterTable table = ParameterTable::Of(*copy->GetFirstEffect());
    const std::pair<QStringView, double> stored[] = {
        {u"_isanimate", 1}, {u"_isfollow", 2}, {u"_isforward", 0}, {u"_isstartstraight", 3}};
    for (const auto& [key, value] : stored)
        EXPECT_EQ(table.Find(key)->Get(), value) << key.toString().toStdString();
}

// Half-lives and flows are stored only beside a decay flag; periods of a current record are never taken for frames.
TEST_F(LetterEffectsTest, ASnakeWithoutDecayReloadsWithoutHalfLivesAndKeepsItsPeriods)
{
    CSymbolObj& letters = AddLetters();
    Set(Append(letters, kAddSnake),
        {{u"_xoffsetdecay", 30}, {u"_yoffsetwhich", kFlowToEnd}, {u"_iscyclesorperiod", 0}, {u"_xoffsetperiod", 40}});
    const auto copy = StaticCast<CSymbolObj>(letters.CloneObject());
    // The step that follows loading is run as well, since the claim about the periods covers the
    // loaded document and not just the record: the period of 40, in per cent, must still be 40
    // afterwards.
    copy->OnDocumentLoaded();
    const ParameterTable table = ParameterTable::Of(*copy->GetFirstEffect());
    const std::pair<QStringView, double> stored[] = {
        {u"_xoffsetdecay", 0}, {u"_yoffsetwhich", kFlowToMiddle}, {u"_iscyclesorperiod", 0}, {u"_xoffsetperiod", 40}};
    for (const auto& [key, value] : stored)
        EXPECT_EQ(table.Find(key)->Get(), value) << key.toString().toStdString();
}

// Checks that a page and its effect agree on each field. A page taken from the effect and applied
// unchanged must report no change; then each field is altered, the page is applied in one go, and
// a page read back must equal it. A field that is copied in one direction only shows up as a
// difference.
template <class Values>
void ExpectPageReachesEffect(CEffectObj& effect, int keyCount)
{
    SCOPED_TRACE(effect.GetTypeName().toStdString());
    EXPECT_EQ(effect.GetPages().front(), Values::kPage);
    EffectPage<Values> page = PageOf<Values>(effect);
    EXPECT_FALSE(effect.ApplyPage(page));
    QSet<QString> keys;
    for (const EffectParameter& field : ParameterTable::Of(page)) {
        // Picks a value that is sure to differ from the present one: 0 becomes 1, and anything
        // else becomes 0. Both fit switches, modes and numbers alike, so no field needs a value of
        // its own.
        field.SetScriptValue(field.Get() == 0 ? 1 : 0);
        keys.insert(field.key);
    }
    // The keys are gathered in a set, so two fields published under one name count once and the
    // total falls short. A field added to a page needs its count raised in the calls below.
    EXPECT_EQ(keys.size(), keyCount);
    EXPECT_TRUE(effect.ApplyPage(page));
    EXPECT_TRUE(PageOf<Values>(effect) == page);
}

TEST_F(LetterEffectsTest, EveryFieldOfAPageReachesItsEffect)
{
    // The effects pile up on one row of letters. That does no harm here, as pages are read and
    // written without playing anything.
    CSymbolObj& letters = AddLetters();
    ExpectPageReachesEffect<ScaleLetterValues>(Append(letters, kAddTransformLetters), 43);
    ExpectPageReachesEffect<AlternateValues>(Append(letters, kAddAlternate), 12);
    ExpectPageReachesEffect<SqueezeValues>(Append(letters, kAddSqueeze), 1);
    ExpectPageReachesEffect<SnakePageValues>(Append(letters, kAddSnake), 75);
    ExpectPageReachesEffect<WaveValues>(Append(letters, kAddWave), 29);
    ExpectPageReachesEffect<Spin3dValues>(Append(letters, kAdd3dSpin), 30);
    ExpectPageReachesEffect<VortexValues>(Append(letters, kAddVortex), 22);
    ExpectPageReachesEffect<Wave3dValues>(Append(letters, kAdd3dWave), 54);
    ExpectPageReachesEffect<ExplodeValues>(Append(letters, kAddExplode), 21);
}

TEST_F(LetterEffectsTest, TheWavePublishesItsKeysAfterTheCascadesInTheirOrder)
{
    std::vector<QString> keys;
    for (const EffectParameter& field : ParameterTable::Of(Append(AddLetters(), kAddWave)))
        keys.push_back(field.key);
    const std::vector<QString> own = {
        u"_xoffset"_qs,     u"_yoffset"_qs,         u"_xspacing"_qs,     u"_yspacing"_qs,      u"_xscale"_qs,
        u"_yscale"_qs,      u"_xangle"_qs,          u"_yangle"_qs,       u"_alpha"_qs,         u"_colormul"_qs,
        u"_coloradd"_qs,    u"_xphase"_qs,          u"_yphase"_qs,       u"_xspacingphase"_qs, u"_yspacingphase"_qs,
        u"_xscalephase"_qs, u"_yscalephase"_qs,     u"_xanglephase"_qs,  u"_yanglephase"_qs,   u"_alphaphase"_qs,
        u"_colorphase"_qs,  u"_wavelength"_qs,      u"_cycles"_qs,       u"_playdirection"_qs, u"_isrotate"_qs,
        u"_isdecay"_qs,     u"_isstartstraight"_qs, u"_isendstraight"_qs};
    // Guards the iterator arithmetic below, which would step in front of the vector if fewer keys
    // were published.
    ASSERT_GE(keys.size(), own.size());
    EXPECT_EQ(std::vector(keys.end() - own.size(), keys.end()), own);
    // The cascade's own field comes first; it is the same setting as the page's.
    EXPECT_NE(std::ranges::find(keys.begin(), keys.end() - own.size(), u"_iswholeobject"_qs), keys.end() - own.size());
}

// A script that walks the wave's properties meets them as published: the length, the cascade's settings and its
// timings, then the wave's own keys, which end with the cascade's "_iswholeobject" once more.
TEST_F(LetterEffectsTest, TheWavesPropertiesAreWalkedInTheOrderTheyArePublished)
{
    CEffectWave& wave = Append<CEffectWave>(AddLetters(), kAddWave, 20);
    wave.EditCascade().wholeObject = true;
    wave.PublishScriptProperties();
    // The expected order is produced by filling the same kind of container with the same names in
    // the same sequence. The order in which the container hands them out may differ from the one
    // they went in by, so a plain list of names would not do for the comparison.
    BucketMap<int> published;
    for (const char* key :
         {"_eduration",   "_iswholeobject", "_iscascading",     "_isloop",        "_cdirection",   "_cisinterleaved",
          "_catstart",    "_catend",        "_cinclude",        "_cdelay",        "_coverlap",     "_cduration",
          "_xoffset",     "_yoffset",       "_xspacing",        "_yspacing",      "_xscale",       "_yscale",
          "_xangle",      "_yangle",        "_alpha",           "_colormul",      "_coloradd",     "_xphase",
          "_yphase",      "_xspacingphase", "_yspacingphase",   "_xscalephase",   "_yscalephase",  "_xanglephase",
          "_yanglephase", "_alphaphase",    "_colorphase",      "_wavelength",    "_cycles",       "_playdirection",
          "_isrotate",    "_isdecay",       "_isstartstraight", "_isendstraight", "_iswholeobject"})
        published.Set(QString::fromLatin1(key), 0);
    QStringList walked;
    wave.GetExpressions().ListPropertyNames(walked);
    EXPECT_EQ(walked, published.Names());
    // _iswholeobject is published twice, by the cascade and by the wave's own keys. Both must
    // carry the same setting, or the later one would overwrite the 1 that was set above.
    EXPECT_EQ(wave.GetExpressions().Get(u"_iswholeobject"_qs).ToInt(), 1);
}

TEST_F(LetterEffectsTest, ReversingExchangesTheEdgesOfTheCascade)
{
    auto& spin = Append<CEffect3dSpin>(AddLetters(), kAdd3dSpin);
    const auto reverse = [](auto& page) { page.letters.playDirection = kPlayBackwards; };
    // A page of another effect type, although it has a letters.playDirection of its own, must be
    // refused and must leave the spin as it was. The first genuine edit below can then still
    // report a change.
    EffectPage<VortexValues> foreign;
    reverse(foreign);
    EXPECT_FALSE(spin.ApplyPage(foreign));
    EXPECT_TRUE(EditPage<Spin3dValues>(spin, reverse));
    // The same edit a second time changes nothing and says so. This matters for the edges too:
    // exchanging them on each application, and not on each change of direction, would turn them
    // back here.
    EXPECT_FALSE(EditPage<Spin3dValues>(spin, reverse));
    EXPECT_EQ(spin.GetCascade().atStart, kCascadeFrozen);
    EXPECT_EQ(spin.GetCascade().atEnd, kCascadeHidden);
}

TEST_F(LetterEffectsTest, AFixedSnakeQuantityShowsItsValueAfterReloading)
{
    CSymbolObj& letters = AddLetters();
    CEffectObj& snake = Append(letters, kAddSnake);
    Set(snake, {{u"_xoffsetstart", 20}});
    EditPage<SnakePageValues>(snake, [](auto& page) { page.swings[kLetterXOffset].wave = kSnakeFixed; });
    const auto copy = StaticCast<CSymbolObj>(letters.CloneObject());
    for (CEffectObj* effect : {&snake, copy->GetFirstEffect()}) {
        const auto page = PageOf<ScaleLetterValues>(*effect);
        // The middle between the start of 20 set here and the snake's default end of 100: (20 +
        // 100) / 2 = 60. A fixed quantity rests on its middle, so this is the one value that the
        // page shows for the row.
        EXPECT_EQ(page.rows[kLetterXOffset].middle, 60);
        EXPECT_TRUE(page.singleValued[kLetterXOffset]);
        // The vertical offset still has its sine wave, so it keeps showing a start and an end. The
        // mark belongs to the row and not to the whole effect.
        EXPECT_FALSE(page.singleValued[kLetterYOffset]);
    }
}

// The six letters stand at x = -1000, -600, ... 1000 twips. Every effect lasts 20 frames.
TEST_F(LetterEffectsTest, PutsTheLettersInTheirPlaces)
{
    // Each case is one pose read from an export: the settings to write over the defaults, the
    // frame, the letter, and what its placement must be. Fields left out of a case mean a letter
    // that is unscaled in x, unturned and fully opaque.
    const struct {
        int kind;
        Settings settings;
        // For the transform, alternate, squeeze, spin and vortex, frame f stands at (f + 1) / 20
        // of the way. Frame 9 is therefore exactly half-way, frame 4 a quarter and frame 14 three
        // quarters, which keeps the expected figures round.
        int frame;
        // The squeeze shows how the letter and the anchor combine. At frame 9 the spacing has come
        // down to 150 per cent, and letter 1 stands at -600. About the centre it lies at -600 *
        // 1.5 = -900, from the left end at -1000 + 400 * 1.5 = -400, and from the right end at
        // 1000 - 1600 * 1.5 = -1400.
        int letter;
        // In twips, while offsets are set in pixels. In the transform case with a spacing of 50
        // per cent, letter 0 lies at -1000 * 0.5 = -500, and half of the 10 pixel offset adds 100,
        // giving -400. The vortex follows a parabola through start, midpoint and end: at three
        // quarters the weight of the start is -0.125, so x is -1000 * -0.125 = 125 and y is -200 *
        // 1.125 = -225, a little beyond the top.
        CDoublePoint position;
        // The spin has no perspective by default, so a letter turned about y simply narrows by the
        // cosine: 120 degrees at the end are 60 half-way, and cos 60 is 0.5. With a common axis
        // the position shrinks alike, from -1000 to -500.
        double xScale = 1;
        // In degrees. The snake that follows its path is turned by 90 at frame 4: there the sine
        // of x is at its peak and stands still for a moment, so the path runs straight along y.
        double angle = 0;
        // Out of 256. When the alternate reverses a fade that starts at 0, the fade runs from its
        // end to its start, so a quarter of the way gives 256 - 64 = 192 and not 64.
        int alpha = 256;
    } cases[] = {
        {kAddTransformLetters, {{u"_iscascading", 0}}, 9, 0, {-1000, 0}, 1.5},
        {kAddTransformLetters,
         {{u"_iscascading", 0},
          {u"_hasxspacingmiddle", 1},
          {u"_xspacingmiddle", 50},
          {u"_xoffsetstart", 10},
          {u"_alphaend", 0}},
         9,
         0,
         {-400, 0},
         1.5,
         0,
         128},
        {kAddAlternate, {}, 9, 0, {-1000, -500}},
        {kAddAlternate, {}, 9, 1, {-600, 500}},
        {kAddAlternate, {{u"_period", 4}, {u"_xscalestart", 300}}, 9, 1, {-600, 0}},
        {kAddAlternate, {{u"_period", 0}}, 9, 1, {-600, -500}},
        // Where the wave is 0 only the mode that applies the whole transform moves the letter; so does a mode unknown.
        {kAddAlternate, {{u"_period", 4}, {u"_yoffsetalt", kAlternateAll}}, 9, 1, {-600, 500}},
        {kAddAlternate, {{u"_period", 4}, {u"_yoffsetalt", 7}}, 9, 1, {-600, 500}},
        // At the phase the letter gets the offset, the angle and the scale reversed.
        {kAddAlternate,
         {{u"_phase", 1}, {u"_xanglealt", 1}, {u"_xanglestart", 30}, {u"_xscalealt", 1}, {u"_xscalestart", 150}},
         9,
         1,
         {-600, -500},
         0.75,
         -15},
        {kAddAlternate, {{u"_alphaalt", 1}, {u"_alphastart", 0}}, 4, 0, {-1000, -750}, 1, 0, 192},
        {kAddSqueeze, {}, 9, 1, {-900, 0}},
        {kAddSqueeze, {{u"_alignment", kSqueezeLeft}}, 9, 1, {-400, 0}},
        {kAddSqueeze, {{u"_alignment", kSqueezeRight}}, 9, 1, {-1400, 0}},
        {kAddSqueeze, {{u"_alignment", kSqueezeLeft}, {u"_xspacingstart", 500}}, 0, 0, {-1000, 0}},
        {kAddSqueeze, {{u"_alignment", kSqueezeRight}, {u"_xspacingstart", 500}}, 0, 5, {1000, 0}},
        // An alignment that only an expression can give puts every letter at the anchor's x.
        {kAddSqueeze, {{u"_alignment", 7}, {u"_xoffsetstart", 10}}, 9, 3, {20 * 10 * 0.5, 0}},
        {kAddSnake, {{u"_isanimate", 0}}, 4, 1, {1400, 0}},
        {kAddSnake, {{u"_isanimate", 0}, {u"_isfollow", 1}}, 4, 1, {1400, 0}, 1, 90},
        // Only 1 turns these two switches on.
        {kAddSnake, {{u"_isanimate", 2}}, 4, 1, {1400, 0}},
        {kAddSnake, {{u"_isanimate", 0}, {u"_isfollow", 2}}, 4, 1, {1400, 0}},
        // 1000 twips behind the head on a circle of 2000.
        {kAddSnake, {}, 19, 5, {-2000 * std::sin(0.5), 2000 * std::cos(0.5)}},
        {kAddSnake, {{u"_isstartstraight", 1}}, 19, 0, {-1000, 0}},
        // A tenth of pi of the way from its place to (-382, -97.9), where the path begins.
        {kAddSnake, {{u"_isstartstraight", 1}}, 0, 5, {565.84, -30.75}},
        {kAddWave, {{u"_xscale", 200}, {u"_alpha", 50}}, 4, 0, {-1000, -400}, 2, 0, 128},
        {kAddWave, {}, 1, 5, {1000, 0}},
        {kAddWave, {{u"_playdirection", kCascadeReverse}}, 4, 5, {1000, -400}},
        {kAddWave, {{u"_playdirection", 9}}, 4, 0, {-1000, 0}},
        {kAdd3dSpin, {{u"_iscascading", 0}, {u"_xanglestart", 0}, {u"_yangleend", 120}}, 9, 0, {-1000, 0}, 0.5},
        {kAdd3dSpin,
         {{u"_iscascading", 0}, {u"_xanglestart", 0}, {u"_yangleend", 120}, {u"_commonaxis", 1}},
         9,
         0,
         {-500, 0},
         0.5},
        {kAddVortex, {{u"_iscascading", 0}}, 14, 0, {125, -225}},
        {kAddVortex,
         {{u"_iscascading", 0}, {u"_midpoint", kVortexNone}, {u"_gravitation", kVortexBottomRight}},
         9,
         0,
         {60, 100}},
        // Half-way the midpoint is reached: its x through the letter's own, its y on the straight way down.
        {kAddVortex,
         {{u"_iscascading", 0},
          {u"_midpoint", kVortexOnlyCurrentX},
          {u"_xmidpoint", 10},
          {u"_gravitation", kVortexCurrentXY},
          {u"_ygravitation", 20}},
         9,
         0,
         {-800, 200}},
        {kAddVortex, {{u"_iscascading", 0}, {u"_midpoint", kVortexBottomRight}}, 9, 0, {1120, 200}},
        {kAdd3dWave, {{u"_frequencyvertx", 0}, {u"_hasy", 0}}, 0, 2, {24, 0}},
        {kAdd3dWave, {{u"_delayin", 20}, {u"_hasalpha", 1}}, 0, 2, {-200, 0}, 1, 0, 0},
        {kAddExplode, {}, 0, 3, {200, 0}},
        // The tenth draw of seed 1 is 24464.
        {kAddExplode,
         {{u"_iscenterindividual", 1}, {u"_zspread", 0}},
         10,
         0,
         {-1000, -250 * (1 + 24464 / 32767.0) * 80 / 30}},
        // Turning about z alone takes two draws fewer: the eighth, 29358, is the boost.
        {kAddExplode,
         {{u"_iscenterindividual", 1}, {u"_zspread", 0}, {u"_isrotateuniform", 1}},
         10,
         0,
         {-1000, -250 * (1 + 29358 / 32767.0) * 80 / 30}},
        // A stray of the bomb too small to count draws nothing.
        {kAddExplode,
         {{u"_iscenterindividual", 1}, {u"_zspread", 0}, {u"_centerrandom", 1e-11}},
         10,
         0,
         {-1000, -250 * (1 + 24464 / 32767.0) * 80 / 30}},
    };
    for (const auto& test : cases) {
        // The traces give the position of the case in the table, counted from 0, since most cases
        // have no name.
        SCOPED_TRACE(&test - cases);
        CSymbolObj& letters = AddLetters();
        Set(Append(letters, test.kind), test.settings);
        // at() throws when the export delivered fewer letters than the case asks for, which fails
        // the test where an index operator would read beyond the list.
        const Placement pose = PosesAt(letters, test.frame).at(test.letter);
        EXPECT_NEAR(pose.matrix.Tx(), test.position.x, 0.1);
        EXPECT_NEAR(pose.matrix.Ty(), test.position.y, 0.1);
        EXPECT_NEAR(pose.matrix.GetScale().x, test.xScale, 1e-6);
        EXPECT_NEAR(pose.matrix.GetAxisAngles().x, test.angle, 1e-6);
        EXPECT_EQ(pose.color.alphaMul, test.alpha);
        // The row is removed before the next case, so that each export plays one effect on one set
        // of letters.
        Scene().DeleteChildAt(Scene().GetChildPosition(&letters));
    }
}

// The letters are tinted fully red at the start. Letter 1 gets a factor of 0 with a period of 4, -0.5 with one of 6.
TEST_F(LetterEffectsTest, TheAlternateTintsByTheStrengthAndTheSignOfItsWave)
{
    // The factors follow from a wave of -cos(360 * letter / period) degrees: for letter 1 a period
    // of 4 gives -cos 90 = 0, and a period of 6 gives -cos 60 = -0.5. The first gives no tint even
    // at the start, where the tint is strongest. In the mode that is not reversed, the second has
    // lost its tint by the last frame.
    const struct {
        Settings settings;
        int frame;
        // Played in reverse at frame 0, the tint has run a twentieth of its way: 256 / 20 is 12.8,
        // and half of that, cut to a whole number, is the 6 taken from 256. At frame 19 the full
        // tint would bring the factor to 0, and half strength leaves 128.
        int redMul;
        double redAdd;
    } cases[] = {
        {{{u"_period", 4}}, 0, 256, 0},
        {{{u"_period", 6}}, 19, 256, 0},
        // A negative factor plays the tint from its end to its start; the colour is halved channel by channel.
        {{{u"_period", 6}, {u"_coloralt", kAlternateOpposite}}, 19, 128, 127 * 0.5},
        {{{u"_period", 6}, {u"_coloralt", kAlternateOpposite}}, 0, 256 - 6, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        CSymbolObj& letters = AddLetters();
        CEffectObj& alternate = Append(letters, kAddAlternate);
        // Colours are given with red in the lowest byte, so 0x0000FF is pure red. The common tint
        // is set before the case's own settings, which could therefore override it.
        Set(alternate, {{u"_colormulstart", 100}, {u"_coloraddstart", 0x0000FF}});
        Set(alternate, test.settings);
        const CColorTransform color = PosesAt(letters, test.frame).at(1).color;
        EXPECT_EQ(color.redMul, test.redMul);
        EXPECT_NEAR(color.redAdd, test.redAdd, 0.5);
        Scene().DeleteChildAt(Scene().GetChildPosition(&letters));
    }
}

TEST_F(LetterEffectsTest, EachKindPlaysOnAText)
{
    // How the last frame compares with the undisturbed text: the same bounds of ink, no ink at
    // all, or ink in other bounds. The comparison is by bounds, so a changed colour alone would
    // pass as drawn.
    enum class Ending { AsDrawn, Gone, Elsewhere };
    const std::pair<int, Ending> cases[] = {
        {kAddTransformLetters, Ending::AsDrawn},
        {kAddAlternate, Ending::AsDrawn},
        {kAddSqueeze, Ending::AsDrawn},
        {kAddSnake, Ending::Elsewhere},
        {kAddWave, Ending::AsDrawn},
        {kAdd3dSpin, Ending::AsDrawn},
        {kAddVortex, Ending::Gone},
        {kAdd3dWave, Ending::Elsewhere},
        {kAddExplode, Ending::Elsewhere},
    };
    CTextObj& text = AddWord();
    // Taken before an effect is appended. It is the measure for each kind below, so the text
    // itself must not be changed within the loop, only its effects.
    const QRect drawn = InkOf(Play().front());
    for (const auto& [kind, ending] : cases) {
        text.RemoveAllEffects();
        CEffectObj& effect = Append(text, kind, 19);
        SCOPED_TRACE(effect.GetTypeName().toStdString());
        if (kind == kAddSnake)
            Set(effect, {{u"_xoffsetstart", -40},
                         {u"_xoffsetend", 40},
                         {u"_yoffsetstart", -40},
                         {u"_yoffsetend", 40},
                         {u"_isfollow", 1}});
        const std::vector<QImage> frames = Play();
        SaveContactSheet(frames, effect.GetTypeName());
        // Two frames from the middle of the run must differ. An effect that did nothing would
        // otherwise pass for those kinds that end as drawn.
        EXPECT_NE(frames[3], frames[9]);
        const QRect left = InkOf(frames.back());
        EXPECT_EQ(left == drawn, ending == Ending::AsDrawn);
        if (ending == Ending::Gone)
            EXPECT_TRUE(left.isNull());

        // Wherever the letters have got to, they can be brought back.
        Append(text, kAddRevert, 5);
        EXPECT_EQ(InkOf(Play().back()), drawn);
    }
}

TEST_F(LetterEffectsTest, TheStageShowsWhatTheExportPlaysThroughAllKinds)
{
    CTextObj& text = AddWord();
    // The stage draws moving letters as shapes.
    text.SetTextDefinedAs(kTextAsShapes);
    // Eleven kinds of 4 frames each run one after another on the same text, so each takes over
    // from the state that the one before has left. The vortex stands last, as it ends with no
    // letter to be seen.
    for (const int kind : {kAddTypewriter, kAddTransformLetters, kAddAlternate, kAddSqueeze, kAddWave, kAdd3dSpin,
                           kAdd3dWave, kAddExplode, kAddSnake, kAddRevert, kAddVortex})
        Append(text, kind, 4);
    ExpectStageShows(Play(), u"letters-stage"_qs);
}

TEST_F(LetterEffectsTest, RevertsAWholeObjectWithoutTintingItTwice)
{
    CSymbolObj& box = AddCentredBox();
    // The box has a colour of its own, red at 128 of 256. A revert that took this for part of the
    // change to undo, or applied it once more on the way home, would end with a red of 64 and the
    // last picture would differ.
    box.SetColorTransform({128, 256, 256, 256, 0, 0, 0, 0});
    const QImage drawn = Play().front();
    Set(Append(box, kAddTransformLetters, 4), {{u"_xoffsetend", 60}, {u"_xangleend", 45}, {u"_alphaend", 50}});
    Append(box, kAddRevert, 5);
    const std::vector<QImage> frames = Play();
    SaveContactSheet(frames, u"Revert"_qs);
    // The transform takes frames 0 to 3 and the revert frames 4 to 8, so frame 5 is still on the
    // way home. It shows that the object really had been moved.
    EXPECT_NE(frames[5], drawn);
    EXPECT_EQ(frames.back(), drawn);
}

// Each letter starts from where the transform left it, moved right and faded out, and comes home by a step a frame.
TEST_F(LetterEffectsTest, RevertBringsEachLetterHomeByAStepAFrame)
{
    const struct {
        int duration;
        int frame;
        // The share of the way home covered at the frame, (frame + 1) / duration: a tenth at frame
        // 0 of 10, one half at frame 4, the whole at frame 9. Home is thus reached on the last
        // frame and not after it.
        double part;
        // The transform ends at an alpha of 0, so what is seen here is the covered share of 256: a
        // tenth is 25.6, rounded to 26.
        int alpha;
    } cases[] = {
        {10, 0, 0.1, 26},
        {10, 4, 0.5, 128},
        {10, 9, 1, 256},
        // A span of one frame is home at once.
        {1, 0, 1, 256},
    };
    constexpr int kTransformLength = 4;
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        CSymbolObj& letters = AddLetters();
        Set(Append(letters, kAddTransformLetters, kTransformLength),
            {{u"_iscascading", 0}, {u"_xoffsetend", 50}, {u"_xangleend", 30}, {u"_alphaend", 0}});
        Append(letters, kAddRevert, test.duration);
        std::vector<CMatrix3> home;
        // The letters' own matrices are read in the same reversed order in which the probe lists
        // its poses, so that one index names one letter in both lists.
        for (const CSymbolObj* element : letters.Symbols().Reversed())
            home.push_back(element->GetMatrix());

        // The last frame of the transform is the state the revert sets out from. Its own first
        // frame, kTransformLength, is already one step closer to home.
        const std::vector<Placement> entry = PosesAt(letters, kTransformLength - 1);
        const std::vector<Placement> poses = PosesAt(letters, kTransformLength + test.frame);
        ASSERT_EQ(poses.size(), home.size());
        for (size_t letter = 0; letter < poses.size(); ++letter) {
            SCOPED_TRACE(letter);
            ASSERT_EQ(entry[letter].color.alphaMul, 0);
            const CMatrix3::Elements& from = entry[letter].matrix.GetElements();
            const CMatrix3::Elements& to = home[letter].GetElements();
            // Makes sure that there is something to revert. Letters that had never turned or moved
            // would satisfy the comparison below with any share of the way.
            ASSERT_GT(std::abs(to[0] - from[0]) + std::abs(to[6] - from[6]), 1);
            // The way home is a straight blend of the nine matrix elements, not of an angle and a
            // scale. A turning letter may therefore shrink a little in between, and that is part
            // of what is pinned down.
            for (size_t at = 0; at < from.size(); ++at)
                EXPECT_NEAR(poses[letter].matrix.GetElements()[at], from[at] + test.part * (to[at] - from[at]), 1e-6);
            EXPECT_EQ(poses[letter].color.alphaMul, test.alpha);
        }
        Scene().DeleteChildAt(Scene().GetChildPosition(&letters));
    }

    // Letters that the cascade removes after their span still leave their target on the frame.
    CEffectObj& revert = Append(AddLetters(), kAddRevert);
    Set(revert, {{u"_iscascading", 1}, {u"_catend", kCascadeHidden}});
    EXPECT_TRUE(revert.IsVisibleAtEnd());
}

// Each case takes away something a formula would divide by or raise to a power: a wavelength or
// period of 0, a letter with no frames to play in, or a half-life so short that the exponent
// becomes huge. The letters may land anywhere, as long as their coordinates are numbers.
TEST_F(LetterEffectsTest, WavesWithoutRoomOrTimeStayFinite)
{
    const std::pair<int, Settings> cases[] = {
        {kAddWave, {{u"_wavelength", 0}, {u"_cycles", -2e9}}},
        {kAddWave, {{u"_iscascading", 1}, {u"fixed", kFixedDuration}, {u"fixedValue", 0}}},
        {kAdd3dWave, {{u"_iscascading", 1}, {u"fixed", kFixedDuration}, {u"fixedValue", 0}, {u"_catstart", 1}}},
        {kAddSnake, {{u"_xoffsetdecay", 1e-6}, {u"_xoffsetdecayamplitude", 1}}},
        {kAddAlternate, {{u"_period", 0}, {u"_phase", 2}}},
    };
    for (const auto& [kind, settings] : cases) {
        CSymbolObj& letters = AddLetters();
        Set(Append(letters, kind), settings);
        // The three values are added up because a NaN or an infinity in one of them leaves a sum
        // that is not finite either, even where two infinities cancel.
        for (const Placement& pose : PosesAt(letters, 0))
            EXPECT_TRUE(std::isfinite(pose.matrix.Tx() + pose.matrix.Ty() + pose.matrix.A())) << kind;
    }
}

TEST(SnakeWaveTest, HasTheShapesOfItsNames)
{
    // Degrees within one cycle. At 45 and 90 the curved shapes can be told from the straight ones:
    // with x = angle / 180, gravity is 1 - 2x², giving 0.875 at 45 and -3.5 at 270, and the bounce
    // is 1 - 2(x - 1)², giving -0.125 at 45.
    constexpr double kAngles[] = {0, 45, 90, 180, 270};
    const std::pair<int, std::array<double, 5>> cases[] = {
        {kSnakeTriangle, {0, 0.5, 1, 0, -1}},       {kSnakeSquare, {1, 1, 1, -1, -1}},
        {kSnakeSawUp, {-1, -0.75, -0.5, 0, 0.5}},   {kSnakeSawDown, {1, 0.75, 0.5, 0, -0.5}},
        {kSnakeSquareTriangle, {0, 1, 1, 0, -1}},   {kSnakeBounce, {-1, -0.125, 0.5, 1, 0.5}},
        {kSnakeGravity, {1, 0.875, 0.5, -1, -3.5}}, {kSnakePulse, {1, -1, -1, -1, -1}},
    };
    for (const auto& [wave, values] : cases) {
        for (size_t at = 0; at < values.size(); ++at)
            EXPECT_DOUBLE_EQ(SnakeWaveValue(wave, kAngles[at], 10), values[at]) << wave << " at " << kAngles[at];
    }
    // A negative angle is brought into the cycle before the shape is applied: -90 must equal 270,
    // where the triangle is at its lowest. Negative phases and periods rely on this.
    EXPECT_EQ(SnakeWaveValue(kSnakeTriangle, -90, 10), -1);
    // A pulse lasts the first 360 / P + 1 degrees of its cycle.
    EXPECT_EQ(SnakeWaveValue(kSnakePulse, 37, 10), 1);
    EXPECT_EQ(SnakeWaveValue(kSnakePulse, 37.01, 10), -1);
}

// A quantity from -100 to 100 without a middle, one cycle in a letter's length of 20 frames.
TEST(SnakeWaveTest, SwingsBetweenItsStartAndItsEnd)
{
    // Start and end lie evenly about 0, so the middle is 0 and a wave value of 1 means 100. The
    // values below can be read as per cent of the wave.
    const AnimatedValue course{.start = -100, .end = 100};
    const struct {
        SnakeSwing swing;
        double period;
        // Frames count from 0 but the wave is taken at the end of the frame: frame 4 of a period
        // of 20 stands at 5 / 20 of a cycle, 90 degrees, where the sine reaches 100. Frame 0 is at
        // 18 degrees, hence 30.9017.
        double frame;
        double value;
    } cases[] = {
        {{.wave = kSnakeSine}, 20, 0, 30.9017},
        {{.wave = kSnakeSine}, 20, 4, 100},
        {{.wave = kSnakeSine}, 20, 14, -100},
        // Exactly on the middle where the wave crosses 0.
        {{.wave = kSnakeSine}, 20, 9, 0},
        {{.wave = kSnakeSine}, 20, 19, 0},
        // A fixed quantity stays at its middle whatever its period, phase and decay.
        {{.wave = kSnakeFixed, .phase = 90, .halfLife = 10, .decayAmplitude = 1}, 3, 4, 0},
        // A period of no frames has no wave either.
        {{.wave = kSnakeSine}, 0, 4, 0},
        // Gravity goes on falling beyond the start: -3.5 at 270 degrees.
        {{.wave = kSnakeGravity}, 4, 2, -350},
        // One half-life into the letter its wave runs twice as fast: frame 4 plays as frame 8.
        {{.wave = kSnakeSine, .halfLife = 20, .decayPeriod = 1}, 20, 4, 30.9017},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        EXPECT_NEAR(SnakeParamAt(test.swing, test.period, course, test.frame, 20), test.value, 1e-4);
    }
    // Compared exactly, without the tolerance of the table. The sine of a computed pi is about
    // 1e-16 and not 0, and that remainder must not get into the value where the wave crosses its
    // middle.
    EXPECT_EQ(SnakeParamAt({.wave = kSnakeSine}, 20, course, 9, 20), 0);
}

TEST(SnakeWaveTest, CountsCyclesOrPerCentOfTheLetter)
{
    SnakeValues values;
    values.swings[0].period = 4;
    values.swings[1].period = 1e-11;
    // Four cycles in 20 frames take 5 frames each. A number of cycles too small to count is
    // treated as one cycle over the whole length, which avoids a division that would give an
    // endless period.
    EXPECT_EQ(values.GetPeriodInFrames(0, 20), 5);
    EXPECT_EQ(values.GetPeriodInFrames(1, 20), 20);
    values.periodsAreCycles = 0;
    // With the switch off, the same 4 is read as per cent of the letter's length: 4 per cent of 20
    // frames is 0.8 of a frame.
    EXPECT_DOUBLE_EQ(values.GetPeriodInFrames(0, 20), 0.8);
}

TEST(SnakeWaveTest, DecaysTowardsItsTarget)
{
    // The half-life is in per cent of the letter, so 20 per cent of 20 frames is 4 frames, and
    // frame 4 is exactly one half-life in. Without decay the sine would be at its peak of 100
    // there.
    const auto valueWith = [](int flow) {
        return SnakeParamAt({.wave = kSnakeSine, .halfLife = 20, .flow = flow, .decayAmplitude = true}, 20,
                            {.start = -100, .end = 100}, 4, 20);
    };
    EXPECT_NEAR(valueWith(kFlowToMiddle), 50, 1e-9);
    // Half of the way from 100 to the start at -100 is 0; decay towards the middle, in the line
    // before, stops half-way to 0, at 50.
    EXPECT_NEAR(valueWith(kFlowToStart), 0, 1e-9);
    // Flowing from the middle runs the decay backwards, counted from the last frame: from 4 to 19
    // are 15 frames or 3.75 half-lives, and 100 * 0.5^3.75 is 7.4325.
    EXPECT_NEAR(valueWith(kFlowFromMiddle), 7.4325, 1e-4);
    // A flow outside the known values leaves the wave without decay.
    EXPECT_NEAR(valueWith(-1), 100, 1e-9);
}

TEST(Wave3dTest, EdgesAndRampsWeighTheWaves)
{
    constexpr double kQuarterTurn = std::numbers::pi / 2;
    // The ramp eases twice, sin(90° * sin(90° * x)), where x is the covered share of the ramp.
    // Here half of the span lies in a ramp of 60 per cent, so x = 0.5 / 0.6. For the letter held
    // before its span, x is -0.05 / 0.2 = -0.25, and both sines keep the sign, giving -0.5656.
    const double rampAtHalf = std::sin(kQuarterTurn * std::sin(kQuarterTurn * 0.5 / 0.6));
    struct Case {
        Settings settings;
        // t is the progress through the span, u runs from left to right and v from top to bottom,
        // each from 0 to 1. One fixed edge weighs in a straight line, so u = 0.3 gives 0.3; two
        // opposite edges weigh as 4u(1 - u), giving 0.75 at 0.25 and 1 in the middle.
        double t, u, v, weight;
    };
    const Case cases[] = {
        {{{u"_fixleft", 1}, {u"_fixright", 1}}, 0, 0.25, 0, 0.75},
        {{{u"_fixleft", 1}, {u"_fixright", 1}}, 0, 0.5, 0.3, 1},
        {{{u"_fixleft", 1}}, 0, 0.3, 0, 0.3},
        {{{u"_fixbottom", 1}}, 0, 0, 0.75, 0.25},
        {{{u"_fixtop", 1}, {u"_fixbottom", 1}}, 0, 0, 0, 0},
        {{{u"_delayin", 20}}, 0, 0.5, 0.5, 0},
        // Held before its span, a letter is ramped the other way.
        {{{u"_delayin", 20}}, -0.05, 0, 0, -0.5656},
        {{{u"_decayout", 20}}, 0.95, 0, 0, 0.5656},
        {{{u"_decayout", 20}}, 0.5, 0, 0, 1},
        // Ramps that together pass the whole span strengthen it after both have weighed it.
        {{{u"_delayin", 60}, {u"_decayout", 60}}, 0.5, 0, 0, 1.2 * rampAtHalf * rampAtHalf},
    };
    for (const Case& c : cases) {
        // A wave without a parent is enough, as the weight depends on the settings and the three
        // coordinates and on no letters.
        CEffect3dWave wave;
        Set(wave, c.settings);
        EXPECT_NEAR(wave.GetWaveWeight(c.t, c.u, c.v), c.weight, 1e-4)
            << c.settings.front().first.toString().toStdString();
    }
}

TEST(Wave3dTest, PublishesItsKeysAfterTheCameraInTheirOrder)
{
    const QStringList expected =
        QStringLiteral(
            "_alphastart _hasalphamid _alphamid _alphaend _colormulstart _hascolormid _colormulmid _colormulend "
            "_coloraddstart _coloraddmid _coloraddend _amplitudex _amplitudey _amplitudez _amplitudecolor "
            "_amplitudealpha _frequencyhorzx _frequencyhorzy _frequencyhorzz _frequencyhorzcolor _frequencyhorzalpha "
            "_frequencyvertx _frequencyverty _frequencyvertz _frequencyvertcolor _frequencyvertalpha _frequencytimex "
            "_frequencytimey _frequencytimez _frequencytimecolor _frequencytimealpha _frequencyradiusx "
            "_frequencyradiusy _frequencyradiusz _frequencyradiuscolor _frequencyradiusalpha _phasex _phasey _phasez "
            "_phasecolor _phasealpha _mirrorhorz _mirrorvert _fixleft _fixright _fixtop _fixbottom _hasx _hasy _hasz "
            "_hascolor _hasalpha _delayin _decayout")
            .split(u' ');
    CEffect3dWave wave;
    QStringList keys;
    for (const EffectParameter& parameter : ParameterTable::Of(wave))
        keys.append(parameter.key);
    ASSERT_GE(keys.size(), expected.size());
    EXPECT_EQ(keys.mid(keys.size() - expected.size()), expected);
}

// The hooks of the cascade, as the driver calls them.
struct OpenExplode : CEffectExplode {
    using CEffectExplode::BeginLetterFrame;
    using CEffectExplode::CEffectExplode;
    using CEffectExplode::GetLetterCentre;
    using CEffectExplode::GetLetterPivot;
    using CEffectExplode::RenderLetter;
};

TEST(ExplodeTest, StartsWithItsDefaultsAndPublishesItsKeysAfterTheCamera)
{
    CEffectExplode explode;
    const std::pair<QStringView, double> keys[] = {
        {u"_xcenter", 0},         {u"_ycenter", 30},        {u"_zcenter", 0},
        {u"_zspread", 250},       {u"_centerrandom", 0},    {u"_gravitydirection", 90},
        {u"_gravitystrength", 1}, {u"_velocity", 8},        {u"_randomseed", 1},
        {u"_rotate", 0},          {u"_isrotateuniform", 0}, {u"_iscenterindividual", 0},
        {u"_scalestart", 100},    {u"_scaleend", 100},      {u"_alphastart", 100},
        {u"_alphaend", 100},      {u"_colormulstart", 0},   {u"_colormulend", 0},
        {u"_coloraddstart", 0},   {u"_coloraddend", 0},     {u"_playdirection", 0},
    };
    std::vector<const EffectParameter*> published;
    const ParameterTable table = ParameterTable::Of(explode);
    for (const EffectParameter& parameter : table)
        published.push_back(&parameter);
    ASSERT_GE(published.size(), std::size(keys));
    // Counted from the end, so the table may grow in front with more camera or cascade keys. A key
    // published after these would shift the comparison.
    const auto own = published.end() - std::ssize(keys);
    for (size_t key = 0; key < std::size(keys); ++key) {
        EXPECT_EQ(own[key]->key, keys[key].first);
        EXPECT_EQ(own[key]->Get(), keys[key].second) << own[key]->key.toStdString();
    }
    EXPECT_TRUE(table.Find(u"_cameraisperspective"));
    // Compares positions in the published list: the camera's key must stand somewhere in front of
    // the explosion's own block.
    EXPECT_LT(std::ranges::find(published, table.Find(u"_cameraisperspective")), own);
    EXPECT_EQ(explode.GetDuration(), 20);
    EXPECT_EQ(table.Find(u"_iscascading")->Get(), 0);
    EXPECT_EQ(table.Find(u"_catstart")->Get(), kCascadeFrozen);
    EXPECT_EQ(table.Find(u"_catend")->Get(), kCascadeHidden);
}

TEST_F(LetterEffectsTest, AnExplosionDependsOnItsSeedAloneAndEachLetterStartsOrEndsInPlace)
{
    CSymbolObj& letters = AddLetters(3);
    auto& explode = dynamic_cast<OpenExplode&>(
        *letters.GetEffectAt(letters.AppendEffect(std::make_unique<OpenExplode>(&letters.GetEffectList()))));
    ASSERT_EQ(explode.OrderLetters(), 3);
    // Where each letter flies to at the progress, rendered in cascade order as the driver does.
    const auto flight = [&](CEffectExplode& effect, double progress, bool loop = false) {
        auto& open = static_cast<OpenExplode&>(effect);
        // Opens the frame before its letters are rendered. Skipping it would let the draws for
        // this frame go on from those of the one before, and the scatter would depend on what had
        // been played earlier.
        open.BeginLetterFrame(static_cast<int>(progress));
        std::vector<CDouble3DPoint> centres;
        for (int index = 0; index < 3; ++index) {
            CSymbolObj& letter = explode.GetLetter(index);
            const LetterFrame frame{letter, index, 0, progress, progress, 20, loop};
            Placement placement;
            open.RenderLetter(placement, frame);
            // The place is asked for right after the letter was rendered, since it uses what
            // rendering has just drawn for it. Folded() turns a looping frame back towards the
            // start, as rendering does.
            centres.push_back(open.GetLetterCentre(frame.Folded(), open.GetLetterPivot(letter)));
        }
        return centres;
    };
    const auto pivots = [&] {
        std::vector<CDouble3DPoint> places;
        for (int index = 0; index < 3; ++index) {
            const CDoublePoint pivot = explode.GetLetterPivot(explode.GetLetter(index));
            places.emplace_back(pivot.x, pivot.y, 0);
        }
        return places;
    };
    const std::vector<CDouble3DPoint> seen = flight(explode, 10);
    // Another frame is played in between. The repeat of frame 10 must not notice it: frames can be
    // asked for in any order, as when a user scrubs through the movie.
    flight(explode, 3);
    EXPECT_EQ(flight(explode, 10), seen);

    CArchive out;
    explode.Serialize(out);
    auto& reloaded = dynamic_cast<OpenExplode&>(
        *letters.GetEffectAt(letters.AppendEffect(std::make_unique<OpenExplode>(&letters.GetEffectList()))));
    CArchive in(out.Data());
    reloaded.Serialize(in);
    ASSERT_EQ(reloaded.OrderLetters(), 3);
    EXPECT_EQ(flight(reloaded, 10), seen);

    // The turn is drawn whatever its size, so only fewer draws change the scatter.
    const std::pair<Settings, bool> changes[] = {
        {{{u"_randomseed", 2}}, true},
        {{{u"_rotate", 45}}, false},
        {{{u"_isrotateuniform", 1}}, true},
        {{{u"_centerrandom", 5}}, true},
    };
    for (const auto& [settings, scatters] : changes) {
        SCOPED_TRACE(settings.front().first.toString().toStdString());
        Set(explode, settings);
        // Compares whole scatters. A new seed gives other numbers, while a uniform turn or a stray
        // centre changes how many are drawn, which shifts those that follow.
        EXPECT_EQ(flight(explode, 10) != seen, scatters);
        // Back to the defaults after each change, or the next case would differ from the first
        // scatter because of the previous one.
        Set(explode, {{u"_randomseed", 1}, {u"_rotate", 0}, {u"_isrotateuniform", 0}, {u"_centerrandom", 0}});
    }

    // Before its start and at its first frame a letter is where it stands; an implosion ends with it there too.
    EXPECT_EQ(flight(explode, -1), pivots());
    EXPECT_EQ(flight(explode, 0), pivots());
    // Looping, it is back in place at the end of its span.
    EXPECT_EQ(flight(explode, 19.5, true), pivots());
    Set(explode, {{u"_playdirection", kPlayBackwards}});
    EXPECT_EQ(flight(explode, 19), pivots());
    EXPECT_NE(flight(explode, 0), pivots());
}

TEST_F(LetterEffectsTest, AnExplosionRendersALetterTheFrameDidNotCount)
{
    CSymbolObj& letters = AddLetters(2);
    auto& explode = dynamic_cast<OpenExplode&>(
        *letters.GetEffectAt(letters.AppendEffect(std::make_unique<OpenExplode>(&letters.GetEffectList()))));
    ASSERT_EQ(explode.OrderLetters(), 2);
    // The same letter is rendered under different indices throughout, so a difference in its place
    // comes from the index and the draws and not from where the letter stands.
    CSymbolObj& last = explode.GetLetter(1);
    const auto render = [&](int index) {
        Placement placement;
        explode.RenderLetter(placement, {last, index, 10, 10, 10, 20});
        return placement.matrix;
    };
    // The frame is opened anew before each of the two sequences, so that both start from the same
    // draw.
    explode.BeginLetterFrame(10);
    const CMatrix3 counted = render(1);
    explode.BeginLetterFrame(10);
    render(0);
    // Beyond the letters of the frame it draws on as for any letter, without a push in depth of its own.
    const CMatrix3 beyond = render(2);
    EXPECT_TRUE(std::isfinite(beyond.Tx()) && std::isfinite(beyond.Ty()));
    EXPECT_NE(beyond.Tx(), counted.Tx());
}

struct OpenVortex : CEffectCartwheel {
    using CEffectCartwheel::BeginLetterFrame;
    using CEffectCartwheel::CEffectCartwheel;
    using CEffectCartwheel::GetLetterCentre;
    // Stands in for the driver, which otherwise decides whether a frame is drawn on the stage or
    // played in a movie. The flag must be set before BeginLetterFrame, which acts on it.
    void SetDrawn(bool drawn) { m_frameDrawn = drawn; }
};

TEST_F(LetterEffectsTest, AVortexMeasuresItsTargetOnceInAMovieAndAnewForEachDrawnFrame)
{
    CSymbolObj& letters = AddLetters(2);
    auto& vortex = dynamic_cast<OpenVortex&>(
        *letters.GetEffectAt(letters.AppendEffect(std::make_unique<OpenVortex>(&letters.GetEffectList()))));
    Set(vortex, {{u"_gravitation", kVortexBottomRight}, {u"_midpoint", kVortexNone}});
    ASSERT_EQ(vortex.OrderLetters(), 2);
    CSymbolObj& first = vortex.GetLetter(0);
    // Where the letter ends up: the bottom right of the bounds as measured.
    const auto endAt = [&](int frame, bool drawn) {
        vortex.SetDrawn(drawn);
        vortex.BeginLetterFrame(frame);
        // Progress 19 of a span of 20 is the last frame, where the letter has arrived. With no
        // midpoint the result is the point of gravitation itself, which shows the measured bounds
        // directly.
        return vortex.GetLetterCentre({first, 0, frame, 19, 19, 20}, {});
    };
    // The two letters stand at -200 and 200 and reach 120 to the right and 200 down from their
    // centres, which puts the corner at (320, 200).
    EXPECT_EQ(endAt(0, false), CDouble3DPoint(320, 200, 0));
    // The letter is moved 600 down and far to the left. The right edge still belongs to the other
    // letter, so a new measurement changes y alone, to 600 + 200 = 800.
    first.SetPosition({-1000, 600});
    // Not a drawn frame, so the bounds of the first measurement stay in force although the letter
    // has moved. In a movie the target must not shift while its letters are in flight.
    EXPECT_EQ(endAt(5, false), CDouble3DPoint(320, 200, 0));
    EXPECT_EQ(endAt(5, true), CDouble3DPoint(320, 800, 0));
    // Returning to frame 0 does not measure again by itself. The result would be the same here,
    // but the bounds from the last drawn frame are the ones in use.
    EXPECT_EQ(endAt(0, false), CDouble3DPoint(320, 800, 0));
}

TEST(ExplosionDiceTest, KeepsItsSequence)
{
    // The numbers are compared literally because a movie stores the seed and not the scatter. A
    // generator with another sequence would make saved explosions fly differently.
    ExplosionDice dice(1);
    for (const int draw : {41, 18467, 6334, 26500, 19169})
        EXPECT_EQ(dice.Draw(), draw);
    // A negative seed, as a script may store it, starts from its 32-bit pattern 0xFFFFFFF9.
    ExplosionDice negative(-7);
    for (const int draw : {15, 30784, 27261})
        EXPECT_EQ(negative.Draw(), draw);
    // The factors are 2 / 32767 and 1 / 32767, so a draw from 0 to 32767 becomes a number from -1
    // to 1 here and from 0 to 1 in the next line, with both ends included. Each check makes its
    // own dice, so that both start from the first draw, 41.
    EXPECT_DOUBLE_EQ(ExplosionDice(1).DrawSigned(), 41 * 6.103701895199438e-05 - 1);
    EXPECT_DOUBLE_EQ(ExplosionDice(1).DrawFraction(), 41 * 3.051850947599719e-05);
}

} // namespace
} // namespace zanvo
