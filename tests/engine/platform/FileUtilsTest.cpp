#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using engine::testing::makeTempDir;

void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> entriesOf(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

using engine::testing::LogCapture;

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// The game's own layout: the writable directory first, then "test", "" and "assets/",
// the relative ones hanging off the packaged resource root.
struct GameLayout {
    GameLayout() : root(makeTempDir("root")), writable(makeTempDir("save")) {
        files.setResourceRoot(root);
        files.setWritablePath(writable);
        files.setSearchPaths({files.getWritablePath(), "test", "", "assets/"});
    }
    std::string root;
    std::string writable;
    FileUtils files;
};

TEST(FileUtilsTest, SearchPathsAreTriedInOrderAndTheFirstFileWins) {
    struct Case {
        std::vector<std::string> present;  // folders holding base/level.json
        std::string winner;                // "" when nothing is found
    };
    const std::vector<Case> cases = {
        {{"writable", "test/", "", "assets/"}, "writable"},
        {{"test/", "", "assets/"}, "test/"},
        {{"", "assets/"}, ""},
        {{"assets/"}, "assets/"},
        {{"writable", "assets/"}, "writable"},
        {{}, "none"},
    };
    const std::string name = "base/level.json";
    for (const auto& c : cases) {
        GameLayout layout;
        auto dirOf = [&](const std::string& where) {
            return where == "writable" ? layout.writable : layout.root + where;
        };
        for (const auto& where : c.present) writeText(dirOf(where) + name, "from " + where);
        SCOPED_TRACE("winner " + c.winner);

        if (c.winner == "none") {
            EXPECT_EQ(layout.files.fullPathForFilename(name), name);
            EXPECT_FALSE(layout.files.isFileExist(name));
            EXPECT_EQ(layout.files.getFileData(name), std::nullopt);
        } else {
            EXPECT_EQ(layout.files.fullPathForFilename(name), dirOf(c.winner) + name);
            EXPECT_TRUE(layout.files.isFileExist(name));
            EXPECT_EQ(layout.files.getFileData(name), "from " + c.winner);
        }
    }
}

TEST(FileUtilsTest, LookupEdgeCases) {
    GameLayout layout;
    FileUtils& files = layout.files;
    // A folder with the file's name in an earlier search path does not hide the file.
    fs::create_directories(layout.writable + "hero.json");
    writeText(layout.root + "test/hero.json", "hero");
    EXPECT_EQ(files.fullPathForFilename("hero.json"), layout.root + "test/hero.json");

    // Content authors climb out of a folder with "..".
    writeText(layout.root + "base/gateDesc.json", "desc");
    EXPECT_EQ(files.getFileData("../base/gateDesc.json"), "desc");

    // Absolute names are not searched for.
    EXPECT_EQ(files.fullPathForFilename(layout.root + "base/gateDesc.json"),
              layout.root + "base/gateDesc.json");
    EXPECT_EQ(files.fullPathForFilename("/no/such/file.png"), "/no/such/file.png");
    EXPECT_TRUE(files.isFileExist(layout.root + "base/gateDesc.json"));
    EXPECT_FALSE(files.isFileExist(layout.root + "base"));
    EXPECT_FALSE(files.isFileExist(""));

    // An empty list still finds files at the root; the root gains its trailing slash.
    FileUtils bare;
    bare.setResourceRoot(layout.root.substr(0, layout.root.size() - 1));
    EXPECT_EQ(bare.getResourceRoot(), layout.root);
    bare.setSearchPaths({});
    EXPECT_EQ(bare.fullPathForFilename("base/gateDesc.json"), layout.root + "base/gateDesc.json");
}

// Looking a name up goes to the disk once; the answer, "not found" too, holds until the
// files can have changed through the program or the caller says they did.
TEST(FileUtilsTest, AnswersAreKeptUntilTheFilesMayHaveChanged) {
    GameLayout layout;
    FileUtils& files = layout.files;
    EXPECT_FALSE(files.isFileExist("late.png"));
    writeText(layout.root + "late.png", "late");
    EXPECT_FALSE(files.isFileExist("late.png"));
    EXPECT_EQ(files.fullPathForFilename("late.png"), "late.png");
    files.purgeCachedPaths();
    EXPECT_EQ(files.cachedFullPath("late.png"), layout.root + "late.png");

    // A file the program writes is found at once, in front of the one seen before.
    EXPECT_TRUE(files.writeFile(layout.writable + "late.png", "saved"));
    EXPECT_EQ(files.getFileData("late.png"), "saved");

    // New search paths look again; a file removed behind our back reads as missing.
    files.setSearchPaths({"", "test"});
    EXPECT_EQ(files.getFileData("late.png"), "late");
    fs::remove(layout.root + "late.png");
    EXPECT_EQ(files.getFileData("late.png"), std::nullopt);
}

TEST(FileUtilsTest, GetFileDataReturnsTheExactBytesOrNothing) {
    GameLayout layout;
    const std::string binary("\x89PNG\r\n\0\0\xff tail", 13);
    writeText(layout.root + "img.png", binary);
    writeText(layout.root + "empty.json", "");
    EXPECT_EQ(layout.files.getFileData("img.png"), binary);
    EXPECT_EQ(layout.files.getFileData("empty.json"), std::string());

    LogCapture log;
    EXPECT_EQ(layout.files.getFileData("missing.json"), std::nullopt);
    EXPECT_TRUE(log.mentions("missing.json"));
    EXPECT_EQ(layout.files.getFileData(layout.root), std::nullopt);
    EXPECT_EQ(layout.files.getFileData(""), std::nullopt);

    if (geteuid() != 0) {
        writeText(layout.root + "locked.json", "secret");
        chmod((layout.root + "locked.json").c_str(), 0);
        EXPECT_EQ(layout.files.getFileData("locked.json"), std::nullopt);
    }
}

TEST(FileUtilsTest, WriteFileReplacesWholeFilesAndLeavesNoTemporaries) {
    const std::string dir = makeTempDir("write");
    FileUtils files;
    EXPECT_TRUE(files.writeFile(dir + "sub/deeper/save.json", "first version, long"));
    EXPECT_TRUE(files.writeFile(dir + "sub/deeper/save.json", "second"));
    EXPECT_EQ(readText(dir + "sub/deeper/save.json"), "second");
    EXPECT_EQ(entriesOf(dir + "sub/deeper"), std::vector<std::string>{"save.json"});
    EXPECT_TRUE(files.writeFile(dir + "empty", ""));
    EXPECT_EQ(fs::file_size(dir + "empty"), 0u);

    LogCapture log;
    // The target is a folder: nothing may be replaced and no temporary may be left.
    fs::create_directories(dir + "taken/inside");
    EXPECT_FALSE(files.writeFile(dir + "taken", "data"));
    EXPECT_TRUE(fs::is_directory(dir + "taken/inside"));
    // A parent that is a file cannot become a folder.
    EXPECT_FALSE(files.writeFile(dir + "empty/child.json", "data"));
    EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"empty", "sub", "taken"}));
    EXPECT_GE(log.lines.size(), 2u);
}

