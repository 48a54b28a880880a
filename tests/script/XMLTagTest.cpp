/*
 * Checks that a tag tree is written as indented, escaped text which parses back to the same text,
 * and that malformed input yields no tag.
 */
#include "script/xml/XMLTag.h"
#include "support/TestSupport.h"

namespace zanvo {
namespace {

TEST(XMLTag, WritesIndentedTextThatReadsBack)
{
    CXMLTag root("x");
    root.SetAttribute("a", "\"1\" &\t<2>");
    root.SetAttribute("gone", "soon");
    // Setting an empty value removes the attribute, so "gone" is absent from the expected text.
    root.SetAttribute("gone", "");
    // A tag without a name serves as a text node and is written without brackets.
    root.AppendChild(std::make_unique<CXMLTag>()).SetText("t < u & v");
    root.AppendChild(std::make_unique<CXMLTag>("empty"));
    // The tab is written as a character reference because an XML reader turns a raw one in an
    // attribute into a space.
    const QString text = "<x a=\"&quot;1&quot; &amp;&#9;&lt;2&gt;\">\n\tt &lt; u &amp; v\n\t<empty/>\n</x>\n";
    EXPECT_EQ(root.ToString(), text);

    const auto read = ParseXML(text, "x");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetAttribute("a"), root.GetAttribute("a"));
    EXPECT_EQ(read->ToString(), text);
}

TEST(XMLTag, SkipsDeclarationsCommentsAndLineBreaksInTags)
{
    const auto tag = ParseXML("<?xml version='1.0'?>\n<!--it's <b>-->\n<a\r\n b=c\n d='e'\n/>");
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->GetName() + tag->GetAttribute("b") + tag->GetAttribute("d"), "ace");
}

TEST(XMLTag, MalformedTextGivesNothing)
{
    for (const char* text : {"", "<a>", "<a></b>", "<a b></a>", "<a b=></a>", "<>", "<a", "</root>", "<!-- open"})
        EXPECT_FALSE(ParseXML(text, "root")) << text;
    // These tags balance, so it is the depth of 100,000 levels that is refused.
    EXPECT_FALSE(ParseXML(QString("<a>").repeated(100'000) + QString("</a>").repeated(100'000)));
}

} // namespace
} // namespace zanvo
