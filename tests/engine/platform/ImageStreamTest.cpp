/*
 * Checks that a picture decoded in bands through ImageStream gives the same RGBA bytes as one
 * decoded whole through Image. Small PNGs are described as raw rows, encoded with libpng into a
 * temp directory, then read back by both routes and compared with hand-written texels. Generated
 * PNG and JPEG pictures are then compared between the two decoders alone, with a height that is no
 * multiple of the band.
 */
#include "engine/platform/ImageStream.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/Image.h"
#include "tests/engine/platform/TestPictures.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// A PNG of 3 × 2 texels written with libpng as it stands: `rows` are its raw rows in
// the colour type's own layout (16-bit samples big-endian).
struct RawPng {
    int colourType;
    int depth;
    bool interlaced;
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_color> palette;
    // May be shorter than the palette; entries past its end are opaque. With {0, 128} and three
    // colours, index 2 comes out with alpha 255.
    std::vector<png_byte> paletteAlpha;  // tRNS
};

std::string write(const RawPng& raw, const std::string& name) {
    std::string path = engine::testing::makeTempDir("stream") + name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng reports an error by jumping back here, so the failure is
    // recorded and control still reaches the shared cleanup below.
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "cannot write " << path;
    } else {
        png_init_io(png, out);
        // The size is fixed, so a case must supply two rows of three texels each: one byte per row
        // for 2-bit indices, 18 bytes for 16-bit RGB.
        png_set_IHDR(png, info, 3, 2, raw.depth, raw.colourType,
                     raw.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (!raw.palette.empty())
            png_set_PLTE(png, info, raw.palette.data(), static_cast<int>(raw.palette.size()));
        if (!raw.paletteAlpha.empty()) {
            png_set_tRNS(png, info, raw.paletteAlpha.data(),
                         static_cast<int>(raw.paletteAlpha.size()), nullptr);
        }
        png_write_info(png, info);
        std::vector<png_bytep> rows;
        for (const auto& row : raw.rows) rows.push_back(const_cast<png_bytep>(row.data()));
        // Takes full-width rows even for an interlaced picture and makes the Adam7 passes itself.
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return path;
}

TEST(ImageStream, EveryKindOfPngBecomesStraightRgbaInBandsAsWhole) {
    using Texels = std::vector<std::uint8_t>;
    struct Case {
        const char* what;
        RawPng png;
        Texels rgba;  // the 3 × 2 texels expected, top row first
    };
    // In the palette case 0b00011000 splits into 00 01 10 and two padding bits. The 16-bit samples
    // reduce to one byte each: 0x1234 gives 0x12, whether the low byte is dropped or the value is
    // rounded.
    const Case cases[] = {
        {"grey",
         {PNG_COLOR_TYPE_GRAY, 8, false, {{0, 128, 255}, {1, 2, 3}}, {}, {}},
         {0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255,  //
          1, 1, 1, 255, 2,   2,   2,   255, 3,   3,   3,   255}},
        {"grey and alpha, interlaced",
         {PNG_COLOR_TYPE_GRAY_ALPHA,
          8,
          true,
          {{10, 0, 20, 128, 30, 255}, {40, 1, 50, 2, 60, 3}},
          {},
          {}},
         {10, 10, 10, 0, 20, 20, 20, 128, 30, 30, 30, 255,  //
          40, 40, 40, 1, 50, 50, 50, 2,   60, 60, 60, 3}},
        {"palette of 2 bits with transparency",
         {PNG_COLOR_TYPE_PALETTE,
          2,
          false,
          {{0b00011000}, {0b10000100}},  // indices 0 1 2 / 2 0 1
          {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
          {0, 128}},
         {255, 0, 0,   0,   0,   255, 0, 128, 0, 0,   255, 255,  //
          0,   0, 255, 255, 255, 0,   0, 0,   0, 255, 0,   128}},
        {"16-bit colour without alpha",
         {PNG_COLOR_TYPE_RGB,
          16,
          false,
          {{0xFF, 0xFF, 0, 0, 0x80, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
           {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
          {},
          {}},
         {255,  0,    128,  255, 0, 0, 0, 255, 0, 0, 0, 255,  //
          0x12, 0x56, 0x9A, 255, 0, 0, 0, 255, 0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = write(c.png, "kind.png");
        Image whole;
        std::string error;
        ASSERT_TRUE(whole.loadFile(path, &error)) << error;
        EXPECT_EQ(whole.width, 3);
        EXPECT_EQ(whole.height, 2);
        EXPECT_EQ(whole.pixels, c.rgba);

        ImageStream stream;
        ASSERT_TRUE(stream.openFile(path)) << stream.error();
        // No expected texel holds a 7, so a byte the stream leaves unwritten shows up in the
        // comparison.
        Texels banded(3 * 2 * 4, 7);
        ASSERT_TRUE(stream.readRows(banded.data(), 1));
        // Row 1 starts at byte 3 * 4 = 12. Five rows are asked for with one left, and the buffer
        // has room for just that one.
        ASSERT_TRUE(stream.readRows(banded.data() + 12, 5));  // no more than is left
        EXPECT_EQ(stream.rowsRead(), 2);
        EXPECT_EQ(banded, c.rgba);
    }
}

TEST(ImageStream, APictureReadInBandsIsThePictureDecodedWhole) {
    for (const std::string& path : {engine::testing::writeTestPng("bands.png", 7, 9),
                                    engine::testing::writeTestJpeg("bands.jpg", 7, 9)}) {
        SCOPED_TRACE(path);
        Image whole;
        ASSERT_TRUE(whole.loadFile(path));
        ImageStream stream;
        ASSERT_TRUE(stream.openFile(path));
        ASSERT_EQ(stream.width(), 7);
        ASSERT_EQ(stream.height(), 9);
        std::vector<std::uint8_t> bands(whole.pixels.size());
        // Bands start at rows 0, 4 and 8, so the last call asks for four rows when one remains.
        for (int y = 0; y < 9; y += 4) ASSERT_TRUE(stream.readRows(bands.data() + y * 7 * 4, 4));
        EXPECT_EQ(bands, whole.pixels);
    }
    ImageStream missing;
    EXPECT_FALSE(missing.openFile("/no/such/picture.png"));
    EXPECT_EQ(missing.error(), "cannot read file");
}

}  // namespace
}  // namespace engine
