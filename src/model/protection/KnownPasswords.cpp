#include "model/protection/KnownPasswords.h"

#include "platform/CodePage.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "script/xml/XMLTag.h"

#include <QRegularExpression>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_NOT_A_PASSWORD_FILE, 0, "'%1' is not a list of passwords.");

constexpr QStringView kSection = u"Passwords";
constexpr QStringView kCount = u"Count";
constexpr QStringView kDigest = u"Digest_%1";
constexpr QStringView kDescription = u"Description_%1";
// Earlier versions kept the text itself.
constexpr QStringView kPlainText = u"Password_%1";

struct Store {
    KnownPasswordList entries;
    KnownPasswordList snapshot;
    int generation = 0;
};

Store g_store;

KnownPasswordList& Entries()
{
    EnsureKnownPasswordsLoaded();
    return g_store.entries;
}

KnownPasswordList& EntriesToChange()
{
    KnownPasswordList& entries = Entries();
    ++g_store.generation;
    return entries;
}

QString Key(QStringView pattern, int number)
{
    return pattern.arg(QString::number(number));
}

// A count from the settings cannot promise more entries than the section has.
int StoredCount()
{
    int highest = 0;
    for (const QString& entry : ListProfileEntries(kSection))
        highest = std::max(highest, entry.section(u'_', 1).toInt());
    return std::min(GetProfileInt(kSection, kCount), highest);
}

QString ToHex(const CPassword& value)
{
    const CPassword::Digest& digest = *value.GetDigest();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest.data()), digest.size()).toHex());
}

CPassword FromHexOrText(const QString& hex, const QString& text)
{
    static const QRegularExpression kDigestDigits(QStringLiteral("\\A[0-9a-fA-F]{40}\\z"));
    if (!kDigestDigits.match(hex).hasMatch())
        return CPassword(text);
    CPassword::Digest digest;
    std::ranges::copy(QByteArray::fromHex(hex.toLatin1()), digest.begin());
    return CPassword(digest);
}

} // namespace

void EnsureKnownPasswordsLoaded()
{
    if (g_store.generation == 0)
        LoadKnownPasswords();
}

void LoadKnownPasswords()
{
    g_store.entries.clear();
    bool heldInClear = false;
    for (int number = 1, count = StoredCount(); number <= count; ++number) {
        const auto read = [number](QStringView pattern) { return GetProfileString(kSection, Key(pattern, number)); };
        heldInClear = heldInClear || HasProfileEntry(kSection, Key(kPlainText, number));
        const CPassword value = FromHexOrText(read(kDigest), read(kPlainText));
        if (!value.IsEmpty())
            g_store.entries.push_back({value, read(kDescription)});
    }
    ++g_store.generation;
    // A text that an earlier version kept is replaced by its digest at once, not at the next change of the list.
    if (heldInClear)
        SaveKnownPasswords();
}

void SaveKnownPasswords()
{
    const KnownPasswordList& entries = Entries();
    DeleteProfileSection(kSection);
    int number = 0;
    for (const KnownPassword& entry : entries) {
        WriteProfileString(kSection, Key(kDigest, ++number), ToHex(entry.value));
        WriteProfileString(kSection, Key(kDescription, number), entry.description);
    }
    WriteProfileInt(kSection, kCount, number);
    LoadKnownPasswords();
}

const KnownPasswordList& GetKnownPasswords()
{
    return Entries();
}

int KnownPasswordsGeneration()
{
    Entries();
    return g_store.generation;
}

int FindKnownPassword(const CPassword& value)
{
    const KnownPasswordList& entries = Entries();
    const auto found = std::ranges::find(entries, value, &KnownPassword::value);
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

bool IsKnownPassword(const CPassword& value)
{
    return FindKnownPassword(value) >= 0;
}

QString GetKnownPasswordDescription(int index)
{
    return index >= 0 && index < std::ssize(Entries()) ? Entries()[index].description : QString();
}

void AddKnownPasswordValue(const CPassword& value, const QString& description, bool save)
{
    if (value.IsEmpty())
        return;
    if (const int index = FindKnownPassword(value); index >= 0)
        Entries()[index].description = description;
    else
        EntriesToChange().push_back({value, description});
    if (save)
        SaveKnownPasswords();
}

void AddKnownPassword(const QString& text, const QString& description, bool save)
{
    AddKnownPasswordValue(CPassword(text), description, save);
}

void ClearKnownPasswords(bool save)
{
    EntriesToChange().clear();
    if (save)
        SaveKnownPasswords();
}

void SnapshotKnownPasswords()
{
    g_store.snapshot = Entries();
}

void RestoreKnownPasswords()
{
    EntriesToChange() = g_store.snapshot;
}

FileStatus ReadKnownPasswordsFile(const QString& path, KnownPasswordList& entries)
{
    CStdioFileEx file;
    if (FileStatus status = file.Open(path); !status)
        return status;
    const std::unique_ptr<CXMLTag> root = ParseXML(file.Text());
    if (!root)
        return {IDS_NOT_A_PASSWORD_FILE(path)};
    for (const auto& tag : root->GetChildren()) {
        const CPassword value = FromHexOrText(tag->GetField("digest"), tag->GetField("id"));
        if (tag->GetName() == u"password" && !value.IsEmpty())
            entries.push_back({value, tag->GetField("desc")});
    }
    return {};
}

FileStatus WriteKnownPasswordsFile(const QString& path, const KnownPasswordList& entries, bool utf8)
{
    CXMLTag root("passwords");
    for (const KnownPassword& entry : entries) {
        if (entry.value.IsEmpty())
            continue;
        CXMLTag& tag = root.AppendChild(std::make_unique<CXMLTag>("password"));
        tag.SetAttribute("digest", ToHex(entry.value));
        tag.SetAttribute("desc", entry.description);
    }
    return WriteFileAtomically(path, root.ToFileBytes(utf8));
}

} // namespace zanvo
