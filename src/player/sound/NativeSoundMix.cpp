/*
 * Feeds the mix to a sound device in fixed-size buffers. Opening the device queues silence and
 * starts a timer, whose Pump works out from the bytes played how many buffers are finished,
 * reports them to the channels and mixes replacements. The queue grows when it nearly runs dry,
 * and the device closes once only idle buffers remain.
 */
#include "player/sound/NativeSoundMix.h"

#include "platform/SoundOutput.h"

namespace zanvo {

namespace {

constexpr int kPumpInterval = 10;
constexpr int kSilentLeadBuffers = 2;

PcmFormat ToPcmFormat(SoundFormatByte format)
{
    return {format.Rate(), format.Channels(), format.Is16Bit() ? 16 : 8};
}

} // namespace

NativeSoundMix::NativeSoundMix(Clock clock) : CSoundMix(std::move(clock))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.callOnTimeout([this] { Pump(); });
}

NativeSoundMix::~NativeSoundMix() = default;

SoundFormatByte NativeSoundMix::QueryFormats()
{
    using Byte = SoundFormatByte;
    constexpr int kMono16 = Byte::kRate22050 | Byte::k16Bit;
    // The fallback is 8-bit at 11025 Hz and is not itself tested.
    const int rateAndSize = SoundOutput::IsSupported(ToPcmFormat(kMono16)) ? kMono16 : Byte::kRate11025;
    return rateAndSize | (SoundOutput::IsSupported(ToPcmFormat(kMono16 | Byte::kStereo)) ? Byte::kStereo : 0);
}

void NativeSoundMix::OpenWave()
{
    if (IsOpen())
        return;
    m_format = QueryFormats();
    m_output = std::make_unique<SoundOutput>(ToPcmFormat(m_format));
    // The queue length is left alone here, so a depth reached earlier carries over to the next
    // opening.
    m_idleBuffers = 0;
    m_buffersSent = m_buffersPlayed = 0;
    for (int i = 0; i < kSilentLeadBuffers; ++i)
        SendBuffer(true);
    m_timer.start(kPumpInterval);
}

void NativeSoundMix::CloseWave()
{
    m_timer.stop();
    m_output.reset();
}

void NativeSoundMix::SendBuffer(bool silent)
{
    if (silent)
        m_samples.assign(size_t((kMixBufferSamples >> m_format.RateShift()) * m_format.Channels()), 0);
    else
        m_idleBuffers = BuildBuffer(int(m_buffersSent % kMaxMixBuffers), m_format, m_samples) ? 0 : m_idleBuffers + 1;
    ++m_buffersSent;

    if (m_format.Is16Bit()) {
        m_output->Write({reinterpret_cast<const char*>(m_samples.data()), std::ssize(m_samples) * 2});
        return;
    }
    QByteArray bytes;
    for (int16_t sample : m_samples)
        bytes.append(char((sample >> 8) + 128));
    m_output->Write(bytes);
}

void NativeSoundMix::Pump()
{
    if (!IsOpen())
        return;
    const int bufferBytes = (kMixBufferSamples >> m_format.RateShift()) * m_format.BytesPerFrame();
    const int64_t played = m_output->BytesPlayed() / bufferBytes;
    // Must be taken before the loop below catches up with the played count. With 2 sent and 1
    // played, one is left, so the target rises from 2 to 3.
    const bool nearlyDry = played > m_buffersPlayed && m_buffersSent - played < 2;
    for (; m_buffersPlayed < played; ++m_buffersPlayed)
        OnBufferPlayed(int(m_buffersPlayed % kMaxMixBuffers));
    if (nearlyDry)
        m_bufferCount = std::min(m_bufferCount + 1, kMaxMixBuffers);
    while (m_buffersSent - m_buffersPlayed < m_bufferCount)
        SendBuffer(false);
    // At most m_bufferCount buffers are queued, so with more idle ones than that in a row the last
    // audible one has been played.
    if (m_idleBuffers > m_bufferCount)
        CloseWave();
}

} // namespace zanvo
