/*
 * Assigns character ids, writes characters into the stream their placement calls for, and removes
 * a definition that repeats an earlier one. WriteCharacter chooses the stream, sets the id and
 * lets the character write its tag; RegisterDefinition then has that tag compared with the
 * recorded definitions before any export tag follows it. On a match the new bytes are cut off and
 * the character takes the earlier id. The steps share the current stream and the start of the last
 * tag, so their order matters. Nested definitions gather in two side streams, which are joined to
 * the outer stream when the outermost level ends.
 */
#include "swf/Swf.h"

#include "platform/Prompts.h"
#include "platform/StringTable.h"
#include "swf/records/Tag.h"
#include "swf/writer/TagView.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_DUPLICATE_ASSET_NAME, 6230, "WARNING: Multiple named assets with the same name: %1");

constexpr int kIdSize = 2;
// The id and the frame count, which is patched later, are followed by the first byte of the width.
constexpr int kVideoCompareOffset = 5;
// The id, then the flag and language bytes, then the name's length.
constexpr int kFontFlagsOffset = 2;
constexpr int kFontNameOffset = 4;
constexpr int kFirstLinkageVersion = 5;
constexpr int kFirstClassVersion = 6;
constexpr int kFirstImport2Version = 8;

bool IsFontCode(TagCode code)
{
    return code == TagCode::DefineFont2 || code == TagCode::DefineFont3;
}

bool IsButtonCode(TagCode code)
{
    return code == TagCode::DefineButton || code == TagCode::DefineButton2;
}

// Where a font's glyphs begin: after its name.
qsizetype FontGlyphsOffset(const TagView& font)
{
    const QByteArrayView name = font.BodyFrom(kFontNameOffset);
    // The first byte at the name offset is the name's length: a five-letter name puts the glyphs
    // at 4 + 1 + 5 = 10. The cast keeps lengths above 127 from turning negative where char is
    // signed.
    return kFontNameOffset + (name.isEmpty() ? 0 : 1 + static_cast<std::uint8_t>(name.front()));
}

// The rest of the new body must equal as many bytes of the earlier one.
bool RestIsEqual(QByteArrayView rest, QByteArrayView earlierRest)
{
    return earlierRest.size() >= rest.size() && earlierRest.first(rest.size()) == rest;
}

// A font with glyphs is the same font under any name; one without is looked up by its name, so that must match.
bool IsSameFont(const TagView& font, const TagView& earlier)
{
    if (font.body.size() < kFontNameOffset || earlier.body.size() < kFontNameOffset ||
        font.body.sliced(kFontFlagsOffset, 2) != earlier.body.sliced(kFontFlagsOffset, 2))
        return false;
    const QByteArrayView afterName = font.BodyFrom(FontGlyphsOffset(font));
    // The two bytes after the name are the glyph count, so both zero, or a body that ends before
    // them, means a font without glyphs.
    const bool hasGlyphs = afterName.size() >= 2 && (afterName[0] != 0 || afterName[1] != 0);
    if (hasGlyphs)
        return RestIsEqual(afterName, earlier.BodyFrom(FontGlyphsOffset(earlier)));
    return RestIsEqual(font.BodyFrom(kFontNameOffset), earlier.BodyFrom(kFontNameOffset));
}

} // namespace

// Returns 0 while output is off. kAutomaticId is reserved as a marker and is never handed out:
// once it would be next, m_outOfIds is set and the last id is returned again on each call.
CharacterId CSwf::NextCharacterId()
{
    if (!IsOutputEnabled())
        return 0;
    if (m_lastId + 1 == kAutomaticId) {
        m_outOfIds = true;
        return m_lastId;
    }
    return ++m_lastId;
}

void CSwf::SkipCharacterIds(int count)
{
    for (int skipped = 0; skipped < count; ++skipped)
        NextCharacterId();
}

