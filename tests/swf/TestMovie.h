#pragma once

#include "swf/Swf.h"
#include "swf/reader/SwfArchive.h"
#include "swf/writer/TagView.h"

#include <QStringList>

#include <functional>

namespace zanvo {

// A movie of 550 x 400 pixels at 12 frames per second whose frames the test writes.
class TestMovie : public MovieSource {
public:
    MovieInfo info{.width = 550, .height = 400, .frameRate = 12};
    int frameCount = 1;
    QStringList sceneNames;
    std::function<void(CSwf&)> writeFrames = [](CSwf& swf) { swf.WriteShowFrame(); };

    MovieInfo GetMovieInfo() const override { return info; }
    int GetTotalFrameCount() const override { return frameCount; }
    QString GetSceneName(int index) const override { return sceneNames.value(index); }
    void PrepareMovieExport(CSwf&) override {}

    bool WriteSwfMovie(CSwf& swf, const MovieScope&) override
    {
        swf.WriteMovieHeader({0, 0, 550 * 20, 400 * 20}, 12 << 8, frameCount);
        if (!swf.IsPreviewMode())
            swf.SelectStream(StreamKind::Frames);
        swf.RecordFrameStart();
        writeFrames(swf);
        swf.FlushFrame();
        swf.WriteEndTag();
        return true;
    }

    static constexpr int kHeaderSize = 21;
};

// What the generator has written to its current stream.
inline QByteArray Written(CSwf& swf)
{
    swf.FlushBits();
    return swf.GetCurrentOutputBuffer().toByteArray();
}

inline QByteArray WrittenBy(int version, const std::function<void(CSwf&)>& write)
{
    CSwf swf;
    swf.SetVersion(version);
    write(swf);
    return Written(swf);
}

// The tags in order, as "code" or, for definitions, "code:id", with a sprite's tags in brackets.
inline QString DescribeTags(QByteArrayView bytes)
{
    using enum TagCode;
    QStringList tags;
    ForEachTag(bytes, [&](const TagView& tag) {
        QString text = QString::number(static_cast<int>(tag.code));
        if (tag.code == DefineShape || tag.code == DefineSprite || tag.code == DoInitAction)
            text += u':' + QString::number(tag.GetCharacterId());
        if (tag.code == DefineSprite)
            text += u'[' + DescribeTags(tag.BodyFrom(4)) + u']';
        tags.append(text);
    });
    return tags.join(u' ');
}

} // namespace zanvo
