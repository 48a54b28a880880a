#pragma once

#include "platform/StringTable.h"

#include <QByteArray>
#include <QString>

class QWidget;

namespace zanvo {

class CArchive;
class CDocObj;

// Told both when a codec is chosen and before an AVI export.
ZANVO_TEXT(IDS_CODEC_INCOMPATIBLE, 7276,
           "The selected CODEC is not compatible with rendering attributes (export dimension or transparency "
           "setting)\n\nPlease choose other CODEC or change the rendering attributes.");

// The rendered exports, which the producer library plays and captures.
enum class ProducerExportKind { Gif, Png, Avi };

// Everything of a movie that the job file of a rendered export says.
struct ProducerJob {
    ProducerExportKind kind = ProducerExportKind::Avi;
    // The output file, or for PNG images the name whose folder and stem they take.
    QString outputPath;
    QString temporaryFolder;
};

// Gives the path the kind's extension when it has none.
QString WithProducerExtension(ProducerExportKind kind, const QString& path);

// Writes the job that describes one chapter holding the movie handed over in memory.
void WriteProducerJob(CArchive& ar, const CDocObj& movie, const ProducerJob& job);

// Builds the movie in memory and has the producer library render it into the path; the library shows its own window
// over `parent`, or nothing without one. False, after the failure has been reported, when the movie cannot be built,
// the target or the codec cannot be used, the library is missing or its run did not finish.
bool ProduceMovie(CDocObj& movie, ProducerExportKind kind, const QString& path, QWidget* parent);

// The unattended export of the command line: opens the project file and renders it into an AVI file.
bool ExportAviUnattended(const QString& moviePath, const QString& outputPath);

} // namespace zanvo