// Selects the stream for a definition and returns the frame it will belong to. Scene definitions
// report the frame count at the last flush, because FlushFrame puts them ahead of the frames
// written since then. AtPreloadFrame without a preload frame stays in the current stream, or its
// dependency stream, and reports frame 0.
int CSwf::SelectStreamByPlacement(PlacementKind kind, int frame)
{
    const StreamKind current = GetCurrentStream().kind;
    if (kind == PlacementKind::BeforeScene && current != StreamKind::Movie && current != StreamKind::Body) {
        SelectStream(StreamKind::SceneDefinitions);
        return m_frameAtLastFlush;
    }
    if (kind == PlacementKind::BeforeScene || kind == PlacementKind::BeforeMovie) {
        SelectStream(StreamKind::Movie);
        return 0;
    }
    if (kind == PlacementKind::AtFrame || (kind == PlacementKind::AtPreloadFrame && m_preloadFrame)) {
        const int index = kind == PlacementKind::AtFrame ? frame : *m_preloadFrame;
        SelectStream(StreamKind::PerFrame, index);
        return index;
    }
    // What a nested definition depends on must precede it, and AppendNestedStreams puts this
    // stream first.
    if (current == StreamKind::Nested)
        SelectStream(StreamKind::NestedDependencies);
    return kind == PlacementKind::AtPreloadFrame ? 0 : m_frameNumber;
}

void CSwf::SetPreloadFrameToCurrent()
{
    // Counts flushed and unflushed starts together: three flushed and two waiting give index 4.
    // With none recorded there is no preload frame.
    const auto recorded = static_cast<int>(m_bodyFrameStarts.size() + m_unflushedFrameStarts.size());
    m_preloadFrame = recorded > 0 ? std::optional(recorded - 1) : std::nullopt;
}

void CSwf::WriteCharacter(CTag* tag, CharacterId requestedId, CharacterOwner* owner)
{
    if (!tag || !IsOutputEnabled())
        return;
    auto* character = dynamic_cast<CCharacter*>(tag);
    if (!character) {
        // The exchange runs just for JPEGTables, so the first such tag is written and later ones
        // are dropped, while other tags that are not characters pass through.
        if (tag->GetCode() != TagCode::JPEGTables || !std::exchange(m_jpegTablesWritten, true))
            tag->WriteSwf(*this);
        return;
    }

    const StreamScope outerStream(*this);
    if (!IsPreviewMode()) {
        const int frame = SelectStreamByPlacement(character->GetPlacementKind());
        if (owner)
            owner->SetDefinitionFrame(frame);
    }
    character->BeforeWriteSwf(*this);
    // The id is taken after BeforeWriteSwf, so ids drawn from the counter during that call come
    // before this one.
    character->SetCharacterId(requestedId == kAutomaticId ? NextCharacterId() : requestedId);
    if (owner && owner->IsVideoObj() && !IsPreviewMode())
        SelectStreamByPlacement(PlacementKind::AtFrame, owner->GetDefinitionFrame());

    // A writer that begins no tag must not be credited with the one before.
    const int outerTagStart = GetTagStart();
    SetTagStart(kNoTag);
    character->WriteSwf(*this);
    if (IsPreviewMode()) {
        if (GetTagStart() == kNoTag)
            SetTagStart(outerTagStart);
    } else if (GetTagStart() == kNoTag) {
        // Nothing was written under this id, so the character must not keep it.
        character->SetCharacterId(kAutomaticId);
    } else if (requestedId == kAutomaticId) {
        // A definition with a requested id is not compared with earlier ones and keeps that id.
        RegisterDefinition(*character, owner);
    }
}

