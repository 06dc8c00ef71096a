/*
 * Builds the scene that shows a single asset, chosen by the file name's ending: a particle effect,
 * an armature or a bitmap font. makePreviewScene sets up the search paths and hands the request to
 * one of three makers, each of which returns a node or null. Effects and armatures are wrapped in
 * a node that starts them again once they have ended, so the preview keeps moving. A null from the
 * maker makes the whole scene null, and the backdrop and title are built only once there is
 * something to show.
 */
#include "host/PreviewScene.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "Classes/AppDelegate.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"

namespace host {

namespace {

const engine::Point kCentre{270, 480};

// Compares case as well, so ".PLIST" does not match ".plist". The length test has to come first:
// the sizes are unsigned, and subtracting a longer tail would wrap round to a huge position.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The folder is cut off before the dot is looked for, so a dot in a folder name does no harm:
// "v1.2/hero.ExportJson" gives "hero". Only the last ending goes; "a.b.plist" gives "a.b".
std::string baseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// A file that exists on disk as given is read from there (its pictures beside it); any
// other name is looked up the way the game looks up its own.
std::string resolve(const std::string& file) {
    // With an error_code the filesystem calls report failure instead of throwing; either failure
    // falls back to the name as given.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return file;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    return ec ? file : absolute.lexically_normal().string();
}

// Callers pass the name as the user typed it, not the resolved one.
void reportMissing(const char* kind, const std::string& file) {
    std::fprintf(stderr,
                 "zephyrix: --preview: no %s file \"%s\" on disk or in the data folder %s\n", kind,
                 file.c_str(), engine::FileUtils::shared().getResourceRoot().c_str());
}

// Keeps a finished emitter on screen by starting it again.
class LoopingEmitterHolder : public engine::Node {
public:
    // The file name must be stored before restart(), which reads it. Returns null when the emitter
    // cannot be created.
    static LoopingEmitterHolder* create(const std::string& file) {
        auto* holder = new LoopingEmitterHolder();
        holder->init();
        holder->autorelease();
        holder->m_file = file;
        return holder->restart() ? holder : nullptr;
    }
    void update(float) override {
        // Both conditions are needed: an emitter that has stopped emitting may still have
        // particles in flight, and restarting then would cut them off. If a restart fails,
        // m_emitter is null and no further attempt is made.
        if (m_emitter && !m_emitter->isActive() && m_emitter->particles().empty()) restart();
    }

private:
    bool restart() {
        if (m_emitter) m_emitter->removeFromParent();
        m_emitter = engine::ParticleEmitter::create(m_file);
        if (!m_emitter) return false;
        // The emitter has to remain our child after it finishes, because update() still asks it
        // for its state; if it removed itself, m_emitter could be left pointing at a node that is
        // gone.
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

// Plays a movement the way the game does: a looping one loops; one that plays once ends and
// holds its last pose for a second, then starts again so the author sees it more than once.
class MovementReplayer : public engine::Node {
public:
    // Takes the armature in as a child and starts it at once. The fields must be set before
    // play(), which uses both, and the callback is registered first so that no event of the first
    // run is missed. An empty movement stands for the armature's first one.
    static MovementReplayer* create(engine::Armature* armature, const std::string& movement) {
        auto* replayer = new MovementReplayer();
        replayer->init();
        replayer->autorelease();
        replayer->m_movement = movement;
        replayer->m_armature = armature;
        replayer->addChild(armature);
        armature->getAnimation()->setMovementEventCallFunc(
            replayer, engine::movementEvent_selector(&MovementReplayer::onMovementEvent));
        replayer->play(0);
        return replayer;
    }

private:
    static constexpr float kHoldSeconds = 1.0f;

    // The unused float is there because scheduleOnce() calls this with the elapsed time; create()
    // passes 0.
    void play(float) {
        if (m_movement.empty()) {
            m_armature->getAnimation()->playByIndex(0);
        } else {
            m_armature->getAnimation()->play(m_movement);
        }
    }
    void onMovementEvent(engine::Armature*, engine::MovementEventType type,
                         const std::string& movement) {
        // Only the end of a movement that plays once leads to a replay; other events pass by, so a
        // looping movement is left alone.
        if (type != engine::MovementEventType::Complete) return;
        std::fprintf(stderr, "zephyrix: --preview: \"%s\" played once; again in %.0f s\n",
                     movement.c_str(), kHoldSeconds);
        scheduleOnce(engine::schedule_selector(&MovementReplayer::play), kHoldSeconds);
    }
    std::string m_movement;
    engine::Armature* m_armature = nullptr;  // borrowed: our child
};

// Splits FILE[:ARMATURE[:MOVEMENT]] at its first two colons: "hero.ExportJson:boss:run" gives the
// armature "boss" and the movement "run". A part left out stays empty and means the default, so
// "hero.ExportJson::run" plays "run" on the armature "hero".
engine::Node* makeArmature(const std::string& request) {
    std::string file = request, armature, movement;
    std::size_t colon = request.find(':');
    if (colon != std::string::npos) {
        file = request.substr(0, colon);
        armature = request.substr(colon + 1);
        colon = armature.find(':');
        if (colon != std::string::npos) {
            // The movement is taken before the next line shortens the string it comes from.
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
    // The file's data must be registered before create() can find an armature in it by name.
    engine::ArmatureDataManager::shared().addArmatureFileInfo(file);
    engine::Armature* node = engine::Armature::create(armature.empty() ? baseName(file) : armature);
    if (!node->getArmatureData()) {
        std::fprintf(stderr, "zephyrix: --preview: \"%s\" has no armature \"%s\"\n", file.c_str(),
                     armature.c_str());
        return nullptr;
    }
    return MovementReplayer::create(node, movement);
}

// Appends one code point as one to four bytes, the lead byte carrying the top bits and each later
// byte six more: 0x4E2D becomes E4 B8 AD. There is no check for values above 0x10FFFF;
// fontSample() filters them out beforehand.
void appendUtf8(std::string& out, unsigned long c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The characters a font file lists ("char id=N" lines), in its own order, a row of at most
// kPerRow glyphs per line and at most kMaxGlyphs in all (a CJK font lists thousands).
std::string fontSample(const std::string& data) {
    constexpr int kPerRow = 16;
    constexpr int kMaxGlyphs = 160;
    std::istringstream in(data);
    std::string line, sample;
    int count = 0;
    while (count < kMaxGlyphs && std::getline(in, line)) {
        // The space in "char " keeps out the "chars count=" line.
        if (line.rfind("char ", 0) != 0) continue;
        const std::size_t at = line.find(" id=");
        if (at == std::string::npos) continue;
        // Skips the four characters of " id=" and reads up to the first non-digit. Without digits
        // the result is 0, which the next line drops.
        const unsigned long id = std::strtoul(line.c_str() + at + 4, nullptr, 10);
        if (id <= 32 || id > 0x10FFFF) continue;  // blanks and nonsense draw nothing
        // The break goes in before the 17th, 33rd and so on, rather than after each 16th, so the
        // sample never ends in an empty row. Skipped lines do not count.
        if (count > 0 && count % kPerRow == 0) sample += '\n';
        appendUtf8(sample, id);
        ++count;
    }
    return sample;
}

engine::Node* makeFont(const std::string& request) {
    const std::string file = resolve(request);
    const auto data = engine::FileUtils::shared().getFileData(file);
    if (!data) {
        reportMissing("font", request);
        return nullptr;
    }
    const std::string sample = fontSample(*data);
    if (sample.empty()) {
        std::fprintf(stderr, "zephyrix: --preview: the font \"%s\" lists no characters\n",
                     request.c_str());
        return nullptr;
    }
    engine::LabelBMFont* label =
        engine::LabelBMFont::create(sample, file, engine::TextAlignment::Center);
    // Shrink a wide sample to the screen's width; a small one keeps its own size.
    constexpr float kMaxWidth = 500;
    const float width = label->getContentSize().width;
    // A sample 800 wide is scaled by 500 / 800 = 0.625, in both directions alike.
    if (width > kMaxWidth) label->setScale(kMaxWidth / width);
    return label;
}

}  // namespace

engine::Scene* makePreviewScene(const std::string& request) {
    // Must come before any maker runs, since they look up names that are not paths on disk.
    AppDelegate::setGameSearchPaths();
    // Without a colon, find() gives npos and the whole request is kept. The ending is judged on
    // this part alone, but makeArmature() gets the full request because it needs the names behind
    // the colons.
    const std::string file = request.substr(0, request.find(':'));
    engine::Node* subject = nullptr;
    if (endsWith(file, ".plist")) {
        subject = makeEmitter(file);
    } else if (endsWith(file, ".ExportJson")) {
        subject = makeArmature(request);
    } else if (endsWith(file, ".fnt")) {
        subject = makeFont(file);
    } else {
        std::fprintf(stderr,
                     "zephyrix: --preview takes a .plist emitter, a .ExportJson armature or a "
                     ".fnt font, not \"%s\"\n",
                     request.c_str());
    }
    if (!subject) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    // Added first so that it lies behind the subject and the title.
    scene->addChild(engine::LayerColor::create(engine::Color4B{20, 22, 34, 255}));
    subject->setPosition(kCentre);
    scene->addChild(subject);
    engine::LabelTTF* title = engine::LabelTTF::create(request, "", 22);
    title->setPosition({270, 930});
    scene->addChild(title);
    return scene;
}

}  // namespace host
