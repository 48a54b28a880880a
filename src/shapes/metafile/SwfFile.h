#pragma once

#include "shapes/metafile/MetafileShapes.h"
#include "swf/reader/ImportReport.h"

namespace zanvo {

// The model of an imported file, which can also be filled from a metafile: one frame that places a character for
// each thing drawn, scaled into the frame rectangle.
class CSwfFile : public CImportReport {
public:
    using CImportReport::CImportReport;

    // False for a file of another kind, a damaged one, and one that draws nothing or more than a frame holds.
    bool ReadEnhancedMetafile(const QString& path, const MetafileImport& import);
    bool ReadWindowsMetafile(const QString& path, const MetafileImport& import);
    // The same for an enhanced metafile in memory, as the clipboard holds one.
    bool ReadEnhancedMetafileBytes(const QByteArray& bytes, const MetafileImport& import);

private:
    bool AddPicture(const MetafilePicture& picture, const MetafileImport& import);
};

} // namespace zanvo
