#pragma once

#include <QString>
#include <QStringList>

namespace zanvo {

class CDocObj;
class CZSObjectBase;

// One page with its movie.
struct HtmlPageOptions {
    static constexpr int kStageSize = -1;

    QString pagePath;
    // Where relative names in the movie start; empty for a page that is published.
    QString baseFolder = {};
    bool isTest = false;
    bool buildSwf = true;
    int width = kStageSize; // pixels
    int height = kStageSize;
};

// What an export wrote.
struct HtmlExportResult {
    bool succeeded = false;
    QString swfPath;
    qint64 swfSize = -1; // -1 when no SWF was built
};

// The player version that the page asks for, as "major,0,build,0".
QString PlayerVersionText(int swfVersion);
// What the page names its movie by: the movie's file name, and that name without its extension.
struct PageMovieName {
    QString id;
    QString file;
};
PageMovieName GetPageMovieName(const CDocObj& movie, const QString& pagePath);

// The blocks that the page gets from what the build collected.
QString BuildKeywords(const QStringList& keywords);
QString BuildKeywordCommentTags(const QStringList& keywords);
QString BuildUrlCommentTags(const QStringList& urls);
QString BuildAnchorTags(const QStringList& anchors);
// The handlers that receive the movie's FSCommand calls; empty when it makes none.
QString BuildFsCommandTag(const QString& movieId, const QStringList& commands);

// Sets the variables that the template refers to, as docs/publishing.md lists them.
void SetTemplateVariables(CDocObj& movie, const HtmlPageOptions& options, CZSObjectBase& variables);

// Builds the movie's SWF beside the page, then expands the template into the page. Problems are reported through the
// prompts, and nothing is asked.
HtmlExportResult ExportHtml(CDocObj& movie, const HtmlPageOptions& options);
// Gives the path ".html" when it has no extension; the SWF is named as the movie's settings say.
HtmlExportResult PublishHtmlTo(CDocObj& movie, const QString& path);
// Opens a project file and publishes it, by default beside itself.
bool ExportHtmlUnattended(const QString& moviePath, const QString& outputPath = {});

} // namespace zanvo
