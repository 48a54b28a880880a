#pragma once

#include <QString>

#include <cstdint>

namespace zanvo {

// How a program finds the upload library's entry points: it loads the library by this name from its own folder and
// resolves the entries by theirs. The library declares them, and ten more, in ftp/export/UplinkerExports.h.
inline constexpr QStringView kUploadLibraryName = u"Uplinker";
inline constexpr char kAddFileToUploadEntry[] = "FTP_AddFileToUpload";
inline constexpr char kLaunchConnectionDialogEntry[] = "FTP_LaunchConnectionDialog";
inline constexpr char kStillUploadingEntry[] = "FTP_StillUploading";
inline constexpr char kStopUploadEntry[] = "FTP_StopUpload";

// Transfer types of a queued file; automatic lets the extension decide.
enum class TransferMode : int32_t { Automatic = 0, Ascii = 1, Binary = 2 };

// Strings cross the boundary as zero-terminated UTF-16.
using AddFileToUploadEntry = int32_t (*)(const char16_t* localFolder, const char16_t* subFolder,
                                         const char16_t* pattern, int32_t mode);
using LaunchConnectionDialogEntry = int32_t (*)(int32_t autoClose, int32_t reserved);
using StillUploadingEntry = int32_t (*)();
using StopUploadEntry = int32_t (*)();

} // namespace zanvo
