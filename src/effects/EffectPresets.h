#pragma once

#include "platform/FolderScan.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"

#include <functional>
#include <memory>

namespace zanvo {

class CEffectObj;
class CSymbolObj;

enum class EffectsMode { DefaultFolder = 0, OwnFolder = 1 };
inline constexpr Option<EffectsMode> kOptionEffectsMode{u"Options", u"EffectsMode", EffectsMode::DefaultFolder};
inline constexpr Option<QString> kOptionEffectsFolder{u"Options", u"EffectsFolder"};

ZANVO_TEXT(IDS_EFFECT_PRESET_FILTER, 7567, "Effect settings (*.sfx)|*.sfx||");
constexpr QStringView kPresetExtension = u".sfx";

// Whether the presets live in the default folder or in the user's own.
EffectsMode GetEffectsMode();
void SetEffectsMode(EffectsMode mode);
// Ends in "/".
QString GetDefaultEffectsFolder();
// The user's own folder as the preferences show it: the default one until another has been chosen.
QString GetEffectsFolderSetting();
void SetEffectsFolderSetting(const QString& folder);
// The folder in use, after the mode.
QString GetEffectsFolder();
// GetEffectsFolder ending in "/", made when `create` asks for it.
QString GetPresetRootFolder(bool create);
// What the save dialog offers.
QString GetDefaultPresetPath(const QString& suggestedName);

// An effect for the target, not yet in its list. Null after a failure, which has been reported, or when the user does
// not name the type of a file that has none.
std::unique_ptr<CEffectObj> LoadEffectPreset(const QString& path, CSymbolObj& target);
// Asks the user for one of GetEffectTypeNames; empty to cancel. Returns the prompt that was set before.
using EffectTypePrompt = std::function<QString()>;
EffectTypePrompt SetEffectTypePrompt(EffectTypePrompt prompt);

// The preset files below the root folder, each with the command that adds it.
class CEffectObjTree {
public:
    static CEffectObjTree& Instance();

    // Reads the folder when the tree is empty or holds another folder; true when it has read it.
    bool LoadIfEmpty(const QString& rootPath);
    const ScannedFolder& GetRoot() const { return m_root; }
    void Clear();
    // -1 for a file that is not in the tree, or for which no command was left.
    int GetFileTreeCommandId(const QString& path) const;
    // Empty for any other command.
    QString GetPath(int command) const;
    // A preset view, told to reload by RefreshPresetListeners for as long as the result is kept.
    [[nodiscard]] std::shared_ptr<void> AddListener(std::function<void()> listener);
    void NotifyListeners();

private:
    void NumberFiles(const ScannedFolder& folder);

    QString m_rootPath;
    ScannedFolder m_root;
    QStringList m_paths;
    std::vector<std::weak_ptr<std::function<void()>>> m_listeners;
};

// Empties the tree and reads it again.
void RefreshEffectPresetTree();
// Reads the tree from the root when it is empty, and then tells every preset view to reload.
void RefreshPresetListeners(const QString& rootPath);

} // namespace zanvo
