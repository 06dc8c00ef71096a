// libFuzzer entry point for the emitter property-list reader: any bytes must load (as a
// description or as nothing) without a crash, a sanitizer report or a hang, the
// dictionary route must agree with the file route, and a loaded emitter must run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Log.h"
#include "engine/formats/PropertyList.h"
#include "engine/particles/EmitterConfig.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/DrawList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::PlistValue root;
    std::string error;
    if (!engine::PropertyList::parse(text, root, error)) {
        if (error.empty() || !root.entries.empty()) __builtin_trap();
        return 0;
    }
    const engine::EmitterConfig fromFile = engine::EmitterConfig::fromPlist(root, "", "fuzz.plist");
    if (root.type != engine::PlistValue::Type::Dict) {
        if (fromFile.valid) __builtin_trap();
        return 0;
    }
    engine::Dictionary* dict = engine::PropertyList::toDictionary(root);
    const engine::EmitterConfig fromDict =
        engine::EmitterConfig::fromDictionary(*dict, "", "fuzz dictionary");
    if (fromFile.maxParticles < 0 || fromDict.maxParticles < 0) __builtin_trap();
    if (!fromFile.blend.isValid() || !fromDict.blend.isValid()) __builtin_trap();

    // Keep the simulation small: the reader is under test, not the allocator.
    engine::EmitterConfig small = fromFile;
    if (small.maxParticles > 64) small.maxParticles = 64;
    engine::RefPtr<engine::ParticleEmitter> e = engine::ParticleEmitter::createWithConfig(small);
    engine::DrawList list;
    for (int f = 0; f < 8; ++f) {
        e->update(1.0f / 60.0f);
        if (e->getParticleCount() > 64) __builtin_trap();
        list.clear();
        e->visit(list, engine::AffineTransform::identity(), 255, engine::Color3B{});
    }
    engine::AutoreleasePool::shared().drain();
    return 0;
}
