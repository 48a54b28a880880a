/*
 * Supplies the AVI, GIF and PNG pages of the export settings. One base class reads the movie's
 * settings into a RenderValues, lets a form edit it, compares it with the movie and writes it back
 * in ApplyToMovie. Switches that belong to the user are tied to preferences through the form's
 * Store calls and are not part of that comparison. The codec set-up is the exception to the flow:
 * it changes the movie directly, then brings the page into line. The constructor has to read the
 * movie before it builds the rows and starts the editing.
 */
#include "codecs/AviWriter.h"
#include "codecs/VideoEncoders.h"
#include "exchange/ProducerExport.h"
#include "exchange/PublishOptions.h"
#include "framework/dialogs/Dialog.h"
#include "framework/form/Form.h"
#include "model/DocObj.h"
#include "model/document/ZanvoDoc.h"
#include "panels/publishing/ExportSettingsDialog.h"
#include "platform/Prompts.h"

#include <cmath>

namespace zanvo {

namespace {

ZANVO_TEXT(IDS_AVI_PAGE_TITLE, 0, "AVI");
ZANVO_TEXT(IDS_GIF_PAGE_TITLE, 0, "GIF");
ZANVO_TEXT(IDS_PNG_PAGE_TITLE, 0, "PNG");
ZANVO_TEXT(IDS_RENDER_WIDTH, 0, "Width:");
ZANVO_TEXT(IDS_RENDER_HEIGHT, 0, "Height:");
ZANVO_TEXT(IDS_RENDER_PIXELS, 0, "pixels");
ZANVO_TEXT(IDS_RENDER_USE_MOVIE_SIZE, 0, "Use the movie size");
ZANVO_TEXT(IDS_RENDER_LOCK_ASPECT, 0, "Lock aspect ratio");
ZANVO_TEXT(IDS_RENDER_EXTRA_FRAMES, 0, "Extra frames at the end:");
ZANVO_TEXT(IDS_RENDER_FRAMES, 0, "frames");
ZANVO_TEXT(IDS_RENDER_ALLOW_FPS, 0, "Allow the frame rate to change on export");
ZANVO_TEXT(IDS_RENDER_TRANSPARENCY, 0, "Export transparency");
ZANVO_TEXT(IDS_TIP_AVI_WIDTH, 0, "The width of the exported AVI");
ZANVO_TEXT(IDS_TIP_AVI_HEIGHT, 0, "The height of the exported AVI");
ZANVO_TEXT(IDS_TIP_AVI_USE_MOVIE_SIZE, 0,
           "When checked, use the movie size as the output size, otherwise specify the required size");
ZANVO_TEXT(IDS_TIP_AVI_LOCK_ASPECT, 0, "Keep the original aspect ratio of the movie");
ZANVO_TEXT(IDS_TIP_AVI_EXTRA_FRAMES, 0, "Add this many extra frames at the end of the movie when exporting to AVI");
ZANVO_TEXT(IDS_AVI_CODEC, 0, "Codec:");
ZANVO_TEXT(IDS_TIP_AVI_CODEC, 0, "The CODEC used for AVI export");
ZANVO_TEXT(IDS_AVI_CAPTURE, 0, "Sound capture:");
ZANVO_TEXT(IDS_AVI_EXPORT_AUDIO, 0, "Export audio");
ZANVO_TEXT(IDS_GIF_COLORS, 0, "Colors:");
ZANVO_TEXT(IDS_GIF_LOOP_FOREVER, 0, "Loop forever");
ZANVO_TEXT(IDS_GIF_LOOP_TIMES, 0, "Loop a number of times:");
ZANVO_TEXT(IDS_GIF_TIMES, 0, "times");
ZANVO_TEXT(IDS_CAPTURE_MOVIE_SOUND, 0, "The movie's own sound");
ZANVO_TEXT(IDS_AVI_SETUP_CODEC, 0, "Setup...");
ZANVO_TEXT(IDS_TIP_AVI_SETUP_CODEC, 0, "Setup the codec");
ZANVO_TEXT(IDS_UNDO_AVI_CODEC, 0, "Export AVI CODEC Settings");
ZANVO_TEXT(IDS_CODEC_DIALOG_TITLE, 0, "Setup Compressor for AVI Export");
ZANVO_TEXT(IDS_CODEC_FRAME, 0, "Frame size:");
ZANVO_TEXT(IDS_CODEC_FRAME_SIZE, 0, "%1!d! x %2!d! pixels");
ZANVO_TEXT(IDS_CODEC_COMPRESSOR, 0, "Compressor:");
ZANVO_TEXT(IDS_CODEC_QUALITY, 0, "Quality:");
ZANVO_TEXT(IDS_CODEC_DATA_RATE, 0, "Data rate:");
ZANVO_TEXT(IDS_CODEC_DATA_RATE_UNIT, 0, "KB/s, 0 for no limit");
ZANVO_TEXT(IDS_CODEC_KEY_RATE, 0, "Key frame every:");
ZANVO_TEXT(IDS_CODEC_KEY_RATE_UNIT, 0, "frames, 0 for the codec's choice");

// The upper limit of both sides, shared by the form's fields and by sizes taken from the movie.
constexpr int kMaxSide = 10000;
// Pictures of 24 bits, as the codec set-up is shown them.
constexpr int kDepthCode24 = 3;
constexpr int kMaxQuality = 10000;
constexpr int kMaxRate = 1000000;
constexpr int kMaxExtraFrames = 100000;

// What the producer renders, with the user's switches.
struct RenderValues {
    // Size, aspect lock and extra frames, the part that all three outputs have in common.
    RenderedOutputSettings frames;
    bool allowFrameRateChange = true;
    bool transparency = false;
    // Animated GIF
    int colorIndex = 7;
    // Takes precedence over loopCount, which keeps its number while this is on, so switching back
    // brings the number back too.
    bool loopForever = true;
    int loopCount = 1;
    // AVI
    quint32 codec = 0;
    bool audio = true;
    int captureDevice = 0;

