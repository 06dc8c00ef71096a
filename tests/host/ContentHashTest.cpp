/*
 * Checks which files of a content folder are hashed, and how a change between two listings is put
 * into words. The tests build small folders in fresh temporary directories, list them with
 * hashContent() and compare either the combined hash or the text of describeContentChange().
 */
#include "host/ContentHash.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/EngineFixture.h"

namespace {

// Creates the folders on the way and replaces a file that is already there, which is how the tests
// below change content.
void write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ContentHashTest, TablesAndArmaturesCountPicturesAndSoundsDoNot) {
    const std::string dir = engine::testing::makeTempDir("content");
    write(dir + "test/skill_hero.json", R"({"attack":1.0})");
    write(dir + "base/level.json", "[]");
    write(dir + "spine/boss.ExportJson", "{}");
    write(dir + "bullet/pb.png", "picture");
    write(dir + "mp3/shot.mp3", "sound");
    const std::vector<host::Replay::ContentFile> before = host::hashContent(dir);
    ASSERT_EQ(before.size(), 3u);
    // The listing is sorted by path and relative to the folder; the files were written in another
    // order.
    EXPECT_EQ(before[0].path, "base/level.json");
    EXPECT_EQ(before[1].path, "spine/boss.ExportJson");
    EXPECT_EQ(before[2].path, "test/skill_hero.json");

    write(dir + "bullet/pb.png", "another picture");
    EXPECT_EQ(host::contentHash(host::hashContent(dir)), host::contentHash(before));

    write(dir + "test/skill_hero.json", R"({"attack":1.5})");
    std::filesystem::remove(dir + "base/level.json");
    write(dir + "base/task.json", "[]");
    const std::vector<host::Replay::ContentFile> after = host::hashContent(dir);
    EXPECT_NE(host::contentHash(after), host::contentHash(before));
    // Added and changed files come first and removed ones last, so this is not plain path order:
    // base/level.json would otherwise lead.
    EXPECT_EQ(host::describeContentChange(before, after),
              "added base/task.json; changed test/skill_hero.json; removed base/level.json");
    // With a limit of 1, one of the three changes is spelled out and the other two are only
    // counted.
    EXPECT_EQ(host::describeContentChange(before, after, 1), "added base/task.json; and 2 more");
    EXPECT_EQ(host::describeContentChange(after, after), "");
}

TEST(ContentHashTest, AFolderOfLinksHashesLikeTheFolderItLinksTo) {
    const std::string dir = engine::testing::makeTempDir("content");
    write(dir + "real/test/monster.json", "{}");
    std::filesystem::create_directories(dir + "linked");
    std::filesystem::create_directory_symlink(dir + "real/test", dir + "linked/test");
    // A scan that stopped at the link would find nothing below linked/ and hash an empty listing.
    EXPECT_EQ(host::contentHash(host::hashContent(dir + "linked/")),
              host::contentHash(host::hashContent(dir + "real/")));
}

}  // namespace
