#pragma once

#include "exchange/HtmlTemplate.h"
#include "platform/Settings.h"

#include <QStringList>

namespace zanvo {

// What happens around saving and exporting; each "Ask" option asks each time instead.
inline constexpr Option<bool> kOptionExportOnSave{u"Options", u"ExportOnSave", false};
inline constexpr Option<bool> kOptionAskAboutExportOnSave{u"Options", u"AskAboutExportOnSave", true};
inline constexpr Option<bool> kOptionEditHtmlOnExport{u"Options", u"EditHTMLOnExport", false};
inline constexpr Option<bool> kOptionAskAboutEditHtmlOnExport{u"Options", u"AskAboutEditHTMLOnExport", true};
// Whether an export opens the export settings first.
inline constexpr Option<bool> kOptionShowExportSettings{u"Export", u"ShowExportSettings", true};

// The user's own switches of the rendered exports, which the producer reads too.
inline constexpr Option<bool> kOptionAviAllowChangeFps{u"ExportAVI", u"AllowChangeFPS", true};
inline constexpr Option<bool> kOptionAviExportAudio{u"ExportAVI", u"ExportAudio", true};
inline constexpr Option<bool> kOptionAviExportAlpha{u"ExportAVI", u"ExportAlpha", false};
inline constexpr Option<int> kOptionAviSoundCaptureDevice{u"ExportAVI", u"SelectedSoundCaptureDriver", 0};
inline constexpr Option<bool> kOptionGifAllowChangeFps{u"ExportGIF", u"AllowChangeFPS", true};
inline constexpr Option<bool> kOptionGifExportAlpha{u"ExportGIF", u"ExportAlpha", false};
inline constexpr Option<bool> kOptionPngAllowChangeFps{u"ExportPNG", u"AllowChangeFPS", true};
inline constexpr Option<bool> kOptionPngExportAlpha{u"ExportPNG", u"ExportAlpha", false};

// What the exported page says of the program that made it.
inline constexpr Option<QString> kOptionHomePage{u"Options", u"HomePage", u"https://www.zanvoworks.com/"};
inline constexpr Option<QString> kOptionGeneratorComment{u"Options", u"GeneratorComment",
                                                         u"<!-- Made with Zanvo Studio -->"};

// Whether HTML templates are in the folder that the user named, rather than in the program's own.
inline constexpr Option<bool> kOptionHtmlTemplatesMode{u"Options", u"HTMLTemplatesMode", false};
inline constexpr Option<QString> kOptionHtmlTemplatesFolder{u"Options", u"HTMLTemplatesFolder"};

// The extensions of template files; the first is the one that new ones get.
inline const QStringList kHtmlTemplateExtensions{u".zvhtml"_qs, u".zvht"_qs};

QString GetDefaultHTMLTemplatesFolder();
// Ends in "/".
QString GetHTMLTemplatesFolder();
// Template names are paths below the folder, without extension; an empty name is "default".
QString GetOptionDefaultHTMLTemplate();
void SetOptionDefaultHTMLTemplate(const QString& name);
QString GetOptionTestInBrowserTemplate();
void SetOptionTestInBrowserTemplate(const QString& name);
QString AsHtmlTemplateName(const QString& name);

// The file of a template: in the folder, or else built into the program. Empty when there is none.
QString FindHtmlTemplateFile(const QString& name);
// Every template that can be chosen, the folder's first, sorted; by default in the folder of the preferences.
QStringList ListHtmlTemplates(const QString& folder = {});
// Gives the object the parameters that the template declares, as DefineTemplateParameters does.
void LoadHTMLTemplateParameters(const QString& name, CZanvoObj& settings);
// What the template declares; nothing for a template that is missing or cannot be read.
std::vector<TemplateParameter> ReadHtmlTemplateParameters(const QString& name);

} // namespace zanvo
