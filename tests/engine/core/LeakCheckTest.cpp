/*
 * Builds, runs and tears down several scenes on a worker thread, then asks the leak sanitizer
 * whether any memory was lost. The rounds cover nodes, user objects, containers, touches and scene
 * replacement. Without the address sanitizer the test is skipped.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Array.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Dictionary.h"
#include "engine/core/String.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "tests/support/SceneTest.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro, Clang through __has_feature, which needs a nested
// #if because other compilers could not parse the call.
#define ZX_HAS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZX_HAS_LSAN 1
#endif
#endif

#ifdef ZX_HAS_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {
namespace {

class LeakCheck : public engine::testing::SceneTest {
protected:
    // Builds and tears down scenes the way the game does, leaving nothing behind.
    void playRounds() {
        Image image;
        image.width = image.height = 4;
        // 4 * 4 pixels at 4 bytes each make 64.
        image.pixels.assign(64, 9);
        RefPtr<Texture2D> tex = Texture2D::createWithImage(std::move(image), "leak");
        for (int round = 0; round < 3; ++round) {
            Scene* s = Scene::create();
            Layer* layer = LayerColor::create(Color4B{1, 2, 3, 4});
            layer->setTouchEnabled(true);
            layer->setKeypadEnabled(true);
            s->addChild(layer);
            for (int i = 0; i < 20; ++i) {
                Sprite* sprite = Sprite::createWithTexture(tex.get());
                sprite->setUserObject(String::create("payload"));
                sprite->addChild(Node::create(), -1, i);
                layer->addChild(sprite, i % 4, i);
            }
            Array* array = Array::create();
            Dictionary* dict = Dictionary::create();
            dict->setObject(String::create("v"), "k");
            array->addObject(dict);
            Director::shared().replaceScene(s);
            step(2);
            // Removes one sprite, with its child and payload, while the scene is running; the
            // other 19 go with the scene.
            layer->removeChildByTag(3);
            TouchDispatcher::shared().touchBegan(1, {5, 5});
            TouchDispatcher::shared().touchEnded(1, {5, 5});
            step();
        }
        // Reset comes before the drain so that anything autoreleased during teardown is released
        // too.
        Director::shared().reset();
        AutoreleasePool::shared().drain();
    }
};

TEST_F(LeakCheck, ScenesNodesAndContainersAreAllFreed) {
#ifndef ZX_HAS_LSAN
    GTEST_SKIP() << "needs the address sanitizer build";
#else
    // On a thread of its own, so no stale pointer on this stack hides a leak from the
    // sanitizer's scan.
    std::thread worker([this] { playRounds(); });
    // The worker must have finished before the scan, so that its stack no longer counts as holding
    // pointers.
    worker.join();
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

}  // namespace
}  // namespace engine
