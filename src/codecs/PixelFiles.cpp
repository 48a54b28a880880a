/*
 * Loads BMP, PNG, JPEG and GIF pictures into the pixel buffer of CPixels and records the type
 * name, bit depth and size of the source. LoadFile tries the reader for the given or guessed type,
 * then the others; the file loaders read the whole file into memory and hand it to the matching
 * byte reader. Each byte reader resets the picture first and reports failure by its result. The
 * BMP, PNG and GIF readers hold the dimensions in the data to kMaxPixels before making room for
 * pixels, and set the picture's size before writing to it.
 */
#include "codecs/Pixels.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include <gif_lib.h>
#include <png.h>

namespace zanvo {

namespace {

constexpr int kPngSignatureSize = 8;
constexpr int kGifGraphicControl = 0xF9;
constexpr int kGifApplication = 0xFF;
constexpr char kLoopingApplication[] = "NETSCAPE2.0";

std::optional<QByteArray> ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll returns what it got even after an error, so a short result is the sign of a failed
    // read.
    if (bytes.size() != file.size())
        return std::nullopt;
    return bytes;
}

int ClampedSize(qint64 size)
{
    return int(std::min<qint64>(size, INT_MAX));
}

// libpng reads from memory through this.
struct PngSource {
    // Only a reference is kept, so the bytes must outlive the source and the decoder that reads
    // from it.
    const QByteArray& bytes;
    qsizetype position = 0;

    static void Read(png_structp png, png_bytep data, png_size_t length)
    {
        auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
        // png_error does not return; it jumps back to the setjmp in DecodePng, so the copy below
        // runs only with enough bytes left.
        if (qsizetype(length) > source->bytes.size() - source->position)
            png_error(png, "PNG data cut short");
        std::memcpy(data, source->bytes.constData() + source->position, length);
        source->position += qsizetype(length);
    }
};

// What the PNG decoder leaves behind; it lives outside the frame that libpng may jump out of.
struct PngState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // A jump runs no destructors in the frame it leaves, so buffers that grow during decoding
    // belong to the caller's state and are freed there.
    std::vector<png_byte> rows;
    std::vector<png_bytep> rowPointers;
    int width = 0;
    int height = 0;
    int bitDepth = 0;

