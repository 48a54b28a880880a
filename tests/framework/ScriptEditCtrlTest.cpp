/*
 * Tests the script editor from its settings up to the widget. The functions for colouring,
 * reformatting, indenting and snippets are called directly with plain text, while the widget tests
 * type keys, change palettes, run syntax checks and fold blocks. The settings are one shared
 * object that both the functions and the editors use, so a test sets the values it depends on
 * first and the fixture puts the old ones back. Positions are offsets into the QString text
 * throughout.
 */
#include "framework/script/ScriptEditCtrl.h"
#include "framework/script/ScriptColouring.h"
#include "framework/script/ScriptEditorSettings.h"
#include "framework/script/ScriptFormatting.h"
#include "framework/script/ScriptSnippets.h"
#include "platform/Options.h"
#include "platform/Settings.h"
#include "script/builtins/BuiltinCall.h"

#include "framework/WidgetTesting.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <variant>

namespace zanvo {
namespace {

// Restores the shared settings that a test changes.
class ScriptEditorTest : public testing::Test {
protected:
    ScriptEditorTest() : m_saved(GetScriptEditorSettings()) {}
    ~ScriptEditorTest() override
    {
        // Assigns through the reference, so later callers see the old values again. The profile
        // section goes as well, or values written by one test could be loaded by the next.
        GetScriptEditorSettings() = m_saved;
        DeleteProfileSection(u"ScriptPanel");
    }

