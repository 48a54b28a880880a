#pragma once

#include <QByteArray>

namespace zanvo {

// Hands a generated movie to the preview player, at once or in chunks that imitate a download.
class SWFStreamer {
public:
    static constexpr int kByRate = -1;

    struct Chunk {
        QByteArray bytes;
        bool finished = false; // there was nothing left to hand out
    };

    void SetData(QByteArray bytes);
    void Start() { m_active = true; }
    void Stop() { m_active = false; }
    bool IsActive() const { return m_active; }
    void SetLimited(bool limited) { m_limited = limited; }
    // In units of 128 bytes per chunk.
    void SetRate(float rate) { m_rate = rate; }

    qsizetype GetPosition() const { return m_position; }
    qsizetype GetSize() const { return m_bytes.size(); }
    int GetChunkSize() const;
    Chunk NextChunk(int requested = kByRate);

private:
    QByteArray m_bytes;
    qsizetype m_position = 0;
    bool m_active = false;
    bool m_limited = false;
    float m_rate = 128;
};

} // namespace zanvo
