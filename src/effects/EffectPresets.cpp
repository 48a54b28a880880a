/*
 * Stores effects as preset files, loads them back, and keeps a tree of those files with a menu
 * command for each. Every path starts at the folder that the mode and folder options select. A
 * saved file holds a marker byte, the type name and then the serialized effect, and loading reads
 * them in that order. Saving ends by clearing the shared tree, scanning the folder again and
 * calling the listeners, so command numbers hold only until the next scan.
 */
#include "effects/EffectPresets.h"

#include "effects/EffectKinds.h"
#include "model/DocObj.h"
#include "model/storage/ObjectStorage.h"
#include "model/symbol/SymbolObj.h"
#include "platform/Files.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QFileInfo>

namespace zanvo {
namespace {

ZANVO_TEXT(IDS_EFFECTS_FOLDER_NAME, 8030, "effects");
ZANVO_TEXT(IDS_CANNOT_SAVE_PRESET, 6017, "Cannot save %1 effect named %2 - may be write protected");
ZANVO_TEXT(IDS_CANNOT_READ_PRESET, 0, "Cannot read the effect settings in %1\n%2");

// Before the type name. Files without it are of the type that their folder is named after.
constexpr quint8 kTypeNameMarker = 255;
constexpr qint64 kMaxPresetSize = 16 << 20;

// A reference to the one stored prompt, so that SetEffectTypePrompt can replace it in place. An
// empty function means that nobody can be asked.
EffectTypePrompt& TypePrompt()
{
    static EffectTypePrompt prompt;
    return prompt;
}

// Finds the type first, because an effect object must exist before Serialize can fill it. Without
// the marker, a file in a folder "Blur" is taken to be of type "Blur". With it, the marker and the
// name are consumed here, which leaves the archive at the effect's own data.
std::unique_ptr<CEffectObj> ReadPreset(CArchive& ar, CEffectList& list)
{
    QString typeName = QFileInfo(ar.FilePath()).dir().dirName();
    if (ar.Data().startsWith(static_cast<char>(kTypeNameMarker))) {
        ar.ReadByte();
        typeName = ar.ReadString();
    }
    std::unique_ptr<CEffectObj> effect = CreateEffectOfType(typeName, list);
    // For an unknown type the user is asked once. If the answer makes no effect either, the result
    // is null without an exception, which the caller takes as a cancel. Only when no prompt is set
    // does an unknown type count as an error.
    if (!effect && TypePrompt())
        effect = CreateEffectOfType(TypePrompt()(), list);
    else if (!effect)
        CArchive::Fail(CArchiveException::Cause::BadClass);
    if (effect)
        effect->Serialize(ar);
    return effect;
}

} // namespace

QString GetDefaultEffectsFolder()
{
    const QString data = CFileSpec(CFileSpec::Location::UserDataFolder).GetFolder();
    return WithTrailingSeparator(data + IDS_EFFECTS_FOLDER_NAME());
}

EffectsMode GetEffectsMode()
{
    return kOptionEffectsMode.Get();
}

void SetEffectsMode(EffectsMode mode)
{
    kOptionEffectsMode.Set(mode);
}

QString GetEffectsFolderSetting()
{
    const QString folder = kOptionEffectsFolder.Get();
    return folder.isEmpty() ? GetDefaultEffectsFolder() : folder;
}

void SetEffectsFolderSetting(const QString& folder)
{
    kOptionEffectsFolder.Set(folder);
}

QString GetEffectsFolder()
{
    // The user's folder stays stored while the default mode is on, and is merely passed over here.
    const QString folder =
        GetEffectsMode() == EffectsMode::OwnFolder ? GetEffectsFolderSetting() : GetDefaultEffectsFolder();
    return CFileSpec(folder).GetPath();
}

QString GetPresetRootFolder(bool create)
{
    const QString folder = WithTrailingSeparator(GetEffectsFolder());
    if (create)
        QDir().mkpath(folder);
    return folder;
}

// Creates the root folder as a side effect, so that the path on offer lies in a folder that
// exists.
QString GetDefaultPresetPath(const QString& suggestedName)
{
    return GetPresetRootFolder(true).append(MakeFileNameSafe(suggestedName)).append(kPresetExtension);
}

// The effect takes the name of the file before it is serialized, and gets the old one back if
// writing fails. After a success it keeps the new name. The tree is read again in both cases.
bool CEffectObj::SaveAsPreset(const QString& path)
{
    const QString oldName = CZanvoObj::GetName();
    SetName(CFileSpec(path).GetName());
    CArchive ar;
    ar.SetFilePath(path);
    ar.SetDocument(GetDocObj());
    ar.WriteByte(kTypeNameMarker);
    ar.WriteString(GetTypeName());
    Serialize(ar);
    const bool saved = static_cast<bool>(WriteFileAtomically(path, ar.Data()));
    if (!saved) {
        CZanvoObj::SetName(oldName);
        ShowError(IDS_CANNOT_SAVE_PRESET(GetDescriptiveName(), path));
    }
    RefreshEffectPresetTree();
    return saved;
}

// One subfolder for each type, named so that ReadPreset can tell the type of a file that does not
// state it.
QString CEffectObj::GetPresetFolder(bool create) const
{
    QString folder = GetPresetRootFolder(create).append(GetTypeName()).append(u'/');
    // A folder that cannot be made shows up as an empty one.
    if (create)
        QDir().mkpath(folder);
    return folder;
}

std::unique_ptr<CEffectObj> LoadEffectPreset(const QString& path, CSymbolObj& target)
{
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes, kMaxPresetSize).Report())
        return nullptr;
    CArchive ar(bytes);
    ar.SetFilePath(path);
    ar.SetDocument(target.GetDocObj());
    std::unique_ptr<CEffectObj> effect;
    try {
        // If this throws, the assignment does not happen and `effect` stays null, so nothing half
        // read is passed on.
        effect = ReadPreset(ar, target.GetEffectList());
    } catch (const CArchiveException& failure) {
        CLoadFailObjs::TakeFailedPath();
        ShowError(IDS_CANNOT_READ_PRESET(path, failure.Message()));
    }
    if (!effect)
        return nullptr;
    effect->RenewIds();
    // The file name wins, so a preset whose file was renamed gets the new name. Comparing the safe
    // form keeps a name that differs from the file's only by characters that MakeFileNameSafe
    // replaces.
    if (const QString name = CFileSpec(path).GetName(); MakeFileNameSafe(effect->GetName()) != name)
        effect->SetName(name);
    return effect;
}