    bool operator==(const RenderValues&) const = default;
};

int Rounded(double pixels)
{
    // Adding a half before the cut rounds to the nearest pixel: 549.6 gives 550 and 400.2 gives
    // 400. The clamp keeps a tiny movie at one pixel instead of none, as 0.3 would otherwise
    // become 0.
    return std::clamp(static_cast<int>(pixels + 0.5), 1, kMaxSide);
}

// With use-movie-size on, the size written is the movie's.
RenderedOutputSettings AsShown(RenderedOutputSettings frames, const CDoublePoint& movieSize)
{
    // Only the copy passed in is changed. With the switch off, the sides come back as they were.
    if (frames.useMovieSize) {
        frames.width = Rounded(movieSize.x);
        frames.height = Rounded(movieSize.y);
    }
    return frames;
}

bool FramesDiffer(const RenderedOutputSettings& page, const RenderedOutputSettings& movie)
{
    if (page.lockAspect != movie.lockAspect || page.useMovieSize != movie.useMovieSize ||
        page.extraFrames != movie.extraFrames)
        return true;
    // With the movie size in use, AsShown has put the movie's sides into the page, while the
    // stored settings may still hold older numbers. Comparing them would report a change that the
    // user never made, so the sides count only for a size of one's own.
    return !page.useMovieSize && (page.width != movie.width || page.height != movie.height);
}

// What the codec set-up chooses.
struct CodecChoice {
    quint32 codec = 0;
    int quality = 0;
    int dataRate = 0;
    int keyFrameRate = 0;

