#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace zanvo {

// The corrections made while a movie was loaded, each as what it was and what it became.
struct ChangeReport {
    using Changes = std::vector<std::pair<QString, QString>>;

    Changes replacedFonts;
    // Each field that an old movie bound by its name, with the variable it has been bound to instead.
    Changes renamedVariables;
    Changes renamedObjects;
    Changes changedScripts;
    // Instances that would have shown the symbol they are part of, each with that symbol.
    Changes unlinkedInstances;

    // Each face that a text asked for and the system lacks, with the face shown instead; a pair is noted once.
    void AddFontSubstitution(const QString& wanted, const QString& used);
    // Nothing for an index outside the list.
    std::optional<std::pair<QString, QString>> GetFontSubstitution(int index) const;
    int GetFontSubstitutionCount() const { return static_cast<int>(replacedFonts.size()); }
    void ClearFontSubstitutions() { replacedFonts.clear(); }

    // Empty when nothing was corrected.
    QString ToText() const;
};

} // namespace zanvo
