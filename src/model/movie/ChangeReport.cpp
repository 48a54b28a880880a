/*
 * Collects the corrections of a load as pairs of texts and turns them into one message. Each kind
 * of correction has its own section, and a kind without entries leaves no heading behind. The
 * opening line is added only when at least one section has text.
 */
#include "model/movie/ChangeReport.h"

#include "platform/StringTable.h"

#include <algorithm>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_MOVIE_WAS_CORRECTED, 7382, "This movie has been modified so that it functions correctly.\n");
ZANVO_TEXT(IDS_FONTS_REPLACED, 0, "\nThese fonts are not installed and were replaced:");
ZANVO_TEXT(IDS_REPLACED_FONT, 6091, "* Replaced font '%1' with '%2'");
ZANVO_TEXT(IDS_VARIABLES_RENAMED, 7380, "\nThese linked variables were given new names:");
ZANVO_TEXT(IDS_RENAMED_VARIABLE, 6090, "* Field '%1' is now linked to '%2'");
ZANVO_TEXT(IDS_OBJECTS_RENAMED, 0, "\nThese objects were given new names:");
ZANVO_TEXT(IDS_SCRIPTS_CHANGED, 7606,
           "\nThis movie uses script that will no longer\nwork and has made the following changes:");
ZANVO_TEXT(IDS_INSTANCES_UNLINKED, 0, "\nThese instances showed the symbol they are part of and were emptied:");
ZANVO_TEXT(IDS_UNLINKED_INSTANCE, 0, "* '%1' in '%2'");
ZANVO_TEXT(IDS_CHANGED_NAME, 0, "* '%1' is now '%2'");
ZANVO_TEXT(IDS_CHANGED_SCRIPT, 6237, "* Changed script\n    %1\n  to\n    %2");

// The first text of a pair fills %1 and the second %2, so the order within the pairs matters. An
// object renamed from a to b gives the heading and then the line * 'a' is now 'b'.
QString Section(const ResString& heading, const ResString& entry, const ChangeReport::Changes& changes)
{
    if (changes.empty())
        return {};
    // The headings begin with a line break and each entry ends with one, which leaves a blank line
    // between sections.
    QString text = heading.Text() + u'\n';
    for (const auto& [before, after] : changes)
        text += entry(before, after) + u'\n';
    return text;
}

} // namespace

void ChangeReport::AddFontSubstitution(const QString& wanted, const QString& used)
{
    // The same wanted font with a different replacement is another pair and is kept as well.
    if (std::ranges::find(replacedFonts, std::pair(wanted, used)) == replacedFonts.end())
        replacedFonts.emplace_back(wanted, used);
}

std::optional<std::pair<QString, QString>> ChangeReport::GetFontSubstitution(int index) const
{
    if (index < 0 || index >= GetFontSubstitutionCount())
        return std::nullopt;
    return replacedFonts[index];
}

// The changed scripts come after every other correction of the load.
QString ChangeReport::ToText() const
{
    const QString sections = Section(IDS_FONTS_REPLACED, IDS_REPLACED_FONT, replacedFonts) +
                             Section(IDS_VARIABLES_RENAMED, IDS_RENAMED_VARIABLE, renamedVariables) +
                             Section(IDS_OBJECTS_RENAMED, IDS_CHANGED_NAME, renamedObjects) +
                             Section(IDS_INSTANCES_UNLINKED, IDS_UNLINKED_INSTANCE, unlinkedInstances) +
                             Section(IDS_SCRIPTS_CHANGED, IDS_CHANGED_SCRIPT, changedScripts);
    return sections.isEmpty() ? sections : IDS_MOVIE_WAS_CORRECTED.Text() + sections;
}

} // namespace zanvo
