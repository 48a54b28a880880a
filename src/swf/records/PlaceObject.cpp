/*
 * Reads, writes, copies, compares and stores the tags that put characters on a display list,
 * change them or take them off. In a movie, CPlaceObject leaves out its colour transform by simply
 * ending early, whereas CPlaceObject2 starts with flags that say which fields follow. In the
 * project archive each class stores its base part first and then a version of its own, so the
 * version numbers of both parts count when old data is loaded. Clip actions come from the movie
 * into m_clipActions and are kept in the archive.
 */
#include "swf/records/PlaceObject.h"

#include "platform/Archive.h"
#include "swf/Swf.h"
#include "swf/reader/SwfArchive.h"
#include "swf/records/Matrix.h"
#include "swf/writer/PlaceFlags.h"

namespace zanvo {

ZANVO_SERIAL_CLASS(CPlaceObject, 3);
ZANVO_SERIAL_CLASS(CPlaceObject2, 5);
ZANVO_SERIAL_CLASS(CRemoveObject, 1);
ZANVO_SERIAL_CLASS(CRemoveObject2, 1);

namespace {

[[maybe_unused]] const bool kRegistered = RegisterTagClass<CPlaceObject>({TagCode::PlaceObject}) &&
                                          RegisterTagClass<CPlaceObject2>({TagCode::PlaceObject2}) &&
                                          RegisterTagClass<CRemoveObject>({TagCode::RemoveObject}) &&
                                          RegisterTagClass<CRemoveObject2>({TagCode::RemoveObject2});

constexpr int kFirstWideEventVersion = 6;

bool ReadEventMask(CSwfArchive& archive, std::uint32_t& mask)
{
    // Files before version 6 hold two bytes here, which fill only half of the mask, so the rest
    // has to be zero beforehand. The bytes 02 00 then give 0x2 on a little-endian machine.
    mask = 0;
    return archive.ReadBytes(&mask, archive.GetVersion() >= kFirstWideEventVersion ? 4 : 2);
}

bool ReadClipActionBody(CSwfArchive& archive, ClipActionRecord& record)
{
    std::uint32_t size = 0;
    // The size is checked before it limits the archive to this one record's body.
    if (!archive.ReadDWords(&size) || size > archive.BytesLeft())
        return false;
    const CSwfArchive::TagBody body(archive, size);
    // The key code counts towards the size: with a size of 6, one byte goes to the key and five
    // are left for actions.
    if ((record.events & kClipEventKeyPress) && !archive.ReadBytes(&record.keyCode, 1))
        return false;
    while (archive.BytesLeft() > 0) {
        CActionRecord action;
        if (!action.ReadSwf(archive))
            return false;
        // An End is dropped without stopping the loop, since the size alone decides where the
        // actions finish.
        if (action.code != ActionCode::End)
            record.actions.append(action);
    }
    return true;
}

} // namespace

bool CPlaceObject::ReadSwf(CSwfArchive& archive)
{
    // Bytes left after the matrix mean that a colour transform follows; without them the tag is
    // complete.
    return (archive.ReadWords(&m_characterId) && archive.ReadWords(&m_depth)) && archive.ReadMatrix(m_matrix) &&
           (archive.BytesLeft() == 0 || m_colorTransform.ReadSwf(archive));
}

void CPlaceObject::WriteSwf(CSwf& swf)
{
    swf.BeginTag(GetCode());
    swf.WriteUI16(m_characterId);
    swf.WriteUI16(m_depth);
    swf.WriteMatrix(&m_matrix);
    if (!m_colorTransform.IsIdentity())
        m_colorTransform.WriteSwf(swf);
    swf.EndTag();
}

void CPlaceObject::CopyFrom(const CChild& other)
{
    const auto* tag = CopySource<CPlaceObject>(other);
    if (!tag)
        return;
    CTag::CopyFrom(other);
    m_frame = tag->m_frame;
    m_characterId = tag->m_characterId;
    m_depth = tag->m_depth;
    m_matrix = tag->m_matrix;
    // Only the terms are taken, as m_colorTransform was built with a pointer to this placement.
    m_colorTransform.AssignTerms(tag->m_colorTransform);
    m_clipActions = tag->m_clipActions;
}

bool CPlaceObject::IsEqual(const CChild& other) const
{
    const auto* tag = dynamic_cast<const CPlaceObject*>(&other);
    // The placement frame takes no part: the same placement read in another frame is still equal.
    return tag && HasSameCode(other) && tag->m_characterId == m_characterId && tag->m_depth == m_depth &&
           tag->m_matrix == m_matrix && m_colorTransform.IsEqual(tag->m_colorTransform) &&
           tag->m_clipActions == m_clipActions;
}

void CPlaceObject::Serialize(CArchive& ar)
{
    CTag::Serialize(ar);
    const int version = ar.Version(3);
    SerializeRecordMatrix(ar, m_matrix, version);
    m_colorTransform.Serialize(ar);
    ar.Word(m_characterId);
    ar.Word(m_depth);
    ar.Word(m_frame);
    if (version >= 3)
        SerializeClipActions(ar);
}

// Stored as three lists of equal length.
void CPlaceObject::SerializeClipActions(CArchive& ar)
{
    const auto column = [&](auto exchange) {
        // The first list sets the length of m_clipActions on loading, and a later count that
        // differs fails the load. Two records are stored as 2 and their events, 2 and their key
        // codes, 2 and their actions.
        if (ar.IsStoring())
            ar.WriteCount(m_clipActions.size());
        else if (ar.ReadCount() != m_clipActions.size())
            CArchive::Fail();
        std::ranges::for_each(m_clipActions, exchange);
    };
    ar.Array(m_clipActions, [&](ClipActionRecord& record) { ar.Dword(record.events); });
    column([&](ClipActionRecord& record) { ar.Byte(record.keyCode); });
    column([&](ClipActionRecord& record) { record.actions.Serialize(ar); });
}

bool CPlaceObject2::ReadSwf(CSwfArchive& archive)
{
    std::uint8_t flags = 0;
    if (!(archive.ReadBytes(&flags, 1) && archive.ReadWords(&m_depth)))
        return false;
    // The flags go into m_fields before the rest is read, because HasCharacter and its companions
    // below look there. Resetting the matrix, transform and actions keeps values of an earlier
    // read from standing in for absent fields.
    m_fields = {};
    m_fields.isMove = flags & kPlaceMove;
    m_fields.hasCharacter = flags & kPlaceHasCharacter;
    m_fields.hasMatrix = flags & kPlaceHasMatrix;
    m_fields.hasColorTransform = flags & kPlaceHasColorTransform;
    m_matrix.SetIdentity();
    SetColorTransform({});
    m_clipActions.clear();

    return (!HasCharacter() || archive.ReadWords(&m_characterId)) && (!HasMatrix() || archive.ReadMatrix(m_matrix)) &&
           (!HasColorTransform() || m_colorTransform.ReadSwf(archive)) &&
           (!(flags & kPlaceHasRatio) || archive.ReadWords(&m_fields.ratio)) &&
           (!(flags & kPlaceHasName) || archive.ReadString(m_fields.name)) &&
           (!(flags & kPlaceHasClipDepth) || archive.ReadWords(&m_fields.clipDepth)) &&
           (!(flags & kPlaceHasClipActions) || ReadClipActions(archive));
}

bool CPlaceObject2::ReadClipActions(CSwfArchive& archive)
{
    std::uint16_t reserved = 0;
    std::uint32_t allEvents = 0;
    // The mask of all events is read only to get past it; each record brings its own.
    if (!archive.ReadWords(&reserved) || !ReadEventMask(archive, allEvents))
        return false;
    for (ClipActionRecord record; ReadEventMask(archive, record.events); record = {}) {
        // A zero mask ends the list, and nothing else counts as success: running out of bytes
        // before it fails the tag.
        if (record.events == 0)
            return true;
        if (!ReadClipActionBody(archive, record))
            break;
        m_clipActions.append(record);
    }
    return false;
}

void CPlaceObject2::WriteSwf(CSwf& swf)
{
    swf.BeginTag(TagCode::PlaceObject2);
    // Ratio, name and clip depth have no stored flag, so zero or an empty string means absent.
    // These conditions must match those below, or a reader would take one field for another.
    swf.WriteUI8((IsMove() ? kPlaceMove : 0) | (HasCharacter() ? kPlaceHasCharacter : 0) |
                 (HasMatrix() ? kPlaceHasMatrix : 0) | (HasColorTransform() ? kPlaceHasColorTransform : 0) |
                 (GetRatio() ? kPlaceHasRatio : 0) | (GetName().isEmpty() ? 0 : kPlaceHasName) |
                 (GetClipDepth() ? kPlaceHasClipDepth : 0));
    swf.WriteUI16(m_depth);
    if (HasCharacter())
        swf.WriteUI16(m_characterId);
    if (HasMatrix())
        swf.WriteMatrix(&m_matrix);
    if (HasColorTransform())
        m_colorTransform.WriteSwf(swf);
    if (GetRatio())
        swf.WriteUI16(GetRatio());
    if (!GetName().isEmpty())
        swf.WriteString(GetName());
    if (GetClipDepth())
        swf.WriteUI16(GetClipDepth());
    swf.EndTag();
}

void CPlaceObject2::CopyFrom(const CChild& other)
{
    if (const auto* tag = CopySource<CPlaceObject2>(other)) {
        CPlaceObject::CopyFrom(other);
        m_fields = tag->m_fields;
    }
}

bool CPlaceObject2::IsEqual(const CChild& other) const
{
    const auto* tag = dynamic_cast<const CPlaceObject2*>(&other);
    return tag && tag->m_fields == m_fields && CPlaceObject::IsEqual(other);
}

void CPlaceObject2::Serialize(CArchive& ar)
{
    CPlaceObject::Serialize(ar);
    const int version = ar.Version(5);
    ar.Byte(m_fields.hasMatrix);
    ar.Byte(m_fields.hasColorTransform);
    ar.Word(m_fields.ratio);
    ar.Word(m_fields.clipDepth);
    ar.String(m_fields.name);
    if (version >= 2)
        ar.Byte(m_fields.hasCharacter);
    // Version 3 alone holds the clip actions here; the base part has them from its own version 3
    // on.
    if (version == 3)
        SerializeClipActions(ar);
    if (version >= 5)
        ar.Byte(m_fields.isMove);
}

bool CRemoveObject2::ReadSwf(CSwfArchive& archive)
{
    return archive.ReadWords(&m_depth);
}

void CRemoveObject2::WriteSwf(CSwf& swf)
{
    swf.WriteRemoveObject2(m_depth);
}

void CRemoveObject2::CopyFrom(const CChild& other)
{
    if (const auto* tag = CopySource<CRemoveObject2>(other)) {
        CTag::CopyFrom(other);
        m_depth = tag->m_depth;
    }
}

bool CRemoveObject2::IsEqual(const CChild& other) const
{
    const auto* tag = dynamic_cast<const CRemoveObject2*>(&other);
    return tag && HasSameCode(other) && tag->m_depth == m_depth;
}

void CRemoveObject2::Serialize(CArchive& ar)
{
    CTag::Serialize(ar);
    ar.Version(1);
    ar.Word(m_depth);
}

bool CRemoveObject::ReadSwf(CSwfArchive& archive)
{
    // The id comes before the depth in the movie, but after it in the archive.
    return archive.ReadWords(&m_characterId) && CRemoveObject2::ReadSwf(archive);
}

void CRemoveObject::WriteSwf(CSwf& swf)
{
    // The base method would write the other remove tag, so this one is built here field by field.
    swf.BeginTag(TagCode::RemoveObject);
    swf.WriteUI16(m_characterId);
    swf.WriteUI16(GetDepth());
    swf.EndTag();
}

void CRemoveObject::CopyFrom(const CChild& other)
{
    if (const auto* tag = CopySource<CRemoveObject>(other)) {
        CRemoveObject2::CopyFrom(other);
        m_characterId = tag->m_characterId;
    }
}

bool CRemoveObject::IsEqual(const CChild& other) const
{
    const auto* tag = dynamic_cast<const CRemoveObject*>(&other);
    return tag && tag->m_characterId == m_characterId && CRemoveObject2::IsEqual(other);
}

void CRemoveObject::Serialize(CArchive& ar)
{
    CRemoveObject2::Serialize(ar);
    ar.Version(1);
    ar.Word(m_characterId);
}

} // namespace zanvo
