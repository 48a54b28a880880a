/*
 * Pins how a script value converts, compares, negates and is stored. Conversions depend on the
 * semantics in force: a ScriptSemanticsScope built with false puts the rest of its block under
 * version 4 rules, and checks outside one expect the newer rules. Values are also read repeatedly,
 * copied and reassigned, so that a conversion kept inside one cannot show where it no longer
 * applies. The storage tests pass values through a CArchive in both directions.
 */
#include "script/objects/ZSObject.h"
#include "support/TestSupport.h"

#include <cmath>

namespace zanvo {
namespace {

QByteArray StoredValue(const CZSValue& value)
{
    CArchive archive;
    value.Serialize(archive);
    return archive.Data();
}

// An exception from Deserialize passes through to the caller, which the tests of bad bytes rely
// on. Bytes left over after the value are not checked.
CZSValue LoadedValue(const QByteArray& bytes)
{
    CArchive archive(bytes);
    CZSValue value;
    value.Deserialize(archive);
    return value;
}

TEST(ScriptValue, ReadsTextsStrictlyOrLeniently)
{
    // Strict reading allows leading blanks but turns trailing ones, or any other tail, into NaN.
    // Lenient reading stops at the first character that does not fit, so "12abc" is 12 and "0x10"
    // is 0. The empty text is 0 under both rules, a lone blank only under the lenient one.
    const struct {
        const char16_t* text;
        double strict;
        double lenient;
    } cases[] = {{u"12", 12, 12},   {u" 12", 12, 12}, {u"12 ", NAN, 12}, {u"12abc", NAN, 12},
                 {u"0x10", NAN, 0}, {u"", 0, 0},      {u" ", NAN, 0},    {u"-1.5e2", -150, -150}};
    for (const auto& [text, strict, lenient] : cases) {
        // NaN is unequal to itself, so a plain comparison would fail the strict NaN rows.
        EXPECT_THAT(CZSValue(text).ToNumber(), testing::NanSensitiveDoubleEq(strict));
        // Lasts to the end of the iteration, so it must come after the strict check.
        const ScriptSemanticsScope version4(false);
        EXPECT_EQ(CZSValue(text).ToNumber(), lenient);
    }
}

TEST(ScriptValue, OrdersTextsAsTextsIntegersAsIntegersAndTheRestAsNumbers)
{
    const struct {
        CZSValue left;
        CZSValue right;
        bool less;
    } cases[] = {
        {u"10", u"9", true},         // both texts: by their characters
        {u"B", u"a", true},          // ordinal, so capitals come first
        {CZSValue(u"10"), 9, false}, // a text and a number: as numbers
        {2, 10, true},               // integers
        {2.5, 3, true},              // a number and an integer
        {false, true, true},         // booleans as 0 and 1
        {u"abc", 1, false},          // not a number: no order either way
        {1, u"abc", false},
    };
    for (const auto& [left, right, less] : cases) {
        SCOPED_TRACE((left.ToString() + QStringLiteral(" < ") + right.ToString()).toStdString());
        EXPECT_EQ(left.IsLess(right), less);
    }
}

TEST(ScriptValue, BooleansPrintAsDigitsForVersion4)
{
    {
        // The inner block ends the scope, which puts the check after it back under the newer
        // rules.
        const ScriptSemanticsScope version4(false);
        EXPECT_EQ(CZSValue(true).ToString(), "1");
    }
    EXPECT_EQ(CZSValue(true).ToString(), "true");
}

TEST(ScriptValue, ReadingDoesNotChangeTheValue)
{
    const CZSValue value = -2.7;
    // Cuts toward zero: -2.7 gives -2, where rounding down would give -3.
    EXPECT_EQ(value.ToInt(), -2);
    EXPECT_TRUE(value.ToBool());
    EXPECT_EQ(value.ToObject(), nullptr);
    // Read after the narrowing conversions, so that one which stored its result in the value would
    // show up here as -2.
    EXPECT_EQ(value.ToNumber(), -2.7);
    EXPECT_EQ(value.ToString(), "-2.7");
}

TEST(ScriptValue, KeptConversionsReadAsFreshOnes)
{
    // A text read by one rule keeps that reading apart from the other's.
    const CZSValue text = u"12abc";
    // The second round meets whatever the first one kept. ToInt gives 12 even though the strict
    // number is NaN.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(std::isnan(text.ToNumber(true)));
        EXPECT_EQ(text.ToNumber(false), 12);
        EXPECT_EQ(text.ToInt(), 12);
        EXPECT_TRUE(text.ToBool());
    }
    // A boolean's text follows the version even after it was read once.
    const CZSValue boolean = true;
    EXPECT_EQ(boolean.ToString(), "true");
    {
        const ScriptSemanticsScope version4(false);
        EXPECT_EQ(boolean.ToString(), "1");
    }
    // A copy keeps the text, and an assignment replaces it.
    CZSValue number = 2.0 / 3;
    // Makes the value keep its text, which has 15 significant digits: two thirds end in a rounded
    // 7.
    EXPECT_TRUE(number.PrepareString());
    EXPECT_EQ(number.ToString(), "0.666666666666667");
    const CZSValue copy = number;
    number = 5;
    EXPECT_EQ(copy.ToString(), "0.666666666666667");
    EXPECT_EQ(number.ToString(), "5");
    number = u"7";
    EXPECT_EQ(number.ToInt(), 7);
    EXPECT_EQ(number.ToNumber(), 7);
}

TEST(ScriptValue, ExactFormsExistOnlyWhereNothingIsLost)
{
    EXPECT_EQ(CZSValue(3.0).TryMakeInt(), 3);
    EXPECT_EQ(CZSValue(true).TryMakeInt(), 1);
    // None of these has an exact integer: a fraction, a number beyond 2147483647, NaN, a text even
    // when it spells one, and undefined.
    for (const CZSValue& value : {CZSValue(2.5), CZSValue(3e9), CZSValue(double{NAN}), CZSValue(u"3"), CZSValue()})
        EXPECT_FALSE(value.TryMakeInt());
    // Equality tells the kinds apart, so an integer and a double of the same amount differ.
    EXPECT_FALSE(CZSValue(1) == CZSValue(1.0));
    EXPECT_FALSE(CZSValue(u"0.5").ToBool());
}

TEST(ScriptValue, NegatesExactFormsAndOtherwiseOnlyTheEmptyTextUndefinedAndNull)
{
    // The exact form is what TryMakeBool gives: booleans and numbers equal to 0 or 1 have one,
    // -0.0 included, and it decides the negation. Without one, only the empty text, undefined and
    // null negate to true, so 2, NaN and even the text "0" negate to false.
    const struct {
        CZSValue value;
        std::optional<bool> exact;
        bool negated;
    } cases[] = {
        {true, true, false},
        {0, false, true},
        {1.0, true, false},
        {2, std::nullopt, false},
        {0.5, std::nullopt, false},
        {-0.0, false, true},
        {NAN, std::nullopt, false},
        {u"1", std::nullopt, false},
        {u"0", std::nullopt, false},
        {u"abc", std::nullopt, false},
        {u"", std::nullopt, true},
        {{}, std::nullopt, true},
        {CZSValue::Null, std::nullopt, true},
        {MakeScriptObject<CZSObject>(), std::nullopt, false},
    };
    for (const auto& [value, exact, negated] : cases) {
        SCOPED_TRACE(value.ToString().toStdString());
        EXPECT_EQ(value.TryMakeBool(), exact);
        const CZSValue result = value.LogicalNot();
        EXPECT_TRUE(result.IsBoolean());
        EXPECT_EQ(result.ToBool(), negated);
    }
}

TEST(ScriptValue, StoresEachKind)
{
    // A record is a tag byte followed by its payload, low byte first: the integer 7 is 04 and then
    // 07 00 00 00.
    const std::pair<CZSValue, const char*> cases[] = {
        {7, "04 07000000"}, {true, "08 01"}, {0.5, "02 000000000000e03f"}, {CZSValue::Null, "10 00"}};
    for (const auto& [value, bytes] : cases) {
        EXPECT_EQ(StoredValue(value), Hex(bytes));
        EXPECT_TRUE(LoadedValue(Hex(bytes)) == value);
    }
    EXPECT_TRUE(LoadedValue(StoredValue({})).IsUndefined());
    // Bytes that hold no readable value raise an exception instead of loading as undefined.
    EXPECT_THROW(LoadedValue(Hex("03")), CArchiveException);
}

TEST(ScriptValue, StoresOneLevelOfAnObject)
{
    const auto object = MakeScriptObject<CZSObject>();
    object->SetProperty("name", u"Ada");
    object->SetProperty("inner", MakeScriptObject<CZSObject>());
    const QByteArray bytes = StoredValue(object);

    const CZSValue loaded = LoadedValue(bytes);
    EXPECT_EQ(loaded.Get("name").ToString(), "Ada");
    // Storing stops at the first level: the inner object comes back as a null object, while the
    // text beside it survives.
    EXPECT_TRUE(loaded.Get("inner").IsNullObject());
    ExpectEveryCutFails(bytes, [](CArchive& archive) { CZSValue().Deserialize(archive); });
    // Very long repetitive input must end in the archive's exception, not in a loaded value or an
    // exhausted stack.
    EXPECT_THROW(LoadedValue(Hex("10 01 01000000 00").repeated(100'000)), CArchiveException);
}

} // namespace
} // namespace zanvo