    // Also covers a state that was only partly set up, with no info or no read struct.
    ~PngState() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Every colour type and depth becomes 8-bit red, green, blue and alpha: palettes and transparency chunks are
// expanded, grey is widened to colour, 16-bit samples are scaled down.
bool DecodePng(PngState& state, PngSource& source)
{
    png_structp png = state.png;
    // The first pass gets 0 and goes on; any later libpng error comes back here with another
    // value. Locals of this function must stay plain types without destructors.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &source, &PngSource::Read);
    png_set_user_limits(png, 0x7FFF, 0x7FFF);
    png_read_info(png, state.info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int colourType = 0;
    png_get_IHDR(png, state.info, &width, &height, &state.bitDepth, &colourType, nullptr, nullptr, nullptr);
    // The product is taken in 64 bits and tested before rows are allocated, as each side alone may
    // be up to 32767.
    if (qint64(width) * height > CPixels::kMaxPixels || width == 0 || height == 0)
        return false;
    png_set_expand(png);
    png_set_scale_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte only where the image has none after expansion; existing
    // transparency is kept.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the requested conversions to the info, so that the row size read next is that of the
    // output.
    png_read_update_info(png, state.info);
    // The row pointers below assume four bytes per pixel, 400 for a width of 100; any other row
    // size would make libpng write outside its row.
    if (png_get_rowbytes(png, state.info) != std::size_t(width) * 4)
        return false;
    state.width = int(width);
    state.height = int(height);
    state.rows.resize(std::size_t(width) * height * 4);
    state.rowPointers.resize(height);
    // Pointers are taken only after the buffer has its final size, since resizing could move it.
    for (png_uint_32 y = 0; y < height; ++y)
        state.rowPointers[y] = state.rows.data() + std::size_t(y) * width * 4;
    png_read_image(png, state.rowPointers.data());
    // Reads on to the end chunk, so a file cut short after its pixels fails as well.
    png_read_end(png, nullptr);
    return true;
}

// Shares PngSource as a plain reader of memory. At the end of the data it returns fewer bytes than
// asked, which giflib takes as a read error.
int ReadGifInput(GifFileType* gif, GifByteType* data, int length)
{
    auto* source = static_cast<PngSource*>(gif->UserData);
    const qsizetype count = std::min<qsizetype>(length, source->bytes.size() - source->position);
    std::memcpy(data, source->bytes.constData() + source->position, std::size_t(count));
    source->position += count;
    return int(count);
}

bool AddExtensionBlock(GifFileType* gif, int function, const GifByteType* data)
{
    // giflib hands over a sub-block with its length in the first byte and the content after it,
    // and stores a copy.
    return GifAddExtensionBlock(&gif->ExtensionBlockCount, &gif->ExtensionBlocks, function, data[0],
                                const_cast<GifByteType*>(&data[1])) == GIF_OK;
}

// Reads every record of a GIF, as giflib's own slurp does, but keeps the raster of the wanted frame only, and only
// when it fits the limit: a frame's size comes from the file, which could otherwise ask for gigabytes.
bool SlurpGif(GifFileType* gif, int wantedFrame)
{
    std::vector<GifPixelType> line;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR)
                return false;
            // DGifGetImageDesc has just appended this image and raised the count, so it is the
            // last one.
            SavedImage& image = gif->SavedImages[gif->ImageCount - 1];
            const int width = image.ImageDesc.Width;
            const int height = image.ImageDesc.Height;
            if (width <= 0 || height <= 0)
                return false;
            const bool wanted = gif->ImageCount - 1 == wantedFrame;
            if (wanted) {
                if (qint64(width) * height > CPixels::kMaxPixels)
                    return false;
                // Allocated with malloc because giflib releases the raster with free when the file
                // is closed, also after a failure here.
                image.RasterBits = static_cast<GifPixelType*>(malloc(std::size_t(width) * height));
                if (!image.RasterBits)
                    return false;
            }
            line.resize(std::size_t(width));
            // Interlaced rows arrive in four passes. For a height of 10 they are 0 and 8, then 4,
            // then 2 and 6, then the odd rows; each is stored at its final place.
            constexpr int kFirstRows[] = {0, 4, 2, 1};
            constexpr int kSteps[] = {8, 8, 4, 2};
            const int passes = image.ImageDesc.Interlace ? 4 : 1;
            for (int pass = 0; pass < passes; ++pass) {
                const int first = image.ImageDesc.Interlace ? kFirstRows[pass] : 0;
                const int step = image.ImageDesc.Interlace ? kSteps[pass] : 1;
                for (int row = first; row < height; row += step) {
                    // Rows of other frames are decoded too, since the compressed data must be
                    // consumed to reach the next record, but they overwrite a single line buffer.
                    GifPixelType* target = wanted ? image.RasterBits + std::size_t(row) * width : line.data();
                    if (DGifGetLine(gif, target, width) == GIF_ERROR)
                        return false;
                }
            }
            // Extensions precede the image they apply to, so those gathered so far move to this
            // frame. Clearing the file's pointer keeps giflib from freeing them twice and starts a
            // new set for the next frame.
            if (gif->ExtensionBlocks) {
                image.ExtensionBlocks = gif->ExtensionBlocks;
                image.ExtensionBlockCount = gif->ExtensionBlockCount;
                gif->ExtensionBlocks = nullptr;
                gif->ExtensionBlockCount = 0;
            }
        } else if (type == EXTENSION_RECORD_TYPE) {
            int function = 0;
            GifByteType* data = nullptr;
            if (DGifGetExtension(gif, &function, &data) == GIF_ERROR)
                return false;
            if (data && !AddExtensionBlock(gif, function, data))
                return false;
            // Further sub-blocks are stored as continuations, which is how LoadGifImage later
            // finds the loop count behind the application block.
            while (data) {
                if (DGifGetExtensionNext(gif, &data) == GIF_ERROR)
                    return false;
                if (data && !AddExtensionBlock(gif, CONTINUE_EXT_FUNC_CODE, data))
                    return false;
            }
        }
    } while (type != TERMINATE_RECORD_TYPE);
    return true;
}

} // namespace

