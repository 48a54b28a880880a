#pragma once

#include <QLocale>
#include <QString>

namespace zanvo {

// A language library is a JSON file beside the program. Its keys are text numbers or English texts:
//     {"ProductVersion": "2.0.0", "strings": {"6187": "Kopie von %1", "Width": "Breite"}}

QLocale GetUserInterfaceLanguage();
// Three capitals, such as "ENU" or "CHS"; empty for the C locale.
QString GetLanguageAbbreviation(const QLocale& language);

// Speaks the built-in language nearest to `language`: Chinese for any Chinese, English for the rest.
void SetBuiltInLanguage(const QLocale& language);
// What a library loaded into a host program does first: opens the user's settings and speaks the built-in language
// nearest to the user's.
void OpenLibrarySettingsAndLanguage();

// Chooses between the built-in languages, then looks for "zanvostudio2res.json" and for the library named after
// the language, such as "ZanvoStudio2DEU.json". An empty folder means the program's. True when one is in use.
bool LoadLanguageResources(const QLocale& language = GetUserInterfaceLanguage(), const QString& folder = {});
// Refuses, with a message, a library made for another version of the program.
bool LoadLanguageLibrary(const QString& path);

} // namespace zanvo
