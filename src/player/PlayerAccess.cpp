/*
 * Decides which files, web addresses and programs a movie may reach, and carries out the loads
 * that it allows. Fetch passes an address through Check, which either keeps it on the web side or
 * hands it to CheckFile to be matched against Folders, and only then reads or downloads. Two flags
 * and the user's one answer, m_mayMix, are shared by Check and MayOpenAddress, so what a movie did
 * earlier changes what it may do later. SetMovieAddress clears that state and must come before a
 * run's first load. ReadAddress stands apart: it neither checks nor records anything.
 */
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"
#include "player/PlayerHost.h"
#include "player/loading/Request.h"
#include "player/movie/ByteText.h"
#include "swf/debug/TraceOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PLAYER_FILE_OUTSIDE, 0,
           "ERROR: Cannot load '%1'\n  (the file lies outside the movie's folder and the Load Movie Folder of Tools > "
           "Preferences)");
ZANVO_TEXT(IDS_PLAYER_LINK_OUTSIDE, 0,
           "ERROR: Cannot load '%1'\n  (the file is a link to a place outside the movie's folder and the Load Movie "
           "Folder of Tools > Preferences)");
ZANVO_TEXT(IDS_PLAYER_WEB_MOVIE_FILE, 0,
           "ERROR: Cannot load '%1'\n  (a movie played from the network may not read files of this computer)");
ZANVO_TEXT(IDS_PLAYER_WEB_AFTER_FILES, 0,
           "ERROR: Cannot send to '%1'\n  (the movie has read files of this computer, and may not use the network as "
           "well)");
ZANVO_TEXT(IDS_PLAYER_FILE_AFTER_WEB, 0,
           "ERROR: Cannot load '%1'\n  (the movie has used the network, and may not read files of this computer as "
           "well)");
ZANVO_TEXT(IDS_PLAYER_NO_SUCH_PROGRAM, 0,
           "ERROR: Cannot start '%1'\n  (only a program in the movie's folder or the Load Movie Folder of Tools > "
           "Preferences may be started)");
ZANVO_TEXT(IDS_PLAYER_WEB_MOVIE_PROGRAM, 0,
           "ERROR: Cannot start '%1'\n  (a movie played from the network may not start programs of this computer)");
ZANVO_TEXT(IDS_PLAYER_ASK_WEB_AFTER_FILES, 0,
           "The movie has read files of this computer and now wants to reach this address:\n\n%1\n\nIt could send "
           "what it has read. Do you want to let this movie read files and use the network until it stops?");
ZANVO_TEXT(IDS_PLAYER_ASK_FILE_AFTER_WEB, 0,
           "The movie has used the network and now wants to read this file:\n\n%1\n\nIt could send what it reads. "
           "Do you want to let this movie read files and use the network until it stops?");

constexpr QStringView kFileScheme = u"file://";

QString WithoutFileScheme(const QString& address)
{
    return address.startsWith(kFileScheme, Qt::CaseInsensitive) ? address.sliced(kFileScheme.size()) : address;
}

// Both clean and absolute.
bool IsInside(const QString& path, const QString& folder)
{
    // The added slash makes this a test of whole folder names: "/movies" holds "/movies/a.swf" but
    // not "/movies2/a.swf". The folder itself does not count as inside.
    return path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

bool IsInAny(const QString& path, const QStringList& folders)
{
    // canonicalFilePath gives an empty path for something that does not exist, and that lies in no
    // folder.
    return !path.isEmpty() &&
           std::ranges::any_of(folders, [&](const QString& folder) { return IsInside(path, folder); });
}

QStringList RealFolders(const QStringList& folders)
{
    QStringList real;
    // A folder that does not exist has no canonical path and is dropped. Kept as an empty string,
    // it would turn into "/" in IsInside and so contain every absolute path.
    for (const QString& folder : folders) {
        if (const QString canonical = QFileInfo(folder).canonicalFilePath(); !canonical.isEmpty())
            real.append(canonical);
    }
    return real;
}

// The presence of postData makes this a POST, so data that is there but empty still posts. A
// failed request gives nothing, which differs from an empty answer; the answer's headers are
// dropped.
std::optional<QByteArray> FetchWeb(const QString& address, const std::optional<QByteArray>& postData)
{
    QByteArray sent = postData.value_or(QByteArray());
    QByteArray headers;
    QByteArray body;
    if (!Request().Fetch(postData.has_value(), WideToUtf8(address), sent, headers, body))
        return {};
    return body;
}

} // namespace

