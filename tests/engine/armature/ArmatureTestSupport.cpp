/*
 * Stages fixtures for the armature tests and turns what an armature does into plain values they
 * can compare. The suite setup fills one shared folder with fixture files and generated pictures,
 * and load() registers a file from it and puts the armature in the scene. From there drawn() and
 * pictures() reduce its rendering to file names, while the recorder and the log collector gather
 * events and log lines as text. The armature registry is emptied before and after each test.
 */
#include "tests/engine/armature/ArmatureTestSupport.h"

#include <filesystem>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/platform/Image.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

namespace engine::testing {

namespace {

Image solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Image image;
    image.width = w;
    image.height = h;
    // Four bytes per pixel in RGBA order, so a 4x2 picture takes 32; alpha is 255 throughout.
    image.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int i = 0; i < w * h; ++i) {
        image.pixels[i * 4 + 0] = r;
        image.pixels[i * 4 + 1] = g;
        image.pixels[i * 4 + 2] = b;
        image.pixels[i * 4 + 3] = 255;
    }
    return image;
}

}  // namespace

DrawList drawn(Armature* armature) {
    DrawList list;
    armature->visit(list, AffineTransform::identity(), 255, colors::white);
    return list;
}

std::vector<std::string> pictures(const DrawList& list) {
    std::vector<std::string> out;
    for (const DrawCommand& c : list.commands()) {
        if (c.type != DrawCommand::Type::Quads) continue;
        const std::string& name = c.texture->getName();
        // One entry per quad, not per command, so index i here matches list.quads()[i].
        for (std::uint32_t i = 0; i < c.quadCount; ++i) {
            // Without a slash rfind gives npos, and adding 1 wraps to 0, which keeps the whole
            // name.
            out.push_back(name.substr(name.rfind('/') + 1));
        }
    }
    return out;
}

ArmatureLog::ArmatureLog() {
    // The sink captures this, so the destructor has to replace it before the object goes away.
    setLogSink([this](const std::string& line) { lines.push_back(line); });
}

ArmatureLog::~ArmatureLog() {
    setLogSink({});
}

int ArmatureLog::count(const std::string& text) const {
    int n = 0;
    // Adds 0 or 1 per line, so a line holding the text twice counts once.
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
}

RefPtr<EventRecorder> EventRecorder::make() {
    auto* r = new EventRecorder();
    RefPtr<EventRecorder> p(r);
    // Drops the reference from new, leaving p as the sole owner.
    r->release();
    return p;
}

void EventRecorder::listen(Armature* armature) {
    armature->getAnimation()->setMovementEventCallFunc(
        this, movementEvent_selector(&EventRecorder::onMovement));
    armature->getAnimation()->setFrameEventCallFunc(this,
                                                    frameEvent_selector(&EventRecorder::onFrame));
}

void EventRecorder::onMovement(Armature* armature, MovementEventType type,
                               const std::string& movement) {
    // Indexed by the enum's value, so the order must match MovementEventType.
    static const char* const kNames[] = {"start", "complete", "loop"};
    events.push_back(std::string(kNames[static_cast<int>(type)]) + " " + movement);
    senders.push_back(armature);
}

void EventRecorder::onFrame(Armature* armature, const std::string& bone, const std::string& event,
                            int keyFrame, int currentFrame) {
    events.push_back("frame " + bone + "/" + event + "@" + std::to_string(keyFrame) + "/" +
                     std::to_string(currentFrame));
    senders.push_back(armature);
}

std::vector<std::string> EventRecorder::take() {
    // The swap leaves events empty for the next call; senders is not cleared and keeps growing.
    std::vector<std::string> out;
    out.swap(events);
    return out;
}

std::string ArmatureTest::s_dir;

void ArmatureTest::SetUpTestSuite() {
    // Runs once for each derived suite, but they share s_dir, so only the first one stages files.
    if (!s_dir.empty()) return;
    s_dir = makeTempDir("armature");
    std::filesystem::copy(sourcePath("tests/fixtures/armature"), s_dir,
                          std::filesystem::copy_options::recursive);
    solid(4, 2, 255, 0, 0).savePng(s_dir + "red.png");
    solid(2, 4, 0, 255, 0).savePng(s_dir + "green.png");
    solid(6, 6, 0, 0, 255).savePng(s_dir + "blue.png");
    solid(2, 2, 255, 255, 255).savePng(s_dir + "dot.png");
    solid(16, 8, 90, 90, 90).savePng(s_dir + "atlas0.png");
    solid(16, 8, 30, 30, 30).savePng(s_dir + "atlas1.png");
}

void ArmatureTest::SetUp() {
    SceneTest::SetUp();
    ArmatureDataManager::shared().removeAll();
}

void ArmatureTest::TearDown() {
    ArmatureDataManager::shared().removeAll();
    SceneTest::TearDown();
    TextureCache::shared().removeAllTextures();
}

std::string ArmatureTest::fixture(const std::string& name) {
    return s_dir + name;
}

Armature* ArmatureTest::load(const std::string& file, const std::string& armature) {
    // The result is ignored because some tests load bad files on purpose and expect an empty
    // armature.
    ArmatureDataManager::shared().addArmatureFileInfo(fixture(file));
    Armature* a = Armature::create(armature);
    scene()->addChild(a);
    return a;
}

}  // namespace engine::testing
