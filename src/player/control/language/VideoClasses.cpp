/*
 * Fetches a whole FLV file, plays its pictures, sound and data tags against the host's clock, and
 * gives scripts the objects that steer this. Play reads the file into the stream's state and
 * leaves a frame task behind, which works out the time, queues the data calls and decodes the due
 * pictures into the attached videos. Sound runs through the mixer and is set up anew when playing,
 * resuming, seeking or attaching changes where it should be. Closing moves a generation count on,
 * which ends the old frame task. Calls of script handlers are queued, so they run after the
 * scripts that caused them.
 */
#include "codecs/FlvFile.h"
#include "player/control/ControlPlayer.h"
#include "player/control/language/ControlDialect.h"
#include "player/control/language/Natives.h"
#include "player/loading/Request.h"
#include "player/render/BitmapCore.h"
#include "player/script/library/ArrayData.h"
#include "player/video/VideoSurface.h"

#include <QBuffer>

#include <cmath>

// Video objects, and the connection and streams that play FLV files from local folders or the web into them.
namespace zanvo {
namespace {

// Deeper nesting makes ReadValue fail, which bounds its recursion however the data is built.
constexpr int kMaxAmfDepth = 32;
constexpr double kDefaultBufferTime = 0.1;
constexpr double kMillisecondsPerSecond = 1000;

// The markers of AMF0 values.
enum AmfMarker : uint8_t {
    kAmfNumber = 0,
    kAmfBoolean = 1,
    kAmfString = 2,
    kAmfObject = 3,
    kAmfNull = 5,
    kAmfUndefined = 6,
    kAmfReference = 7,
    kAmfEcmaArray = 8,
    // Follows an empty name to close an object's members; met where a value belongs, it fails like
    // an unknown marker.
    kAmfObjectEnd = 9,
    kAmfStrictArray = 10,
    kAmfDate = 11,
    kAmfLongString = 12,
};

// Reads AMF0 values into script values; what breaks the format reads as undefined, and ends the reading.
class AmfReader {
public:
    AmfReader(ScriptEngine& engine, QByteArrayView data) : m_engine(engine), m_data(data) {}

    bool AtEnd() const { return m_data.isEmpty(); }

    // Each call consumes one marker and its payload, so successive calls walk the values of a tag.
    // Nested values come through here again with a depth one higher, and depth 33 fails.
    ScriptValue ReadValue(int depth = 0)
    {
        if (m_data.isEmpty() || depth > kMaxAmfDepth)
            return Fail();
        const uint8_t marker = Take(1).front();
        switch (marker) {
        case kAmfNumber: return ScriptValue::Number(ReadDouble());
        case kAmfBoolean: return m_engine.Boolean(ReadBig(1) != 0);
        case kAmfString: return ScriptValue::String(ReadText(2));
        case kAmfLongString: return ScriptValue::String(ReadText(4));
        case kAmfNull: return ScriptValue::Null();
        case kAmfUndefined: return {};
        case kAmfObject: return ReadMembers(m_engine.NewObject(nullptr), depth);
        case kAmfEcmaArray:
            Take(4); // The count, which the end marker makes unnecessary.
            return ReadMembers(NewArrayObject(m_engine, nullptr), depth);
        case kAmfStrictArray: {
            std::vector<ScriptValue> elements;
            // The count comes from the data, so the loop also stops when the bytes run out: a
            // count of a million with two bytes left ends after two rounds at most.
            for (uint32_t count = ReadBig(4); count > 0 && !m_data.isEmpty(); --count)
                elements.push_back(ReadValue(depth + 1));
            return NewArrayObject(m_engine, nullptr, elements).Reference();
        }
        case kAmfDate: {
            const double milliseconds = ReadDouble();
            Take(2); // The zone, which the date's own time makes unnecessary.
            return ScriptValue::Number(milliseconds);
        }
        default: return Fail();
        }
    }

    // The length comes first, in 2 or 4 bytes; one larger than what is left yields just the rest.
    QByteArray ReadText(int lengthBytes) { return Take(qsizetype(ReadBig(lengthBytes))).toByteArray(); }

private:
    ScriptValue Fail()
    {
        // Emptying the view makes the callers up the recursion stop too, since their loops look at
        // what is left.
        m_data = {};
        return {};
    }