    bool operator==(const CodecChoice&) const = default;
};

// The frames that the codec is given, as the export will make them.
QSize AviFrameSize(const RenderedOutputSettings& frames, const CDoublePoint& movieSize)
{
    const bool useMovieSize = frames.useMovieSize;
    // A movie without height would make this a division by zero, so it is treated as square.
    const double aspect = std::abs(movieSize.y) < 1e-10 ? 1.0 : movieSize.x / movieSize.y;
    int width = 0;
    int height = 0;
    // The aspect lock is passed on only for a size of one's own, since the movie's size has the
    // right proportions already. The result comes back through the last two arguments.
    ComputeFrameSize(useMovieSize ? movieSize.x : frames.width, useMovieSize ? movieSize.y : frames.height,
                     !useMovieSize && frames.lockAspect, aspect, width, height);
    return {width, height};
}

std::optional<CodecChoice> ChooseCompressor(const CodecChoice& current, QSize frame)
{
    Choices codecs;
    // A form's choices hold plain integers, so the codec's code is cast to int here and back to
    // quint32 when it is picked. Codes with the top bit set turn negative on the way and return
    // unchanged.
    for (const VideoEncoder& encoder : ListAviEncoders())
        codecs.emplace_back(static_cast<int>(encoder.fourcc), encoder.name);
    // A codec that the movie names but that is not installed stays chosen.
    if (std::ranges::find(codecs, static_cast<int>(current.codec), &Choice::value) == codecs.end())
        codecs.emplace_back(static_cast<int>(current.codec), GetCompressorName(current.codec));
    // The form works on this copy, so cancelling leaves the caller's values alone. It is declared
    // before the dialog and the form and therefore outlives both.
    CodecChoice chosen = current;
    CXDialog dialog(IDS_CODEC_DIALOG_TITLE);
    Form<CodecChoice> form(&dialog);
    form.AddInfo(IDS_CODEC_FRAME,
                 [frame](const CodecChoice&) { return IDS_CODEC_FRAME_SIZE(frame.width(), frame.height()); });
    // The pair of functions stands in for a member pointer because the field is unsigned and the
    // choices are not.
    form.AddChoice(IDS_CODEC_COMPRESSOR,
                   Via([](const CodecChoice& v) { return static_cast<int>(v.codec); },
                       [](CodecChoice& v, int code) { v.codec = static_cast<quint32>(code); }),
                   codecs)
        .Name("compressor");
    form.Add(IDS_CODEC_QUALITY, &CodecChoice::quality).Range(0, kMaxQuality);
    form.Add(IDS_CODEC_DATA_RATE, &CodecChoice::dataRate).Range(0, kMaxRate).Unit(IDS_CODEC_DATA_RATE_UNIT);
    form.Add(IDS_CODEC_KEY_RATE, &CodecChoice::keyFrameRate).Range(0, kMaxRate).Unit(IDS_CODEC_KEY_RATE_UNIT);
    form.Edit(chosen);
    // Cancelling gives an empty optional, which differs from accepting without a change: that
    // returns a choice equal to the current one.
    if (!dialog.DoModal())
        return std::nullopt;
    return chosen;
}

// The two preferences that each output keeps for itself, gathered so that the constructor can tie
// them to their check boxes with the same code for all three.
struct UserSwitches {
    Option<bool> allowFrameRateChange;
    Option<bool> transparency;
};

// The size and the extra frames of a rendered output, with its own settings.
class RenderedExportPage : public ExportSettingsPage {
protected:
    enum class Output { Avi, Gif, Png };

