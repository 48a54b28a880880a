/*
 * Gives the host's default behaviour where the header leaves it out: clock, clipboard, message
 * lines, and starting browsers and programs. Warnings and limit messages all end in
 * ShowPlayerMessage, so overriding that one method is enough to see them. The two free functions
 * at the end convert clipboard text between the system's form and a field's, going through the
 * host so that its overrides apply.
 */
#include "player/PlayerHost.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Programs.h"
#include "platform/StringTable.h"
#include "player/movie/ByteText.h"
#include "swf/debug/ScriptWarnings.h"
#include "swf/debug/TraceOutput.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QUrl>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PLAYER_CANNOT_START_PROGRAM, 0, "ERROR: Cannot start '%1'");

constexpr int kCallsTooDeepMessage = 7435;
constexpr int kActionLimitMessage = 7436;

QClipboard* SystemClipboard()
{
    // A program without a QGuiApplication has no clipboard; reading then gives an empty text and
    // writing does nothing.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

PlayerHost& PlayerHost::Default()
{
    // Built at the first call and shared by everyone who uses it, including its base folder and
    // the record of what a movie has reached.
    static PlayerHost host;
    return host;
}

int32_t PlayerHost::Clock()
{
    // Dropping the top bit keeps the value from going negative, but makes it wrap to 0, so callers
    // must take differences modulo 2^31.
    return int32_t(GetTickCount() & 0x7FFFFFFF);
}

uint32_t PlayerHost::RandomSeed()
{
    return NextRandomSeed();
}

QString PlayerHost::ClipboardText()
{
    return SystemClipboard() ? SystemClipboard()->text() : QString();
}

void PlayerHost::SetClipboardText(const QString& text)
{
    if (SystemClipboard())
        SystemClipboard()->setText(text);
}

void PlayerHost::ReportScriptWarning(const ScriptWarning& warning)
{
    // With a message number of 0 the subject is the whole line; otherwise it is filled into the
    // numbered text.
    ShowPlayerMessage(
        warning.messageId != 0 ? FormatText(LoadResString(warning.messageId), warning.subject) : warning.subject, true);
}

void PlayerHost::ShowCallsTooDeep()
{
    ShowPlayerMessage(LoadResString(kCallsTooDeepMessage), true);
}

void PlayerHost::ShowActionLimitMessage()
{
    ShowPlayerMessage(LoadResString(kActionLimitMessage), true);
}

WarningLocation PlayerHost::ScriptLocation()
{
    return {};
}

void PlayerHost::SetScriptLocation(const WarningLocation&) {}

void PlayerHost::FSCommand(const QString& command, const QString& argument)
{
    ShowPlayerMessage(FormatText(u"FSCOMMAND cmd=\"%s\" arg=\"%s\"", command, argument), false);
}

void PlayerHost::OpenUrl(const QUrl& url)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QDesktopServices::openUrl(url);
}

void PlayerHost::StartProgram(const QString& path)
{
    if (!StartDetachedProgram({path, {}, baseFolder}))
        ShowPlayerMessage(IDS_PLAYER_CANNOT_START_PROGRAM(path), true);
}

QString PlayerHost::MakeAbsolutePath(QString path) const
{
    // cleanPath also resolves "..", on which the folder checks rely: in "/m/a", "..\b.swf" becomes
    // "/m/b.swf".
    return QDir::cleanPath(QDir(baseFolder).absoluteFilePath(path.replace(u'\\', u'/')));
}

bool IsHttpAddress(QByteArrayView address)
{
    return PrefixMatch(address, "http://").has_value();
}

QString ReadClipboardText(PlayerHost& host, int movieVersion)
{
    // Fields break lines with a carriage return; here the clipboard mostly has line feeds alone.
    QString text = host.ClipboardText().replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r');
    if (movieVersion < kFirstUtf8Version) {
        // Each character is replaced by its ANSI code, still held in a QChar; WriteClipboardText
        // turns the codes back into characters.
        for (QChar& character : text)
            character = char16_t(WideCharToAnsi(character.unicode()));
    }
    return text;
}

void WriteClipboardText(PlayerHost& host, QString text, int movieVersion)
{
    // Copying nothing leaves the clipboard's present content alone.
    if (text.isEmpty())
        return;
    if (movieVersion < kFirstUtf8Version) {
        for (QChar& character : text)
            character = AnsiCharToWide(character.unicode());
    }
    host.SetClipboardText(text.replace(u'\r', u'\n'));
}

} // namespace zanvo
