/*
 * Wraps a check in its surroundings: validated arguments, a fresh writable folder, cleanup and an
 * exit status. The writable path is set before the check runs, so files written there land in the
 * temporary folder. The store is reset before that folder is deleted.
 */
#include "tools/check-data/CheckerMain.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"

int runChecker(int argc, char** argv,
               const std::function<int(const std::string& dir, std::ostream& out)>& check) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
        return 2;
    }
    std::error_code ec;
    // Normalised, so that paths the loaders log start with it ("dir/." would not).
    std::filesystem::path dir = std::filesystem::absolute(argv[1], ec).lexically_normal();
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "%s: %s is not a directory\n", argv[0], argv[1]);
        return 2;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "zx-check-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so from here on the string holds the real folder
    // name.
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "%s: cannot create a temporary directory\n", argv[0]);
        return 2;
    }
    engine::FileUtils::shared().setWritablePath(pattern + "/");

    int problems = check(dir.string(), std::cout);

    engine::KeyValueStore::resetShared();
    std::filesystem::remove_all(pattern, ec);
    // The count itself can't be the status: only its low eight bits survive, so 256 problems would
    // read as success.
    return problems == 0 ? 0 : 1;
}
