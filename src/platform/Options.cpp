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

constexpr Option<uint32_t> kHighlightColor{u"Options", u"HighlightColor", 0x00FF804F};
constexpr Option<uint32_t> kKeyFrameColor{u"Options", u"KeyFrameColor", 0x004F4FFF};
constexpr Option<uint32_t> kSpecialHandleColor{u"Options", u"SpecialHandleColor", 0x004FFF4F};
constexpr Option<uint32_t> kDisabledColor{u"Options", u"DisabledColor", 0x00BBBBBB};
constexpr Option<bool> kSpawnIEOnGetURL{u"Options", u"SpawnIEOnGetURL", true};
constexpr Option<bool> kOpenSpriteOnDoubleClick{u"Options", u"OpenSpriteOnDoubleClick", false};
constexpr Option<FolderKind> kTmpMode{u"Options", u"TmpMode", FolderKind::SwfExport};
constexpr Option<QString> kTmpFolder{u"Options", u"TmpFolder"};

// An option read from the settings on the first call made while the application exists and kept from then on. The
// kept value is the default of that read, so a missing entry leaves the factory value in force. Settings opened or
// closed since then count as a new run.
template <class T>
class CachedOption {
public:
    explicit CachedOption(const Option<T>& option) : m_option(option), m_value(Factory()) {}

    T Get()
    {
        StartOverOnNewSettings();
        if (m_loaded || !QCoreApplication::instance())
            return m_value;
        m_value = Read();
        m_loaded = true;
        return m_value;
    }

    // Leaves the loaded flag as it is: a first read later finds the value just written.
    void Set(const T& value)
    {
        StartOverOnNewSettings();
        // Before the first read the kept value is only the default: a value stored in the settings that equals it
        // must still be replaced.
        const bool stored = m_loaded || !QCoreApplication::instance() ? value == m_value : value == Read();
        if (stored && value == m_value)
            return;
        m_value = value;
        if (!QCoreApplication::instance())
            return;
        if constexpr (Option<T>::kIsText)
            WriteProfileString(m_option.section, m_option.entry, value);
        else
            WriteProfileInt(m_option.section, m_option.entry, static_cast<int>(value));
    }

private:
    T Read() const
    {
        if constexpr (Option<T>::kIsText)
            return GetProfileString(m_option.section, m_option.entry, m_value);
        else if constexpr (std::is_same_v<T, bool>)
            return GetProfileInt(m_option.section, m_option.entry, m_value) != 0;
        else
            return static_cast<T>(GetProfileInt(m_option.section, m_option.entry, static_cast<int>(m_value)));
    }

    T Factory() const
    {
        if constexpr (Option<T>::kIsText)
            return m_option.defaultValue.toString();
        else
            return m_option.defaultValue;
    }

    void StartOverOnNewSettings()
    {
        if (const unsigned generation = SettingsGeneration(); generation != m_generation) {
            m_generation = generation;
            m_value = Factory();
            m_loaded = false;
        }
    }

    const Option<T>& m_option;
    T m_value;
    bool m_loaded = false;
    unsigned m_generation = SettingsGeneration();
};

template <const auto& option>
auto& Cached()
{
    static CachedOption cached(option);
    return cached;
}

// Empty for the user's own working folder, which is an option by itself.
QStringView SectionOf(FolderKind kind)
{
    switch (kind < FolderKind::Movie ? GetOptionTmpMode() : kind) {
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

uint32_t GetOptionHighlightColor()
{
    return Cached<kHighlightColor>().Get();
}

void SetOptionHighlightColor(uint32_t color)
{
    Cached<kHighlightColor>().Set(color);
}

uint32_t GetOptionKeyFrameColor()
{
    return Cached<kKeyFrameColor>().Get();
}

void SetOptionKeyFrameColor(uint32_t color)
{
    Cached<kKeyFrameColor>().Set(color);
}

uint32_t GetOptionSpecialHandleColor()
{
    return Cached<kSpecialHandleColor>().Get();
}

void SetOptionSpecialHandleColor(uint32_t color)
{
    Cached<kSpecialHandleColor>().Set(color);
}

uint32_t GetOptionDisabledColor()
{
    return Cached<kDisabledColor>().Get();
}

void SetOptionDisabledColor(uint32_t color)
{
    Cached<kDisabledColor>().Set(color);
}

uint32_t GetDefaultHighlightColor()
{
    return kHighlightColor.defaultValue;
}

uint32_t GetDefaultKeyFrameColor()
{
    return kKeyFrameColor.defaultValue;
}

uint32_t GetDefaultDisabledColor()
{
    return kDisabledColor.defaultValue;
}

uint32_t GetDefaultSpecialHandleColor()
{
    return kSpecialHandleColor.defaultValue;
}

bool GetOptionSpawnIEOnGetURL()
{
    return Cached<kSpawnIEOnGetURL>().Get();
}

bool GetOptionOpenSpriteOnDoubleClick()
{
    return Cached<kOpenSpriteOnDoubleClick>().Get();
}

void SetOptionOpenSpriteOnDoubleClick(bool opens)
{
    Cached<kOpenSpriteOnDoubleClick>().Set(opens);
}

FolderKind GetOptionTmpMode()
{
    return Cached<kTmpMode>().Get();
}

void SetOptionTmpMode(FolderKind kind)
{
    Cached<kTmpMode>().Set(kind);
}

QString GetOptionTmpFolder()
{
    return Cached<kTmpFolder>().Get();
}

void SetOptionTmpFolder(const QString& folder)
{
    Cached<kTmpFolder>().Set(folder);
}

QString GetFolderOption(FolderKind kind)
{
    if (!QCoreApplication::instance())
        return {};
    const QStringView section = SectionOf(kind);
    QString folder;
    if (section.isEmpty()) {
        folder = GetOptionTmpFolder();
    } else {
        // The program's own folder is not the user's to write in.
        const QString documents = CFileSpec(CFileSpec::Location::DocumentsFolder).GetFolder();
        folder = GetProfileString(section, kFolderEntry, QFileInfo::exists(documents) ? documents : QDir::homePath());
    }
    // Taken apart and joined again, a stored path comes back in the form every other path has.
    return CFileSpec(WithTrailingSeparator(folder)).GetPath();
}

void SetFolderOption(FolderKind kind, const QString& folder)
{
    if (!QCoreApplication::instance())
        return;
    if (const QStringView section = SectionOf(kind); section.isEmpty())
        SetOptionTmpFolder(folder);
    else
        WriteProfileString(section, kFolderEntry, folder);
}

QString GetOptionCustomPlayer()
{
    return kUseCustomPlayer.Get() ? kCustomPlayer.Get() : QString();
}

void SetOptionCustomPlayer(const QString& path)
{
    WriteProfileInt(kUseCustomPlayer.section, kUseCustomPlayer.entry, path.isEmpty() ? 0 : 1);
    WriteProfileString(kCustomPlayer.section, kCustomPlayer.entry, path);
}

void ClearOptionCustomPlayer()
{
    SetOptionCustomPlayer({});
}

bool UsesVersionPlayer()
{
    return !kUseCustomPlayer.Get() || kCustomPlayer.Get().isEmpty();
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