TEST(FileUtilsTest, ListFolderGivesSortedFileNamesOnly) {
    GameLayout layout;
    for (const char* name : {"b.png", "a.png", "c.plist", ".hidden"}) {
        writeText(layout.root + "game/" + name, "x");
    }
    fs::create_directories(layout.root + "game/subfolder");
    const std::vector<std::string> expected{"a.png", "b.png", "c.plist"};
    EXPECT_EQ(layout.files.listFolder("game"), expected);
    EXPECT_EQ(layout.files.listFolder("game/"), expected);
    EXPECT_EQ(layout.files.listFolder(layout.root + "game"), expected);

    LogCapture log;
    EXPECT_TRUE(layout.files.listFolder("pause").empty());
    EXPECT_TRUE(log.mentions("pause"));
}

TEST(FileUtilsTest, WritableDirectoryFollowsXdgThenHomeAndIsCreated) {
    enum class Xdg { Absolute, Unset, Empty, Relative };
    for (Xdg kind : {Xdg::Absolute, Xdg::Unset, Xdg::Empty, Xdg::Relative}) {
        const std::string base = makeTempDir("xdg");
        const std::string value = kind == Xdg::Absolute   ? base + "xdg/data"
                                  : kind == Xdg::Relative ? "relative/dir"
                                                          : "";
        ScopedEnv xdg("XDG_DATA_HOME", kind == Xdg::Unset ? nullptr : value.c_str());
        ScopedEnv home("HOME", (base + "home").c_str());
        SCOPED_TRACE("XDG_DATA_HOME=" + value);

        FileUtils files;
        // A relative XDG_DATA_HOME is invalid and ignored, like an empty one.
        const std::string expected =
            kind == Xdg::Absolute ? value + "/zephyrix/" : base + "home/.local/share/zephyrix/";
        EXPECT_EQ(files.getWritablePath(), expected);
        EXPECT_TRUE(fs::is_directory(expected));
        EXPECT_EQ(files.getWritablePath(), expected);
        EXPECT_FALSE(fs::exists("relative/dir"));
    }
}

TEST(FileUtilsTest, SetWritablePathOverridesAndEndsInSlash) {
    const std::string base = makeTempDir("override");
    FileUtils files;
    files.setWritablePath(base + "a/b");
    EXPECT_EQ(files.getWritablePath(), base + "a/b/");
    EXPECT_TRUE(fs::is_directory(base + "a/b"));

    // A writable path that cannot be made is reported; saving then fails on its own.
    writeText(base + "file", "x");
    LogCapture log;
    files.setWritablePath(base + "file/save");
    EXPECT_EQ(files.getWritablePath(), base + "file/save/");
    EXPECT_TRUE(log.mentions("writable directory"));
}

}  // namespace
}  // namespace engine
