/*
 * Writes the HTML page that shows a movie, together with the movie's SWF. ExportHtml clears the
 * names that the movie has collected, builds the SWF, which fills them again, and then makes the
 * page: the template is found and read, its variables are set in a script scope, and the expanded
 * text is written as UTF-8. The build has to come before the page, because keywords, anchors, URLs
 * and FSCommand handlers are taken from those collected names. A failure at one step ends the
 * export with succeeded still false.
 */
#include "exchange/HtmlExport.h"

#include "exchange/HtmlTemplate.h"
#include "exchange/PublishOptions.h"
#include "exchange/SwfExport.h"
#include "model/DocObj.h"
#include "platform/FileSpec.h"
#include "platform/Files.h"
#include "platform/Product.h"
#include "platform/Prompts.h"
#include "platform/TextFile.h"
#include "platform/names/ScriptText.h"
#include "script/objects/ZSGlobal.h"
#include "script/objects/ZSObjectBase.h"
#include "script/objects/ZSScope.h"
#include "swf/writer/FileMessages.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_NO_HTML_TEMPLATE, 0, "The HTML template '%1' was not found in\n%2");

constexpr int kCommentLineLength = 80;
constexpr int kMaxUserNameLength = 256;
constexpr QStringView kSwfExtension = u".swf";
constexpr QStringView kHtmlExtension = u".html";

// The table below must stay in rising order of swfVersion, as PlayerVersionText takes the first
// row that is high enough.
struct PlayerVersion {
    int swfVersion;
    QStringView text;
};

// The first release of each player that a page asks for.
constexpr PlayerVersion kPlayerVersions[] = {
    {4, u"4,0,2,0"}, {5, u"5,0,42,0"}, {6, u"6,0,79,0"}, {7, u"7,0,19,0"}, {8, u"8,0,22,0"}, {9, u"9,0,28,0"},
};

// A comment must not hold "--".
QString AsCommentText(const QString& text)
{
    QString safe = EscapeHtml(text);
    // One pass is not enough: "---" becomes "- --", and only the second pass makes it "- - -".
    while (safe.contains(u"--"))
        safe.replace(u"--"_qs, u"- -"_qs);
    return safe;
}

QString CommentLines(const QStringList& lines)
{
    QString tags;
    for (const QString& line : lines)
        tags += u"<!-- "_qs + AsCommentText(line) + u" -->\n"_qs;
    return tags;
}

QString UserName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = QDir::home().dirName();
    return name.left(kMaxUserNameLength);
}

QString GeneratorText()
{
    return GetProgramProductName() + u" ("_qs + GetProgramProductVersion() + u") "_qs + kOptionHomePage.Get();
}

// A name by which a script may call the handler.
QString AsFunctionPrefix(const QString& id)
{
    const QString name = MakeScriptIdentifier(id);
    return name.isEmpty() ? u"movie"_qs : name;
}

// A script block must not end early at "</".
QString InScriptBlock(const QString& literal)
{
    // In a script string "\/" reads as "/", so the value stays the same. The copy is needed
    // because replace changes its string in place.
    return QString(literal).replace(u"</"_qs, u"<\\/"_qs);
}

QString FindPageTemplate(const CDocObj& movie, bool isTest)
{
    if (isTest)
        return GetOptionTestInBrowserTemplate();
    const HtmlExportSettings& html = movie.GetHtmlSettings();
    return html.useDefaultTemplate || html.templateName.isEmpty() ? GetOptionDefaultHTMLTemplate()
                                                                  : AsHtmlTemplateName(html.templateName);
}

// As the file's own marks say, even to a user who could write it all the same.
bool IsWriteProtected(const QString& path)
{
    // A path with no file yet is not protected, while a folder at that path counts as protected.
    const QFileInfo file(path);
    const QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return file.exists() && (!file.isFile() || !file.isWritable() || !(file.permissions() & anyWrite));
}

