/*
 * Turns an SWF file, an executable with a movie appended, or a project into one uncompressed movie
 * image in m_bytes, and plays it into a painter. The loaders fill m_bytes, let ReadHeader check
 * and unpack it, and empty it again on failure. CancelLoad sets m_cancelled under m_lock, along
 * with the flags of the document and generator that a project load has registered, and the loaders
 * look at these between steps. Draw makes the player from the held bytes on its first call.
 */
#include "model/output/SWFObj.h"

#include "model/DocObj.h"
#include "model/storage/ProjectFile.h"
#include "platform/Files.h"
#include "platform/Options.h"
#include "platform/Prompts.h"
#include "player/control/ShockwaveFlash.h"
#include "swf/Swf.h"
#include "swf/reader/ImportReport.h"
#include "swf/reader/SwfArchive.h"

#include <QPainter>
#include <QScopeGuard>
#include <QtEndian>

namespace zanvo {

namespace {

constexpr qsizetype kHeaderSize = 8;
// The size of the DOS header, so the read at offset 60 has its four bytes.
constexpr qsizetype kMinimumExecutable = 64;
constexpr quint32 kPeSignature = 0x00004550;
constexpr quint16 kPe32Magic = 0x10B;
constexpr quint16 kPe32PlusMagic = 0x20B;
constexpr qsizetype kSectionEntrySize = 40;
// No preview is worth more memory than this.
constexpr quint32 kMaxMovieSize = 256u << 20;
constexpr int kTwips = 20;

template <class T>
std::optional<T> ReadAt(const QByteArray& bytes, qint64 offset)
{
    // Summing in 64 bits keeps an offset near the 32-bit limit from wrapping round.
    if (offset < 0 || offset + qint64(sizeof(T)) > bytes.size())
        return std::nullopt;
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

bool StartsWithSignature(const QByteArray& bytes, qsizetype at)
{
    const QByteArrayView three = QByteArrayView(bytes).sliced(at, 3);
    return three == "FWS" || three == "CWS";
}

// The end of the executable's last section, where the data appended to it begins; nothing without a well-formed PE
// header.
std::optional<qint64> EndOfSections(const QByteArray& bytes)
{
    if (bytes.size() < kMinimumExecutable)
        return std::nullopt;
    const qint64 pe = *ReadAt<quint32>(bytes, 60);
    if (ReadAt<quint32>(bytes, pe) != kPeSignature)
        return std::nullopt;
    const std::optional<quint16> sections = ReadAt<quint16>(bytes, pe + 6);
    const std::optional<quint16> magic = ReadAt<quint16>(bytes, pe + 24);
    if (!sections || *sections == 0 || !magic || (*magic != kPe32Magic && *magic != kPe32PlusMagic))
        return std::nullopt;
    // The section table follows the 4-byte signature, the 20-byte file header and an optional
    // header of 224 or 240 bytes. With pe at 128, the table of a PE32 file starts at 376.
    const qint64 table = pe + 24 + (*magic == kPe32Magic ? 224 : 240);
    // Covers the whole table up front, which lets the loop read its entries without checking.
    if (table + *sections * kSectionEntrySize > bytes.size())
        return std::nullopt;
    qint64 end = 0;
    for (int index = 0; index < *sections; ++index) {
        const qint64 entry = table + index * kSectionEntrySize;
        // Raw offset plus raw size: 1024 and 512 end at 1536. The largest end is kept because the
        // entries need not stand in file order.
        end = std::max(end, qint64(*ReadAt<quint32>(bytes, entry + 20)) + *ReadAt<quint32>(bytes, entry + 16));
    }
    return end;
}

// Shows no box from a preview's thread.
class SilentPrompts : public Prompts {
public:
    // Answers as if the box had been dismissed, so the load does not wait for the user.
    Reply Show(const Message& message) override { return {message.EscapeAnswer()}; }
    void AddWarningLine(const QString&) override {}
    void OpenProgress(const QString&, bool) override {}
    bool UpdateProgress(const ProgressStatus&) override { return true; }
    void CloseProgress() override {}
};

} // namespace

CSWFObj::CSWFObj() = default;

CSWFObj::~CSWFObj()
{
    EndLoad();
}

void CSWFObj::BeginLoad()
{
    const std::lock_guard lock(m_lock);
    m_cancelDocument = nullptr;
    m_cancelGenerator = nullptr;
    m_cancelled = false;
    m_busy = true;
}

void CSWFObj::EndLoad()
{
    const std::lock_guard lock(m_lock);
    m_cancelDocument = nullptr;
    m_cancelGenerator = nullptr;
    m_busy = false;
}

// A movie recorded after a cancel came is cancelled at once.
void CSWFObj::SetCancelDocument(CDocObj* root)
{
    const std::lock_guard lock(m_lock);
    m_cancelDocument = root;
    if (root && m_cancelled)
        root->GetActivity().cancelRequested = true;
}

// A cancel that came while the generator was still being made reaches it here, through the
// document's flag. Null must be passed before the generator goes away, since CancelLoad writes
// through this pointer.
void CSWFObj::SetCancelGenerator(CSwf* generator)
{
    const std::lock_guard lock(m_lock);
    m_cancelGenerator = generator;
    if (generator && m_cancelDocument && m_cancelDocument->GetActivity().cancelRequested)
        generator->SetCancelled(true);
}

void CSWFObj::CancelLoad()
{
    const std::lock_guard lock(m_lock);
    // A cancel with no load running is dropped and does not carry over to the next one.
    if (!m_busy)
        return;
    m_cancelled = true;
    if (m_cancelDocument)
        m_cancelDocument->GetActivity().cancelRequested = true;
    if (m_cancelGenerator)
        m_cancelGenerator->SetCancelled(true);
}

bool CSWFObj::IsMovieLoaded() const
{
    return m_kind != Kind::None;
}

// Replaces m_bytes with an image of exactly the stated length and answers how many bytes of it
// were really there, or 0 when the header cannot be used.
qint64 CSWFObj::ReadHeader()
{
    if (const std::optional<quint32> stated = ReadAt<quint32>(m_bytes, 4); !stated || *stated > kMaxMovieSize)
        return 0;
    CImportReport reader;
    CSwfArchive archive(m_bytes);
    std::optional<QByteArray> inflated;
    const qint64 read = reader.ReadSwfHeader(archive, inflated);
    const qint64 stated = reader.GetFileLength();
    if (read == 0 || stated < kHeaderSize)
        return 0;
    // A file that states 1000 bytes but has 900 is filled up with 100 zeros; a longer one is cut.
    if (!inflated) {
        m_frameRect = reader.GetFrameRect();
        m_bytes.resize(stated, '\0');
        return read;
    }
    CSwfArchive body(*inflated);
    IntRect rect;
    if (!body.ReadRect(rect))
        return 0;
    m_frameRect = rect;
    QByteArray movie(stated, '\0');
    std::copy_n(m_bytes.constData(), kHeaderSize, movie.data());
    std::copy_n(inflated->constData(), std::min<qsizetype>(inflated->size(), stated - kHeaderSize),
                movie.data() + kHeaderSize);
    // The body is no longer packed, so the signature changes from CWS to FWS.
    movie[0] = 'F';
    m_bytes = std::move(movie);
    return std::min<qint64>(inflated->size() + kHeaderSize, stated);
}

qint64 CSWFObj::LoadMovieBytes(const QByteArray& source)
{
    BeginLoad();
    const auto end = qScopeGuard([this] { EndLoad(); });
    m_bytes = source;
    const qint64 size = source.isEmpty() ? 0 : ReadHeader();
    if (size == 0)
        m_bytes.clear();
    return size;
}

qint64 CSWFObj::LoadMovieFile(const QString& path)
{
    BeginLoad();
    const auto end = qScopeGuard([this] { EndLoad(); });
    QByteArray bytes;
    if (!ReadWholeFile(path, bytes, kMaxMovieSize) || bytes.isEmpty() || m_cancelled) {
        m_bytes.clear();
        return 0;
    }
    // A file that could be read counts as a movie, whatever its header turns out to be.
    const qint64 size = LoadMovieBytes(bytes);
    m_kind = Kind::Movie;
    return size;
}

qint64 CSWFObj::LoadExecutable(const QString& path)
{
    BeginLoad();
    const auto end = qScopeGuard([this] { EndLoad(); });
    if (!ReadWholeFile(path, m_bytes, kMaxMovieSize) || m_bytes.size() <= 2) {
        m_bytes.clear();
        return 0;
    }
    if (m_bytes.startsWith("MZ")) {
        // When the PE header is malformed or the sections end past the file, nothing is cut and
        // the search covers the whole file.
        if (const std::optional<qint64> cut = EndOfSections(m_bytes); cut && *cut <= m_bytes.size())
            m_bytes.remove(0, *cut);
        qsizetype found = -1;
        // Tests every fourth position counted from the cut, so a movie 8 bytes in is found on the
        // third try. Asking for four remaining bytes keeps the three-byte comparison inside the
        // data.
        for (qsizetype at = 0; at + 4 <= m_bytes.size() && !m_cancelled; at += 4) {
            if (StartsWithSignature(m_bytes, at)) {
                found = at;
                break;
            }
        }
        if (found < 0) {
            m_bytes.clear();
            return 0;
        }
        m_bytes.remove(0, found);
    }
    // Data that may hold a movie counts as a projector, whatever its header turns out to be.
    m_kind = Kind::Projector;
    const qint64 size = m_cancelled ? 0 : ReadHeader();
    if (size == 0)
        m_bytes.clear();
    return size;
}

qint64 CSWFObj::LoadProjectPreview(const QString& path)
{
    BeginLoad();
    const auto end = qScopeGuard([this] { EndLoad(); });
    // Locals are undone in reverse order: the document is unregistered before it is destroyed, and
    // prompts stay silent until it is gone.
    SilentPrompts silent;
    const PromptsScope quiet(silent);
    CDocObj movie;
    movie.GetActivity().showProgress = false;
    SetCancelDocument(&movie);
    const auto forget = qScopeGuard([this] { SetCancelDocument(nullptr); });
    const bool loaded = LoadProjectFile(movie, path).status == ProjectFileResult::Status::Done;
    if (!loaded || movie.GetActivity().cancelRequested || m_cancelled)
        return 0;
    // The movie as it plays, whatever the project's own export settings would add to its file.
    const SwfExportOptions options{.testMovieFolder = GetFolderOption(FolderKind::Working)};
    QByteArray bytes;
    {
        // Generating the movie is part of making the generator; a cancel from now on still refuses what it made.
        CSwf swf(movie, options);
        if (!swf.IsCancelled()) {
            SetCancelGenerator(&swf);
            // Asked again, since registering the generator may just have passed a cancel on to it.
            if (swf.IsMovieReady() && !swf.IsCancelled())
                bytes = swf.GetMovieBytes();
            SetCancelGenerator(nullptr);
        }
    }
    m_bytes = bytes;
    if (bytes.isEmpty() || m_cancelled || ReadHeader() == 0) {
        m_bytes.clear();
        return 0;
    }
    const CDoublePoint size = movie.GetMovieSize();
    // Takes the place of the rectangle from the header: 550 by 400 pixels give 11000 by 8000
    // twips.
    m_frameRect = {0, 0, int(size.x * kTwips), int(size.y * kTwips)};
    m_kind = Kind::Project;
    return m_bytes.size();
}

// A movie of 100 by 50 pixels in a 200 by 100 target at (10, 10) would sit at (60, 35). Measured
// from there, the target spans -1000 to 3000 twips across and -500 to 1500 down, which centres the
// movie at its own size. One side as large as the target's is enough to get the whole frame
// instead.
IntRect CSWFObj::GetZoomRect(const QRect& target) const
{
    const int width = m_frameRect.Width();
    const int height = m_frameRect.Height();
    if (width >= kTwips * target.width() || height >= kTwips * target.height())
        return m_frameRect;
    const int w = width / kTwips;
    const int h = height / kTwips;
    const int left = (target.width() - w) / 2 + target.left();
    const int top = (target.height() - h) / 2 + target.top();
    // QRect's right() and bottom() are the last pixel inside, hence the 1 added.
    return {(target.left() - left) * kTwips, (target.top() - top) * kTwips, (target.right() + 1 - left) * kTwips,
            (target.bottom() + 1 - top) * kTwips};
}

bool CSWFObj::Draw(QPainter& painter, const QRect& target, const PlayerWindow& window)
{
    if (m_bytes.isEmpty())
        return false;
    if (!m_controlCreated) {
        m_controlCreated = true;
        m_controlRect = target;
        m_control = std::make_unique<CShockwaveFlash>(CShockwaveFlash::Pace::RealTime);
        // A previewed movie counts as a file in the working folder, whatever folder it was chosen in.
        m_control->baseFolder = GetFolderOption(FolderKind::Working);
        m_control->AttachWindow(window, target.size());
        // A movie that the player cannot read is as good as none.
        if (!m_control->LoadMovieBytes(m_bytes)) {
            m_control.reset();
            m_bytes.clear();
            return false;
        }
        const IntRect zoom = GetZoomRect(target);
        m_control->SetZoomRect(zoom.left, zoom.top, zoom.right, zoom.bottom);
    }
    // The part of the movie shown stays what it was on the first draw.
    m_controlRect = target;
    // Rendered at the present target size, so the part fixed on the first draw scales with the
    // target.
    painter.drawImage(m_controlRect.topLeft(), m_control->Draw(m_controlRect.size()));
    return true;
}

} // namespace zanvo
