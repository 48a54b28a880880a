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
constexpr int kFontNameOffset = 4;
constexpr int kFirstLinkageVersion = 5;
constexpr int kFirstClassVersion = 6;
constexpr int kFirstImport2Version = 8;

QByteArrayView FontAfterName(const TagView& font)
{
    const QByteArrayView name = font.BodyFrom(kFontNameOffset);
    return font.BodyFrom(kFontNameOffset + (name.isEmpty() ? 0 : 1 + static_cast<std::uint8_t>(name.front())));
}

// The name matters only for a font without glyphs, which the player looks up by it.
bool IsSameFont(const TagView& font, const TagView& earlier)
{
    if (font.body.size() < kFontNameOffset || earlier.body.size() < kFontNameOffset ||
        font.body.sliced(kIdSize, 2) != earlier.body.sliced(kIdSize, 2))
        return false;
    const QByteArrayView glyphs = FontAfterName(font);
    if (glyphs.startsWith(QByteArrayView("\0\0", 2)))
        return font.BodyFrom(kFontNameOffset) == earlier.BodyFrom(kFontNameOffset);
    return glyphs == FontAfterName(earlier);
}

std::optional<QByteArrayView> ButtonSounds(QByteArrayView afterButton)
{
    const auto next = TagView::At(afterButton);
    if (!next || next->code != TagCode::DefineButtonSound)
        return std::nullopt;
    return next->BodyFrom(kIdSize);
}

// Both views run from a tag's header to the end of its stream.
bool CompareTagWithEarlier(QByteArrayView bytes, QByteArrayView earlierBytes, int ignoredPrefix)
{
    const auto tag = TagView::At(bytes);
    const auto earlier = TagView::At(earlierBytes);
    if (!tag || !earlier || tag->code != earlier->code)
        return false;
    if (tag->code == TagCode::DefineFont2 || tag->code == TagCode::DefineFont3)
        return IsSameFont(*tag, *earlier);
    return tag->BodyFrom(ignoredPrefix) == earlier->BodyFrom(ignoredPrefix);
}

// A movie can hold thousands of these; the other kinds are few and large, and are compared where they lie.
bool IsIndexed(DefinitionKind kind)
{
    using enum DefinitionKind;
    return kind == Shape || kind == Sprite || kind == Button || kind == Text || kind == TextRecord;
}

} // namespace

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
    if (current == StreamKind::Nested)
        SelectStream(StreamKind::NestedDependencies);
    return kind == PlacementKind::AtPreloadFrame ? 0 : m_frameNumber;
}

void CSwf::SetPreloadFrameToCurrent()
{
    const auto recorded = static_cast<int>(m_bodyFrameStarts.size() + m_unflushedFrameStarts.size());
    m_preloadFrame = recorded > 0 ? std::optional(recorded - 1) : std::nullopt;
}

void CSwf::WriteCharacter(CTag* tag, CharacterId requestedId, CharacterOwner* owner)
{
    if (!tag || !IsOutputEnabled())
        return;
    auto* character = dynamic_cast<CCharacter*>(tag);
    if (!character) {
        if (tag->GetCode() != TagCode::JPEGTables || !std::exchange(m_jpegTablesWritten, true))
            tag->WriteSwf(*this);
        return;
    }

    const StreamScope outerStream(*this);
    if (!IsPreviewMode()) {
        const int frame = SelectStreamByPlacement(character->GetPlacementKind());
        if (owner)
            owner->SetDefinitionFrame(frame);
    } else {
        SelectStreamByPlacement(PlacementKind::AtFirstUse);
    }
    character->BeforeWriteSwf(*this);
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
        character->SetCharacterId(kAutomaticId);
    } else if (requestedId == kAutomaticId) {
        RegisterDefinition(*character, owner);
    }
}

void CSwf::RegisterDefinition(CCharacter& character, CharacterOwner* owner)
{
    if (!character.IsImportedAsset()) {
        character.SetCharacterId(
            FindDuplicateDefinition(character.GetDefinitionKind(), character.GetVideoSource(), owner));
    }
    if (GetVersion() >= kFirstLinkageVersion && character.IsExportedAsset())
        WriteExportAssets(character.GetCharacterId(), character.GetLinkageIdentifier(),
                          character.GetLinkageClassName());
}

