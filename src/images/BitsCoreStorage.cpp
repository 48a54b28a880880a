/*
 * Copies, compares and stores bitmaps, and reads archives of older versions. Serialize writes only
 * the newest layout; loading goes by a version number to LoadStoredSettings, from version 12 on,
 * or to LoadOldForm. CBitsJPEG adds a version number of its own after the core's data and, in
 * older archives, fields that correct what the core has read. The fields carry no names, so the
 * order and width of the reads are the format. Pixel data is stored as a shared object, or through
 * the undo assets when the archive has them.
 */
#include "images/BitsCore.h"

#include "geometry/Numbers.h"
#include "model/DocObj.h"
#include "model/storage/ObjectStorage.h"
#include "model/undo/UndoAssets.h"
#include "platform/Archive.h"
#include "swf/records/ColorRecords.h"

namespace zanvo {

ZANVO_SERIAL_CLASS(CBitsCore, 20);
ZANVO_SERIAL_CLASS(CBitsJPEG, 10);

namespace {

// Keep these two equal to the numbers given to ZANVO_SERIAL_CLASS above. Another stored field
// needs a higher number and a branch for archives that lack it.
constexpr int kCoreVersion = 20;
constexpr int kJpegVersion = 10;
constexpr int kNoFormat = 255;

std::uint32_t KeyOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t toleranceByte)
{
    return std::uint32_t(toleranceByte) << 24 | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | blue;
}

} // namespace

// The setters drop the encoding when they change something, so m_encoding is copied last. The
// pixel data is shared, not duplicated, and the document root stays that of this bitmap.
void CBitsCore::Assign(const CBitsCore& other)
{
    if (&other == this)
        return;
    CCharacter::Assign(other);
    SetCode(other.GetCode());
    m_pixels = other.m_pixels;
    SetSettings(other.m_settings);
    SetTiled(other.m_tiled);
    SetQuality(other.m_quality);
    SetIgnoreReductions(other.m_ignoreReductions);
    m_extraFlag = other.m_extraFlag;
    m_extraText = other.m_extraText;
    m_encoding = other.m_encoding;
}

void CBitsCore::CopyFrom(const CChild& other)
{
    if (const auto* bitmap = CopySource<CBitsCore>(other))
        Assign(*bitmap);
}

// Pixel data is compared by identity: equal pictures in two separate objects count as different
// until MergePixelData has made them one. Channel bits of 0 and 8 count as equal, because
// processing reads 0 as 8.
bool CBitsCore::IsEqual(const CChild& other) const
{
    const auto* bitmap = dynamic_cast<const CBitsCore*>(&other);
    if (!bitmap || !CCharacter::IsEqual(other) || bitmap->m_pixels != m_pixels)
        return false;
    BitmapSettings mine = m_settings;
    BitmapSettings theirs = bitmap->m_settings;
    if (mine.channelBits < 1 || mine.channelBits > 8)
        mine.channelBits = 8;
    if (theirs.channelBits < 1 || theirs.channelBits > 8)
        theirs.channelBits = 8;
    return mine == theirs && m_tiled == bitmap->m_tiled && m_ignoreReductions == bitmap->m_ignoreReductions &&
           m_quality == bitmap->m_quality && m_extraFlag == bitmap->m_extraFlag && m_extraText == bitmap->m_extraText;
}

