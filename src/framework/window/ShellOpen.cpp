/*
 * Hands files and addresses to the desktop through QDesktopServices. ShellOpenFile tests the file
 * first so that it can give a reason for a failure, while OpenWithShell reports only success or
 * refusal.
 */
#include "framework/window/ShellOpen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_SHELL_NO_FILE, 0, "The specified file was not found.");
ZANVO_TEXT(IDS_SHELL_NO_PATH, 0, "The specified path was not found.");
ZANVO_TEXT(IDS_SHELL_ACCESS_DENIED, 0, "The operating system denied access to the specified file.");
ZANVO_TEXT(IDS_SHELL_NO_ASSOCIATION, 0, "There is no application associated with the given filename extension.");

} // namespace

FileStatus ShellOpenFile(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return {
            // The parent folder decides the reason: if it exists, only the file is missing,
            // otherwise the path is.
            IDS_SHELL_UNABLE_TO_OPEN(QFileInfo::exists(file.absolutePath()) ? IDS_SHELL_NO_FILE : IDS_SHELL_NO_PATH)};
    if (!file.isReadable())
        return {IDS_SHELL_UNABLE_TO_OPEN(IDS_SHELL_ACCESS_DENIED)};
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
        return {IDS_SHELL_UNABLE_TO_OPEN(IDS_SHELL_NO_ASSOCIATION)};
    return {};
}

bool OpenWithShell(const QString& target)
{
    // With AssumeLocalFile a relative name that matches no existing file still becomes a file URL,
    // not a web address.
    const QUrl url = QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile);
    return !target.isEmpty() && url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace zanvo
