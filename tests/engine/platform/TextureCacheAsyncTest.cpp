/*
 * Drives the shared texture cache's asynchronous loading with PNG files written to a temporary
 * directory, and checks which callbacks arrive, in what order, on which thread and at what
 * decoding cost. request() queues a load whose callback appends to got, and runUntilDelivered()
 * steps the director until nothing is pending, so results are read only after frames have run. A
 * log sink collects lines for the checks on failed files. Cache and director are shared by the
 * whole process, so TearDown() empties the one and resets the other.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Image.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"

namespace engine::testing {
namespace {

// Fills all four channels with 200, so a decoded picture can be checked byte by byte. The check is
// EXPECT_TRUE because gtest's ASSERT macros cannot be used in a function that returns a value.
std::string writePicture(const std::string& dir, const std::string& name, int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<std::size_t>(w) * h * 4, 200);
    std::string path = dir + name;
    EXPECT_TRUE(image.savePng(path));
    return path;
}

struct Delivery {
    std::string file;
    Texture2D* texture;
    std::thread::id thread;
};

class TextureCacheAsyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = makeTempDir("async");
        setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this, so it goes first: a line logged after the fixture's end would be
        // pushed into a destroyed vector.
        setLogSink({});
        TextureCache::shared().removeAllTextures();
        Director::shared().reset();
    }
    void request(const std::string& path) {
        // The callback runs in a later frame, when the caller's string may be gone, so it holds
        // its own copy of the path.
        TextureCache::shared().addImageAsync(path, [this, path](Texture2D* t) {
            got.push_back({path, t, std::this_thread::get_id()});
        });
    }
    // Runs frames until every callback came (at most about five seconds).
    void runUntilDelivered() {
        for (int i = 0; i < 5000 && TextureCache::shared().pendingAsyncCount() > 0; ++i) {
            Director::shared().step();
            // The pause gives the loader time to work; without it the 5000 steps could be used up
            // before a file is decoded.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed ASSERT leaves only this helper, not the test that called it, so the tests check
        // got.size() again before indexing.
        ASSERT_EQ(TextureCache::shared().pendingAsyncCount(), 0u);
    }
    int loggedContaining(const std::string& text) const {
        int n = 0;
        // Each comparison adds 0 or 1, so this counts lines, not occurrences within a line.
        for (const auto& l : logged) n += l.find(text) != std::string::npos;
        return n;
    }

    std::string dir;
    std::vector<std::string> logged;
    std::vector<Delivery> got;
};

TEST_F(TextureCacheAsyncTest, OneCallbackPerRequestInRequestOrderOnTheMainThread) {
    const std::string a = writePicture(dir, "a.png", 8, 4);
    const std::string b = writePicture(dir, "b.png", 2, 2);
    const std::string broken = dir + "broken.png";
    // The text starts like a PNG signature but no picture follows. The temporary stream closes at
    // the end of the statement, so the bytes are on disk before the request.
    std::ofstream(broken) << "\x89PNG but not really a picture";
    const std::string missing = dir + "missing.png";
    const std::size_t decodesBefore = TextureCache::shared().decodeCount();

    // Both failures sit between good files, and a comes twice, so a failure that overtook a slower
    // decode would show as a wrong order.
    const std::vector<std::string> order{a, broken, missing, b, a};
    for (const auto& f : order) request(f);
    EXPECT_TRUE(got.empty());  // never from inside the request
    runUntilDelivered();

    ASSERT_EQ(got.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(got[i].file, order[i]) << i;
        EXPECT_EQ(got[i].thread, std::this_thread::get_id()) << i;
    }
    ASSERT_NE(got[0].texture, nullptr);
    EXPECT_EQ(got[0].texture->getPixelsWide(), 8);
    EXPECT_EQ(got[1].texture, nullptr);
    EXPECT_EQ(got[2].texture, nullptr);
    ASSERT_NE(got[3].texture, nullptr);
    EXPECT_EQ(got[4].texture, got[0].texture);
    EXPECT_EQ(TextureCache::shared().textureForKey(a), got[0].texture);
    // a, broken and b (missing is never read): the second a shares the first one's decoding.
    EXPECT_EQ(TextureCache::shared().decodeCount() - decodesBefore, 3u);
    EXPECT_EQ(loggedContaining("broken.png"), 1);
    EXPECT_EQ(loggedContaining("missing.png"), 1);
}

// A loading screen must last the same number of frames however fast the loader is, for a
// replay to meet its input at the right frames.
TEST_F(TextureCacheAsyncTest, InLockstepEveryRequestIsDeliveredAtTheNextFrameStart) {
    std::vector<std::string> files;
    files.reserve(12);
    for (int i = 0; i < 12; ++i) {
        files.push_back(writePicture(dir, "big" + std::to_string(i) + ".png", 512, 512));
    }
    TextureCache::shared().setLockstep(true);
    for (const auto& f : files) request(f);
    request(dir + "missing.png");
    EXPECT_TRUE(got.empty());
    // A single step with no waiting: twelve pictures of 512 * 512 * 4 bytes, 1 MiB each, and the
    // missing file must all be delivered within it.
    Director::shared().step();
    // Switched off before the first ASSERT, which would leave the test and let the shared cache
    // carry lockstep into the next one.
    TextureCache::shared().setLockstep(false);
    ASSERT_EQ(got.size(), files.size() + 1);
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(got[i].file, files[i]);
        EXPECT_NE(got[i].texture, nullptr) << i;
    }
    EXPECT_EQ(got.back().texture, nullptr);
    EXPECT_EQ(TextureCache::shared().pendingAsyncCount(), 0u);
}

// A large picture is made from its file's header, on either path; a run without a GL
// backend decodes it whole when its pixels are first needed, and keeps them.
TEST_F(TextureCacheAsyncTest, ALargePictureStartsFromItsHeaderAndIsDecodedWhenAsked) {
    const std::string async = writePicture(dir, "async.png", 1024, 1024);
    const std::string sync = writePicture(dir, "sync.png", 1024, 1024);
    request(async);
    runUntilDelivered();
    ASSERT_EQ(got.size(), 1u);
    Texture2D* fromLoader = got[0].texture;
    Texture2D* fromCall = TextureCache::shared().addImage(sync);
    for (Texture2D* t : {fromLoader, fromCall}) {
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->pixelsReleased());
        EXPECT_EQ(t->getPixelsWide(), 1024);
        EXPECT_EQ(t->getPixelsHigh(), 1024);
        // This question needs the pixels, so it triggers the decoding; that is why
        // pixelsReleased() is true before it and false after.
        EXPECT_FALSE(t->drawsNothing(BlendFunc::alpha()));
        EXPECT_FALSE(t->pixelsReleased());
        EXPECT_EQ(t->getImage().pixels, std::vector<std::uint8_t>(1024u * 1024 * 4, 200));
    }
}

TEST_F(TextureCacheAsyncTest, CachedAndSynchronouslyLoadedFilesAreNotDecodedAgain) {
    const std::string a = writePicture(dir, "a.png", 4, 4);
    const std::string c = writePicture(dir, "c.png", 16, 16);
    Texture2D* cached = TextureCache::shared().addImage(a);
    ASSERT_NE(cached, nullptr);
    // Taken after a was loaded, so the one decode expected below is that of c.
    const std::size_t decodesBefore = TextureCache::shared().decodeCount();

    request(a);
    request(c);
    // Asking synchronously while c is in flight finishes (or takes over) that load.
    Texture2D* now = TextureCache::shared().addImage(c);
    ASSERT_NE(now, nullptr);
    runUntilDelivered();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].texture, cached);
    EXPECT_EQ(got[1].texture, now);
    EXPECT_EQ(TextureCache::shared().decodeCount() - decodesBefore, 1u);

    // A failed file is not cached: a fixed file loads on the next request.
    const std::string later = dir + "later.png";
    // The file does not exist yet, so this request yields null; the next one, after the file is
    // written, must yield a picture 3 pixels wide.
    request(later);
    runUntilDelivered();
    writePicture(dir, "later.png", 3, 3);
    request(later);
    runUntilDelivered();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[2].texture, nullptr);
    ASSERT_NE(got[3].texture, nullptr);
    EXPECT_EQ(got[3].texture->getPixelsWide(), 3);
}

// Derives from Ref so that pending requests can retain it, and records null results too, which is
// how a failed load is seen.
class Listener : public Ref {
public:
    void loaded(Ref* object) { textures.push_back(static_cast<Texture2D*>(object)); }
    std::vector<Texture2D*> textures;
};

TEST_F(TextureCacheAsyncTest, TargetCallbacksKeepTheirTargetAliveUntilCalled) {
    const std::string a = writePicture(dir, "a.png", 4, 4);
    auto* listener = new Listener();
    TextureCache::shared().addImageAsync(a, listener, callfuncO_selector(&Listener::loaded));
    TextureCache::shared().addImageAsync(dir + "nope.png", listener,
                                         callfuncO_selector(&Listener::loaded));
    // One reference from new and one for each of the two pending requests. Each delivery gives its
    // own back, also for the file that fails, which leaves 1.
    EXPECT_EQ(listener->retainCount(), 3u);
    runUntilDelivered();
    ASSERT_EQ(listener->textures.size(), 2u);
    EXPECT_NE(listener->textures[0], nullptr);
    EXPECT_EQ(listener->textures[1], nullptr);
    EXPECT_EQ(listener->retainCount(), 1u);
    listener->release();
}

}  // namespace
}  // namespace engine::testing
