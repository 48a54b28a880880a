#pragma once

#include "platform/Files.h"
#include "platform/Password.h"

#include <vector>

namespace zanvo {

// The component passwords that the user knows, kept in the settings as digests. A protected restriction is unlocked
// while its password is among them.

struct KnownPassword {
    CPassword value;
    QString description;

    bool operator==(const KnownPassword&) const = default;
};
using KnownPasswordList = std::vector<KnownPassword>;

// Everything else loads the list on first use.
void EnsureKnownPasswordsLoaded();
void LoadKnownPasswords();
void SaveKnownPasswords();
const KnownPasswordList& GetKnownPasswords();
// Never 0, and different after every change of the list.
int KnownPasswordsGeneration();

// The index of the entry, or -1.
int FindKnownPassword(const CPassword& value);
bool IsKnownPassword(const CPassword& value);
QString GetKnownPasswordDescription(int index);
// A value that is already known only gets the new description.
void AddKnownPasswordValue(const CPassword& value, const QString& description, bool save);
void AddKnownPassword(const QString& text, const QString& description, bool save);
void ClearKnownPasswords(bool save);

// In memory only, around a dialog that can be cancelled.
void SnapshotKnownPasswords();
void RestoreKnownPasswords();

// Appends the entries of an exported list.
FileStatus ReadKnownPasswordsFile(const QString& path, KnownPasswordList& entries);
FileStatus WriteKnownPasswordsFile(const QString& path, const KnownPasswordList& entries, bool utf8);

} // namespace zanvo
