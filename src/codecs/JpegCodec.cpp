/*
 * Decodes, encodes and measures JPEG data in memory through libjpeg, with its own error handler,
 * data source and data destination. DecodeJpeg and ReadJpegSize prepare a table set, then hand a
 * Decoder to a routine that sets the jump target, starts the library and reads the header;
 * DecodeJpeg goes on to convert rows to pixels. EncodeJpeg works the same way with an Encoder. The
 * Decoder or Encoder lives in the public function's frame, so its destructor still releases the
 * library's memory after an error has jumped out of the inner routine.
 */
#include "codecs/JpegCodec.h"

#include "codecs/JpegTables.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace zanvo {

namespace {

constexpr std::size_t kWorkBufferSize = 4096;
constexpr int kFallbackQuality = 50;
const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

// libjpeg reports an error by calling error_exit, which must not return; this one jumps back to the routine that
// started the work. Two messages only complain about markers around the image, which is how SWF files hold it,
// and the library reads on after them.
struct ErrorManager {
    jpeg_error_mgr standard{};
    std::jmp_buf failure;

    static void Exit(j_common_ptr info)
    {
        // Returning for these two codes lets the library carry on from the point where it raised
        // the error; all others end the work.
        const int code = info->err->msg_code;
        if (code == JERR_NO_SOI || code == JERR_SOI_DUPLICATE)
            return;
        // The cast holds because the standard manager is the first member, so both have the same
        // address.
        std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->failure, 1);
    }

    void Install(jpeg_common_struct& info)
    {
        // jpeg_std_error fills in every handler, so the two replacements have to follow it. This
        // has to run before the library object is created, since creation can already report an
        // error.
        info.err = jpeg_std_error(&standard);
        standard.error_exit = &Exit;
        // Warnings would otherwise be printed to stderr.
        standard.output_message = [](j_common_ptr) {};
    }
};

// Reads the bytes in pieces of the work buffer's size. Past the end it gives an end-of-image marker, so that data
// cut short still decodes as far as it goes.
struct MemorySource {
    jpeg_source_mgr manager{};
    const JOCTET* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    JOCTET buffer[kWorkBufferSize];

    static boolean Fill(j_decompress_ptr info)
    {
        auto* source = reinterpret_cast<MemorySource*>(info->src);
        // 10000 bytes arrive as pieces of 4096, 4096 and 1808; the next call finds a count of 0.
        const std::size_t count = std::min(kWorkBufferSize, source->size - source->position);
        if (count == 0) {
            // Nothing has been read at all, so this is empty input and not a stream cut short.
            if (source->position == 0)
                ERREXIT(info, JERR_INPUT_EMPTY);
            WARNMS(info, JWRN_JPEG_EOF);
            source->manager.next_input_byte = kEndOfImage;
            source->manager.bytes_in_buffer = 2;
            return TRUE;
        }
        std::memcpy(source->buffer, source->data + source->position, count);
        source->position += count;
        source->manager.next_input_byte = source->buffer;
        source->manager.bytes_in_buffer = count;
        return TRUE;
    }

    static void Skip(j_decompress_ptr info, long count)
    {
        auto* source = reinterpret_cast<MemorySource*>(info->src);
        // A skipped segment may be longer than what is buffered. To skip 5000 with 1000 in the
        // buffer, the first round leaves 4000, Fill brings up to 4096 more, and the rest is
        // stepped over below. Past the end each Fill still supplies two bytes, so the loop comes
        // to an end.
        while (count > long(source->manager.bytes_in_buffer)) {
            count -= long(source->manager.bytes_in_buffer);
            Fill(info);
        }
        if (count > 0) {
            source->manager.next_input_byte += count;
            source->manager.bytes_in_buffer -= std::size_t(count);
        }
    }

    // Only a pointer to the bytes is kept, so the array must outlive the decompressor. Creating
    // the decompressor clears its structure, so the source can be attached only afterwards.
    void Install(jpeg_decompress_struct& info, const QByteArray& bytes)
    {
        data = reinterpret_cast<const JOCTET*>(bytes.constData());
        size = std::size_t(bytes.size());
        // The library calls this again for the image that follows a stream of tables. Because it
        // resets nothing, reading continues at the byte after the tables; the very first read
        // finds an empty buffer and calls Fill.
        manager.init_source = [](j_decompress_ptr) {};
        manager.fill_input_buffer = &Fill;
        manager.skip_input_data = &Skip;
        manager.resync_to_restart = jpeg_resync_to_restart;
        manager.term_source = [](j_decompress_ptr) {};
        info.src = &manager;
    }
};

