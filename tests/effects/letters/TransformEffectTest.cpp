/*
 * Checks how the letter scale effect stores its transform, computes the course of a letter,
 * decides whether its object is seen at the end and publishes script parameters. The stored form
 * is three groups in the order start, end and middle, followed by the cascade block, and the size
 * checks rest on that order. Each test builds its own effects, so the tests can run in any order.
 */
#include "effects/ParameterTable.h"
#include "effects/letters/EffectScaleLetter.h"
#include "platform/Archive.h"
#include "script/objects/ZSObjectWithExpressions.h"

#include <gtest/gtest.h>

namespace zanvo {
namespace {

// The hooks and the record parts of the effect, as the cascade and the derived kinds reach them.
struct OpenTransform : CEffectScaleLetter {
    using CEffectScaleLetter::MakeCourse;
    using CEffectScaleLetter::ReadSettings;
    using CEffectScaleLetter::SerializeTransform;
    using CEffectScaleLetter::WriteSettings;

    LetterTransform& Transform() { return m_transform; }
    AnimatedValue& Row(int quantity) { return m_transform.rows[quantity]; }
};

// A group that differs from neutral takes 85 bytes: a presence byte, ten rows of 8 bytes and a
// 4-byte tint colour. A neutral group is the presence byte alone.
constexpr int kGroupSize = 1 + 10 * 8 + 4;
constexpr int kCascadeBlockSize = 1 + 6 * 4 + 8;

QByteArray WrittenSettings(OpenTransform& effect)
{
    CArchive out;
    effect.WriteSettings(out);
    return out.Data();
}

// A missing key gives NAN, which equals nothing, so a comparison with it fails instead of passing
// on a default.
double ValueOf(CEffectObj& effect, QStringView key)
{
    const ParameterTable table = ParameterTable::Of(effect);
    return table.Find(key) ? table.Find(key)->Get() : NAN;
}

TEST(TransformEffectTest, ANewEffectShrinksItsLettersAndStoresOnlyItsStart)
{
    OpenTransform effect;
    EXPECT_EQ(effect.GetDuration(), 20);
    EXPECT_EQ(effect.GetCascade().atStart, kCascadeHidden);
    EXPECT_EQ(effect.GetCascade().atEnd, kCascadeFrozen);
    EXPECT_EQ(effect.Row(kLetterXScale).start, 200);
    EXPECT_EQ(effect.Row(kLetterYScale).start, 200);

    const QByteArray bytes = WrittenSettings(effect);
    // 85 + 1 + 1 + 33 makes 120 bytes. A wrong size stops the test before the indexes below are
    // used.
    ASSERT_EQ(bytes.size(), kGroupSize + 1 + 1 + kCascadeBlockSize);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[kGroupSize], 0) << "the end group";
    EXPECT_EQ(bytes[kGroupSize + 1], 0) << "the middle group";
}

TEST(TransformEffectTest, AGroupWithinRoundingOfNeutralIsOneByteAndReloadsNeutral)
{
    OpenTransform effect;
    effect.Row(kLetterXScale).start = 100 + 1e-11;
    // The scale of 200 from construction would keep the start group, so Y has to be neutral too.
    effect.Row(kLetterYScale).start = 100;
    effect.Row(kLetterAlpha).end = 100 - 1e-11;
    const QByteArray neutral = WrittenSettings(effect);
    ASSERT_EQ(neutral.size(), 3 + kCascadeBlockSize);

    OpenTransform loaded;
    // Values off neutral go in first, so the comparison proves that reading an absent group resets
    // its rows and colour rather than leaving them as they were.
    loaded.Row(kLetterXOffset).end = 7;
    loaded.Transform().tintMiddle = 0x123456;
    CArchive in(neutral);
    loaded.ReadSettings(in, 11);
    EXPECT_EQ(loaded.Transform(), LetterTransform());

    // A tint colour alone keeps its group.
    effect.Transform().tintEnd = 1;
    EXPECT_EQ(WrittenSettings(effect).size(), 2 + kGroupSize + kCascadeBlockSize);
}

TEST(TransformEffectTest, MiddlesTravelOnlyWithTheirFlags)
{
    OpenTransform effect;
    // The middle of 80 is not the mean of 50 and 70, so a middle recomputed from the ends would be
    // noticed.
    effect.Row(kLetterYSpacing) = {.start = 50, .middle = 80, .end = 70, .hasMiddle = true};
    effect.Row(kLetterXAngle).middle = 33;
    effect.Row(kLetterTint) = {.start = 10, .middle = 20, .end = 30, .hasMiddle = true};
    effect.Transform().tintMiddle = 0x00FF00;
    CArchive out;
    effect.SerializeTransform(out);

    OpenTransform loaded;
    CArchive in(out.Data());
    loaded.SerializeTransform(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(loaded.Row(kLetterYSpacing), effect.Row(kLetterYSpacing));
    EXPECT_EQ(loaded.Row(kLetterTint), effect.Row(kLetterTint));
    EXPECT_EQ(loaded.Transform().tintMiddle, 0x00FF00u);
    // Without its flag the middle is not stored and reloads neutral.
    EXPECT_EQ(loaded.Row(kLetterXAngle).middle, 0);
}

TEST(TransformEffectTest, ABodyOfANewerVersionInsideAnotherRecordIsReadAsTheNewest)
{
    OpenTransform effect;
    effect.Row(kLetterXOffset).end = 12;
    CArchive out;
    // SerializeTransform expects a version byte before the settings, so the test writes 12 by hand
    // and lets WriteSettings add a body in the current layout.
    out.WriteByte(12);
    effect.WriteSettings(out);

    OpenTransform loaded;
    CArchive in(out.Data());
    EXPECT_NO_THROW(loaded.SerializeTransform(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(loaded.Row(kLetterXOffset).end, 12);
}

TEST(TransformEffectTest, GivesEachLetterItsStartMiddleAndEnd)
{
    const LetterState state{.position = {1000, 200}, .angles = {0, 90}, .scale = {1, 1}};
    // A start scale of 200 percent gives 2 and an end of 100 gives 1, so the middle without a flag
    // is their mean, 1.5. An alpha of 100 becomes 256.
    const LetterCourse defaults = OpenTransform::MakeCourse(OpenTransform().Transform(), state);
    EXPECT_EQ(defaults.position.start, CDoublePoint(1000, 200));
    EXPECT_EQ(defaults.position.end, CDoublePoint(1000, 200));
    EXPECT_EQ(defaults.scale.start, CDoublePoint(2, 2));
    EXPECT_EQ(defaults.scale.middle, CDoublePoint(1.5, 1.5));
    EXPECT_EQ(defaults.scale.end, CDoublePoint(1, 1));
    EXPECT_EQ(defaults.angles.middle, CDoublePoint(0, 90));
    EXPECT_EQ(defaults.alpha.middle, 256);
    EXPECT_EQ(defaults.tintAmount.end, 0);

    LetterTransform transform;
    // The 99 must be ignored: without the flag the middle is the mean of 10 and 30.
    transform.rows[kLetterXOffset] = {.start = 10, .middle = 99, .end = 30};
    // Spacing is a percentage of the letter's coordinate, so 50 turns 1000 into 500. This one flag
    // gives the whole X axis a middle.
    transform.rows[kLetterXSpacing] = {.start = 100, .middle = 50, .end = 100, .hasMiddle = true};
    transform.rows[kLetterAlpha].end = 50;
    transform.rows[kLetterTint] = {.start = 0, .middle = 0, .end = 100};
    transform.tintStart = 0x0000FF;
    // Its middle channel tests the rounding: (0 + 1) / 2 gives 0, while 0 and 255 give 127, or 7F.
    transform.tintEnd = 0xFF0100;
    const LetterCourse course = OpenTransform::MakeCourse(transform, state);
    // The middle spacing takes the offset of its axis through the mean of its start and its end.
    EXPECT_TRUE(course.position.hasMiddleX);
    EXPECT_FALSE(course.position.hasMiddleY);
    EXPECT_EQ(course.position.start.x, 1000 + 20 * 10);
    EXPECT_EQ(course.position.middle.x, 500 + 20 * 20);
    EXPECT_EQ(course.position.end.x, 1000 + 20 * 30);
    EXPECT_EQ(course.alpha.end, 128);
    EXPECT_EQ(course.tintAmount.middle, 0.5);
    // Each channel of the middle colour is the mean of its ends, rounded down.
    EXPECT_EQ(course.tintColor.middle, 0x7F007Fu);
    EXPECT_FALSE(course.tintColor.hasMiddle);
}

TEST(TransformEffectTest, StaysVisibleUnlessItsLettersEndUnseen)
{
    // For letters that cascade one by one, atEnd decides first: hidden gives false, continuing and
    // repeating give true, and frozen looks at the end state. Without a cascade, or with the whole
    // object moving as one, the end state decides alone. That state is unseen once alpha or either
    // scale is zero within rounding.
    const struct {
        bool cascading;
        bool wholeObject;
        int atEnd;
        double endAlpha;
        double endXScale;
        double endYScale;
        bool visible;
    } cases[] = {
        {true, false, kCascadeFrozen, 100, 100, 100, true},
        {true, false, kCascadeFrozen, 0, 100, 100, false},
        {true, false, kCascadeFrozen, 100, 0, 100, false},
        {true, false, kCascadeFrozen, 100, 100, 1e-11, false},
        // Letters that go on after their end do not rest in the end state.
        {true, false, kCascadeContinues, 0, 0, 0, true},
        {true, false, kCascadeRepeats, 0, 100, 100, true},
        {true, false, kCascadeHidden, 100, 100, 100, false},
        {false, false, kCascadeContinues, 0, 100, 100, false},
        {true, true, kCascadeContinues, 0, 100, 100, false},
        {false, false, kCascadeHidden, 100, 100, 100, true},
    };
    for (const auto& test : cases) {
        OpenTransform effect;
        effect.EditCascade().cascading = test.cascading;
        effect.EditCascade().wholeObject = test.wholeObject;
        effect.EditCascade().atEnd = test.atEnd;
        effect.Row(kLetterAlpha).end = test.endAlpha;
        effect.Row(kLetterXScale).end = test.endXScale;
        effect.Row(kLetterYScale).end = test.endYScale;
        EXPECT_EQ(effect.IsVisibleAtEnd(), test.visible)
            << test.cascading << test.wholeObject << ' ' << test.atEnd << ' ' << test.endAlpha << ' ' << test.endXScale
            << ' ' << test.endYScale;
    }
}

TEST(TransformEffectTest, PublishesItsStartsEndsMiddlesAndFlagsAfterTheCascade)
{
    QStringList expected;
    const QString stems = u"xoffset yoffset xspacing yspacing xscale yscale xangle yangle alpha"_qs;
    for (const QString& stage : {u"start"_qs, u"end"_qs, u"middle"_qs}) {
        for (const QString& stem : stems.split(u' '))
            expected.append(u'_' + stem + stage);
        expected << u"_colormul"_qs + stage << u"_coloradd"_qs + stage;
    }
    for (const QString& stem : (stems + u" color"_qs).split(u' '))
        expected.append(u"_has"_qs + stem + u"middle"_qs);
    // Three stages of 9 rows and 2 colours make 33 keys, and ten flags bring them to 43.
    ASSERT_EQ(expected.size(), 43);

    OpenTransform effect;
    QStringList keys;
    for (const EffectParameter& parameter : ParameterTable::Of(effect))
        keys.append(parameter.key);
    ASSERT_GE(keys.size(), expected.size());
    // Only the tail is compared, so keys published ahead of the transform may change freely.
    EXPECT_EQ(keys.mid(keys.size() - expected.size()), expected);
    EXPECT_TRUE(keys.indexOf(u"_catend"_qs) < keys.size() - expected.size());
}

TEST(TransformEffectTest, AKeyWithAnExpressionIsReadBackAndNotOverwritten)
{
    OpenTransform effect;
    // Colour values are whole: 1.9 is cut to 1, not rounded to 2. The flag expression below yields
    // 2.5 and is read back as 1.
    effect.GetExpressions().SetExpression(u"_coloraddend"_qs, u"1.9"_qs);
    effect.GetExpressions().SetExpression(u"_xoffsetend"_qs, u"_xoffsetstart + 4"_qs);
    effect.GetExpressions().SetExpression(u"_hasalphamiddle"_qs, u"0.5 + 2"_qs);
    // A value that is no number would carry into every matrix of the letters.
    effect.GetExpressions().SetExpression(u"_yoffsetend"_qs, u"1/0"_qs);
    effect.Row(kLetterXOffset).start = 3;
    // The 9 is there to be replaced: a check against 0 would prove nothing on an untouched field.
    effect.Row(kLetterYOffset).end = 9;
    effect.EvaluateExpressions();
    EXPECT_EQ(ValueOf(effect, u"_yoffsetend"), 0);
    EXPECT_EQ(ValueOf(effect, u"_coloraddend"), 1);
    EXPECT_EQ(ValueOf(effect, u"_xoffsetend"), 7);
    EXPECT_EQ(ValueOf(effect, u"_hasalphamiddle"), 1);
    EXPECT_EQ(effect.GetExpression(u"_xoffsetend"_qs), u"_xoffsetstart + 4");
    // Publishing again keeps the expression in place of the stored value.
    effect.Row(kLetterXOffset).end = 100;
    // The field now holds 100, while the script side must still answer 3 + 4 = 7.
    effect.PublishScriptProperties();
    EXPECT_EQ(effect.GetExpressions().Get(u"_xoffsetend"_qs).ToNumber(), 7);
}

} // namespace
} // namespace zanvo
