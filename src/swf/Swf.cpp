/*
 * Runs the making of one movie from an empty generator to a finished result. The constructors
 * first call Reset, which clears what an earlier movie left, and then set their own options. Those
 * given a MovieSource go through GenerateMovie, where the source prepares its scripts and writes
 * its content between the signature and FinishMovie. The export constructor then writes a file or
 * only estimates its size, and m_movieReady holds the outcome.
 */
#include "swf/Swf.h"

#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TOO_MANY_CHARACTERS, 0,
           "This movie has more shapes, images, texts and movie clips than the %1!d! that an SWF file can hold");

// Frame rates are 8.8 fixed point, so 12 frames per second becomes 12 * 256 = 3072.
constexpr int kSoundPreviewFrameRate = 12 << 8;

} // namespace

CSwf::CSwf()
{
    Reset(nullptr, PreviewMode::Off);
    m_movieReady = true;
    m_measuring = true;
}

CSwf::CSwf(MovieSource& movie, const SwfExportOptions& options)
{
    Reset(&movie, PreviewMode::Off);
    // Must follow Reset, which puts m_options back to its defaults.
    m_options = options;
    m_measuring = !options.writeFile && !options.keepMovie;
    SetCurrentMatrix(CMatrix3::Translation(options.offset));
    if (options.writeFile && !CheckOutputPlace())
        return;

    m_movieReady = GenerateMovie();
    // A failed generation still gets a size estimate. With writeFile set but no output path,
    // neither branch runs and the movie stays in memory.
    if (!m_movieReady || !options.writeFile)
        EstimateFileSize();
    else if (HasOutputPath())
        m_movieReady = WriteFile();
}

CSwf::CSwf(MovieSource& movie, const MovieScope& scope, bool editingInsideSymbol)
{
    Reset(&movie, editingInsideSymbol ? PreviewMode::InsideSymbol : PreviewMode::Stage);
    m_options.scope = scope;
    m_movieReady = movie.IsReadyToGenerate() && GenerateMovie();
}

CSwf::CSwf(const std::function<void(CSwf&)>& writeFrame) : CSwf()
{
    // The delegated constructor has turned measuring on, but this movie has real content.
    m_measuring = false;
    WriteSignature();
    WriteMovieHeader({}, kSoundPreviewFrameRate, 1);
    writeFrame(*this);
    WriteShowFrame();
    WriteEndTag();
    FinishMovie();
}

CSwf::~CSwf()
{
    // Later objects may refer to earlier ones, and all of them to the shared state.
    m_videoExporters.clear();
    // Popping from the back destroys the newest object first, an order that clear() does not
    // promise.
    while (!m_keptObjects.empty())
        m_keptObjects.pop_back();
}

void CSwf::Reset(MovieSource* movie, PreviewMode mode)
{
    ResetActionState();
    m_movie = movie;
    m_options = {};
    m_previewMode = mode;
    m_movieReady = false;
    m_measuring = false;
    m_writingObjectCode = false;
    m_exportPrepared = false;
    m_cancelled = false;
    m_nestingSavedStream.reset();

    m_openSprites.clear();
    // Only a movie that is written out is likely to need its streams as large as the last one did.
    ResetWriter(mode == PreviewMode::Off, movie ? movie->GetTotalFrameCount() : 0);
    m_sectionBoundaries.clear();
    m_unflushedFrameStarts.clear();
    m_bodyFrameStarts.clear();
    m_spriteDepth = 0;
    m_frameNumber = 0;
    m_frameAtLastFlush = 0;
    m_initActions.clear();

    m_bodyStart = 0;
    m_fileLength = 0;
    m_writtenSize = 0;
    m_preloadFrame.reset();

    m_namesById.clear();
    m_videoExporters.clear();
    m_exportNames.clear();
    m_imports.clear();
    m_lastId = 0;
    m_outOfIds = false;

    // Scripts that draw random values while they are compiled draw a new sequence for every movie.
    SetRandomSeed(static_cast<std::uint32_t>(GetTickCount()));

    // The clones and the fonts of the last movie refer to its ids.
    m_jpegTablesWritten = false;
    m_replaceList.clear();
    while (!m_keptObjects.empty())
        m_keptObjects.pop_back();
    m_states.clear();
    // A new table instead of a cleared one, since holders of ShareLiveObjects() may still be using
    // the old one.
    m_liveObjects = std::make_shared<LiveObjects>();
}

bool CSwf::GenerateMovie()
{
    SetOutputError(false);
    const MovieInfo info = m_movie->GetMovieInfo();
    SetVersion(info.swfVersion);
    GetActionOptions() = {
        .propertyEmulation = info.swf4PropertyEmulation && !IsPreviewMode(),
        .mouseSupport = info.swf4MouseSupport,
        .mathSupport = info.swf4MathSupport,
        .includeTracing = info.includeTracing,
        .scriptTracing = m_options.scriptTracing,
    };
    if (!IsPreviewMode() && GetFrameBufferCount() > 0)
        m_preloadFrame = 0;

    m_movie->PrepareMovieExport(*this);
    m_exportPrepared = true;

    WriteSignature();
    const bool written = m_movie->WriteSwfMovie(*this, m_options.scope);
    // Has to come before FinishMovie, while an exporter can still patch its stream's frame count.
    for (const auto& [id, exporter] : m_videoExporters) {
        if (exporter)
            exporter->Finish(*this);
    }
    FinishMovie();

    if (m_outOfIds && !IsPreviewMode())
        ShowError(IDS_TOO_MANY_CHARACTERS(kAutomaticId - 1));
    // Running out of ids fails a preview too, though without the message.
    return written && !HasOutputError() && !m_outOfIds;
}

} // namespace zanvo
