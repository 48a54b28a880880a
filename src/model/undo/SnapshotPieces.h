#pragma once

#include <QByteArray>
#include <QMultiHash>

#include <memory>
#include <vector>

namespace zanvo {

// The bytes of one undo state, kept as pieces that other states may share.
class PiecedBytes {
public:
    qsizetype Size() const { return m_size; }
    QByteArray Joined() const;
    bool operator==(const PiecedBytes& other) const;

private:
    friend class SnapshotPieces;

    std::vector<std::shared_ptr<const QByteArray>> m_pieces;
    qsizetype m_size = 0;
};

// Cuts snapshots into pieces where their content says so rather than at fixed offsets, so that an edit, even one
// that inserts or removes bytes, changes only the pieces about it. A piece equal to one that a kept state already
// holds is shared, so the states of a large movie cost about what their steps changed.
class SnapshotPieces {
public:
    PiecedBytes Cut(QByteArrayView bytes);
    // The bytes of the distinct pieces that some state still holds.
    qsizetype GetHeldBytes() const;

private:
    std::shared_ptr<const QByteArray> Share(QByteArrayView piece);

    QMultiHash<size_t, std::weak_ptr<const QByteArray>> m_pieces;
    qsizetype m_sweepAt = 0;
};

} // namespace zanvo
