#include "Classes/CustomUI/ResourceLoadingLayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"
#include "engine/text/LabelTTF.h"
#include "tests/support/SceneTest.h"

namespace {

namespace fs = std::filesystem;

class Listener : public engine::Ref {
public:
    static Listener* create() { return static_cast<Listener*>((new Listener())->autorelease()); }
    void onDone() {
        ++calls;
        layerGoneFirst = layer && !layer->getParent();
    }
    int calls = 0;
    bool layerGoneFirst = false;
    ResourceLoadingLayer* layer = nullptr;
};

// Asset folders in a temporary directory, reported as the Java side would: "pics" with two
// pictures and a file that is no picture at all, "fonts" with a bitmap font and its two
// pages, "spine" with an export file, its atlas description and its picture, and
// "pictures_only/spine" with a picture alone.
class ResourceLoadingLayerTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        ResourceLoadingLayer::reset();
        m_root = fs::temp_directory_path() / ("zx-loading-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        const fs::path picture = fs::path(ZX_SOURCE_DIR) / "tests/fixtures/battle/unit.png";
        for (const char* dir : {"pics", "spine", "fonts"}) fs::create_directories(m_root / dir);
        const fs::path font = fs::path(ZX_SOURCE_DIR) / "tests/fixtures/content/assets/game";
        fs::copy_file(font / "score_number.fnt", m_root / "fonts/score.fnt");
        fs::copy_file(picture, m_root / "fonts/score_number_0.png");
        fs::copy_file(picture, m_root / "fonts/score_number_1.png");
        fs::copy_file(picture, m_root / "pics/a.png");
        fs::copy_file(picture, m_root / "pics/b.png");
        std::ofstream(m_root / "pics/broken.png") << "not a picture";
        fs::copy_file(picture, m_root / "spine/fx0.png");
        fs::copy(fs::path(ZX_SOURCE_DIR) / "tests/fixtures/armature/spark.plist",
                 m_root / "spine/fx0.plist");
        fs::copy(fs::path(ZX_SOURCE_DIR) / "tests/fixtures/armature/events.ExportJson",
                 m_root / "spine/fx.ExportJson");
        ResourceLoadingLayer::setResource("pics", "a.png,b.png,broken.png");
        ResourceLoadingLayer::setResource("spine", "fx.ExportJson,fx0.plist,fx0.png");
        ResourceLoadingLayer::setResource("fonts",
                                          "score.fnt,score_number_0.png,score_number_1.png");
        ResourceLoadingLayer::setResource("pictures_only/spine", "fx0.png");
        ResourceLoadingLayer::setResource("exports_only/spine", "fx.ExportJson");
        ResourceLoadingLayer::resForeachEnd();
        auto& files = engine::FileUtils::shared();
        m_savedSearchPaths = files.getSearchPaths();
        files.setSearchPaths({m_root.string() + "/", std::string(ZX_SOURCE_DIR) + "/assets/"});
        engine::TextureCache::shared().removeAllTextures();
        m_listener = Listener::create();
    }
    void TearDown() override {
        engine::FileUtils::shared().setSearchPaths(m_savedSearchPaths);
        engine::TextureCache::shared().removeAllTextures();
        ResourceLoadingLayer::reset();
        SceneTest::TearDown();
        fs::remove_all(m_root);
    }

