/*
 * Keeps the settings in case-blind maps and, while a file is open, carries each change through to
 * it. OpenSettings fills the maps from the file, and reads are then answered from the maps alone.
 * SectionPath and FileKey give both sides the same names. One mutex guards the store; it is not
 * recursive, so it must be free when OpenSettings or CloseSettings is called.
 */
#include "platform/Settings.h"

#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QUrl>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace zanvo {
namespace {

// The is_transparent member lets the maps be searched with a QStringView, without building a
// QString for each look-up.
struct IgnoringCase {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};

using Section = std::map<QString, QVariant, IgnoringCase>;

// The maps give the case-blind look-up that QSettings lacks here; names keep their first spelling.
struct Store {
    std::mutex mutex;
    std::map<QString, Section, IgnoringCase> sections;
    std::unique_ptr<QSettings> file;
};

// Atomic, so that SettingsGeneration can read it without taking the mutex.
std::atomic<unsigned> g_generation{0};

Store& GetStore()
{
    static Store store;
    return store;
}

// Gives the one form under which sections are stored: "\Options\\View/" becomes "Options/View".
QString SectionPath(QStringView section)
{
    return section.toString().replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts).join(u'/');
}

// QSettings would take the slashes of an entry name for groups, and it has no nameless entry.
const QLatin1String kNamelessEntry("%");

// In section "Options", the entry "Left/Right" gets the key "Options/Left%2FRight". An entry
// really called "%" becomes "%25", so it cannot clash with the nameless one.
QString FileKey(const QString& section, const QString& entry)
{
    const QString name = entry.isEmpty() ? kNamelessEntry : QString::fromLatin1(QUrl::toPercentEncoding(entry, " "));
    return section.isEmpty() ? name : section + u'/' + name;
}

// Tries the name as given and normalises it only after a miss, so plain names cost one search. The
// caller must hold the mutex for as long as it uses the iterator.
auto FindSection(Store& store, QStringView section)
{
    const auto found = store.sections.find(section);
    const bool needsNormalising = found == store.sections.end() && (section.contains(u'\\') || section.contains(u'/'));
    return needsNormalising ? store.sections.find(SectionPath(section)) : found;
}

// Returns a copy, which stays valid after the mutex is released; an invalid QVariant means that
// there is no such entry.
QVariant Read(QStringView section, QStringView entry)
{
    Store& store = GetStore();
    const std::lock_guard lock(store.mutex);
    const auto entries = FindSection(store, section);
    if (entries == store.sections.end())
        return {};
    const auto found = entries->second.find(entry);
    return found == entries->second.end() ? QVariant() : found->second;
}

void Write(QStringView section, QStringView entry, const QVariant& value)
{
    Store& store = GetStore();
    const std::lock_guard lock(store.mutex);
    // Both insertions keep a key that is already there. After "ShowRulers", a write to
    // "SHOWRULERS" changes the value under the first spelling, so the file does not gain a second
    // key.
    auto& [sectionName, entries] = *store.sections.try_emplace(SectionPath(section)).first;
    const QString& entryName = entries.insert_or_assign(entry.toString(), value).first->first;
    if (store.file)
        store.file->setValue(FileKey(sectionName, entryName), value);
}

void Erase(Store& store, const QString& section, const QString& entry)
{
    if (store.file)
        store.file->remove(FileKey(section, entry));
}

} // namespace

void OpenSettings(const QString& filePath)
{
    // Drops whatever was kept in memory only, and must come before the lock, since it takes the
    // same mutex.
    CloseSettings();
    Store& store = GetStore();
    const std::lock_guard lock(store.mutex);
    store.file = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    // The list is a copy, so the loop may remove and add keys.
    for (const QString& key : store.file->allKeys()) {
        // A key without a slash gives -1: the whole key is then the name and the section is empty.
        const qsizetype slash = key.lastIndexOf(u'/');
        const QString name = key.sliced(slash + 1);
        const QString entry = name == kNamelessEntry ? QString() : QUrl::fromPercentEncoding(name.toUtf8());
        const QString section = key.left(std::max<qsizetype>(slash, 0));
        const QVariant value = store.file->value(key);

        // A hand-edited file may spell a name in two ways; keep one, so that later writes replace it.
        auto& [sectionName, entries] = *store.sections.try_emplace(section).first;
        const auto& [entryName, kept] = *entries.try_emplace(entry, value).first;
        // The spelling met first wins, together with its value. A key that is merely encoded in
        // another way is also rewritten here to the form that FileKey gives.
        if (const QString keptKey = FileKey(sectionName, entryName); keptKey != key) {
            store.file->remove(key);
            store.file->setValue(keptKey, kept);
        }
    }
}

void CloseSettings()
{
    Store& store = GetStore();
    const std::lock_guard lock(store.mutex);
    // Destroying the QSettings object writes out its pending changes.
    store.file.reset();
    store.sections.clear();
    // OpenSettings comes through here too, so this one step marks both opening and closing.
    ++g_generation;
}