bool WritePage(CDocObj& movie, const HtmlPageOptions& options)
{
    const QString name = FindPageTemplate(movie, options.isTest);
    const QString file = FindHtmlTemplateFile(name);
    if (file.isEmpty()) {
        ShowError(IDS_NO_HTML_TEMPLATE(name, GetHTMLTemplatesFolder()));
        return false;
    }
    QByteArray bytes;
    if (const FileStatus read = ReadWholeFile(file, bytes); !read) {
        ShowError(read.error);
        return false;
    }

    CZSScope scope;
    scope.Init(movie.GetScriptObject(), CZSGlobal::GetGlobal().get());
    // Set before the parameters below, so that a parameter with the name of one of these
    // variables, such as "bgcolor", finds it there and does not put its default over it.
    SetTemplateVariables(movie, options, *scope.GetLocals());
    const HtmlTemplate pageTemplate(DecodeTextFile(bytes), name);
    // A movie whose export settings never showed this template holds none of its parameters: they take their
    // defaults, as the export settings would show them, and the movie is left as it is.
    const ScriptObjectHandle stored = movie.GetExportSettingsObj().GetParameterValues();
    for (const TemplateParameter& parameter : pageTemplate.Parameters()) {
        CZSValue value;
        const QString& parameterName = parameter.definition.name;
        if (!stored->GetProperty(parameterName, value, true) &&
            !scope.GetLocals()->GetProperty(parameterName, value, true))
            scope.GetLocals()->SetProperty(parameterName, parameter.defaultValue);
    }
    // Parameters stops without a message at an error in the template; the same error comes up
    // again here and is shown.
    const TemplateResult page = pageTemplate.Expand(scope);
    if (!page) {
        ShowError(page.error);
        return false;
    }

    // The two sizes differ as soon as one character is not ASCII: an accented "e" is one UTF-16
    // unit but two bytes in UTF-8.
    QByteArray text = page.text.toUtf8();
    // A page of ASCII alone reads the same in any encoding.
    if (text.size() != page.text.size())
        text.prepend("\xEF\xBB\xBF");
    if (const FileStatus written = WriteFileAtomically(options.pagePath, text); !written) {
        ShowError(IDS_SWF_WRITE_ERROR(QFileInfo(options.pagePath).fileName(), written.error.section(u'\n', -1)));
        return false;
    }
    return true;
}

} // namespace

QString PlayerVersionText(int swfVersion)
{
    // Version 5 gives "5,0,42,0"; anything below 4 gets the row for 4.
    for (const PlayerVersion& version : kPlayerVersions) {
        if (swfVersion <= version.swfVersion)
            return version.text.toString();
    }
    // Versions above the last row, such as 10, get that row: "9,0,28,0".
    return std::end(kPlayerVersions)[-1].text.toString();
}

PageMovieName GetPageMovieName(const CDocObj& movie, const QString& pagePath)
{
    const HtmlExportSettings& html = movie.GetHtmlSettings();
    if (html.swfNamedLikePage || html.swfName.isEmpty()) {
        // For a page "out/intro.html" this gives the id "intro" and the file "intro.swf".
        const QString id = QFileInfo(pagePath).completeBaseName();
        return {id, id + kSwfExtension.toString()};
    }
    // A folder in the setting is dropped, because the SWF goes beside the page: "films/banner"
    // gives "banner.swf".
    const QFileInfo named(html.swfName);
    const QString file = named.suffix().isEmpty() ? named.fileName() + kSwfExtension.toString() : named.fileName();
    return {QFileInfo(file).completeBaseName(), file};
}

QString BuildKeywords(const QStringList& keywords)
{
    QStringList sorted = keywords;
    sorted.sort(Qt::CaseInsensitive);
    // Sorting ignores case but this does not, so "Zoom" twice becomes one, while "Zoom" and "zoom"
    // both stay.
    sorted.removeDuplicates();
    return sorted.join(u", ");
}

QString BuildKeywordCommentTags(const QStringList& keywords)
{
    QStringList lines;
    QString line;
    for (const QString& word : BuildKeywords(keywords).split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the space in front of the word. A line of 75 takes a word of 4, making 80,
        // while a word of 5 would make 81 and starts a new line. A single word longer than the
        // limit gets a line to itself.
        if (!line.isEmpty() && line.size() + 1 + word.size() > kCommentLineLength) {
            lines.append(line);
            line.clear();
        }
        line += (line.isEmpty() ? QString() : u" "_qs) + word;
    }
    if (!line.isEmpty())
        lines.append(line);
    return CommentLines(lines);
}

QString BuildUrlCommentTags(const QStringList& urls)
{
    QStringList unique = urls;
    // Unlike the keywords, these keep the order in which they were first collected.
    unique.removeDuplicates();
    return CommentLines(unique);
}

QString BuildAnchorTags(const QStringList& anchors)
{
    QString tags;
    for (const QString& anchor : anchors) {
        const QString name = EscapeHtml(anchor);
        tags += u"<a id=\""_qs + name + u"\" name=\""_qs + name + u"\"></a>\n"_qs;
    }
    return tags;
}

QString BuildFsCommandTag(const QString& movieId, const QStringList& commands)
{
    if (commands.isEmpty())
        return {};
    // The prefix names both the function and the Sub that passes calls on to it, so the two must
    // be built from the same one. The element is still looked up by the raw id, which may differ
    // from the prefix.
    const QString prefix = AsFunctionPrefix(movieId);
    QString block = u"<script>\n"
                    u"// Receives the FSCommand calls of the movie.\n"
                    u"function "_qs +
                    prefix +
                    u"_DoFSCommand(command, args) {\n"_qs
                    u"    var movie = document.getElementById("_qs +
                    InScriptBlock(QuoteScriptString(movieId)) + u");\n"_qs;
    for (const QString& command : commands) {
        block += u"    if (command == "_qs + InScriptBlock(QuoteScriptString(command)) +
                 u") {\n"_qs
                 u"        // What the page does for it.\n"
                 u"    }\n";
    }
    block += u"}\n</script>\n"
             u"<script language=\"VBScript\">\n"
             u"On Error Resume Next\n"
             u"Sub "_qs +
             prefix +
             u"_FSCommand(ByVal command, ByVal args)\n"_qs
             u"    Call "_qs +
             prefix +
             u"_DoFSCommand(command, args)\n"_qs
             u"End Sub\n"
             u"</script>\n";
    return block;
}