    // The size of the movie is taken here, ahead of Read, which needs it to work out the sides
    // shown. Edit comes last, when the rows and their stored preferences are in place.
    RenderedExportPage(CDocObj& movie, Output output)
        : ExportSettingsPage(TitleOf(output)), m_movie(movie), m_output(output), m_movieSize(movie.GetMovieSize())
    {
        Read();
        AddSizeRows();
        if (output == Output::Avi)
            AddAviRows();
        if (output == Output::Gif)
            AddGifRows();
        const UserSwitches kind = SwitchesOf(output);
        m_form.AddCheck(IDS_RENDER_ALLOW_FPS, &RenderValues::allowFrameRateChange);
        m_form.Store(&RenderValues::allowFrameRateChange, kind.allowFrameRateChange);
        // Only a video can carry sound, so the other two pages leave the value at its default and
        // do not touch the preference.
        if (output == Output::Avi) {
            m_form.AddCheck(IDS_AVI_EXPORT_AUDIO, &RenderValues::audio);
            m_form.Store(&RenderValues::audio, kOptionAviExportAudio);
        }
        m_form.AddCheck(IDS_RENDER_TRANSPARENCY, &RenderValues::transparency);
        m_form.Store(&RenderValues::transparency, kind.transparency);
        m_form.Edit(m_values);
    }

public:
    bool IsModifiedFromMovie() const override
    {
        switch (m_output) {
        // The sizes and the extra frames are all that the movie stores for PNG; the check boxes on
        // this page belong to the user.
        case Output::Png: return FramesDiffer(m_values.frames, m_movie.GetPngSettings());
        case Output::Gif: {
            const GifExportSettings& gif = m_movie.GetGifSettings();
            // The page is turned back into the stored form before comparing. It starts from the
            // movie's own settings, so whatever the page does not show compares as equal.
            const GifExportSettings page = ToGif(gif);
            return page.bitsPerPixel != gif.bitsPerPixel || page.loopCount != gif.loopCount ||
                   page.hasLoops != gif.hasLoops || FramesDiffer(page.frames, gif.frames);
        }
        case Output::Avi: {
            // Quality, data rate and key frames are left out because the page does not hold them:
            // SetUpCodec writes them straight into the movie.
            const AviExportSettings& avi = m_movie.GetAviSettings();
            return m_values.codec != avi.codec || FramesDiffer(m_values.frames, avi.frames);
        }
        }
        return false;
    }

    // Sets the values and nothing else. Unlike SetUpCodec, it records no undo step and does not
    // mark the movie as modified, so that is up to the caller.
    void ApplyToMovie(CDocObj& movie) const override
    {
        switch (m_output) {
        case Output::Png: movie.SetPngSettings(m_values.frames); break;
        case Output::Gif: movie.SetGifSettings(ToGif(movie.GetGifSettings())); break;
        case Output::Avi: {
            // Starting from the movie's own settings keeps the quality, data rate and key frame
            // rate that the codec set-up stored there.
            AviExportSettings avi = movie.GetAviSettings();
            avi.frames = m_values.frames;
            avi.codec = m_values.codec;
            // The name is derived from the code each time, so the two cannot drift apart.
            avi.codecName = GetCompressorName(m_values.codec);
            movie.SetAviSettings(avi);
            break;
        }
        }
    }

private:
    static const ResString& TitleOf(Output output)
    {
        return output == Output::Avi   ? IDS_AVI_PAGE_TITLE
               : output == Output::Gif ? IDS_GIF_PAGE_TITLE
                                       : IDS_PNG_PAGE_TITLE;
    }

    static UserSwitches SwitchesOf(Output output)
    {
        switch (output) {
        case Output::Avi: return {kOptionAviAllowChangeFps, kOptionAviExportAlpha};
        case Output::Gif: return {kOptionGifAllowChangeFps, kOptionGifExportAlpha};
        // Leaves the switch for the return below, which gives the function a result on every path.
        case Output::Png: break;
        }
        return {kOptionPngAllowChangeFps, kOptionPngExportAlpha};
    }