PictureType CPixels::TypeOfPath(const QString& path)
{
    // Goes by the last suffix alone, in any letter case; Choose means that it gives no hint.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == u"bmp" || extension == u"dib" || extension == u"rle")
        return PictureType::Bmp;
    if (extension == u"png")
        return PictureType::Png;
    if (extension == u"jpg" || extension == u"jif" || extension == u"jpeg" || extension == u"jpe")
        return PictureType::Jpeg;
    if (extension == u"gif")
        return PictureType::Gif;
    return PictureType::Choose;
}

bool CPixels::LoadFile(const QString& path, PictureType type, bool* isJpeg, QByteArray* jpegBytes)
{
    Reset();
    if (jpegBytes)
        jpegBytes->clear();
    if (isJpeg)
        *isJpeg = false;
    if (type == PictureType::Choose)
        type = TypeOfPath(path);
    // A file that can't be opened is turned down here, before up to four readers try it in vain.
    if (!QFile(path).open(QIODevice::ReadOnly))
        return false;

    const auto tryType = [&](PictureType kind) {
        switch (kind) {
        case PictureType::Bmp: return LoadBmpFile(path);
        case PictureType::Png: return LoadPngFile(path);
        case PictureType::Jpeg:
            if (!LoadJpegFile(path, jpegBytes))
                return false;
            if (isJpeg)
                *isJpeg = true;
            return true;
        case PictureType::Gif: return LoadGifFile(path);
        case PictureType::Choose: break;
        }
        return false;
    };
    // The suffix decides only who goes first: a PNG named photo.jpg fails as JPEG, then as BMP,
    // and loads as PNG.
    if (type != PictureType::Choose && tryType(type))
        return true;
    for (PictureType other : {PictureType::Bmp, PictureType::Png, PictureType::Jpeg, PictureType::Gif}) {
        if (other != type && tryType(other))
            return true;
    }
    Reset();
    return false;
}

bool CPixels::LoadBmpFile(const QString& path)
{
    Reset();
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    return bytes && ReadBmpBytes(*bytes);
}

// Qt reads the pixels; the header says what the file held. A bitmap is always opaque.
bool CPixels::ReadBmpBytes(const QByteArray& bytes)
{
    Reset();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    if (bytes.size() < kBmpFileHeaderSize + BitmapInfoHeader::kSize || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const std::optional<BitmapInfoHeader> header =
        BitmapInfoHeader::Read({data + kBmpFileHeaderSize, std::size_t(bytes.size()) - kBmpFileHeaderSize});
    // A negative height marks a bitmap stored from the top down, so its magnitude counts; widening
    // first keeps the lowest int from overflowing.
    if (!header || header->biWidth <= 0 || header->biHeight == 0 ||
        qint64(header->biWidth) * std::abs(qint64(header->biHeight)) > kMaxPixels)
        return false;
    // Rows that aren't compressed must all be there, the last one perhaps without its padding: the reader would
    // otherwise make up every missing row, millions of them for a header of a few bytes.
    if (header->biCompression == 0 || header->biCompression == BitmapInfoHeader::kBitFields) {
        const qint64 offset = qFromLittleEndian<quint32>(data + 10);
        const qint64 rows = std::abs(qint64(header->biHeight));
        // Bits are rounded up to whole bytes without padding: three 24-bit pixels take 9 bytes,
        // ten 1-bit pixels take 2.
        const qint64 lastRow = (qint64(header->biBitCount) * header->biWidth + 7) / 8;
        // The offset is tested first, so that the space left after it can't be negative.
        if (offset > bytes.size() || (rows - 1) * header->RowBytes() + lastRow > bytes.size() - offset)
            return false;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "bmp");
    QImage image = reader.read();
    if (image.isNull() || !SetSize(image.width(), image.height()))
        return FailLoad();
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        RGB8* out = GetWritablePixels() + qsizetype(y) * image.width();
        for (int x = 0; x < image.width(); ++x)
            out[x] = RGB8::FromArgb(line[x] | 0xFF000000u);
    }
    SetTypeName(QStringLiteral("BMP"));
    // Taken from the header, since the converted image has 32 bits whatever the source had.
    SetSourceBits(header->biBitCount);
    SetSourceSize(ClampedSize(qint64(header->biSizeImage) + header->biSize));
    return true;
}