void PlayerHost::SetMovieAddress(const QString& address)
{
    // What the last movie did, and what the user allowed it, must not carry over to the next run.
    m_hasReadFiles = false;
    m_hasUsedWeb = false;
    m_mayMix.reset();
    m_movieUrl = IsHttpAddress(WideToUtf8(address)) ? address : QString();
    // With base folder "/home", "a/m.swf?x=1" loses its query and sets the base folder to
    // "/home/a". A relative name is resolved against the old base folder, which is replaced only
    // afterwards. An empty address or a web address leaves the folder as it was.
    if (!address.isEmpty() && m_movieUrl.isEmpty())
        baseFolder = QFileInfo(MakeAbsolutePath(WithoutFileScheme(address).section(u'?', 0, 0))).absolutePath();
}

Fetched PlayerHost::Fetch(const QString& address, const std::optional<QByteArray>& postData)
{
    // access.address, not the address asked for, is used from here on: for a file it is the path
    // with links resolved that CheckFile approved. A file that is missing or cannot be read gives
    // no content, but is not marked as refused.
    const Access access = Check(address);
    switch (access.reach) {
    case Reach::Nothing: return {.refused = access.refused};
    case Reach::Web: return {FetchWeb(access.address, postData)};
    case Reach::File: break;
    }
    QByteArray bytes;
    if (!ReadWholeFile(access.address, bytes))
        return {};
    return {bytes};
}

bool PlayerHost::MayOpenAddress(const QUrl& url)
{
    // A mail carries what the movie has read as well as a web address does, and so does a query for a page of this
    // computer, whose scripts may pass it on, and a file named on another computer, whose name goes there.
    const bool isOnThisComputer = url.host().isEmpty() || url.host().compare(u"localhost", Qt::CaseInsensitive) == 0;
    const bool carriesNothing = url.isLocalFile() && isOnThisComputer && !url.hasQuery() && !url.hasFragment();
    // A movie from the web could read no files here, and one that has read none has nothing to
    // pass on, so neither is asked about.
    if (carriesNothing || !m_movieUrl.isEmpty() || !m_hasReadFiles)
        return true;
    // toDisplayString leaves out a password, which therefore shows neither in the question nor in
    // the warning.
    const QString address = url.toDisplayString();
    if (MayMix(IDS_PLAYER_ASK_WEB_AFTER_FILES(address)))
        return true;
    Refuse(IDS_PLAYER_WEB_AFTER_FILES(address));
    return false;
}

QString PlayerHost::FindProgram(const QString& name)
{
    // Its folder is on a server, and the folders of this computer are not its own.
    if (!m_movieUrl.isEmpty()) {
        Refuse(IDS_PLAYER_WEB_MOVIE_PROGRAM(name));
        return {};
    }
    const QString path = QString(name).replace(u'\\', u'/');
    // The movie's own folder comes first, so its program wins over one of the same name in a load
    // folder. An absolute name stays as it is and must then lie in the folder being tried.
    for (const QString& folder : Folders()) {
        const QString candidate = QDir::cleanPath(QDir(folder).absoluteFilePath(path));
        // The cleaned path is tested first, which catches a name with "..", then the path with
        // links resolved. Unlike in CheckFile, a link must end in the same folder, not just in any
        // allowed one.
        const QFileInfo file(candidate);
        if (IsInside(candidate, folder) && file.isFile() && file.isExecutable() &&
            IsInAny(file.canonicalFilePath(), RealFolders({folder})))
            return candidate;
    }
    Refuse(IDS_PLAYER_NO_SUCH_PROGRAM(name));
    return {};
}

// The full name is tried before the part ahead of "?", so a file that really has a "?" in its name
// is found.
std::optional<QByteArray> PlayerHost::ReadAddress(const QString& address,
                                                  const std::optional<QByteArray>& postData) const
{
    if (IsHttpAddress(WideToUtf8(address)))
        return FetchWeb(address, postData);
    const QString name = WithoutFileScheme(address);
    for (const QString& candidate : {name, name.section(u'?', 0, 0)}) {
        if (QByteArray bytes; ReadWholeFile(MakeAbsolutePath(candidate), bytes))
            return bytes;
    }
    return {};
}

