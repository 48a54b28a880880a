#include "platform/Options.h"

#include "platform/FileSpec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace zanvo {
namespace {

constexpr Option<int> kPlayerMaxErrors{u"Options", u"PlayerMaxErrors", 100};
constexpr Option<int> kPlayerMaxIterations{u"Options", u"PlayerMaxIterations", 100000};
// Despite the entry's name, true selects the custom player.
constexpr Option<bool> kUseCustomPlayer{u"Options", u"DefaultPlayer", false};
constexpr Option<QString> kCustomPlayer{u"Options", u"CustomPlayer"};

constexpr QStringView kFolderEntry = u"Folder";

// Empty for the user's own working folder, which is an option by itself.
QStringView SectionOf(FolderKind kind)
{
    switch (kind < FolderKind::Movie ? kOptionTmpMode.Get() : kind) {
    case FolderKind::Movie: return u"ZVOfiles";
    case FolderKind::SwfExport: return u"ExportSwf";
    case FolderKind::HtmlExport: return u"ExportHtml";
    case FolderKind::ProjectorExport: return u"ExportEXE";
    case FolderKind::FlvExport: return u"ExportFLV";
    case FolderKind::AviExport: return u"ExportAVI";
    case FolderKind::GifExport: return u"ExportGIF";
    case FolderKind::PngExport: return u"ExportPNG";
    default: return {};
    }
}

} // namespace

bool GetOptionUseLameEncoder()
{
    static const bool useLame = kOptionUseLameEncoder.Get();
    return useLame;
}

namespace {

// Read from the settings on the first call made while the application exists, then kept for the run.
struct PlayerLimit {
    const Option<int>& option;
    int value = option.defaultValue;
    bool read = false;

    int Get()
    {
        if (!read && QCoreApplication::instance()) {
            value = GetProfileInt(option.section, option.entry, value);
            read = true;
        }
        return value;
    }
};

} // namespace

int GetPlayerMaxErrors()
{
    static PlayerLimit limit{kPlayerMaxErrors};
    return limit.Get();
}

int GetPlayerMaxIterations()
{
    static PlayerLimit limit{kPlayerMaxIterations};
    return limit.Get();
}

QString GetFolderOption(FolderKind kind)
{
    const QStringView section = SectionOf(kind);
    if (section.isEmpty())
        return WithTrailingSeparator(kOptionTmpFolder.Get());
    // The program's own folder is not the user's to write in.
    const QString documents = CFileSpec(CFileSpec::Location::DocumentsFolder).GetFolder();
    const QString fallback = QFileInfo::exists(documents) ? documents : QDir::homePath();
    return WithTrailingSeparator(GetProfileString(section, kFolderEntry, fallback));
}

void SetFolderOption(FolderKind kind, const QString& folder)
{
    if (const QStringView section = SectionOf(kind); section.isEmpty())
        kOptionTmpFolder.Set(folder);
    else
        WriteProfileString(section, kFolderEntry, folder);
}

QString GetOptionCustomPlayer()
{
    return kUseCustomPlayer.Get() ? kCustomPlayer.Get() : QString();
}

void SetOptionCustomPlayer(const QString& path)
{
    kUseCustomPlayer.Set(!path.isEmpty());
    kCustomPlayer.Set(path);
}

void ClearOptionCustomPlayer()
{
    SetOptionCustomPlayer({});
}

bool UsesVersionPlayer()
{
    return GetOptionCustomPlayer().isEmpty();
}

int ClampScriptIndentWidth(int columns)
{
    return std::clamp(columns, 1, 99);
}

int ScriptIndentWidth()
{
    return ClampScriptIndentWidth(kOptionScriptIndentWidth.Get());
}

} // namespace zanvo
