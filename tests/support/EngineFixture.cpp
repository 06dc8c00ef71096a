/*
 * Points the engine's file paths at the assets and a temporary folder, and remembers each folder
 * made so that TearDown can delete it.
 */
#include "tests/support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/platform/FileUtils.h"

namespace engine::testing {

namespace {
std::vector<std::filesystem::path> g_tempDirs;
}

std::string makeTempDir(const std::string& tag) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("zx-" + tag + "-XXXXXX")).string();
    // mkdtemp overwrites the X's in place, so `made` points into `pattern`.
    char* made = mkdtemp(pattern.data());
    if (!made) {
        ADD_FAILURE() << "mkdtemp failed for " << pattern;
        return "/tmp/";
    }
    g_tempDirs.emplace_back(made);
    return std::string(made) + "/";
}

std::string sourcePath(const std::string& relative) {
    return std::string(ZX_SOURCE_DIR) + "/" + relative;
}

void EngineEnvironment::SetUp() {
    FileUtils::shared().setResourceRoot(sourcePath("assets/"));
    FileUtils::shared().setWritablePath(makeTempDir("writable"));
}

void EngineEnvironment::TearDown() {
    // With an error code remove_all reports failure without throwing, so the remaining folders
    // still get their turn.
    std::error_code ec;
    for (const auto& dir : g_tempDirs) std::filesystem::remove_all(dir, ec);
    g_tempDirs.clear();
}

}  // namespace engine::testing
