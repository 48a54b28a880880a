/*
 * Covers the text side of the platform: string resources and their formatting, language libraries,
 * code pages, text files and number conversion. Resource texts come from a loaded library or from
 * the texts declared in the code, and the language tests load one before they read. The number
 * tests are tables of input and expected result. They pin down edge cases that simpler conversions
 * get wrong.
 */
#include "platform/CodePage.h"
#include "platform/LanguageLibrary.h"
#include "platform/NumberText.h"
#include "platform/Product.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "support/TestSupport.h"

#include <cmath>
#include <limits>

namespace zanvo {
namespace {

// The first text is found in a library by its number, 65001. The second has the number 0 and is
// found by its English text, "Width".
ZANVO_TEXT(IDS_TEST_NUMBERED, 65001, "Copy of %1", "%1 的副本");
ZANVO_TEXT(IDS_TEST_PLAIN, 0, "Width");

// By default the library carries the program's own version, without which it would be refused.
void MakeLibrary(const QString& name, const QString& text, const QString& version = GetProgramProductVersion())
{
    MakeTestFile(name, QString(R"({"ProductVersion": "%1", "strings": {"65001": "%2", "Width": "Breite"}})")
                           .arg(version, text)
                           .toUtf8());
}

TEST(StringTable, Inserts)
{
    // Inserts go by number, not by position, and an inserted text is not searched again, so its
    // "%2" stays.
    EXPECT_EQ(FormatText(u"Copy %2!d! of %1", "a%2", 3), "Copy 3 of a%2");
    // A precision cuts the text to 12 characters, and a negative width pads on the right.
    EXPECT_EQ(FormatText(u"[%1!12.12s!|%2!-4s!]", "abcdefghijklmnop", "x"), "[abcdefghijkl|x   ]");
    EXPECT_EQ(FormatText(u"%1!6u! %2!u! %3!04x!", 42, -1, 255), "    42 4294967295 00ff");
    // A lone percent sign and an insert without an argument stay as they are, and a resource as
    // argument inserts its text.
    EXPECT_EQ(FormatText(u"%1%% of %2, 5% off %3!", 50, IDS_TEST_PLAIN), "50% of Width, 5% off %3!");
    // Without numbers the formats take the arguments in order, as printf does.
    EXPECT_EQ(FormatText(u"%d:%02d %s %.2f%% %3d", 1, 5, "s", 0.5, 7), "1:05 s 0.50%   7");
    // Text given to a number format is inserted as text. "!n!" is not taken as a format, so it
    // follows the inserted 1 unchanged.
    EXPECT_EQ(FormatText(u"%1!d! %2!n!", "text", 1), "text 1!n!");
}

TEST(StringTable, LanguagePicksOneText)
{
    EXPECT_EQ(LoadResString(65001), "Copy of %1");
    EXPECT_EQ(LoadResString(65002), "");
    // False only means that no library was loaded; the built-in Chinese text is used all the same.
    // A text without one stays English.
    EXPECT_FALSE(LoadLanguageResources(QLocale("zh_CN"), TestPath()));
    EXPECT_EQ(IDS_TEST_NUMBERED("a"), "a 的副本");
    EXPECT_EQ(IDS_TEST_PLAIN(), "Width");
}

TEST(LanguageLibrary, FixedNameComesBeforeTheLanguagesName)
{
    // English needs no library, so this one is passed over even though it exists.
    MakeLibrary("ZanvoStudio2ENU.json", "never");
    MakeLibrary("ZanvoStudio2DEU.json", "Kopie");
    EXPECT_FALSE(LoadLanguageResources(QLocale("en_US"), TestPath()));
    EXPECT_TRUE(LoadLanguageResources(QLocale("de_DE"), TestPath()));
    EXPECT_EQ(LoadResString(65001), "Kopie");
    EXPECT_EQ(IDS_TEST_PLAIN(), "Breite");

    // The fixed name wins although the German library is still in the folder.
    MakeLibrary("zanvostudio2res.json", "fixed");
    EXPECT_TRUE(LoadLanguageResources(QLocale("de_DE"), TestPath()));
    EXPECT_EQ(IDS_TEST_NUMBERED(), "fixed");
    EXPECT_TRUE(Recorded().messages.empty());
}

TEST(LanguageLibrary, AnotherBuildIsRefusedWithAMessage)
{
    MakeLibrary("zanvostudio2res.json", "old", "0.9");
    EXPECT_FALSE(LoadLanguageResources(QLocale::c(), TestPath()));
    // The refusal names the version found in the library, and the built-in texts stay in use.
    EXPECT_TRUE(Recorded().LastText().endsWith("DLL Build Date: 0.9"));
    EXPECT_EQ(IDS_TEST_PLAIN(), "Width");
}

TEST(CodePage, DefaultPageKeepsEveryByte)
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all += char(byte);
    EXPECT_EQ(WideToAnsi(AnsiToWide(all)), all);
    // The euro sign has the byte 0x80 here, and a character outside the page becomes a question
    // mark.
    EXPECT_EQ(WideToAnsi(u"€中"), "\x80?");
    EXPECT_FALSE(IsAnsiText(u"中"));
    // A page number that makes no sense leaves the default page in force.
    kAnsiCodePage.Set(-5);
    EXPECT_EQ(AnsiCharToWide(0x80), u'€');
}

TEST(CodePage, DoubleBytePages)
{
    kAnsiCodePage.Set(932);
    // The second byte of this character is 5C, the code of a backslash, so bytes cannot be
    // examined one at a time. The half-width letter takes a single byte.
    EXPECT_EQ(WideToAnsi(u"a表ｱ"), Hex("61 955c b1"));
    // The final 95 is a lead byte with nothing after it and is read as a question mark.
    EXPECT_EQ(AnsiToWide(Hex("61 955c b1 95")), "a表ｱ?");
    EXPECT_TRUE(IsAnsiLeadByte(0x95) && !IsAnsiLeadByte(0xB1));
    kAnsiCodePage.Set(936);
    // The lead byte lies in the high half of the result, D6 above D0.
    EXPECT_EQ(WideCharToAnsi(u'中'), 0xD6D0u);
    EXPECT_EQ(AnsiCharToWide(0xD6D0), u'中');
}

TEST(TextFile, EncodingsAndLineEnds)
{
    // Three inputs have a byte order mark. Of the two without, c3 a9 is valid UTF-8, while a lone
    // e9 is not and is read through the code page.
    for (const char* bytes : {"efbbbf c3a9", "fffe e900", "feff 00e9", "e9", "c3a9"})
        EXPECT_EQ(DecodeTextFile(Hex(bytes)), "é") << bytes;

    CStdioFileEx file;
    EXPECT_FALSE(file.Open(TestPath("missing")));
    // A pair of carriage return and line feed ends one line, a lone carriage return does too, and
    // the last line feed adds no empty line.
    ASSERT_TRUE(file.Open(MakeTestFile("lines", "a\r\nb\r\rc\nd\n")));
    QStringList lines;
    for (QString line; file.ReadString(line);)
        lines.append(line);
    EXPECT_EQ(lines.join('|'), "a|b||c|d");
}

TEST(NumberText, Printing)
{
    using Limits = std::numeric_limits<double>;
    // Fifteen significant digits are kept, which turns 0.1 + 0.2 into 0.3 and 99.99999999999999
    // into 100. Exponents appear from 1e15 upwards and at 1e-6 and below, and minus zero loses its
    // sign.
    const std::pair<double, const char*> cases[] = {{-0.0, "0"},
                                                    {100, "100"},
                                                    {-3.25, "-3.25"},
                                                    {0.1 + 0.2, "0.3"},
                                                    {2.0 / 3, "0.666666666666667"},
                                                    {0.001, "0.001"},
                                                    {1e-5, "0.00001"},
                                                    {0.00001234, "0.00001234"},
                                                    {1e-6, "1e-6"},
                                                    {1.5e-7, "1.5e-7"},
                                                    {99.99999999999999, "100"},
                                                    {1e15, "1e15"},
                                                    {1e23, "1e23"},
                                                    {123456789012345680.0, "1.23456789012346e17"},
                                                    {Limits::quiet_NaN(), "NaN"},
                                                    {-Limits::infinity(), "-Infinity"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(DoubleToString(value), text);
    EXPECT_THAT(DoubleToString(Limits::max()).toStdString(), testing::MatchesRegex("1.797693134862[0-9]*e308"));
    EXPECT_THAT(DoubleToString(Limits::denorm_min()).toStdString(), testing::MatchesRegex("4.94065645841[0-9]*e-324"));
}

TEST(NumberText, LeadingNumbers)
{
    // The length counts leading blanks, so " \t-12.5e1x" gives 9, and an exponent without digits
    // is not taken: "3.e" gives 2. Integers stop at the point and wrap at 32 bits, which makes
    // 4294967297 a 1.
    const struct {
        QStringView text;
        int integer;
        double real;
        qsizetype length;
    } cases[] = {{u" \t-12.5e1x", -12, -125, 9},
                 {u"+.5", 0, 0.5, 3},
                 {u"3.e", 3, 3, 2},
                 {u"0x10", 0, 0, 1},
                 {u"-.", 0, 0, 0},
                 {u"inf", 0, 0, 0},
                 {u"", 0, 0, 0},
                 {u"4294967297", 1, 4294967297.0, 10},
                 {u"1e999", 1, INFINITY, 5}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text.toString().toStdString());
        qsizetype length = -1;
        EXPECT_EQ(StringToInt(test.text), test.integer);
        EXPECT_EQ(StringToDouble(test.text, &length), test.real);
        EXPECT_EQ(length, test.length);
    }
}

TEST(NumberText, PlayerReaders)
{
    // The result tells whether the whole text was a number, while the value holds what could be
    // read: "12px" gives false and 12. With prefixes "010" is octal 8, but "019" and "010.5" are
    // no octal numbers and stay decimal.
    const struct {
        QStringView text;
        bool prefixes;
        bool whole;
        double value;
    } cases[] = {{u"-0x1F", true, true, -31}, {u"0x1F", false, false, 0},   {u"010", true, true, 8},
                 {u"010", false, true, 10},   {u"010.5", true, true, 10.5}, {u"019", true, true, 19},
                 {u"12px", true, false, 12},  {u"", true, false, 0},        {u"9999999999", true, true, 9999999999.0}};
    // The value carries over between cases, so a reader that left it unset on failure would show
    // the previous number.
    double value = 0;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text.toString().toStdString());
        EXPECT_EQ(ReadPlayerNumber(test.text, value, test.prefixes), test.whole);
        EXPECT_EQ(value, test.value);
    }
    EXPECT_TRUE(ReadPlayerNumber(u"nan", value, false) && std::isnan(value));
    int integer = 5;
    // The integer reader leaves its target alone when it finds no number.
    EXPECT_FALSE(ReadPlayerInteger(u"-", integer, true));
    EXPECT_EQ(integer, 5);
}

} // namespace
} // namespace zanvo
