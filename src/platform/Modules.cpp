/*
 * Opens the program's shared libraries and gets an interface from each through a versioned entry
 * function. OpenModule looks for an earlier outcome under a mutex; on the first request Open tries
 * an entry function linked into the program, then a library file in the module folders. Success
 * and failure alike are kept for the process, so LinkModule has to come before the first
 * OpenModule for the same key to have an effect. A failure is reported as a warning once for each
 * key.
 */
#include "platform/Modules.h"

#include "platform/Prompts.h"
#include "platform/StringTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <dlfcn.h>

#include <mutex>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_MODULE_MISSING, 0, "Zanvo Studio cannot use %1: its library %2 could not be loaded. %3");
ZANVO_TEXT(IDS_MODULE_NOT_FOUND, 0, "It is in none of these folders: %1.");
ZANVO_TEXT(IDS_MODULE_NO_ENTRY, 0, "It does not offer %1.");
ZANVO_TEXT(IDS_MODULE_OTHER_BUILD, 0, "It belongs to another build of the program.");

using EntryFunction = void* (*)(int version);

// Either the interface is set or the error says why it is null.
struct Opened {
    void* interface = nullptr;
    QString error;
    bool reported = false;
};

std::mutex& ModulesMutex()
{
    // Made at first use, so a call from a static initialiser in another source file finds it
    // ready. The two tables below work the same way and are touched only with this mutex held.
    static std::mutex mutex;
    return mutex;
}

// By library, function and version: an entry that answers one version of its interface can refuse another.
QHash<QString, Opened>& OpenedModules()
{
    static QHash<QString, Opened> modules;
    return modules;
}

// Entry functions linked into the program, by name.
QHash<QByteArray, EntryFunction>& LinkedModules()
{
    static QHash<QByteArray, EntryFunction> linked;
    return linked;
}

QString FileName(QStringView library)
{
    return u"lib"_qs + library.toString() + u".so"_qs;
}

Opened Open(const ModuleEntry& entry)
{
    Opened opened;
    // A linked entry is final: if it refuses the version, no library file is looked for.
    if (const EntryFunction linked = LinkedModules().value(QByteArray(entry.function))) {
        opened.interface = linked(entry.version);
        if (!opened.interface) {
            const QString reason = IDS_MODULE_OTHER_BUILD;
            opened.error = IDS_MODULE_MISSING(entry.provides, FileName(entry.library), reason);
        }
        return opened;
    }
    const QString file = FileName(entry.library);
    const QStringList folders = ModuleFolders();
    QString path;
    // The first folder that has the file wins, even if that file then fails to load.
    for (const QString& folder : folders) {
        if (QFileInfo::exists(folder + file)) {
            path = folder + file;
            break;
        }
    }
    const QString shown = path.isEmpty() ? file : path;
    const auto fail = [&](const QString& reason) {
        opened.error = IDS_MODULE_MISSING(entry.provides, shown, reason);
        return opened;
    };
    if (path.isEmpty())
        return fail(IDS_MODULE_NOT_FOUND(folders.join(u", "_qs)));
    // Never closed: the interface that it answers lives as long as the process.
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return fail(QString::fromLocal8Bit(dlerror()));
    const auto function = reinterpret_cast<EntryFunction>(dlsym(library, entry.function));
    if (!function)
        return fail(IDS_MODULE_NO_ENTRY(QString::fromLatin1(entry.function)));
    opened.interface = function(entry.version);
    if (!opened.interface)
        return fail(IDS_MODULE_OTHER_BUILD);
    return opened;
}

bool OnProgramThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    // Without an application object, every thread counts as the program's.
    return !application || QThread::currentThread() == application->thread();
}

} // namespace

QStringList ModuleFolders()
{
    QStringList folders;
    const auto add = [&folders](const QString& binary) {
        // Resolves links, so the link in /proc gives the program's real folder. When the program
        // itself contains this code, both binaries give one folder, which is listed once.
        const QString folder = QFileInfo(binary).canonicalPath();
        if (!folder.isEmpty() && !folders.contains(folder + u'/'))
            folders.push_back(folder + u'/');
    };
    // Not the application's own path: this also serves programs that make no application object.
    add(u"/proc/self/exe"_qs);
    Dl_info info{};
    // Finds the binary that holds this function, which may be a library loaded into a host
    // program. A relative name is passed over, as it would be resolved against the current
    // directory.
    if (dladdr(reinterpret_cast<const void*>(&ModuleFolders), &info) && info.dli_fname && info.dli_fname[0] == '/')
        add(QString::fromLocal8Bit(info.dli_fname));
    return folders;
}

void LinkModule(const char* function, void* (*entry)(int version))
{
    const std::lock_guard lock(ModulesMutex());
    // A second entry under the same name replaces the first, but outcomes already kept stay as
    // they are.
    LinkedModules().insert(QByteArray(function), entry);
}

void* OpenModule(const ModuleEntry& entry, QString* error)
{
    QString warning;
    void* interface = nullptr;
    {
        const std::lock_guard lock(ModulesMutex());
        const QString key = entry.library.toString() + u':' + QString::fromLatin1(entry.function) + u':' +
                            QString::number(entry.version);
        auto found = OpenedModules().find(key);
        // Open runs under the lock, so two threads cannot open one module twice. In turn, an entry
        // function must not call OpenModule or LinkModule, because the mutex is not recursive.
        if (found == OpenedModules().end())
            found = OpenedModules().insert(key, Open(entry));
        interface = found->interface;
        // Filled at each call, whether or not the failure was reported before; empty on success.
        if (error)
            *error = found->error;
        // A failure first met on another thread stays unreported until the program's thread asks
        // for the same module.
        if (!interface && !found->reported && OnProgramThread()) {
            found->reported = true;
            warning = found->error;
        }
    }
    // Outside the lock: the warning list may be a window.
    if (!warning.isEmpty())
        ReportWarning(warning);
    return interface;
}

} // namespace zanvo
