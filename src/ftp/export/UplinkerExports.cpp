/*
 * Offers the upload engine as plain C-style calls with UTF-16 strings and integer results. All
 * calls work on one engine, so the site settings and the file queue stay from call to call. A
 * caller sets the site, queues files, then starts the upload and polls it, or opens the dialog on
 * the same engine.
 */
#include "ftp/export/UplinkerExports.h"

#include "ftp/dialogs/FtpDlg.h"
#include "ftp/engine/UploadEngine.h"

namespace zanvo {

// Made on the first call and kept until the program ends.
CFtpUploadEngine& UploadEngine()
{
    static CFtpUploadEngine engine;
    return engine;
}

namespace {

// A null pointer counts as an empty string.
QString Text(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// A plain name such as index.html is queued directly, and -1 tells that this failed. With a
// wildcard, as in *.htm, or with sub-folders the result is 0 whatever was found.
int32_t AddFiles(const char16_t* localFolder, const char16_t* subFolder, const char16_t* pattern, int32_t mode,
                 bool recursive)
{
    const QString name = Text(pattern);
    const QString folder = Text(localFolder);
    const QString sub = Text(subFolder);
    if (!recursive && !name.contains(u'*') && !name.contains(u'?'))
        return UploadEngine().QueueFile(folder, sub, name, mode) ? 0 : -1;
    UploadEngine().AddFiles(folder, sub, name, mode, recursive);
    return 0;
}

} // namespace
} // namespace zanvo

using zanvo::UploadEngine;

int32_t FTP_SetHost(const char16_t* host, int32_t port)
{
    UploadEngine().Settings().host = zanvo::Text(host);
    UploadEngine().Settings().port = port;
    return 0;
}

int32_t FTP_SetAccount(const char16_t* user, const char16_t* password)
{
    UploadEngine().Settings().user = zanvo::Text(user);
    UploadEngine().Settings().password = zanvo::Text(password);
    return 0;
}

int32_t FTP_SetAnonymous(int32_t flag)
{
    // Only the low byte counts: 257 is stored as 1, and 256 as 0.
    UploadEngine().Settings().anonymous = static_cast<uint8_t>(flag & 0xFF);
    return 0;
}

int32_t FTP_SetPASV(int32_t flag)
{
    UploadEngine().Settings().passive = static_cast<uint8_t>(flag & 0xFF);
    return 0;
}

int32_t FTP_SetUploadFolder(const char16_t* folder)
{
    UploadEngine().Settings().uploadFolder = zanvo::Text(folder);
    return 0;
}

// Writes one UTF-16 unit per 32-bit element and a closing 0, so a URL of 20 units needs 21
// elements.
int32_t FTP_GetUploadURL(uint32_t* buffer)
{
    if (!buffer)
        return 0;
    const QString url = UploadEngine().UploadUrl();
    for (qsizetype i = 0; i < url.size(); ++i)
        buffer[i] = url[i].unicode();
    buffer[url.size()] = 0;
    return 0;
}

int32_t FTP_AddFileToUpload(const char16_t* localFolder, const char16_t* subFolder, const char16_t* pattern,
                            int32_t mode)
{
    return zanvo::AddFiles(localFolder, subFolder, pattern, mode, false);
}

int32_t FTP_AddSubDirFilesToUpload(const char16_t* localFolder, const char16_t* subFolder, const char16_t* pattern,
                                   int32_t mode)
{
    return zanvo::AddFiles(localFolder, subFolder, pattern, mode, true);
}

int32_t FTP_ClearFilesToUpload()
{
    UploadEngine().ClearQueue();
    return 0;
}

int32_t FTP_TestConnection()
{
    return UploadEngine().TestConnection(true, true) ? 0 : -1;
}

int32_t FTP_StartUpload()
{
    return UploadEngine().StartUpload() ? 0 : -1;
}

int32_t FTP_StopUpload()
{
    UploadEngine().StopUpload();
    return 0;
}

int32_t FTP_StillUploading()
{
    return UploadEngine().StillUploading();
}

// Returns only after the dialog has closed: 1 when the engine has finished, otherwise 0.
int32_t FTP_LaunchConnectionDialog(int32_t autoClose, int32_t)
{
    auto& engine = UploadEngine();
    zanvo::CFtpDlg dialog(engine);
    dialog.SetAutoClose((autoClose & 0xFF) != 0);
    dialog.exec();
    return engine.Finished() ? 1 : 0;
}
