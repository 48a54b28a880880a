/*
 * Checks that a movie appended to a program file is found through the trailer at the file's end,
 * and that ReadAppendedMovie gives nothing for other files.
 */
#include "projector/ProjectorMovie.h"

#include "support/TestSupport.h"
#include "swf/TagCode.h"

#include <QtEndian>

namespace zanvo {
namespace {

// The mark comes first and the movie's size at byte 4, both little-endian.
QByteArray Trailer(std::uint32_t mark, std::uint32_t size)
{
    QByteArray trailer(kProjectorTrailerSize, 0);
    qToLittleEndian(mark, trailer.data());
    qToLittleEndian(size, trailer.data() + 4);
    return trailer;
}

TEST(ProjectorMovie, FindsTheMovieBehindTheProgramAndNothingElse)
{
    // Split in two because "\x7FELF" would take the E as another hex digit.
    const QByteArray program = "\x7F"
                               "ELF program";
    const QByteArray movie("FWS\x06\x10\x00\x00\x00 frames", 15);
    EXPECT_EQ(ReadAppendedMovie(MakeTestFile("projector", program + movie + Trailer(kProjectorMark, movie.size()))),
              movie);

    // The size is counted back from the trailer: one byte less makes the data begin at "WS"
    // instead of "FWS".
    const std::pair<const char*, QByteArray> refused[] = {
        {"plain program", program},
        {"short file", "ab"},
        {"wrong mark", program + movie + Trailer(0x12345678, movie.size())},
        {"size beyond the file", program + movie + Trailer(kProjectorMark, 1000)},
        {"no movie at the start", program + movie + Trailer(kProjectorMark, movie.size() - 1)},
    };
    for (const auto& [name, bytes] : refused)
        EXPECT_EQ(ReadAppendedMovie(MakeTestFile(name, bytes)), std::nullopt) << name;
    EXPECT_EQ(ReadAppendedMovie(TestPath("missing")), std::nullopt);
}

} // namespace
} // namespace zanvo
