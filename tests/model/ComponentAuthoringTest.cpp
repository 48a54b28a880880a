/*
 * Checks what becomes of a clip's parameter values when its parameter rows change, how type,
 * control and range texts are read, and how rows pass through XML files; the last test covers the
 * components folder setting. In the fixture, Author replaces the clip's rows and applies them, so
 * a test authors rows, sets values, authors again and looks at what is left. File tests work in a
 * temporary folder, while the folder test changes settings shared by the program and resets them
 * at its end.
 */
#include "model/object/ComponentAuthoring.h"
#include "model/DocumentFixture.h"
#include "model/document/Components.h"
#include "platform/Files.h"
#include "script/objects/ZSObjectBase.h"

#include <QTemporaryDir>

namespace zanvo {
namespace {

ParameterRow Row(const QString& name, const QString& type, const QString& control, const QString& params = {})
{
    // Fields not named here, such as the prompt, keep their defaults.
    return {.name = name, .type = type, .control = control, .controlParams = params};
}

class ComponentAuthoringTest : public DocumentFixture {
protected:
    ComponentAuthoringTest() : clip(AddNamed<CSpriteObj>(Scene(), "clip")) {}

    // Starts from the clip's present authoring, so apart from the rows and the clearing flag
    // everything goes back as it was read.
    void Author(std::vector<ParameterRow> rows, bool clearValues = false)
    {
        ComponentAuthoring authoring = ReadComponentAuthoring(*clip);
        authoring.rows = std::move(rows);
        authoring.clearValues = clearValues;
        ApplyComponentAuthoring(*clip, authoring);
    }
    void Set(const QString& name, const CZSValue& value) { clip->GetParameterValues()->SetProperty(name, value); }
    // A name that no longer has a value answers undefined, which shows that a rename left nothing
    // behind.
    CZSValue Value(const QString& name) { return clip->GetParameterValues()->Get(name); }