EffectTypePrompt SetEffectTypePrompt(EffectTypePrompt prompt)
{
    return std::exchange(TypePrompt(), std::move(prompt));
}

CEffectObjTree& CEffectObjTree::Instance()
{
    static CEffectObjTree tree;
    return tree;
}

// If a scan leaves the tree empty, the next call scans again and returns true again. The old paths
// have to go before the files are numbered, since NumberFiles only appends.
bool CEffectObjTree::LoadIfEmpty(const QString& rootPath)
{
    if (!m_root.IsEmpty() && rootPath == m_rootPath)
        return false;
    m_rootPath = rootPath;
    m_root = ScanFolder(rootPath, kPresetExtension);
    m_paths.clear();
    NumberFiles(m_root);
    return true;
}

void CEffectObjTree::NotifyListeners()
{
    std::erase_if(m_listeners, [](const auto& listener) { return listener.expired(); });
    // Goes through a copy, so a listener may add another one while it runs. Locking skips a
    // listener released by an earlier one and keeps the current one alive during its call.
    for (const auto& listener : std::vector(m_listeners)) {
        if (const auto notify = listener.lock())
            (*notify)();
    }
}

// Leaves the listeners alone, so views still hear of the scan that follows.
void CEffectObjTree::Clear()
{
    m_rootPath.clear();
    m_root = {};
    m_paths.clear();
}

// A file's command is kAddPresetFirst plus its place in m_paths, with the files of subfolders
// before those of the folder itself. Were the range 100 to 102, sizes 0, 1 and 2 would pass the
// test and three files would get commands. Later files stay in the tree without one.
void CEffectObjTree::NumberFiles(const ScannedFolder& folder)
{
    for (const ScannedFolder& subfolder : folder.subfolders)
        NumberFiles(subfolder);
    for (const CFileSpec& file : folder.files) {
        if (m_paths.size() <= kAddPresetLast - kAddPresetFirst)
            m_paths.append(file.GetPath());
    }
}

int CEffectObjTree::GetFileTreeCommandId(const QString& path) const
{
    const int index = static_cast<int>(m_paths.indexOf(path));
    return index < 0 ? -1 : kAddPresetFirst + index;
}

QString CEffectObjTree::GetPath(int command) const
{
    // The list returns an empty string for an index outside it, negative ones included. Widening
    // comes before the subtraction so that it cannot overflow.
    return m_paths.value(qsizetype(command) - kAddPresetFirst);
}

// The list holds only a weak pointer, while the returned handle owns the function. Dropping the
// handle ends the registration, and NotifyListeners later removes the entry.
std::shared_ptr<void> CEffectObjTree::AddListener(std::function<void()> listener)
{
    const auto kept = std::make_shared<std::function<void()>>(std::move(listener));
    m_listeners.push_back(kept);
    return kept;
}

void RefreshEffectPresetTree()
{
    // Without this, LoadIfEmpty would find the same root already loaded and neither scan nor
    // notify.
    CEffectObjTree::Instance().Clear();
    RefreshPresetListeners(GetPresetRootFolder(true));
}

void RefreshPresetListeners(const QString& rootPath)
{
    if (CEffectObjTree::Instance().LoadIfEmpty(rootPath))
        CEffectObjTree::Instance().NotifyListeners();
}

} // namespace zanvo
