/*
 * Writes a bitmap character into a SWF movie and reads one back from its tag body. DefineIn gives
 * a fill the id and pixel size of the picture and remembers them per movie, while WriteDefinition
 * picks the tag from the encoding that EnsureSwfEncoding prepares. In the other direction ReadSwf
 * sets up new pixel data, ReadBitmapTag fills it according to the tag code, and the result is
 * merged afterwards. ReloadFromSwfFile reads a movie again and copies one of its pictures into
 * this character.
 */
#include "images/BitsCore.h"

#include "codecs/JpegCodec.h"
#include "model/DocObj.h"
#include "swf/Swf.h"
#include "swf/reader/ImportReport.h"
#include "swf/reader/SwfArchive.h"
#include "swf/records/CharacterMap.h"
#include "swf/records/JpegTablesTag.h"

namespace zanvo {

namespace {

constexpr int kIdSize = 2;
constexpr int kLosslessHeaderSize = 7; // id, format, width and height
constexpr int kIndexedHeaderSize = 8;  // and the colour count

// The initializer runs at static initialization, which is what enters the codes; nothing calls it
// by name. The cast yields null when the archive's owner is not a CDocObj, and the picture is then
// made with a null document.
[[maybe_unused]] const bool kRegistered =
    RegisterTagClass({TagCode::DefineBits, TagCode::DefineBitsLossless, TagCode::DefineBitsJPEG2,
                      TagCode::DefineBitsJPEG3, TagCode::DefineBitsLossless2},
                     [](TagCode code, CSwfArchive& archive) -> std::unique_ptr<CTag> {
                         // A picture of an imported movie takes its quality and resolution from the document that
                         // imports it.
                         return std::make_unique<CBitsJPEG>(dynamic_cast<CDocObj*>(archive.GetOwner()), code);
                     });

// The definitions that one movie has of each picture.
struct BitmapDefinitions {
    // Keyed by the character's address, so two characters with equal pixels still get separate
    // entries.
    std::map<const CBitsCore*, FillImage::Definition> byCharacter;
};

std::span<const std::uint8_t> Span(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

// Rows are padded to a multiple of four bytes: 5 pixels of 1 byte take 8 bytes, and 3 pixels of 2
// bytes also take 8.
int RowBytes(int width, int bytesPerPixel)
{
    return (width * bytesPerPixel + 3) / 4 * 4;
}

// Both formats go out in JPEG tags; testing for Jpeg alone would write SourceJpeg data behind a
// lossless header.
bool IsJpegFormat(SwfBitmapFormat format)
{
    return format == SwfBitmapFormat::Jpeg || format == SwfBitmapFormat::SourceJpeg;
}

} // namespace

void CBitsCore::WriteSwf(CSwf& swf)
{
    WriteDefinition(swf, nullptr);
}

// Returns the character id, or -1 when there is nothing to write. A null owner is replaced by the
// character's own reduction owner.
int CBitsCore::WriteDefinition(CSwf& swf, const CZanvoObj* owner)
{
    if (!owner)
        owner = GetReductionOwner();
    // This has to come before m_encoding is dereferenced below, and it uses the same owner whose
    // image the preview exports.
    EnsureSwfEncoding(owner);
    if (swf.IsPreviewMode()) {
        // The built-in player takes the pixels as they are, without decoding a tag.
        swf.BeginTag(TagCode::LiveBitmap);
        swf.WriteUI16(GetCharacterId());
        swf.WriteUI32(swf.GetLiveObjects().Add(GetExportedImage(owner)));
        swf.EndTag();
        return GetCharacterId();
    }
    const Encoding& encoding = *m_encoding;
    if (!m_pixels || m_pixels->IsEmpty() || encoding.width <= 0 || encoding.height <= 0 ||
        encoding.swf.format == SwfBitmapFormat::None) {
        // No tag has been begun at this point, so the writer is told that there is no tag start to
        // refer to.
        swf.SetTagStart(CSwfWriter::kNoTag);
        return -1;
    }
    const bool jpeg = IsJpegFormat(encoding.swf.format);
    const TagCode code = jpeg ? (encoding.hasAlpha ? TagCode::DefineBitsJPEG3 : TagCode::DefineBitsJPEG2)
                              : (encoding.hasAlpha ? TagCode::DefineBitsLossless2 : TagCode::DefineBitsLossless);
    // The character's code is changed only while its tag is written. A picture read as DefineBits
    // may go out as DefineBitsLossless2, for example, and gets its own code back afterwards.
    const TagCode storedCode = GetCode();
    SetCode(code);
    swf.BeginTag(code);
    swf.WriteUI16(GetCharacterId());
    if (code == TagCode::DefineBitsJPEG3) {
        // The JPEG length is written first because the alpha data has no length of its own: it
        // runs to the end of the tag.
        swf.WriteUI32(std::uint32_t(encoding.swf.encoded.size()));
        swf.WriteBytes(encoding.swf.encoded);
        swf.WriteBytes(encoding.swf.alpha);
    } else if (jpeg) {
        swf.WriteBytes(encoding.swf.encoded);
    } else {
        swf.WriteUI8(int(encoding.swf.format));
        swf.WriteUI16(encoding.width);
        swf.WriteUI16(encoding.height);
        // The count is stored less one, so that 256 colours fit a byte as 255. ReadBitmapTag adds
        // the one again.
        if (encoding.swf.format == SwfBitmapFormat::Indexed)
            swf.WriteUI8(encoding.swf.colourTable.count - 1);
        swf.WriteBytes(encoding.swf.encoded);
    }
    swf.EndTag(true);
    SetCode(storedCode);
    return GetCharacterId();
}

// Gives the same definition for repeated calls with one movie, so several fills can refer to a
// single tag. A picture without a nominal size gets an empty definition.
FillImage::Definition CBitsCore::DefineIn(CSwf& swf)
{
    const QSize nominal = GetNominalSize();
    if (nominal.isEmpty())
        return {};
    std::map<const CBitsCore*, Definition>& known = swf.State<BitmapDefinitions>().byCharacter;
    if (const auto found = known.find(this); found != known.end())
        return found->second;
    const CZanvoObj* owner = GetReductionOwner();
    Definition definition{.pixelSize = {GetEncodedWidth(owner), GetEncodedHeight(owner)}};
    // An imported asset is written as a linkage under a newly taken id instead of its pixels,
    // except in preview, where it is written like other pictures.
    if (IsImportedAsset() && !swf.IsPreviewMode()) {
        definition.characterId = swf.WriteLinkage(swf.NextCharacterId(), this);
    } else {
        swf.WriteCharacter(this);
        definition.characterId = GetCharacterId() == kAutomaticId ? 0 : GetCharacterId();
    }
    // An id of 0 means that no definition came about. It is not remembered, so a later call tries
    // again.
    if (definition.characterId != 0)
        known[this] = definition;
    return definition;
}

bool CBitsCore::ReadSwf(CSwfArchive& archive)
{
    if (!CCharacter::ReadSwf(archive))
        return false;
    ResetAdjustments();
    // The path and marker must go onto the new pixel data, not onto data that other characters may
    // share. Character 12 gets the marker 0xC000000C.
    NewPixelData();
    m_pixels->SetSourcePath(archive.GetFileName());
    m_pixels->SetSourceMarker(SourceMarker::kMovieCharacter | (GetCharacterId() & SourceMarker::kNumberMask));
    const bool read = ReadBitmapTag(archive);
    // Merging waits until the pixels are loaded, since equality depends on them. It also runs
    // after a failed read.
    MergePixelData();
    return read;
}

bool CBitsCore::ReadBitmapTag(CSwfArchive& archive)
{
    const qint64 length = GetBodyLength();
    CBitsObj& pixels = *m_pixels;
    switch (GetCode()) {
    case TagCode::DefineBits: {
        QByteArray bytes;
        // DefineBits may lack the JPEG tables that the movie keeps in a separate tag, so they are
        // put in front of the data. Without a map or tables the data is decoded alone.
        const CCharacterMap* map = FindCharacterMap();
        if (const auto* tables = map ? dynamic_cast<const CJPEGTables*>(map->GetJpegTables()) : nullptr)
            bytes = tables->WriteStream();
        QByteArray data;
        if (!archive.ReadBytes(data, length - kIdSize))
            return false;
        bytes += data;
        pixels.SetJpegSource(true);
        return pixels.LoadJpegData(bytes, true);
    }
    case TagCode::DefineBitsJPEG2: {
        QByteArray bytes;
        if (!archive.ReadBytes(bytes, length - kIdSize))
            return false;
        pixels.SetJpegSource(true);
        return pixels.LoadJpegData(bytes, true);
    }
    case TagCode::DefineBitsJPEG3: {
        std::uint32_t jpegLength = 0;
        QByteArray bytes;
        QByteArray alpha;
        // The 6 bytes are the id and the length field. With a body of 1000 bytes and a JPEG of
        // 900, the alpha data takes the remaining 94.
        if (!archive.ReadDWords(&jpegLength) || jpegLength > std::uint64_t(length - kIdSize - 4) ||
            !archive.ReadBytes(bytes, jpegLength) || !archive.ReadBytes(alpha, length - qint64(jpegLength) - 6))
            return false;
        pixels.SetJpegSource(true);
        if (alpha.isEmpty())
            return pixels.LoadJpegData(bytes, true);
        int width = 0;
        int height = 0;
        QByteArray plane;
        // The plane needs exactly one byte per pixel. If the size cannot be read or the plane does
        // not fit, the JPEG is loaded without transparency rather than refused.
        if (!ReadJpegSize(bytes, width, height) || !InflateBytesExact(alpha, plane, qsizetype(width) * height))
            return pixels.LoadJpegData(bytes, true);
        return pixels.LoadJpegDataWithAlpha(bytes, true, plane);
    }
    case TagCode::DefineBitsLossless:
    case TagCode::DefineBitsLossless2: {
        const bool withAlpha = GetCode() == TagCode::DefineBitsLossless2;
        std::uint8_t format = 0;
        std::uint16_t width = 0;
        std::uint16_t height = 0;
        if (!(archive.ReadBytes(&format, 1) && archive.ReadWords(&width) && archive.ReadWords(&height)))
            return false;
        std::uint8_t countLess1 = 0;
        if (format == int(SwfBitmapFormat::Indexed) && !archive.ReadBytes(&countLess1, 1))
            return false;
        const int count = countLess1 + 1;
        const int bytesPerPixel = format == 3 ? 1 : format == 4 ? 2 : 4;
        const qint64 tableBytes = format == 3 ? qint64(count) * (withAlpha ? 4 : 3) : 0;
        // The table is followed by padded rows. For 5 by 4 pixels and 10 colours with alpha, that
        // is 40 + 8 * 4 = 72 bytes.
        const qint64 expected = tableBytes + qint64(RowBytes(width, bytesPerPixel)) * height;
        if (format < 3 || format > 5 || (withAlpha && format == 4))
            return false;
        QByteArray compressed;
        if (!archive.ReadBytes(compressed, length - (format == 3 ? kIndexedHeaderSize : kLosslessHeaderSize)))
            return false;
        QByteArray data;
        if (!InflateBytesExact(compressed, data, expected))
            return false;
        const auto bytes = Span(data);
        bool loaded = false;
        if (format == 3) {
            loaded =
                withAlpha
                    ? pixels.LoadIndexedRgba(bytes.subspan(std::size_t(tableBytes)), width, height, bytes, count, true)
                    : pixels.LoadIndexedRgb(bytes.subspan(std::size_t(tableBytes)), width, height, bytes, count);
        } else if (format == 4) {
            loaded = pixels.LoadRgb15(bytes, width, height);
        } else {
            const PixelArray argb = ArgbBytesToPixels(data);
            const std::span<const std::uint8_t> memory{reinterpret_cast<const std::uint8_t*>(argb.constData()),
                                                       std::size_t(argb.size()) * 4};
            loaded = withAlpha ? pixels.LoadRgb32(memory, width, height, true)
                               : pixels.LoadRgb32Opaque(memory, width, height);
        }
        // The whole tag body counts as the source size here, whereas LoadJpegData records the
        // number of JPEG bytes.
        if (loaded)
            pixels.SetSourceSize(int(std::min<qint64>(length, INT_MAX)));
        return loaded;
    }
    default: return false;
    }
}

bool CBitsCore::ReloadFromSwfFile(const QString& path, int characterId)
{
    CImportReport report(GetDocumentRoot());
    // A read that reports failure is still good enough if the wanted character has reached the
    // map.
    if (!report.ReadSwfFile(path, characterId) && !report.GetCharacterMap().Lookup(CharacterId(characterId)))
        return false;
    const auto* found = report.GetCharacterMap().Lookup<CBitsCore>(CharacterId(characterId));
    if (!found)
        return false;
    // The found picture belongs to the local report, so its contents are copied before the report
    // goes. Until here this character is unchanged.
    Assign(*found);
    return true;
}

} // namespace zanvo
