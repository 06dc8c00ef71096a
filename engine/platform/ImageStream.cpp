/*
 * Decodes PNG and JPEG data from a file or from memory into 8-bit RGBA rows. open picks a decoder
 * by the leading bytes and lets its begin read the header; readRows then delivers rows from top to
 * bottom, with m_rowsRead holding the position between calls. A failure in begin or read discards
 * the decoder, so later reads return false. The stream owns the open file, while a string passed
 * to openMemory is only pointed to and must outlive the reading.
 */
#include "engine/platform/ImageStream.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

// jpeglib.h needs stdio's FILE declared first.
#include <jpeglib.h>

#include "engine/platform/Image.h"

namespace engine {

// Every libpng and libjpeg call runs under a setjmp whose longjmp skips destructors: the
// decoders keep everything with a destructor in members, none in those functions' locals.
struct ImageStream::Decoder {
    virtual ~Decoder() = default;
    // Reads the header; sets width and height. False with `error` set on failure.
    virtual bool begin(int& width, int& height, std::string& error) = 0;
    // Decodes `rows` rows starting at row `first` into `out`, counting each whole row in
    // `done` (kept through a failure part way).
    virtual bool read(std::uint8_t* out, int first, int rows, int width, std::string& error) = 0;
    // As a member it keeps its value across a longjmp; a plain local changed after setjmp would be
    // indeterminate.
    int done = 0;
};

namespace {

// Larger pictures are refused rather than trusted: a corrupted header would otherwise ask
// for gigabytes. Well above the game's largest picture (its 4096-wide battle sheet) and
// what a phone GPU takes; at most 64 MB of pixels.
constexpr unsigned int kMaxSide = 8192;
// Both limits apply: 8192 x 2048 is exactly 16777216 pixels and passes, while 8192 x 4096 has
// sides within kMaxSide but is refused.
constexpr unsigned long long kMaxPixels = 4096ull * 4096;

bool tooLarge(unsigned int w, unsigned int h, std::string& error) {
    if (w <= kMaxSide && h <= kMaxSide && static_cast<unsigned long long>(w) * h <= kMaxPixels)
        return false;
    error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " is too large";
    return true;
}

// Exactly one of `file` and `data` is set. Rows of an ordinary picture are decoded straight into
// the caller's buffer; an interlaced one is decoded into m_whole first and copied from there.
class PngDecoder final : public ImageStream::Decoder {
public:
    PngDecoder(std::FILE* file, const std::string* data) : m_file(file), m_data(data) {}
    ~PngDecoder() override {
        // Also runs after a begin that failed half way, when m_info may still be null.
        if (m_png) png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
    }