void SetTemplateVariables(CDocObj& movie, const HtmlPageOptions& options, CZSObjectBase& variables)
{
    const PageMovieName name = GetPageMovieName(movie, options.pagePath);
    const ExportedNames& collected = movie.GetExportedNames();
    // Written as "#" and two hex digits for each part: 255, 128, 0 gives "#FF8000".
    const CColor background = movie.GetBackgroundColor();
    // Used where the options ask for kStageSize, rounded to whole pixels: 550.5 gives 551.
    const CDoublePoint size = movie.GetMovieSize();

    CZSValue base;
    const QString ownBase = movie.GetNamedProperty(u"base"_qs, base) ? base.ToString() : QString();
    QString baseFixed = ownBase;
    // With a base folder, the movie's own base, or the folder itself when there is none, goes
    // through EscapeUrl. Without one, the movie's base is used unchanged.
    if (!options.baseFolder.isEmpty())
        baseFixed = EscapeUrl(ownBase.isEmpty() ? options.baseFolder : ownBase, true, options.baseFolder);

    const auto set = [&variables](const char* variable, const CZSValue& value) {
        variables.SetProperty(QString::fromLatin1(variable), value);
    };
    set("testinbrowser", options.isTest);
    set("id", name.id);
    set("movie", name.file);
    set("bgcolor", QString::asprintf("#%02X%02X%02X", background.Red(), background.Green(), background.Blue()));
    set("version", PlayerVersionText(movie.GetMinimumPlayerVersion()));
    set("swfwidth",
        options.width == HtmlPageOptions::kStageSize ? static_cast<int>(std::lround(size.x)) : options.width);
    set("swfheight",
        options.height == HtmlPageOptions::kStageSize ? static_cast<int>(std::lround(size.y)) : options.height);
    set("basefixed", baseFixed);
    set("generator", GeneratorText());
    set("defauthor", UserName());
    set("hasanchor", !collected.anchors.isEmpty());
    set("keywords", BuildKeywords(collected.keywords));
    set("fscommandtag", BuildFsCommandTag(name.id, collected.fsCommands));
    set("keywordscommenttags", BuildKeywordCommentTags(collected.keywords));
    set("urlscommenttags", BuildUrlCommentTags(collected.urls));
    set("anchortags", BuildAnchorTags(collected.anchors));
    set("adtag", kOptionGeneratorComment.Get() + u'\n');
}

HtmlExportResult ExportHtml(CDocObj& movie, const HtmlPageOptions& options)
{
    // SetTemplateVariables works out the name again from the same path, so the page refers to the
    // file built here.
    const PageMovieName name = GetPageMovieName(movie, options.pagePath);
    HtmlExportResult result;
    result.swfPath = QFileInfo(options.pagePath).absoluteDir().filePath(name.file);
    // The build fills these again, so the page tells of the movie only when it is built.
    movie.GetExportedNames() = {};
    if (options.buildSwf) {
        result.swfSize =
            WriteSwfFile(movie, result.swfPath, {.baseFolder = options.baseFolder, .useMovieClipOffset = false});
        // A negative size means that the build failed; the page is then left as it was.
        if (result.swfSize < 0)
            return result;
    }
    // By now the SWF may have been written. The result still gives its path and size, though
    // succeeded stays false.
    if (IsWriteProtected(options.pagePath)) {
        ShowWarning(IDS_SWF_WRITE_PROTECTED(QFileInfo(options.pagePath).fileName()));
        return result;
    }
    result.succeeded = WritePage(movie, options);
    return result;
}

HtmlExportResult PublishHtmlTo(CDocObj& movie, const QString& path)
{
    CFileSpec page(path);
    if (page.GetExtension().isEmpty())
        page.SetExtension(kHtmlExtension.toString());
    // The other options keep their defaults: the SWF is built, the size is the stage's and there
    // is no base folder.
    return ExportHtml(movie, {.pagePath = page.GetPath()});
}

bool ExportHtmlUnattended(const QString& moviePath, const QString& outputPath)
{
    const QFileInfo source(moviePath);
    const QString path = outputPath.isEmpty()
                             ? source.dir().filePath(source.completeBaseName() + kHtmlExtension.toString())
                             : outputPath;
    const std::unique_ptr<CDocObj> movie = LoadMovieForExport(moviePath, path);
    // A movie that could not be loaded is null and counts as a failure.
    return movie && PublishHtmlTo(*movie, path).succeeded;
}

} // namespace zanvo