    // Gives fewer bytes than asked for when the data runs short, so a caller that needs an exact
    // size has to check it.
    QByteArrayView Take(qsizetype count)
    {
        const QByteArrayView taken = m_data.first(std::min(count, m_data.size()));
        m_data = m_data.sliced(taken.size());
        return taken;
    }

    // The highest byte comes first: 0x01 0x02 gives 1 * 256 + 2 = 258.
    uint32_t ReadBig(int count)
    {
        uint32_t value = 0;
        for (const char byte : Take(count))
            value = value << 8 | uint8_t(byte);
        return value;
    }

    double ReadDouble()
    {
        const QByteArrayView bytes = Take(8);
        uint64_t bits = 0;
        for (const char byte : bytes)
            bits = bits << 8 | uint8_t(byte);
        // A number cut short would give the bits of some other value, so it becomes NaN instead.
        return bytes.size() == 8 ? std::bit_cast<double>(bits) : kNotANumber;
    }

    ScriptValue ReadMembers(SObjectInstance& object, int depth)
    {
        // Three bytes are the least a member can take: two for the length of its name and one for
        // the marker of its value. The end has the same size, with a length of 0 and the end
        // marker.
        while (m_data.size() >= 3) {
            const QByteArray name = ReadText(2);
            if (name.isEmpty() && !m_data.isEmpty() && uint8_t(m_data.front()) == kAmfObjectEnd) {
                Take(1);
                break;
            }
            object.SetObjectProperty(m_engine.PlainText(name), ReadValue(depth + 1));
        }
        return object.Reference();
    }

