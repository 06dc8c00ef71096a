#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/particles/EmitterConfig.h"
#include "engine/particles/ParticleEmitter.h"
#include "tests/support/LogCapture.h"

namespace engine::testing {

// Value elements for plist(): real(2.5) gives "<real>2.5</real>", and so on.
inline std::string real(double v) {
    return format("<real>%.9g</real>", v);
}
inline std::string integer(long v) {
    return format("<integer>%ld</integer>", v);
}
inline std::string str(const std::string& s) {
    return "<string>" + s + "</string>";
}

// An XML property list holding one dict with the given keys and raw value elements.
inline std::string plist(std::initializer_list<std::pair<std::string, std::string>> entries) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : entries) {
        out += "  <key>";
        out += key;
        out += "</key>";
        out += value;
        out += "\n";
    }
    return out + "</dict>\n</plist>\n";
}

// A gravity-mode description with one-second particles, opaque white, that does nothing
// until a test changes it.
inline EmitterConfig gravityConfig(int maxParticles, float life) {
    EmitterConfig c = EmitterConfig::empty("test");
    c.valid = true;
    c.maxParticles = maxParticles;
    c.particleLifespan = life;
    c.startParticleSize = c.finishParticleSize = 4;
    c.startColor = c.finishColor = {1, 1, 1, 1};
    return c;
}

// Records every hook call, in order, and the world position of each particle's last
// update.
class RecordingEmitter : public ParticleEmitter {
public:
    static RecordingEmitter* create(const EmitterConfig& config) {
        auto* e = new RecordingEmitter();
        e->initWithConfig(config);
        e->autorelease();
        return e;
    }

    std::vector<std::string> calls;
    std::vector<Point> worldPositions;
    std::vector<bool> freshSeen;
    // When set, the hook ends every particle it sees.
    bool endInHook = false;

protected:
    void updateParticle(Particle& p, const Point& drawPos) override {
        calls.push_back(format("update %u", p.id));
        worldPositions.push_back(frameToWorld(drawPos));
        freshSeen.push_back(p.fresh);
        p.fresh = false;
        if (endInHook) p.timeToLive = 0;
    }
    void onParticleEnd(Particle& p) override { calls.push_back(format("end %u", p.id)); }
    void onFinish() override { calls.push_back("finish"); }
};

class ParticleTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::shared().drain(); }
};

}  // namespace engine::testing
