/*
 * Expands templates in a script scope and compares the resulting text or error message with what
 * is expected. The fixture owns the scope, and a variable set in it stays until the test ends, so
 * a test can expand one text several times with changed values. The later tests read the
 * parameters that a template declares and hand them to a movie's export settings, where values
 * already present have to survive.
 */
#include "exchange/HtmlTemplate.h"

#include "model/DocObj.h"
#include "script/objects/ZSGlobal.h"
#include "script/objects/ZSObjectBase.h"
#include "script/objects/ZSScope.h"
#include "support/TestSupport.h"

namespace zanvo {
namespace {

class Template : public testing::Test {
protected:
    // The locals are a new object for each test, as the framework builds the fixture anew each
    // time; the globals are the shared object.
    Template() { scope.Init(MakeScriptObject<CZSObjectBase>(), CZSGlobal::GetGlobal().get()); }

    void Set(const QString& name, const CZSValue& value) { scope.GetLocals()->SetProperty(name, value); }
    TemplateResult Expand(const QString& text) { return HtmlTemplate(text, "page").Expand(scope); }

    CZSScope scope;
};

TEST_F(Template, InsertsEscapedTextAndMarkupAsItIs)
{
    Set("title", u"Tom & \"Jerry\" <3"_qs);
    Set("block", u"<b>x</b>"_qs);
    Set("width", 550);
    // The form with an exclamation mark writes its value raw, the plain one escapes it. 550 * 2
    // gives 1100, a doubled dollar sign gives one, and the brace inside quotes does not end its
    // expression. The \r\n has to come through unchanged.
    const TemplateResult page = Expand("<p title=\"${title}\">$!{block} ${width * 2} $$5 ${'}'}</p>\r\nend");
    ASSERT_TRUE(page) << qPrintable(page.error);
    EXPECT_EQ(page.text, "<p title=\"Tom &amp; &quot;Jerry&quot; &lt;3\"><b>x</b> 1100 $5 }</p>\r\nend");
}

TEST_F(Template, KeepsTheLinesOfTheBranchThatHolds)
{
    // Directive lines vanish together with their line ends, indented ones too. With n = 2 and
    // inner false, the inner $endif must close only the inner block, which leaves a, two and z.
    const QString text =
        "a\n$if n == 1\none\n$elseif n == 2\ntwo\n  $if inner\ninner\n  $endif\n$else\nother\n$endif\nz\n";
    const std::pair<int, QString> cases[] = {{1, "a\none\nz\n"}, {2, "a\ntwo\nz\n"}, {3, "a\nother\nz\n"}};
    Set("inner", false);
    for (const auto& [n, expected] : cases) {
        Set("n", n);
        EXPECT_EQ(Expand(text).text, expected) << n;
    }
    // The loop left n at 3, so the middle branch has to be chosen again before the nested block
    // can show.
    Set("n", 2);
    Set("inner", true);
    EXPECT_EQ(Expand(text).text, "a\ntwo\ninner\nz\n");
}

TEST_F(Template, ReportsWhereItIsWrongAndWritesNothing)
{
    const std::pair<QString, QString> cases[] = {
        {"ok\n${1 +}\n", "line 2"},
        {"${open\n", "has no '}'"},
        {"$if true\nx\n", "no '$endif'"},
        {"$else\n", "no '$if'"},
        {"$if true\n$else\n$else\n$endif\n", "follows '$else'"},
        {"$include x\n", "'$include' is not known"},
        {"$param 1x string \"p\" a\n", "$param NAME TYPE"},
        {"$param n int \"p\" many\n", "$param NAME TYPE"},
        {"$param n int \"p\" 1\n$param n int \"q\" 2\n", "declared twice"},
        // A branch that is left out is checked all the same.
        {"$if false\n${)}\n$endif\n", "line 2"},
    };
    for (const auto& [text, expected] : cases) {
        const TemplateResult page = Expand(text);
        EXPECT_FALSE(page) << qPrintable(text);
        // Even where the lines before the mistake were fine, as with "ok" in the first case, no
        // partial text is returned.
        EXPECT_EQ(page.text, "");
        EXPECT_TRUE(page.error.contains(expected)) << qPrintable(page.error);
        EXPECT_TRUE(page.error.contains("'page'"));
    }
}

TEST_F(Template, DeclaresParametersWithTheirTypesAndDefaults)
{
    // The options after the colon of a choice become the parameters of a list control, while the
    // default is given as the last word of the line.
    const HtmlTemplate page("$param title string \"Title\" \"My page\"\n"
                            "$param loops int \"Loops\" 3\n"
                            "$param scale number \"Scale\" 1.5\n"
                            "$param menu boolean \"Menu\" true\n"
                            "$param quality choice:low|high \"Quality\" high\n"
                            "$# a comment\n<html>\n",
                            "page");
    const std::vector<TemplateParameter> parameters = page.Parameters();
    ASSERT_EQ(parameters.size(), 5U);
    EXPECT_EQ(parameters[0].definition.prompt, "Title");
    EXPECT_EQ(parameters[0].defaultValue, CZSValue(u"My page"_qs));
    EXPECT_EQ(parameters[1].definition.type, ePropertyType::Int);
    EXPECT_EQ(parameters[1].defaultValue, CZSValue(3));
    EXPECT_EQ(parameters[2].defaultValue, CZSValue(1.5));
    EXPECT_EQ(parameters[3].defaultValue, CZSValue(true));
    EXPECT_EQ(parameters[4].definition.control, ePropertyControlType::List);
    EXPECT_EQ(parameters[4].definition.controlParams, "low|high");
    EXPECT_EQ(page.Expand(scope).text, "<html>\n");
}

TEST(TemplateParameters, KeepTheValuesThatAreThereAndTakeDefaultsForTheRest)
{
    CDocObj movie;
    CExportSettingsObj& settings = movie.GetExportSettingsObj();
    // The text "7" stands where an int is declared, so it has to become the number 7 rather than
    // give way to the default 3. The page does not declare "other", which must neither be lost nor
    // be counted as a parameter.
    settings.GetParameterValues()->SetProperty("loops", u"7"_qs);
    settings.GetParameterValues()->SetProperty("other", 1);
    const HtmlTemplate page("$param loops int \"Loops\" 3\n$param menu boolean \"Menu\" true\n", "page");
    DefineTemplateParameters(settings, page.Parameters());
    ASSERT_EQ(settings.GetComponent().parameters.size(), 2U);
    EXPECT_EQ(settings.GetParameterValues()->Get("loops"), CZSValue(7));
    EXPECT_EQ(settings.GetParameterValues()->Get("menu"), CZSValue(true));
    EXPECT_EQ(settings.GetParameterValues()->Get("other"), CZSValue(1));
}

} // namespace
} // namespace zanvo