void CBitsCore::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        if (auto* movie = GetArchiveDocObj(ar))
            SetDocumentRoot(movie);
    }
    CCharacter::Serialize(ar);
    BitmapSettings& s = m_settings;
    if (ar.IsStoring()) {
        ar.WriteByte(kCoreVersion);
        UndoAssets* snapshot = FindUndoAssets(ar);
        ar.WriteDword(snapshot ? 1 : 0);
        if (snapshot)
            snapshot->Serialize(ar, m_pixels);
        else
            ar.WriteObject(m_pixels.get());
        ar.WriteByte(s.transparentOn);
        // The colour goes out as red, green, blue and then the top byte, and KeyOf joins it again:
        // 0x0AFF8000 is written as FF 80 00 0A.
        ar.WriteByte(std::uint8_t(s.transparentColour >> 16));
        ar.WriteByte(std::uint8_t(s.transparentColour >> 8));
        ar.WriteByte(std::uint8_t(s.transparentColour));
        ar.WriteByte(std::uint8_t(s.transparentColour >> 24));
        for (int value : {s.brightness, s.contrast, s.midtones})
            ar.WriteInt(value);
        ar.WriteByte(s.invert);
        for (int value : {s.hue, s.lightness, s.saturation, s.paletteColours, s.channelBits, s.cropLeft, s.cropTop,
                          s.cropRight, s.cropBottom, s.resolution, s.filter, s.filterMix})
            ar.WriteInt(value);
        ar.WriteByte(s.smoothing);
        ar.WriteByte(m_tiled);
        ar.WriteInt(m_quality);
        ar.WriteDword(m_ignoreReductions);
        ar.WriteByte(s.allowPalette);
        ar.WriteByte(s.allowRgb15);
        ar.WriteInt(s.compression);
        ar.WriteByte(m_extraFlag);
        ar.WriteString(m_extraText);
        return;
    }

    int version = kCoreVersion;
    ar.Byte(version);
    CheckArchiveVersion(ar, version, kCoreVersion);
    // Older layouts lack some fields, so all start from their defaults; otherwise values from
    // before the load would survive, such as smoothing in version 9.
    s = BitmapSettings();
    m_tiled = false;
    m_quality = 100;
    m_ignoreReductions = false;
    if (version >= 12)
        LoadStoredSettings(ar, version);
    else
        LoadOldForm(ar, version);
    if (!m_pixels)
        m_pixels = std::make_shared<CBitsObj>();
    InvalidateCaches();
}

void CBitsCore::LoadStoredSettings(CArchive& ar, int version)
{
    BitmapSettings& s = m_settings;
    const bool isSnapshot = ar.ReadDword() != 0;
    UndoAssets* snapshot = FindUndoAssets(ar);
    // Pixels stored through the undo assets can be read only with them; without them the load
    // fails instead of taking the next bytes for an object.
    if (isSnapshot && snapshot)
        snapshot->Serialize(ar, m_pixels);
    else if (isSnapshot)
        CArchive::Fail(CArchiveException::Cause::BadIndex);
    else
        m_pixels = ar.ReadSharedObject<CBitsObj>();
    s.transparentOn = version < 19 ? ar.ReadDword() != 0 : ar.ReadByte() != 0;
    // C++ does not fix the order in which arguments are evaluated, so these bytes are read in
    // separate statements and only the last one inside the call.
    const std::uint8_t red = ar.ReadByte();
    const std::uint8_t green = ar.ReadByte();
    const std::uint8_t blue = ar.ReadByte();
    s.transparentColour = KeyOf(red, green, blue, ar.ReadByte());
    // Before version 14 contrast came ahead of brightness, and hue came last. Midtones were stored
    // three times as large up to version 19: 90 becomes 30, and minus 50 becomes minus 16, as the
    // division drops the fraction.
    if (version < 14) {
        s.contrast = ar.ReadInt();
        s.brightness = ar.ReadInt();
        s.midtones = ar.ReadInt() / 3;
        s.invert = ar.ReadByte() != 0;
        s.lightness = ar.ReadInt();
        s.saturation = ar.ReadInt();
        ar.ReadDword();
        ar.ReadByte();
        s.hue = ar.ReadInt();
    } else {
        s.brightness = ar.ReadInt();
        s.contrast = ar.ReadInt();
        s.midtones = ar.ReadInt();
        if (version < 20)
            s.midtones /= 3;
        s.invert = ar.ReadByte() != 0;
        s.hue = ar.ReadInt();
        s.lightness = ar.ReadInt();
        s.saturation = ar.ReadInt();
    }
    for (int* value : {&s.paletteColours, &s.channelBits, &s.cropLeft, &s.cropTop, &s.cropRight, &s.cropBottom,
                       &s.resolution, &s.filter, &s.filterMix})
        *value = ar.ReadInt();
    s.smoothing = ar.ReadByte() != 0;
    if (version >= 18)
        m_tiled = ar.ReadByte() != 0;
    m_quality = std::clamp(ar.ReadInt(), 0, 100);
    m_ignoreReductions = ar.ReadDword() != 0;
    if (version >= 13) {
        s.allowPalette = ar.ReadByte() != 0;
        s.allowRgb15 = ar.ReadByte() != 0;
        s.compression = ar.ReadInt();
    } else {
        // Archives before version 13 have no compression field and count as kCompressionJpeg.
        s.compression = 0;
    }
    m_extraFlag = ar.ReadByte();
    m_extraText = ar.ReadString();
    s.filter = std::clamp(s.filter, 0, 9);
}