CharacterId CSwf::FindDuplicateDefinition(DefinitionKind kind, VideoSource* video, CharacterOwner* owner)
{
    const int start = GetTagStart();
    if (!IsOutputEnabled() || start == kNoTag || start > GetAlignedPosition())
        return 0;
    const auto tag = TagView::At(GetStreamBytes(start));
    if (!tag)
        return 0;
    const CharacterId id = tag->GetCharacterId();

    const bool indexed = IsIndexed(kind);
    if (const auto earlierId = indexed ? FindOrIndexDefinition(id) : FindEarlierDefinition(kind, video, owner)) {
        if (kind != DefinitionKind::Init && id == m_lastId && id != *earlierId)
            --m_lastId;
        TruncateTo(start);
        return *earlierId;
    }

    if (!indexed)
        CurrentBuffer().AddDefinition(kind, start);
    if (video) {
        const int frameCountPosition = start + static_cast<int>(tag->size - tag->body.size()) + kIdSize;
        m_videoExporters[id] = video->CreateExporter(*this, id, owner, GetCurrentStream(), frameCountPosition);
    }
    return id;
}

std::optional<CharacterId> CSwf::FindOrIndexDefinition(CharacterId id)
{
    const QByteArrayView bytes = GetStreamBytes(GetTagStart());
    const TagView tag = *TagView::At(bytes);
    QByteArray key = QByteArray::number(static_cast<int>(tag.code)) + ' ';
    key.append(tag.BodyFrom(kIdSize)).append(ButtonSounds(bytes.sliced(tag.size)).value_or(QByteArrayView()));
    const auto [entry, isNew] = m_definitionIndex.try_emplace(std::move(key), id);
    return isNew ? std::nullopt : std::optional(entry->second);
}

std::optional<CharacterId> CSwf::FindEarlierDefinition(DefinitionKind kind, const VideoSource* video,
                                                       const CharacterOwner* owner)
{
    const QByteArrayView bytes = GetStreamBytes(GetTagStart());
    const int ignoredPrefix = kind == DefinitionKind::Init ? 0 : video ? kVideoCompareOffset : kIdSize;

    const auto search = [&](const CSwfBuffer& stream) -> std::optional<CharacterId> {
        for (const CSwfBuffer::Definition& definition : stream.GetDefinitions()) {
            if (definition.kind != kind || definition.position > stream.GetPosition())
                continue;
            const QByteArrayView earlier = stream.GetBytes().sliced(definition.position);
            if (earlier.data() == bytes.data() || !CompareTagWithEarlier(bytes, earlier, ignoredPrefix))
                continue;
            const CharacterId id = TagView::At(earlier)->GetCharacterId();
            const VideoStreamExporter* exporter = GetVideoExporter(id);
            if ((id != 0 || kind == DefinitionKind::Init) &&
                (!video || (exporter && exporter->HasSameSource(*video, owner))))
                return id;
        }
        return std::nullopt;
    };

    for (int stream = 0; stream < kFixedStreamCount; ++stream) {
        if (const auto id = search(GetStream(static_cast<StreamKind>(stream))))
            return id;
    }
    for (const auto& [frame, stream] : FrameBuffers()) {
        if (const auto id = search(stream))
            return id;
    }
    return std::nullopt;
}

VideoStreamExporter* CSwf::GetVideoExporter(CharacterId id) const
{
    const auto found = m_videoExporters.find(id);
    return found == m_videoExporters.end() ? nullptr : found->second.get();
}

void CSwf::BeginNestedDefinition()
{
    m_streamsOutsideNesting.push_back(GetCurrentStream());
    SelectStream(StreamKind::Nested);
    CurrentBuffer().CutPending();
}

// Definitions are collected in the order in which they are completed, so each follows all that it refers to.
bool CSwf::EndNestedDefinition()
{
    if (m_streamsOutsideNesting.empty())
        return false;
    SelectStream(m_streamsOutsideNesting.back());
    m_streamsOutsideNesting.pop_back();
    CSwfBuffer& completed = GetStream(StreamKind::NestedDependencies);
    GetStream(StreamKind::Nested).MoveContentTo(completed);
    if (!GetStream(StreamKind::Nested).RestorePending())
        return false;
    // Everything nested goes where the outermost definition goes.
    if (&CurrentBuffer() != &completed)
        CurrentBuffer().Append(completed);
    return true;
}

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
    EmitGetVariable(className);
    PushString(identifier);
    EmitCallMethodOnPath(2, QStringLiteral("Object"), QStringLiteral("registerClass"));
    ActionPop();
    EndInitActionBlock(id);
    WriteDoInitAction(id);
}

void CSwf::ExportSpriteAsClass(CharacterId id, const QString& className)
{
    WriteExportAssets(id, u'_' + QString::number(id, 16), className);
}

void CSwf::ExportButtonWrapper(CharacterId id)
{
    if (GetVersion() >= kFirstClassVersion)
        ExportSpriteAsClass(id, QStringLiteral("BUTTONWRAPPER"));
}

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
    if (idInUse == id && linkage->IsExportedAsset())
        WriteExportAssets(id, linkage->GetLinkageIdentifier(), linkage->GetLinkageClassName());
    return idInUse;
}

} // namespace zanvo
