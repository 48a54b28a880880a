/*
 * Builds a tree of colours in which each level splits on one bit of red, green, blue and alpha,
 * highest bit first, while the leaves keep pixel counts and channel sums. AddColour walks down
 * from the root, creating nodes as it goes, and folds nodes into leaves while there are more
 * leaves than allowed. GetPalette then averages and numbers the leaves, and FindIndex follows the
 * same path to read that number, so it must come after GetPalette.
 */
#include "codecs/Hextree.h"

namespace zanvo {

CHextree::CHextree(int maxColours, int depth)
    : m_maxColours(std::max(1, maxColours)), m_depth(depth < 0 || depth > kMaxDepth - 1 ? kMaxDepth : depth)
{
}

CHextree::~CHextree() = default;

int CHextree::ChildIndex(int red, int green, int blue, int alpha, int level)
{
    // Level 0 tests bit 128, level 7 bit 1. At level 0, red 200, green 100, blue 0 and alpha 255
    // give 8 + 1 = child 9.
    const int mask = 128 >> level;
    return ((red & mask) ? 8 : 0) | ((green & mask) ? 4 : 0) | ((blue & mask) ? 2 : 0) | ((alpha & mask) ? 1 : 0);
}

bool CHextree::AddColour(int red, int green, int blue, int alpha)
{
    red &= 0xFF;
    green &= 0xFF;
    blue &= 0xFF;
    alpha &= 0xFF;
    std::unique_ptr<Node>* slot = &m_root;
    for (int level = 0;; ++level) {
        if (!*slot) {
            *slot = std::make_unique<Node>();
            Node& node = **slot;
            if (level == m_depth) {
                node.isLeaf = true;
                ++m_leafCount;
            } else {
                // New inner nodes go to the front of their level's list, which is why Fold meets
                // the newest first.
                node.nextReducible = m_reducible[level];
                m_reducible[level] = &node;
            }
        }
        Node& node = **slot;
        if (node.isLeaf) {
            ++node.pixelCount;
            node.redSum += std::uint32_t(red);
            node.greenSum += std::uint32_t(green);
            node.blueSum += std::uint32_t(blue);
            node.alphaSum += std::uint32_t(alpha);
            break;
        }
        slot = &node.children[ChildIndex(red, green, blue, alpha, level)];
    }
    const bool fitted = m_leafCount <= m_maxColours;
    // One fold may not be enough: a node with a single child becomes a leaf without lowering the
    // count.
    while (m_leafCount > m_maxColours && Fold()) {
    }
    return fitted;
}

// The deepest level that holds a node with children gives up its newest one; level 0 is taken without a test.
bool CHextree::Fold()
{
    int level = m_depth - 1;
    while (level > 0 && !m_reducible[level])
        --level;
    if (level < 0 || !m_reducible[level])
        return false;
    // All deeper lists are empty here, so the children of this node are leaves and their sums are
    // complete.
    Node& node = *m_reducible[level];
    m_reducible[level] = node.nextReducible;
    node.nextReducible = nullptr;
    int folded = 0;
    for (std::unique_ptr<Node>& child : node.children) {
        if (!child)
            continue;
        node.pixelCount += child->pixelCount;
        node.redSum += child->redSum;
        node.greenSum += child->greenSum;
        node.blueSum += child->blueSum;
        node.alphaSum += child->alphaSum;
        child.reset();
        ++folded;
    }
    node.isLeaf = true;
    // Three children folded into one leaf change the count by 1 - 3 = -2.
    m_leafCount += 1 - folded;
    return true;
}

std::vector<std::uint32_t> CHextree::GetPalette()
{
    std::vector<std::uint32_t> palette;
    palette.reserve(std::size_t(m_leafCount));
    if (m_root)
        Number(*m_root, palette);
    return palette;
}

void CHextree::Number(Node& node, std::vector<std::uint32_t>& palette)
{
    if (node.isLeaf) {
        const std::uint32_t count = std::max<std::uint32_t>(node.pixelCount, 1);
        node.paletteIndex = int(palette.size());
        palette.push_back((node.alphaSum / count) << 24 | (node.redSum / count) << 16 | (node.greenSum / count) << 8 |
                          node.blueSum / count);
        return;
    }
    for (std::unique_ptr<Node>& child : node.children) {
        if (child)
            Number(*child, palette);
    }
}

int CHextree::FindIndex(int red, int green, int blue, int alpha) const
{
    const Node* node = m_root.get();
    for (int level = 0; node; ++level) {
        if (node->isLeaf)
            return node->paletteIndex;
        node = node->children[ChildIndex(red & 0xFF, green & 0xFF, blue & 0xFF, alpha & 0xFF, level)].get();
    }
    return 0;
}

} // namespace zanvo
