/*
 * Finds include files on disk and reads them as wide text. The chosen folder is kept in the
 * profile, and kIncludesMode decides whether that folder or the one beside the program is searched
 * after the current directory.
 */
#include "script/lexer/IncludeFiles.h"

#include "platform/CodePage.h"
#include "platform/FileSpec.h"
#include "platform/Files.h"
#include "platform/Prompts.h"
#include "script/ScriptStrings.h"

#include <QDir>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_INCLUDES_FOLDER_NAME, 8042, "includes");

// 16 shifted left by 20 bits is 16 times 1,048,576, so 16,777,216 bytes.
constexpr qint64 kMaxIncludeFileSize = 16 << 20;

QString GetDefaultIncludesFolder()
{
    return CFileSpec(CFileSpec::Location::ProgramFolder).GetFolder() + IDS_INCLUDES_FOLDER_NAME();
}

} // namespace

QString GetIncludesFolder()
{
    return GetProfileString(u"Options", u"IncludesFolder", GetDefaultIncludesFolder());
}

void SetIncludesFolder(const QString& folder)
{
    WriteProfileString(u"Options", u"IncludesFolder", folder);
}

QString GetEffectiveIncludesFolder()
{
    return ToLocalPath(kIncludesMode.Get() == kIncludesInChosenFolder ? GetIncludesFolder()
                                                                      : GetDefaultIncludesFolder());
}

QString ReadIncludeFile(const QString& name)
{
    QStringList folders = {QDir::currentPath()};
    // A name that gives its own folder or drive is not looked for in the includes folder.
    if (!name.startsWith(u'\\') && !name.startsWith(u'/') && !name.contains(u':'))
        folders.append(GetEffectiveIncludesFolder());
    // The first file that can be read wins, so one in the current directory hides one of the same
    // name in the includes folder.
    for (const QString& folder : folders) {
        if (QByteArray bytes; ReadWholeFile(ResolveStoredPath(name, folder), bytes, kMaxIncludeFileSize))
            return AnsiToWide(bytes);
    }
    ReportWarning(IDS_SCRIPT_INCLUDE_NOT_FOUND(name));
    return {};
}

} // namespace zanvo