// The duplicate search comes first for two reasons: it examines the last tag begun, which must
// still be the definition, and the export has to name the id that remains after the search.
// Imported assets skip the search.
void CSwf::RegisterDefinition(CCharacter& character, CharacterOwner* owner)
{
    if (!character.IsImportedAsset()) {
        character.SetCharacterId(
            FindDuplicateDefinition(character.GetDefinitionKind(), true, character.GetVideoSource(), owner));
    }
    if (GetVersion() >= kFirstLinkageVersion && character.IsExportedAsset())
        WriteExportAssets(character.GetCharacterId(), character.GetLinkageIdentifier(),
                          character.GetLinkageClassName());
}

// Compares the last tag begun with the recorded definitions of the same kind, fixed streams first,
// then the per-frame buffers. A match removes the new tag and whatever follows it; otherwise the
// tag is recorded for later searches. With skipId the result is a character id; without it, the
// tag code. It is 0 when output is off or no tag can be read.
CharacterId CSwf::FindDuplicateDefinition(DefinitionKind kind, bool skipId, VideoSource* video, CharacterOwner* owner)
{
    const int start = GetTagStart();
    if (!IsOutputEnabled() || start == kNoTag || start > GetAlignedPosition())
        return 0;
    const auto tag = TagView::At(GetStreamBytes(start));
    if (!tag)
        return 0;
    const CharacterId id = tag->GetCharacterId();
    const CharacterId key = skipId ? id : static_cast<CharacterId>(tag->code);

    const auto search = [&](StreamId stream) -> std::optional<CharacterId> {
        for (const CSwfBuffer::Definition& definition : GetStream(stream).GetDefinitions()) {
            if (definition.kind != kind ||
                !CompareTagWithEarlier(start, stream, definition.position, skipId, video != nullptr))
                continue;
            if (!skipId)
                return static_cast<CharacterId>(GetTagCodeAt(stream, definition.position));
            const CharacterId earlierId = GetCharacterIdAt(stream, definition.position);
            const VideoStreamExporter* exporter = GetVideoExporter(earlierId);
            // Equal video tags say nothing about the frames that belong to them, so the sources
            // must agree as well.
            if (earlierId != 0 && (!video || (exporter && exporter->HasSameSource(*video, owner))))
                return earlierId;
        }
        return std::nullopt;
    };

    std::optional<CharacterId> earlier;
    for (int stream = 0; stream < kFixedStreamCount && !earlier; ++stream)
        earlier = search(StreamId{static_cast<StreamKind>(stream)});
    for (auto frame = FrameBuffers().begin(); frame != FrameBuffers().end() && !earlier; ++frame)
        earlier = search(StreamId{StreamKind::PerFrame, frame->first});
    if (earlier) {
        // The id is given back, so that the next definition gets the one this would have had. An init action
        // block carries the id of its sprite, which stays in use.
        if (skipId && id == m_lastId && m_lastId > 0)
            --m_lastId;
        TruncateTo(start);
        return *earlier;
    }

    CurrentBuffer().AddDefinition(kind, start);
    if (video) {
        // The difference of the two sizes is the tag header's length. With a start of 100 and a
        // 6-byte header, the frame count lies at 100 + 6 + 2 = 108, behind the id.
        const int frameCountPosition = start + static_cast<int>(tag->size - tag->body.size()) + kIdSize;
        m_videoExporters[id] = video->CreateExporter(*this, id, owner, GetCurrentStream(), frameCountPosition);
    }
    return key;
}

