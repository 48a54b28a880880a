#pragma once

#include "model/output/MovieBuilds.h"
#include "model/symbol/StageFixture.h"
#include "platform/Options.h"
#include "player/control/ControlPlayer.h"
#include "swf/actions/TraceChannel.h"
#include "swf/writer/PlaceFlags.h"
#include "swf/writer/TagView.h"

namespace zanvo {

constexpr QRgb kShownRed = 0xFFFF0000;
constexpr QRgb kShownBlue = 0xFF0000FF;
constexpr QRgb kShownWhite = 0xFFFFFFFF;

// A square of 20 pixels around the origin, at a position in pixels and on top of its parent.
inline CGraphicObj* AddSquare(CZanvoObj& parent, const CDoublePoint& pixels, QRgb color = kShownRed)
{
    auto square = std::make_unique<CGraphicObj>(&parent);
    CShapeWithStyle& layer = square->GetShapeCore().AddShape();
    layer.AddRectangle({-200, -200, 200, 200}, {.fill1 = layer.Fills().AddSolidFill(CColor::FromArgb(color))});
    square->SetPosition(pixels.Scaled(kTwipsPerPixel));
    return parent.InsertChildFirst(std::move(square));
}

// The tags that follow a movie's header.
inline QByteArrayView TagsOf(const QByteArray& movie)
{
    const int rectBits = 5 + 4 * (static_cast<quint8>(movie[kSwfSignatureSize]) >> 3);
    return QByteArrayView(movie).sliced(kSwfSignatureSize + (rectBits + 7) / 8 + 4);
}

inline int CountTags(const QByteArray& movie, TagCode code)
{
    int count = 0;
    ForEachTag(TagsOf(movie), [&](const TagView& tag) { count += tag.code == code; });
    return count;
}

// The placements of the main timeline, joined by '|' at each frame: "+" places, "m" moves, "c" changes something else
// and "-" removes.
inline QString DescribeFrames(const QByteArray& movie)
{
    QString text;
    ForEachTag(TagsOf(movie), [&](const TagView& tag) {
        if (tag.code == TagCode::ShowFrame)
            text += u'|';
        else if (tag.code == TagCode::RemoveObject2)
            text += u'-';
        else if (tag.code == TagCode::PlaceObject2)
            text += tag.body[0] & kPlaceHasCharacter ? u'+' : tag.body[0] & kPlaceHasMatrix ? u'm' : u'c';
    });
    return text;
}

// Exports a small white movie as it would go into a file, and plays it.
class ExportFixture : public DocumentFixture {
protected:
    class Host : public PlayerHost {
    public:
        int32_t Clock() override { return now; }
        int32_t now = 0;
    };

    ExportFixture()
    {
        Movie().SetMovieSize(200, 100);
        Configure([](SwfExportSettings& settings) {
            settings.version = 6;
            settings.includeTracing = true;
        });
    }

    void Configure(const std::function<void(SwfExportSettings&)>& change)
    {
        SwfExportSettings settings = Movie().GetSwfSettings();
        change(settings);
        Movie().SetSwfSettings(settings);
    }

    static QString MoviePath() { return TestPath("movie.swf"); }

    // Empty when the export fails.
    QByteArray Export()
    {
        SwfExportOptions options = MakeExportOptions(Movie());
        options.outputPath = MoviePath();
        CSwf swf(Movie(), options);
        return swf.IsMovieReady() ? swf.GetMovieBytes() : QByteArray();
    }

    // Shows the first frame, as the movie's file would play from its folder.
    void Play()
    {
        host.SetMovieAddress(MoviePath());
        ASSERT_TRUE(player.LoadFromMemory(Export()));
    }
    void Step(int frames = 1)
    {
        for (; frames > 0; --frames) {
            host.now += 100;
            player.StepFrame();
        }
    }
    QRgb Pixel(int x, int y) { return player.Render().pixel(x, y); }
    void Click(int x, int y)
    {
        player.MouseMove(x, y, false);
        player.MouseDown(x, y);
        player.MouseUp(x, y);
    }

    // What has been traced since the last call, joined by '|'.
    QString TakeTraces()
    {
        const QByteArray name = kTraceVariable.toLatin1();
        const ScriptValue* value = player.Root().variables.FindVariable(name);
        const QString text = value ? player.DecodeText(value->text) : QString();
        player.Root().variables.Set(name, {"", ValueType::String});
        return text.split(kTraceSeparator, Qt::SkipEmptyParts).join(u'|');
    }

    // On the movie's own background rather than that of the window.
    QImage StagePicture()
    {
        kOptionBackgroundColor.Set(Movie().GetBackgroundColor().GetColorRef());
        const auto picture = GenerateStagePicture(Movie());
        SPlayer stage;
        stage.LoadFromMemory(picture->GetMovieBytes(), picture->ShareLiveObjects());
        return stage.Render();
    }

    Host host;
    ControlPlayer player{host};
};

} // namespace zanvo