    bool begin(int& width, int& height, std::string& error) override {
        // `this` becomes the error pointer, through which onError finds the decoder to store its
        // message.
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
        if (m_png) m_info = png_create_info_struct(m_png);
        if (!m_png || !m_info) {
            error = "out of memory";
            return false;
        }
        // setjmp returns 0 at first and 1 when onError jumps back. The jump target dies with this
        // call, so each later function that calls libpng to decode sets its own.
        if (setjmp(png_jmpbuf(m_png))) {
            error = m_message;
            return false;
        }
        if (m_file) {
            png_init_io(m_png, m_file);
        } else {
            png_set_read_fn(m_png, this, readMemory);
        }
        png_read_info(m_png, m_info);
        png_uint_32 w = 0, h = 0;
        int depth = 0, colour = 0, interlace = 0;
        png_get_IHDR(m_png, m_info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
        // Checked before memory for any pixels is requested.
        if (tooLarge(w, h, error)) return false;
        // Whatever the file holds becomes 8-bit RGBA.
        const bool transparency = png_get_valid(m_png, m_info, PNG_INFO_tRNS) != 0;
        // A 4-bit grey picture without transparency is widened to 8 bits, then to RGB, then given
        // alpha 255. A palette picture with a tRNS chunk becomes RGB and takes its alpha from that
        // chunk, so no filler is added.
        if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(m_png);
        if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(m_png);
        if (transparency) png_set_tRNS_to_alpha(m_png);
        if (depth == 16) png_set_scale_16(m_png);
        if ((colour & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(m_png);
        if ((colour & PNG_COLOR_MASK_ALPHA) == 0 && !transparency)
            png_set_add_alpha(m_png, 0xFF, PNG_FILLER_AFTER);
        // Must precede png_read_update_info. It returns 7 for an interlaced picture and 1
        // otherwise.
        m_passes = png_set_interlace_handling(m_png);
        png_read_update_info(m_png, m_info);
        // The row size now reflects the conversions. Output buffers are laid out at 4 bytes per
        // pixel, so a different size would write rows past their place.
        if (png_get_rowbytes(m_png, m_info) != static_cast<png_size_t>(w) * 4) {
            error = "unsupported PNG pixel format";
            return false;
        }
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }

    bool read(std::uint8_t* out, int first, int rows, int width, std::string& error) override {
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        // A filled m_whole marks the decoding as done: the first call decodes everything, and
        // later calls only copy their rows, starting at `first`.
        if (m_passes > 1 && m_whole.empty()) {
            // Interlaced: each pass covers the whole picture, so it is decoded whole once.
            const auto height = static_cast<std::size_t>(png_get_image_height(m_png, m_info));
            m_whole.resize(rowBytes * height);
            m_rowPointers.resize(height);
            for (std::size_t y = 0; y < height; ++y) m_rowPointers[y] = &m_whole[rowBytes * y];
            if (!readWhole(error)) return false;
        }
        if (!m_whole.empty()) {
            std::memcpy(out, &m_whole[rowBytes * first], rowBytes * rows);
            done = rows;
            return true;
        }
        if (setjmp(png_jmpbuf(m_png))) {
            error = m_message;
            return false;
        }
        // libpng keeps its own position, so `first` is not needed here, but rows must be read in
        // order. If the sixth row fails, `done` is left at 5.
        for (done = 0; done < rows; ++done) png_read_row(m_png, out + rowBytes * done, nullptr);
        return true;
    }

private:
    // The row pointers are prepared by the caller, so no object with a destructor lives in the
    // function that is jumped into.
    bool readWhole(std::string& error) {
        if (setjmp(png_jmpbuf(m_png))) {
            error = m_message;
            return false;
        }
        png_read_image(m_png, m_rowPointers.data());
        return true;
    }

    // libpng requires that an error handler does not return. The message is copied before the
    // jump, because its text may not outlive the libpng call.
    static void onError(png_structp png, png_const_charp message) {
        static_cast<PngDecoder*>(png_get_error_ptr(png))->m_message = message;
        png_longjmp(png, 1);
    }
    static void onWarning(png_structp, png_const_charp) {}
    static void readMemory(png_structp png, png_bytep out, png_size_t size) {
        auto* self = static_cast<PngDecoder*>(png_get_io_ptr(png));
        // m_offset never passes the size, so the subtraction cannot wrap, as adding `size` to the
        // offset could. png_error does not return, so the copy runs only when enough bytes remain.
        if (self->m_data->size() - self->m_offset < size) png_error(png, "unexpected end of data");
        std::memcpy(out, self->m_data->data() + self->m_offset, size);
        self->m_offset += size;
    }

    std::FILE* m_file;
    const std::string* m_data;
    std::size_t m_offset = 0;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    int m_passes = 1;
    std::vector<std::uint8_t> m_whole;  // an interlaced picture, decoded whole
    std::vector<png_bytep> m_rowPointers;
    std::string m_message = "corrupt PNG data";
};

class JpegDecoder final : public ImageStream::Decoder {
public:
    JpegDecoder(std::FILE* file, const std::string* data) : m_file(file), m_data(data) {}
    ~JpegDecoder() override {
        if (m_created) jpeg_destroy_decompress(&m_info);
    }

    bool begin(int& width, int& height, std::string& error) override {
        // The error manager goes in first because jpeg_create_decompress can itself report an
        // error. The standard error_exit would end the process, so onError replaces it.
        m_info.err = jpeg_std_error(&m_error.mgr);
        m_error.mgr.error_exit = onError;
        if (setjmp(m_error.jump)) {
            error = m_error.message;
            return false;
        }
        jpeg_create_decompress(&m_info);
        // Set only once creation has returned, so the destructor leaves a struct alone that was
        // never set up.
        m_created = true;
        if (m_file) {
            jpeg_stdio_src(&m_info, m_file);
        } else {
            jpeg_mem_src(&m_info, reinterpret_cast<const unsigned char*>(m_data->data()),
                         static_cast<unsigned long>(m_data->size()));
        }
        jpeg_read_header(&m_info, TRUE);
        if (tooLarge(m_info.image_width, m_info.image_height, error)) return false;
        // Takes effect only between reading the header and starting decompression. A colour space
        // that libjpeg cannot convert to RGB, such as CMYK, ends in onError.
        m_info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&m_info);
        width = static_cast<int>(m_info.output_width);
        height = static_cast<int>(m_info.output_height);
        m_row.resize(static_cast<std::size_t>(width) * 3);
        return true;
    }

    bool read(std::uint8_t* out, int, int rows, int width, std::string& error) override {
        if (setjmp(m_error.jump)) {
            error = m_error.message;
            return false;
        }
        // `first` goes unused because libjpeg hands out scanlines in order. Each passes through
        // m_row and is widened from 3 to 4 bytes per pixel: pixel 2 moves from bytes 6-8 to bytes
        // 8-10, and byte 11 becomes the opaque alpha.
        for (done = 0; done < rows; ++done) {
            JSAMPROW row[1] = {m_row.data()};
            jpeg_read_scanlines(&m_info, row, 1);
            std::uint8_t* dst = out + static_cast<std::size_t>(done) * width * 4;
            for (int x = 0; x < width; ++x) {
                dst[x * 4 + 0] = m_row[x * 3 + 0];
                dst[x * 4 + 1] = m_row[x * 3 + 1];
                dst[x * 4 + 2] = m_row[x * 3 + 2];
                dst[x * 4 + 3] = 255;
            }
        }
        return true;
    }

private:
    // `mgr` must stay the first member: libjpeg knows only a pointer to it, and onError casts that
    // back to the whole struct.
    struct ErrorJump {
        jpeg_error_mgr mgr;
        std::jmp_buf jump;
        char message[JMSG_LENGTH_MAX];
    };

    static void onError(j_common_ptr info) {
        auto* err = reinterpret_cast<ErrorJump*>(info->err);
        (*info->err->format_message)(info, err->message);
        std::longjmp(err->jump, 1);
    }

    std::FILE* m_file;
    const std::string* m_data;
    jpeg_decompress_struct m_info{};
    ErrorJump m_error{};
    bool m_created = false;
    std::vector<std::uint8_t> m_row;
};

}  // namespace

ImageStream::ImageStream() = default;

ImageStream::~ImageStream() {
    // The decoder holds the file pointer, so it goes before the file is closed.
    m_decoder.reset();
    if (m_file) std::fclose(m_file);
}

bool ImageStream::openFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        m_error = "cannot read file";
        return false;
    }
    return open(file, nullptr);
}

bool ImageStream::openMemory(const std::string& data) {
    return open(nullptr, &data);
}

bool ImageStream::open(std::FILE* file, const std::string* data) {
    // Stored before anything can fail, so the destructor closes the file on every path.
    m_file = file;
    unsigned char signature[4] = {};
    std::size_t have = 0;
    if (file) {
        have = std::fread(signature, 1, sizeof signature, file);
        // The decoder expects the data from its first byte, signature included.
        std::rewind(file);
    } else {
        // Data shorter than four bytes is copied only as far as it goes; `have` then keeps the
        // tests below from matching on the zero padding.
        have = std::min(data->size(), sizeof signature);
        std::memcpy(signature, data->data(), have);
    }
    static const unsigned char kPng[] = {0x89, 'P', 'N', 'G'};
    if (have == 4 && std::memcmp(signature, kPng, 4) == 0) {
        m_decoder = std::make_unique<PngDecoder>(file, data);
    } else if (have >= 3 && signature[0] == 0xFF && signature[1] == 0xD8) {
        m_decoder = std::make_unique<JpegDecoder>(file, data);
    } else {
        m_error = "not a PNG or JPEG picture";
        return false;
    }
    if (!m_decoder->begin(m_width, m_height, m_error)) {
        m_decoder.reset();
        m_width = m_height = 0;
        return false;
    }
    return true;
}

bool ImageStream::readRows(std::uint8_t* out, int rows) {
    // With 100 rows of which 96 are read, a request for 16 becomes 4. Once all are read it becomes
    // 0, and the call succeeds without writing anything.
    rows = std::min(rows, m_height - m_rowsRead);
    if (!m_decoder) {
        if (m_error.empty()) m_error = "no picture open";
        return false;
    }
    if (rows <= 0) return true;
    const bool ok = m_decoder->read(out, m_rowsRead, rows, m_width, m_error);
    // Added even after a failure, so the whole rows decoded before it still count.
    m_rowsRead += m_decoder->done;
    if (!ok) m_decoder.reset();
    return ok;
}

bool ImageStream::readAll(Image& image) {
    image = Image();
    if (!m_decoder) return false;
    // Sized for the rows still unread. The vector may live here because a decoder's longjmp lands
    // inside its own read, below this frame.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(m_width) * (m_height - m_rowsRead) *
                                     4);
    if (!readRows(pixels.data(), m_height - m_rowsRead)) return false;
    image.width = m_width;
    // readRows has already advanced m_rowsRead, so the height comes from the buffer: 16000 bytes
    // at width 100 are 4000 pixels, or 40 rows.
    image.height = static_cast<int>(pixels.size() / 4 / static_cast<std::size_t>(m_width));
    image.pixels = std::move(pixels);
    return true;
}

}  // namespace engine