// Without skipId the whole bodies must match. With it, fonts have their own rule, and other tags
// need equal sizes and equal bytes after the ignored part: of a 10-byte body the last 8 are
// compared, or the last 5 for a video, whose earlier frame count may already have been patched.
bool CSwf::CompareTagWithEarlier(int newTagStart, StreamId stream, int oldTagStart, bool skipId, bool skipFive)
{
    CSwfBuffer& earlierStream = GetStream(stream);
    if (newTagStart < 0 || oldTagStart < 0 || newTagStart > GetWritePosition() ||
        oldTagStart > earlierStream.GetPosition())
        return false;
    const QByteArrayView bytes = GetStreamBytes(newTagStart);
    const QByteArrayView earlierBytes = earlierStream.GetBytes().sliced(oldTagStart);
    // The same tag is not its own duplicate.
    if (bytes.data() == earlierBytes.data())
        return false;
    const auto tag = TagView::At(bytes);
    const auto earlier = TagView::At(earlierBytes);
    if (!tag || !earlier || tag->code != earlier->code)
        return false;
    if (!skipId)
        return tag->body == earlier->body;
    if (IsFontCode(tag->code))
        return IsSameFont(*tag, *earlier);
    if (tag->body.size() != earlier->body.size() || tag->body.size() < kIdSize)
        return false;
    const int ignored = skipFive ? kVideoCompareOffset : kIdSize;
    if (tag->BodyFrom(ignored) != earlier->BodyFrom(ignored))
        return false;
    if (!IsButtonCode(tag->code))
        return true;

    // A button's sounds follow it in a tag of their own, and decide when either has one.
    const auto sounds = TagView::At(bytes.sliced(tag->size));
    const auto earlierSounds = TagView::At(earlierBytes.sliced(earlier->size));
    const bool hasSounds = sounds && sounds->code == TagCode::DefineButtonSound;
    const bool earlierHasSounds = earlierSounds && earlierSounds->code == TagCode::DefineButtonSound;
    if (!hasSounds && !earlierHasSounds)
        return true;
    // A sound tag starts with the id of its own button, which differs between the two, so the
    // comparison starts behind it.
    return hasSounds && earlierHasSounds && sounds->body.size() == earlierSounds->body.size() &&
           sounds->BodyFrom(kIdSize) == earlierSounds->BodyFrom(kIdSize);
}

int CSwf::GetTagCodeAt(StreamId stream, int position)
{
    const QByteArrayView bytes = GetStream(stream).GetBytes();
    if (position < 0 || position + 2 > bytes.size())
        return 0;
    // The tag code occupies the upper bits of the little-endian header word, above the short
    // length.
    return qFromLittleEndian<std::uint16_t>(bytes.data() + position) >> kTagCodeShift;
}

CharacterId CSwf::GetCharacterIdAt(StreamId stream, int position)
{
    const QByteArrayView bytes = GetStream(stream).GetBytes();
    if (position < 0 || position > bytes.size())
        return 0;
    const auto tag = TagView::At(bytes.sliced(position));
    return tag ? tag->GetCharacterId() : 0;
}

// Returns null for an id that is not a registered video. The exporter stays owned by the map.
VideoStreamExporter* CSwf::GetVideoExporter(CharacterId id) const
{
    const auto found = m_videoExporters.find(id);
    return found == m_videoExporters.end() ? nullptr : found->second.get();
}

// A deeper level sets aside what the outer definition has written so far, so that the inner one goes in front of it.
void CSwf::BeginNestedDefinition()
{
    if (IsPreviewMode()) {
        CurrentBuffer().CutPending();
        return;
    }
    CSwfBuffer& nested = GetStream(StreamKind::Nested);
    // Only the outermost level leaves a stream to return to; a deeper one may begin while its dependencies are
    // being written.
    if (GetCurrentStream().kind != StreamKind::Nested) {
        if (!nested.HasPendingCut())
            m_nestingSavedStream = GetCurrentStream();
        SelectStream(StreamKind::Nested);
    }
    nested.CutPending();
}

bool CSwf::EndNestedDefinition()
{
    if (IsPreviewMode())
        return CurrentBuffer().RestorePending();
    // Until RestorePending succeeds, the current stream is left alone and nothing is appended. The
    // saved stream must then be selected before AppendNestedStreams, which does nothing while a
    // nested stream is current.
    if (!GetStream(StreamKind::Nested).RestorePending())
        return false;
    if (m_nestingSavedStream) {
        SelectStream(*m_nestingSavedStream);
        m_nestingSavedStream.reset();
    }
    AppendNestedStreams();
    return true;
}