    // A shown loading screen for `folders`, told when it is done.
    ResourceLoadingLayer* show(const std::string& folders) {
        ResourceLoadingLayer* layer = ResourceLoadingLayer::create();
        m_listener->layer = layer;
        layer->setLoadCompleteTarget(m_listener.get(),
                                     engine::callfunc_selector(&Listener::onDone));
        layer->loadFolderList(folders);
        if (layer->getPictureCount() != -1) scene()->addChild(layer, layer->getZOrder());
        return layer;
    }
    // Frames until the listener is called; the pictures decode on the loading thread, so
    // this waits for it in real time too (five seconds at most).
    void stepUntilDone() {
        for (int i = 0; i < 5000 && m_listener->calls == 0; ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    fs::path m_root;
    std::vector<std::string> m_savedSearchPaths;
    engine::RefPtr<Listener> m_listener;
};

TEST_F(ResourceLoadingLayerTest, EveryFileIsAnsweredAlsoOneThatIsNoPictureAndTheScreenEnds) {
    ResourceLoadingLayer* layer = show("pics,spine");
    ASSERT_NE(layer->getParent(), nullptr);
    // The export file is warmed up, not decoded; the atlas description is no picture and
    // is left for the armature to read; the broken picture is answered too.
    EXPECT_EQ(layer->getPictureCount(), 3);
    EXPECT_EQ(layer->getArmatureFiles(), std::vector<std::string>{"spine/fx.ExportJson"});
    EXPECT_EQ(layer->getPercentLabel()->getString(), "0%");
    EXPECT_EQ(layer->getTag(), 9999);

    engine::RefPtr<ResourceLoadingLayer> keep(layer);
    stepUntilDone();
    EXPECT_EQ(m_listener->calls, 1);
    EXPECT_TRUE(m_listener->layerGoneFirst);
    EXPECT_EQ(layer->getLoadedCount(), 3);
    EXPECT_EQ(layer->getPercentLabel()->getString(), "100%");
    const std::string loaded = "pics/a.png";
    EXPECT_NE(engine::TextureCache::shared().textureForKey(loaded), nullptr);
    step(30);
    EXPECT_EQ(m_listener->calls, 1);
}

TEST_F(ResourceLoadingLayerTest, ABitmapFontLoadsItsPagesAsTheLabelsNameThem) {
    ResourceLoadingLayer* layer = show("fonts");
    // Its two pages, once through the font and once as listed.
    EXPECT_EQ(layer->getPictureCount(), 4);
    stepUntilDone();
    ASSERT_EQ(m_listener->calls, 1);
    const std::string page = (m_root / "fonts/score_number_1.png").string();
    EXPECT_NE(engine::TextureCache::shared().textureForKey(page), nullptr) << page;
}

TEST_F(ResourceLoadingLayerTest, FoldersLoadOncePerProcessAndNothingToLoadCompletesAtOnce) {
    show("pics");
    stepUntilDone();
    ASSERT_EQ(m_listener->calls, 1);
    EXPECT_TRUE(ResourceLoadingLayer::checkLoadEnd("pics"));

    // Already loaded, never reported, or pictures only in an armature folder: nothing to
    // load, so the target set beforehand is called from inside loadFolderList.
    for (const char* folders : {"pics", "nowhere", "pictures_only/spine", "pics,nowhere"}) {
        SCOPED_TRACE(folders);
        m_listener->calls = 0;
        ResourceLoadingLayer* layer = show(folders);
        EXPECT_EQ(layer->getPictureCount(), -1);
        EXPECT_EQ(m_listener->calls, 1);
        EXPECT_EQ(layer->getParent(), nullptr);
    }
}

TEST_F(ResourceLoadingLayerTest, AFolderOfExportFilesOnlyStillEnds) {
    // No picture for the texture loader, so no answer would ever end the screen.
    ResourceLoadingLayer* layer = show("exports_only/spine");
    EXPECT_EQ(layer->getPictureCount(), 0);
    stepUntilDone();
    EXPECT_EQ(m_listener->calls, 1);
    EXPECT_TRUE(m_listener->layerGoneFirst);
}

TEST_F(ResourceLoadingLayerTest, ATargetSetAfterLoadingIsCalledOnceWhenTheScreenEnters) {
    show("pics");
    stepUntilDone();
    m_listener->calls = 0;

    ResourceLoadingLayer* layer = ResourceLoadingLayer::create();
    m_listener->layer = layer;
    layer->loadFolderList("pics");
    EXPECT_EQ(layer->getPictureCount(), -1);
    layer->setLoadCompleteTarget(m_listener.get(), engine::callfunc_selector(&Listener::onDone));
    EXPECT_EQ(m_listener->calls, 0);
    scene()->addChild(layer);
    EXPECT_EQ(m_listener->calls, 1);
    EXPECT_EQ(layer->getParent(), nullptr);
    step(5);
    EXPECT_EQ(m_listener->calls, 1);
}

}  // namespace
