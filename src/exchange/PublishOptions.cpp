/*
 * Finds, lists and reads HTML templates, and keeps the user's choice of them for export and for
 * browser tests. Names pass through AsHtmlTemplateName when they are stored, read back or looked
 * up, so these places agree on one form. Lookup and listing both let the user's folder hide a
 * built-in template of the same name.
 */
#include "exchange/PublishOptions.h"

#include "platform/FileSpec.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace zanvo {

namespace {

constexpr QStringView kDefaultName = u"default";
constexpr QStringView kBuiltInFolder = u":/templates/";
constexpr Option<QString> kDefaultHtmlTemplate{u"Options", u"DefaultHTMLTemplate", kDefaultName};
constexpr Option<QString> kTestInBrowserTemplate{u"Options", u"TestInBrowserTemplate", kDefaultName};

QString WithoutTemplateExtension(QString name)
{
    for (const QString& extension : kHtmlTemplateExtensions) {
        if (name.endsWith(extension, Qt::CaseInsensitive))
            return name.chopped(extension.size());
    }
    // Some other suffix is dropped as well, so "page.htm" gives "page". QFileInfo looks at the
    // last path part only, so a dot in a folder name, as in "v1.2/page", does no harm.
    const QFileInfo file(name);
    return file.suffix().isEmpty() ? name : name.chopped(file.suffix().size() + 1);
}

QStringList TemplatesIn(const QString& folder)
{
    QStringList names;
    QStringList patterns;
    for (const QString& extension : kHtmlTemplateExtensions)
        patterns.append(u'*' + extension);
    QDirIterator files(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    // Names are relative to the folder, so a file in a subfolder is listed as "sub/page".
    while (files.hasNext())
        names.append(WithoutTemplateExtension(QDir(folder).relativeFilePath(files.next())));
    names.sort(Qt::CaseInsensitive);
    // "page.zvhtml" and "page.zvht" in one folder yield the same name, which is offered once.
    names.removeDuplicates();
    return names;
}

} // namespace

QString GetDefaultHTMLTemplatesFolder()
{
    return CFileSpec(CFileSpec::Location::UserDataFolder).GetFolder() + "HTMLTemplates/";
}

QString GetHTMLTemplatesFolder()
{
    // A named folder counts only while the mode is on; with the mode off, or the name empty, the
    // default folder is used.
    const QString named = kOptionHtmlTemplatesMode.Get() ? kOptionHtmlTemplatesFolder.Get() : QString();
    return named.isEmpty() ? GetDefaultHTMLTemplatesFolder() : WithTrailingSeparator(ToLocalPath(named));
}

QString AsHtmlTemplateName(const QString& name)
{
    // For example, " page.zvht " becomes "page", and a name of spaces alone becomes "default".
    const QString trimmed = WithoutTemplateExtension(name.trimmed()).replace(u'\\', u'/');
    return trimmed.isEmpty() ? kDefaultName.toString() : trimmed;
}

QString GetOptionDefaultHTMLTemplate()
{
    return AsHtmlTemplateName(kDefaultHtmlTemplate.Get());
}

void SetOptionDefaultHTMLTemplate(const QString& name)
{
    kDefaultHtmlTemplate.Set(AsHtmlTemplateName(name));
}

QString GetOptionTestInBrowserTemplate()
{
    return AsHtmlTemplateName(kTestInBrowserTemplate.Get());
}

void SetOptionTestInBrowserTemplate(const QString& name)
{
    kTestInBrowserTemplate.Set(AsHtmlTemplateName(name));
}

QString FindHtmlTemplateFile(const QString& name)
{
    const QString wanted = AsHtmlTemplateName(name);
    // The folder is the outer loop, so either extension in the user's folder wins over a built-in
    // file; within one folder ".zvhtml" is tried first.
    for (const QString& folder : {GetHTMLTemplatesFolder(), kBuiltInFolder.toString()}) {
        for (const QString& extension : kHtmlTemplateExtensions) {
            if (const QString path = folder + wanted + extension; QFileInfo(path).isFile())
                return path;
        }
    }
    return {};
}

QStringList ListHtmlTemplates(const QString& folder)
{
    QStringList names = TemplatesIn(folder.isEmpty() ? GetHTMLTemplatesFolder() : folder);
    for (const QString& builtIn : TemplatesIn(kBuiltInFolder.toString())) {
        // The comparison ignores case, so a user's "Default" keeps the built-in "default" off the
        // list.
        if (!names.contains(builtIn, Qt::CaseInsensitive))
            names.append(builtIn);
    }
    return names;
}

std::vector<TemplateParameter> ReadHtmlTemplateParameters(const QString& name)
{
    QByteArray bytes;
    const QString file = FindHtmlTemplateFile(name);
    if (file.isEmpty() || !ReadWholeFile(file, bytes))
        return {};
    return HtmlTemplate(DecodeTextFile(bytes), name).Parameters();
}

void LoadHTMLTemplateParameters(const QString& name, CZanvoObj& settings)
{
    // A template that is missing or unreadable arrives here as an empty list, just like one that
    // declares no parameters.
    DefineTemplateParameters(settings, ReadHtmlTemplateParameters(name));
}

} // namespace zanvo