bool CPixels::LoadPngFile(const QString& path)
{
    Reset();
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    return bytes && ReadPngBytes(*bytes);
}

bool CPixels::ReadPngBytes(const QByteArray& bytes)
{
    Reset();
    if (bytes.size() < kPngSignatureSize ||
        png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.constData()), 0, kPngSignatureSize) != 0)
        return false;
    PngState state;
    // The error handler must not return to libpng, so it jumps to DecodePng; warnings are dropped
    // and decoding goes on.
    state.png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp png, png_const_charp) { png_longjmp(png, 1); },
        [](png_structp, png_const_charp) {});
    if (!state.png || !(state.info = png_create_info_struct(state.png)))
        return false;
    PngSource source{bytes};
    if (!DecodePng(state, source) || !SetSize(state.width, state.height))
        return FailLoad();
    RGB8* out = GetWritablePixels();
    for (std::size_t i = 0; i < std::size_t(state.width) * state.height; ++i) {
        const png_byte* rgba = state.rows.data() + 4 * i;
        // libpng delivers red, green, blue, alpha, while RGB8 is filled in the order blue, green,
        // red, alpha.
        out[i] = {rgba[2], rgba[1], rgba[0], rgba[3]};
    }
    SetTypeName(QStringLiteral("PNG"));
    // This is the depth of one sample, not of a pixel: an RGB file with 8 bits per channel is
    // recorded as 8, not 24.
    SetSourceBits(state.bitDepth);
    SetSourceSize(ClampedSize(bytes.size()));
    return true;
}

bool CPixels::LoadJpegFile(const QString& path, QByteArray* jpegBytes)
{
    Reset();
    if (jpegBytes)
        jpegBytes->clear();
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    return bytes && ReadJpegBytes(*bytes, jpegBytes);
}

bool CPixels::ReadJpegBytes(const QByteArray& bytes, QByteArray* jpegBytes)
{
    Reset();
    if (jpegBytes)
        jpegBytes->clear();
    bool usableAsIs = false;
    int bits = 0;
    if (bytes.isEmpty() || !DecodeJpegBytes(bytes, &usableAsIs, &bits))
        return FailLoad();
    // The plus sign marks a JPEG that decoded but can't be used as it stands. For such a file the
    // result is still true and jpegBytes stays empty.
    SetTypeName(usableAsIs ? QStringLiteral("JPEG") : QStringLiteral("JPEG+"));
    SetSourceBits(bits);
    SetSourceSize(ClampedSize(bytes.size()));
    if (jpegBytes && usableAsIs)
        *jpegBytes = bytes;
    return true;
}

bool CPixels::LoadGifFrame(const QString& path, int frame, int* frameCount)
{
    Reset();
    if (frameCount)
        *frameCount = 0;
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    return bytes && ReadGifBytes(*bytes, frame, frameCount);
}

bool CPixels::ReadGifBytes(const QByteArray& bytes, int frame, int* frameCount, GifFrameInfo* info)
{
    Reset();
    if (frameCount)
        *frameCount = 0;
    PngSource source{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, &ReadGifInput, &error);
    if (!gif)
        return false;
    bool loaded = false;
    if (SlurpGif(gif, frame) && gif->ImageCount > 0) {
        // Set before the frame is looked up, so a frame number past the end fails but still tells
        // the caller how many there are.
        if (frameCount)
            *frameCount = gif->ImageCount;
        loaded = LoadGifImage(*gif, frame, info);
    }
    // The image and its palettes belong to the file, so it is closed only once LoadGifImage has
    // copied what it needs, and on failure too.
    DGifCloseFile(gif, &error);
    if (!loaded)
        return FailLoad();
    SetSourceSize(ClampedSize(bytes.size()));
    return true;
}

