/*
 * Checks that a texture accepts only a pixel buffer of exactly width × height × 4 bytes, both when
 * created and when its image is replaced.
 */
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

Image sized(int w, int h, std::size_t bytes) {
    Image img;
    img.width = w;
    img.height = h;
    // The byte count is independent of the size, so a test can make buffers that do not fit.
    img.pixels.assign(bytes, 7);
    return img;
}

TEST(Texture2D, PixelBufferMustMatchTheSize) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(Texture2D::createWithImage(sized(0, 4, 0)), nullptr);
    EXPECT_EQ(Texture2D::createWithImage(sized(4, 4, 10), "short"), nullptr);
    EXPECT_EQ(Texture2D::createWithImage(sized(2, 2, 64), "long"), nullptr);
    Texture2D* ok = Texture2D::createWithImage(sized(4, 2, 32), "ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getContentSize(), (Size{4, 2}));
    const auto generation = ok->getGeneration();
    ok->setImage(sized(8, 8, 3));  // refused: keeps the old pixels
    EXPECT_EQ(ok->getPixelsWide(), 4);
    EXPECT_EQ(ok->getGeneration(), generation);
    ok->setImage(sized(8, 8, 256));
    EXPECT_EQ(ok->getPixelsWide(), 8);
    EXPECT_EQ(ok->getGeneration(), generation + 1);
    setLogSink({});
    // Four images are refused above but three lines are expected, so one refusal is silent.
    EXPECT_EQ(lines.size(), 3u);
}

}  // namespace
}  // namespace engine