// Dependencies first, then the definitions, inner ones before those that use them.
void CSwf::AppendNestedStreams()
{
    const StreamKind current = GetCurrentStream().kind;
    if (IsPreviewMode() || current == StreamKind::NestedDependencies || current == StreamKind::Nested)
        return;
    CSwfBuffer& dependencies = GetStream(StreamKind::NestedDependencies);
    CSwfBuffer& nested = GetStream(StreamKind::Nested);
    FlushBits();
    ReserveAt(GetCurrentStream(), GetWritePosition() + dependencies.GetPosition() + nested.GetPosition());
    CurrentBuffer().Append(dependencies);
    CurrentBuffer().Append(nested);
}

// The first id exported under a name keeps it. The same pair again is ignored silently, while
// another id under that name causes a warning and is not exported.
void CSwf::WriteExportAssets(CharacterId id, const QString& identifier, const QString& className)
{
    if (!IsOutputEnabled())
        return;
    if (const auto [known, isNew] = m_exportNames.try_emplace(identifier, id); !isNew) {
        if (known->second != id)
            ReportWarning(IDS_DUPLICATE_ASSET_NAME(identifier));
        return;
    }

    BeginTag(TagCode::ExportAssets);
    WriteUI16(1);
    WriteUI16(id);
    WriteString(identifier);
    EndTag();
    if (className.isEmpty())
        return;

    BeginInitActionBlock(id);
    // Arguments go on the stack in reverse, so the class is pushed before the identifier to call
    // registerClass(identifier, class). The pop discards the call's result.
    EmitGetVariable(className);
    PushString(identifier);
    EmitCallMethodOnPath(2, QStringLiteral("Object"), QStringLiteral("registerClass"));
    ActionPop();
    EndInitActionBlock(id);
    WriteDoInitAction(id);
}

void CSwf::ExportAutoNamed(CharacterId id, const QString& className)
{
    // The name is the id in hexadecimal, so 255 becomes "_ff" and two ids cannot share an
    // automatic name.
    WriteExportAssets(id, u'_' + QString::number(id, 16), className);
}

void CSwf::ExportButtonWrapper(CharacterId id)
{
    if (GetVersion() >= kFirstClassVersion)
        ExportAutoNamed(id, QStringLiteral("BUTTONWRAPPER"));
}

// Each pair of url and name is imported once. A repeated import returns the first id, so callers
// must go on with the returned id rather than the one they passed.
CharacterId CSwf::WriteImportAssets(CharacterId id, const QString& url, const QString& name)
{
    if (!IsOutputEnabled())
        return id;
    const auto [import, isNew] = m_imports.try_emplace({url, name}, id);
    if (isNew)
        WriteImportTag(id, url, name);
    return import->second;
}

void CSwf::WriteImportTag(CharacterId id, const QString& url, const QString& name)
{
    const bool isSecondForm = GetVersion() >= kFirstImport2Version;
    BeginTag(isSecondForm ? TagCode::ImportAssets2 : TagCode::ImportAssets);
    WriteString(url);
    // The second form has two fixed bytes between the url and the asset count.
    if (isSecondForm) {
        WriteUI8(1);
        WriteUI8(0);
    }
    WriteUI16(1);
    WriteUI16(id);
    WriteString(name);
    EndTag();
}

CharacterId CSwf::WriteLinkage(CharacterId id, const CHasAssetAttributes* linkage)
{
    if (!linkage)
        return id;
    const CharacterId idInUse = WriteImportAssets(id, linkage->GetLinkageUrl(), linkage->GetLinkageImportName());
    // When an earlier import supplied the id, the passed one has no definition behind it and must
    // not be exported.
    if (idInUse == id && linkage->IsExportedAsset())
        WriteExportAssets(id, linkage->GetLinkageIdentifier(), linkage->GetLinkageClassName());
    return idInUse;
}

} // namespace zanvo
