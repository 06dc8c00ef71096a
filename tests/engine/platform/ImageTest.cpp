/*
 * Checks that pictures survive saving and decoding, and that bad input is refused without leaving
 * stale pixels behind. Pictures saved by savePng or written by the test helpers are read as raw
 * bytes and handed to decode, which keeps file access apart from decoding. Broken inputs are made
 * by cutting or patching a good encoded file at offsets fixed by its format.
 */
#include "engine/platform/Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <zlib.h>

#include "tests/engine/platform/TestPictures.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

std::string readAll(const std::string& path) {
    // Binary mode keeps line-ending bytes unchanged. A file that cannot be opened gives an empty
    // string, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A w × h picture whose pixel (x, y) is (x·40, y·40, 100, alpha).
Image gradient(int w, int h, std::uint8_t alpha = 255) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // In a 5-wide picture, pixel (2, 1) starts at byte (1 * 5 + 2) * 4 = 28 and holds 80,
            // 40, 100. From coordinate 7 on the casts wrap: 280 becomes 24.
            std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 40);
            p[1] = static_cast<std::uint8_t>(y * 40);
            p[2] = 100;
            p[3] = alpha;
        }
    }
    return img;
}

TEST(Image, PngRoundTripKeepsSizeRowOrderAndAlpha) {
    const std::string path = engine::testing::makeTempDir("image") + "g.png";
    Image original = gradient(5, 3, 77);
    ASSERT_TRUE(original.savePng(path));
    Image back;
    std::string error;
    ASSERT_TRUE(back.decode(readAll(path), &error)) << error;
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, original.pixels);  // top row first, straight alpha
    Image viaFile;
    EXPECT_TRUE(viaFile.loadFile(path));
    EXPECT_EQ(viaFile.pixels, original.pixels);
}

TEST(Image, JpegDecodesToOpaqueRgba) {
    Image img;
    std::string error;
    ASSERT_TRUE(img.decode(readAll(engine::testing::writeTestJpeg("j.jpg", 6, 4)), &error))
        << error;
    EXPECT_EQ(img.width, 6);
    EXPECT_EQ(img.height, 4);
    ASSERT_EQ(img.pixels.size(), 6u * 4u * 4u);
    // Flat colour (200, 40, 90) survives lossy coding closely; alpha is opaque.
    EXPECT_NEAR(img.pixels[0], 200, 6);
    EXPECT_NEAR(img.pixels[1], 40, 6);
    EXPECT_NEAR(img.pixels[2], 90, 6);
    EXPECT_EQ(img.pixels[3], 255);
    EXPECT_EQ(img.pixels.back(), 255);
}

TEST(Image, BrokenDataFailsWithAReasonAndLeavesTheImageEmpty) {
    const std::string png = readAll(engine::testing::writeTestPng("ok.png", 8, 8));
    const std::string jpeg = readAll(engine::testing::writeTestJpeg("ok.jpg", 16, 16));
    // PNG headers claiming a huge picture (CRC fixed up so only the size is wrong): refused
    // instead of allocating 40 GB, or 144 MB for 6000 x 6000, over the 4096 x 4096 budget.
    auto pngClaiming = [&](unsigned w, unsigned h) {
        std::string s = png;
        for (int i = 0; i < 4; ++i) {
            s[16 + i] = static_cast<char>((w >> (24 - 8 * i)) & 0xFF);
            s[20 + i] = static_cast<char>((h >> (24 - 8 * i)) & 0xFF);
        }
        // The IHDR checksum covers the chunk type and its 13 data bytes, 17 in all from offset 12,
        // and is stored big-endian at offset 29.
        const unsigned long crc = crc32(0, reinterpret_cast<const unsigned char*>(&s[12]), 17);
        for (int i = 0; i < 4; ++i) s[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
        return s;
    };
    // A JPEG whose frame header claims 65000 × 65000.
    std::string hugeJpeg = jpeg;
    const std::size_t sof = hugeJpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // After the two marker bytes come a 2-byte length and a precision byte, then height at +5 and
    // width at +7, both big-endian: 0xFDE8 is 65000.
    hugeJpeg[sof + 5] = static_cast<char>(0xFD);
    hugeJpeg[sof + 6] = static_cast<char>(0xE8);
    hugeJpeg[sof + 7] = static_cast<char>(0xFD);
    hugeJpeg[sof + 8] = static_cast<char>(0xE8);

    struct Case {
        const char* what;
        std::string data;
    };
    const Case cases[] = {
        {"empty", ""},
        {"text", "hello, this is not a picture"},
        {"truncated png", png.substr(0, png.size() / 2)},
        {"png header only", png.substr(0, 8)},
        {"corrupted png body",
         [&] {
             std::string s = png;
             // Damage starts beyond the 33 bytes of signature and IHDR and stops before the
             // 12-byte IEND chunk, so the failure has to come from the data in between.
             for (std::size_t i = 40; i < s.size() - 12; ++i) s[i] = static_cast<char>(i * 7);
             return s;
         }()},
        {"jpeg marker only", jpeg.substr(0, 4)},
        {"huge png", pngClaiming(100000, 100000)},
        {"png over the pixel budget", pngClaiming(6000, 6000)},
        {"huge jpeg", hugeJpeg},
    };
    for (const Case& c : cases) {
        // Starts from a filled picture, so the checks below show that a failed decode clears old
        // pixels.
        Image img = gradient(2, 2);
        std::string error;
        EXPECT_FALSE(img.decode(c.data, &error)) << c.what;
        EXPECT_TRUE(img.empty()) << c.what;
        EXPECT_TRUE(img.pixels.empty()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // These cases must fail because of their size; a failure for another reason, such as a bad
        // checksum, does not count.
        if (std::string(c.what).find("huge") == 0 ||
            std::string(c.what).find("budget") != std::string::npos) {
            EXPECT_NE(error.find("too large"), std::string::npos) << c.what << ": " << error;
        }
    }
}

TEST(Image, MissingFileAndEmptyImage) {
    Image img;
    std::string error;
    EXPECT_FALSE(img.loadFile("no/such/picture.png", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(img.savePng(engine::testing::makeTempDir("empty") + "e.png"));
}

}  // namespace
}  // namespace engine