    void Read()
    {
        switch (m_output) {
        case Output::Png: m_values.frames = m_movie.GetPngSettings(); break;
        case Output::Gif: {
            // The list of colours counts from zero and the bits from one: 4 bits become position
            // 3, which reads "16". Clamping first keeps a stored 0 from becoming position -1.
            const GifExportSettings& gif = m_movie.GetGifSettings();
            m_values.frames = gif.frames;
            m_values.colorIndex = std::clamp(gif.bitsPerPixel, 1, GifExportSettings::kMaxBitsPerPixel) - 1;
            // Once is stored as (1, off), for ever as (0, on) and n times as (n, on).
            m_values.loopForever = gif.loopCount == 0 && gif.hasLoops;
            // With (5, on) the field shows 5. With (0, on) the clamp raises the count to 1, so the
            // field holds a valid number should the user switch from looping for ever.
            m_values.loopCount = std::clamp(gif.hasLoops ? gif.loopCount : 1, 1, GifExportSettings::kMaxLoops);
            break;
        }
        case Output::Avi:
            m_values.frames = m_movie.GetAviSettings().frames;
            m_values.codec = m_movie.GetAviSettings().codec;
            break;
        }
        // Applied to all three outputs after the switch, so that the page opens with the sides
        // that would really be written.
        m_values.frames = AsShown(m_values.frames, m_movieSize);
        // With the lock on, the width leads and the stored height is worked out anew. For a movie
        // of 550 by 400, a stored 275 by 300 is shown as 275 by 200.
        if (!m_values.frames.useMovieSize && m_values.frames.lockAspect)
            m_values.frames.height = HeightFor(m_values.frames.width);
    }

    // The reverse of Read. For ever gives (0, on), a count of 1 gives (1, off) and a count of 5
    // gives (5, on). The settings come in by value, so fields that the page does not know are
    // handed on as they were.
    GifExportSettings ToGif(GifExportSettings gif) const
    {
        gif.frames = m_values.frames;
        gif.bitsPerPixel = m_values.colorIndex + 1;
        gif.loopCount = m_values.loopForever ? 0 : m_values.loopCount;
        gif.hasLoops = m_values.loopForever || m_values.loopCount > 1;
        return gif;
    }

    int HeightFor(int width) const
    {
        // For a movie of 550 by 400, a width of 320 gives 232.7 and so 233. The result is at least
        // 1, and a movie without width gets a square.
        return m_movieSize.x > 0 ? std::max(1, static_cast<int>(width / m_movieSize.x * m_movieSize.y + 0.5)) : width;
    }

    int WidthFor(int height) const
    {
        // The mirror of HeightFor. Rounding means that the two do not always undo each other: in a
        // movie of 550 by 400, width 321 gives height 233, but height 233 gives width 320.
        return m_movieSize.y > 0 ? std::max(1, static_cast<int>(height / m_movieSize.y * m_movieSize.x + 0.5)) : height;
    }

