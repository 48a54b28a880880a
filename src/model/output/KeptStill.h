#pragma once

#include "geometry/ColorTransform.h"
#include "geometry/Matrix3.h"
#include "swf/writer/SwfBuffer.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace zanvo {

class CDocObj;
class CGraphicObj;
class CSceneObj;
class CSwf;
class CSymbolObj;
struct LiveShape;

// What the stage picture wrote of each plain shape at the top of a timeline, kept so that the next picture writes
// the same bytes again without visiting the shape, as long as nothing that writing it reads has changed.
//
// A shape is kept while its look (below) compares equal: that holds everything the still frame reads of a plain
// shape, its drawing through the live shape that the shape core hands back unchanged only while its records, styles,
// swatch colours, gradients and pictures are as they were. Its bytes are written again only where the writer stands
// as it stood when they were written: the same stream, transforms, version, next character id, live-object count
// and depths. Any other generation over the movie (an export, a test movie, a picture inside a symbol) forgets every
// kept shape, since it leaves the objects' output state as its own.
class KeptStill {
public:
    // What the written output of a shape depends on, apart from the writer.
    struct Look {
        std::uint16_t attributes = 0;
        QString name;
        CMatrix3 matrix;
        CColorTransform color;
        std::shared_ptr<const LiveShape> drawing;

        // Whether the shape still looks like this.
        bool IsLookOf(const CGraphicObj& shape) const;
    };
    // Where the writer stands when a shape's output begins: what is the same for every shape at the top of a
    // picture, which is kept once for all of them...
    struct Writer {
        StreamId stream;
        int version = 0;
        CMatrix3 matrix;
        CColorTransform color;
        CDoublePoint originOffset;

        // Matrices are compared exactly: the bytes may differ where the tolerance of CMatrix3 sees none.
        bool operator==(const Writer& other) const;
    };
    // ...and what moves on from one shape to the next.
    struct Position {
        int nextId = 0;
        std::size_t liveCount = 0;
        int assignedDepth = 0;
        int childDepthCounter = 0;

        bool operator==(const Position& other) const = default;
    };
    struct Context {
        Writer writer;
        Position position;
    };
    struct Entry {
        const CSymbolObj* object;
        Look look;
        Position position;
        // Where its bytes lie: in the stream while the picture is written, then in the kept bytes.
        int start = 0;
        int end = 0;
        // Where the last of its tags begins, from the start.
        int lastTag = 0;
        int idCount = 0;
    };

    // Turns keeping on for one stage picture of `movie`: marks each shape whose look is unchanged as kept, so that
    // preparing, counting features and the walks after writing pass it by. Ends with the picture.
    class Picture {
    public:
        explicit Picture(CDocObj& movie);
        ~Picture();
        Picture(const Picture&) = delete;
        Picture& operator=(const Picture&) = delete;

    private:
        quint64 m_outer;
    };

    // While a generation runs that leaves the kept shapes alone, as the check against a fresh picture does.
    class Sparing {
    public:
        Sparing();
        ~Sparing();
        Sparing(const Sparing&) = delete;
        Sparing& operator=(const Sparing&) = delete;

    private:
        bool m_outer;
    };

    KeptStill() = default;
    // A copy keeps nothing.
    KeptStill(const KeptStill&) {}
    KeptStill& operator=(const KeptStill&)
    {
        Forget();
        return *this;
    }

    // The stage picture running on this thread that keeps shapes; 0 when none does.
    static quint64 CurrentPicture();
    // Whether a generation that keeps nothing should leave the kept shapes as they are.
    static bool IsSparing();
    // Whether what the object writes can be kept, and how it looks when it is drawn as `drawing`.
    static bool CanKeep(const CSymbolObj& object);
    static Look LookOf(const CSymbolObj& object, std::shared_ptr<const LiveShape> drawing);

    // Marks the children whose look is unchanged as kept for the picture.
    void MarkUnchanged(const CSceneObj& timeline, quint64 picture);
    // Writes the kept output of a child marked for this picture again, when the writer stands where it stood then.
    bool WriteAgain(CSwf& swf, const CSymbolObj& child, const Context& context);
    // Takes what a child that can be kept has just written, from `start` of the current stream on.
    void Record(CSwf& swf, const CSymbolObj& child, const Context& context, int start);
    // Keeps the bytes of the entries written or taken during the picture; the others are dropped.
    void EndPicture(CSwf& swf);
    void Forget();
    // How many children the last picture wrote again as kept.
    int CountWrittenAgain() const { return m_writtenAgain; }

private:
    void Add(Entry entry, const Writer& writer);

    // The entries of the last picture, where the writer stood for them and their bytes, and those of the one being
    // written.
    std::vector<Entry> m_entries;
    Writer m_writer;
    QByteArray m_bytes;
    quint64 m_recorded = 0;
    std::vector<Entry> m_next;
    Writer m_nextWriter;
    int m_writtenAgain = 0;
    int m_nextWrittenAgain = 0;
};

} // namespace zanvo
