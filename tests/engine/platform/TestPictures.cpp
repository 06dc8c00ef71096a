/*
 * Generates small PNG and JPEG files with known pixels for picture-loading tests. Both writers
 * report a failure to the running test without stopping it and return the path in any case.
 */
#include "tests/engine/platform/TestPictures.h"

#include <cstdio>
#include <vector>
// jpeglib.h needs stdio's FILE declared first.
#include <jpeglib.h>

#include "engine/platform/Image.h"
#include "tests/support/EngineFixture.h"

namespace engine::testing {

std::string writeTestPng(const std::string& name, int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Pixels are appended row by row from the top. The casts wrap above 255, so x = 6
            // gives 240 but x = 7 gives 280 − 256 = 24.
            img.pixels.insert(img.pixels.end(), {static_cast<std::uint8_t>(x * 40),
                                                 static_cast<std::uint8_t>(y * 40), 100, 255});
        }
    }
    std::string path = makeTempDir("png") + name;
    EXPECT_TRUE(img.savePng(path)) << path;
    return path;
}

std::string writeTestJpeg(const std::string& name, int w, int h) {
    std::string path = makeTempDir("jpeg") + name;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        ADD_FAILURE() << "cannot write " << path;
        return path;
    }
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the quality then
    // adjusts the default tables.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row;
    for (int x = 0; x < w; ++x) row.insert(row.end(), {200, 40, 90});
    // The rows are all alike, so one buffer is written h times; jpeg_write_scanlines advances
    // next_scanline.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Writes out the remaining data, so it has to come before the file is closed.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
    return path;
}

}  // namespace engine::testing
