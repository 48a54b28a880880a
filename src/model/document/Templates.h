#pragma once

#include "platform/Settings.h"

namespace zanvo {

inline constexpr QStringView kMovieExtension = u".zvo";
inline constexpr QStringView kBackupExtension = u".zbk";

// Minutes between automatic saves, as the preferences show it; 0 is off.
inline constexpr Option<int> kOptionAutoSave{u"ZVOFiles", u"AutoSave", 0};
// For tracking down a crash: the movie is written to log.zvo in the user's data folder ahead of every change.
inline constexpr Option<bool> kOptionAlwaysSaveLog{u"Debug", u"AlwaysSaveLog", false};

// Whether movie templates are in the folder that the user named, rather than in the program's own.
inline constexpr Option<bool> kOptionTemplatesMode{u"Options", u"TemplatesMode", false};
inline constexpr Option<QString> kOptionTemplatesFolder{u"Options", u"TemplatesFolder"};

QString GetDefaultTemplatesFolder();
// Ends in "/". This is where templates are saved.
QString GetTemplatesFolder();
QString GetOptionDefaultTemplate();
void SetOptionDefaultTemplate(const QString& name);
// Where the default template is saved, whether or not it exists.
QString GetDefaultTemplatePath();

} // namespace zanvo
