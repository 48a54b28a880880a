#pragma once

#include "platform/ProducerEntries.h"

#include <QString>

#include <cstdint>
#include <type_traits>

// The entry points of the producer library, which a program finds by the names of platform/ProducerEntries.h.
// The library serves one export per load.
#define ZANVO_PRODUCER_EXPORT extern "C" __attribute__((visibility("default")))

// One whole production run: loads the job file into a new project, runs the producer dialog over `parent` and
// answers 1 when the run finished. `resultOut`, when given, receives the address of the run's result text, the
// file or folder produced, which stays valid until the next call or until the library is unloaded. After a
// finished run the project's timings go to `binaryPath` when it is given and not empty. SWF items whose path is
// "Pointer" play `movie`, which the caller keeps alive for the call; `baseFolder` resolves the movie's relative
// file names.
ZANVO_PRODUCER_EXPORT uint8_t RSM_ExportMovie(const QString& jobPath, QWidget* parent, uint8_t draft,
                                              const QString** resultOut, const QString* binaryPath,
                                              const uint8_t* movie, int movieLength, QString baseFolder);

// Checks that every file and folder the project names is there. Answers 1 when all are; else the text, whose
// address goes to `resultOut`, holds one line for each failed check. Missing output folders are replaced by the
// user's documents folder.
ZANVO_PRODUCER_EXPORT uint8_t RSM_VerifyDoc(const QString** resultOut, zanvo::CProducerProject* project);

// cdrdao for a caller of its own, each run to its end on the calling thread; nothing in the program calls them.
// Runs cdrdao with the arguments, split as a command line would be but never by a shell, and appends its output.
ZANVO_PRODUCER_EXPORT uint8_t RSM_CallCDRDao(const QString& arguments, QString& output);
// Whether the CD in the device is empty; 0 when cdrdao does not say.
ZANVO_PRODUCER_EXPORT uint8_t RSM_IsCDREmpty(const QString& device, uint8_t* empty);
// Appends a record of every line of cdrdao's bus scan; the caller owns them.
ZANVO_PRODUCER_EXPORT uint8_t RSM_GetAvailCDR(std::vector<std::unique_ptr<zanvo::CCdrProfile>>* recorders);

static_assert(std::is_same_v<decltype(&RSM_ExportMovie), zanvo::ExportMovieEntry>);
static_assert(std::is_same_v<decltype(&RSM_CallCDRDao), zanvo::CallCdrdaoEntry>);
static_assert(std::is_same_v<decltype(&RSM_IsCDREmpty), zanvo::IsCdrEmptyEntry>);
static_assert(std::is_same_v<decltype(&RSM_GetAvailCDR), zanvo::GetAvailCdrEntry>);
static_assert(std::is_same_v<decltype(&RSM_VerifyDoc), zanvo::VerifyDocEntry>);
