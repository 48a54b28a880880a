#pragma once

#include <QString>

#include <cstdint>

class QWidget;

namespace zanvo {

class CProducerProject;

// How a program finds the producer library's entry points: it loads the library by this name from its own folder
// and resolves the entries by theirs. The library declares them in producer/export/ReelsmithExports.h.
inline constexpr QStringView kProducerLibraryName = u"Reelsmith2";
inline constexpr char kExportMovieEntry[] = "RSM_ExportMovie";
inline constexpr char kVerifyDocEntry[] = "RSM_VerifyDoc";

using ExportMovieEntry = uint8_t (*)(const QString& jobPath, QWidget* parent, uint8_t draft, const QString** resultOut,
                                     const QString* binaryPath, const uint8_t* movie, int movieLength,
                                     QString baseFolder);
using VerifyDocEntry = uint8_t (*)(const QString** resultOut, CProducerProject* project);

} // namespace zanvo