    static ScriptEditorSettings& Settings() { return GetScriptEditorSettings(); }

private:
    ScriptEditorSettings m_saved;
};

// Turns the coloured runs into one readable line, such as "=:operator Plus:keyword". Plain words
// like a or b yield no run and so do not show up in the expected texts.
QString StyledWords(const QString& text, const QStringList& userKeywords = {})
{
    QStringList words;
    // Indexed by the numeric value of the run's style, so the order must follow that enum, and a
    // new style needs a name here.
    static const char* const kNames[] = {"default", "keyword", "comment", "string", "number", "operator", "backquote"};
    for (const ScriptStyleRun& run : ColourScriptText(text, userKeywords))
        words << text.mid(run.start, run.end - run.start) + ":" + kNames[static_cast<int>(run.style)];
    return words.join(u' ');
}

TEST_F(ScriptEditorTest, SettingsKeepTheirNamesAndKeywordsInTheRegistry)
{
    ScriptEditorSettings settings;
    EXPECT_EQ(settings.Get(ScriptEditorSettings::KeywordColour), 0xFF0000u);
    EXPECT_EQ(settings.GetFontName(), u"Courier New");
    settings.userKeywords = {u"Foo"_qs, u"bar"_qs};
    settings.colours[ScriptEditorSettings::StringColour] = 0x123456;
    settings.indentWidth = 2;
    settings.keepTabs = true;
    settings.Save();
    // Each keyword is stored with a line break behind it, the last one included.
    EXPECT_EQ(GetProfileString(u"ScriptPanel", u"UDK"), u"Foo\nbar\n");
    EXPECT_EQ(GetProfileInt(u"ScriptPanel", u"StrCol"), 0x123456);

    // Loading must cope with text of another shape: empty lines are skipped and the last word
    // needs no line break, which leaves A and B. The colour and the width loaded below still come
    // from the Save above.
    WriteProfileString(u"ScriptPanel", u"UDK", u"\nA\n\nB"_qs);
    ScriptEditorSettings loaded;
    loaded.Load();
    EXPECT_EQ(loaded.userKeywords, QStringList({u"A"_qs, u"B"_qs}));
    EXPECT_EQ(loaded.colours[ScriptEditorSettings::StringColour], 0x123456u);
    EXPECT_EQ(loaded.indentWidth, 2);

    // The statement texts read the same width through the same bounds.
    for (const int stored : {0, -3, 120}) {
        WriteProfileInt(u"ScriptPanel", u"Indent", stored);
        loaded.Load();
        EXPECT_EQ(loaded.indentWidth, ScriptIndentWidth());
        // The width is held between 1 and 99: 0 and -3 become 1, and 120 becomes 99.
        EXPECT_EQ(loaded.indentWidth, stored > 0 ? 99 : 1);
    }

    loaded.indentWidth = 4;
    // Fills with whole tabs first and blanks for the rest: 10 columns at width 4 are two tabs and
    // two blanks.
    EXPECT_EQ(loaded.MakeIndent(10), u"\t\t  ");
    loaded.keepTabs = false;
    EXPECT_EQ(loaded.MakeIndent(3), u"   ");
}

TEST_F(ScriptEditorTest, WordsAreColouredByTheLexer)
{
    EXPECT_EQ(StyledWords(u"a = b Plus PLUS c;"_qs), "=:operator Plus:keyword PLUS:keyword ;:operator");
    // The user's own keywords match by exact case, unlike the built-in ones, where Plus and PLUS
    // both count.
    EXPECT_EQ(StyledWords(u"Foo foo"_qs, {u"Foo"_qs}), "Foo:keyword");
    EXPECT_EQ(StyledWords(u"12.5 0x1F x1"_qs), "12.5:number 0x1F:number");
    // The two slashes inside the string must not start a comment, while those behind the closing
    // parenthesis do.
    EXPECT_EQ(StyledWords(u"if (s == \"a // b\") // note"_qs),
              "if:keyword (:operator ==:operator \"a // b\":string ):operator // note:comment");
    // A block comment over two lines stays one run, line break included.
    EXPECT_EQ(StyledWords(u"/* one\ntwo */ `x`"_qs), "/* one\ntwo */:comment `x`:backquote");
}

// The last argument chooses between a new indent by brace depth and a mere replacement of tabs. In
// the second mode a tab fills up to the next multiple of the width: behind "  a", at column 3, it
// becomes a single blank, at the start of a line four.
TEST_F(ScriptEditorTest, ReformattingIndentsByBraces)
{
    Settings().indentWidth = 4;
    Settings().keepTabs = false;
    EXPECT_EQ(ReformatScriptText(u"if (a) {\nx();\n}"_qs, Settings(), true), u"if (a) {\n    x();\n}");
    // Braces within a string or a comment do not count, so y() stays at the margin, and the old
    // leading blanks of the first line go.
    EXPECT_EQ(ReformatScriptText(u"  s = \"{\"; // {\ny();"_qs, Settings(), true), u"s = \"{\"; // {\ny();");
    EXPECT_EQ(ReformatScriptText(u"a {\n\tb {\n c();\n  }\n}"_qs, Settings(), true),
              u"a {\n    b {\n        c();\n    }\n}");
    // Without re-indenting only tabs change.
    EXPECT_EQ(ReformatScriptText(u"x\n\ty;\n  a\tb"_qs, Settings(), false), u"x\n    y;\n  a b");
    Settings().keepTabs = true;
    EXPECT_EQ(ReformatScriptText(u"a {\nb();\n}"_qs, Settings(), true), u"a {\n\tb();\n}");
}

// The function returns a range to replace and the new text, brace included. The tests apply it to
// a copy, so they check the resulting line and not how the range was chosen. With blanks, the
// eight in front of the caret become four, the indent of the line with the opening brace.
TEST_F(ScriptEditorTest, AClosingBraceTakesTheIndentOfItsOpeningLine)
{
    Settings().indentWidth = 4;
    Settings().keepTabs = false;
    const QString spaces = u"    if (a) {\n        "_qs;
    const TextReplacement fewer = IndentForEditorClosingBrace(spaces, spaces.size(), Settings());
    EXPECT_EQ(QString(spaces).replace(fewer.from, fewer.to - fewer.from, fewer.text), u"    if (a) {\n    }");

    Settings().keepTabs = true;
    const QString tabs = u"\tif (a) {\n\t\t"_qs;
    const TextReplacement tab = IndentForEditorClosingBrace(tabs, tabs.size(), Settings());
    EXPECT_EQ(QString(tabs).replace(tab.from, tab.to - tab.from, tab.text), u"\tif (a) {\n\t}");

    // With other text in front of the caret the line is left as it is, and just the brace goes in
    // at offset 6.
    const TextReplacement inLine = IndentForEditorClosingBrace(u"a = {x"_qs, 6, Settings());
    EXPECT_EQ(inLine.text, u"}");
    EXPECT_EQ(inLine.from, 6);
}

TEST_F(ScriptEditorTest, ANewLineKeepsTheIndentAndAddsOneBehindABrace)
{
    Settings().indentWidth = 4;
    Settings().keepTabs = false;
    EXPECT_EQ(IndentForEditorNewLine(u"  a();"_qs, 6, Settings()).text, u"\n  ");
    // The caret stands directly behind the opening brace, so the new line gets one level more than
    // the current one; after a plain statement the indent is merely repeated.
    EXPECT_EQ(IndentForEditorNewLine(u"if (a) {"_qs, 8, Settings()).text, u"\n    ");
    Settings().keepTabs = true;
    EXPECT_EQ(IndentForEditorNewLine(u"\tif (a) {"_qs, 9, Settings()).text, u"\n\t\t");
}

TEST_F(ScriptEditorTest, SnippetsComeFromTheCompilersFunctions)
{
    // Looks up the function by name in the compiler's table; the check that follows must come
    // before the iterator is dereferenced.
    const auto max = std::ranges::find(GetMathFunctions(), u"max", &BuiltinFunction::name);
    ASSERT_NE(max, GetMathFunctions().end());
    EXPECT_EQ(SnippetCaption(*max, u"Math."), u"Math.max({number},{number...})");

    ScriptEditCtrl editor;
    editor.SetText(u"a = ;"_qs);
    editor.SetSelection(4, 4);
    // The placeholders in braces are left out on insertion and the comma stays. The caret lands at
    // the first argument: 4 for the old position plus 9 for "Math.max(" gives 13.
    editor.InsertSnippet(SnippetCaption(*max, u"Math."));
    EXPECT_EQ(editor.Text(), u"a = Math.max(,);");
    EXPECT_EQ(editor.GetCaret(), 13);
    EXPECT_FALSE(ScriptSnippetMenu(1).empty());
}

// A script takes the desktop's new colours where the user has chosen none: its background, and the face of a
// script shown as disabled. The desktop's change reaches the editor as the application's palette and the
// widget's own.
TEST_F(ScriptEditorTest, AScriptTakesTheDesktopsNewColoursWhereTheUserChoseNone)
{
    ScriptEditCtrl editor;
    editor.SetText(u"a = 1;"_qs);
    // Asks Scintilla for the background of style 0. It packs a colour with red in the lowest byte
    // and blue in the third, so the parts are taken out one by one for QColor.
    const auto paper = [&editor] {
        const auto bgr = static_cast<unsigned>(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, 0));
        return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
    };
    const QPalette before = QApplication::palette();
    const auto change = [&editor](const QPalette& palette) {
        QApplication::setPalette(palette);
        editor.setPalette(palette);
    };
    QPalette dark = before;
    dark.setColor(QPalette::Base, QColor(0x20, 0x21, 0x22));
    dark.setColor(QPalette::Button, QColor(0x30, 0x31, 0x32));
    change(dark);
    EXPECT_EQ(paper(), QColor(0x20, 0x21, 0x22));
    // With the disabled look the background follows the Button colour instead of Base, and it must
    // keep doing so when the palette changes afterwards.
    editor.SetDisabledLook(true);
    dark.setColor(QPalette::Button, QColor(0x40, 0x41, 0x42));
    change(dark);
    EXPECT_EQ(paper(), QColor(0x40, 0x41, 0x42));
    // The palette belongs to the whole application and outlives this test, so it is put back.
    change(before);
    GetScriptEditorSettings().FollowSystemColours();
}

TEST_F(ScriptEditorTest, TurningKeepTabsOffTurnsTabsIntoBlanks)
{
    Settings().indentWidth = 4;
    Settings().keepTabs = true;
    ScriptEditCtrl editor;
    int stores = 0;
    QObject::connect(&editor, &ScriptEditCtrl::StoreRequested, [&stores] { ++stores; });
    editor.SetText(u"a {\n\tb();\n  \tc();\n}"_qs);
    // With tabs still allowed, applying the settings must neither change the text nor ask for it
    // to be stored.
    editor.ApplySettings();
    EXPECT_EQ(stores, 0);
    Settings().keepTabs = false;
    editor.ApplySettings();
    // In the third line two blanks and a tab reach column 4, so they become four blanks and not
    // six. The changed text is announced once for storing.
    EXPECT_EQ(editor.Text(), u"a {\n    b();\n    c();\n}");
    EXPECT_EQ(stores, 1);
}

// The digit 5 is at offset 24 in the QString but would be at byte 28 in UTF-8: the two special
// letters take one byte more each, and the emoji takes four bytes for two UTF-16 units. The
// setters and getters must convert both ways, or the selection would miss the digit.
TEST_F(ScriptEditorTest, PositionsAreUtf16OffsetsWhateverTheBytes)
{
    ScriptEditCtrl editor;
    const QString text = u"// Größe 😀\ngotoAndPlay(5);"_qs;
    editor.SetText(text);
    EXPECT_EQ(editor.Length(), text.size());
    const int five = static_cast<int>(text.indexOf(u'5'));
    editor.SetSelection(five, five + 1);
    EXPECT_EQ(editor.GetSelection(), (EditorRange{five, five + 1}));
    EXPECT_EQ(editor.selectedText(), u"5");
    editor.ReplaceRange(five, five + 1, u"7"_qs);
    EXPECT_EQ(editor.Text(), QString(text).replace(u'5', u'7'));
    EXPECT_EQ(editor.PositionToOffset(editor.OffsetToPosition(five)), five);
    // An end before the start is the start.
    editor.SetSelection(5, 2);
    EXPECT_EQ(editor.GetSelection(), (EditorRange{5, 5}));
}

TEST_F(ScriptEditorTest, AnErrorIsMarkedOnTheNearestLineWithText)
{
    Settings().checkWhileTyping = true;
    ScriptEditCtrl editor;
    int errorOffset = -1;
    // Stands in for the object's own check. It captures the offset by reference, so the test
    // decides the next result; a negative offset means that the text is valid.
    editor.SetObjectCheck([&errorOffset](bool) {
        return ScriptCheckResult{errorOffset < 0, u"Unexpected end"_qs, errorOffset};
    });
    editor.SetText(u"a();\nb(;\n\n\nc();"_qs);
    errorOffset = 10; // on the second empty line
    editor.CheckSyntax();
    EXPECT_EQ(editor.GetErrorLine(), 1);

    editor.SetText(u"\nx"_qs);
    errorOffset = 0;
    editor.CheckSyntax();
    EXPECT_EQ(editor.GetErrorLine(), 0);

    errorOffset = -1;
    editor.CheckSyntax();
    EXPECT_FALSE(editor.HasErrorMark());

    // Outside object mode the text is parsed itself.
    ScriptEditCtrl statements;
    statements.SetCheckMode(ScriptEditCtrl::CheckMode::Statements);
    statements.SetText(u"x = 1;\ny = (;"_qs);
    statements.CheckSyntax();
    EXPECT_EQ(statements.GetErrorLine(), 1);
    // Switching the check off must also remove a mark that is already there when the check is next
    // called.
    Settings().checkWhileTyping = false;
    statements.CheckSyntax();
    EXPECT_FALSE(statements.HasErrorMark());
}

TEST_F(ScriptEditorTest, TheStatusBarShowsTheErrorOnlyWhileThereIsOne)
{
    struct StatusHost : FrameworkHost {
        StatusHost() { Install(); }
        void ShowStatus(const QString& text) override { status = text; }
        // Starts with a text that the editor does not send, so that a cleared status can be told
        // from one that was never set.
        QString status = u"idle"_qs;
    } host;
    Settings().checkWhileTyping = true;
    ScriptEditCtrl editor;
    editor.SetCheckMode(ScriptEditCtrl::CheckMode::Statements);
    ShowActive(editor);
    editor.setFocus();
    // The rest of the test presumes the focus, so it stops here if the window did not get it.
    ASSERT_TRUE(editor.hasFocus());
    editor.SetText(u"x = (;"_qs);
    editor.CheckSyntax();
    EXPECT_FALSE(host.status.isEmpty());
    EXPECT_NE(host.status, u"idle"_qs);
    editor.SetText(u"x = 1;"_qs);
    editor.CheckSyntax();
    EXPECT_EQ(host.status, QString());
}

TEST_F(ScriptEditorTest, TheCaretPlacedWhileAnotherWidgetHasTheFocusIsReportedWhenTheEditorGetsIt)
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* editor = new ScriptEditCtrl(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(other);
    layout->addWidget(editor);
    ShowActive(window);
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());
    QSignalSpy moved(editor, &ScriptEditCtrl::CaretMoved);
    editor->SetText(u"a\nbb\nccc"_qs);
    editor->SetSelection(6, 6);
    EXPECT_TRUE(moved.isEmpty());
    editor->setFocus();
    ASSERT_TRUE(editor->hasFocus());
    // Taking the focus may emit the signal more than once, so the last report is the one checked,
    // and there must be one before it is read.
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_EQ(moved.last().at(0).toInt(), 3);
    EXPECT_EQ(moved.last().at(1).toInt(), 2);
}

