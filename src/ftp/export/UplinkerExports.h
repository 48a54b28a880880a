#pragma once

#include "platform/UploadEntries.h"

#include <cstdint>
#include <type_traits>

// The entry points of the upload library. Strings are zero-terminated UTF-16; results are 0, or -1 for a failure.
#define ZANVO_UPLOAD_EXPORT extern "C" __attribute__((visibility("default")))

ZANVO_UPLOAD_EXPORT int32_t FTP_SetHost(const char16_t* host, int32_t port);
ZANVO_UPLOAD_EXPORT int32_t FTP_SetAccount(const char16_t* user, const char16_t* password);
ZANVO_UPLOAD_EXPORT int32_t FTP_SetAnonymous(int32_t flag);
ZANVO_UPLOAD_EXPORT int32_t FTP_SetPASV(int32_t flag);
ZANVO_UPLOAD_EXPORT int32_t FTP_SetUploadFolder(const char16_t* folder);
// Writes the web address of the upload folder, one UTF-16 unit a 32-bit element, then a zero. The buffer has room
// for the host, user and folder lengths plus 10 elements.
ZANVO_UPLOAD_EXPORT int32_t FTP_GetUploadURL(uint32_t* buffer);
ZANVO_UPLOAD_EXPORT int32_t FTP_AddFileToUpload(const char16_t* localFolder, const char16_t* subFolder,
                                                const char16_t* pattern, int32_t mode);
ZANVO_UPLOAD_EXPORT int32_t FTP_AddSubDirFilesToUpload(const char16_t* localFolder, const char16_t* subFolder,
                                                       const char16_t* pattern, int32_t mode);
ZANVO_UPLOAD_EXPORT int32_t FTP_ClearFilesToUpload();
ZANVO_UPLOAD_EXPORT int32_t FTP_TestConnection();
ZANVO_UPLOAD_EXPORT int32_t FTP_StartUpload();
ZANVO_UPLOAD_EXPORT int32_t FTP_StopUpload();
ZANVO_UPLOAD_EXPORT int32_t FTP_StillUploading();
// Shows the FTP window modally; answers whether an upload has ended. The second argument is not read.
ZANVO_UPLOAD_EXPORT int32_t FTP_LaunchConnectionDialog(int32_t autoClose, int32_t reserved);

static_assert(std::is_same_v<decltype(&FTP_AddFileToUpload), zanvo::AddFileToUploadEntry>);
static_assert(std::is_same_v<decltype(&FTP_LaunchConnectionDialog), zanvo::LaunchConnectionDialogEntry>);
static_assert(std::is_same_v<decltype(&FTP_StillUploading), zanvo::StillUploadingEntry>);
static_assert(std::is_same_v<decltype(&FTP_StopUpload), zanvo::StopUploadEntry>);

namespace zanvo {
class CFtpUploadEngine;
// The engine that the exports reach, made at the first call and kept until the library is unloaded.
CFtpUploadEngine& UploadEngine();
} // namespace zanvo
