/*
 * Decodes a JPEG image, with tables optionally given apart, straight into the rows of a QImage.
 * The tables are read first into the same decompressor, then the image's header, then its rows. A
 * library error jumps back to Decode, which returns the member image as far as it was filled.
 */
#include "codecs/JpegDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace zanvo {

namespace {

// 67108864 pixels, for example 8192 by 8192.
constexpr int64_t kMaxPixels = 1 << 26;

class JpegDecoder {
public:
    JpegDecoder()
    {
        m_info.err = jpeg_std_error(&m_errors);
        m_errors.error_exit = [](j_common_ptr info) {
            std::longjmp(static_cast<JpegDecoder*>(info->client_data)->m_failure, 1);
        };
        m_errors.output_message = [](j_common_ptr) {};
        m_info.client_data = this;
    }
    ~JpegDecoder() { jpeg_destroy_decompress(&m_info); }

    // The library jumps back here on an error, so nothing that it calls through may own anything.
    QImage Decode(std::span<const uint8_t> data, std::span<const uint8_t> tables)
    {
        if (setjmp(m_failure) == 0) {
            jpeg_create_decompress(&m_info);
            // Aborting makes the decompressor ready for a new stream but keeps the tables just
            // read.
            if (ReadHeaders(tables))
                jpeg_abort_decompress(&m_info);
            if (ReadHeaders(data) && int64_t(m_info.image_width) * m_info.image_height <= kMaxPixels)
                ReadPixels();
        }
        return m_image;
    }

private:
    // Reads streams of tables until one holds an image.
    bool ReadHeaders(std::span<const uint8_t> data)
    {
        constexpr uint8_t kStrayMarkers[] = {0xFF, 0xD9, 0xFF, 0xD8};
        // If a second start marker follows the four stray bytes, all four go. Otherwise only the
        // first two go, because FF D8 is then the image's own start.
        if (data.size() >= 6 && std::ranges::equal(data.first(4), kStrayMarkers))
            data = data.subspan(data[4] == 0xFF && data[5] == 0xD8 ? 4 : 2);
        if (data.empty())
            return false;
        jpeg_mem_src(&m_info, data.data(), data.size());
        while (jpeg_read_header(&m_info, FALSE) != JPEG_HEADER_OK) {
            // Too few bytes remain for another marker, so no image follows the tables.
            if (m_info.src->bytes_in_buffer < 2)
                return false;
        }
        return true;
    }

    void ReadPixels()
    {
        const bool cmyk = m_info.num_components == 4;
        m_info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
        jpeg_start_decompress(&m_info);
        m_image = QImage(int(m_info.output_width), int(m_info.output_height), QImage::Format_RGB32);
        // Rows that are never reached because of an error stay black.
        m_image.fill(Qt::black);
        while (int(m_info.output_scanline) < m_image.height()) {
            JSAMPROW row = m_image.scanLine(int(m_info.output_scanline));
            jpeg_read_scanlines(&m_info, &row, 1);
            if (cmyk)
                ConvertInvertedCmyk(row);
        }
    }

    void ConvertInvertedCmyk(JSAMPROW row) const
    {
        for (int x = 0; x < m_image.width(); ++x) {
            const JSAMPLE* ink = row + 4 * x;
            // Each pixel is converted in place, its four inks being read before the result
            // overwrites them. Ink 200 with black 128 gives 200 * 128 / 255 = 100.
            reinterpret_cast<QRgb*>(row)[x] = qRgb(ink[0] * ink[3] / 255, ink[1] * ink[3] / 255, ink[2] * ink[3] / 255);
        }
    }

    jpeg_decompress_struct m_info{};
    jpeg_error_mgr m_errors{};
    std::jmp_buf m_failure;
    QImage m_image;
};

} // namespace

QImage DecodeMovieJpeg(std::span<const uint8_t> data, std::span<const uint8_t> tables)
{
    return JpegDecoder().Decode(data, tables);
}

} // namespace zanvo
