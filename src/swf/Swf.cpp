#include "swf/Swf.h"

#include "platform/Prompts.h"
#include "platform/StringTable.h"

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_TOO_MANY_CHARACTERS, 0,
           "This movie has more shapes, images, texts and movie clips than the %1!d! that an SWF file can hold");

constexpr int kSoundPreviewFrameRate = 12 << 8;

} // namespace

CSwf::CSwf() : m_movieReady(true), m_measuring(true)
{
    InitStreams(true, 0);
}

CSwf::CSwf(MovieSource& movie, const SwfExportOptions& options)
    : m_movie(&movie), m_options(options), m_measuring(!options.writeFile && !options.keepMovie)
{
    InitStreams(true, movie.GetTotalFrameCount());
    SetCurrentMatrix(CMatrix3::Translation(options.offset));
    if (options.writeFile && !CheckOutputPlace())
        return;

    m_movieReady = GenerateMovie();
    if (!m_movieReady || !options.writeFile)
        EstimateFileSize();
    else if (HasOutputPath())
        m_movieReady = WriteFile();
}

CSwf::CSwf(MovieSource& movie, const MovieScope& scope, bool editingInsideSymbol)
    : m_movie(&movie),
      m_options{.scope = scope},
      m_previewMode(editingInsideSymbol ? PreviewMode::InsideSymbol : PreviewMode::Stage)
{
    InitStreams(false, movie.GetTotalFrameCount());
    m_movieReady = movie.IsReadyToGenerate() && GenerateMovie();
}

CSwf::CSwf(const std::function<void(CSwf&)>& writeFrame) : CSwf()
{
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
    while (!m_keptObjects.empty())
        m_keptObjects.pop_back();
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
    for (const auto& [id, exporter] : m_videoExporters) {
        if (exporter)
            exporter->Finish(*this);
    }
    FinishMovie();

    if (m_outOfIds && !IsPreviewMode())
        ShowError(IDS_TOO_MANY_CHARACTERS(kAutomaticId - 1));
    return written && !HasOutputError() && !m_outOfIds;
}

} // namespace zanvo
