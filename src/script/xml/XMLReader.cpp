/*
 * Parses a small XML text by recursive descent over the script lexer's markup tokens and builds a
 * tree of CXMLTag nodes. ReadTag and ReadChildren call each other, one level deeper for each
 * nested element, and the routines share the one current token of the stream. A failure is passed
 * up as false, and ParseXML then returns null.
 */
#include "script/lexer/ScriptTokenStream.h"
#include "script/xml/XMLTag.h"

namespace zanvo {

namespace {

constexpr int kMaxDepth = 256;

// Builds tags from the script lexer's markup tokens. Each routine answers false when the text is malformed.
class CXMLReader {
public:
    explicit CXMLReader(const CScriptSource& source) : m_stream(&source)
    {
        m_stream.SetMarkupMode(true);
        m_stream.Reset();
    }

    // Succeeds without a tag on the closing tag of the enclosing element.
    bool ReadTag(const QString& enclosingName, int depth, std::unique_ptr<CXMLTag>& tag)
    {
        SkipFiller();
        if (Token().kind == TokenMarkupText) {
            tag = std::make_unique<CXMLTag>();
            tag->SetText(Take());
            return true;
        }
        if (Accept(u"</"))
            return Token().kind == TokenWord && Take() == enclosingName && Accept(u">");
        // Depth starts at 0, so elements at depths 0 to 256 pass; the limit bounds the recursion.
        if (!Accept(u"<") || Token().kind != TokenWord || depth > kMaxDepth)
            return false;
        tag = std::make_unique<CXMLTag>(Take());
        return ReadAttributes(*tag) && (Accept(u"/>") || (Accept(u">") && ReadChildren(*tag, depth + 1)));
    }

private:
    const CScriptToken& Token() const { return m_stream.GetToken(); }

    QString Take()
    {
        // The text is copied first, since NextToken moves on from the token it belongs to.
        const QString text = Token().GetText();
        // A tag may be broken over several lines.
        do
            m_stream.NextToken();
        while (Token().kind == TokenInvalid && TrimScriptText(Token().GetText()).isEmpty());
        return text;
    }

    bool Accept(QStringView symbol)
    {
        // A symbol that does not match stays current, so callers can try one form after another.
        if (!Token().IsOperator(symbol))
            return false;
        Take();
        return true;
    }

    void SkipFiller()
    {
        for (;;) {
            if (Token().IsOperator(u"<?"))
                m_stream.SkipMarkupPast(u"?>");
            else if (Token().IsOperator(u"<!--"))
                m_stream.SkipMarkupPast(u"-->");
            else if (Token().kind == TokenMarkupText && Token().GetText().isEmpty())
                Take();
            else
                return;
        }
    }

    bool ReadAttributes(CXMLTag& tag)
    {
        while (Token().kind == TokenWord) {
            const QString name = Take();
            if (!Accept(u"=") || (Token().kind != TokenWord && Token().kind != TokenString))
                return false;
            tag.SetAttribute(name, Take());
        }
        return true;
    }

    bool ReadChildren(CXMLTag& parent, int depth)
    {
        // Only a closing tag leaves child empty and ends the list; a text that stops early makes
        // ReadTag fail instead.
        for (;;) {
            std::unique_ptr<CXMLTag> child;
            if (!ReadTag(parent.GetName(), depth, child))
                return false;
            if (!child)
                return true;
            parent.AppendChild(std::move(child));
        }
    }

    CScriptTokenStream m_stream;
};

} // namespace

std::unique_ptr<CXMLTag> ParseXML(const QString& text, const QString& enclosingName)
{
    // The reader keeps a pointer to the source, which must therefore outlive it.
    CScriptSource source(text);
    source.BuildLineTable();
    std::unique_ptr<CXMLTag> tag;
    // Markup after the first tag is not looked at.
    return CXMLReader(source).ReadTag(enclosingName, 0, tag) ? std::move(tag) : nullptr;
}

} // namespace zanvo
