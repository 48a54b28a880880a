/*
 * Keeps the attributes of a tag, looks up its fields and writes the tree out as indented text or
 * as the bytes of a file.
 */
#include "script/xml/XMLTag.h"

#include "platform/CodePage.h"
#include "platform/names/ScriptText.h"

namespace zanvo {

QString CXMLTag::GetAttribute(const QString& name) const
{
    const QString* value = m_attributes.Find(name);
    return value ? *value : QString();
}

void CXMLTag::SetAttribute(const QString& name, const QString& value)
{
    // Removing the name keeps empty attributes out of the written text.
    if (value.isEmpty())
        m_attributes.Remove(name);
    else if (!name.isEmpty())
        m_attributes.Set(name, value);
}

QString CXMLTag::GetField(const QString& name) const
{
    QString text = GetAttribute(name);
    // Each match replaces the text found so far, so a child element wins over the attribute.
    for (const auto& child : m_children) {
        if (child->GetName() == name && !child->GetChildren().empty() && child->GetChildren().front()->IsText())
            text = child->GetChildren().front()->GetText();
    }
    return text;
}

QByteArray CXMLTag::ToFileBytes(bool utf8) const
{
    const QString text = ToString();
    return utf8 ? "\xEF\xBB\xBF" + text.toUtf8() : WideToAnsi(QString(text).replace(u"\n"_qs, u"\r\n"_qs));
}

QString CXMLTag::ToString(const QString& indent) const
{
    // Ampersands are escaped first, or those brought in by escaping the less-than sign would be
    // escaped again.
    if (IsText())
        return indent + QString(m_text).replace(u'&', "&amp;").replace(u'<', "&lt;") + u'\n';

    QString text = indent + u'<' + m_name;
    for (const QString& name : m_attributes.Names())
        text += u' ' + name + u'=' + QuoteXmlAttribute(GetAttribute(name));
    if (m_children.empty())
        return text + "/>\n";
    text += u">\n";
    for (const auto& child : m_children)
        text += child->ToString(indent + u'\t');
    return text + indent + "</" + m_name + ">\n";
}

} // namespace zanvo