TEST_F(ScriptEditorTest, CollapsedBlocksComeBackOnlyForTheSameBlocks)
{
    Settings().outlining = true;
    ScriptEditCtrl editor;
    const QString text = u"on (press) {\n    a();\n}\nonFrame (2) {\n    /* x\n    y */\n}"_qs;
    editor.SetText(text);
    std::vector<EditorBlock> blocks = editor.GetCollapsedBlocks();
    // The three blocks are the two handlers and the comment of two lines inside the second.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].start, 0);
    EXPECT_FALSE(blocks[0].collapsed);
    blocks[1].collapsed = true;

    ScriptEditCtrl other;
    other.SetText(text);
    other.RestoreCollapsedBlocks(blocks);
    EXPECT_EQ(other.GetCollapsedBlocks(), blocks);

    ScriptEditCtrl changed;
    // One line more in front shifts the blocks, so the saved list no longer fits and none of it is
    // applied, rather than folding the wrong lines.
    changed.SetText(u"x();\n"_qs + text);
    changed.RestoreCollapsedBlocks(blocks);
    EXPECT_FALSE(std::ranges::any_of(changed.GetCollapsedBlocks(), &EditorBlock::collapsed));
}

TEST_F(ScriptEditorTest, NoLineStaysHiddenOnceTheBlockThatHidItIsGone)
{
    Settings().outlining = true;
    ScriptEditCtrl editor;
    // The last line lies in a block that is never closed.
    const QString text = u"x();\non (press) {\n    a();\n    b();"_qs;
    const auto allShown = [&] { return editor.SendScintilla(QsciScintillaBase::SCI_GETALLLINESVISIBLE) != 0; };
    const auto collapse = [&] {
        editor.SetText(text);
        // An assertion in a lambda leaves just the lambda, not the test. The second one makes sure
        // that lines really are hidden, as the later checks would otherwise pass without proving
        // anything.
        ASSERT_TRUE(Commands().Run(ID_SCRIPT_COLLAPSE_ALL, &editor));
        ASSERT_FALSE(allShown());
    };
    // The new texts are empty, a single line and several lines, all without the block that was
    // folded.
    for (const QString& next : {QString(), u"b();"_qs, u"b();\nc();\n"_qs}) {
        collapse();
        editor.SetText(next);
        EXPECT_TRUE(allShown()) << next.toStdString();
    }
    // Deleting the whole text as the author would.
    collapse();
    editor.selectAll();
    editor.removeSelectedText();
    EXPECT_TRUE(allShown());
    EXPECT_EQ(editor.Text(), QString());
}

