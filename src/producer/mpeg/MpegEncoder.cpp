/*
 * Pulls pictures and sound from a job's callbacks, encodes them with FFmpeg to MPEG video and MP2
 * audio, and writes the files that the kind of job calls for. MakeMpeg checks the job and hands it
 * to an Encoder, whose Run opens the codecs first, since the outputs copy their parameters, and
 * then feeds frames in turn. Packets are drained after each frame sent and copied into the outputs
 * that have a stream for them. Files grow under a ".part" name and take their final names only
 * after all of them are finished; otherwise the Encoder's destructor removes the partial ones.
 */
#include "producer/mpeg/MpegEncoder.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace zanvo {

namespace {

// The settings of each kind: muxer, codecs and the rates that its disc standard allows.
struct KindSettings {
    MpegKind kind;
    const char* muxer;
    AVCodecID video;
    // Bit rates are in bits per second. A maxRate of 0 means that no cap is set on the video rate.
    int64_t videoBitRate;
    int64_t maxRate;
    // In bits, as FFmpeg's rate control counts it: 40 * 1024 * 8 is a buffer of 40 KiB.
    int bufferSize;
    int64_t audioBitRate;
    // The program stream's packs as the disc standard lays them out: the size of a pack, which a CD sector of video
    // holds whole, the rate that the pack headers give, and how far the first picture lies behind the clock
    // (microseconds); 0 leaves the muxer's own.
    int packSize;
    int64_t muxRate;
    int64_t preload;
};

constexpr KindSettings kKinds[] = {
    {MpegKind::Vcd, "vcd", AV_CODEC_ID_MPEG1VIDEO, 1150000, 1150000, 40 * 1024 * 8, 224000, 2324, 1411200, 440000},
    {MpegKind::Svcd, "svcd", AV_CODEC_ID_MPEG2VIDEO, 2040000, 2516000, 112 * 1024 * 8, 224000, 2324, 0, 0},
    {MpegKind::Dvd, "dvd", AV_CODEC_ID_MPEG2VIDEO, 6000000, 9000000, 224 * 1024 * 8, 224000, 2048, 10080000, 0},
    {MpegKind::Mpeg1, "mpeg", AV_CODEC_ID_MPEG1VIDEO, 4000000, 0, 0, 224000, 0, 0, 0},
    {MpegKind::Mpeg2, "vob", AV_CODEC_ID_MPEG2VIDEO, 6000000, 0, 0, 224000, 0, 0, 0},
};

// The reference points into the static table, so the encoder may keep it for its whole life. A
// kind without a row gets the first one, Vcd.
const KindSettings& SettingsOf(MpegKind kind)
{
    for (const KindSettings& entry : kKinds) {
        if (entry.kind == kind)
            return entry;
    }
    return kKinds[0];
}

QString AvError(int code)
{
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text = {};
    av_strerror(code, text.data(), text.size());
    return QString::fromUtf8(text.data());
}

// The I/O handle is not freed with the context, so it is closed here first. After a normal Close
// it is already null.
struct FormatContextFree {
    void operator()(AVFormatContext* context) const
    {
        if (context->pb)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
// FFmpeg's free functions for codecs, frames and packets take the address of a pointer and null
// it; here that is only the parameter, which unique_ptr does not look at again.
struct CodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScaleFree {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatContextFree>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

// One output file and the streams in it, in the order of the encoders.
struct Output {
    FormatPtr format;
    QString partPath;
    QString finalPath;
    // The file's stream for the video and the audio encoder; -1 when it has none.
    int videoStream = -1;
    int audioStream = -1;
    bool headerWritten = false;
};

class Encoder {
public:
    explicit Encoder(const MpegJob& job) : m_job(job), m_settings(SettingsOf(job.kind)), m_format(GetMpegFormat(job)) {}

    // Each format is released before its file is removed, because that closes the file and some
    // platforms refuse to delete an open one. Runs after success, failure and cancelling alike;
    // only m_committed keeps the files.
    ~Encoder()
    {
        for (Output& output : m_outputs) {
            output.format.reset();
            if (!m_committed)
                QFile::remove(output.partPath);
        }
    }

    MpegResult Run(QString& error)
    {
        if (!OpenCodecs() || !OpenOutputs())
            return Fail(error);
        // Samples per channel that last one picture, rounded down: 44100 Hz gives 1764 at 25
        // pictures a second and 1471 at 30000/1001. At least 1, as a block of 0 would keep the
        // loop below from ending.
        const int64_t samplesPerBlock =
            std::max<int64_t>(1, int64_t(m_job.sampleRate) * m_format.rateDenominator / m_format.rateNumerator);
        // Room for one MP2 frame of 16-bit samples. The frame size is known only once the audio
        // encoder is open.
        m_pending.reserve(size_t(m_audio->frame_size) * 2 * Channels());
        int block = 0;
        for (int frame = 0; frame < m_job.frameCount; ++frame) {
            int stride = 0;
            const uint8_t* pixels = nullptr;
            // A non-zero answer from either supply cancels the run. The caller's error text is
            // left as it was.
            if (m_job.video(frame, stride, pixels) != 0)
                return MpegResult::Cancelled;
            // The scaler reads four bytes a pixel over the full output width, so a shorter row
            // would be read past its end.
            if (!pixels || stride < m_format.width * 4) {
                m_error = u"The frame supply gave no picture."_qs;
                return Fail(error);
            }
            if (!EncodeVideo(frame, pixels, stride))
                return Fail(error);
            // Sound follows the pictures block by block, so that both streams stay close in the file.
            const int64_t wanted = std::min(m_job.sampleCount, int64_t(frame + 1) * m_job.sampleRate *
                                                                   m_format.rateDenominator / m_format.rateNumerator);
            // The target is worked out from the start each time, so rounding does not add up. At
            // 44100 Hz and 30000/1001 it is 1471, 2942, then 4414 samples: the third picture asks
            // for 1472, which comes as a block of 1471 and one of 1. Sound past the last picture
            // is not pulled.
            while (m_samplesPulled < wanted) {
                const int frames = int(std::min(samplesPerBlock, wanted - m_samplesPulled));
                QByteArray samples;
                // Without an audio supply the bytes stay empty and TakeSamples turns them into
                // silence.
                if (m_job.audio && m_job.audio(block++, frames, samples) != 0)
                    return MpegResult::Cancelled;
                if (!TakeSamples(samples, frames))
                    return Fail(error);
            }
        }
        // A null picture flushes the video encoder. Both encoders must be emptied before Close
        // writes the trailers, or the delayed last packets would be lost.
        if (!EncodeVideo(-1, nullptr, 0) || !FlushAudio() || !Close())
            return Fail(error);
        return MpegResult::Done;
    }

private:
    int Channels() const { return m_job.stereo ? 2 : 1; }

    MpegResult Fail(QString& error)
    {
        error = m_error;
        return MpegResult::Failed;
    }

    // FFmpeg reports failure as a negative code. The text is kept for Fail, and the bool lets
    // calls be chained with &&. Passing a fixed AVERROR code records that error and returns false
    // in one step.
    bool Check(int code, const char* what)
    {
        if (code >= 0)
            return true;
        m_error = QString::fromLatin1(what) + u": "_qs + AvError(code);
        return false;
    }

    bool OpenCodecs()
    {
        const AVCodec* video = avcodec_find_encoder(m_settings.video);
        const AVCodec* audio = avcodec_find_encoder(AV_CODEC_ID_MP2);
        if (!video || !audio) {
            m_error = u"The MPEG video or MP2 audio encoder is missing."_qs;
            return false;
        }
        m_video.reset(avcodec_alloc_context3(video));
        m_audio.reset(avcodec_alloc_context3(audio));
        if (!m_video || !m_audio)
            return Check(AVERROR(ENOMEM), "encoder");
        m_video->width = m_format.width;
        m_video->height = m_format.height;
        // One tick is one picture, so a picture's number serves as its timestamp.
        m_video->time_base = AVRational{m_format.rateDenominator, m_format.rateNumerator};
        m_video->framerate = AVRational{m_format.rateNumerator, m_format.rateDenominator};
        m_video->pix_fmt = AV_PIX_FMT_YUV420P;
        // Both lengths come to about 0.6 seconds at the disc rates: 15 / 25 and 18 / 29.97.
        m_video->gop_size = m_job.pal ? 15 : 18;
        m_video->max_b_frames = 2;
        m_video->bit_rate = m_settings.videoBitRate;
        m_video->rc_buffer_size = m_settings.bufferSize;
        if (m_settings.maxRate > 0) {
            m_video->rc_max_rate = m_settings.maxRate;
            // For Vcd the lowest rate equals the highest, which asks for a constant rate; the
            // other capped kinds may fall below theirs.
            m_video->rc_min_rate = m_job.kind == MpegKind::Vcd ? m_settings.maxRate : 0;
            m_video->rc_buffer_size = m_settings.bufferSize;
        }
        const bool wide = m_job.kind == MpegKind::Dvd && m_job.wideScreen;
        // The shape of one pixel that makes the whole picture 4:3 or 16:9. 352 x 288 at 4:3 gives
        // 4/3 * 288 / 352 = 12/11; 720 x 576 at 16:9 gives 64/45.
        m_video->sample_aspect_ratio = av_d2q(
            wide ? 16.0 / 9 * m_format.height / m_format.width : 4.0 / 3 * m_format.height / m_format.width, 255);
        // The rates outside the MPEG-1 table are allowed for a file of one's own size and rate.
        if (m_job.kind == MpegKind::Mpeg1 || m_job.kind == MpegKind::Mpeg2)
            m_video->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
        // An SVCD picture carries room for the scan offsets, which the imager fills in for the player's search.
        AVDictionary* videoOptions = nullptr;
        if (m_job.kind == MpegKind::Svcd)
            av_dict_set_int(&videoOptions, "scan_offset", 1, 0);
        // The dictionary still belongs to the caller after opening and may hold unused entries, so
        // it is freed before the result is looked at.
        const bool videoOpened = Check(avcodec_open2(m_video.get(), video, &videoOptions), "video encoder");
        av_dict_free(&videoOptions);
        if (!videoOpened)
            return false;

        // The interleaved 16-bit layout: all channels lie in data[0], which EncodeSound relies on.
        m_audio->sample_fmt = AV_SAMPLE_FMT_S16;
        m_audio->sample_rate = m_job.sampleRate;
        av_channel_layout_default(&m_audio->ch_layout, Channels());
        m_audio->bit_rate = m_settings.audioBitRate;
        m_audio->time_base = AVRational{1, m_job.sampleRate};
        if (!Check(avcodec_open2(m_audio.get(), audio, nullptr), "audio encoder"))
            return false;

        // Both sizes are the same, so this only converts the supply's BGRA pixels to the encoder's
        // planar YUV.
        m_scale.reset(sws_getContext(m_format.width, m_format.height, AV_PIX_FMT_BGRA, m_format.width, m_format.height,
                                     AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
        m_picture.reset(av_frame_alloc());
        m_sound.reset(av_frame_alloc());
        m_packet.reset(av_packet_alloc());
        if (!m_scale || !m_picture || !m_sound || !m_packet)
            return Check(AVERROR(ENOMEM), "encoder");
        // av_frame_get_buffer sizes its memory from the format and dimensions, so they have to be
        // set first; the same goes for the sound frame below.
        m_picture->format = AV_PIX_FMT_YUV420P;
        m_picture->width = m_format.width;
        m_picture->height = m_format.height;
        if (!Check(av_frame_get_buffer(m_picture.get(), 0), "picture"))
            return false;
        m_sound->format = AV_SAMPLE_FMT_S16;
        m_sound->nb_samples = m_audio->frame_size;
        m_sound->sample_rate = m_job.sampleRate;
        if (!Check(av_channel_layout_copy(&m_sound->ch_layout, &m_audio->ch_layout), "sound") ||
            !Check(av_frame_get_buffer(m_sound.get(), 0), "sound"))
            return false;
        return true;
    }

    bool AddOutput(const QString& path, const char* muxer, bool withVideo, bool withAudio, bool programStream)
    {
        Output output;
        output.finalPath = path;
        output.partPath = path + u".part"_qs;
        const QByteArray name = QFile::encodeName(output.partPath);
        AVFormatContext* context = nullptr;
        // The muxer is named outright, since the ".part" ending says nothing about the format.
        if (!Check(avformat_alloc_output_context2(&context, nullptr, muxer, name.constData()), "output"))
            return false;
        output.format.reset(context);
        const auto addStream = [&](AVCodecContext* codec) {
            AVStream* stream = avformat_new_stream(context, nullptr);
            if (!stream)
                return -1;
            // Only a wish: the muxer may choose another time base when the header is written,
            // which is why Drain converts to the stream's own.
            stream->time_base = codec->time_base;
            if (avcodec_parameters_from_context(stream->codecpar, codec) < 0)
                return -1;
            if (codec == m_video.get())
                stream->sample_aspect_ratio = codec->sample_aspect_ratio;
            return stream->index;
        };
        if (withVideo && (output.videoStream = addStream(m_video.get())) < 0)
            return Check(AVERROR(ENOMEM), "stream");
        if (withAudio && (output.audioStream = addStream(m_audio.get())) < 0)
            return Check(AVERROR(ENOMEM), "stream");
        QFile::remove(output.partPath);
        AVDictionary* options = nullptr;
        if (programStream) {
            if (m_settings.packSize > 0)
                av_dict_set_int(&options, "packetsize", m_settings.packSize, 0);
            if (m_settings.muxRate > 0)
                av_dict_set_int(&options, "muxrate", m_settings.muxRate, 0);
            if (m_settings.preload > 0)
                av_dict_set_int(&options, "preload", m_settings.preload, 0);
        }
        const bool opened = Check(avio_open(&context->pb, name.constData(), AVIO_FLAG_WRITE), "file") &&
                            Check(avformat_write_header(context, &options), "file header");
        av_dict_free(&options);
        if (!opened)
            return false;
        output.headerWritten = true;
        // Drain and Close go through m_outputs, so an output joins it only once its header is
        // written; packets and the trailer need that header.
        m_outputs.push_back(std::move(output));
        return true;
    }

    bool OpenOutputs()
    {
        if (!AddOutput(m_job.path, m_settings.muxer, true, true, true))
            return false;
        if (m_job.kind != MpegKind::Dvd)
            return true;
        // Dvd also gets its video and its sound as separate files beside the main one:
        // "/out/movie.mpg" adds "/out/movie.m2v" and "/out/movie.mp2". A dot before the last slash
        // belongs to a folder and is not cut.
        QString base = m_job.path;
        const int dot = base.lastIndexOf(u'.');
        if (dot > base.lastIndexOf(u'/'))
            base.truncate(dot);
        return AddOutput(base + u".m2v"_qs, "mpeg2video", true, false, false) &&
               AddOutput(base + u".mp2"_qs, "mp2", false, true, false);
    }

    bool EncodeVideo(int frame, const uint8_t* pixels, int stride)
    {
        if (pixels) {
            // The encoder may still hold the previous picture's memory, for instance to reorder
            // B-frames; this gives the frame fresh memory in that case.
            if (!Check(av_frame_make_writable(m_picture.get()), "picture"))
                return false;
            // The supply hands its rows bottom first: start at the last and walk up.
            const uint8_t* top[1] = {pixels + size_t(stride) * (m_format.height - 1)};
            // A negative stride makes the scaler step backwards. With 240 rows of 1408 bytes it
            // starts at byte 336512 and ends with the row at byte 0.
            const int strides[1] = {-stride};
            sws_scale(m_scale.get(), top, strides, 0, m_format.height, m_picture->data, m_picture->linesize);
            m_picture->pts = frame;
        }
        if (!Check(avcodec_send_frame(m_video.get(), pixels ? m_picture.get() : nullptr), "video encoder"))
            return false;
        return Drain(m_video.get(), true);
    }

    // Appends exactly the requested length: missing bytes stay zero, which is silence, and surplus
    // ones are dropped. Whole MP2 frames are then encoded and the rest waits. 1764 stereo samples
    // are 7056 bytes, so one frame of 4608 goes out and 2448 stay.
    bool TakeSamples(const QByteArray& samples, int frames)
    {
        const size_t frameBytes = size_t(Channels()) * 2;
        const size_t wanted = size_t(frames) * frameBytes;
        const size_t start = m_pending.size();
        m_pending.resize(start + wanted, 0);
        std::memcpy(m_pending.data() + start, samples.constData(), std::min(wanted, size_t(samples.size())));
        // Counts what was asked for, not what arrived, so a supply that gives too little cannot
        // stall the loop in Run.
        m_samplesPulled += frames;
        const size_t chunk = size_t(m_audio->frame_size) * frameBytes;
        size_t used = 0;
        while (m_pending.size() - used >= chunk) {
            if (!EncodeSound(m_pending.data() + used, m_audio->frame_size))
                return false;
            used += chunk;
        }
        m_pending.erase(m_pending.begin(), m_pending.begin() + ptrdiff_t(used));
        return true;
    }

    // Takes at most one MP2 frame of samples. The frame is zeroed first, so a shorter run ends in
    // silence, and the clock still moves on by a whole frame.
    bool EncodeSound(const uint8_t* samples, int frames)
    {
        if (!Check(av_frame_make_writable(m_sound.get()), "sound"))
            return false;
        const size_t frameBytes = size_t(Channels()) * 2;
        std::memset(m_sound->data[0], 0, size_t(m_audio->frame_size) * frameBytes);
        std::memcpy(m_sound->data[0], samples, size_t(frames) * frameBytes);
        m_sound->pts = m_soundPts;
        m_soundPts += m_audio->frame_size;
        return Check(avcodec_send_frame(m_audio.get(), m_sound.get()), "audio encoder") && Drain(m_audio.get(), false);
    }

    bool FlushAudio()
    {
        // The last samples are padded with silence to a whole MP2 frame.
        if (!m_pending.empty() && !EncodeSound(m_pending.data(), int(m_pending.size() / (size_t(Channels()) * 2))))
            return false;
        m_pending.clear();
        return Check(avcodec_send_frame(m_audio.get(), nullptr), "audio encoder") && Drain(m_audio.get(), false);
    }

    // Must follow each send, so that the encoder has room for the next frame. EAGAIN means that it
    // wants more input, EOF that a flush has given up its last packet; both are a normal end.
    bool Drain(AVCodecContext* codec, bool video)
    {
        for (;;) {
            const int code = avcodec_receive_packet(codec, m_packet.get());
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
                return true;
            if (!Check(code, "encoder"))
                return false;
            for (Output& output : m_outputs) {
                const int index = video ? output.videoStream : output.audioStream;
                if (index < 0)
                    continue;
                // Each output needs its own stream index and timestamps, and the muxer takes over
                // the packet's reference. The clone shares the encoded data instead of copying it.
                PacketPtr copy(av_packet_clone(m_packet.get()));
                if (!copy)
                    return Check(AVERROR(ENOMEM), "packet");
                copy->stream_index = index;
                // From encoder ticks to the stream's: at 25 pictures a second, picture 1 becomes
                // 3600 in a stream that counts at 90 kHz.
                av_packet_rescale_ts(copy.get(), codec->time_base, output.format->streams[index]->time_base);
                if (!Check(av_interleaved_write_frame(output.format.get(), copy.get()), "file"))
                    return false;
            }
            av_packet_unref(m_packet.get());
        }
    }

    bool Close()
    {
        // All files are finished before the first is renamed, so a failed trailer or close leaves
        // earlier files under the final names untouched.
        for (Output& output : m_outputs) {
            if (!Check(av_write_trailer(output.format.get()), "file") ||
                !Check(avio_closep(&output.format->pb), "file"))
                return false;
        }
        for (Output& output : m_outputs) {
            // QFile::rename does not overwrite, so an existing file has to go first.
            QFile::remove(output.finalPath);
            if (!QFile::rename(output.partPath, output.finalPath)) {
                m_error = u"The file cannot be put in place: "_qs + output.finalPath;
                return false;
            }
        }
        m_committed = true;
        return true;
    }

    // Held by reference: the job must outlive the encoder.
    const MpegJob& m_job;
    const KindSettings& m_settings;
    const MpegFormat m_format;
    CodecPtr m_video;
    CodecPtr m_audio;
    std::unique_ptr<SwsContext, ScaleFree> m_scale;
    FramePtr m_picture;
    FramePtr m_sound;
    PacketPtr m_packet;
    std::vector<Output> m_outputs;
    // Interleaved 16-bit samples still short of a whole MP2 frame once TakeSamples is through.
    std::vector<uint8_t> m_pending;
    int64_t m_samplesPulled = 0;
    // In samples per channel, matching the audio time base of 1 / sampleRate.
    int64_t m_soundPts = 0;
    bool m_committed = false;
    QString m_error;
};

} // namespace

// The video supply must deliver pictures of this size. The disc kinds ignore the job's own size
// and rate; the other two keep theirs, with odd sides rounded down (321 becomes 320), none below
// 16, and 25 pictures a second when no positive rate is given.
MpegFormat GetMpegFormat(const MpegJob& job)
{
    const int numerator = job.pal ? 25 : 30000;
    const int denominator = job.pal ? 1 : 1001;
    switch (job.kind) {
    case MpegKind::Vcd: return {352, job.pal ? 288 : 240, numerator, denominator};
    case MpegKind::Svcd: return {480, job.pal ? 576 : 480, numerator, denominator};
    case MpegKind::Dvd: return {720, job.pal ? 576 : 480, numerator, denominator};
    case MpegKind::Mpeg1:
    case MpegKind::Mpeg2: break;
    }
    // Turns the decimal rate into a fraction for the time base: 12.5 becomes 25/2.
    const AVRational rate = av_d2q(job.framesPerSecond > 0 ? job.framesPerSecond : 25, 1001000);
    // MPEG pictures are made of 16 x 16 blocks; the encoder wants even sides at least.
    return {std::max(16, job.width & ~1), std::max(16, job.height & ~1), rate.num, rate.den};
}

// A missing audio supply is accepted and gives silence, but a sample rate is needed even then. On
// return the encoder's destructor has closed the files and cleared away partial ones.
MpegResult MakeMpeg(const MpegJob& job, QString& error)
{
    if (job.frameCount <= 0 || !job.video || job.path.isEmpty() || job.sampleRate <= 0) {
        error = u"The encoder was given nothing to encode."_qs;
        return MpegResult::Failed;
    }
    Encoder encoder(job);
    return encoder.Run(error);
}

} // namespace zanvo
