/*
 * Reads and writes a project in two forms: a job of keys and values, and a smaller binary file
 * with the burn records and the chapters' profiles. Load empties the project, reads the job file
 * and passes its bytes to LoadData, and SerializeKeyed then reads or writes as the archive's
 * direction says. The table of job keys drives both directions, so a plain setting needs one entry
 * there. The sound device, the DVD colours and the chapters do not fit the table, so ReadKey and
 * WriteKeyed handle them by hand and must stay in step.
 */
#include "producer/project/Chapter.h"
#include "producer/project/ProducerProject.h"
#include "producer/support/FileHelpers.h"

#include "platform/Archive.h"
#include "platform/Files.h"

#include <new>

namespace zanvo {

namespace {

using Project = CProducerProject;

constexpr int kProjectSectionVersion = 14;
constexpr int kBinaryFileVersion = 1;
// A job file describes settings and chapters: nothing near this size.
constexpr qint64 kMaxJobFileSize = qint64(64) << 20;

// The sound device's GUID is spread over one key for each of its first three parts and one for
// each byte of the fourth.
constexpr QStringView kGuidData1 = u"SoundDriverGUIDData1";
constexpr QStringView kGuidData2 = u"SoundDriverGUIDData2";
constexpr QStringView kGuidData3 = u"SoundDriverGUIDData3";
constexpr QStringView kGuidData4Prefix = u"SoundDriverGUIDData4";
constexpr QStringView kDvdColorTable = u"DVDColorTable";
constexpr QStringView kDvdColor = u"Color";
constexpr QStringView kWatermarkImagePath = u"WatermarkImagePath";
constexpr QStringView kNumChapters = u"NumChapters";
// The keys after which the writer puts the special values, to keep the order of the section.
constexpr QStringView kBeforeGuid = u"PublishPrefix";
// These two must match keys in the job table exactly: if such an entry is renamed or removed
// there, WriteKeyed no longer writes the values that hang on it.
constexpr QStringView kBeforeColorTable = u"DVDMode";

// Index 3 gives SoundDriverGUIDData43: the digit is simply put after the prefix, and ReadKey
// accepts exactly one.
QString GuidData4Key(int index)
{
    return kGuidData4Prefix.toString() + QString::number(index);
}

} // namespace

// clang-format off
const JobKey<Project> CProducerProject::kJobKeys[] = {
    {u"OutputFormat", &Project::m_outputFormat},
    {u"PublishPrefix", &Project::m_publishPrefix},
    {u"VCDOutputFormat", &Project::m_vcdOutputFormat},
    {u"VCDLocalOutputPath", &Project::m_vcdLocalOutputPath},
    {u"VCDAlbumID", &Project::m_vcdAlbumId},
    {u"MPEGOutputPath", &Project::m_mpegOutputPath},
    {u"MPEGFPS", &Project::m_mpegFps},
    {u"MPEGWidth", &Project::m_mpegWidth},
    {u"MPEGHeight", &Project::m_mpegHeight},
    {u"MPEGVersion", &Project::m_mpegVersion},
    {u"BitmapDefaultDuration", &Project::m_bitmapDefaultDuration},
    {u"DefaultSWFBorderColor", &Project::m_defaultSwfBorderColor},
    {u"DefaultSWFBgrColor", &Project::m_defaultSwfBgrColor},
    {u"DefaultBitmapBorderColor", &Project::m_defaultBitmapBorderColor},
    {u"DefaultAllowResizeBitmap", &Project::m_defaultAllowResizeBitmap},
    {u"DefaultAllowResizeBitmapUp", &Project::m_defaultAllowResizeBitmapUp},
    {u"DefaultAllowResizeSWFUp", &Project::m_defaultAllowResizeSwfUp},
    {u"MPEGPAL", &Project::m_mpegPal},
    {u"MPEGSVCD", &Project::m_mpegSvcd},
    {u"BgrColor", &Project::m_bgrColor},
    {u"SafetyMarginTop", &Project::m_safetyMarginTop},
    {u"SafetyMarginLeft", &Project::m_safetyMarginLeft},
    {u"SafetyMarginBottom", &Project::m_safetyMarginBottom},
    {u"SafetyMarginRight", &Project::m_safetyMarginRight},
    {u"ImageOutputFolder", &Project::m_imageOutputFolder},
    {u"ImagesFPS", &Project::m_imagesFps},
    {u"ImagesWidth", &Project::m_imagesWidth},
    {u"ImagesHeight", &Project::m_imagesHeight},
    {u"ImageOutputType", &Project::m_imageOutputType},
    {u"ImageOutputQuality", &Project::m_imageOutputQuality},
    {u"AVIOutputPath", &Project::m_aviOutputPath},
    {u"AVIFPS", &Project::m_aviFps},
    {u"AVIWidth", &Project::m_aviWidth},
    {u"AVIHeight", &Project::m_aviHeight},
    {u"AVIOutputCodec", &Project::m_aviOutputCodec},
    {u"AVIOutputCodecQuality", &Project::m_aviOutputCodecQuality},
    {u"AVIOutputCodecDataRate", &Project::m_aviOutputCodecDataRate},
    {u"AVIOutputCodecKeyRate", &Project::m_aviOutputCodecKeyRate},
    {u"GIFOutputWidth", &Project::m_gifOutputWidth},
    {u"GIFOutputHeight", &Project::m_gifOutputHeight},
    {u"GIFOutputFPS", &Project::m_gifOutputFps},
    {u"GIFNumLoops", &Project::m_gifNumLoops},
    {u"GIFHaveLoops", &Project::m_gifHaveLoops},
    {u"GIFNumColors", &Project::m_gifNumColors},
    {u"GIFHaveTransparency", &Project::m_gifHaveTransparency},
    {u"GIFOutputPath", &Project::m_gifOutputPath},
    {u"DVDOutputFormat", &Project::m_dvdOutputFormat},
    {u"DVDLocalOutputPath", &Project::m_dvdLocalOutputPath},
    {u"DVDAlbumID", &Project::m_dvdAlbumId},
    {u"DVDPAL", &Project::m_dvdPal},
    {u"DVDMode", &Project::m_dvdMode},
    {u"TemporaryPath", &Project::m_temporaryPath},
    {u"WatermarkImagePath", &Project::m_watermarkImagePath},
    {u"WatermarkTransparencyMode", &Project::m_watermarkTransparencyMode},
    {u"HaveWatermark", &Project::m_haveWatermark},
    {u"WatermarkPosition", &Project::m_watermarkPosition},
    {u"WatermarkCustomPosX", &Project::m_watermarkCustomPosX},
    {u"WatermarkCustomPosY", &Project::m_watermarkCustomPosY},
    {u"WatermarkTransColor", &Project::m_watermarkTransColor},
    {u"WatermarkTransTolerance", &Project::m_watermarkTransTolerance},
    {u"SoundtrackPath", &Project::m_soundtrackPath},
    {u"HaveSoundtrack", &Project::m_haveSoundtrack},
    {u"SoundTrackLoop", &Project::m_soundTrackLoop},
    {u"CaptureImageType", &Project::m_captureImageType},
    {u"CaptureImageQuality", &Project::m_captureImageQuality},
    {u"ProduceAVIAlpha", &Project::m_produceAviAlpha},
    {u"ProduceImageAlpha", &Project::m_produceImageAlpha},
    {u"CanSpeedUpCapture", &Project::m_canSpeedUpCapture},
    {u"ProduceSound", &Project::m_produceSound},
    {u"CDRDAODriveID", &Project::m_cdrdaoDriveId},
    {u"CDRDAOGenericDrive", &Project::m_cdrdaoGenericDrive},
    {u"DVDRDriveLetter", &Project::m_dvdrDriveLetter},
};
// clang-format on

std::span<const JobKey<Project>> CProducerProject::JobKeys()
{
    return kJobKeys;
}

bool CProducerProject::Load(const QString& path, const uint8_t* movie, int movieLength)
{
    // Emptied before the file is read, so a file that cannot be read leaves a project with no
    // chapters rather than the previous one.
    ClearChapters();
    Reset();
    m_movie = movie;
    // A null movie has length 0 whatever the caller passed, and a negative length becomes 0. Just
    // the pointer is kept, so the caller's bytes must outlive their use here.
    m_movieLength = movie ? std::max(movieLength, 0) : 0;
    QByteArray job;
    if (!ReadWholeFile(path, job, kMaxJobFileSize))
        return false;
    return LoadData(job, movie, movieLength);
}

// Reads into the project as it stands: keys missing from the job keep their values, and chapters
// are added after those already there. Load is the way to start afresh.
bool CProducerProject::LoadData(const QByteArray& job, const uint8_t* movie, int movieLength)
{
    m_movie = movie;
    m_movieLength = movie ? std::max(movieLength, 0) : 0;
    CArchive ar(job);
    // A broken archive or a failed allocation becomes a plain false. What was read before that
    // point stays in the project.
    try {
        return SerializeKeyed(ar);
    } catch (const CArchiveException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Both directions return true; failures travel as exceptions, which LoadData catches when reading.
bool CProducerProject::SerializeKeyed(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteKeyed(ar);
        return true;
    }
    // The result of ReadKey is dropped, so an unknown key does not make the load fail.
    ReadJobSection(ar, [&](QStringView key) { ReadKey(ar, key); });
    return true;
}

// Returns true once the value of the key has been read, or false for an unknown key, with nothing
// taken from the archive.
bool CProducerProject::ReadKey(CArchive& ar, QStringView key)
{
    if (const JobKey<Project>* entry = FindJobKey(JobKeys(), key)) {
        ReadJobValue(ar, *this, *entry);
        // The job has no key for this flag, so it is derived from the file name whenever the path
        // is read: logo.png sets it, logo.bmp clears it. It sits inside the table branch because
        // the path is a table key and would never reach an else branch below.
        if (IsJobKey(key, kWatermarkImagePath)) {
            const QString extension = GetExtension(m_watermarkImagePath);
            m_watermarkHasAlpha = IsJobKey(extension, u"gif") || IsJobKey(extension, u"png");
        }
    } else if (IsJobKey(key, kGuidData1)) {
        m_soundDevice.data1 = ar.ReadDword();
    } else if (IsJobKey(key, kGuidData2)) {
        // The archive holds this part and the next as 32 bits; the cast brings them back to the 16
        // that the GUID has.
        m_soundDevice.data2 = uint16_t(ar.ReadDword());
    } else if (IsJobKey(key, kGuidData3)) {
        m_soundDevice.data3 = uint16_t(ar.ReadDword());
    } else if (key.size() == kGuidData4Prefix.size() + 1 && key.startsWith(kGuidData4Prefix, Qt::CaseInsensitive) &&
               key.back() >= u'0' && key.back() <= u'7') {
        // The last digit is the byte's index, so a key ending in 5 fills data4[5]. The test above
        // keeps the index between 0 and 7.
        m_soundDevice.data4[size_t(key.back().unicode() - u'0')] = uint8_t(ar.ReadDword());
    } else if (IsJobKey(key, kDvdColorTable)) {
        ar.ReadInt(); // the entry count, always followed by 48 components
        for (DvdColour& colour : m_dvdColours) {
            for (uint8_t* component : {&colour.red, &colour.green, &colour.blue}) {
                // Each component has a key of its own, which is read and thrown away unchecked.
                // The order red, green, blue alone says which value is which, so it must match the
                // order in WriteKeyed.
                ar.ReadString();
                *component = uint8_t(ar.ReadInt());
            }
        }
    } else if (IsJobKey(key, kNumChapters)) {
        ReadChapters(ar);
    } else {
        return false;
    }
    return true;
}

void CProducerProject::ReadChapters(CArchive& ar)
{
    // A count of zero or less reads no chapters.
    for (int left = ReadJobSectionCount(ar); left > 0; --left) {
        auto chapter = std::make_unique<CChapter>(this, QString());
        CChapter& added = *chapter;
        // The project owns the chapter before its content is read, so a read that throws leaves a
        // partly filled chapter in the project instead of losing it. The reference stays good
        // because moving the pointer does not move the chapter.
        AppendChapter(std::move(chapter));
        added.SerializeKeyed(ar);
    }
}

// Writes the start of the section, the version, the table's settings with the special values
// slotted in, the chapters and the end.
void CProducerProject::WriteKeyed(CArchive& ar) const
{
    WriteJobKey(ar, kJobStartSection);
    WriteJobValue(ar, kJobVersion, int32_t(kProjectSectionVersion));
    for (const JobKey<Project>& entry : JobKeys()) {
        // Entries go out one at a time so that the device and the colours can follow their own
        // neighbours.
        WriteJobValues(ar, *this, std::span(&entry, 1));
        if (entry.key == kBeforeGuid) {
            WriteJobValue(ar, kGuidData1, m_soundDevice.data1);
            WriteJobValue(ar, kGuidData2, uint32_t(m_soundDevice.data2));
            WriteJobValue(ar, kGuidData3, uint32_t(m_soundDevice.data3));
            for (int index = 0; index < int(m_soundDevice.data4.size()); ++index)
                WriteJobValue(ar, GuidData4Key(index), uint32_t(m_soundDevice.data4[size_t(index)]));
        } else if (entry.key == kBeforeColorTable) {
            // The components all carry the same key, so they can be told apart by order alone.
            WriteJobValue(ar, kDvdColorTable, int32_t(kDvdColourCount));
            for (const DvdColour& colour : m_dvdColours) {
                for (const uint8_t component : {colour.red, colour.green, colour.blue})
                    WriteJobValue(ar, kDvdColor, int32_t(component));
            }
        }
    }
    // The count must come straight before the chapters, because ReadKey starts reading chapters as
    // soon as it meets this key.
    WriteJobValue(ar, kNumChapters, int32_t(m_chapters.size()));
    for (const auto& chapter : m_chapters)
        chapter->SerializeKeyed(ar);
    WriteJobKey(ar, kJobEndSection);
}

// The content is built in memory first, so a failure to serialize leaves the file at the path
// untouched.
bool CProducerProject::SaveBinary(const QString& path) const
{
    CArchive ar;
    if (!Serialize(ar))
        return false;
    return bool(WriteFileAtomically(path, ar.Data()));
}

// The values have no keys, so their order is the format: version, CD burn, DVD burn, chapter
// count, then each chapter's profile. A reader has to take them in the same order and widths.
bool CProducerProject::Serialize(CArchive& ar) const
{
    ar << int32_t(kBinaryFileVersion);
    for (const BurnRecord* burn : {&m_lastCdBurn, &m_lastDvdBurn})
        ar << int32_t(burn->done) << burn->drive << burn->rate;
    ar << int32_t(m_chapters.size());
    for (const auto& chapter : m_chapters)
        chapter->SerializeProfile(ar);
    return true;
}

} // namespace zanvo
