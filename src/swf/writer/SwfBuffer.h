#pragma once

#include <QByteArrayView>

#include <algorithm>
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

using SwfBlock = std::vector<std::uint8_t>;

// Keeps the blocks of released streams for the next generator, as long as they all have one size. It is shared by
// every thread that generates.
class CSwfBlockPool {
public:
    // A zero-filled block of that size.
    static SwfBlock Acquire(int size);
    // The block's size is its capacity; it comes back zero-filled.
    static void Release(SwfBlock block);
};

// The capacity that fixed streams start with: the largest that a stream has needed so far.
int GetSwfGrowthHint();

// One output stream. It allocates on first use, and every byte not yet written is zero.
class CSwfBuffer {
public:
    static constexpr int kDefaultCapacity = 65536;
    static constexpr int kPerFrameCapacity = 10000;
    static constexpr int kGrowthStep = 32768;

    struct Definition {
        DefinitionKind kind;
        int position; // of the tag header
    };

    CSwfBuffer() = default;
    CSwfBuffer(const CSwfBuffer&) = delete;
    CSwfBuffer& operator=(const CSwfBuffer&) = delete;
    CSwfBuffer(CSwfBuffer&& other) noexcept;
    CSwfBuffer& operator=(CSwfBuffer&& other) noexcept;
    ~CSwfBuffer() { Release(); }

    // A fixed stream starts at the growth hint when `fixedStream` asks for it, a per-frame buffer smaller.
    void Init(bool fixedStream, bool perFrame);
    // Releases the block; the stream's first use initialises it as Init(fixedStream, false) would have done now, so
    // that a generator takes only the blocks that it writes to.
    void InitOnFirstUse(bool fixedStream);
    // The block goes back to the pool.
    void Release();

    bool HasBlock() const { return !m_data.empty(); }
    void EnsureBlock();
    int GetCapacity() const { return static_cast<int>(m_data.size()); }
    int GetPosition() const { return m_position; }
    // No capacity is ensured; the writers ensure it before they store.
    void SetPosition(int position) { m_position = position; }
    bool IsEmpty() const { return m_position == 0; }

    // The bytes before the write position.
    QByteArrayView GetBytes() const;
    std::uint8_t* GetData();

    // Ensures capacity up to `end`, -1 being the write position.
    void Reserve(int end);
    void Write(QByteArrayView bytes);
    // Zero-fills from the position to the capacity; the definitions recorded there go with it.
    void ZeroFrom(int position);
    // Moves the bytes from `from` to the write position in front of those that begin at `to`.
    void MoveTailTo(int from, int to);
    // Takes over the other stream's bytes and definitions and releases it.
    void Append(CSwfBuffer& other);

    const std::vector<Definition>& GetDefinitions() const { return m_definitions; }
    void AddDefinition(DefinitionKind kind, int position) { m_definitions.push_back({kind, position}); }
    void ClearDefinitionLists() { m_definitions.clear(); }

    // Where the definition in progress begins.
    int GetCutPosition() const { return m_cutPosition; }
    void SetCutPosition(int position) { m_cutPosition = position; }
    bool HasPendingCut() const { return !m_cuts.empty(); }
    // Sets the definition in progress aside so that another can be written in front of it.
    void CutPending();
    // Puts back what CutPending set aside; true when that ended the outermost definition.
    bool RestorePending();

    // Sets the whole content aside and starts again empty, at the same capacity.
    void PushState();
    void PopState();
    bool HasSavedState() const { return !m_saved.empty(); }

private:
    static constexpr int kNoCut = -1;

    struct Segment {
        SwfBlock bytes;
        std::vector<Definition> definitions; // relative to the segment's start
    };

    struct SavedState {
        SwfBlock data;
        int position = 0;
        int written = 0;
    };

    void InitWithCapacity(int capacity);
    // Only bytes before it can be other than zero, so that zero-filling costs what was written, not the capacity.
    void NoteWritten(int end) { m_written = std::max(m_written, end); }
    void ZeroWritten(int from);

    SwfBlock m_data;
    int m_position = 0;
    int m_written = 0;
    int m_firstUseCapacity = kDefaultCapacity;
    std::vector<Definition> m_definitions;
    int m_cutPosition = kNoCut;
    std::vector<Segment> m_cuts;
    std::vector<SavedState> m_saved;
};

} // namespace zanvo
