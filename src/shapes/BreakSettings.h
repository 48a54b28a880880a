#pragma once

namespace zanvo {

enum class BreakMethod { Grid, TriangleMesh, RandomTriangles, RandomPolygons };

// How a shape is broken into pieces.
struct BreakSettings {
    static constexpr int kRandomOrder = 16;
    static constexpr int kMaxCells = 10000;

    BreakMethod method = BreakMethod::Grid;
    // For the random methods, the number of pieces and the seed.
    int columns = 5;
    int rows = 5;
    bool trianglesOnly = false;
    // Twips by which each piece grows, which hides the seams.
    int expand = 0;
    // One of sixteen sweeps across the shape, or kRandomOrder.
    int order = 0;
    int orderSeed = 0;
};

} // namespace zanvo