TEST_F(ScriptEditorTest, TypingIndentsMatchesBracketsAndReadOnlyRefusesKeys)
{
    Settings().indentWidth = 4;
    Settings().keepTabs = false;
    Settings().matchBrackets = true;
    ScriptEditCtrl editor;
    ShowActive(editor);
    QTest::keyClicks(&editor, u"if (a) {"_qs);
    // The opening brace has no partner yet, so no match is reported. After b(1) the caret is
    // behind the closing parenthesis and the partner is at offset 14: 8 characters, a line break,
    // 4 blanks and the b come before it.
    EXPECT_EQ(editor.GetMatchedBracket(), -1);
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClicks(&editor, u"b(1)"_qs);
    EXPECT_EQ(editor.GetMatchedBracket(), 14);
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClicks(&editor, u"}"_qs);
    EXPECT_EQ(editor.Text(), u"if (a) {\n    b(1)\n}");

    // A selection inside an indented line indents the line and stays on its text.
    editor.SetSelection(13, 14);
    // Tab must not replace the selected b. The line moves by four blanks, the selection moves
    // along with its text, and Shift+Tab takes the step back.
    QTest::keyClick(&editor, Qt::Key_Tab);
    EXPECT_EQ(editor.Text(), u"if (a) {\n        b(1)\n}");
    EXPECT_EQ(editor.selectedText(), u"b");
    QTest::keyClick(&editor, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(editor.Text(), u"if (a) {\n    b(1)\n}");

    editor.SetEditable(false);
    QTest::keyClicks(&editor, u"zz"_qs);
    EXPECT_EQ(editor.Text(), u"if (a) {\n    b(1)\n}");
}

// Without a selection the word at the caret counts, underscore included, so offset 3 gives my_var.
// A selection has to consist of letters and digits: "my" and "x1" pass, while "my_v" and "x1 +"
// give an empty result, as does a caret behind the final semicolon.
TEST_F(ScriptEditorTest, TheKeywordCommandsTakeTheWordAtTheCaretOrASelectionOfLettersAndDigits)
{
    ScriptEditCtrl editor;
    editor.SetText(u"my_var = x1 + y;"_qs);
    const struct {
        int start;
        int end;
        const char* word;
    } cases[] = {{3, 3, "my_var"}, {0, 2, "my"}, {0, 4, ""}, {9, 11, "x1"}, {9, 13, ""}, {16, 16, ""}};
    for (const auto& test : cases) {
        editor.SetSelection(test.start, test.end);
        EXPECT_EQ(editor.GetKeywordCandidate(), test.word) << test.start << "-" << test.end;
    }
}

// The editor indents by its settings, with blanks and with tabs.
TEST_F(ScriptEditorTest, IndentsByItsSettingsAsOneTypes)
{
    using Keys = std::vector<std::variant<Qt::Key, const char*>>;
    // Strings are typed character by character and a Qt::Key is pressed once. Tab within a line
    // adds the full width, so "ab" is followed by four blanks rather than filled up to column 4. A
    // brace inside a string causes no indent, so the closing brace in that case stays at the
    // margin.
    const struct {
        bool keepTabs;
        Keys keys;
        const char* typed;
    } cases[] = {
        {false, {"if (a) {", Qt::Key_Return, "b();", Qt::Key_Return, "}"}, "if (a) {\n    b();\n}"},
        {false, {"ab", Qt::Key_Tab, "c"}, "ab    c"},
        {false,
         {"f {", Qt::Key_Return, "g {", Qt::Key_Return, "x;", Qt::Key_Return, "}", Qt::Key_Return, "}"},
         "f {\n    g {\n        x;\n    }\n}"},
        {false, {"s = \"{\";", Qt::Key_Return, "}"}, "s = \"{\";\n}"},
        {true,
         {"if (a) {", Qt::Key_Return, "if (b) {", Qt::Key_Return, "c;", Qt::Key_Return, "}"},
         "if (a) {\n\tif (b) {\n\t\tc;\n\t}"},
        {true, {Qt::Key_Tab, "x"}, "\tx"},
    };
    Settings().indentWidth = 4;
    for (const auto& test : cases) {
        // Set before the editor is created, as the loop makes a new one for each case and does not
        // call ApplySettings.
        Settings().keepTabs = test.keepTabs;
        ScriptEditCtrl editor;
        ShowActive(editor);
        for (const auto& key : test.keys) {
            if (const auto* text = std::get_if<const char*>(&key))
                QTest::keyClicks(&editor, QString::fromUtf8(*text));
            else
                QTest::keyClick(&editor, std::get<Qt::Key>(key));
        }
        EXPECT_EQ(editor.Text(), test.typed);
    }
}

} // namespace
} // namespace zanvo
