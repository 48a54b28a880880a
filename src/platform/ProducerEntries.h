#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

namespace zanvo {

class CProducerProject;
struct CCdrProfile;

// How a program finds the producer library's entry points: it loads the library by this name from its own folder
// and resolves the entries by theirs. The library declares them in producer/export/ReelsmithExports.h.
inline constexpr QStringView kProducerLibraryName = u"Reelsmith2";
inline constexpr char kExportMovieEntry[] = "RSM_ExportMovie";
inline constexpr char kVerifyDocEntry[] = "RSM_VerifyDoc";
inline constexpr char kCallCdrdaoEntry[] = "RSM_CallCDRDao";
inline constexpr char kIsCdrEmptyEntry[] = "RSM_IsCDREmpty";
inline constexpr char kGetAvailCdrEntry[] = "RSM_GetAvailCDR";

using ExportMovieEntry = uint8_t (*)(const QString& jobPath, QWidget* parent, uint8_t draft, const QString** resultOut,
                                     const QString* binaryPath, const uint8_t* movie, int movieLength,
                                     QString baseFolder);
using VerifyDocEntry = uint8_t (*)(const QString** resultOut, CProducerProject* project);
using CallCdrdaoEntry = uint8_t (*)(const QString& arguments, QString& output);
using IsCdrEmptyEntry = uint8_t (*)(const QString& device, uint8_t* empty);
using GetAvailCdrEntry = uint8_t (*)(std::vector<std::unique_ptr<CCdrProfile>>* recorders);

} // namespace zanvo
