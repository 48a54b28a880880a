/*
 * Turns a text field's embedding flags and character list into a form of two radio buttons, five
 * checks and a text box, and turns the form back into flags. The constructor unpacks the flags
 * into m_values before the form starts editing them. GetEmbedding packs m_values again, so the bit
 * tests in one and the bits set in the other must stay paired.
 */
#include "panels/pages/TextAdvancedDlg.h"

#include "text/TextOptions.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TEXT_ADVANCED_TITLE, 5144, "Character Options", "字符选项");
ZANVO_TEXT(IDS_EMBED_HEADING, 0, "Embed font outlines for:", "嵌入字体概要:");
ZANVO_TEXT(IDS_EMBED_ALL, 2616, "All characters", "所有字符");
ZANVO_TEXT(IDS_EMBED_ONLY, 2619, "Only these characters", "仅仅这些字符");
ZANVO_TEXT(IDS_EMBED_UPPER, 2624, "Uppercase (A .. Z)", "大写字母(A .. Z)");
ZANVO_TEXT(IDS_EMBED_LOWER, 2620, "Lowercase (a .. z)", "小写字母(a .. z)");
ZANVO_TEXT(IDS_EMBED_DIGITS, 2618, "Numerals (0 .. 9)", "数字(0 .. 9)");
ZANVO_TEXT(IDS_EMBED_PUNCTUATION, 2622, "Punctuation", "标点");
ZANVO_TEXT(IDS_EMBED_LISTED, 2623, "These characters:", "这些字符:");

// Generic because Values is private to the dialog, so a free function cannot name it; the
// constructor passes V instead.
bool ChoosesGroups(const auto& values)
{
    return values.onlyChosen == 1;
}

} // namespace

CTextAdvancedDlg::CTextAdvancedDlg(const Embedding& embedding, QWidget* parent)
    : CXDialog(IDS_TEXT_ADVANCED_TITLE, parent), m_saved(embedding)
{
    SetPlaceBelowAnchor(true);
    const int flags = embedding.flags;
    // Every bit of kEmbedEverything must be set to select "All characters"; a partial set, or 0,
    // selects "Only these characters".
    m_values = {.onlyChosen = (flags & kEmbedEverything) == kEmbedEverything ? 0 : 1,
                .upperCase = (flags & kEmbedUpperCase) != 0,
                .lowerCase = (flags & kEmbedLowerCase) != 0,
                .digits = (flags & kEmbedDigits) != 0,
                .punctuation = (flags & kEmbedPunctuation) != 0,
                .listed = (flags & kEmbedListed) != 0,
                .characters = embedding.characters};

    using V = Values;
    m_form.Section(IDS_EMBED_HEADING);
    m_form.AddRadio(IDS_EMBED_ALL, &V::onlyChosen, 0).Name("all");
    m_form.AddRadio(IDS_EMBED_ONLY, &V::onlyChosen, 1).Name("only");
    m_form.AddCheck(IDS_EMBED_UPPER, &V::upperCase).Name("upper").EnabledIf(ChoosesGroups<V>);
    m_form.AddCheck(IDS_EMBED_LOWER, &V::lowerCase).Name("lower").EnabledIf(ChoosesGroups<V>);
    m_form.AddCheck(IDS_EMBED_DIGITS, &V::digits).Name("digits").EnabledIf(ChoosesGroups<V>);
    m_form.AddCheck(IDS_EMBED_PUNCTUATION, &V::punctuation).Name("punctuation").EnabledIf(ChoosesGroups<V>);
    m_form.AddCheck(IDS_EMBED_LISTED, &V::listed).Name("listed").EnabledIf(ChoosesGroups<V>);
    m_form.Add({}, &V::characters).Name("characters").EnabledIf([](const V& v) {
        return ChoosesGroups(v) && v.listed;
    });
    m_form.Edit(m_values);
}

CTextAdvancedDlg::Embedding CTextAdvancedDlg::GetEmbedding() const
{
    // Characters typed before switching to "All characters" are dropped, and the list the dialog
    // opened with is returned.
    if (!ChoosesGroups(m_values))
        return {kEmbedEverything, m_saved.characters};
    const int flags = (m_values.upperCase ? kEmbedUpperCase : 0) | (m_values.lowerCase ? kEmbedLowerCase : 0) |
                      (m_values.digits ? kEmbedDigits : 0) | (m_values.punctuation ? kEmbedPunctuation : 0) |
                      (m_values.listed ? kEmbedListed : 0);
    // The list is returned even with its check off, so unticking it clears kEmbedListed but keeps
    // the typed characters.
    return {flags, m_values.characters};
}

} // namespace zanvo
