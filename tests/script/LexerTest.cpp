/*
 * Checks the script lexer and the include preprocessing in front of it. A source holds the script,
 * its expanded form and a line table; a token stream reads the expanded text through a pointer to
 * the source, and the table maps offsets back to the script or an included file. The table has to
 * be built, by Preprocess or BuildLineTable, before a stream finds tokens, and Reset has to come
 * before the first GetToken.
 */
#include "script/lexer/IncludeFiles.h"
#include "script/lexer/ScriptTokenStream.h"
#include "support/TestSupport.h"

namespace zanvo {
namespace {

// Each token as a letter for its kind and its text; "^" marks a line break before it.
QString Tokens(const QString& text, bool keepTrivia = false, bool markup = false)
{
    CScriptSource source(text);
    source.BuildLineTable();
    CScriptTokenStream stream(&source);
    stream.SetKeepTrivia(keepTrivia);
    stream.SetMarkupMode(markup);
    QStringList tokens;
    for (stream.Reset(); !stream.GetToken().IsEnd(); stream.NextToken()) {
        const CScriptToken& token = stream.GetToken();
        // The string is indexed by the token kind, so its letters must keep the order of the
        // enumerators. Numbers split in two: 3.0 shows as "i:3", 0.5 as "n:0.5".
        const QChar kind = token.kind == TokenNumber && token.value.IsInteger() ? u'i' : u"! nswoLCBQDT"[token.kind];
        tokens.append(QString(token.precededByNewline ? "^" : "") + kind + u':' + token.GetText());
    }
    return tokens.join(u' ');
}

TEST(ScriptLexer, ReadsScriptTokens)
{
    // 017 is octal 15, 08 stops at its first non-octal digit and gives 0, 010e2 gives 8 with its
    // exponent swallowed, and 0xFFFFFFFF is held at 2147483647, while decimal 2147483648 becomes a
    // floating number. An unclosed string ends at the line break, so the x behind it is still read
    // as a word.
    const std::pair<const char*, const char*> cases[] = {
        {"0x1F 017 08 0x 010e2 0xFFFFFFFF", "i:31 i:15 i:0 i:0 i:8 i:2147483647"},
        {"1.5e2 3.0 .5 0. 25e-2 2147483648", "i:150 i:3 n:0.5 i:0 n:0.25 n:2147483648"},
        {"1e2000000000 0.0e999", "n:Infinity i:0"},
        {"a>>>=b<>$c._d1", "w:a o:>>>= w:b o:<> w:$c o:. w:_d1"},
        {R"('it\'s' "\x41\u0042\061\t\q")", "s:it's s:AB1\tq"},
        {"a\r\nb /* c */ `d` // e\nf", "w:a ^w:b ^w:f"},
        {"\"open\nx", "!:String with unmatched quotes ^w:x"},
        {"\\ /* open", "!:\\ !:Comment with missing */"},
        {"#include x", "D:include w:x"},
    };
    for (const auto& [text, tokens] : cases)
        EXPECT_EQ(Tokens(text), tokens);
    // The line comment ends at \n and so keeps the \r; the text of the line break token is 10, the
    // character code of \n.
    EXPECT_EQ(Tokens("a/*b*/`c`//d\r\n", true), "w:a B:b Q:c C:d\r ^L:10");
    // A character 0 inside the text is a stray character, not its end, and "#" at the end is a directive of no word.
    EXPECT_EQ(Tokens(QString("a") + QChar(0) + "b #"), QString("w:a !:") + QChar(0) + " w:b D:");
}

TEST(ScriptLexer, ReadsMarkupTokens)
{
    // In markup a hyphen belongs to the name, a backslash in a string is plain text, and the text
    // between tags is one token without its outer spaces.
    EXPECT_EQ(Tokens(R"(<a x-y="\&#65;&#x42;"> t &amp; u </a>)", false, true),
              R"(o:< w:a w:x-y o:= s:\AB o:> T:t & u o:</ w:a o:>)");
    // A reference without a digit of its base is no reference: its ampersand alone is dropped. One that runs
    // into the end of its text leaves the end in place.
    EXPECT_EQ(Tokens(R"(<a b="&#z&#x;&#65"> &#66</a>)", false, true),
              R"(o:< w:a w:b o:= s:#z#x;A o:> T:B o:</ w:a o:>)");
}

TEST(ScriptLexer, KeepsToItsRangeAndKnowsItsPlace)
{
    CScriptSource source("a;\nbb  cc;dd");
    source.Preprocess("main");
    CScriptTokenStream stream(&source);
    stream.SetRange(2, 9);
    stream.Reset();
    const CScriptPositionInfo mark = stream.GetTokenStart();
    EXPECT_EQ(std::tie(mark.scriptName, mark.scriptLine, mark.scriptOffset), std::tuple("main", 2, 3));
    stream.NextToken();
    EXPECT_EQ(stream.GetSkippedText(), "  ");
    // GetScriptOffset gives the place behind the current token: "cc" fills offsets 7 and 8, hence
    // 9.
    EXPECT_EQ(std::tuple(stream.GetScriptName(), stream.GetScriptLine(), stream.GetScriptOffset()),
              std::tuple("main", 2, 9));
    // The mark lies at 5, where "bb" ended, so the text taken later begins with the two spaces.
    int outer = stream.MarkAtPreviousEnd();
    stream.NextToken();
    EXPECT_TRUE(stream.GetToken().IsEnd());
    QString text;
    CScriptPositionInfo position;
    stream.TakeTextToPreviousEnd(text, outer, position);
    EXPECT_EQ(text, "  cc");
    EXPECT_EQ(std::tuple(outer, position.expandedOffset), std::tuple(CScriptTokenStream::kNoMark, 5));
}

TEST(ScriptLexer, TakesTheNewestMarkFirst)
{
    CScriptSource source("if (a) b = 1;");
    source.Preprocess("main");
    CScriptTokenStream stream(&source);
    stream.Reset();
    int statement = stream.MarkAtTokenStart();
    stream.NextToken();
    stream.NextToken();
    int condition = stream.MarkAtTokenStart();
    stream.NextToken();
    QString text;
    stream.TakeMarkedText(text, condition);
    EXPECT_EQ(text, "a");
    // If this mark stayed on top, the statement's text would start at the closing parenthesis
    // instead of at "if".
    int dropped = stream.MarkAtTokenStart();
    stream.DropMark(dropped);
    while (!stream.GetToken().IsSymbol(u';'))
        stream.NextToken();
    CScriptPositionInfo position;
    stream.TakeTextToTokenStart(text, statement, position);
    EXPECT_EQ(text, "if (a) b = 1");
    EXPECT_EQ(position.scriptOffset, 0);

    // Whatever number the caller holds, the newest mark is the one taken.
    int older = stream.MarkAtTokenStart();
    stream.NextToken();
    int newer = stream.MarkAtTokenStart();
    // The older mark is at the semicolon, offset 12, the newer one at the end, 13. The first take
    // therefore gives empty text, and the second gives the semicolon.
    stream.TakeMarkedText(text, older);
    EXPECT_EQ(text, "");
    stream.TakeMarkedText(text, newer);
    EXPECT_EQ(text, ";");
    EXPECT_EQ(std::tuple(older, newer), std::tuple(CScriptTokenStream::kNoMark, CScriptTokenStream::kNoMark));

    // With no mark open, taking gives nothing and leaves the caller's variable alone.
    int none = 7;
    position.scriptOffset = 42;
    stream.TakeTextToTokenStart(text, none, position);
    EXPECT_EQ(std::tuple(text, none, position.scriptOffset), std::tuple(QString(), 7, 42));
    EXPECT_EQ(std::tuple(statement, condition, dropped),
              std::tuple(CScriptTokenStream::kNoMark, CScriptTokenStream::kNoMark, CScriptTokenStream::kNoMark));
}

TEST(ScriptLexer, StaysAtTheEndWithoutALineTable)
{
    const CScriptSource unread("x = 1");
    // The streams are copied out of the list because its elements are const and Reset has to
    // change them.
    for (CScriptTokenStream stream : {CScriptTokenStream(nullptr), CScriptTokenStream(&unread)}) {
        stream.Reset();
        EXPECT_TRUE(stream.GetToken().IsEnd());
        EXPECT_EQ(stream.GetScriptOffset(), -1);
    }
}

TEST(ScriptLexer, TokensKeepWholeNumbersAsIntegers)
{
    CScriptToken token;
    // Set before the setters run, to show that they replace kind and value but leave this flag
    // alone.
    token.precededByNewline = true;
    EXPECT_TRUE(token.SetNumber(3.0).GetValue().IsInteger());
    EXPECT_FALSE(token.SetNumber(2147483648.0).GetValue().IsInteger());
    EXPECT_EQ(std::tuple(token.SetOperator(u'(').kind, token.GetText()), std::tuple(TokenOperator, QString("(")));
    EXPECT_TRUE(token.precededByNewline && token.IsSymbol(u'('));
}

class ScriptIncludes : public testing::Test {
protected:
    void SetUp() override
    {
        kIncludesMode.Set(kIncludesInChosenFolder);
        SetIncludesFolder(TestPath());
    }

    QString Expand(const QString& text)
    {
        source.SetText(text);
        source.Preprocess("main");
        return source.GetExpandedText();
    }

    // Finds the first such word in the text that Expand processed last. A word that does not occur
    // gives the place of the end token, not an error.
    CScriptPositionInfo PlaceOf(QStringView word)
    {
        CScriptTokenStream stream(&source);
        for (stream.Reset(); !stream.GetToken().IsEnd() && !stream.GetToken().IsWord(word);)
            stream.NextToken();
        return stream.GetTokenStart();
    }

    CScriptSource source;
};

TEST_F(ScriptIncludes, ReplaceTheDirectiveAndKeepPositions)
{
    MakeTestFile("sub/lib.as", "z = 3;\nw = 4;");
    // The script's string syntax reads the two backslashes as one, and the file made with a slash
    // is found all the same. The replacement starts right behind the semicolon, so the space
    // before the directive disappears.
    const QString script = "x = 1; #include \"sub\\\\lib.as\" y = 2;\nv = 5;";
    EXPECT_EQ(Expand(script), "x = 1;z = 3;\nw = 4; y = 2;\nv = 5;");

    const CScriptPositionInfo included = PlaceOf(u"w");
    EXPECT_EQ(std::tie(included.fileName, included.fileLine, included.scriptLine), std::tuple("sub\\lib.as", 2, 1));
    EXPECT_EQ(PlaceOf(u"y").scriptOffset, script.indexOf(u'y'));
    const CScriptPositionInfo after = PlaceOf(u"v");
    EXPECT_EQ(std::tie(after.scriptName, after.scriptLine, after.expandedLine), std::tuple("main", 2, 3));
    EXPECT_EQ(after.scriptOffset, script.indexOf(u'v'));
}

TEST_F(ScriptIncludes, ReadEachFileOnceAndKeepLinesApart)
{
    MakeTestFile("a.as", "a() // no line break follows");
    // Both files named here have already been met, so these directives leave nothing and give no
    // warning. A line break must stand behind the text of a.as, or its closing comment would
    // swallow b().
    MakeTestFile("b.as", "include 'b.as' include 'a.as' b()");
    EXPECT_EQ(Expand("#include 'a.as'\n#INCLUDE 'b.as'"), "a() // no line break follows\n b()");
    EXPECT_TRUE(Recorded().warningLines.isEmpty());
}

TEST_F(ScriptIncludes, PlaceIncludedTextAtTheLastOrdinaryToken)
{
    MakeTestFile("a.as", "a = 1;");
    MakeTestFile("b.as", "b = 2;");
    // Before the first token the text is replaced from its start, and the included lines have no place.
    EXPECT_EQ(Expand("// head\n#include 'a.as' y = 2;"), "a = 1; y = 2;");
    const CScriptPositionInfo first = PlaceOf(u"a");
    EXPECT_EQ(std::tie(first.fileName, first.scriptLine, first.scriptOffset), std::tuple("a.as", -1, -1));
    EXPECT_EQ(PlaceOf(u"y").scriptLine, 2);

    // A directive right behind another stands where the first one's text stands.
    EXPECT_EQ(Expand("x = 1; #include 'a.as' #include 'b.as'"), "x = 1;a = 1;b = 2;");
    EXPECT_EQ(std::tuple(PlaceOf(u"a").scriptOffset, PlaceOf(u"b").scriptOffset), std::tuple(6, 6));
}

TEST_F(ScriptIncludes, WarnAboutAMissingFileAndGoOn)
{
    EXPECT_EQ(Expand("x = 1; #include 'gone.as' y = 2;"), "x = 1; y = 2;");
    // A name with a drive or folder of its own is not looked for in the includes folder.
    MakeTestFile("lib:1.as", "z = 3;");
    EXPECT_EQ(Expand("#include 'lib:1.as'"), "");
    EXPECT_THAT(Recorded().warningLines, testing::ElementsAre("Cannot read the include file 'gone.as'",
                                                              "Cannot read the include file 'lib:1.as'"));
}

TEST(ScriptSource, KeepsItsLineTableUntilPreprocessedAgain)
{
    CScriptSource source("a\nb");
    source.Preprocess("n");
    std::vector<std::tuple<int, int>> lines;
    for (const CScriptPositionInfo& line : source.GetLineTable())
        lines.emplace_back(line.scriptLine, line.expandedOffset);
    EXPECT_EQ(lines, (std::vector<std::tuple<int, int>>{{1, 0}, {2, 2}, {2, 3}}));

    // The table maps the text as written; the expanded text is the caller's.
    source.SetExpandedText("a\nbc");
    source.BuildLineTable("n");
    EXPECT_EQ(source.GetExpandedText(), "a\nbc");

    source.SetText("a\nb\nc");
    // The expanded text is new at once, but the table still describes the old one, so positions
    // read before the next Preprocess would be wrong.
    EXPECT_EQ(std::tuple(source.GetExpandedText(), source.GetLineTable().size()), std::tuple("a\nb\nc", 3u));
    source.Preprocess("n");
    EXPECT_EQ(source.GetLineTable().size(), 4u);
}

} // namespace
} // namespace zanvo