// The forms before version 12 kept the key colour as a colour record and the pixels in the tag forms.
void CBitsCore::LoadOldForm(CArchive& ar, int version)
{
    BitmapSettings& s = m_settings;
    if (version >= 5) {
        // The version test must come first: before version 8 there is no flag, and reading one
        // would shift all that follows.
        const bool byIndex = version >= 8 && ar.ReadDword() != 0;
        UndoAssets* snapshot = FindUndoAssets(ar);
        if (byIndex && snapshot)
            snapshot->Serialize(ar, m_pixels);
        else if (byIndex)
            CArchive::Fail(CArchiveException::Cause::BadIndex);
        else
            m_pixels = ar.ReadSharedObject<CBitsObj>();
        s.transparentOn = ar.ReadDword() != 0;
        CRGBA key;
        key.Serialize(ar);
        s.transparentColour = key.GetColor().GetArgb();
        if (version >= 6)
            ar.ReadByte();
        if (version >= 7) {
            s.contrast = ar.ReadInt();
            s.hue = ar.ReadInt();
            s.saturation = ar.ReadInt();
            s.brightness = ar.ReadInt();
            s.resolution = RoundToInt(ar.ReadDouble());
            if (version < 9)
                ar.ReadDword();
        }
        if (version >= 10)
            s.smoothing = ar.ReadByte() != 0;
        if (version >= 11) {
            m_quality = std::clamp(ar.ReadInt(), 0, 100);
            m_ignoreReductions = ar.ReadDword() != 0;
        }
        MergePixelData();
        return;
    }

    // Below 4 the colour table itself, of 4-byte entries, and from 4 only its entry count.
    QByteArray table;
    int colourCount = 0;
    if (version < 4) {
        colourCount = ar.ReadCount(4);
        table = ar.Read(qsizetype(colourCount) * 4);
    } else {
        // The cap comes before the conversion to int, where a huge stored count could turn
        // negative.
        colourCount = int(std::min<std::uint32_t>(ar.ReadDword(), 256));
    }
    QByteArray data;
    // From version 2 a nonzero flag means that no byte array follows, and the data stays empty.
    // Before that there is no flag but a second array, which is read only to pass over it.
    if (version >= 2) {
        if (ar.ReadDword() == 0)
            data = ar.ReadByteArray();
    } else {
        data = ar.ReadByteArray();
        ar.ReadByteArray();
    }
    const int format = ar.AtEnd() ? kNoFormat : ar.ReadByte();
    const int width = version < 4 ? ar.ReadWord() : int(ar.ReadDword());
    const int height = version < 4 ? ar.ReadWord() : int(ar.ReadDword());
    NewPixelData();
    if (version >= 2) {
        m_pixels->LoadFromStoredData(data, width, height, format, colourCount, {});
    } else {
        const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size()));
        const auto entries =
            std::span(reinterpret_cast<const std::uint8_t*>(table.constData()), std::size_t(table.size()));
        // These are the format codes of the SWF lossless bitmap tags; another code leaves the new
        // pixel data empty.
        if (format == 3)
            m_pixels->LoadIndexedRgba(bytes, width, height, entries, colourCount, false);
        else if (format == 4)
            m_pixels->LoadRgb15(bytes, width, height);
        else if (format == 5)
            m_pixels->LoadRgb32(bytes, width, height, false);
    }
    // The path is set before merging, since afterwards m_pixels may be an object that other
    // bitmaps share.
    if (version == 3 || version == 4)
        m_pixels->SetSourcePath(ar.ReadString());
    MergePixelData();
}

