/*
 * Builds byte records of letter effects as each past record version laid them out, loads them
 * through the effects' own Serialize and checks the parameters that come out. A table gives the
 * field order per effect kind, and WriteCounting fills the fields with 1, 2, 3 and so on, so an
 * expected value tells which stored field it came from. Load ties the two together: it writes the
 * common part, the version byte and the matching groups, then reads them into a freshly appended
 * effect. The last two tests write their records by hand because their geometry and timing need
 * chosen numbers.
 */
#include "effects/EffectFixture.h"
#include "effects/letters/EffectSnake.h"
#include "effects/text/TextEffectWithCascadeObj.h"
#include "model/storage/ObjectStorage.h"

namespace zanvo {
namespace {

// Fields that the versions from `first` to `last` hold: i = int, d = double, C = camera block, K = cascade block.
// In lower case, c and k are the first versions of those blocks, which have no version byte.
struct Group {
    // Both ends are inclusive, so {8, 8} means version 8 alone. A field that was dropped and later
    // came back needs two groups.
    int first;
    int last;
    std::string fields;
};

// These two strings must stay above kLayouts: objects in one source file are initialised in order
// of definition, and kLayouts copies them, in part through SnakeGroups, while it is being built.
const std::string kOldCamera(25, 'i');
// Ten doubles, then eleven ints. In a version 10 kAddAlternate record they take the numbers 35 to
// 55: the last double, 44, is read as _colormulmiddle, the first int, 45, as _coloraddmiddle, and
// the next int as the switch _hasxoffsetmiddle.
const std::string kMiddles = std::string(10, 'd') + std::string(11, 'i');

struct Layout {
    int kind;
    int lastVersion;
    // Listed in the order in which the fields stand in the record, not by version. Moving a group
    // shifts the number of each field after it and so the expected values in the tests.
    std::vector<Group> groups;
};

// Up to version 3 the long runs are multiples of seven (14 = 2 x 7, 21 = 3 x 7); from version 4
// they are built on ten, with one more int after the starts and one after the ends. The run of 11
// ints is therefore the one that closes the ends plus ten of the next run.
std::vector<Group> SnakeGroups()
{
    const auto times = [](int count, char field) { return std::string(count, field); };
    return {{1, 2, "ii"},
            {1, 3, times(14, 'd') + times(7, 'i') + times(21, 'd') + times(7, 'i')},
            {4, 9, times(10, 'd') + "i" + times(10, 'd') + times(11, 'i') + times(30, 'd') + times(10, 'i')},
            {1, 9, "i"},
            {7, 9, "i"},
            {6, 9, times(20, 'i')},
            {9, 9, "i"},
            {2, 2, "iiii"},
            {8, 9, kMiddles},
            {3, 4, "k"},
            {5, 9, "K"}};
}

// A record is found by walking its groups from top to bottom and taking those whose range holds
// the version. For kAddTransformLetters version 3 that gives 1, then 2 to 6, then 7 and 8, then 9,
// then 10. Kinds whose groups all start above 0 have a version 0 record with nothing after the
// version byte.
const Layout kLayouts[] = {
    {kAddTransformLetters,
     10,
     {{1, 1, "i"},
      {1, 6, "i"},
      {1, 10, "ddddd"},
      {1, 6, "ii"},
      {2, 6, "i"},
      {3, 6, "i"},
      {4, 10, "ddddd"},
      {5, 6, "i"},
      {6, 10, "dddd"},
      {8, 10, "dddidddi"},
      {10, 10, kMiddles},
      {7, 8, "k"},
      {9, 10, "K"}}},
    {kAddAlternate,
     10,
     {{1, 10, "ddddd"},
      {1, 5, "i"},
      {2, 10, "d"},
      {2, 5, "iiii"},
      {3, 5, "i"},
      {3, 10, "dddddiiiii"},
      {4, 10, "d"},
      {5, 10, "ddiddi"},
      {7, 10, "iii"},
      {8, 10, "dddidddi"},
      {10, 10, kMiddles},
      {6, 8, "k"},
      {9, 10, "K"}}},
    {kAddSqueeze,
     11,
     {{1, 8, "ii"},
      {1, 11, "i"},
      {2, 2, "i"},
      {3, 11, "ddd"},
      {4, 7, "iiii"},
      {5, 11, "ddddddd"},
      {6, 7, "ii"},
      {7, 11, "dddd"},
      {9, 11, "dddidddi"},
      {11, 11, kMiddles},
      {8, 9, "k"},
      {10, 11, "K"}}},
    {kAddSnake, 9, SnakeGroups()},
    {kAddWave,
     9,
     {{1, 9, "idi"},
      {1, 1, "iid"},
      {2, 9, "idd"},
      {1, 9, "ddd"},
      {2, 2, "i"},
      {3, 9, "ddddiiiiiiiiiidi"},
      {4, 9, "i"},
      {6, 9, "i"},
      {8, 9, "ii"}}},
    {kAddRevert, 5, {{3, 3, "iiii"}, {4, 4, "k"}, {5, 5, "K"}}},
    {kAdd3dSpin,
     10,
     {{1, 6, "ii"},
      {1, 8, "i"},
      {1, 4, "ii"},
      {1, 3, "iiii"},
      {2, 4, "i"},
      {3, 6, kOldCamera},
      {5, 6, "ii"},
      {5, 8, "dd"},
      {8, 8, "d"},
      {5, 6, "i"},
      {9, 10, "didddidd"},
      {10, 10, "didd"},
      {7, 10, "C"},
      {4, 5, "k"},
      {6, 10, "K"}}},
    {kAddVortex,
     8,
     {{1, 6, "ii"},
      {1, 4, "ii"},
      {5, 6, "i"},
      {1, 3, "iii"},
      {1, 6, std::string(12 + 17, 'i')},
      {7, 8, "idddiddd"},
      {7, 7, "i"},
      {7, 8, "ddd"},
      {2, 6, "iiiiiiii"},
      {3, 3, "i"},
      {7, 8, "C"},
      {4, 5, "k"},
      {6, 8, "K"}}},
    {kAdd3dWave,
     13,
     {{0, 11, "dddddd"},
      {10, 11, "ddd"},
      {0, 11, "dddiiiiii"},
      {11, 11, "i"},
      {12, 13, std::string(30, 'd') + "iiiiiiiiiii"},
      {0, 13, "dd"},
      {0, 6, "c"},
      {7, 13, "C"},
      {0, 5, "k"},
      {6, 13, "K"}}},
    {kAddExplode,
     9,
     {{1, 6, "ii"},
      {7, 9, "dd"},
      {1, 9, "dddi"},
      {1, 4, "d"},
      {1, 9, "d"},
      {1, 4, "i"},
      {1, 6, "i"},
      {1, 9, "i"},
      {8, 9, "ddi"},
      {9, 9, "d"},
      {2, 6, kOldCamera},
      {3, 3, "iiii"},
      {5, 6, "iiii"},
      {7, 9, "C"},
      {4, 5, "k"},
      {6, 9, "K"}}},
    {kAddTypewriter, 2, {{1, 1, "iiiii"}, {2, 2, "ddiiii"}}},
};

// The first number is 1, the next 2 and so on.
void WriteCounting(CArchive& ar, std::string_view fields, int& number)
{
    // The counter is passed by reference, so numbering runs on through nested blocks and from one
    // group to the next. The nested strings hold just i and d, so the recursion is one level deep.
    for (const char field : fields) {
        // The block's own version byte takes no number. In kAddAlternate version 10 the cascade
        // block thus counts from 56 to 62, and its second field gives _cinclude 57.
        if (field == 'C' || field == 'K')
            ar.WriteByte(1);
        // Ints and doubles share one count, so a field's number depends on its place in the record
        // and not on its type.
        if (field == 'i')
            ar.WriteInt(++number);
        else if (field == 'd')
            ar.WriteDouble(++number);
        else
            WriteCounting(ar, std::tolower(field) == 'k' ? "iiiiiid" : "ddddddddddddidddidddiiddddddddddii", number);
    }
}

// Fixture whose Load makes a record of a given kind and version and reads it back, and whose
// ValueOf looks up a parameter by its script key.
class OldLetterEffectsTest : public EffectFixture {
protected:
    using Values = std::vector<std::pair<QStringView, double>>;

