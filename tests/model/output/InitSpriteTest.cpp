#include "model/output/OutputSupport.h"
#include "swf/TestMovie.h"

#include <gtest/gtest.h>

namespace zanvo {
namespace {

// The stage picture keeps its sprites in the stream that init sprites go to.
TEST(InitSprite, GoesInFrontOfTheSpriteThatIsOpenOnTheStage)
{
    TestMovie movie;
    movie.writeFrames = [](CSwf& swf) {
        swf.BeginNestedDefinition();
        const CharacterId outer = swf.NextCharacterId();
        swf.BeginDefineSprite(outer, 1);
        WriteInitSprite(swf, "_init", [&] { swf.ActionStop(); });
        swf.EndDefineSprite(true);
        swf.EndNestedDefinition();
        swf.WriteShowFrame();
    };
    const QByteArray bytes = CSwf(movie, {}, false).GetMovieBytes().sliced(TestMovie::kHeaderSize);
    EXPECT_EQ(DescribeTags(bytes), "39:2[43 1 0] 59:2 39:1[1 0] 1 0");
}

} // namespace
} // namespace zanvo
