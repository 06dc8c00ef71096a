/*
 * Builds a scene around one particle emitter or armature named on the command line.
 * makePreviewScene sets the game's search paths, picks a builder by the file's extension and puts
 * the scene together only once that builder has returned a node. Both builders pass the name
 * through resolve before asking FileUtils for it, so a file on disk wins over one in the data
 * folder. An emitter sits in a holder that restarts it, while an armature is simply told to play.
 */
#include "host/PreviewScene.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Classes/AppDelegate.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelTTF.h"

namespace host {

namespace {

const engine::Point kCentre{270, 480};

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the subtraction would wrap round for a string shorter than
    // the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Drops the folders and the last extension: "spine/hero_1.ExportJson" gives "hero_1".
std::string baseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// A file that exists on disk as given is read from there (its pictures beside it); any
// other name is looked up the way the game looks up its own.
std::string resolve(const std::string& file) {
    // With an error code the file checks report failure through ec instead of throwing, and the
    // name is then returned as it came.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return file;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    return ec ? file : absolute.lexically_normal().string();
}

void reportMissing(const char* kind, const std::string& file) {
    std::fprintf(stderr,
                 "zephyrix: --preview: no %s file \"%s\" on disk or in the data folder %s\n", kind,
                 file.c_str(), engine::FileUtils::shared().getResourceRoot().c_str());
}

// Keeps a finished emitter on screen by starting it again.
class LoopingEmitterHolder : public engine::Node {
public:
    static LoopingEmitterHolder* create(const std::string& file) {
        auto* holder = new LoopingEmitterHolder();
        holder->init();
        holder->autorelease();
        // Set before restart, which loads from it. If that fails, the holder needs no delete, as
        // it has already been autoreleased.
        holder->m_file = file;
        return holder->restart() ? holder : nullptr;
    }
    void update(float) override {
        // An emitter that has stopped may still have particles in flight, so the restart waits
        // until the last one is gone.
        if (m_emitter && !m_emitter->isActive() && m_emitter->particles().empty()) restart();
    }

private:
    bool restart() {
        if (m_emitter) m_emitter->removeFromParent();
        m_emitter = engine::ParticleEmitter::create(m_file);
        if (!m_emitter) return false;
        // update reads m_emitter after the emitter has finished, so the emitter must stay our
        // child until restart itself removes it.
        m_emitter->setAutoRemoveOnFinish(false);
        addChild(m_emitter);
        scheduleUpdate();
        return true;
    }
    std::string m_file;
    engine::ParticleEmitter* m_emitter = nullptr;  // borrowed: our child
};

engine::Node* makeEmitter(const std::string& request) {
    const std::string file = resolve(request);
    if (!engine::FileUtils::shared().isFileExist(file)) {
        reportMissing("particle", request);
        return nullptr;
    }
    return LoopingEmitterHolder::create(file);
}

// The first colon ends the file and the second ends the armature: "a.ExportJson:body:run" plays
// run on body, and "a.ExportJson::run" leaves the armature empty, so the one named like the file
// is used.
engine::Node* makeArmature(const std::string& request) {
    std::string file = request, armature, movement;
    std::size_t colon = request.find(':');
    if (colon != std::string::npos) {
        file = request.substr(0, colon);
        armature = request.substr(colon + 1);
        colon = armature.find(':');
        if (colon != std::string::npos) {
            movement = armature.substr(colon + 1);
            armature = armature.substr(0, colon);
        }
    }
    const std::string named = file;
    file = resolve(file);
    if (!engine::FileUtils::shared().isFileExist(file)) {
        reportMissing("armature", named);
        return nullptr;
    }
    // create below is given only a name, so the file's data has to be registered first.
    engine::ArmatureDataManager::shared().addArmatureFileInfo(file);
    engine::Armature* node = engine::Armature::create(armature.empty() ? baseName(file) : armature);
    // An unknown name shows as a node without armature data, which would have nothing to play.
    if (!node->getArmatureData()) {
        std::fprintf(stderr, "zephyrix: --preview: \"%s\" has no armature \"%s\"\n", file.c_str(),
                     armature.c_str());
        return nullptr;
    }
    if (movement.empty()) {
        node->getAnimation()->playByIndex(0, engine::ArmatureAnimation::kFromFile, 1);
    } else {
        node->getAnimation()->play(movement, engine::ArmatureAnimation::kFromFile, 1);
    }
    return node;
}

}  // namespace

engine::Scene* makePreviewScene(const std::string& request) {
    AppDelegate::setGameSearchPaths();
    // Without a colon, find gives npos and substr keeps the whole request. The extension is tested
    // on this part because an armature's request may end in a movement name.
    const std::string file = request.substr(0, request.find(':'));
    engine::Node* subject = nullptr;
    if (endsWith(file, ".plist")) {
        subject = makeEmitter(file);
    } else if (endsWith(file, ".ExportJson")) {
        subject = makeArmature(request);
    } else {
        std::fprintf(stderr,
                     "zephyrix: --preview takes a .plist emitter or a .ExportJson armature, not "
                     "\"%s\"\n",
                     request.c_str());
    }
    if (!subject) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B{20, 22, 34, 255}));
    subject->setPosition(kCentre);
    scene->addChild(subject);
    engine::LabelTTF* title = engine::LabelTTF::create(request, "", 22);
    title->setPosition({270, 930});
    scene->addChild(title);
    return scene;
}

}  // namespace host
