/*
 * Checks the text rules for names in scripts: target and variable paths in slash and dot form,
 * identifiers, quoting, URLs, reserved words and clip properties. Most tests run tables of input
 * and expected output, and the rows sit close to the borders between rules, such as words that
 * differ only in case. The functions are called directly and no movie is needed.
 */
#include "platform/names/ClipProperties.h"
#include "platform/names/ReservedWords.h"
#include "platform/names/ScriptText.h"
#include "platform/names/TargetPath.h"
#include "support/TestSupport.h"

namespace zanvo {
namespace {

// Runs one conversion over pairs of input and expected text, and names the input when a row fails.
template <class Convert>
void ExpectAll(Convert convert, std::initializer_list<std::pair<const char*, const char*>> cases)
{
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(convert(given), expected) << "from " << given;
}

TEST(TargetPath, SlashForm)
{
    // A leading "this" or "." adds nothing and disappears, and _root after a level means that
    // level's own root, so it is dropped too.
    ExpectAll(NormalizeTargetPath, {{"_root", "/"},
                                    {"_root.a.b", "/a/b"},
                                    {"_parent._parent.a", "../../a"},
                                    {"_parent", ".."},
                                    {"this.a", "a"},
                                    {"_level1._root.a", "_level1/a"},
                                    {".", ""},
                                    {"./", ""},
                                    {"./a/", "a"},
                                    {"/", "/"},
                                    {"..", ".."}});
    EXPECT_EQ(FormatTargetFrame("_root.a", 3), "/a:3");
    // The path is empty here, so the frame stands alone without a colon.
    EXPECT_EQ(FormatTargetFrame(".", 3), "3");
}

TEST(TargetPath, DotForm)
{
    // Parts that cannot be script names are repaired: a leading digit gets an underscore in front,
    // a keyword gets one behind, and a space becomes one. Words with a meaning in a path, such as
    // this and _root, stay.
    ExpectAll(NormalizeDotPath, {{" /a/b/ ", "_root.a.b"},
                                 {"/", "_root"},
                                 {"../../a", "_parent._parent.a"},
                                 {"./a", "a"},
                                 {".", ""},
                                 {"a.b.", "a.b"},
                                 {"_level0/my clip", "_level0.my_clip"},
                                 {"1st", "_1st"},
                                 {"while", "while_"},
                                 {"this", "this"},
                                 {"_root", "_root"},
                                 {"Number", "Number"},
                                 {"Math", "Math"},
                                 {"_x", "_x"},
                                 {"", ""}});
    EXPECT_EQ(ResolveTargetPath("/Sound", true), "_root.Sound_");
    EXPECT_EQ(ResolveTargetPath("_parent", true), "_parent");
}

TEST(TargetPath, Joining)
{
    // Despite its name this joins a base and a second path. ".." is appended without being
    // resolved. An absolute second path replaces the base but keeps its level, so _LEVEL2/b with
    // /c gives _LEVEL2/c.
    EXPECT_EQ(SplitLevelTarget("a", "..", u'/'), "a/..");
    EXPECT_EQ(SplitLevelTarget("/", "a", u'/'), "/a");
    EXPECT_EQ(SplitLevelTarget("a/b", "/c", u'/'), "/c");
    EXPECT_EQ(SplitLevelTarget("_LEVEL2/b", "/c", u'/'), "_LEVEL2/c");
    EXPECT_EQ(SplitLevelTarget("_root.a", "b", u'.'), "_root.a.b");
    EXPECT_EQ(SplitLevelTarget("", "b", u'.'), "b");
}

TEST(TargetPath, Variables)
{
    // The last part is the variable and is set off by a colon. For one on the root the slash
    // stays, as in /:v, and a colon with nothing before it is dropped.
    ExpectAll(NormalizeVariablePath, {{"v", "v"},
                                      {"_root.v", "/:v"},
                                      {"_parent.a.v", "../a:v"},
                                      {"/a/v", "/a:v"},
                                      {"/v", "/:v"},
                                      {"../v", "..:v"},
                                      {"/a:v", "/a:v"},
                                      {"..:v", "..:v"},
                                      {":v", "v"}});
    // From the root or from the field's own timeline.
    ExpectAll(NormalizeAbsoluteVariablePath,
              {{"/a/v", "/a:v"}, {" /v ", "/:v"}, {"/a/b/:v", "/a/b:v"}, {"/a:v", "/a:v"}, {":v", "v"}});
}

TEST(ScriptText, Names)
{
    // A bad first character costs an extra underscore: "-a" becomes "_a" by replacement and then
    // "__a". Reserved words get a trailing one, with TRACE caught in capitals while Sound and
    // sound are told apart.
    ExpectAll(MakeScriptIdentifier, {{" my clip ", "my_clip"},
                                     {"2.5", "_2_5"},
                                     {"-a", "__a"},
                                     {"按钮$1", "按钮$1"},
                                     {"this", "this_"},
                                     {"TRACE", "TRACE_"},
                                     {"_X", "_X_"},
                                     {"Sound", "Sound_"},
                                     {"sound", "sound"},
                                     {" ", ""}});
    // Unlike an identifier, a label keeps its inner space.
    EXPECT_EQ(SanitizeLabelName("1.a/b:c d"), "_1_a_b_c d");
}

TEST(ScriptText, Quoting)
{
    // Single quotes are used when the text has only double ones. With both kinds present, double
    // quotes are used, and a backslash already before a quote counts as its escape and is not
    // doubled.
    ExpectAll(QuoteScriptString, {{"", R"("")"},
                                  {"a\\b\n\t", R"("a\\b\n\t")"},
                                  {R"(say "a")", R"('say "a"')"},
                                  {R"(it's \"a\")", R"("it's \"a\"")"}});
    // The newline is written as a character reference, since an XML parser would turn a raw one in
    // an attribute into a space.
    EXPECT_EQ(QuoteXmlAttribute("<&\"'>\n"), "\"&lt;&amp;&quot;&apos;&gt;&#10;\"");
}

TEST(ScriptText, Urls)
{
    // %41 is a valid escape and stays, but the % before é is not followed by two hex digits and
    // becomes %25. Here é is one byte, e9.
    EXPECT_EQ(EscapeUrl("http://h/a b?x=%41&y=5%é{"), "http://h/a%20b?x=%41&y=5%25%e9%7b");
    EXPECT_EQ(EscapeUrl("JavaScript:f('a b');\n"), "JavaScript:f('a b');");
    // As a local file the path is resolved against /a/b, so ".." gives /a. Now é is escaped as
    // UTF-8, c3 a9, and # is escaped so that it does not start a fragment.
    EXPECT_EQ(EscapeUrl("..\\é #1\\", true, "/a/b"), "file:///a/%c3%a9%20%231/");
    EXPECT_EQ(EscapeUrl("http://h/", true, "/a"), "http://h/");
}

TEST(ReservedWords, CaseIsCorrectedOnlyWhereItMatters)
{
    QString spelling;
    EXPECT_FALSE(IsScriptKeyword(u"While") || IsScriptKeyword(u"yield"));
    // Passing false ignores case, and the last argument receives the spelling to use.
    EXPECT_TRUE(IsScriptKeyword(u"YIELD", false, &spelling));
    EXPECT_EQ(spelling, "yield");
    EXPECT_TRUE(IsScriptCommandWord(u"TELLTARGET", false, &spelling));
    // The word is accepted but returned as typed, whereas YIELD above was corrected.
    EXPECT_EQ(spelling, "TELLTARGET");
    EXPECT_TRUE(IsScriptCommandWord(u"pi", false, &spelling));
    // A failed look-up leaves the output string untouched, so it still holds PI from the call
    // before.
    EXPECT_FALSE(IsBuiltinName(u"other", false, &spelling));
    EXPECT_EQ(spelling, "PI");
    EXPECT_TRUE(IsScriptKeyword(u"While", false, &spelling));
    EXPECT_EQ(spelling, "while");
    EXPECT_TRUE(IsScriptCommandWord(u"onframe") && IsScriptCommandWord(u"onframe", false, &spelling));
    EXPECT_EQ(spelling, "onframe");
    EXPECT_TRUE(IsScriptOperatorOrFutureWord(u"ADD", false, &spelling));
    EXPECT_EQ(spelling, "ADD");
    EXPECT_TRUE(IsScriptOperatorOrFutureWord(u"DYNAMIC", false, &spelling));
    EXPECT_EQ(spelling, "dynamic");
}

TEST(ReservedWords, ListsAndTheirCases)
{
    struct Case {
        const char16_t* word;
        bool reserved, operatorWord, operatorOrFuture;
    };
    // Case rules differ by word: NEWLINE and _X match in capitals, but _Root and Yield do not.
    // uint is both reserved and a future word, so its row sets two flags.
    const Case cases[] = {
        {u"while", true, false, false},   {u"yield", false, false, true},     {u"Yield", false, false, false},
        {u"_X", true, false, false},      {u"_Root", false, false, false},    {u"_root", true, false, false},
        {u"NEWLINE", true, false, false}, {u"pi", false, false, false},       {u"LN2", true, false, false},
        {u"Ne", false, true, true},       {u"XMLSocket", true, false, false}, {u"Timer", true, false, false},
        {u"uint", true, false, true},     {u"Static", false, false, false},   {u"static", false, false, true},
        {u"OR", false, true, true},
    };
    for (const Case& c : cases) {
        const QStringView word(c.word);
        EXPECT_EQ(IsScriptReservedWord(word), c.reserved) << word.toString().toStdString();
        EXPECT_EQ(IsScriptOperatorWord(word), c.operatorWord) << word.toString().toStdString();
        EXPECT_EQ(IsScriptOperatorOrFutureWord(word), c.operatorOrFuture) << word.toString().toStdString();
        EXPECT_EQ(IsScriptOperatorOrReservedFutureWord(word), c.operatorOrFuture) << word.toString().toStdString();
    }
}

TEST(ClipProperties, LookUps)
{
    EXPECT_EQ(GetScriptPropertyIndex(u"_YMouse"), 21);
    // This look-up needs the leading underscore; the next one also accepts the bare name.
    EXPECT_EQ(GetScriptPropertyIndex(u"alpha"), -1);
    EXPECT_EQ(GetPropertyIndexForName(u"alpha"), 6);
    EXPECT_EQ(GetScriptPropertyName(22), "");
    const auto writable = [](int version) {
        std::vector<int> indexes;
        // Starts at -1 and runs through the count itself, so an index just outside either end is
        // tried and must not be writable.
        for (int index = -1; index <= kClipPropertyCount; ++index) {
            if (IsPropertyWritable(index, version))
                indexes.push_back(index);
        }
        return indexes;
    };
    EXPECT_THAT(writable(4), testing::ElementsAre(0, 1, 2, 3, 6, 7, 10, 13, 16, 17, 18));
    // Version 5 makes three more properties writable than the eleven above.
    EXPECT_EQ(writable(5).size(), 14u);
}

} // namespace
} // namespace zanvo
