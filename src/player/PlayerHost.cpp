#include "player/PlayerHost.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "player/movie/ByteText.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zanvo {

namespace {

QClipboard* SystemClipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

PlayerHost& PlayerHost::Default()
{
    static PlayerHost host;
    return host;
}

int32_t PlayerHost::Clock()
{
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

QString ReadClipboardText(PlayerHost& host, int movieVersion)
{
    // Fields break lines with a carriage return; here the clipboard mostly has line feeds alone.
    QString text = host.ClipboardText().replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r');
    if (movieVersion < kFirstUtf8Version) {
        for (QChar& character : text)
            character = char16_t(WideCharToAnsi(character.unicode()));
    }
    return text;
}

void WriteClipboardText(PlayerHost& host, QString text, int movieVersion)
{
    if (text.isEmpty())
        return;
    if (movieVersion < kFirstUtf8Version) {
        for (QChar& character : text)
            character = AnsiCharToWide(character.unicode());
    }
    host.SetClipboardText(text.replace(u'\r', u'\n'));
}

} // namespace zanvo