    // The effect loaded into holds `before`, so that what a record leaves alone shows.
    static CEffectObj& Load(CSymbolObj& target, int kind, int version, int duration = 20, const Values& before = {})
    {
        CArchive out;
        CTextEffectObj base;
        // The default of 20 frames makes one frame 5 per cent, which is why many expected values
        // are five times a stored number.
        base.SetDurationRaw(duration);
        // Stored under the key without an axis, so that a test can check that loading moves the
        // expression to the axis the record turns about.
        if (kind == kAdd3dSpin)
            base.GetExpressions().SetExpression(u"_anglemid"_qs, u"7"_qs);
        // The common part comes first in the stream, ahead of the effect's own version byte.
        base.Serialize(out);
        out.WriteByte(version);
        int number = 0;
        // The kind must have an entry in kLayouts, since the result of the search is used without
        // a check against the end.
        for (const Group& group : std::ranges::find(kLayouts, kind, &Layout::kind)->groups) {
            // A version beyond the table matches no group, so its record ends right after the
            // version byte. The test for newer versions relies on this.
            if (version >= group.first && version <= group.last)
                WriteCounting(out, group.fields, number);
        }
        CEffectObj& effect = Append(target, kind);
        const ParameterTable fields = ParameterTable::Of(effect);
        // This has to happen before Serialize: only then can a test tell a value that the record
        // sets or implies from one that it leaves alone.
        for (const auto& [key, value] : before)
            fields.Find(key)->SetScriptValue(value);
        CArchive in(out.Data());
        effect.Serialize(in);
        // Bytes left over mean that the reader and the table disagree about this version, even if
        // the values checked later happen to match.
        EXPECT_TRUE(in.AtEnd()) << kind << " version " << version;
        return effect;
    }

