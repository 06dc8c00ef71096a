/*
 * Converts PNG and JPEG data to plain RGBA pixels and writes such pixels back as PNG. `decode`
 * picks the decoder from the first bytes of the data, not from a file name; each decoder checks
 * the size given in the header before allocating pixels, and fills the picture only once
 * everything has succeeded. `loadFile` puts a search-path read in front of `decode`. No state is
 * shared between calls, so separate pictures can be decoded on different threads.
 */
#include "engine/platform/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

// jpeglib.h needs stdio's FILE declared first.
#include <jpeglib.h>

#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Larger pictures are refused rather than trusted: a corrupted header would otherwise ask
// for gigabytes. Well above the game's largest picture (1024 x 1024) and what a phone
// GPU takes; at most 64 MB of pixels.
constexpr unsigned int kMaxSide = 8192;
// 16,777,216 pixels, so both limits matter: 8192 x 2048 just passes, while 8192 x 4096 is refused
// although neither side is too long.
constexpr unsigned long long kMaxPixels = 4096ull * 4096;

// The product is taken in 64 bits, since two large 32-bit sides could wrap round to a small
// number.
bool tooLarge(unsigned int w, unsigned int h, std::string& error) {
    if (w <= kMaxSide && h <= kMaxSide && static_cast<unsigned long long>(w) * h <= kMaxPixels)
        return false;
    error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " is too large";
    return true;
}

bool decodePng(const std::string& data, Image& out, std::string& error) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data.data(), data.size())) {
        error = img.message;
        return false;
    }
    if (tooLarge(img.width, img.height, error)) {
        png_image_free(&img);
        return false;
    }
    // Set after the header is read, which fills in the file's own format; libpng then converts
    // greyscale, palette and other layouts to RGBA. The buffer size below depends on it.
    img.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        error = img.message;
        png_image_free(&img);
        return false;
    }
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    out.pixels = std::move(pixels);
    return true;
}

// `mgr` must stay the first member: libjpeg hands back a pointer to it, which `onJpegError` casts
// to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    // libjpeg's default handler ends the process, and an error handler must not return to the
    // library; the jump lands in the setjmp branch of `decodeJpeg`.
    std::longjmp(err->jump, 1);
}

bool decodeJpeg(const std::string& data, Image& out, std::string& error) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onJpegError;
    // Everything with a destructor lives outside the setjmp/longjmp span, which skips
    // destructors.
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> row;
    // Must come before the first libjpeg call that can fail, as the handler jumps here. The text
    // was already formatted into `err.message`.
    if (setjmp(err.jump)) {
        error = err.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (tooLarge(info.image_width, info.image_height, error)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Takes effect only between reading the header and starting the decompression; the row buffer
    // below counts on three bytes a pixel.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int w = static_cast<int>(info.output_width);
    const int h = static_cast<int>(info.output_height);
    // Filling with 255 makes the picture opaque: JPEG has no alpha, and the loop below writes just
    // the first three of every four bytes.
    pixels.assign(static_cast<std::size_t>(w) * h * 4, 255);
    row.resize(static_cast<std::size_t>(w) * 3);
    while (info.output_scanline < info.output_height) {
        // Read before the call below, which advances output_scanline.
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        std::uint8_t* dst = pixels.data() + static_cast<std::size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            dst[x * 4 + 0] = row[x * 3 + 0];
            dst[x * 4 + 1] = row[x * 3 + 1];
            dst[x * 4 + 2] = row[x * 3 + 2];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out.width = w;
    out.height = h;
    out.pixels = std::move(pixels);
    return true;
}

}  // namespace

bool Image::decode(const std::string& data, std::string* error) {
    width = height = 0;
    pixels.clear();
    std::string reason;
    bool ok = false;
    // The bytes are compared as unsigned because plain char may be signed, where 0xFF would read
    // as -1 and never match.
    static const unsigned char kPng[] = {0x89, 'P', 'N', 'G'};
    if (data.size() >= 8 && std::memcmp(data.data(), kPng, 4) == 0) {
        ok = decodePng(data, *this, reason);
    } else if (data.size() >= 3 && static_cast<unsigned char>(data[0]) == 0xFF &&
               static_cast<unsigned char>(data[1]) == 0xD8) {
        ok = decodeJpeg(data, *this, reason);
    } else {
        reason = "not a PNG or JPEG picture";
    }
    // A failed decode leaves the picture empty. `error` is written on failure alone, so after a
    // success it keeps whatever text it held.
    if (!ok) {
        width = height = 0;
        pixels.clear();
        if (error) *error = reason;
    }
    return ok;
}

bool Image::loadFile(const std::string& name, std::string* error) {
    auto data = FileUtils::shared().getFileData(name);
    if (!data) {
        if (error) *error = "cannot read file";
        width = height = 0;
        pixels.clear();
        return false;
    }
    return decode(*data, error);
}

// `path` is used as given, without the search paths. `pixels` must hold width * height * 4 bytes,
// since `empty` looks at the two sides alone; the row stride of 0 means tightly packed rows.
bool Image::savePng(const std::string& path) const {
    if (empty()) return false;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(width);
    img.height = static_cast<png_uint_32>(height);
    img.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&img, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

}  // namespace engine