PlayerHost::Access PlayerHost::Check(const QString& address)
{
    // The movie's own origin is looked at first. The two flags matter only for a movie from a
    // file; one from the web returns before they are read or set.
    const bool isWeb = IsHttpAddress(WideToUtf8(address));
    if (!m_movieUrl.isEmpty()) {
        if (isWeb)
            return {Reach::Web, address};
        // Its relative names are addresses next to its own.
        const QString name = QString(address).replace(u'\\', u'/');
        if (address.startsWith(kFileScheme, Qt::CaseInsensitive) || QDir::isAbsolutePath(name))
            return Refuse(IDS_PLAYER_WEB_MOVIE_FILE(address));
        // Backslashes have become slashes by now, so a movie at /a/m.swf asking for b\c.swf gets
        // /a/b/c.swf from its own server.
        return {Reach::Web, QUrl(m_movieUrl).resolved(QUrl(name)).toString(QUrl::FullyEncoded)};
    }
    if (isWeb) {
        // The flag is tested first, so the user is asked only when files have already been read.
        // m_hasUsedWeb is set before the request is made, and stays set if that fails.
        if (m_hasReadFiles && !MayMix(IDS_PLAYER_ASK_WEB_AFTER_FILES(address)))
            return Refuse(IDS_PLAYER_WEB_AFTER_FILES(address));
        m_hasUsedWeb = true;
        return {Reach::Web, address};
    }
    // The folders are checked before the user is asked, so no question appears for a file that
    // would be refused anyway or is not there. A missing file still sets m_hasReadFiles below, and
    // the next web address then needs the user's consent.
    const Access file = CheckFile(address);
    if (file.reach == Reach::File && m_hasUsedWeb && !MayMix(IDS_PLAYER_ASK_FILE_AFTER_WEB(address)))
        return Refuse(IDS_PLAYER_FILE_AFTER_WEB(address));
    // Whether a file of that name is there tells as much as what it holds.
    if (!file.refused)
        m_hasReadFiles = true;
    return file;
}

PlayerHost::Access PlayerHost::CheckFile(const QString& address)
{
    const QStringList folders = Folders();
    const QStringList realFolders = RealFolders(folders);
    const QString name = WithoutFileScheme(address);
    // These only choose the message once both candidates have failed. A file found under the
    // second name is returned even if the first name lay outside.
    bool isOutside = false;
    bool leadsOut = false;
    // What follows a "?" is variables for the loaded movie, unless a file really has that name.
    for (const QString& candidate : {name, name.section(u'?', 0, 0)}) {
        const QString path = MakeAbsolutePath(candidate);
        const QFileInfo file(path);
        // The place is judged before the file is looked for, so a name outside gets the same
        // refusal whether or not it exists.
        if (!IsInAny(path, folders))
            isOutside = true;
        else if (file.isFile() && !IsInAny(file.canonicalFilePath(), realFolders))
            leadsOut = true;
        else if (file.isFile())
            return {Reach::File, file.canonicalFilePath()};
    }
    if (isOutside)
        return Refuse(IDS_PLAYER_FILE_OUTSIDE(address));
    if (leadsOut)
        return Refuse(IDS_PLAYER_LINK_OUTSIDE(address));
    // Both names lie inside but neither is a file. This is not a refusal, and Fetch reports it as
    // a load without content.
    return {};
}

bool PlayerHost::MayMix(const QString& question)
{
    // One answer serves both directions for the whole run: after a No, later mixing is turned down
    // without a question, and after a Yes it goes ahead without one. Only the first address or
    // file is thus ever shown to the user.
    if (!m_mayMix)
        m_mayMix = AskYesNo(question, Answer::No);
    return *m_mayMix;
}

PlayerHost::Access PlayerHost::Refuse(const QString& reason)
{
    // Like a movie that cannot be loaded, no fault of the script's.
    ReportScriptWarning({.subject = reason, .countAsError = false});
    return {.refused = true};
}

QStringList PlayerHost::Folders() const
{
    // The paths are cleaned and absolute because IsInside compares plain text. An empty baseFolder
    // means the current directory, but a blank load folder is skipped, since QDir would take an
    // empty name for that directory too.
    QStringList folders{QDir::cleanPath(QDir(baseFolder).absolutePath())};
    for (const QString& folder : loadFolders) {
        if (!folder.trimmed().isEmpty())
            folders.append(QDir::cleanPath(QDir(folder).absolutePath()));
    }
    return folders;
}

} // namespace zanvo
