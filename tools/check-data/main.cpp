#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "tools/check-data/DataChecker.h"

// zephyrix-check-data DIR: loads the data tables of an asset folder as the game does and
// lists every name that resolves to nothing. Exit status 0 when the data is complete,
// 1 when something is missing, 2 on a usage error.
int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
        return 2;
    }
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::absolute(argv[1], ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "%s: %s is not a directory\n", argv[0], argv[1]);
        return 2;
    }
    // Stored task progress must not leak in from a real save: use an empty store.
    std::string pattern = (std::filesystem::temp_directory_path() / "zx-check-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "%s: cannot create a temporary directory\n", argv[0]);
        return 2;
    }
    engine::FileUtils::shared().setWritablePath(pattern + "/");

    DataChecker checker(dir.string());
    int problems = checker.run(std::cout);

    engine::KeyValueStore::resetShared();
    std::filesystem::remove_all(pattern, ec);
    return problems == 0 ? 0 : 1;
}
