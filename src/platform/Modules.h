#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Exports the one function of a module; everything else in it stays hidden.
#define ZANVO_MODULE_ENTRY extern "C" __attribute__((visibility("default")))

namespace zanvo {

// A module is a library of the program's own that holds the code needing a large outside library (FFmpeg, libcurl),
// so that only its first use maps that library and everything it brings, not the start of every program. It lies
// beside the program, or beside the library of ours that opens it, both in the build tree and in an installed
// prefix. A module links only Qt and its outside library: it is handed plain data and answers plain data.
struct ModuleEntry {
    QStringView library;  // "zanvo-ffmpeg" for libzanvo-ffmpeg.so
    QStringView provides; // what the user misses without it: "FFmpeg"
    // An exported function `void* function(int version)` that answers the module's interface, cast to void* from
    // a pointer to the interface itself, or null when the module was built with another version of it.
    const char* function;
    int version;
};

// A program that is handed on alone (a projector) links the code of the modules it needs in, and makes their entry
// functions known before their first use: the entry of that name then answers from the program, not from a file.
void LinkModule(const char* function, void* (*entry)(int version));

// The interface that the entry answers. A module is opened once and stays open for the life of the process, so
// the interface never goes away. When it cannot be had, this answers null, and the first call on the program's own
// thread adds a line to the warning list that names the library and the reason; `error` receives it each time.
void* OpenModule(const ModuleEntry& entry, QString* error = nullptr);

template <class Interface>
const Interface* OpenModule(const ModuleEntry& entry, QString* error = nullptr)
{
    return static_cast<const Interface*>(OpenModule(entry, error));
}

// The folders searched, in order: the program's own, then that of the shared library holding this code.
QStringList ModuleFolders();

} // namespace zanvo
