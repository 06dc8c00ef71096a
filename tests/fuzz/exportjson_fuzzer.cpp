// libFuzzer entry point for the ".ExportJson" reader: any bytes must read without a
// crash, a sanitizer report or a hang, into records the playback code can trust.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/armature/ExportJsonReader.h"
#include "engine/core/Log.h"

namespace {

// What the armature relies on without checking again.
bool consistent(const engine::ArmatureData& a) {
    const int bones = static_cast<int>(a.bones.size());
    for (int i = 0; i < bones; ++i) {
        if (a.bones[i].parentIndex >= i) return false;  // parents first
    }
    for (const engine::MovementData& m : a.movements) {
        if (m.duration < 0 || m.durationTween < 0 || m.durationTo < 0 || !(m.scale >= 0))
            return false;
        for (const engine::MovementBoneData& t : m.bones) {
            if (t.boneIndex < 0 || t.boneIndex >= bones || t.frames.empty()) return false;
            for (std::size_t k = 1; k < t.frames.size(); ++k) {
                if (t.frames[k].frameIndex < t.frames[k - 1].frameIndex) return false;
            }
        }
        for (std::size_t k = 0; k < m.events.size(); ++k) {
            if (m.events[k].boneIndex < 0 || m.events[k].boneIndex >= bones) return false;
            if (k && m.events[k].frameIndex < m.events[k - 1].frameIndex) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto file = engine::ExportJsonReader::read(text, "fuzz.ExportJson");
    if (!file) __builtin_trap();
    for (const engine::ArmatureData& a : file->armatures) {
        if (!consistent(a)) __builtin_trap();
    }
    return 0;
}