// The rows of an interlaced frame are already in order.
bool CPixels::LoadGifImage(const GifFileType& gif, int frame, GifFrameInfo* info)
{
    Reset();
    if (frame < 0 || frame >= gif.ImageCount)
        return false;
    const SavedImage& image = gif.SavedImages[frame];
    const int width = image.ImageDesc.Width;
    const int height = image.ImageDesc.Height;
    // A frame's own palette takes precedence over the one shared by the file.
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif.SColorMap;
    if (!map || !image.RasterBits || width <= 0 || height <= 0 || !SetSize(width, height))
        return FailLoad();

    GifFrameInfo found;
    // The picture gets the size of this frame alone; its place on the GIF's screen is only
    // reported, and nothing is composed with earlier frames.
    found.placement = QRect(image.ImageDesc.Left, image.ImageDesc.Top, width, height);
    found.screen = QSize(gif.SWidth, gif.SHeight);
    found.colorResolution = gif.SColorResolution;
    found.backgroundIndex = gif.SBackGroundColor;
    found.hasGlobalMap = gif.SColorMap != nullptr;
    found.hasLocalMap = image.ImageDesc.ColorMap != nullptr;
    found.interlaced = image.ImageDesc.Interlace;
    for (int i = 0; i < image.ExtensionBlockCount; ++i)
        found.extensionFunctions.push_back(image.ExtensionBlocks[i].Function);
    // The background index refers to the global palette, so without one, or past its end, the
    // background keeps its default.
    if (gif.SColorMap && gif.SBackGroundColor < gif.SColorMap->ColorCount) {
        const GifColorType& colour = gif.SColorMap->Colors[gif.SBackGroundColor];
        found.background =
            0xFF000000u | std::uint32_t(colour.Red) << 16 | std::uint32_t(colour.Green) << 8 | colour.Blue;
    }
    int transparent = -1;
    bool inLoopingBlock = false;
    for (int i = 0; i < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = image.ExtensionBlocks[i];
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(block.Bytes);
        if (block.Function == kGifGraphicControl && block.ByteCount == 4) {
            std::memcpy(&found.graphicControl, bytes, 4);
            // Bit 0 of the first byte says whether the last byte names a transparent index;
            // otherwise that byte is ignored.
            if (bytes[0] & 1)
                transparent = bytes[3];
        } else if (block.Function == kGifApplication && block.ByteCount == 11) {
            // Each application block sets this anew, so three bytes that continue another
            // application's data are not taken for a loop count.
            inLoopingBlock = std::memcmp(bytes, kLoopingApplication, 11) == 0;
        } else if (block.Function == CONTINUE_EXT_FUNC_CODE && block.ByteCount == 3 && inLoopingBlock) {
            // The count is little-endian after one leading byte: 0x2C, 0x01 gives 300.
            found.loopCount = bytes[1] | bytes[2] << 8;
        }
    }
    if (info)
        *info = found;

    RGB8* out = GetWritablePixels();
    for (qsizetype i = 0; i < qsizetype(width) * height; ++i) {
        const int index = image.RasterBits[i];
        // Pixel values come from the file and may exceed a short palette; those get a default RGB8
        // instead of a read past its end.
        if (index < map->ColorCount) {
            const GifColorType& colour = map->Colors[index];
            // A transparent pixel keeps its palette colour and only its alpha becomes 0.
            out[i] = {colour.Blue, colour.Green, colour.Red, std::uint8_t(index == transparent ? 0 : 255)};
        } else {
            out[i] = {};
        }
    }
    SetTypeName(QStringLiteral("GIF"));
    SetSourceBits(8);
    return true;
}

} // namespace zanvo
