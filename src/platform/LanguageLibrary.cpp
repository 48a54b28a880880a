/*
 * Chooses the language of the program's texts and lays the texts of a JSON library over them.
 * LoadLanguageResources sets the built-in language first, then tries the general library and after
 * it the one named for the language, stopping at the first that loads. LoadLanguageLibrary passes
 * the replacements on only once the file has been read, parsed and matched by version, so a
 * refused library replaces nothing.
 */
#include "platform/LanguageLibrary.h"

#include "platform/FileSpec.h"
#include "platform/Files.h"
#include "platform/Product.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"
#include "platform/SettingsRoot.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_LANGUAGE_LIBRARY_MISMATCH, 6039,
           "The resource %1 is not loaded\nbecause the build dates are not matched.\n\n"
           "EXE Build Date: %2\nDLL Build Date: %3");

constexpr QLatin1String kLibraryExtension(".json");
constexpr QLatin1String kBuiltInAbbreviation("ENU");

TextReplacements ReadReplacements(const QJsonObject& strings)
{
    TextReplacements replacements;
    for (auto entry = strings.begin(); entry != strings.end(); ++entry) {
        if (!entry->isString())
            continue;
        // A key that is not a number converts to 0. So "6187" is stored by number and "Width" by
        // English text, as is "0" itself.
        if (const int id = entry.key().toInt(); id > 0)
            replacements.byNumber.insert(id, entry->toString());
        else
            replacements.byEnglish.insert(entry.key(), entry->toString());
    }
    return replacements;
}

} // namespace

QLocale GetUserInterfaceLanguage()
{
    const QStringList preferred = QLocale::system().uiLanguages();
    return preferred.isEmpty() ? QLocale::system() : QLocale(preferred.first());
}

QString GetLanguageAbbreviation(const QLocale& language)
{
    switch (language.language()) {
    case QLocale::C: return {};
    case QLocale::Chinese: return QLatin1String(language.script() == QLocale::TraditionalHanScript ? "CHT" : "CHS");
    // Only the English of the United States is ENU; British English falls through and becomes ENG.
    case QLocale::English:
        if (language.territory() == QLocale::UnitedStates)
            return kBuiltInAbbreviation;
        [[fallthrough]];
    // The terminological codes give DEU for German, where the bibliographic ones would give GER.
    default: return QLocale::languageToCode(language.language(), QLocale::ISO639Part2T).toUpper();
    }
}

void SetBuiltInLanguage(const QLocale& language)
{
    SetLanguage(language.language() == QLocale::Chinese ? Language::Chinese : Language::English);
}

void OpenLibrarySettingsAndLanguage()
{
    OpenSettings(GetSettingsFilePath());
    SetBuiltInLanguage(GetUserInterfaceLanguage());
}

bool LoadLanguageResources(const QLocale& language, const QString& folder)
{
    SetBuiltInLanguage(language);
    const QString place = folder.isEmpty() ? CFileSpec(CFileSpec::Location::ProgramFolder).GetFolder() : folder;
    const auto load = [&place](const QString& name) {
        return LoadLanguageLibrary(ResolveStoredPath(name + kLibraryExtension, place));
    };
    if (load(QStringLiteral("zanvostudio2res")))
        return true;
    const QString abbreviation = GetLanguageAbbreviation(language);
    // The ENU texts are built in, so no library is looked for.
    return !abbreviation.isEmpty() && abbreviation != kBuiltInAbbreviation &&
           load(QLatin1String("ZanvoStudio2") + abbreviation);
}

bool LoadLanguageLibrary(const QString& path)
{
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // A missing or malformed file is refused without a message; only a version mismatch shows one.
    if (!document.isObject())
        return false;
    // A library without this key compares as an empty version.
    const QString version = document[u"ProductVersion"].toString();
    if (version != GetProgramProductVersion()) {
        ShowWarning(IDS_LANGUAGE_LIBRARY_MISMATCH(CFileSpec(path).GetFileName(), GetProgramProductVersion(), version));
        return false;
    }
    SetTextReplacements(ReadReplacements(document[u"strings"].toObject()));
    return true;
}

} // namespace zanvo
