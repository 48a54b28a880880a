/*
 * Sets the defaults of a production run, owns its chapters and answers questions about their
 * order. Walking the chapters goes through one cursor that both First/Next pairs share, while
 * position lookups leave it alone. Chapter targets, which may be relative, are turned into
 * positions first and then checked or formatted as ids. Changing an output folder or clearing the
 * chapters marks the project modified; appending a chapter does not.
 */
#include "producer/project/ProducerProject.h"

#include "producer/project/Chapter.h"
#include "producer/project/ChapterItem.h"
#include "producer/support/FileHelpers.h"

#include "codecs/AviWriter.h"

#include <algorithm>

namespace zanvo {

namespace {

// GetDVDColor indexes this palette by position, so reordering it changes what a given index
// yields.
constexpr std::array<DvdColour, kDvdColourCount> kDefaultDvdColours = {{
    {20, 20, 20},
    {204, 204, 204},
    {153, 153, 153},
    {247, 247, 247},
    {8, 8, 199},
    {36, 230, 36},
    {212, 18, 18},
    {247, 247, 56},
    {217, 26, 217},
    {46, 235, 235},
    {0, 153, 0},
    {153, 0, 153},
    {153, 153, 0},
    {153, 0, 0},
    {0, 0, 153},
    {0, 153, 153},
}};

} // namespace

CProducerProject::CProducerProject()
{
    // The member initialisers are mostly zeros; the usable defaults come from here, so a new
    // project can be read over at once.
    Reset();
}

CProducerProject::~CProducerProject() = default;

void CProducerProject::Reset()
{
    const QString documents = GetDocumentsFolder();
    // A project that was just reset counts as unchanged.
    m_modified = 0;
    // The bytes belong to the caller, so the pointer is dropped and nothing is freed.
    m_movie = nullptr;
    m_movieLength = 0;
    m_outputFormat = int(OutputFormat::Avi);
    m_publishPrefix = u"Untitled"_qs;
    m_soundDevice = {};
    m_vcdOutputFormat = 0;
    m_vcdLocalOutputPath = documents;
    m_vcdAlbumId = u"movie"_qs;
    m_mpegOutputPath = documents;
    m_mpegFps = 25;
    m_mpegWidth = 600;
    m_mpegHeight = 400;
    m_mpegVersion = 2;
    m_bitmapDefaultDuration = 6;
    m_defaultSwfBorderColor = 0;
    m_defaultSwfBgrColor = 0xFFFFFF;
    m_defaultBitmapBorderColor = 0;
    m_defaultAllowResizeBitmap = 1;
    m_defaultAllowResizeBitmapUp = 0;
    m_defaultAllowResizeSwfUp = 0;
    m_mpegPal = 0;
    m_mpegSvcd = 1;
    m_bgrColor = 0;
    m_safetyMarginTop = 35;
    m_safetyMarginLeft = 30;
    m_safetyMarginBottom = 35;
    m_safetyMarginRight = 30;
    m_imageOutputFolder = documents;
    m_imagesFps = 25;
    m_imagesWidth = 600;
    m_imagesHeight = 400;
    m_imageOutputType = 0;
    m_imageOutputQuality = 90;
    m_aviOutputPath = documents;
    m_aviFps = 25;
    m_aviWidth = 600;
    m_aviHeight = 400;
    m_aviOutputCodec = DefaultCompressor();
    m_aviOutputCodecQuality = 8500;
    m_aviOutputCodecDataRate = 10;
    m_aviOutputCodecKeyRate = 15;
    m_gifOutputWidth = 320;
    m_gifOutputHeight = 200;
    m_gifOutputFps = 12;
    m_gifNumLoops = 1;
    m_gifHaveLoops = 1;
    m_gifNumColors = 7;
    m_gifHaveTransparency = 1;
    m_gifOutputPath = documents;
    m_dvdOutputFormat = 0;
    m_dvdLocalOutputPath = documents;
    m_dvdAlbumId = u"movie"_qs;
    m_dvdPal = 0;
    m_dvdMode = 0;
    m_dvdColours = kDefaultDvdColours;
    m_watermarkImagePath.clear();
    m_watermarkTransparencyMode = 1;
    m_haveWatermark = 0;
    m_watermarkPosition = 0;
    m_watermarkCustomPosX = 0;
    m_watermarkCustomPosY = 0;
    m_watermarkTransColor = 0xFFFFFF;
    m_watermarkHasAlpha = 0;
    m_watermarkTransTolerance = 5;
    m_soundtrackPath.clear();
    m_haveSoundtrack = 0;
    m_soundTrackLoop = 1;
    m_captureImageType = 0;
    m_captureImageQuality = 90;
    m_produceAviAlpha = 0;
    m_produceImageAlpha = 0;
    m_canSpeedUpCapture = 1;
    m_produceSound = 1;
    m_cdrdaoGenericDrive = 1;
    m_lastCdBurn = {};
    m_lastDvdBurn = {};
}

// Returns null outside the list. The cursor methods rely on this to signal their end, when the
// cursor equals the number of chapters.
CChapter* CProducerProject::GetChapterAt(int index) const
{
    return index >= 0 && index < GetNumChapters() ? m_chapters[size_t(index)].get() : nullptr;
}

int CProducerProject::GetChapterIndex(const CChapter* chapter) const
{
    // Compares addresses only, so a chapter of another project is simply not found and gives -1.
    const auto found = std::ranges::find(m_chapters, chapter, &std::unique_ptr<CChapter>::get);
    return found != m_chapters.end() ? int(found - m_chapters.begin()) : -1;
}

void CProducerProject::AppendChapter(std::unique_ptr<CChapter> chapter)
{
    m_chapters.push_back(std::move(chapter));
}

bool CProducerProject::ClearChapters()
{
    // Destroys the chapters, so pointers handed out earlier must not be used after this. The
    // cursor goes back with them.
    m_chapters.clear();
    m_chapterCursor = 0;
    MarkModified();
    return true;
}

CChapter* CProducerProject::GetFirstChapter()
{
    m_chapterCursor = 0;
    return GetChapterAt(0);
}

CChapter* CProducerProject::GetNextChapter()
{
    // Stops the cursor at the end. With two chapters, GetFirstChapter returns position 0, then
    // this returns position 1, then null with the cursor at 2, and null again on further calls.
    if (m_chapterCursor >= m_chapters.size())
        return nullptr;
    return GetChapterAt(int(++m_chapterCursor));
}

CChapter* CProducerProject::GetFirstChapterWithItems()
{
    m_chapterCursor = 0;
    // If no chapter has items, the cursor runs to the end and the result is null.
    while (m_chapterCursor < m_chapters.size() && m_chapters[m_chapterCursor]->GetItemCount() == 0)
        ++m_chapterCursor;
    return GetChapterAt(int(m_chapterCursor));
}

CChapter* CProducerProject::GetNextChapterWithItems()
{
    if (m_chapterCursor >= m_chapters.size())
        return nullptr;
    ++m_chapterCursor;
    while (m_chapterCursor < m_chapters.size() && m_chapters[m_chapterCursor]->GetItemCount() == 0)
        ++m_chapterCursor;
    return GetChapterAt(int(m_chapterCursor));
}

// Counts the chapters of the wanted kind that stand before this one. With plain, interactive,
// plain, the third chapter has plain index 1. The callers first check that the chapter is of that
// kind; otherwise the count would belong to the other kind.
int CProducerProject::IndexAmong(const CChapter* chapter, bool interactive) const
{
    int index = 0;
    for (const auto& candidate : m_chapters) {
        if (candidate.get() == chapter)
            return index;
        if (candidate->IsInteractive() == interactive)
            ++index;
    }
    return -1;
}

int CProducerProject::GetInteractiveChapterIndex(const CChapter* chapter) const
{
    return chapter && chapter->IsInteractive() ? IndexAmong(chapter, true) : -1;
}

int CProducerProject::GetPlainChapterIndex(const CChapter* chapter) const
{
    return chapter && !chapter->IsInteractive() ? IndexAmong(chapter, false) : -1;
}

// The result may lie outside the list: previous from position 0 gives -1, next from the last gives
// the chapter count. Callers must check the range, and must first rule out a chapter that is not
// in the project, whose position of -1 would make next resolve to 0. kChapterTargetEnd passes
// through unchanged, so callers handle it beforehand.
int CProducerProject::ResolveChapterTarget(const CChapter* chapter, int target) const
{
    const int position = GetChapterIndex(chapter);
    switch (target) {
    case kChapterTargetNext: return position + 1;
    case kChapterTargetPrevious: return position - 1;
    default: return target;
    }
}

bool CProducerProject::IsChapterTargetValid(const CChapter* chapter, int target) const
{
    if (GetChapterIndex(chapter) < 0)
        return false;
    // The end needs no chapter to exist at a position, so it is accepted before the range check.
    if (target == kChapterTargetEnd)
        return true;
    const int resolved = ResolveChapterTarget(chapter, target);
    return resolved >= 0 && resolved < GetNumChapters();
}

QString CProducerProject::GetChapterTargetId(const CChapter* chapter, int target) const
{
    if (GetChapterIndex(chapter) < 0)
        return {};
    if (target == kChapterTargetEnd)
        return u"end"_qs;
    const int resolved = ResolveChapterTarget(chapter, target);
    // Ids count from 1 while positions count from 0: next from position 2 resolves to 3 and is
    // numbered 4. A target outside the list gives an empty string.
    return resolved >= 0 && resolved < GetNumChapters() ? ZeroPadNumber(resolved + 1, 4) : QString();
}

QString CProducerProject::GetNextChapterId(const CChapter* chapter) const
{
    return chapter ? GetChapterTargetId(chapter, chapter->GetNextChapterToPlay()) : QString();
}

void CProducerProject::GetDVDColor(int index, int& red, int& green, int& blue) const
{
    // An index outside the palette gives black, the zero values of a default DvdColour.
    const DvdColour colour = index >= 0 && index < kDvdColourCount ? m_dvdColours[size_t(index)] : DvdColour();
    red = colour.red;
    green = colour.green;
    blue = colour.blue;
}

void CProducerProject::SetOutputFolder(QString& field, const QString& folder)
{
    // Setting the folder that is already there must not mark the project modified.
    if (field == folder)
        return;
    field = folder;
    MarkModified();
}

void CProducerProject::SetImageOutputFolder(const QString& folder)
{
    SetOutputFolder(m_imageOutputFolder, folder);
}

void CProducerProject::SetAVIOutputPath(const QString& folder)
{
    SetOutputFolder(m_aviOutputPath, folder);
}

void CProducerProject::SetMPEGOutputPath(const QString& folder)
{
    SetOutputFolder(m_mpegOutputPath, folder);
}

void CProducerProject::SetVCDLocalOutputPath(const QString& folder)
{
    SetOutputFolder(m_vcdLocalOutputPath, folder);
}

void CProducerProject::SetDVDLocalOutputPath(const QString& folder)
{
    SetOutputFolder(m_dvdLocalOutputPath, folder);
}

} // namespace zanvo
