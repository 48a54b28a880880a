#pragma once

#include "exchange/import/Import.h"

#include <memory>

namespace zanvo {

class CSymbolObj;

MetafileImportOptions LoadMetafileOptions();
void SaveMetafileOptions(const MetafileImportOptions& options, bool paste);
// The drawing of an enhanced metafile (the bytes, when given) or of a metafile file, as a group of shapes for the
// parent, simplified as the options say. Null when nothing can be read from it.
std::unique_ptr<CSymbolObj> BuildMetafileGroup(CDocObj& movie, const QString& path, const QByteArray* data,
                                               CSymbolObj& parent, const MetafileImportOptions& options,
                                               const QString& name);

} // namespace zanvo
