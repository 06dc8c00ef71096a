// libFuzzer entry point for the key-value store opening a file it finds: any bytes on
// disk must open (as they are, restored from the last good copy, afresh, or read-only)
// without a crash, a sanitizer report or a hang; a store that opens for writing must then
// keep what is written to it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    namespace fs = std::filesystem;
    const std::string folder = fuzz::scratchFolder() + "store/";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = fuzz::writeScratch("store/UserDefault.sqlite", data, size);
    using Status = engine::KeyValueStore::OpenStatus;
    Status status;
    {
        engine::KeyValueStore store(path);
        status = store.openStatus();
        // Reads of every kind on keys the game uses must not trip over what the file holds.
        store.getIntegerForKey("total_gold_num", 500);
        store.getStringForKey("shuzhi", "0,0,0,0,0,0");
        store.getBoolForKey("novice", true);
        store.setIntegerForKey("total_gold_num", 777);
        const bool saved = store.flush();
        if (status == Status::ReadOnly && saved) __builtin_trap();
        if ((status == Status::Opened || status == Status::StartedFresh) && !saved)
            __builtin_trap();
    }
    if (status == Status::Opened || status == Status::StartedFresh) {
        engine::KeyValueStore reopened(path);
        if (reopened.getIntegerForKey("total_gold_num", 0) != 777) __builtin_trap();
    }
    return 0;
}
