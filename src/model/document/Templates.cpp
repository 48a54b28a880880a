/*
 * Works out the folder for movie templates and the path of the default template from the settings.
 */
#include "model/document/Templates.h"

#include "platform/FileSpec.h"

namespace zanvo {

namespace {

constexpr Option<QString> kDefaultTemplate{u"Options", u"DefaultTemplate", u"default.zvo"};

// Applied on both reading and writing the setting, so an empty name gives "default.zvo" and "my"
// gives "my.zvo" either way.
QString AsTemplateName(const QString& name)
{
    CFileSpec file(name.isEmpty() ? kDefaultTemplate.defaultValue.toString() : name);
    file.SetExtension(kMovieExtension.toString());
    return file.GetPath();
}

} // namespace

QString GetDefaultTemplatesFolder()
{
    return CFileSpec(CFileSpec::Location::UserDataFolder).GetFolder() + "ZVOTemplates/";
}

QString GetTemplatesFolder()
{
    // With the mode off the stored folder is ignored; with it on, an empty name still leads to the
    // default folder.
    const QString named = kOptionTemplatesMode.Get() ? kOptionTemplatesFolder.Get() : QString();
    return named.isEmpty() ? GetDefaultTemplatesFolder() : WithTrailingSeparator(ToLocalPath(named));
}

QString GetOptionDefaultTemplate()
{
    return AsTemplateName(kDefaultTemplate.Get());
}

void SetOptionDefaultTemplate(const QString& name)
{
    kDefaultTemplate.Set(AsTemplateName(name));
}

QString GetDefaultTemplatePath()
{
    return GetTemplatesFolder() + GetOptionDefaultTemplate();
}

} // namespace zanvo
