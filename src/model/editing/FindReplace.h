#pragma once

#include <QString>

namespace zanvo {

class CDocObj;

// What to look for in the names and scripts of a movie. The numbers of the scopes are stored.
struct MovieSearch {
    enum class Scope { Layout, Scripts, Everything, CurrentScript };

    QString text;
    Scope scope = Scope::Everything;
    bool forward = true;
    bool matchCase = false;
    // Of a name, that is the whole name.
    bool wholeWord = false;
};

enum class FoundIn { Nothing, Name, Script };

// Goes on from the selection, or starts over, and selects what it finds. Concealed parts are passed over.
FoundIn FindNextMatch(CDocObj& movie, const MovieSearch& search, bool fromStart = false);
// Replaces the selected script text, or a part of the current object's name, if that is what is looked for.
bool ReplaceSelection(CDocObj& movie, const MovieSearch& search, const QString& replacement);
// One undo step. Answers the number of replacements.
int ReplaceAll(CDocObj& movie, const MovieSearch& search, const QString& replacement);

} // namespace zanvo
