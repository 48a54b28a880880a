/*
 * Keeps a library picture as a handle to a shared CBitsJPEG character and rebuilds that state from
 * current and older project files. Setters install a bitmap through SetBitmap, which calls Attach
 * to make this item its owner and tie it to the movie; Serialize fills m_bitmap itself and calls
 * Attach at the end. Source path and linkage go through to the character, while the name stays
 * with the item. Replacing the bitmap drops this item's reference and leaves other holders of the
 * old one untouched.
 */
#include "images/ImageObj.h"

#include "images/BitsCore.h"
#include "model/DocObj.h"
#include "model/library/LinkageForwarding.h"
#include "model/storage/ObjectStorage.h"
#include "platform/Archive.h"

#include <QFileInfo>
#include <QPainter>

namespace zanvo {

constexpr int kImageSchema = 6;
ZANVO_SERIAL_CLASS(CImageObj, kImageSchema);

namespace {

constexpr int kMaxRawSide = 0x7FFF;

std::span<const std::uint8_t> Span(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

} // namespace

CImageObj::~CImageObj()
{
    // The bitmap can outlive the item, so the back pointer must go. Another item may have taken
    // ownership through its own Attach, and that owner is left in place.
    if (m_bitmap && m_bitmap->GetOwner() == this)
        m_bitmap->SetOwner(nullptr);
}

void CImageObj::Attach()
{
    if (!m_bitmap)
        return;
    m_bitmap->SetParent(nullptr);
    m_bitmap->SetOwner(this);
    // An item outside a movie leaves the document root as it was; SetParent supplies it later.
    if (CDocObj* movie = GetDocObj())
        m_bitmap->SetDocumentRoot(movie);
}

void CImageObj::SetBitmap(CSmartHandle<CBitsJPEG> bitmap)
{
    // Setting the same bitmap again skips the release, so its owner stays set throughout.
    if (m_bitmap && m_bitmap != bitmap && m_bitmap->GetOwner() == this)
        m_bitmap->SetOwner(nullptr);
    m_bitmap = std::move(bitmap);
    Attach();
}

void CImageObj::CreateEmptyBitmap()
{
    SetBitmap(std::make_shared<CBitsJPEG>(GetDocObj()));
    SetSourcePath({});
}

QString CImageObj::GetDisplayName() const
{
    const QString name = GetName();
    return name.isEmpty() ? GetSourcePath() : name;
}

bool CImageObj::DrawPreview(QPainter& painter, const QRect& rect) const
{
    if (!m_bitmap || m_bitmap->GetWidth() <= 0 || m_bitmap->GetHeight() <= 0)
        return false;
    const int width = m_bitmap->GetWidth();
    const int height = m_bitmap->GetHeight();
    QRect fitted = rect;
    if (height < width) {
        // The longer side of the picture takes the full side of the rectangle. A 200 by 100
        // picture in a 100 by 100 rectangle at the origin gets a height of 50 and a top of 50 - 25
        // = 25. The + 1 is there because QRect::bottom() is top + height - 1.
        const int drawnHeight = int(qint64(rect.width()) * height / width);
        fitted = QRect(rect.left(), (rect.top() + rect.bottom() + 1) / 2 - drawnHeight / 2, rect.width(), drawnHeight);
    } else {
        const int drawnWidth = int(qint64(rect.height()) * width / height);
        fitted = QRect((rect.left() + rect.right() + 1) / 2 - drawnWidth / 2, rect.top(), drawnWidth, rect.height());
    }
    m_bitmap->Draw(painter, fitted, false, false);
    return true;
}

void CImageObj::SetParent(CZanvoObj* parent)
{
    CContentObj::SetParent(parent);
    // Unlike Attach, this passes on a null document too.
    if (m_bitmap)
        m_bitmap->SetDocumentRoot(GetDocObj());
}

bool CImageObj::IsEqual(const CZanvoObj& other) const
{
    if (!CContentObj::IsEqual(other))
        return false;
    const auto& theirs = static_cast<const CImageObj&>(other).m_bitmap;
    // One shared handle, or two null ones, is equal without comparing pixels.
    return m_bitmap == theirs || (m_bitmap && theirs && m_bitmap->IsEqual(*theirs));
}

QString CImageObj::GetSourcePath() const
{
    return m_bitmap && m_bitmap->GetBitsObj() ? m_bitmap->GetBitsObj()->GetSourcePath() : QString();
}

void CImageObj::SetSourcePath(const QString& path)
{
    if (m_bitmap)
        m_bitmap->SetSourcePath(path);
}

bool CImageObj::LoadFromFile(const QString& path, quint32 attributeWord)
{
    // Starting from a new character keeps the pixels of other holders of the old one unchanged. A
    // failed load returns before the name and attributes are touched.
    CreateEmptyBitmap();
    if (!m_bitmap->LoadFile(path))
        return false;
    SetSourcePath(path);
    SetAttributeWord(attributeWord);
    SetName(QFileInfo(path).fileName());
    return true;
}

ZANVO_FORWARD_ALL_LINKAGE(CImageObj, m_bitmap)

bool CImageObj::WriteSwfAsset(CSwf& swf)
{
    const CSmartHandle<CBitsJPEG> bitmap = m_bitmap;
    return bitmap && bitmap->WriteSwfAsset(swf);
}

void CImageObj::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        ResetToDefaults(false);
    CContentObj::Serialize(ar);
    const CLoadFailObjs guard(ar, *this);
    if (ar.IsStoring()) {
        ar.WriteByte(kImageSchema);
        // The loader reads this flag only to step over it.
        ar.WriteDword(IsUndoSnapshot(ar) ? 1 : 0);
        ar.WriteObject(m_bitmap.get());
        return;
    }
    int version = kImageSchema;
    ar.Byte(version);
    CheckArchiveVersion(ar, version, kImageSchema);
    // Version 0 matches no branch below and leaves the item without a bitmap.
    m_bitmap = nullptr;
    if (version >= 6) {
        ar.ReadDword();
        m_bitmap = ar.ReadSharedObject<CBitsJPEG>();
    } else if (version >= 4) {
        // Versions below 6 repeat the name in this record; it must be read first to reach the
        // bitmap.
        SetName(ar.ReadString());
        m_bitmap = ar.ReadSharedObject<CBitsJPEG>();
    } else if (version == 3) {
        SetName(ar.ReadString());
        CreateEmptyBitmap();
        // Version 3 holds just the CBitsCore part inline, so the qualified call bypasses the
        // override in CBitsJPEG.
        m_bitmap->CBitsCore::Serialize(ar);
        m_bitmap->InvalidateCaches();
    } else if (version >= 1) {
        SetName(ar.ReadString());
        CreateEmptyBitmap();
        LoadRawPixels(ar, version);
    }
    if (m_bitmap) {
        if (CDocObj* movie = GetArchiveDocObj(ar))
            m_bitmap->SetDocumentRoot(movie);
        Attach();
        SetSourcePath(GetSourcePath());
    }
}

// The first versions kept the pixels bare, with a palette for one byte per pixel.
void CImageObj::LoadRawPixels(CArchive& ar, int version)
{
    const std::uint32_t width = ar.ReadDword();
    const std::uint32_t height = ar.ReadDword();
    const std::uint32_t bytesPerPixel = ar.ReadDword();
    ar.ReadDword();
    std::uint32_t paletteCount = 0;
    std::uint32_t entrySize = 0;
    QByteArray palette;
    if (bytesPerPixel == 1) {
        paletteCount = ar.ReadDword();
        entrySize = ar.ReadDword();
        palette = ar.Read(ar.CheckCount(qint64(paletteCount) * entrySize));
    }
    // With both sides at most 32767, the product below stays under 2^62 even for the largest
    // bytesPerPixel, so it fits a qint64.
    if (width > kMaxRawSide || height > kMaxRawSide)
        CArchive::Fail(CArchiveException::Cause::BadData);
    const QByteArray pixels = ar.Read(ar.CheckCount(qint64(bytesPerPixel) * width * height));
    // Version 2 has one more value after the pixels, read to keep the archive in step.
    if (version == 2)
        ar.ReadDword();

    CBitsObj& data = m_bitmap->GetBitsObjForChange();
    const int w = int(width);
    const int h = int(height);
    // A one-byte index reaches 256 colours at most; the whole palette has been read above, so the
    // cap doesn't shift the archive position.
    const int count = int(std::min<std::uint32_t>(paletteCount, 256));
    if (bytesPerPixel == 4) {
        data.LoadRgb32(Span(pixels), w, h, false);
    } else if (bytesPerPixel == 3) {
        data.LoadRgb24(Span(pixels), w, h);
    } else if (bytesPerPixel == 1 && (entrySize == 3 || entrySize == 4)) {
        // The rows lie unpadded; the payload loaders want them padded to four bytes.
        const int rowBytes = (w + 3) / 4 * 4;
        QByteArray padded(qsizetype(rowBytes) * h, '\0');
        for (int y = 0; y < h; ++y)
            std::copy_n(pixels.constData() + qsizetype(y) * w, w, padded.data() + qsizetype(y) * rowBytes);
        if (entrySize == 4)
            data.LoadIndexedRgba(Span(padded), w, h, Span(palette), count, false);
        else
            data.LoadIndexedRgb(Span(padded), w, h, Span(palette), count);
    }
}

CSmartHandle<CBitsJPEG> CDocObj::FindLibraryImage(const QString& name) const
{
    const auto* item = static_cast<const CImageObj*>(FindLibraryItem(name, LibraryKind::Image));
    // Null means either that no such item exists or that it has no bitmap.
    return item ? item->GetBitmap() : nullptr;
}

CZanvoObj* CDocObj::MakeImageItem(CSmartHandle<CBitsJPEG> bitmap, const QString& name)
{
    auto item = std::make_unique<CImageObj>();
    item->SetBitmap(std::move(bitmap));
    item->SetName(name);
    return AddToLibrary(std::move(item));
}

} // namespace zanvo
