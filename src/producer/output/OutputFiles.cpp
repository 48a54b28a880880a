/*
 * Works out the output prefix and, from it, the output path of a chapter for the project's current
 * format.
 */
#include "producer/output/OutputFiles.h"

#include "producer/project/ProducerProject.h"
#include "producer/support/FileHelpers.h"

#include <QDir>

namespace zanvo {

QString GetOutputPrefix(const CProducerProject& project)
{
    return project.GetPublishPrefix().isEmpty() ? IDS_RSM_UNTITLED.Text() : project.GetPublishPrefix();
}

QString GetOutputFileName(const CProducerProject& project, int chapterIndex, bool movieFromBytes)
{
    const QString prefix = GetOutputPrefix(project);
    const QString number = ZeroPadNumber(chapterIndex + 1, 4);
    // The program hands the folders over with their trailing separator.
    const auto named = [&](const QString& folder, QStringView extension, bool numbered) {
        // The added slash doubles the separator that a folder already ends with, and cleanPath
        // folds the two into one: D:/out//show-0001.avi becomes D:/out/show-0001.avi. All parts go
        // into a single arg call, so a %1 inside the prefix is left as it is.
        return QDir::cleanPath(numbered ? u"%1/%2-%3.%4"_qs.arg(folder, prefix, number, extension)
                                        : u"%1/%2.%3"_qs.arg(folder, prefix, extension));
    };
    switch (project.GetOutputFormat()) {
    case OutputFormat::Avi: return named(project.GetAVIOutputPath(), u"avi", !movieFromBytes);
    case OutputFormat::Mpeg: return named(project.GetMPEGOutputPath(), u"mpg", true);
    case OutputFormat::Gif: return named(project.GetGIFOutputPath(), u"gif", !movieFromBytes);
    case OutputFormat::ImageSequence: return project.GetImageOutputFolder();
    case OutputFormat::Vcd: return project.GetVCDLocalOutputPath();
    case OutputFormat::Dvd: return project.GetDVDLocalOutputPath();
    }
    return {};
}

} // namespace zanvo
