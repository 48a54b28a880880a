#pragma once

#include "platform/UploadEntries.h"

#include <QString>

#include <memory>

class QLibrary;

namespace zanvo {

class CDocObj;

// The program's hold on the upload library, which it loads once at start-up from its own folder. Without the
// library, or without any of the entries that the program uses, upload is off and every call answers that nothing
// was done.
class CUploadLibrary {
public:
    CUploadLibrary();
    ~CUploadLibrary();
    CUploadLibrary(const CUploadLibrary&) = delete;
    CUploadLibrary& operator=(const CUploadLibrary&) = delete;

    // Loads the library by `path`, or by its name from the program's folder.
    void BindUploadLibrary(const QString& path = {});
    // Forgets the entries; the library itself stays loaded until the process exits.
    void Unbind();
    bool IsBound() const;

    // Queues a produced file with its folder (ending in its separator), no sub-folder and its file name.
    bool QueueFileForUpload(const QString& path, TransferMode mode);
    // Shows the library's FTP window; `autoClose` closes it once its upload has finished.
    bool LaunchUploadDialog(bool autoClose);
    int IsUploadRunning();
    bool StopUpload();

private:
    template <class Entry>
    Entry Resolve(const char* name) const;

    std::unique_ptr<QLibrary> m_hUploadLibrary;
};

// The one the program binds at start-up.
CUploadLibrary& GetUploadLibrary();

// Queues every file of the movie's extra upload list; false when any failed.
bool QueueUploadFiles(const CDocObj& movie);

} // namespace zanvo