    void AddSizeRows()
    {
        const bool isAvi = m_output == Output::Avi;
        // These sides and switches lie inside the nested frames, out of reach of a plain member
        // pointer. Returning a reference lets the form read and write them through one function.
        const auto width = [](RenderValues & v) -> auto&
        {
            return v.frames.width;
        };
        const auto height = [](RenderValues & v) -> auto&
        {
            return v.frames.height;
        };
        const auto useMovieSize = [](RenderValues & v) -> auto&
        {
            return v.frames.useMovieSize;
        };
        const auto lockAspect = [](RenderValues & v) -> auto&
        {
            return v.frames.lockAspect;
        };
        // Shared by both sides and the aspect lock, which have no effect while the movie's size is
        // used.
        const auto ownSize = [](const RenderValues& v) { return !v.frames.useMovieSize; };
        auto widthRow =
            m_form.Add(IDS_RENDER_WIDTH, width).Range(1, kMaxSide).Unit(IDS_RENDER_PIXELS).EnabledIf(ownSize);
        // With the lock on, the side edited last leads and the other follows. The new value is
        // written to the form's values directly.
        widthRow.Name("width").OnChange([this](RenderValues& v) {
            if (v.frames.lockAspect)
                v.frames.height = HeightFor(v.frames.width);
        });
        auto heightRow =
            m_form.Add(IDS_RENDER_HEIGHT, height).Range(1, kMaxSide).Unit(IDS_RENDER_PIXELS).EnabledIf(ownSize);
        heightRow.Name("height").OnChange([this](RenderValues& v) {
            if (v.frames.lockAspect)
                v.frames.width = WidthFor(v.frames.height);
        });
        // Ticking replaces both sides with those of the movie. Unticking leaves these numbers
        // standing, so they become the starting point for a size of one's own.
        auto use = m_form.AddCheck(IDS_RENDER_USE_MOVIE_SIZE, useMovieSize).OnChange([this](RenderValues& v) {
            v.frames = AsShown(v.frames, m_movieSize);
        });
        // Ticking the lock keeps the width and adapts the height, the same preference for the
        // width as in Read. Unticking changes neither.
        auto lock =
            m_form.AddCheck(IDS_RENDER_LOCK_ASPECT, lockAspect).EnabledIf(ownSize).OnChange([this](RenderValues& v) {
                if (v.frames.lockAspect)
                    v.frames.height = HeightFor(v.frames.width);
            });
        auto extra = m_form
                         .Add(
                             IDS_RENDER_EXTRA_FRAMES, [](RenderValues & v) -> auto& { return v.frames.extraFrames; })
                         .Range(0, kMaxExtraFrames)
                         .Unit(IDS_RENDER_FRAMES);
        // The rows are the same for all outputs, but several of these tips speak of AVI, so the
        // GIF and PNG pages go without them.
        if (isAvi) {
            widthRow.Tip(IDS_TIP_AVI_WIDTH);
            heightRow.Tip(IDS_TIP_AVI_HEIGHT);
            use.Tip(IDS_TIP_AVI_USE_MOVIE_SIZE);
            lock.Tip(IDS_TIP_AVI_LOCK_ASPECT);
            extra.Tip(IDS_TIP_AVI_EXTRA_FRAMES);
        }
    }

    void AddAviRows()
    {
        // The name is worked out from the code in the form's values, so it follows when SetUpCodec
        // changes that code.
        m_form.AddInfo(IDS_AVI_CODEC, [](const RenderValues& v) { return GetCompressorName(v.codec); })
            .Tip(IDS_TIP_AVI_CODEC)
            .Name("codec");
        m_form.Beside();
        m_form.AddButton(IDS_AVI_SETUP_CODEC, [this] { SetUpCodec(); }).Tip(IDS_TIP_AVI_SETUP_CODEC);
        // The producer records the sound that the movie plays; that is the one source there is.
        m_form.AddChoice(IDS_AVI_CAPTURE, &RenderValues::captureDevice, ByPosition({IDS_CAPTURE_MOVIE_SOUND()}));
        m_form.Store(&RenderValues::captureDevice, kOptionAviSoundCaptureDevice);
    }

