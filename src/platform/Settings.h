#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <type_traits>

namespace zanvo {

// The user's settings. Section and entry names ignore case; "\" or "/" in a section makes a subsection.
// Until OpenSettings is called they live in memory only. Any thread may use them.

// Reads the file once and writes changes through to it from then on.
void OpenSettings(const QString& filePath);
// Flushes, then goes back to empty settings in memory.
void CloseSettings();
// False when the file could not be written.
bool FlushSettings();
// When the settings are kept in a file other than `filePath`, opens that one in its place. A library that keeps its
// own settings follows the program's with it; settings kept in memory only stay so.
void FollowSettingsFile(const QString& filePath);

// Changes each time the settings are opened or closed. Options that are read once and kept for the rest of the run read
// again from the settings after a change, as they would in a new run.
unsigned SettingsGeneration();

bool HasProfileEntry(QStringView section, QStringView entry);
int GetProfileInt(QStringView section, QStringView entry, int defaultValue = 0);
double GetProfileDouble(QStringView section, QStringView entry, double defaultValue = 0);
QString GetProfileString(QStringView section, QStringView entry, const QString& defaultValue = {});
QByteArray GetProfileBinary(QStringView section, QStringView entry);
// Whether the entry holds bytes, as WriteProfileBinary keeps them, rather than text or a number.
bool IsProfileBinary(QStringView section, QStringView entry);
void WriteProfileInt(QStringView section, QStringView entry, int value);
void WriteProfileDouble(QStringView section, QStringView entry, double value);
void WriteProfileString(QStringView section, QStringView entry, const QString& value);
void WriteProfileBinary(QStringView section, QStringView entry, const QByteArray& value);

void DeleteProfileEntry(QStringView section, QStringView entry);
void DeleteProfileSection(QStringView section); // with its subsections
QStringList ListProfileEntries(QStringView section);
QStringList ListProfileSubsections(QStringView section);

// One typed setting; T is a bool, an integer of up to 32 bits, an enum, a floating-point number or QString.
//     inline constexpr Option<bool> kShowRulers{u"Options", u"ShowRulers", true};
template <class T>
struct Option {
    static constexpr bool kIsText = std::is_same_v<T, QString>;
    using Default = std::conditional_t<kIsText, QStringView, T>;

    QStringView section;
    QStringView entry;
    Default defaultValue{};

    T Get() const
    {
        if constexpr (kIsText)
            return GetProfileString(section, entry, defaultValue.toString());
        else if constexpr (std::is_floating_point_v<T>)
            return static_cast<T>(GetProfileDouble(section, entry, defaultValue));
        else
            return static_cast<T>(GetProfileInt(section, entry, static_cast<int>(defaultValue)));
    }

    // Writes nothing when the value is already in force.
    void Set(const T& value) const
    {
        if (value == Get())
            return;
        if constexpr (kIsText)
            WriteProfileString(section, entry, value);
        else if constexpr (std::is_floating_point_v<T>)
            WriteProfileDouble(section, entry, value);
        else
            WriteProfileInt(section, entry, static_cast<int>(value));
    }

    void Reset() const { DeleteProfileEntry(section, entry); }
};

} // namespace zanvo