std::unique_ptr<CChild> CBitsJPEG::CreateEmpty(CChild* parent) const
{
    auto copy = std::make_unique<CBitsJPEG>(GetDocumentRoot(), GetCode());
    copy->SetParent(parent);
    return copy;
}

void CBitsJPEG::Serialize(CArchive& ar)
{
    CBitsCore::Serialize(ar);
    int version = kJpegVersion;
    ar.Byte(version);
    CheckArchiveVersion(ar, version, kJpegVersion);
    if (ar.IsStoring() || version >= 10)
        return;

    int quality = 100;
    bool ignoreReductions = GetIgnoreReductions();
    QByteArray compressedAlpha;
    if (version <= 6) {
        compressedAlpha = ar.ReadByteArray();
        quality = ar.ReadInt();
        if (version >= 3) {
            const QByteArray jpeg = ar.ReadByteArray();
            CBitsObj& pixels = GetBitsObjForChange();
            // With an empty array, a JPEG that came with the core's pixel data is decoded again;
            // otherwise the bytes stored here are loaded and their length is noted as the source
            // size.
            if (jpeg.isEmpty() && !pixels.GetJpegBytes().isEmpty()) {
                pixels.LoadJpegData(pixels.GetJpegBytes(), false);
            } else if (!jpeg.isEmpty()) {
                pixels.LoadJpegData(jpeg, true);
                pixels.SetSourceSize(int(jpeg.size()));
            }
        }
        // Version 2 kept tables that every later version makes afresh.
        if (version == 2)
            ar.ReadObject();
        if (version >= 5) {
            // Quality 100 is kept for a set flag: with the flag at 0 a stored 100 becomes 99, and
            // other values stay.
            if (ar.ReadDword() != 0)
                quality = 100;
            else if (quality == 100)
                quality = 99;
        }
        if (version >= 6) {
            // In version 6 a zero here overrides the quality just worked out with 100 and exempts
            // the bitmap from the reductions.
            if (ar.ReadDword() != 0) {
                ignoreReductions = false;
            } else {
                quality = 100;
                ignoreReductions = true;
            }
        }
    } else {
        if (version == 7)
            compressedAlpha = ar.ReadByteArray();
        quality = ar.ReadInt();
        if (version < 9) {
            if (ar.ReadDword() == 0)
                quality = 99;
        } else {
            ignoreReductions = ar.ReadDword() != 0;
        }
    }
    if (!compressedAlpha.isEmpty()) {
        CBitsObj& pixels = GetBitsObjForChange();
        QByteArray plane;
        // The alpha is applied after any JPEG has been loaded, since that brings pixels without
        // it. The plane must unpack to exactly one byte per pixel; otherwise the pixels stay as
        // they are.
        if (InflateBytesExact(compressedAlpha, plane, pixels.GetPixels().size()) && !pixels.IsEmpty())
            ApplyAlphaPlane(pixels.GetWritablePixels(), pixels.GetPixels().size(), plane);
    }
    // 101 has to be caught before SetQuality, whose clamp would make it 100 instead of 99.
    SetQuality(quality == 101 ? 99 : quality);
    SetIgnoreReductions(ignoreReductions);
    InvalidateCaches();
}

} // namespace zanvo
