/*
 * Fills the model from a metafile on disk or in memory: the source is first parsed into a
 * MetafilePicture, then AddPicture replaces the timeline and the characters with one frame made
 * from it. When parsing fails the model stays as it was; a picture that yields no character leaves
 * it emptied, and the answer is false too.
 */
#include "shapes/metafile/SwfFile.h"

#include "shapes/metafile/EMFObj.h"

namespace zanvo {

bool CSwfFile::ReadEnhancedMetafile(const QString& path, const MetafileImport& import)
{
    CEMFObj holder;
    return holder.LoadEnhancedMetafile(path) && AddPicture(*holder.GetPicture(), import);
}

bool CSwfFile::ReadWindowsMetafile(const QString& path, const MetafileImport& import)
{
    CEMFObj holder;
    return holder.LoadWindowsMetafile(path) && AddPicture(*holder.GetPicture(), import);
}

bool CSwfFile::ReadEnhancedMetafileBytes(const QByteArray& bytes, const MetafileImport& import)
{
    const std::optional<MetafilePicture> picture = ParseEnhancedMetafile(bytes);
    return picture && AddPicture(*picture, import);
}

bool CSwfFile::AddPicture(const MetafilePicture& picture, const MetafileImport& import)
{
    // Ids count up from 1 and cannot pass the number of items, so this keeps them below
    // kAutomaticId. It has to come before anything is cleared.
    if (picture.items.size() >= kAutomaticId)
        return false;
    GetTimeline().ClearFrames();
    GetCharacterMap().DeleteAll();
    auto frame = std::make_unique<CFrame>();
    CharacterId id = 0;
    for (std::unique_ptr<CCharacter>& character : ConvertMetafile(picture, GetFrameRect(), import)) {
        character->SetCharacterId(++id);
        CPlaceObject placement;
        placement.SetCharacterId(GetCharacterMap().Add(std::move(character), true, false));
        // Items come bottom first, so rising depths keep their stacking.
        placement.SetDepth(id);
        frame->PlaceObject(placement);
    }
    if (id != 0)
        GetTimeline().AddFrame(std::move(frame));
    return id != 0;
}

} // namespace zanvo
