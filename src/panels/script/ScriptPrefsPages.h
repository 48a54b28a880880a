#pragma once

#include <QStringList>

class QWidget;

namespace zanvo {

class CXPropertyPage;
struct ScriptEditorSettings;

// The page of the script editor's font, indentation, colours and keywords. It works on a copy of the shared
// settings and writes them on Apply or OK.
CXPropertyPage* NewScriptEditorPrefsPage();
// The page that chooses the folder of include files.
CXPropertyPage* NewScriptPrefsPage();
// The editor's own settings command: the preferences of the script editor's page alone; true after OK.
bool ShowScriptEditorPreferences(QWidget* parent);

// Edits a list of keywords; true after OK, with the list changed in place.
bool EditCustomKeywords(QStringList& keywords, QWidget* parent);

} // namespace zanvo
