/*
 * Saves and loads the statements that name library items, and builds the script text of the sound
 * statements. CActionContent handles the item's name and, when the archive's ContentTransfer state
 * asks for it, the item itself, which loading adds to the receiving movie's library.
 * CActionPlaySound puts its own fields after those, so the base must be serialized first. Its
 * settings reach m_settings through SetSettings, which bounds the loops.
 */
#include "statements/ContentStatements.h"

#include "model/DocObj.h"
#include "model/library/ContentObj.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/names/ScriptText.h"
#include "statements/StatementRecord.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_PLACEHOLDER_SOUND, 0, "`sound name`");

// The order is that of the script call after the sound name. ScriptTextFor compares this list by
// position with the one for default settings.
QStringList PlayArguments(const PlaySoundSettings& settings)
{
    const auto boolean = [](bool value) { return QString(value ? "true" : "false"); };
    return {boolean(settings.noRestart),       DoubleToString(settings.volume),
            IntToString(settings.loops),       boolean(settings.fadeInFirstLoop),
            boolean(settings.fadeOutLastLoop), u'\'' + GetSoundEffectName(settings.envelope) + u'\''};
}

} // namespace

ZANVO_SERIAL_CLASS(CActionContent, 3);
ZANVO_SERIAL_CLASS(CActionPlaySound, 7);
ZANVO_SERIAL_CLASS(CActionPreloadContent, 1);
ZANVO_SERIAL_CLASS(CActionStopSounds, 1);

void CActionContent::Serialize(CArchive& ar)
{
    CActionObj::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    record.Text(contentName, 1);
    const bool carriesContent = ar.State<ContentTransfer>().carriesContent;
    // The flag is stored, but a loaded value decides nothing: the ContentTransfer state does, so
    // writer and reader must have the same setting or the reading falls out of step.
    bool marker = carriesContent;
    record.Flag(marker, 2);
    if (!record.Has(3) || !carriesContent)
        return;
    if (ar.IsStoring()) {
        ar.WriteObject(GetContentObj());
        return;
    }
    // Several statements may name one item, which only the first of them brings. The item that was read takes the
    // name that the library gave it, so that the later statements name it too.
    LoadedObject<CContentObj> content = ar.ReadObjectOrReference<CContentObj>();
    CDocObj* movie = GetArchiveDocObj(ar);
    // The library gets a clone, because the object that was read stays with the archive. A mere
    // reference to an earlier item has no owned object, and nothing is added for it.
    if (const CZanvoObj* added = movie && content.owned ? movie->AddToLibrary(content.owned->CloneObject()) : nullptr)
        content.owned->CZanvoObj::SetName(added->GetName());
    if (content.object)
        contentName = content.object->GetName();
    // Keeps the item alive in the archive's state, since later statements may still refer to it.
    if (content.owned)
        ar.State<std::vector<std::unique_ptr<CContentObj>>>().push_back(std::move(content.owned));
}

// Null without a movie, without an item of that name and kind, or when the item found is no
// CContentObj.
CContentObj* CActionContent::GetContentObj() const
{
    const CDocObj* movie = GetDocObj();
    return movie ? dynamic_cast<CContentObj*>(movie->FindLibraryItem(contentName, GetContentKind())) : nullptr;
}

// Works on a copy of the current settings, so a field that an older record lacks keeps its value.
// The order of the reads is the order in the file.
void CActionPlaySound::Serialize(CArchive& ar)
{
    CActionContent::Serialize(ar);
    const auto record = RecordOf(ar, *this);
    PlaySoundSettings settings = m_settings;
    if (record.Has(2))
        ar.Word(settings.loops);
    record.Flag(stop, 3);
    record.Flag(settings.noRestart, 4);
    // Records from before version 4 have no such flag and count as set, although a new statement
    // starts with it off.
    settings.noRestart |= !record.Has(4);
    if (record.Has(5))
        ar.Int(settings.envelope);
    if (record.Has(6))
        ar.Double(settings.volume);
    record.Flag(settings.fadeInFirstLoop, 7);
    record.Flag(settings.fadeOutLastLoop, 7);
    SetSettings(settings);
}

// Loops of 0 become 1, and 70000 become 65535.
void CActionPlaySound::SetSettings(const PlaySoundSettings& settings)
{
    m_settings = settings;
    m_settings.loops = std::clamp(settings.loops, 1, PlaySoundSettings::kMaxLoops);
}

CSmartHandle<CMediaCore> CActionPlaySound::GetSoundHandle() const
{
    const CContentObj* item = GetContentObj();
    return item ? item->GetSoundHandle() : CSmartHandle<CMediaCore>();
}

QString CActionPlaySound::GetEditorText() const
{
    return ScriptTextFor(contentName.isEmpty() ? IDS_PLACEHOLDER_SOUND.Text() : contentName);
}

QString CActionPlaySound::ScriptTextFor(const QString& soundName) const
{
    const QString name = soundName.isEmpty() ? soundName : QuoteScriptString(soundName);
    if (stop)
        return "stopSound(" + name + ");";
    QStringList arguments = PlayArguments(m_settings);
    const QStringList defaults = PlayArguments({});
    // Drops arguments from the end while they equal their defaults. With only the volume changed
    // to 50, the last four go and playSound("name",false,50) remains. An argument before a changed
    // one has to stay, as arguments count by position.
    while (!arguments.isEmpty() && arguments.back() == defaults[arguments.size() - 1])
        arguments.removeLast();
    arguments.prepend(name);
    return "playSound(" + arguments.join(u',') + ");";
}

} // namespace zanvo
