#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace zanvo {

class CArchive;

// The decimal value with zeros in front up to `width` characters; a minus sign stays before the zeros' end.
QString ZeroPadNumber(int value, int width);
// The low `size` bytes of the value, least significant first, as files of the platform store numbers.
void AppendLittleEndian(QByteArray& bytes, uint32_t value, int size);
// The `size` bytes there, least significant first.
uint32_t ReadLittleEndian(const char* bytes, int size);
// Exchanges the lowest and third bytes, red and blue of a COLORREF; the top byte becomes 0.
uint32_t SwapRedBlue(uint32_t colour);

// Both "\" and "/" separate folders.
QString GetFileNamePart(const QString& path);
QString GetFolderPart(const QString& path);
// A dot that is the first character starts no extension.
QString RemoveExtension(const QString& path);
QString GetExtension(const QString& path);
// The first of "name0.ext", "name1.ext" ... that is not an existing file; never the path itself.
QString MakeUniqueFileName(const QString& path);
// Trimmed, lower case, and every character but letters, digits and $%'-_@~`!(){} replaced by "_".
QString MakeSafeFileName(const QString& text);

bool FileExists(const QString& path);
bool FolderExists(const QString& path);
// Replaces the target; true when the target exists afterwards.
bool CopyFileChecked(const QString& source, const QString& target);
// A resource of this library, by its type and number, written whole to a file: 3008 the frame counter movie and
// 3014 the default pattern of menu buttons, both of the type "SUPPORT".
bool ExtractResourceToFile(int resourceId, QStringView resourceType, const QString& targetPath);
// Appends the files, and with `listFolders` the folders, of a folder; `filter` is an extension or "*.*". With
// `recurse` and without `listFolders` the files of the sub-folders follow. False when the folder does not exist.
bool ListFolderEntries(const QString& folder, bool recurse, QStringList& list, QStringView filter, bool listFolders);
// The files directly inside the folder.
qint64 GetFolderSize(const QString& folder);
// Deletes everything under the folder, never following a link; the folder itself stays. Refuses a root and any
// path of three characters or fewer.
bool DeleteFolderTree(const QString& folder);
// Empty when the desktop cannot tell.
QString GetDocumentsFolder();
// A private folder of the library's own under the base folder, made on the first call and kept while it exists;
// empty when it cannot be made.
QString GetWorkspaceFolder();
// Stores the bytes of the file that `path` names, or restores them into `folder` and points `path` there.
void SerializeEmbeddedFile(CArchive& ar, QString& path, const QString& folder);

// Lines for finding faults, appended to the trace file while the trace switch is on.
void SetTraceEnabled(bool enabled);
bool IsTraceEnabled();
QString GetTraceFilePath();
void TraceLog(const QString& text);
void DeleteTraceFile();

} // namespace zanvo