    ScriptEngine& m_engine;
    // The part not read yet. It is a view, so the bytes must outlive the reader.
    QByteArrayView m_data;
};

struct CNetConnection : CNativeData {
    bool isConnected = false;
};

// One stream of an FLV file. Its time runs on the host's clock while it plays.
struct CNetStream : CNativeData {
    FlvContents contents;
    qint64 bytesTotal = 0;
    bool isOpen = false;
    bool isPaused = false;
    // Set by the first Advance, so that the full buffer is reported once for each file played.
    bool hasStarted = false;
    // The time has reached the duration. The stream stays open, and a seek clears this again.
    bool hasEnded = false;
    double bufferTime = kDefaultBufferTime;
    // The time at the clock's reading below; while paused, the time.
    double baseTime = 0;
    int32_t baseClock = 0;
    double duration = 0;
    // Index of the first picture not decoded yet; DecodeAt moves it back when the time goes back.
    size_t nextVideo = 0;
    size_t nextScript = 0;
    // Counts the files played, so that the frame task of one that was closed ends.
    int generation = 0;
    VideoDecoder decoder;
    // Weak, because a video may go while it is attached; ShowPicture sweeps out those that have.
    std::vector<WeakPtr<PlacedObject>> videos;
    // A clip that plays the stream's sound, and the sound that plays now.
    WeakPtr<PlacedObject> audioClip;
    std::shared_ptr<SoundChannel> sound;
    // The packets of a sound that plays as one, joined; made when first played.
    std::shared_ptr<const std::vector<uint8_t>> soundData;
    // Shared with the feed of a sound that plays packet by packet.
    std::shared_ptr<const std::vector<CFLVTag>> soundPackets;
};

CNetStream* StreamIn(const SObjectInstance* object)
{
    return object ? object->GetNativeData<CNetStream>() : nullptr;
}

double TimeOf(const ScriptEngine& engine, const CNetStream& stream)
{
    if (!stream.isOpen || stream.isPaused || stream.hasEnded)
        return stream.baseTime;
    const int32_t now = engine.GetPlayer().Host().Clock();
    // The mask keeps the difference right when the clock wraps past INT32_MAX to 0: from
    // 2147483600 to 100 it gives 148 milliseconds instead of a negative number.
    const double elapsed = double((now - stream.baseClock) & INT32_MAX) / kMillisecondsPerSecond;
    return std::min(stream.baseTime + elapsed, stream.duration);
}

// Sets the time, so that the clock runs on from there.
void Rebase(const ScriptEngine& engine, CNetStream& stream, double time)
{
    // Both are set together, as the time is worked out from the pair: with a base time of 2 and
    // the clock 500 milliseconds further, TimeOf gives 2.5.
    stream.baseTime = time;
    stream.baseClock = engine.GetPlayer().Host().Clock();
}

// Calls the stream's onStatus with an information object, after the scripts that run now.
void QueueStatus(ScriptEngine& engine, SObjectInstance& self, const char* code, const char* level = "status")
{
    // The code and the level are captured as pointers, so callers must pass text that lives on,
    // such as literals.
    ControlOf(engine).RunLater([&engine, &self, code, level] {
        SObjectInstance& info = engine.NewObject(nullptr);
        info.SetObjectProperty("code", ScriptValue::String(code));
        info.SetObjectProperty("level", ScriptValue::String(level));
        CallHandler(engine, self, "onStatus", std::array{info.Reference()});
    });
}

void ShowPicture(CNetStream& stream)
{
    // Drops videos that are gone or have no surface, so that the loop below can use both without a
    // check.
    std::erase_if(stream.videos, [](const WeakPtr<PlacedObject>& video) { return !video || !video->video; });
    for (const WeakPtr<PlacedObject>& video : stream.videos) {
        video->video->ShowPicture(stream.decoder.Picture());
        video->Invalidate();
    }
}

// Decodes the pictures that are due by the time: on from the last one, or after a seek from the key frame before.
void DecodeAt(CNetStream& stream, double time, bool afterSeek = false)
{
    const std::vector<CFLVTag>& video = stream.contents.video;
    size_t due = 0;
    // Counts the pictures up to the time, which relies on tags in rising order: with times 0, 0.04
    // and 0.08 and a time of 0.05, two are due.
    while (due < video.size() && video[due].time <= time)
        ++due;
    if (due == 0)
        return;
    if (afterSeek || stream.nextVideo > due) {
        // Starts at the picture that should show and walks back to a key frame, because the
        // pictures after one build on each other. Without a key frame it stops at the first tag.
        stream.nextVideo = due - 1;
        while (stream.nextVideo > 0 && video[stream.nextVideo].flags >> 4 != kFlvKeyFrame)
            --stream.nextVideo;
        // The decoder still holds a picture from elsewhere in the file, which must not serve as
        // the base of the next.
        stream.decoder.Reset();
    }
    if (stream.nextVideo == due)
        return;
    for (; stream.nextVideo < due; ++stream.nextVideo) {
        const CFLVTag& tag = video[stream.nextVideo];
        // The low four bits of the flags name the codec and the high four the kind of frame: 0x12
        // is codec 2 and kind 1.
        stream.decoder.Decode(tag.flags & 0x0F,
                              {reinterpret_cast<const uint8_t*>(tag.data.constData()), size_t(tag.data.size())});
    }
    ShowPicture(stream);
}

// The data tags that are due: onMetaData, cue points and what else the file holds, each a call of its name.
void DispatchData(ScriptEngine& engine, SObjectInstance& self, CNetStream& stream, double time)
{
    for (; stream.nextScript < stream.contents.scripts.size(); ++stream.nextScript) {
        const CFLVTag& tag = stream.contents.scripts[stream.nextScript];
        if (tag.time > time)
            break;
        // The bytes are captured by value, because the call runs later, when the stream may have
        // been closed and its tags dropped.
        ControlOf(engine).RunLater([&engine, &self, data = tag.data] {
            AmfReader reader(engine, data);
            const ScriptValue name = reader.ReadValue();
            if (!name.IsString() || name.text.isEmpty())
                return;
            // A tag with nothing after the name still makes the call, with undefined as the
            // argument.
            const ScriptValue argument = reader.ReadValue();
            CallHandler(engine, self, engine.PlainText(name.text), std::array{argument});
        });
    }
}

void StopSound(CNetStream& stream)
{
    // The stream lets go of the channel first, so a second call finds nothing to stop.
    if (const std::shared_ptr<SoundChannel> sound = std::exchange(stream.sound, nullptr))
        sound->Detach();
}

// The samples of one ADPCM packet: a field of the code size, then per block of 4096 samples a header of each
// channel's first sample and step, and codes for the rest.
int AdpcmSampleCount(SoundFormatByte format, const QByteArray& packet)
{
    constexpr int64_t kSamplesPerBlock = 4096;
    constexpr int64_t kHeaderBits = 22;
    if (packet.isEmpty())
        return 0;
    const int64_t channels = format.Channels();
    // The top two bits hold the code size less 2. A mono packet of 10 bytes with 4-bit codes has
    // 80 - 2 = 78 bits; 22 go to the header and the other 56 hold 14 codes, which with the
    // header's own sample make 15.
    const int64_t codeBits = 2 + (uint8_t(packet[0]) >> 6);
    const int64_t bits = int64_t(packet.size()) * 8 - 2;
    const int64_t blockBits = channels * (kHeaderBits + (kSamplesPerBlock - 1) * codeBits);
    const int64_t whole = bits / blockBits;
    const int64_t rest = bits - whole * blockBits;
    // What follows the last whole block counts only when the headers of all channels fit into it.
    const int64_t last =
        rest < channels * kHeaderBits ? 0 : 1 + (rest - channels * kHeaderBits) / (channels * codeBits);
    return int(std::min<int64_t>(whole * kSamplesPerBlock + last, INT32_MAX));
}

// Packet by packet from the one at or before the time; ADPCM packets each start their own state.
std::shared_ptr<SoundChannel> PacketSound(const CNetStream& stream, SoundFormatByte format, double time)
{
    // The feed's own share keeps the packets alive when the stream closes or plays another file.
    const std::shared_ptr<const std::vector<CFLVTag>> packets = stream.soundPackets;
    size_t next = 0;
    // Needs at least one packet, which StartSound checks. With packets at 0, 0.1 and 0.2, a time
    // of 0.15 starts at the second.
    while (next + 1 < packets->size() && (*packets)[next + 1].time <= time)
        ++next;
    const auto feed = [packets, next, format](SoundChannel& channel) mutable {
        for (; next < packets->size(); ++next) {
            const CFLVTag& packet = (*packets)[next];
            // The channel was made for one format, so packets with other flags are passed over.
            if (packet.flags != format.bits || packet.data.isEmpty())
                continue;
            SoundDescriptor block = channel.Sound();
            block.data = {reinterpret_cast<const uint8_t*>(packet.data.constData()), size_t(packet.data.size())};
            channel.Block().samplesLeft = AdpcmSampleCount(format, packet.data);
            channel.Decompressor().Setup(block, true);
            // The return skips the loop's own increment, so without this the next call would play
            // the same packet again.
            ++next;
            return true;
        }
        return false;
    };
    return std::make_shared<SoundChannel>(SoundDescriptor{.format = format, .sampleCount = 1}, 0,
                                          stream.audioClip->timeline, feed);
}

// PCM and MP3 packets join into one sound of the format of the first.
std::shared_ptr<SoundChannel> JoinedSound(CNetStream& stream, SoundFormatByte format, double time)
{
    // The joined bytes are kept, since resuming and seeking build a new sound over the same data.
    if (!stream.soundData) {
        auto joined = std::make_shared<std::vector<uint8_t>>();
        for (const CFLVTag& tag : *stream.soundPackets) {
            if (tag.flags == format.bits)
                joined->insert(joined->end(), tag.data.begin(), tag.data.end());
        }
        stream.soundData = std::move(joined);
    }
    SoundDescriptor sound{.format = format, .data = *stream.soundData};
    // The size of MP3 data does not tell its samples, so the count comes from the duration, while
    // PCM divides its bytes by the size of a frame: 44100 bytes at 2 a frame are 22050 samples.
    sound.sampleCount = format.Compression() == SoundCompression::Mp3
                            ? int32_t(std::min(stream.duration * format.Rate(), double(INT32_MAX)))
                            : int32_t(stream.soundData->size() / size_t(format.BytesPerFrame()));
    // The in point counts in 44100ths of a second whatever the rate of the sound, so 2 seconds
    // give 88200.
    const SoundInfo info{.inPoint = uint32_t(std::max(time, 0.0) * 44100)};
    return std::make_shared<SoundChannel>(sound, stream.soundData, stream.audioClip->timeline, info);
}

void StartSound(ScriptEngine& engine, CNetStream& stream, double time)
{
    // Stopping comes before the checks, so for a paused stream this call just silences it, which
    // Pause relies on.
    StopSound(stream);
    if (!stream.audioClip || !stream.soundPackets || stream.soundPackets->empty() || !stream.isOpen ||
        stream.isPaused || stream.hasEnded)
        return;
    // The first packet decides for the whole sound; when its format cannot be decoded, the stream
    // plays on silently.
    const SoundFormatByte format(stream.soundPackets->front().flags);
    if (!format.IsDecodable())
        return;
    stream.sound = format.Compression() == SoundCompression::Adpcm ? PacketSound(stream, format, time)
                                                                   : JoinedSound(stream, format, time);
    engine.GetPlayer().Mixer().PlaySound(stream.sound);
}

// Resets what belongs to the file, while the attached videos, the clip and the buffer time carry
// over to the next one.
void Close(CNetStream& stream)
{
    StopSound(stream);
    const std::vector<WeakPtr<PlacedObject>> videos = std::move(stream.videos);
    const WeakPtr<PlacedObject> audioClip = stream.audioClip;
    const double bufferTime = stream.bufferTime;
    const int generation = stream.generation;
    stream = {};
    stream.videos = videos;
    stream.audioClip = audioClip;
    stream.bufferTime = bufferTime;
    // The frame task of the closed file compares this count with its own and ends, even if a new
    // file is open by then.
    stream.generation = generation + 1;
}

// Moves the stream on to the clock's time, at the start of a frame. False once the stream has no more to do.
bool Advance(ScriptEngine& engine, SObjectInstance& self)
{
    CNetStream& stream = *StreamIn(&self);
    if (!stream.isOpen)
        return false;
    if (!stream.hasStarted) {
        stream.hasStarted = true;
        QueueStatus(engine, self, "NetStream.Buffer.Full");
    }
    const double time = TimeOf(engine, stream);
    DispatchData(engine, self, stream, time);
    DecodeAt(stream, time);
    // Happens once, since the flag bars it in later frames. The base time becomes the duration
    // because TimeOf returns it unchanged from now on.
    if (!stream.isPaused && !stream.hasEnded && time >= stream.duration) {
        stream.hasEnded = true;
        StopSound(stream);
        stream.baseTime = stream.duration;
        QueueStatus(engine, self, "NetStream.Buffer.Flush");
        QueueStatus(engine, self, "NetStream.Play.Stop");
        QueueStatus(engine, self, "NetStream.Buffer.Empty");
    }
    // An ended or paused stream keeps its frame task, so that a seek or a resume can go on without
    // a new one.
    return true;
}

// The last tag's time and a frame more, or what the metadata says when that is longer.
double DurationOf(const FlvContents& contents)
{
    double last = 0;
    for (const std::vector<CFLVTag>* tags : {&contents.audio, &contents.video}) {
        if (!tags->empty())
            last = std::max(last, tags->back().time);
    }
    const double frameRate = contents.VideoFrameRate();
    // A last tag at 9.96 seconds with 25 frames a second gives 9.96 + 0.04 = 10; without a frame
    // rate nothing is added.
    return last + (frameRate > 0 ? 1 / frameRate : 0);
}

// A new connection or stream, whose state the instance holds.
template <class State>
ScriptValue ConstructHolding(ScriptCall& call)
{
    if (!RequireConstruction(call))
        return {};
    call.self->SetNativeData(std::make_unique<State>());
    return call.self->Reference();
}

// Only the connection to no server, for files, is there; a server is never reached.
ScriptValue Connect(ScriptCall& call)
{
    CNetConnection& connection = *call.self->GetNativeData<CNetConnection>();
    connection.isConnected = call.Argument(0).IsNullOrUndefined();
    if (connection.isConnected) {
        QueueStatus(call.engine, *call.self, "NetConnection.Connect.Success");
    } else {
        // The script is not stopped: it gets false from this call and the error status later.
        call.Warn(&ScriptEngine::ReportNotSupportedInPlayer);
        QueueStatus(call.engine, *call.self, "NetConnection.Connect.Failed", "error");
    }
    return call.engine.Boolean(connection.isConnected);
}

ScriptValue Play(ScriptCall& call)
{
    CNetStream& stream = *StreamIn(call.self);
    // What played before is closed even when the new file turns out not to be found.
    Close(stream);
    ControlPlayer& player = ControlOf(call.engine);
    const QByteArray url = call.Text(0);
    // An empty address, or one on the web where that is barred, is not fetched and ends up like a
    // missing file.
    const std::optional<QByteArray> bytes = url.isEmpty() || (player.noHttpLoad && IsHttpAddress(url))
                                                ? std::nullopt
                                                : player.Host().Fetch(player.DecodeText(url), {}).content;
    // The buffer reads from this array in place, so the array has to outlive the device.
    QByteArray file = bytes.value_or(QByteArray());
    QBuffer device(&file);
    device.open(QIODevice::ReadOnly);
    // A file whose video this player cannot decode still plays its sound and its data.
    const int problem = bytes ? ReadFlvTags(device, true, stream.contents) : IDS_UNREADABLE_FILE.id;
    if (problem == IDS_UNREADABLE_FILE.id) {
        QueueStatus(call.engine, *call.self, "NetStream.Play.StreamNotFound", "error");
        return {};
    }
    // Set before the sound starts, because StartSound and TimeOf treat a stream that is not open
    // as standing still.
    stream.isOpen = true;
    stream.soundPackets = std::make_shared<const std::vector<CFLVTag>>(stream.contents.audio);
    stream.bytesTotal = file.size();
    stream.duration = DurationOf(stream.contents);
    Rebase(call.engine, stream, 0);
    StartSound(call.engine, stream, 0);
    QueueStatus(call.engine, *call.self, "NetStream.Play.Start");
    SObjectInstance* self = call.self;
    ScriptEngine& engine = call.engine;
    // The count is captured by value; after a close or another play it no longer matches, and the
    // false result ends the task.
    player.EveryFrame([&engine, self, generation = stream.generation] {
        return StreamIn(self)->generation == generation && Advance(engine, *self);
    });
    // The first picture shows at once.
    DispatchData(engine, *self, stream, 0);
    DecodeAt(stream, 0);
    return {};
}

// Without an argument it toggles.
ScriptValue Pause(ScriptCall& call)
{
    CNetStream& stream = *StreamIn(call.self);
    if (!stream.isOpen)
        return {};
    const bool pause = call.Count() > 0 ? IsTrue(call.engine, call.Argument(0)) : !stream.isPaused;
    if (pause == stream.isPaused)
        return {};
    // Read before the flag changes: once paused, TimeOf would return the old base time and lose
    // what has played since.
    const double time = TimeOf(call.engine, stream);
    stream.isPaused = pause;
    Rebase(call.engine, stream, time);
    StartSound(call.engine, stream, time);
    QueueStatus(call.engine, *call.self, pause ? "NetStream.Pause.Notify" : "NetStream.Unpause.Notify");
    return {};
}

// To the key frame at or before the time, as a file played from a folder allows.
ScriptValue Seek(ScriptCall& call)
{
    CNetStream& stream = *StreamIn(call.self);
    if (!stream.isOpen)
        return {};
    double time = std::clamp(NumberArgument(call, 0), 0.0, stream.duration);
    // Clamping leaves NaN as it is, so it is turned into the start afterwards.
    if (std::isnan(time))
        time = 0;
    const std::vector<CFLVTag>& video = stream.contents.video;
    // Searched from the end, so the first match is the latest: with key frames at 0, 2 and 4, a
    // seek to 3.5 lands on 2. Without a match, as in a file of sound alone, the time stays as
    // asked.
    for (auto tag = video.rbegin(); tag != video.rend(); ++tag) {
        if (tag->time <= time && tag->flags >> 4 == kFlvKeyFrame) {
            time = tag->time;
            break;
        }
    }
    // Cleared before the sound starts, because StartSound refuses an ended stream.
    stream.hasEnded = false;
    Rebase(call.engine, stream, time);
    // The data at the time itself, such as onMetaData at the start, is not told again.
    stream.nextScript = 0;
    while (stream.nextScript < stream.contents.scripts.size() &&
           stream.contents.scripts[stream.nextScript].time <= time)
        ++stream.nextScript;
    // Forced to begin at the key frame, as a jump forward would otherwise decode the pictures in
    // between as well.
    DecodeAt(stream, time, true);
    StartSound(call.engine, stream, time);
    QueueStatus(call.engine, *call.self, "NetStream.Seek.Notify");
    return {};
}

ScriptValue CloseStream(ScriptCall& call)
{
    // No status is queued, and the videos stay attached for the next file.
    Close(*StreamIn(call.self));
    return {};
}

ScriptValue SetBufferTime(ScriptCall& call)
{
    const double time = NumberArgument(call, 0);
    // Negative numbers and NaN become 0. The value is only reported back to scripts; nothing in
    // the playback waits for it.
    StreamIn(call.self)->bufferTime = std::isnan(time) ? 0 : std::max(time, 0.0);
    return {};
}

// Takes a plain function pointer, so the lambdas passed here cannot capture. An object that holds
// no stream reads as undefined.
NativeFunction StreamGetter(double (*get)(const ScriptEngine&, const CNetStream&))
{
    return [get](ScriptCall& call) {
        const CNetStream* stream = StreamIn(call.self);
        return stream ? ScriptValue::Number(get(call.engine, *stream)) : ScriptValue();
    };
}

// Everything is read at once, so the buffer holds all that is still to come.
double BufferLength(const ScriptEngine& engine, const CNetStream& stream)
{
    return stream.isOpen ? stream.duration - TimeOf(engine, stream) : 0;
}

double CurrentFps(const ScriptEngine& engine, const CNetStream& stream)
{
    const bool moving = stream.isOpen && !stream.isPaused && TimeOf(engine, stream) < stream.duration;
    return moving ? stream.contents.VideoFrameRate() : 0;
}

PlacedObject* VideoOf(const ScriptCall& call)
{
    PlacedObject* shown = call.self ? call.self->GetDisplayObject() : nullptr;
    return shown && shown->Is(CharacterType::Video) ? shown : nullptr;
}

// The surface is made on first use and owned by the placed object, so code that only looks, such
// as PictureSize, tests for it instead of calling this.
VideoSurface& SurfaceOf(PlacedObject& video)
{
    if (!video.video)
        video.video = std::make_unique<VideoSurface>();
    return *video.video;
}

// A stream given again replaces the one before; null lets the video show its own frames again.
ScriptValue AttachVideo(ScriptCall& call)
{
    PlacedObject* video = VideoOf(call);
    if (!video)
        return {};
    const WeakPtr<PlacedObject> weak(video);
    // A video shows one stream at a time, so it is taken from the others first. Attaching the same
    // stream again therefore leaves one entry, not two.
    for (SObjectInstance* other : ControlOf(call.engine).attachedStreams) {
        if (CNetStream* stream = StreamIn(other))
            std::erase(stream->videos, weak);
    }
    VideoSurface& surface = SurfaceOf(*video);
    CNetStream* stream = StreamIn(call.Object(0));
    surface.isAttached = stream != nullptr;
    surface.Clear();
    if (stream) {
        stream->videos.push_back(weak);
        // The loops here and in AttachAudio find only the streams entered in this set.
        ControlOf(call.engine).attachedStreams.insert(call.Object(0));
        // A paused stream decodes nothing new, so its current picture has to be handed over now.
        surface.ShowPicture(stream->decoder.Picture());
    }
    video->Invalidate();
    return {};
}

ScriptValue ClearVideo(ScriptCall& call)
{
    if (PlacedObject* video = VideoOf(call)) {
        // The video stays in its stream's list, so the next decoded picture fills it again.
        SurfaceOf(*video).Clear();
        video->Invalidate();
    }
    return {};
}

NativeFunction PictureSize(int (SBitmapCore::*size)() const)
{
    return [size](ScriptCall& call) {
        const PlacedObject* video = VideoOf(call);
        const SBitmapCore* picture = video && video->video ? video->video->Picture().get() : nullptr;
        return ScriptValue::Integer(picture ? (picture->*size)() : 0);
    };
}

ScriptValue AttachAudio(ScriptCall& call)
{
    PlacedObject* clip = call.self ? call.self->GetDisplayObject() : nullptr;
    if (!clip || !clip->HasOwnTimeline())
        return {};
    for (SObjectInstance* other : ControlOf(call.engine).attachedStreams) {
        // A clip plays one stream at a time. A stream has a single clip too, so attaching it to
        // another one moves its sound there.
        if (CNetStream* stream = StreamIn(other); stream && stream->audioClip == clip) {
            stream->audioClip = nullptr;
            StopSound(*stream);
        }
    }
    if (CNetStream* stream = StreamIn(call.Object(0))) {
        ControlOf(call.engine).attachedStreams.insert(call.Object(0));
        stream->audioClip = clip;
        // Joins at the stream's current time, so a file that is 3 seconds in starts its sound
        // there.
        StartSound(call.engine, *stream, TimeOf(call.engine, *stream));
    } else if (call.Count() > 0 && !call.Argument(0).IsNullOrUndefined()) {
        call.Warn(&ScriptEngine::ReportNotSupportedInPlayer);
    }
    return {};
}

} // namespace

void AddVideoClasses(ScriptDialect& dialect)
{
    dialect.SetClass({.name = "Video",
                      .constructor = ConstructPlainObject,
                      .methods = {{"attachVideo", AttachVideo}, {"clear", ClearVideo}}});
    dialect.SetClass({
        .name = "NetConnection",
        .constructor = ConstructHolding<CNetConnection>,
        .methods = {{"connect", Connect}},
        .isInstance = [](const SObjectInstance& object) { return object.GetNativeData<CNetConnection>() != nullptr; },
    });
    dialect.SetClass({
        .name = "NetStream",
        .constructor = ConstructHolding<CNetStream>,
        .methods = {{"play", Play},
                    {"pause", Pause},
                    {"seek", Seek},
                    {"close", CloseStream},
                    {"setBufferTime", SetBufferTime}},
        .isInstance = [](const SObjectInstance& object) { return StreamIn(&object) != nullptr; },
    });
    // The method joins a class already in the list, so the class of movie clips must be added
    // before this runs.
    for (NativeClass& nativeClass : dialect.classes) {
        if (QByteArrayView(nativeClass.name) == "MovieClip")
            nativeClass.methods.push_back({"attachAudio", AttachAudio});
    }
}

// Needs the classes in the engine already, as both prototypes are used without a check.
void DefineVideoMembers(ScriptEngine& engine)
{
    SObjectInstance& video = *engine.GetClassPrototype("Video");
    DefineAccessor(engine, video, "width", PictureSize(&SBitmapCore::Width));
    DefineAccessor(engine, video, "height", PictureSize(&SBitmapCore::Height));

    SObjectInstance& stream = *engine.GetClassPrototype("NetStream");
    DefineAccessor(engine, stream, "time", StreamGetter(TimeOf));
    DefineAccessor(engine, stream, "bufferTime",
                   StreamGetter([](const ScriptEngine&, const CNetStream& stream) { return stream.bufferTime; }));
    DefineAccessor(engine, stream, "bufferLength", StreamGetter(BufferLength));
    // Play fetches the file in one go, so the loaded and the total bytes are the same number.
    DefineAccessor(engine, stream, "bytesLoaded", StreamGetter([](const ScriptEngine&, const CNetStream& stream) {
                       return double(stream.bytesTotal);
                   }));
    DefineAccessor(engine, stream, "bytesTotal", StreamGetter([](const ScriptEngine&, const CNetStream& stream) {
                       return double(stream.bytesTotal);
                   }));
    DefineAccessor(engine, stream, "currentFps", StreamGetter(CurrentFps));
}

} // namespace zanvo