unsigned SettingsGeneration()
{
    return g_generation.load();
}

bool FlushSettings()
{
    Store& store = GetStore();
    const std::lock_guard lock(store.mutex);
    // Settings kept in memory only have nothing to write, which counts as success.
    if (!store.file)
        return true;
    store.file->sync();
    return store.file->status() != QSettings::AccessError;
}

void FollowSettingsFile(const QString& filePath)
{
    {
        Store& store = GetStore();
        const std::lock_guard lock(store.mutex);
        // The path is made absolute so that the same file, named relatively, is not closed and
        // read again.
        if (!store.file || store.file->fileName() == QFileInfo(filePath).absoluteFilePath())
            return;
    }
    // Called outside the block above, because OpenSettings locks the mutex itself.
    OpenSettings(filePath);
}

bool HasProfileEntry(QStringView section, QStringView entry)
{
    return Read(section, entry).isValid();
}

int GetProfileInt(QStringView section, QStringView entry, int defaultValue)
{
    bool isNumber = false;
    const qlonglong value = Read(section, entry).toLongLong(&isNumber);
    // A missing entry and text such as "true" both fail to convert and give the default. Larger
    // numbers keep their low 32 bits: 4294967295 comes back as -1, and as the full value again in
    // an unsigned Option.
    return isNumber ? static_cast<int>(value) : defaultValue;
}

double GetProfileDouble(QStringView section, QStringView entry, double defaultValue)
{
    bool isNumber = false;
    const double value = Read(section, entry).toDouble(&isNumber);
    return isNumber ? value : defaultValue;
}

QString GetProfileString(QStringView section, QStringView entry, const QString& defaultValue)
{
    const QVariant value = Read(section, entry);
    return value.isValid() ? value.toString() : defaultValue;
}

QByteArray GetProfileBinary(QStringView section, QStringView entry)
{
    return Read(section, entry).toByteArray();
}

bool IsProfileBinary(QStringView section, QStringView entry)
{
    // The type survives a reload, because QSettings marks byte arrays in an INI file.
    return Read(section, entry).typeId() == QMetaType::QByteArray;
}

void WriteProfileInt(QStringView section, QStringView entry, int value)
{
    Write(section, entry, value);
}

void WriteProfileDouble(QStringView section, QStringView entry, double value)
{
    // The shortest text that reads back as the same number: 0.1 is kept as "0.1".
    Write(section, entry, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void WriteProfileString(QStringView section, QStringView entry, const QString& value)
{
    Write(section, entry, value);
}

void WriteProfileBinary(QStringView section, QStringView entry, const QByteArray& value)
{
    Write(section, entry, value);
}

void DeleteProfileEntry(QStringView section, QStringView entry)
{
    Store& store = GetStore();
    const std::lock_guard lock(store.mutex);
    const auto entries = FindSection(store, section);
    if (entries == store.sections.end())
        return;
    if (const auto found = entries->second.find(entry); found != entries->second.end()) {
        // The file goes first, as its key is built from the names in the map. The section stays in
        // the map even when its last entry goes.
        Erase(store, entries->first, found->first);
        entries->second.erase(found);
    }
}

void DeleteProfileSection(QStringView section)
{
    Store& store = GetStore();
    const std::lock_guard lock(store.mutex);
    // The closing slash keeps the match to whole names: "View/" takes in "View" and "View/Left"
    // but not "Viewer". An empty name matches only the nameless section.
    const QString prefix = SectionPath(section) + u'/';
    std::erase_if(store.sections, [&](const auto& item) {
        if (!QString(item.first + u'/').startsWith(prefix, Qt::CaseInsensitive))
            return false;
        for (const auto& [entry, value] : item.second)
            Erase(store, item.first, entry);
        return true;
    });
}

QStringList ListProfileEntries(QStringView section)
{
    Store& store = GetStore();
    const std::lock_guard lock(store.mutex);
    QStringList names;
    if (const auto entries = FindSection(store, section); entries != store.sections.end()) {
        for (const auto& [entry, value] : entries->second)
            names.append(entry);
    }
    return names;
}

QStringList ListProfileSubsections(QStringView section)
{
    Store& store = GetStore();
    const std::lock_guard lock(store.mutex);
    const QString prefix = section.isEmpty() ? QString() : SectionPath(section) + u'/';
    QStringList names;
    for (const auto& [path, entries] : store.sections) {
        // Sections emptied by DeleteProfileEntry are still in the map and are not listed.
        if (entries.empty() || !path.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        // Only the next level counts: under "Tools", the paths "Tools/A/X", "Tools/A/Y" and
        // "Tools/B" give "A" and "B".
        const QString name = path.sliced(prefix.size()).section(u'/', 0, 0);
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

} // namespace zanvo