// Appends to a byte array in pieces of the work buffer's size.
struct MemoryDestination {
    jpeg_destination_mgr manager{};
    QByteArray* output = nullptr;
    JOCTET buffer[kWorkBufferSize];

    static void Init(j_compress_ptr info)
    {
        auto* destination = reinterpret_cast<MemoryDestination*>(info->dest);
        destination->manager.next_output_byte = destination->buffer;
        destination->manager.free_in_buffer = kWorkBufferSize;
    }
    static boolean Empty(j_compress_ptr info)
    {
        auto* destination = reinterpret_cast<MemoryDestination*>(info->dest);
        // The library calls this when the buffer is full and expects all of it to be written,
        // whatever free_in_buffer says at that moment.
        destination->output->append(reinterpret_cast<const char*>(destination->buffer), kWorkBufferSize);
        Init(info);
        return TRUE;
    }
    static void Term(j_compress_ptr info)
    {
        auto* destination = reinterpret_cast<MemoryDestination*>(info->dest);
        // Only the used part is left to write: with 4000 bytes free, 96 are appended.
        destination->output->append(reinterpret_cast<const char*>(destination->buffer),
                                    qsizetype(kWorkBufferSize - destination->manager.free_in_buffer));
    }

    void Install(jpeg_compress_struct& info, QByteArray& bytes)
    {
        output = &bytes;
        manager.init_destination = &Init;
        manager.empty_output_buffer = &Empty;
        manager.term_destination = &Term;
        info.dest = &manager;
    }
};

// Copies a table set into a decompressor or a compressor, which must already exist because the
// tables are allocated from its memory. Tables of the wrong size are passed over, leaving what the
// library had in that slot.
template <class Info>
void LoadTables(Info& info, const JpegTableSet& tables)
{
    for (int n = 0; n < JpegTableSet::kTableCount; ++n) {
        if (tables.quant[n].size() == JpegTableSet::kQuantEntries) {
            JQUANT_TBL*& table = info.quant_tbl_ptrs[n];
            if (!table)
                table = jpeg_alloc_quant_table(reinterpret_cast<j_common_ptr>(&info));
            for (int k = 0; k < DCTSIZE2; ++k)
                table->quantval[k] = tables.quant[n][k];
            // Marks the table as not yet written, so that a compressor puts it in its output.
            table->sent_table = FALSE;
        }
        const auto loadHuffman = [&info](JHUFF_TBL*& table, const QByteArray& bits, const QByteArray& values) {
            // The library's value array has 256 places, so a longer list would not fit.
            if (bits.size() != JpegTableSet::kBitsSize || values.isEmpty() || values.size() > 256)
                return;
            if (!table)
                table = jpeg_alloc_huff_table(reinterpret_cast<j_common_ptr>(&info));
            std::memcpy(table->bits, bits.constData(), JpegTableSet::kBitsSize);
            std::memset(table->huffval, 0, sizeof table->huffval);
            std::memcpy(table->huffval, values.constData(), std::size_t(values.size()));
            table->sent_table = FALSE;
        };
        loadHuffman(info.dc_huff_tbl_ptrs[n], tables.dcBits[n], tables.dcValues[n]);
        loadHuffman(info.ac_huff_tbl_ptrs[n], tables.acBits[n], tables.acValues[n]);
    }
}

// Picks the tables to load before decoding: those found in the bytes, or the standard ones if the
// scan fails or a whole kind of table is missing. They serve an image that brings none; tables met
// while the header is read replace them.
JpegTableSet TablesFor(const QByteArray& bytes)
{
    JpegTableSet tables;
    if (tables.ReadTables(bytes) == 0 || tables.IsEmpty())
        tables.SetStandardTables(kFallbackQuality, true);
    return tables;
}

// Reads headers, passing over a stream of tables only.
bool ReadHeader(jpeg_decompress_struct& info)
{
    // FALSE accepts a stream that holds tables but no image. The second call passes TRUE, so an
    // image must follow, and a second stream without one raises an error.
    if (jpeg_read_header(&info, FALSE) == JPEG_HEADER_TABLES_ONLY)
        return jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
    return true;
}

