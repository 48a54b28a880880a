#include "model/undo/SnapshotPieces.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zanvo {

namespace {

// About 8 KB a piece: small enough that an edit leaves most of a movie's pieces alone, large enough that the table
// of a movie of 10 MB stays short.
constexpr qsizetype kMinPiece = 2 * 1024;
constexpr qsizetype kMaxPiece = 64 * 1024;
// The high bits of the rolling value depend on the last 64 bytes; 13 of them give one cut in 8 KB.
constexpr uint64_t kCutMask = ~uint64_t(0) << 51;
constexpr qsizetype kFirstSweep = 4096;

constexpr std::array<uint64_t, 256> MakeGear()
{
    std::array<uint64_t, 256> gear{};
    uint64_t state = 0x5A4E564F534E4150;
    for (uint64_t& value : gear) {
        state += 0x9E3779B97F4A7C15;
        uint64_t mixed = state;
        mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9;
        mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EB;
        value = mixed ^ (mixed >> 31);
    }
    return gear;
}

// A plain array, so that the loop below stays quick in a build without optimisation.
constexpr auto kGearTable = MakeGear();
constexpr const uint64_t* kGear = kGearTable.data();

// Where the piece that starts at `start` ends.
qsizetype PieceEnd(const uint8_t* data, qsizetype start, qsizetype size)
{
    const qsizetype last = std::min(size, start + kMaxPiece);
    uint64_t rolling = 0;
    for (qsizetype at = start + kMinPiece; at < last; ++at) {
        rolling = (rolling << 1) + kGear[data[at]];
        if ((rolling & kCutMask) == 0)
            return at + 1;
    }
    return last;
}

} // namespace

QByteArray PiecedBytes::Joined() const
{
    QByteArray bytes;
    bytes.reserve(m_size);
    for (const auto& piece : m_pieces)
        bytes.append(*piece);
    return bytes;
}

bool PiecedBytes::operator==(const PiecedBytes& other) const
{
    return m_size == other.m_size && std::ranges::equal(m_pieces, other.m_pieces, [](const auto& a, const auto& b) {
               return a == b || *a == *b;
           });
}

PiecedBytes SnapshotPieces::Cut(QByteArrayView bytes)
{
    PiecedBytes pieced;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype end = PieceEnd(data, start, bytes.size());
        pieced.m_pieces.push_back(Share(bytes.sliced(start, end - start)));
        start = end;
    }
    pieced.m_size = bytes.size();
    if (m_pieces.size() > m_sweepAt) {
        m_pieces.removeIf([](const auto& entry) { return entry.value().expired(); });
        m_sweepAt = std::max(kFirstSweep, 2 * m_pieces.size());
    }
    return pieced;
}

std::shared_ptr<const QByteArray> SnapshotPieces::Share(QByteArrayView piece)
{
    const size_t hash = qHash(piece);
    for (auto entry = m_pieces.constFind(hash); entry != m_pieces.cend() && entry.key() == hash; ++entry) {
        if (auto held = entry.value().lock(); held && QByteArrayView(*held) == piece)
            return held;
    }
    auto made = std::make_shared<const QByteArray>(piece.toByteArray());
    m_pieces.insert(hash, made);
    return made;
}

qsizetype SnapshotPieces::GetHeldBytes() const
{
    qsizetype held = 0;
    for (const auto& piece : m_pieces) {
        if (const auto alive = piece.lock())
            held += alive->size();
    }
    return held;
}

} // namespace zanvo