    static double ValueOf(CEffectObj& effect, QStringView key)
    {
        const ParameterTable table = ParameterTable::Of(effect);
        // An unknown key gives NAN, which equals nothing, so a misspelt key fails the comparison
        // instead of passing unnoticed.
        return table.Find(key) ? table.Find(key)->Get() : NAN;
    }
};

// Covers each version from 0 up to the last one of every kind in the table, then one version that
// no kind has.
TEST_F(OldLetterEffectsTest, ReadsEveryVersionToItsEndAndRefusesNewerOnes)
{
    for (const Layout& layout : kLayouts) {
        // The effects of all versions of one kind pile up in the same symbol, so loading must also
        // work beside earlier effects.
        CSymbolObj& letters = AddLetters();
        for (int version = 0; version <= layout.lastVersion; ++version) {
            SCOPED_TRACE(testing::Message() << layout.kind << " version " << version);
            // Old records give frames that become per cent of a length, here of none.
            CEffectObj* effect = nullptr;
            EXPECT_NO_THROW(effect = &Load(letters, layout.kind, version, 0));
            // With a duration of 0, turning frames into per cent could divide by zero; an infinity
            // or NAN in any parameter would show here.
            for (const EffectParameter& parameter : ParameterTable::Of(*effect))
                EXPECT_TRUE(std::isfinite(parameter.Get())) << parameter.key.toStdString();
        }
        // 14 is one above 13, the highest lastVersion in the table. If a kind reaches version 14,
        // this number has to rise with it.
        EXPECT_THROW(Load(letters, layout.kind, 14), CArchiveException);
        CLoadFailObjs::TakeFailedPath();
    }
}

// Expected values follow from counting through the layout. For kAddSqueeze version 4 the groups
// give 1 and 2, 3, 4 to 6, then 7 to 10: _yscaleend is the 4 as stored, the fade of 6 becomes an
// end alpha of 100 - 6 = 94, and the overlap of 10 frames out of 20 becomes 50 per cent.
TEST_F(OldLetterEffectsTest, ConvertsOldValues)
{
    const struct {
        int kind;
        int version;
        // Parameters that a case does not list go unchecked. A longer count is kAddExplode version
        // 3: the old camera takes 12 to 36, the four cascade ints 37 to 40, so _cinclude is 38,
        // _cdirection 39 and the overlap 40 x 100 / 20 = 200. In kAddSnake version 3 the x offset
        // starts at 1 and ends at 8, so its middle is their mean, 4.5.
        std::vector<std::pair<QStringView, double>> values;
    } cases[] = {
        {kAddTransformLetters,
         2,
         {{u"fixedValue", -5},
          {u"_yscalestart", 100},
          {u"_yscaleend", 2},
          {u"_alphaend", 96},
          {u"_catend", 0},
          {u"_catstart", 1}}},
        // Played backwards (D = 8): the start alpha counts down from 100 before the start and the end change places.
        {kAddTransformLetters,
         3,
         {{u"fixedValue", 5},
          {u"_cdirection", 7},
          {u"_catstart", 1},
          {u"_catend", 0},
          {u"_cinclude", 9},
          {u"_iscascading", 1},
          {u"_xscalestart", 100},
          {u"_xscaleend", 2},
          {u"_xanglestart", 0},
          {u"_xangleend", 3},
          {u"_alphastart", 100},
          {u"_alphaend", 96},
          {u"_xoffsetstart", 0},
          {u"_xoffsetend", 5},
          {u"_yoffsetend", 6},
          {u"_yscaleend", 2},
          {u"_yangleend", 3}}},
        {kAddTransformLetters,
         10,
         {{u"_yangleend", 14}, {u"_coloraddstart", 18}, {u"_colormulmiddle", 32}, {u"_hascolormiddle", 1}}},
        {kAddAlternate, 1, {{u"_period", 4}, {u"fixedValue", 10}, {u"_yoffsetend", 2}, {u"_catstart", 0}}},
        {kAddAlternate, 4, {{u"_period", 7}, {u"_yscalealt", 21}, {u"_yanglealt", 20}, {u"_phase", 23}}},
        // The first record holds nothing: its alpha counts down from the start's 100.
        {kAddAlternate, 0, {{u"_period", 4}, {u"fixedValue", 10}, {u"_alphastart", 0}, {u"_yoffsetstart", 50}}},
        // The direction word plays the five starts backwards.
        {kAddAlternate,
         2,
         {{u"_period", 7},
          {u"_xoffsetstart", 0},
          {u"_xoffsetend", 1},
          {u"_xscaleend", 4},
          {u"_yscaleend", 4},
          {u"_alphastart", 100},
          {u"_alphaend", 95},
          {u"fixedValue", 45},
          {u"_cinclude", 11},
          {u"_catstart", kCascadeHidden},
          {u"_catend", kCascadeFrozen}}},
        // From here on the direction word is read and left alone.
        {kAddAlternate,
         5,
         {{u"_xoffsetstart", 1},
          {u"_xoffsetend", 13},
          {u"_xanglealt", 20},
          {u"_phase", 23},
          {u"_yscalestart", 24},
          {u"_yscaleend", 25},
          {u"_yscalealt", 26},
          {u"_yanglealt", 29},
          {u"_xspacingalt", 2},
          {u"_xspacingstart", 100},
          {u"_catstart", kCascadeHidden},
          {u"_catend", kCascadeFrozen}}},
        {kAddAlternate,
         10,
         {{u"_xspacingalt", 24},
          {u"_coloralt", 26},
          {u"_yspacingstart", 28},
          {u"_coloraddend", 34},
          {u"_colormulmiddle", 44},
          {u"_coloraddmiddle", 45},
          {u"_hasxoffsetmiddle", 1},
          {u"_cinclude", 57}}},
        {kAddSqueeze,
         4,
         {{u"_xspacingend", 2}, {u"_alignment", 3}, {u"_yscaleend", 4}, {u"_alphaend", 94}, {u"fixedValue", 50}}},
        {kAddSnake,
         3,
         {{u"_xspacingstart", 3},
          {u"_xspacingwave", 17},
          {u"_yspacingwave", 0},
          {u"_colorperiod", 28},
          {u"_xoffsetdecay", 180},
          {u"_xoffsetdecayamplitude", 1},
          {u"_xoffsetmiddle", 4.5},
          // Each switch keeps its byte of the word.
          {u"_isfollow", 50},
          {u"_isanimate", 0},
          {u"_isforward", 1}}},
        {kAddWave,
         1,
         {{u"_cycles", 19},
          {u"_xoffset", 6},
          {u"_yoffset", 0},
          {u"_xscale", 107},
          {u"_alpha", 91},
          {u"_xspacing", 100}}},
        {kAddWave, 8, {{u"_cycles", 1}, {u"_xscale", 7}, {u"_isstartstraight", 0}}},
        {kAddRevert, 2, {{u"fixedValue", 10}, {u"_cinclude", 1}}},
        {kAddRevert,
         3,
         {{u"_iscascading", 1},
          {u"_cinclude", 2},
          {u"_cdirection", 3},
          {u"fixed", kFixedOverlap},
          {u"fixedValue", 20},
          {u"_catstart", kCascadeFrozen},
          {u"_catend", kCascadeFrozen}}},
        {kAdd3dSpin,
         3,
         {{u"_xanglestart", 0},
          {u"_yanglestart", -90},
          {u"_yangleend", -85},
          {u"_alphastart", 90},
          {u"_cameraxposend", 15},
          {u"_camerazoomend", 27},
          {u"_cameraytarmiddle", 32}}},
        {kAdd3dSpin, 8, {{u"_xanglestart", 2}, {u"_xangleend", 3}, {u"_xanglemid", 4}}},
        {kAddVortex, 4, {{u"_scalestart", 2}, {u"_alphaend", 97}, {u"_gravitation", 5}, {u"_rotate", 13}}},
        {kAddVortex, 7, {{u"_rotate", 9}, {u"_zrotate", 12}}},
        {kAdd3dWave, 10, {{u"_amplitudez", 3}, {u"_phasex", 10}, {u"_frequencyvertx", 1}, {u"_delayin", 19}}},
        // What a record of before the colour and alpha waves lacks keeps its default.
        {kAdd3dWave,
         11,
         {{u"_amplitudey", 2},
          {u"_phasez", 12},
          {u"_fixbottom", 1},
          {u"_delayin", 20},
          {u"_decayout", 21},
          {u"_amplitudecolor", 0},
          {u"_frequencyhorzy", 1},
          {u"_frequencyradiuscolor", 1},
          {u"_phasecolor", 0},
          {u"_mirrorvert", 0},
          {u"_hasx", 1},
          {u"_hasz", 0},
          {u"_hasalpha", 0}}},
        {kAdd3dWave, 13, {{u"_frequencyvertx", 11}, {u"_frequencyradiusalpha", 25}, {u"_decayout", 43}}},
        // The implosion of a version-3 record shows its letters before their start and hides them after it.
        {kAddExplode,
         3,
         {{u"_xcenter", 1},
          {u"_randomseed", 6},
          {u"_rotate", 8},
          {u"_playdirection", 10},
          {u"_isrotateuniform", 1},
          {u"_cameraisperspective", 1},
          {u"_cameraxposstart", 13},
          {u"_iscascading", 1},
          {u"_cinclude", 38},
          {u"_cdirection", 39},
          {u"fixedValue", 200},
          {u"_catstart", 0},
          {u"_catend", 1},
          {u"_scalestart", 100},
          {u"_scaleend", 120},
          {u"_alphaend", 0}}},
        {kAddExplode,
         4,
         {{u"_rotate", 8}, {u"_playdirection", 10}, {u"_zcenter", -250}, {u"_zspread", 0}, {u"_scaleend", 120}}},
        {kAddExplode,
         5,
         {{u"_rotate", 7},
          {u"_playdirection", 8},
          {u"_scalestart", 35},
          {u"_scaleend", 36},
          {u"_alphastart", 37},
          {u"_alphaend", 38},
          {u"_zcenter", -250},
          {u"_centerrandom", 0},
          {u"_iscenterindividual", 0},
          {u"_zspread", 0}}},
        {kAddExplode,
         8,
         {{u"_xcenter", 1},
          {u"_rotate", 7},
          {u"_zcenter", 9},
          {u"_centerrandom", 10},
          {u"_iscenterindividual", 1},
          {u"_zspread", 0}}},
        {kAddExplode, 9, {{u"_zcenter", 9}, {u"_zspread", 12}}},
        {kAddTypewriter, 1, {{u"blinkPeriod", 2}, {u"cursorCharacter", 5}, {u"showCursorWhileTyping", 1}}},
    };
    for (const auto& test : cases) {
        // A new symbol for each case keeps the effects of earlier cases out of the one under test.
        CEffectObj& effect = Load(AddLetters(), test.kind, test.version);
        for (const auto& [key, value] : test.values)
            EXPECT_DOUBLE_EQ(ValueOf(effect, key), value)
                << test.kind << " version " << test.version << ' ' << key.toString().toStdString();
    }
    // The first number of a version 8 record, 1, selects the x axis, so the expression of the
    // middle angle has to follow its value to _xanglemid and leave nothing under the old key.
    const CEffectObj& spin = Load(AddLetters(), kAdd3dSpin, 8);
    EXPECT_EQ(spin.GetExpression(u"_xanglemid"_qs), u"7");
    EXPECT_EQ(spin.GetExpression(u"_anglemid"_qs), u"");
}

// What an old record implies without holding it is set whatever the effect held before.
TEST_F(OldLetterEffectsTest, ImpliedValuesOfOldRecordsReplaceWhatTheEffectHeld)
{
    const struct {
        int kind;
        int version;
        // Each value here differs from the one expected afterwards, save for the z turn, which has
        // to survive. In the second snake case the overlap is the 54th number of the record: 54 x
        // 100 / 20 = 270.
        Values before;
        Values after;
    } cases[] = {
        // The letters of the first records show before their start when they hide after their end.
        {kAddTransformLetters, 0, {{u"_catstart", 0}, {u"_catend", 0}}, {{u"_catstart", 1}, {u"_cinclude", 1}}},
        {kAddTypewriter, 1, {{u"showCursorWhileTyping", 0}}, {{u"showCursorWhileTyping", 1}}},
        // The first snake record holds nothing: a middle is the mean of the start and the end.
        {kAddSnake,
         0,
         {{u"_hasxoffsetmiddle", 1}, {u"_xoffsetmiddle", 7}},
         {{u"_hasxoffsetmiddle", 0}, {u"_xoffsetmiddle", 0}, {u"_yscalemiddle", 100}}},
        // Its second record hides the letters before their start and shows them after their end, whatever it stored.
        {kAddSnake,
         2,
         {{u"_catstart", kCascadeFrozen}, {u"_catend", kCascadeHidden}},
         {{u"_catstart", kCascadeHidden},
          {u"_catend", kCascadeFrozen},
          {u"fixed", kFixedOverlap},
          {u"fixedValue", 270}}},
        // The fade starts at full alpha.
        {kAddVortex, 4, {{u"_alphastart", 40}}, {{u"_alphastart", 100}, {u"_alphaend", 97}}},
        // Turning away (direction 4, not 1) fades in: the end is at full alpha; these records play forwards.
        {kAdd3dSpin,
         3,
         {{u"_alphaend", 40}, {u"_playdirection", 1}},
         {{u"_alphastart", 90}, {u"_alphaend", 100}, {u"_playdirection", 0}}},
        // A z turn is kept; the axis the record does not use is cleared.
        {kAdd3dSpin, 8, {{u"_zangleend", 33}, {u"_yangleend", 5}}, {{u"_zangleend", 33}, {u"_yangleend", 0}}},
    };
    for (const auto& test : cases) {
        CEffectObj& effect = Load(AddLetters(), test.kind, test.version, 20, test.before);
        for (const auto& [key, value] : test.after)
            EXPECT_DOUBLE_EQ(ValueOf(effect, key), value)
                << test.kind << " version " << test.version << ' ' << key.toString().toStdString();
    }
}

// The snake's periods are still frames after Serialize and turn into per cent in OnDocumentLoaded,
// unlike its decays, which loading converts at once: in version 3 the stored decay 36 already
// reads as 180.
TEST_F(OldLetterEffectsTest, SnakePeriodsBecomePercentOnceTheMovieIsLoaded)
{
    CEffectObj& snake = Load(AddLetters(), kAddSnake, 1);
    const double frames = ValueOf(snake, u"_xoffsetperiod");
    Scene().OnDocumentLoaded();
    // The second call shows that the conversion runs once. At 20 frames the factor is 100 / 20 =
    // 5; converting again would give 25 times the frames.
    Scene().OnDocumentLoaded();
    EXPECT_EQ(ValueOf(snake, u"_xoffsetperiod"), frames * 5);
}

// Old records moved a snake along only one axis more slowly; its spacing makes up for that, but the middles that it
// works out are those of the values as they were stored.
TEST_F(OldLetterEffectsTest, AnOldSnakeTakesItsMiddlesBeforeItsSpacingIsCorrected)
{
    // The record is written out by hand in the order that SnakeGroups gives for version 7; a
    // change there has to be made here as well.
    CArchive out;
    CTextEffectObj base;
    base.SetDurationRaw(20);
    base.Serialize(out);
    out.WriteByte(7);
    // The x offset runs from -30 to 30 and the y offset from -10 to 10, so the travel is 60 + 20 =
    // 80. The third entry, the horizontal spacing, goes from 100 to 200, so that its mean differs
    // from both ends.
    const PerQuantity<double> starts = {-30, -10, 100, 100, 100, 100, 0, 0, 100, 0};
    const PerQuantity<double> ends = {30, 10, 200, 100, 100, 100, 0, 0, 100, 0};
    for (const auto* stage : {&starts, &ends}) {
        for (const double value : *stage)
            out.WriteDouble(value);
        // The single int that follows the ten doubles of each stage.
        out.WriteInt(0);
    }
    // Only the x offset waves; the others stay fixed, which makes this a snake along one axis and
    // brings in the correction of its spacing.
    for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity)
        out.WriteInt(quantity == kLetterXOffset ? kSnakeSine : kSnakeFixed);
    // Three runs of ten doubles, one run per value: 1 for all quantities, then 0 twice.
    for (const double value : {1.0, 0.0, 0.0})
        for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity)
            out.WriteDouble(value);
    for (int quantity = 0; quantity < kLetterQuantityCount; ++quantity)
        out.WriteInt(kFlowToMiddle);
    // Two separate fields: the first is in all snake versions from 1 on, the second only from
    // version 7.
    out << 1 << 1;
    for (int flag = 0; flag < 2 * kLetterQuantityCount; ++flag)
        out.WriteInt(0);
    int number = 0;
    // The cascade block closes the record: its version byte, then six ints and a double counting
    // from 1 to 7.
    WriteCounting(out, "K", number);
    CEffectObj& snake = Append(AddLetters(), kAddSnake);
    CArchive in(out.Data());
    snake.Serialize(in);
    EXPECT_TRUE(in.AtEnd());

