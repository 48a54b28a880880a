/*
 * Loads a separate library at run time and passes upload requests to its entry points, which are
 * looked up by name at each call. One shared instance, returned by GetUploadLibrary, holds the
 * library handle, and while that handle is null the requests report failure or zero.
 * QueueUploadFiles sends the movie's list through the same instance, one file at a time.
 */
#include "exchange/UploadLibrary.h"

#include "model/DocObj.h"
#include "platform/FileSpec.h"

#include <QFileInfo>
#include <QLibrary>

namespace zanvo {

CUploadLibrary::CUploadLibrary() = default;

CUploadLibrary::~CUploadLibrary()
{
    Unbind();
}

void CUploadLibrary::BindUploadLibrary(const QString& path)
{
    // Dropped first, so a failed bind leaves nothing bound rather than the earlier library.
    Unbind();
    auto library = std::make_unique<QLibrary>(
        path.isEmpty() ? CFileSpec(CFileSpec::Location::ProgramFolder).GetFolder() + kUploadLibraryName.toString()
                       : path);
    if (!library->load())
        return;
    for (const char* name :
         {kAddFileToUploadEntry, kLaunchConnectionDialogEntry, kStillUploadingEntry, kStopUploadEntry}) {
        if (!library->resolve(name)) {
            // Destroying a QLibrary does not unload it, so a library that lacks an entry has to be
            // unloaded here.
            library->unload();
            return;
        }
    }
    m_hUploadLibrary = std::move(library);
}

void CUploadLibrary::Unbind()
{
    // A bound library has made windows, icons and objects of the application whose code lies in it, and some of them
    // live as long as the application: it stays mapped until the process exits, and only its entries are forgotten.
    m_hUploadLibrary.reset();
}

bool CUploadLibrary::IsBound() const
{
    return m_hUploadLibrary != nullptr;
}

template <class Entry>
Entry CUploadLibrary::Resolve(const char* name) const
{
    return m_hUploadLibrary ? reinterpret_cast<Entry>(m_hUploadLibrary->resolve(name)) : nullptr;
}

bool CUploadLibrary::QueueFileForUpload(const QString& path, TransferMode mode)
{
    const auto add = Resolve<AddFileToUploadEntry>(kAddFileToUploadEntry);
    if (!add)
        return false;
    const QFileInfo file(path);
    QString folder = file.absolutePath();
    // A root folder already ends in a slash; C:/out/a.swf gives C:/out/ and a.swf.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString name = file.fileName();
    // Both strings are locals, which keeps their UTF-16 buffers alive during the call; a result of
    // 0 counts as queued.
    return add(reinterpret_cast<const char16_t*>(folder.utf16()), u"", reinterpret_cast<const char16_t*>(name.utf16()),
               static_cast<int32_t>(mode)) == 0;
}

bool CUploadLibrary::LaunchUploadDialog(bool autoClose)
{
    const auto launch = Resolve<LaunchConnectionDialogEntry>(kLaunchConnectionDialogEntry);
    if (!launch)
        return false;
    launch(autoClose ? 1 : 0, 0);
    return true;
}

int CUploadLibrary::IsUploadRunning()
{
    const auto still = Resolve<StillUploadingEntry>(kStillUploadingEntry);
    return still ? still() : 0;
}

bool CUploadLibrary::StopUpload()
{
    const auto stop = Resolve<StopUploadEntry>(kStopUploadEntry);
    return stop && stop() == 0;
}

CUploadLibrary& GetUploadLibrary()
{
    static CUploadLibrary library;
    return library;
}

bool QueueUploadFiles(const CDocObj& movie)
{
    bool all = true;
    for (const UploadEntry& entry : movie.GetUploadList()) {
        // The call stands before `&& all`, so one failure does not stop the later files; an empty
        // path is skipped and does not count as a failure.
        if (!entry.path.isEmpty())
            all = GetUploadLibrary().QueueFileForUpload(entry.path, static_cast<TransferMode>(entry.kind)) && all;
    }
    return all;
}

} // namespace zanvo
