#pragma once

#include <QString>

#include <functional>

namespace zanvo {

QString GetSettingsFilePath();

// The start-up sequence: moves old settings, carries out a requested reset, then opens the user's settings.
void OpenUserSettings();
// At the end of a session: writes the settings out, and warns, naming the file, when it cannot be written.
bool SaveUserSettings();

// Moves the settings kept under the company's former name. They are removed only after a complete copy.
void MigrateFormerCompanySettings();
// Deletes the settings when the previous run asked for it. They must not be open.
void ApplyRegistryReset();

// The command that resets all settings at the next start.
class SettingsResetCommand {
public:
    bool IsEnabled() const { return !m_bRegistryResetPending; }
    // Asks twice, then lets `closeAllMovies` refuse. True when the program has to end.
    bool Run(const std::function<bool()>& closeAllMovies);
    void SetRegistryResetPending(bool pending);

private:
    bool m_bRegistryResetPending = false;
};

} // namespace zanvo
