#pragma once

#include "script/BucketMap.h"

#include <memory>
#include <vector>

namespace zanvo {

// An element or a text node of a small XML document.
class CXMLTag {
public:
    explicit CXMLTag(const QString& name = {}) : m_name(name) {}

    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    const QString& GetText() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }
    bool IsText() const { return m_name.isEmpty() && !m_text.isEmpty(); }

    // An absent attribute and an empty one are the same thing.
    QString GetAttribute(const QString& name) const;
    void SetAttribute(const QString& name, const QString& value);

    const std::vector<std::unique_ptr<CXMLTag>>& GetChildren() const { return m_children; }
    CXMLTag& AppendChild(std::unique_ptr<CXMLTag> child) { return *m_children.emplace_back(std::move(child)); }

    // The attribute, or the text of the last child element of that name that holds one.
    QString GetField(const QString& name) const;

    // One line for each tag and text, children indented by a tab.
    QString ToString(const QString& indent = {}) const;
    // The whole document as a file: UTF-8 after its byte-order mark, or the ANSI code page with CR LF line ends.
    QByteArray ToFileBytes(bool utf8) const;

private:
    QString m_name;
    QString m_text;
    BucketMap<QString> m_attributes;
    std::vector<std::unique_ptr<CXMLTag>> m_children;
};

// Reads the first tag of the text, which is taken to lie inside an element of the given name.
// Null when there is none or the text is malformed.
std::unique_ptr<CXMLTag> ParseXML(const QString& text, const QString& enclosingName = {});

} // namespace zanvo
