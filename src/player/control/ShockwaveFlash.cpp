/*
 * Lets a container drive one ControlPlayer: it loads movies, passes script variables in and out,
 * sets the look of the stage, and steps or captures the picture and sound. A whole movie and one
 * that arrives in pieces take the same path. BeginMovie clears the old movie and opens a stream
 * with a new inflater, then WriteMovieData feeds the stream through that inflater. The pace chosen
 * at construction decides where the sound goes, which clock the player reads and whether a change
 * of background is shown at once.
 */
#include "player/control/ShockwaveFlash.h"

#include "platform/CodePage.h"
#include "player/PreviewSwitches.h"
#include "player/control/ControlPlayer.h"
#include "player/control/MovieInflater.h"
#include "player/loading/FormData.h"
#include "player/loading/LoadedContent.h"
#include "player/movie/ByteText.h"
#include "player/script/ScriptEngine.h"
#include "player/script/Variables.h"
#include "swf/actions/TraceChannel.h"

namespace zanvo {
namespace {

// Stands in for a rate of zero or less, which also keeps StepFrame from dividing by zero.
constexpr double kRateForZero = 12;

void ReadQueryVariables(const QString& address, SMovie& movie)
{
    if (const qsizetype query = address.indexOf(u'?'); query >= 0)
        ReadFormData(WideToUtf8(address.sliced(query + 1)), movie);
}

// A container writes dots whatever the version, though the scripts of old movies cannot.
QByteArray VariableName(const ScriptEngine& engine, const QString& path)
{
    // While the engine has no objects, "_root.clip.score" becomes "_root.clip:score", then
    // "_root/clip:score" and at last "_level0/clip:score". The last dot must be replaced first,
    // since it alone separates the variable from the clip. A name that already has a colon is left
    // alone.
    QByteArray name = engine.ToBytes(path);
    if (const qsizetype dot = name.lastIndexOf('.'); !engine.HasObjects() && dot > 0 && !name.contains(':'))
        name.replace(dot, 1, ":").replace('.', '/').replace("_root", "_level0");
    return name;
}

} // namespace

CShockwaveFlash::CShockwaveFlash(Pace pace) : m_pace(pace)
{
    m_player = std::make_unique<ControlPlayer>(*this, pace == Pace::RealTime ? SoundRoute::Device : SoundRoute::Pulled);
    // The event is looked up at each call, so the container may set or change it after
    // construction.
    m_player->callContainer = [this](const QString& request) {
        if (events.flashCall)
            events.flashCall(request);
    };
}

// Defined here because the header only declares ControlPlayer and MovieInflater, and their
// unique_ptr members need the complete types to delete them.
CShockwaveFlash::~CShockwaveFlash() = default;

NativePlayerWnd& CShockwaveFlash::Player() const
{
    return *m_player;
}

bool CShockwaveFlash::LoadMovie(int layer, const QString& address)
{
    const std::optional<QByteArray> bytes = ReadAddress(address);
    if (!bytes || layer < 0)
        return false;
    // Layer 0 is the root, so this replaces the whole movie, while other layers are opened beside
    // it. A file name is made absolute before it becomes the movie's address.
    if (layer == 0)
        return LoadMovieBytes(*bytes, IsHttpAddress(WideToUtf8(address)) ? address : MakeAbsolutePath(address));
    SMovie& movie = m_player->OpenLevel(layer, false);
    ReadQueryVariables(address, movie);
    m_player->StreamWrite(*SPlayer::ConnectStream(movie, WideToUtf8(address)),
                          ConvertLoadedContent(*bytes, kFirstUtf8Version).bytes);
    // Read before the actions run, so that the answer does not depend on what the scripts do to
    // the level.
    const bool isMovie = movie.headerParsed;
    m_player->RunActions();
    return isMovie;
}

// The previous movie is gone even when this returns false, because BeginMovie unloads it before
// the new bytes are looked at.
bool CShockwaveFlash::LoadMovieBytes(const QByteArray& bytes, const QString& address,
                                     std::shared_ptr<const LiveObjects> liveObjects)
{
    BeginMovie(address, std::move(liveObjects));
    WriteMovieData(ConvertLoadedContent(bytes, kFirstUtf8Version).bytes);
    return m_player->Root().headerParsed;
}

void CShockwaveFlash::BeginMovie(const QString& address, std::shared_ptr<const LiveObjects> liveObjects)
{
    UnloadMovie();
    m_stream = m_player->BeginLoad(std::move(liveObjects));
    // An inflater keeps the header and the state of one movie, so each movie needs a new one.
    m_inflater = std::make_unique<MovieInflater>();
    m_player->Root().url = WideToUtf8(address);
    SetMovieAddress(address);
    m_player->ApplyBackground();
    // The variables go in before any data is written, so the scripts of the first frame find them.
    ReadQueryVariables(address, m_player->Root());
}

void CShockwaveFlash::WriteMovieData(QByteArrayView piece)
{
    // Pieces that come before BeginMovie or after UnloadMovie are dropped. Where there is a stream
    // there is also an inflater, as BeginMovie sets both.
    if (!m_stream)
        return;
    m_player->StreamWrite(*m_stream, m_inflater->Take(piece));
}

void CShockwaveFlash::UnloadMovie()
{
    m_stream.reset();
    m_player->Clear();
}

int CShockwaveFlash::GetFrameNum() const
{
    return m_player->Root().currentFrame;
}

double CShockwaveFlash::GetFrameRate() const
{
    const Fixed16 rate = m_player->Root().frameRate;
    return rate > 0 ? double(rate) / kFixedOne : kRateForZero;
}

TwipRect CShockwaveFlash::GetFrameRect() const
{
    return m_player->Root().frameRect;
}

bool CShockwaveFlash::IsMovieComplete() const
{
    return m_player->Root().IsComplete();
}

QString CShockwaveFlash::GetVariable(const QString& path)
{
    PlacedObject* root = m_player->Root().rootObject;
    if (!root)
        return {};
    ScriptEngine& engine = m_player->Scripts();
    // The qualifier is needed: inside the class, the member of the same name hides the free
    // function.
    const std::optional<ScriptValue> value =
        zanvo::GetVariable(engine, root, VariableName(engine, path), {.quiet = true});
    return value && value->type != ValueType::Undefined ? engine.ToWide(engine.ValueToText(*value)) : QString();
}

// The value is stored as a string, so "5" arrives as text and not as a number. Without a root
// object the call has no effect.
void CShockwaveFlash::SetVariable(const QString& path, const QString& value)
{
    PlacedObject* root = m_player->Root().rootObject;
    if (!root)
        return;
    ScriptEngine& engine = m_player->Scripts();
    zanvo::SetVariable(engine, root, VariableName(engine, path), ScriptValue::String(engine.ToBytes(value)),
                       {.quiet = true});
}

QString CShockwaveFlash::TakeTraceText()
{
    if (!IsTraceByVariable())
        return {};
    const QString path = QStringLiteral("_level0.") + kTraceVariable;
    const QString text = GetVariable(path);
    // Emptying the variable after reading it is what limits the next call to new text.
    if (!text.isEmpty())
        SetVariable(path, {});
    return text;
}

void CShockwaveFlash::SetBackgroundColor(int color)
{
    m_background = color;
    ApplyBackground();
}

void CShockwaveFlash::SetWMode(const QString& mode)
{
    m_isTransparent = mode.compare(u"transparent", Qt::CaseInsensitive) == 0;
    ApplyBackground();
}

void CShockwaveFlash::SetBackdrop(QRgb color)
{
    m_backdrop = color;
    ApplyBackground();
}

void CShockwaveFlash::ApplyBackground()
{
    std::optional<QRgb> color;
    // Transparency wins over a background colour. QColor drops the alpha of what it is given, so
    // 0x336699 comes out as the opaque 0xFF336699. With neither setting, the empty optional leaves
    // the movie its own colour.
    if (m_isTransparent || m_background >= 0)
        color = QColor(m_isTransparent ? m_backdrop : QRgb(m_background)).rgb();
    m_player->OverrideBackground(color);
    if (m_pace == Pace::RealTime)
        m_player->UpdateScreen();
}

void CShockwaveFlash::SetZoomRect(int left, int top, int right, int bottom)
{
    m_player->SetViewRect(left, top, right, bottom);
}

void CShockwaveFlash::SetQuality2(const QString& quality)
{
    static const QHash<QString, PlayerQuality> kQualities = {{"low", PlayerQuality::Low},
                                                             {"autolow", PlayerQuality::AutoLow},
                                                             {"autohigh", PlayerQuality::AutoHigh},
                                                             {"best", PlayerQuality::Best}};
    m_player->SetQuality(kQualities.value(quality.toLower(), PlayerQuality::High));
}

void CShockwaveFlash::StepFrame()
{
    // The time moves before the frame runs and is kept unrounded: at 12 frames a second three
    // steps make 250 ms, where steps rounded to 83 would make 249.
    m_steppedTime += 1000 / GetFrameRate();
    if (m_player->playerRunPermit)
        m_player->StepFrame();
}

void CShockwaveFlash::PullSound(std::span<int16_t> samples)
{
    if (m_pace == Pace::Stepped)
        m_player->Mixer().Pull(samples);
    else
        std::ranges::fill(samples, 0);
}

const QImage& CShockwaveFlash::Draw(QSize size)
{
    // A default QSize is invalid, so it leaves the screen size as it is.
    if (size.isValid() && size != m_player->GetScreenRect().size())
        m_player->OnSize(size);
    return m_player->Render();
}

void CShockwaveFlash::SetSuspended(bool suspended)
{
    // After Halt the permit is false, so passing false here does not wake the player again.
    m_player->SetSuspended(suspended || !m_player->playerRunPermit);
}

void CShockwaveFlash::Halt()
{
    m_player->StopRoot();
    m_player->playerRunPermit = false;
    m_player->SetSuspended(true);
    m_player->Mixer().StopAll();
}

int32_t CShockwaveFlash::Clock()
{
    // The mask keeps the result from being negative; the stepped clock starts again from 0 after
    // 2^31 ms, nearly 25 days.
    return m_pace == Pace::Stepped ? int32_t(std::llround(m_steppedTime) & 0x7FFFFFFF) : PlayerHost::Clock();
}

void CShockwaveFlash::ShowPlayerMessage(const QString& text, bool isError)
{
    // A message can go to both the panel and the container, unlike the warnings below, which take
    // one way or the other.
    if (reportsToDebugPanel)
        WriteTraceOutput(text, isError);
    if (events.message)
        events.message(text, isError);
}

void CShockwaveFlash::ReportScriptWarning(const ScriptWarning& warning)
{
    reportsToDebugPanel ? ReportWarningEx(warning) : PlayerHost::ReportScriptWarning(warning);
}

void CShockwaveFlash::ShowCallsTooDeep()
{
    reportsToDebugPanel ? ReportCallsTooDeep() : PlayerHost::ShowCallsTooDeep();
}

void CShockwaveFlash::ShowActionLimitMessage()
{
    reportsToDebugPanel ? ReportIterationLimit() : PlayerHost::ShowActionLimitMessage();
}

WarningLocation CShockwaveFlash::ScriptLocation()
{
    if (!reportsToDebugPanel)
        return {};
    return {GetWarningStatement(), GetWarningOwner(), GetWarningContext()};
}

void CShockwaveFlash::SetScriptLocation(const WarningLocation& location)
{
    if (!reportsToDebugPanel)
        return;
    SetWarningStatement(location.statement);
    SetWarningOwner(location.owner);
    SetWarningContext(location.context);
}

void CShockwaveFlash::FSCommand(const QString& command, const QString& argument)
{
    if (events.fsCommand)
        events.fsCommand(command, argument);
}

} // namespace zanvo
