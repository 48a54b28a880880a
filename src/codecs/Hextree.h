#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zanvo {

// Reduces the colours of a picture to a palette: an octree over red, green, blue and alpha at once, so that a node
// has sixteen children. Add every colour, then take the palette once, then find each colour's index.
class CHextree {
public:
    static constexpr int kMaxDepth = 8;

    // A depth outside 0..7 becomes 8; maxColours must be at least 1.
    CHextree(int maxColours, int depth);
    CHextree(const CHextree&) = delete;
    CHextree& operator=(const CHextree&) = delete;
    ~CHextree();

    // True when no folding was needed.
    bool AddColour(int red, int green, int blue, int alpha);
    int GetColourCount() const { return m_leafCount; }
    // GetColourCount entries of 0xAARRGGBB; numbers the leaves.
    std::vector<std::uint32_t> GetPalette();
    // 0 when the colour leads nowhere.
    int FindIndex(int red, int green, int blue, int alpha) const;

private:
    struct Node {
        bool isLeaf = false;
        std::uint32_t pixelCount = 0;
        std::uint32_t redSum = 0, greenSum = 0, blueSum = 0, alphaSum = 0;
        int paletteIndex = 0;
        std::unique_ptr<Node> children[16];
        Node* nextReducible = nullptr;
    };

    static int ChildIndex(int red, int green, int blue, int alpha, int level);
    bool Fold();
    void Number(Node& node, std::vector<std::uint32_t>& palette);

    std::unique_ptr<Node> m_root;
    int m_leafCount = 0;
    Node* m_reducible[kMaxDepth + 1] = {};
    int m_maxColours;
    int m_depth;
};

} // namespace zanvo