    CSpriteObj* clip;
};

TEST_F(ComponentAuthoringTest, ValuesAreConvertedForTheirNewType)
{
    struct Case {
        ParameterRow before;
        CZSValue value;
        ParameterRow after;
        CZSValue expected;
    };
    // Halves round away from zero, so -2.5 becomes -3, and a string becomes 0 even when it reads
    // as a number. The range "0;100" cuts 150 to 100. Going from a large edit to a plain one keeps
    // the first line, unless the text starts with a line break; then it stays whole. A colour
    // without alpha is made opaque, so 5 becomes 0xFF000005. The casts to int are needed because
    // those literals are unsigned and the kind of the value is compared too.
    const Case cases[] = {
        {Row("p", "Color", "color+alpha"), 0x11223344, Row("p", "Int", "edit"), 0},
        {Row("p", "Number", "edit"), 2.5, Row("p", "Int", "edit"), 3},
        {Row("p", "Number", "edit"), -2.5, Row("p", "Int", "edit"), -3},
        {Row("p", "String", "edit"), u"12"_qs, Row("p", "Int", "edit"), 0},
        {Row("p", "Int", "edit"), 150, Row("p", "Int", "spin", "0;100"), 100},
        {Row("p", "Int", "edit"), 150, Row("p", "Int", "edit"), 150},
        {Row("p", "String", "large edit"), u"one\r\ntwo"_qs, Row("p", "String", "edit"), u"one"_qs},
        {Row("p", "String", "large edit"), u"\r\ntwo"_qs, Row("p", "String", "edit"), u"\r\ntwo"_qs},
        {Row("p", "String", "edit"), u"one\r\ntwo"_qs, Row("p", "String", "large edit"), u"one\r\ntwo"_qs},
        {Row("p", "Color", "color+alpha"), 0x40123456, Row("p", "Color", "color"), int(0xFF123456)},
        {Row("p", "Int", "edit"), 5, Row("p", "Color", "color"), 5 | int(0xFF000000)},
        {Row("p", "String", "edit"), u"x"_qs, Row("p", "Color", "color+alpha"), int(0xFF7ABAFF)},
        {Row("p", "String", "edit"), u"x"_qs, Row("p", "Boolean", "list"), false},
        {Row("p", "Int", "edit"), 7, Row("p", "Number", "edit"), 7.0},
    };
    for (const Case& test : cases) {
        // The clip is shared by the cases, so the old row is authored first and the value set
        // after it, over whatever the previous case left.
        Author({test.before});
        Set("p", test.value);
        Author({test.after});
        EXPECT_TRUE(Value("p") == test.expected)
            << test.before.type.toStdString() << " to " << test.after.type.toStdString() << ": "
            << Value("p").ToString().toStdString();
        // Equal values are not enough: the Int 7 has to come back as the Number 7.0.
        EXPECT_EQ(Value("p").GetKind(), test.expected.GetKind());
    }
}

TEST_F(ComponentAuthoringTest, ARenameInPlaceKeepsTheValueButAnInsertedRowDoesNotTakeIt)
{
    Author({Row("speed", "Int", "edit"), Row("title", "String", "edit")});
    Set("speed", 4);
    Set("title", u"hello"_qs);

    // The first row has a new name at the same place with the same type, so it counts as renamed
    // and takes the 4.
    Author({Row("velocity", "Int", "edit"), Row("title", "String", "edit")});
    EXPECT_EQ(Value("velocity").ToInt(), 4);
    EXPECT_TRUE(Value("speed").IsUndefined());

    // Now "added" stands where "velocity" was, but "velocity" is still found by name and keeps its
    // value. The new row starts with an empty string.
    Author({Row("added", "String", "edit"), Row("velocity", "Int", "edit"), Row("title", "String", "edit")});
    EXPECT_EQ(Value("added").ToString(), "");
    EXPECT_EQ(Value("velocity").ToInt(), 4);
    EXPECT_EQ(Value("title").ToString(), "hello");
    EXPECT_EQ(clip->GetComponent().parameters.size(), 3U);
}

TEST_F(ComponentAuthoringTest, UnusableRowsAreDroppedAndClearingWaitsForTheApply)
{
    Author({Row("a", "Int", "edit"), Row("b", "String", "edit")});
    Set("a", 9);
    // The second row has no name and the third an unknown type, so only "a" is left, with its
    // value.
    Author({Row("a", "Int", "edit"), Row("", "Int", "edit"), Row("c", "Nothing", "edit")});
    EXPECT_EQ(clip->GetComponent().parameters.size(), 1U);
    EXPECT_EQ(Value("a").ToInt(), 9);

    Author({Row("a", "Int", "edit")}, true);
    EXPECT_EQ(Value("a").ToInt(), 0);
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Author component for clip");
    document.Undo();
    // The clip is looked up through the scene again, so the check does not rely on undo keeping
    // the same object behind the clip pointer.
    EXPECT_EQ(dynamic_cast<CSpriteObj&>(*Scene().GetChildAt(0)).GetParameterValues()->Get("a").ToInt(), 9);
}

TEST(ComponentNames, ControlsFollowTheType)
{
    EXPECT_EQ(PropertyTypeFromName("BOOLEAN"), ePropertyType::Boolean);
    EXPECT_EQ(PropertyControlFromName("Color+Alpha"), ePropertyControlType::ColorWithAlpha);
    // A number outside the known controls gives an empty text.
    EXPECT_EQ(PropertyControlName(ePropertyControlType(7)), "");
    // A control that suits the new type is kept, as "combo" is for Boolean. Any other gives way to
    // the type's own default, such as "list" for Boolean or "edit" for String.
    EXPECT_EQ(ControlTextForNewType("Boolean", "spin"), "list");
    EXPECT_EQ(ControlTextForNewType("Boolean", "combo"), "combo");
    EXPECT_EQ(ControlTextForNewType("Color", "edit"), "color+alpha");
    EXPECT_EQ(ControlTextForNewType("Group", "edit"), "group");
    EXPECT_EQ(ControlTextForNewType("String", "color"), "edit");
    EXPECT_EQ(ControlTextForNewType("Int", "spin"), "spin");

    // Reversed bounds are swapped, and equal ones are widened by raising the maximum, so "3;3;2"
    // runs from 3 to 4 in steps of 2.
    const IntRange reversed = ParseIntRange("5;1");
    EXPECT_EQ(std::pair(reversed.min, reversed.max), std::pair(1, 5));
    const IntRange equal = ParseIntRange("3;3;2");
    EXPECT_EQ(std::tuple(equal.min, equal.max, equal.step), std::tuple(3, 4, 2));
    EXPECT_EQ(ParseIntRange("").min, std::numeric_limits<int>::min());
    // A backslash before a semicolon makes it part of the option instead of a separator.
    EXPECT_EQ(SplitControlOptions(R"(a\;b;c)"), (QStringList{"a;b", "c"}));
}

TEST(ParametersFile, ImportReplacesByNameAppendsTheRestAndReadsEveryEncoding)
{
    QTemporaryDir folder;
    const std::vector<ParameterRow> written = {Row("speed", "Int", "spin", "0;10"), Row("title", "String", "edit")};
    const QString utf8 = folder.filePath("utf8.xml");
    const QString ansi = folder.filePath("ansi.xml");
    ASSERT_TRUE(WriteParametersFile(utf8, written, true));
    ASSERT_TRUE(WriteParametersFile(ansi, written, false));
    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile(utf8, bytes));
    // The last argument of WriteParametersFile chooses UTF-8, which starts with a byte order mark.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(bytes.contains("prompt="));
    ASSERT_TRUE(ReadWholeFile(ansi, bytes));
    EXPECT_TRUE(bytes.contains("\r\n"));
    const QString wide = folder.filePath("wide.xml");
    // The root's name and the unknown element must not matter, the prompt is given as a child
    // element, and "new" has no type at all.
    const QString text = uR"(<anything><parameter name="speed" type="Number" control="edit"/><other/>
        <parameter name="new"><prompt>Typed</prompt></parameter></anything>)"_qs;
    // The mark FF FE announces little-endian UTF-16. utf16() gives the machine's own byte order,
    // so the two agree on a little-endian machine.
    ASSERT_TRUE(WriteFileAtomically(
        wide, QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)));

    for (const QString& path : {utf8, ansi}) {
        std::vector<ParameterRow> rows;
        ASSERT_TRUE(ReadParametersFile(path, rows));
        EXPECT_EQ(rows, written);
    }
    // Starting from two rows, "speed" is replaced at its place, "title" stays and "new" is
    // appended, which makes three.
    std::vector<ParameterRow> rows = written;
    ASSERT_TRUE(ReadParametersFile(wide, rows));
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].type, "Number");
    EXPECT_EQ(rows[2].prompt, "Typed");

    EXPECT_FALSE(ReadParametersFile(folder.filePath("missing.xml"), rows));
    ASSERT_TRUE(WriteFileAtomically(folder.filePath("bad.xml"), "not xml <"));
    EXPECT_FALSE(ReadParametersFile(folder.filePath("bad.xml"), rows));
    // Neither failed read has touched the rows already there.
    EXPECT_EQ(rows.size(), 3U);
    EXPECT_FALSE(WriteParametersFile(folder.filePath("no/such/folder.xml"), written, true));
}

} // namespace
} // namespace zanvo