struct Decoder {
    jpeg_decompress_struct info{};
    ErrorManager errors;
    MemorySource source;
    std::vector<JSAMPLE> row;
    bool created = false;

    ~Decoder()
    {
        // Creation may fail before the flag is set, and then there is nothing to destroy.
        if (created)
            jpeg_destroy_decompress(&info);
    }

    void Start(const QByteArray& bytes, const JpegTableSet& tables)
    {
        // The order matters: errors need a handler first, and both the source and the tables need
        // a decompressor that exists.
        errors.Install(*reinterpret_cast<jpeg_common_struct*>(&info));
        jpeg_create_decompress(&info);
        created = true;
        source.Install(info, bytes);
        LoadTables(info, tables);
    }
};

// Everything that outlives a jump back from libjpeg is owned by the caller's frame.
bool DecodeInto(Decoder& decoder, const QByteArray& bytes, const JpegTableSet& tables, PixelArray& pixels, int& width,
                int& height, bool& usableAsIs, int& bits)
{
    // The target must be set before Start, as any library call from there on may jump. Outputs may
    // be half written when this returns false; DecodeJpeg clears them.
    if (setjmp(decoder.errors.failure))
        return false;
    jpeg_decompress_struct& info = decoder.info;
    decoder.Start(bytes, tables);
    if (!ReadHeader(info))
        return false;
    // Checked before any pixel memory is taken, with the product in 64 bits because two large
    // sides overflow 32-bit int.
    if (qint64(info.image_width) * info.image_height > CPixels::kMaxPixels)
        return false;
    // libjpeg turns YCCK into CMYK but does not turn either into RGB, so the loop below does that
    // last step. The choice must be made before decompression starts.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK)
        info.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&info);
    // True only for colour images that libjpeg gives as RGB and that are not progressive; grey and
    // four-ink images report false.
    usableAsIs = info.out_color_space == JCS_RGB && !info.progressive_mode;
    const int components = info.output_components;
    // The loop steps through the row by the component count, so a colour space that does not match
    // its count, or another colour space, is refused.
    if ((info.out_color_space == JCS_GRAYSCALE && components != 1) ||
        (info.out_color_space == JCS_RGB && components != 3) || (info.out_color_space == JCS_CMYK && components != 4) ||
        (info.out_color_space != JCS_GRAYSCALE && info.out_color_space != JCS_RGB && info.out_color_space != JCS_CMYK))
        return false;
    width = int(info.output_width);
    height = int(info.output_height);
    bits = 8 * components;
    pixels.resize(qsizetype(width) * height);
    decoder.row.resize(std::size_t(width) * components + 4);
    // Files with an Adobe marker conventionally store their inks inverted, 255 meaning no ink.
    const bool inverted = info.saw_Adobe_marker;
    while (info.output_scanline < info.output_height) {
        JSAMPROW rowPointer = decoder.row.data();
        if (jpeg_read_scanlines(&info, &rowPointer, 1) != 1)
            return false;
        // The library has already counted the row just read, hence the 1 taken off.
        RGB8* out = pixels.data() + qsizetype(info.output_scanline - 1) * width;
        const JSAMPLE* in = decoder.row.data();
        for (int x = 0; x < width; ++x, in += components) {
            if (components == 1) {
                out[x] = {in[0], in[0], in[0], 255};
            } else if (components == 3) {
                // Samples come as red, green, blue, whereas the pixel is filled in the order blue,
                // green, red, alpha.
                out[x] = {in[2], in[1], in[0], 255};
            } else {
                const int c = in[0], m = in[1], y = in[2], k = in[3];
                // Both branches give the same colour for the same ink: inverted c = 255 and k =
                // 128 make red 255 * 128 / 255 = 128, and plain c = 0 and k = 127 make 255 * 128 /
                // 255 = 128.
                if (inverted)
                    out[x] = {std::uint8_t(y * k / 255), std::uint8_t(m * k / 255), std::uint8_t(c * k / 255), 255};
                else
                    out[x] = {std::uint8_t((255 - y) * (255 - k) / 255), std::uint8_t((255 - m) * (255 - k) / 255),
                              std::uint8_t((255 - c) * (255 - k) / 255), 255};
            }
        }
    }
    // An error raised here still makes the decoding fail, although all rows have been read.
    jpeg_finish_decompress(&info);
    return true;
}

