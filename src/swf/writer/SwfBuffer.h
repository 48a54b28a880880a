#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <vector>

namespace zanvo {

// The generator's output streams, which FinishMovie joins into one file.
enum class StreamKind {
    Movie = 0,              // the header and what is preloaded; in the end the whole file
    Body = 1,               // the scenes flushed so far
    SceneDefinitions = 2,   // definitions that precede the current scene
    Frames = 3,             // the frames of the current scene
    NestedDependencies = 5, // what the definition in progress needs
    Nested = 6,             // definitions in progress
    Actions = 7,            // the open action block
    PerFrame = 8,           // definitions to insert before one frame of the main timeline
};

struct StreamId {
    StreamKind kind = StreamKind::Movie;
    int index = 0; // the frame, for StreamKind::PerFrame

    bool operator==(const StreamId&) const = default;
};

// Only definitions of the same kind are compared in the search for duplicates.
enum class DefinitionKind { Init, Sound, External, Button, Text, Sprite, Bitmap, Shape, Font, TextRecord, Media };

// One output stream. It allocates on first use, and every byte not yet written is zero.
class CSwfBuffer {
public:
    struct Definition {
        DefinitionKind kind;
        int position; // of the tag header
    };

    CSwfBuffer() = default;
    CSwfBuffer(CSwfBuffer&&) = default;
    CSwfBuffer& operator=(CSwfBuffer&&) = default;

    int GetPosition() const { return m_position; }
    void SetPosition(int position);
    bool IsEmpty() const { return m_position == 0; }

    // The bytes before the write position.
    QByteArrayView GetBytes() const { return {m_data.data(), m_position}; }
    // Valid up to the write position and a little beyond, until the next write.
    std::uint8_t* GetData();

    void Reserve(int end);
    void Write(QByteArrayView bytes);
    // Drops everything from the position on.
    void ZeroFrom(int position);
    // Moves the bytes from `from` to the write position in front of those that begin at `to`.
    void MoveTailTo(int from, int to);
    // Takes over the other stream's bytes and definitions.
    void Append(CSwfBuffer& other);
    // The other way round; what CutPending has set aside stays.
    void MoveContentTo(CSwfBuffer& other);
    void Release();

    const std::vector<Definition>& GetDefinitions() const { return m_definitions; }
    void AddDefinition(DefinitionKind kind, int position) { m_definitions.push_back({kind, position}); }

    // Where the definition in progress begins.
    int GetCutPosition() const { return m_cutPosition; }
    void SetCutPosition(int position) { m_cutPosition = position; }
    bool HasPendingCut() const { return !m_cuts.empty(); }
    // Sets the definition in progress aside so that another can be written in front of it.
    void CutPending();
    // Puts back what CutPending set aside; true when that ended the outermost definition.
    bool RestorePending();

private:
    static constexpr int kNoCut = -1;

    std::vector<std::uint8_t> m_data;
    int m_position = 0;
    std::vector<Definition> m_definitions;
    int m_cutPosition = kNoCut;
    std::vector<CSwfBuffer> m_cuts;
};

} // namespace zanvo