namespace zanvo {
namespace {

TEST(ComponentsFolder, ANamedFolderEndsInASeparatorAndAnEmptyOneIsTheDefault)
{
    // Only mode 1 uses the named folder, and only if it is not empty. Modes 0 and 7 both fall back
    // to the default.
    const struct {
        int mode;
        QString folder;
        QString expected;
    } cases[] = {
        {1, {}, GetDefaultComponentsFolder()},
        {1, "/tmp/parts", "/tmp/parts/"},
        {1, "/tmp/parts/", "/tmp/parts/"},
        {0, "/tmp/parts", GetDefaultComponentsFolder()},
        {7, "/tmp/parts", GetDefaultComponentsFolder()},
    };
    for (const auto& test : cases) {
        SetComponentsMode(test.mode);
        SetComponentsFolderSetting(test.folder);
        EXPECT_EQ(GetComponentsFolder(), test.expected) << test.mode << " " << test.folder.toStdString();
    }
    // The settings outlive the test, so they are put back for those that run after it.
    SetComponentsMode(0);
    SetComponentsFolderSetting({});
    EXPECT_TRUE(GetDefaultComponentsFolder().endsWith(u"/components/"));
    EXPECT_EQ(GetPlayersSubfolder(), "Video Players");
    EXPECT_EQ(GetPlaybackControlSetsSubfolder(), "Video Playback Control Sets");
    EXPECT_EQ(LoadComponentMovie("/tmp/not-a-movie.txt"), nullptr);
}

} // namespace
} // namespace zanvo
