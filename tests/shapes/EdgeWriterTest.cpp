#include "geometry/DoublePointArray.h"
#include "swf/Swf.h"
#include "swf/reader/SwfArchive.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace zanvo {
namespace {

// The edge records that `write` leaves in the generator, one a line: "L dx,dy" for a straight edge (with "H"
// or "V" for the horizontal and vertical forms) and "C cx,cy ax,ay" for a curved one.
QStringList EdgesWrittenBy(const std::function<void(CSwf&)>& write)
{
    CSwf swf;
    write(swf);
    swf.FlushBits();
    const QByteArray bytes = swf.GetCurrentOutputBuffer().toByteArray();
    CSwfArchive archive(bytes);
    QStringList edges;
    const qint64 totalBits = bytes.size() * 8;
    qint64 used = 0;
    const auto u = [&](int count) {
        std::uint32_t value = 0;
        EXPECT_TRUE(archive.ReadUBits(value, count));
        used += count;
        return static_cast<int>(value);
    };
    const auto s = [&](int count) {
        std::int32_t value = 0;
        EXPECT_TRUE(archive.ReadSBits(value, count));
        used += count;
        return value;
    };
    // The padding of the last byte is zero, and an edge record starts with a one.
    while (totalBits - used >= 6) {
        if (u(1) == 0)
            break;
        const bool straight = u(1);
        const int bits = u(4) + 2;
        if (!straight) {
            const int cx = s(bits), cy = s(bits), ax = s(bits), ay = s(bits);
            edges << QString("C %1,%2 %3,%4").arg(cx).arg(cy).arg(ax).arg(ay);
        } else if (u(1)) {
            const int dx = s(bits), dy = s(bits);
            edges << QString("L %1,%2").arg(dx).arg(dy);
        } else if (u(1)) {
            edges << QString("V %1").arg(s(bits));
        } else {
            edges << QString("H %1").arg(s(bits));
        }
    }
    return edges;
}

using Curve = std::array<CDoublePoint, 4>;

QStringList CubicEdges(const Curve& p, int depth = 1)
{
    return EdgesWrittenBy([&](CSwf& swf) { swf.WriteCubicCurve(p[0], p[1], p[2], p[3], 1, depth); });
}

TEST(EdgeWriter, StraightEdgesSplitWhereADeltaDoesNotFit)
{
    const struct {
        int dx, dy;
        QStringList edges;
    } cases[] = {
        {0, 0, {}},
        {0, 70000, {"V 65535", "V 4465"}},
        {-70000, 0, {"H -65536", "H -4464"}},
        {131070, 10, {"L 65535,5", "L 65535,5"}},
        {65535, -65536, {"L 65535,-65536"}},
        // The share of the other axis may be 65536 itself, which the field cannot hold either.
        {-70000, 70000, {"L -65536,65535", "L -4464,4465"}},
        {3, -2, {"L 3,-2"}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(EdgesWrittenBy([&](CSwf& swf) { swf.WriteStraightEdge(test.dx, test.dy); }), test.edges)
            << test.dx << "," << test.dy;
    }
}

TEST(EdgeWriter, TheNumberOfBitsFollowsTheWidestDelta)
{
    CSwf swf;
    swf.WriteStraightEdge(1, 0);
    swf.FlushBits();
    // Type 1, straight 1, bits 0 (two-bit deltas), horizontal, then 01.
    EXPECT_EQ(swf.GetCurrentOutputBuffer().toByteArray(), QByteArray::fromHex("C040"));

    CSwf move;
    move.WriteMoveTo(-1, 300);
    move.FlushBits();
    // Ten bits a value: 01010, then 1111111111 and 0100101100.
    EXPECT_EQ(move.GetCurrentOutputBuffer().toByteArray(), QByteArray::fromHex("57FE9600"));
}

TEST(EdgeWriter, QuadraticsOnTheirChordAreStraightAndLongOnesAreHalved)
{
    const auto quadratic = [](CDoublePoint start, CDoublePoint control, CDoublePoint anchor) {
        return EdgesWrittenBy([&](CSwf& swf) { swf.WriteCurvedEdge(start, control, anchor); });
    };
    EXPECT_EQ(quadratic({0, 0}, {50, 1}, {100, 0}), QStringList{"H 100"});
    EXPECT_EQ(quadratic({0, 0}, {0, 0}, {100, 40}), QStringList{"L 100,40"});
    // A control point beyond an end is not flat, even on the line through both.
    EXPECT_EQ(quadratic({0, 0}, {300, 0}, {100, 0}), QStringList{"C 300,0 -200,0"});
    EXPECT_EQ(quadratic({0.4, 0}, {50.2, 50}, {100, 0}), QStringList{"C 50,50 50,-50"});
    EXPECT_EQ(quadratic({0, 0}, {70000, 70000}, {140000, 0}),
              (QStringList{"C 35000,35000 35000,0", "C 35000,0 35000,-35000"}));
}

TEST(EdgeWriter, CubicsBecomeStraightEdgesOrQuadratics)
{
    EXPECT_EQ(CubicEdges({{{0, 0}, {30, 0}, {60, 0}, {100, 0}}}), QStringList{"H 100"});
    EXPECT_EQ(CubicEdges({{{0, 0}, {0, 0}, {100, 0}, {100, 0}}}), QStringList{"H 100"});
    // Out and back again: to three quarters of the way to the control point and home.
    EXPECT_EQ(CubicEdges({{{0, 0}, {100, 0}, {100, 0}, {0, 0}}}), (QStringList{"H 75", "H -75"}));
    // A raised quadratic is that quadratic again, through the meeting point of its end tangents.
    EXPECT_EQ(CubicEdges({{{0, 0}, {100, 300}, {200, 300}, {300, 0}}}), (QStringList{"C 150,450 150,-450"}));
    // Past the third level the control point is the mean of the cubic's.
    EXPECT_EQ(CubicEdges(Curve{{{0, 0}, {10, 400}, {290, 400}, {300, 0}}}, 4), (QStringList{"C 150,600 150,-600"}));
}

TEST(EdgeWriter, AnSShapedCubicIsSplitInTheMiddleFirst)
{
    const Curve s{{{0, 0}, {0, 400}, {400, -400}, {400, 0}}};
    const CDoublePointArray cubic{s[0], s[1], s[2], s[3]};
    const QPoint middle = cubic.PointAt(0.5).ToPoint();
    // One level before the last, each half is a single quadratic.
    const QStringList edges = CubicEdges(s, 3);
    ASSERT_EQ(edges.size(), 2);
    const QStringList first = edges[0].split(QRegularExpression("[ ,]"));
    ASSERT_EQ(first.size(), 5);
    EXPECT_EQ(QPoint(first[1].toInt() + first[3].toInt(), first[2].toInt() + first[4].toInt()), middle);

    // From the top the halves are refined further, and the edges still end where the curve does.
    QPoint end;
    for (const QString& edge : CubicEdges(s)) {
        const QStringList parts = edge.split(QRegularExpression("[ ,]"));
        for (int i = 1; i + 1 < parts.size(); i += 2)
            end += QPoint(parts[i].toInt(), parts[i + 1].toInt());
    }
    EXPECT_EQ(end, QPoint(400, 0));
}

TEST(EdgeWriter, NothingIsWrittenWhileOutputIsDisabled)
{
    EXPECT_TRUE(EdgesWrittenBy([](CSwf& swf) {
                    swf.SetOutputEnabled(false);
                    swf.WriteMoveTo(5, 5);
                    swf.WriteStraightEdge(100, 7);
                    swf.WriteCurvedEdge({0, 0}, {50, 50}, {100, 0});
                    swf.WriteCubicCurve({0, 0}, {0, 400}, {400, -400}, {400, 0}, 1);
                }).isEmpty());
}

} // namespace
} // namespace zanvo