struct Encoder {
    jpeg_compress_struct info{};
    ErrorManager errors;
    MemoryDestination destination;
    std::vector<JSAMPLE> row;
    bool created = false;

    ~Encoder()
    {
        if (created)
            jpeg_destroy_compress(&info);
    }
};

bool EncodeInto(Encoder& encoder, const PixelArray& pixels, int width, int height, const JpegTableSet& tables,
                QByteArray& bytes)
{
    if (setjmp(encoder.errors.failure))
        return false;
    jpeg_compress_struct& info = encoder.info;
    // As in decoding, the error handler precedes creation and the destination follows it.
    encoder.errors.Install(*reinterpret_cast<jpeg_common_struct*>(&info));
    jpeg_create_compress(&info);
    encoder.created = true;
    encoder.destination.Install(info, bytes);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space set above and bring the library's own tables,
    // so the caller's tables can only be loaded after this.
    jpeg_set_defaults(&info);
    LoadTables(info, tables);
    jpeg_default_colorspace(&info);
    // Writes the tables as a complete stream and marks them as sent. Starting with FALSE then
    // leaves them out of the image stream, which is appended to the same array.
    jpeg_write_tables(&info);
    jpeg_start_compress(&info, FALSE);
    encoder.row.resize(std::size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        const RGB8* in = pixels.constData() + qsizetype(y) * width;
        for (int x = 0; x < width; ++x) {
            encoder.row[3 * x] = in[x].red;
            encoder.row[3 * x + 1] = in[x].green;
            encoder.row[3 * x + 2] = in[x].blue;
        }
        JSAMPROW rowPointer = encoder.row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

// Stops after the header, so no pixels are decoded; the Decoder's destructor releases what was
// started.
bool ReadSizeInto(Decoder& decoder, const QByteArray& bytes, const JpegTableSet& tables, int& width, int& height)
{
    if (setjmp(decoder.errors.failure))
        return false;
    decoder.Start(bytes, tables);
    if (!ReadHeader(decoder.info))
        return false;
    width = int(decoder.info.image_width);
    height = int(decoder.info.image_height);
    return true;
}

} // namespace

bool DecodeJpeg(PixelArray& pixels, int& width, int& height, const QByteArray& bytes, bool* usableAsIs, int* bits)
{
    pixels = PixelArray();
    width = height = 0;
    bool usable = false;
    int bitCount = 0;
    const JpegTableSet tables = TablesFor(bytes);
    bool decoded = false;
    {
        Decoder decoder;
        decoded = !bytes.isEmpty() && DecodeInto(decoder, bytes, tables, pixels, width, height, usable, bitCount);
    }
    if (!decoded) {
        pixels = PixelArray();
        width = height = 0;
        usable = false;
        bitCount = 0;
    }
    // Both of these outputs are optional and may be null.
    if (usableAsIs)
        *usableAsIs = usable;
    if (bits)
        *bits = bitCount;
    return decoded;
}

QByteArray EncodeJpeg(const PixelArray& pixels, int width, int height, int quality)
{
    QByteArray bytes;
    // The array may hold more pixels than the picture needs, but not fewer. Sides beyond the
    // library's limit are turned away here.
    if (width <= 0 || height <= 0 || pixels.size() < qsizetype(width) * height || width > JPEG_MAX_DIMENSION ||
        height > JPEG_MAX_DIMENSION)
        return bytes;
    JpegTableSet tables;
    tables.SetStandardTables(quality, true);
    Encoder encoder;
    if (!EncodeInto(encoder, pixels, width, height, tables, bytes))
        bytes.clear();
    // Bytes written before an error are dropped, so the caller gets a whole result or an empty
    // one.
    return bytes;
}

bool ReadJpegSize(const QByteArray& bytes, int& width, int& height)
{
    width = height = 0;
    if (bytes.isEmpty())
        return false;
    // The size comes from the frame header alone, so the standard tables will do and the bytes are
    // not scanned for others.
    JpegTableSet tables;
    tables.SetStandardTables(kFallbackQuality, true);
    Decoder decoder;
    if (!ReadSizeInto(decoder, bytes, tables, width, height)) {
        width = height = 0;
        return false;
    }
    return true;
}

} // namespace zanvo