    // 60 of the 80 pixels of travel lie along x.
    EXPECT_DOUBLE_EQ(ValueOf(snake, u"_xspacingstart"), 75);
    // The factor is 60 / 80 = 0.75, so 100 becomes 75 and 200 becomes 150, on both axes.
    EXPECT_DOUBLE_EQ(ValueOf(snake, u"_xspacingend"), 150);
    EXPECT_DOUBLE_EQ(ValueOf(snake, u"_yspacingend"), 75);
    // The mean of the stored 100 and 200. Taken after the correction it would be (75 + 150) / 2 =
    // 112.5, and the vertical middle below would be 75 instead of 100.
    EXPECT_DOUBLE_EQ(ValueOf(snake, u"_xspacingmiddle"), 150);
    EXPECT_DOUBLE_EQ(ValueOf(snake, u"_yspacingmiddle"), 100);
}

// Checks both halves of the conversion: Serialize reads the old wave, and UpgradeFromOldScene then
// changes the timeline of the symbol that holds it.
TEST_F(OldLetterEffectsTest, AnOldWaveIsShortenedBetweenTwoPlaceEffects)
{
    CSymbolObj& box = AddCentredBox();
    CArchive out;
    CTextEffectObj base;
    // 45 is deliberately no multiple of the period of 10 frames written below, so the wave cannot
    // fill the whole span with full cycles.
    base.SetDurationRaw(45);
    base.Serialize(out);
    out.WriteByte(2);
    // The types of the literals matter, as they pick how each field is written. They follow the
    // version 2 layout of kAddWave: int, double, int; int and two doubles; three doubles; one int.
    out << 10 << 300.0 << 0 << 1 << 0.0 << -20.0 << 0.0 << 0.0 << 0.0 << 0;
    CEffectObj& wave = Append(box, kAddWave);
    CArchive in(out.Data());
    wave.Serialize(in);
    // Called once the effect is in its symbol and has been read, because the new effects are added
    // to that symbol around it.
    wave.UpgradeFromOldScene();

    std::vector<std::array<int, 3>> timeline;
    for (const CEffectObj* effect : box.Effects())
        timeline.push_back({effect->PlacesTarget(), effect->GetStartFrame(), effect->GetDuration()});
    // Each entry is whether the effect places its target, its start frame and its duration. Four
    // full cycles of 10 frames leave the wave 40 frames from frame 1, and the place effects take
    // frame 0 and frame 44, the last of the 45.
    EXPECT_EQ(timeline, (std::vector<std::array<int, 3>>{{true, 0, 1}, {false, 1, 40}, {true, 44, 1}}));
    EXPECT_EQ(ValueOf(wave, u"_cycles"), 4);
    // The first frame belongs to the leading place effect, so the box shows there undistorted by
    // the wave.
    EXPECT_EQ(InkOf(Play().front()), QRect(100, 50, 40, 20));
}

} // namespace
} // namespace zanvo
