// libFuzzer entry point for sprite-sheet atlases (property lists of frames): any bytes must
// register frames or nothing, without a crash, a sanitizer report or a hang, and every
// frame registered must be forgotten with its atlas.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/platform/Image.h"
#include "engine/platform/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

engine::Texture2D* sheet() {
    static engine::Texture2D* texture = [] {
        engine::Image image;
        image.width = 64;
        image.height = 64;
        image.pixels.assign(64 * 64 * 4, 200);
        engine::Texture2D* t = engine::Texture2D::createWithImage(std::move(image), "sheet.png");
        t->retain();
        return t;
    }();
    return texture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const std::string path = fuzz::writeScratch("atlas.plist", data, size);
    auto& cache = engine::SpriteFrameCache::shared();
    const int registered = cache.addSpriteFramesWithFile(path, sheet());
    if (registered < 0 || cache.count() < static_cast<std::size_t>(registered)) __builtin_trap();
    cache.removeSpriteFramesFromFile(path);
    if (cache.count() != 0) __builtin_trap();
    engine::AutoreleasePool::shared().drain();
    return 0;
}