    // The codec goes into the movie at once, with a step of its own, whatever becomes of the sheet.
    void SetUpCodec()
    {
        // The codec and the frame size are taken as the page shows them, applied or not. The page
        // has no fields for quality and rates, so those come from the movie.
        const RenderValues shown = m_form.Values();
        const AviExportSettings& stored = m_movie.GetAviSettings();
        const CodecChoice current{shown.codec, stored.quality, stored.dataRate, stored.keyFrameRate};
        const QSize frame = AviFrameSize(shown.frames, m_movieSize);
        const std::optional<CodecChoice> chosen = ChooseCompressor(current, frame);
        if (!chosen)
            return;
        // A codec that cannot take these frames would only fail the export.
        if (!CompressorAccepts(chosen->codec, CreateFrameHeader(frame.width(), frame.height(), kDepthCode24))) {
            // The refusal leaves both the movie and the page with the codec they had.
            ShowWarning(IDS_CODEC_INCOMPATIBLE);
            return;
        }
        // Compared with what the movie stores, not with what the page showed, so accepting the
        // same settings adds no undo step and does not mark the movie as modified.
        if (!(*chosen == CodecChoice{stored.codec, stored.quality, stored.dataRate, stored.keyFrameRate})) {
            const CDocUpdateBatch batch(m_movie.GetDocument());
            // Recorded before the settings change, so that undoing leads back to the earlier
            // codec.
            m_movie.RecordDocumentUndo(IDS_UNDO_AVI_CODEC);
            // A copy of the movie's settings, not of the page's: frame sizes edited on the page
            // but not yet applied stay out of this step.
            AviExportSettings avi = stored;
            avi.codec = chosen->codec;
            avi.codecName = GetCompressorName(chosen->codec);
            avi.quality = chosen->quality;
            avi.dataRate = chosen->dataRate;
            avi.keyFrameRate = chosen->keyFrameRate;
            m_movie.SetAviSettings(avi);
            m_movie.SetModified();
        }
        // Done even when the movie needed no change, because the page may have shown another
        // codec. Without it, ApplyToMovie would later write the page's old codec over the one just
        // chosen.
        const quint32 codec = chosen->codec;
        m_form.Change([codec](RenderValues& v) { v.codec = codec; });
    }

    void AddGifRows()
    {
        // Position n stands for n + 1 bits per pixel, so the order matters: the first entry, "2",
        // is 1 bit and the last, "256", is 8 bits.
        m_form.AddChoice(IDS_GIF_COLORS, &RenderValues::colorIndex,
                         ByPosition({"2", "4", "8", "16", "32", "64", "128", "256"}));
        // Both buttons write the same switch, one as true and the other as false, so exactly one
        // of them matches its value.
        m_form.AddRadio(IDS_GIF_LOOP_FOREVER, &RenderValues::loopForever, true);
        m_form.AddRadio(IDS_GIF_LOOP_TIMES, &RenderValues::loopForever, false);
        m_form.Beside();
        // The count has no label of its own, as it belongs to the second button, and it can be
        // edited only while that button is chosen.
        m_form.Add({}, &RenderValues::loopCount)
            .Require(1, GifExportSettings::kMaxLoops)
            .Unit(IDS_GIF_TIMES)
            .Name("loopCount")
            .EnabledIf([](const RenderValues& v) { return !v.loopForever; });
    }

    // Held by reference, so the movie must outlive the page.
    CDocObj& m_movie;
    const Output m_output;
    // Taken once when the page is built; the proportions and the movie size shown rest on this
    // value for as long as the page exists.
    const CDoublePoint m_movieSize;
    RenderValues m_values;
    // Declared after m_values, so it is destroyed first and does not outlive the values it was
    // given to edit.
    Form<RenderValues> m_form{this};
};

// The pages of the three outputs that the producer renders.
class ExportVideoSettingsDlg : public RenderedExportPage {
public:
    explicit ExportVideoSettingsDlg(CDocObj& movie) : RenderedExportPage(movie, Output::Avi) {}
};

class ExportGIFAnimationDialog : public RenderedExportPage {
public:
    explicit ExportGIFAnimationDialog(CDocObj& movie) : RenderedExportPage(movie, Output::Gif) {}
};

class ExportPNGDialog : public RenderedExportPage {
public:
    explicit ExportPNGDialog(CDocObj& movie) : RenderedExportPage(movie, Output::Png) {}
};

} // namespace

// Creates a new page at each call and keeps no pointer to it, so the caller takes it over. The
// same goes for the two functions below.
ExportSettingsPage* NewAviExportPage(CDocObj& movie)
{
    return new ExportVideoSettingsDlg(movie);
}

ExportSettingsPage* NewGifExportPage(CDocObj& movie)
{
    return new ExportGIFAnimationDialog(movie);
}

ExportSettingsPage* NewPngExportPage(CDocObj& movie)
{
    return new ExportPNGDialog(movie);
}

} // namespace zanvo
