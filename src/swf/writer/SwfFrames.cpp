/*
 * Writes sprites, placements, actions and frames, and puts the separate streams together as the
 * finished movie. WriteShowFrame closes a frame by writing the waiting init actions, the frame's
 * actions and then the ShowFrame tag. FlushFrame moves scene definitions and finished frames into
 * the body, and FinishMovie does this a last time before JoinStreams merges the body with the
 * per-frame buffers. Frame starts and section boundaries are kept as offsets, which have to be
 * shifted whenever their bytes move to another stream.
 */
#include "swf/Swf.h"

#include "swf/writer/PlaceFlags.h"

#include <QtEndian>

namespace zanvo {

namespace {

// After the signature and the version.
constexpr int kFileLengthPosition = 4;

} // namespace

void CSwf::BeginDefineSprite(CharacterId id, int frameCount)
{
    EnterSprite();
    // The outer state is saved even when output is off, because EndDefineSprite restores it in
    // either case.
    m_openSprites.push_back({GetCurrentMatrix(), GetCurrentColorTransform(), SetActionsAside()});
    SetCurrentMatrix(CMatrix3());
    SetCurrentColorTransform(CColorTransform());
    if (!IsOutputEnabled())
        return;
    CurrentBuffer().SetCutPosition(BeginTag(TagCode::DefineSprite));
    WriteUI16(id);
    WriteUI16(frameCount);
}

void CSwf::EndDefineSprite(bool showFrame)
{
    if (m_openSprites.empty())
        return;
    if (IsOutputEnabled()) {
        // A pending cut means that the sprite is being written in the nested stream, so its
        // closing tags must go there too.
        if (GetStream(StreamKind::Nested).HasPendingCut())
            SelectStream(StreamKind::Nested);
        if (showFrame)
            WriteShowFrame();
        WriteEndTag();
        // Definitions written in front of the sprite have moved its header.
        SetTagStart(CurrentBuffer().GetCutPosition());
        EndTag();
        if (!CurrentBuffer().HasPendingCut())
            CurrentBuffer().RestorePending();
    }

    OpenSprite& sprite = m_openSprites.back();
    // The sprite's last frame has to be written before this, or it would take the outer actions.
    // The reference points into m_openSprites and is invalid after pop_back.
    TakeActionsBack(std::move(sprite.outerActions));
    SetCurrentMatrix(sprite.matrix);
    SetCurrentColorTransform(sprite.colorTransform);
    m_openSprites.pop_back();
    LeaveSprite();
}

void CSwf::WritePlaceObject2(const PlaceObjectFields& placement)
{
    // A new object starts out untransformed, so an identity need not be spelled out.
    const bool isNew = !placement.isMove;
    // A move keeps its identity matrix, since that may undo an earlier transform. For a new object
    // the current matrix and origin offset must be neutral too before the field is left out.
    const bool hasMatrix =
        placement.matrix && !(isNew && placement.matrix->IsIdentity() && GetCurrentMatrix().IsIdentity() &&
                              GetOriginOffset() == CDoublePoint());
    const bool hasColor = placement.colorTransform &&
                          !(isNew && placement.colorTransform->IsIdentity() && GetCurrentColorTransform().IsIdentity());
    // A ratio of 0 is written just when it is forced.
    const bool hasRatio = placement.ratio || placement.forceRatio;
    const bool hasName = isNew && !placement.name.isEmpty();

    BeginTag(TagCode::PlaceObject2);
    // The flags announce which fields follow, so each condition must be the same here and at the
    // write below, and the fields must keep their order.
    WriteUI8((isNew ? kPlaceHasCharacter : kPlaceMove) | (hasMatrix ? kPlaceHasMatrix : 0) |
             (hasColor ? kPlaceHasColorTransform : 0) | (hasRatio ? kPlaceHasRatio : 0) |
             (hasName ? kPlaceHasName : 0) | (placement.clipDepth ? kPlaceHasClipDepth : 0));
    WriteUI16(placement.depth);
    if (isNew)
        WriteUI16(placement.characterId);
    if (hasMatrix)
        WriteMatrix(placement.matrix);
    if (hasColor)
        WriteCxform(placement.colorTransform);
    if (hasRatio)
        WriteUI16(placement.ratio);
    if (hasName)
        WriteString(placement.name);
    if (placement.clipDepth)
        WriteUI16(placement.clipDepth);
    EndTag();
}

void CSwf::WriteRemoveObject2(int depth)
{
    BeginTag(TagCode::RemoveObject2);
    WriteUI16(depth);
    EndTag();
}

void CSwf::WriteSetBackgroundColor(const CColor& color)
{
    BeginTag(TagCode::SetBackgroundColor);
    WriteRgb(color, false);
    EndTag();
}

int CSwf::WriteActionTag(TagCode code, std::optional<CharacterId> spriteId, QByteArrayView actions)
{
    // An empty list produces no tag, and the 0 tells WriteDoInitAction that there is nothing to
    // check for duplicates.
    if (actions.isEmpty())
        return 0;
    BeginTag(code);
    if (spriteId)
        WriteUI16(*spriteId);
    WriteBytes(actions);
    return EndTag();
}

int CSwf::WriteFrameActions()
{
    return IsOutputEnabled() ? WriteActionTag(TagCode::DoAction, std::nullopt, TakeActionList()) : 0;
}

// Exchanges the active actions with those parked for the sprite, so a block can be closed and
// reopened to collect more. Beginning an open block does nothing, as a second swap would bring the
// outer actions back.
void CSwf::BeginInitActionBlock(CharacterId spriteId)
{
    InitActions& init = m_initActions[spriteId];
    if (std::exchange(init.isOpen, true))
        return;
    init.parked.context.blockKey = spriteId;
    SwapActions(init.parked);
    BeginActionBlock();
}

void CSwf::EndInitActionBlock(CharacterId spriteId)
{
    const auto init = m_initActions.find(spriteId);
    if (init == m_initActions.end() || !std::exchange(init->second.isOpen, false))
        return;
    EndActionBlock();
    SwapActions(init->second.parked);
}

void CSwf::WriteDoInitAction(CharacterId spriteId)
{
    if (!IsOutputEnabled())
        return;
    // Reopening the block makes its parked actions the active ones, which is what TakeActionList
    // takes.
    BeginInitActionBlock(spriteId);
    const QByteArray actions = TakeActionList();
    EndInitActionBlock(spriteId);
    m_initActions.erase(spriteId);
    if (WriteActionTag(TagCode::DoInitAction, spriteId, actions) > 0)
        FindDuplicateInit();
}

void CSwf::WriteInitActions()
{
    for (auto next = m_initActions.begin(); next != m_initActions.end();) {
        // The iterator moves on first because WriteDoInitAction erases the entry. Blocks still
        // open are collecting actions and are left for later.
        const auto& [spriteId, init] = *next++;
        if (!init.isOpen)
            WriteDoInitAction(spriteId);
    }
}

// A frame that is not written is not counted: the frame number is the number of frames written.
void CSwf::WriteShowFrame()
{
    if (!IsOutputEnabled())
        return;
    WriteInitActions();
    WriteFrameActions();
    BeginTag(TagCode::ShowFrame);
    EndTag();
    RecordFrameStart();
    if (m_spriteDepth == 0)
        ++m_frameNumber;
    ResetTargets();
}

void CSwf::RecordFrameStart()
{
    // The offset is relative to the Frames stream until FlushFrame converts it. After a ShowFrame
    // tag it marks where the next frame begins.
    if (m_spriteDepth == 0 && !IsPreviewMode())
        m_unflushedFrameStarts.push_back(GetStream(StreamKind::Frames).GetPosition());
}

void CSwf::FlushFrame()
{
    if (IsPreviewMode())
        return;
    FlushBits();
    CSwfBuffer& body = GetStream(StreamKind::Body);
    // Each flush records two boundaries, one on either side of the scene definitions.
    m_sectionBoundaries.push_back(body.GetPosition());
    body.Append(GetStream(StreamKind::SceneDefinitions));
    m_sectionBoundaries.push_back(body.GetPosition());

    // This must precede the append, while the body's end is still where the frames will land: with
    // a body of 500 bytes, starts 0 and 80 become 500 and 580.
    for (int start : std::exchange(m_unflushedFrameStarts, {}))
        m_bodyFrameStarts.push_back(body.GetPosition() + start);
    body.Append(GetStream(StreamKind::Frames));
    m_frameAtLastFlush = m_frameNumber;
}

void CSwf::WriteSignature()
{
    WriteBytes("FWS");
    WriteUI8(GetVersion());
    // The file length is not known yet; FinishMovie fills it in.
    WriteUI32(0);
}

void CSwf::WriteMovieHeader(const IntRect& frame, int frameRate, int frameCount)
{
    WriteRect(frame);
    WriteUI16(frameRate);
    WriteUI16(frameCount);
    m_bodyStart = GetWritePosition();
}

// Copies the body behind the preloaded definitions, each per-frame buffer going in front of its frame.
void CSwf::JoinStreams()
{
    CSwfBuffer& movie = GetStream(StreamKind::Movie);
    const QByteArrayView body = GetStream(StreamKind::Body).GetBytes();
    auto boundary = m_sectionBoundaries.begin();
    int copied = 0;
    const auto copyBodyUpTo = [&](int end, bool isLast) {
        // Boundaries move by the distance their bytes move. One that equals the end waits for the
        // next copy and so lands behind the inserted buffer: with the body copied up to 60 and the
        // movie then grown to 185, boundary 60 becomes 185.
        for (; boundary != m_sectionBoundaries.end() && (isLast || *boundary < end); ++boundary)
            *boundary += movie.GetPosition() - copied;
        movie.Write(body.sliced(copied, end - copied));
        copied = end;
    };

    // Frames must come in ascending order, since the copy cannot go back. A frame past the last
    // known start uses that start, and without any starts the buffer goes in front of the body.
    for (auto& [frame, buffer] : FrameBuffers()) {
        if (buffer.IsEmpty())
            continue;
        const auto known = static_cast<int>(m_bodyFrameStarts.size());
        copyBodyUpTo(known > 0 ? m_bodyFrameStarts[std::min(frame, known - 1)] : 0, false);
        movie.Append(buffer);
    }
    // The last copy also moves a boundary at the very end of the body.
    copyBodyUpTo(static_cast<int>(body.size()), true);

    m_sectionBoundaries.insert(m_sectionBoundaries.begin(), m_bodyStart);
    m_sectionBoundaries.push_back(movie.GetPosition());
    SelectStream(StreamKind::Movie);
    for (int stream = 1; stream < kFixedStreamCount; ++stream)
        GetStream(static_cast<StreamKind>(stream)).Release();
    // A frame's buffer whose definitions all turned out to be duplicates is empty but still holds its block.
    FrameBuffers().clear();
}

void CSwf::FinishMovie()
{
    if (!IsPreviewMode()) {
        FlushFrame();
        JoinStreams();
    }
    SelectStream(StreamKind::Movie);
    m_fileLength = GetWritePosition();
    // PackMovie later replaces this with the packed size, while m_fileLength stays the
    // uncompressed length.
    m_writtenSize = m_fileLength;
    qToLittleEndian<std::uint32_t>(m_fileLength, GetPointerAt(kFileLengthPosition));
}

} // namespace zanvo
