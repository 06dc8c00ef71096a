/*
 * Checks that a replay survives being written and read back, and that damaged files are refused
 * with a message naming the file and the reason. sample() is the common source: the round trip
 * compares against it field by field, and the broken files are made by editing or cutting the text
 * that writeReplay() produces from it. A change to sample() or to the written format therefore
 * also touches the strings that the broken cases search for.
 */
#include "host/ReplayFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/EngineFixture.h"

namespace {

using Event = host::Replay::Event;
using Kind = Event::Kind;

// A replay with one of everything, with values that do not survive a careless writer:
// positions with nine significant digits, a negative finger id, text with a line break and
// a backslash, an empty text, a position check with units.
host::Replay sample() {
    host::Replay r;
    r.contentHash = 0x0123456789abcdefULL;
    // The second path contains a space and its hash is a single digit, so the format has to cope
    // with blanks in names and with short values.
    r.content = {{"base/level.json", 0xfedcba9876543210ULL}, {"test/skill hero.json", 7}};
    r.seed = -42;
    r.gate = 6;
    r.mode = 1;
    r.difficulty = 2;
    r.plane = 3;
    r.autoClose = true;
    using Type = host::Replay::SavedValue::Type;
    // Saved values are held as text whatever their type: the number is "-12" and the flag is "0".
    r.save = {{Type::Int, "total_gold_num", "-12"},
              {Type::Bool, "novice", "0"},
              {Type::Text, "shuzhi", "1,2,3\nline two \\ done"},
              {Type::Text, "taskProcess", ""}};
    // Frames must not decrease, as the reader refuses a step back. Entries of the same frame, such
    // as the two touches of frame 5, have to keep their order, since the lists are compared
    // element by element.
    r.events = {
        {.frame = 1, .kind = Kind::Focus, .value = 1},
        {.frame = 5, .kind = Kind::Touch, .phase = 0, .id = -2, .x = 444.685730f, .y = -2000.0f},
        {.frame = 5, .kind = Kind::Touch, .phase = 1, .id = -2, .x = 1.0f / 3, .y = 0.1f},
        {.frame = 60, .kind = Kind::Key, .value = 1},
        {.frame = 61, .kind = Kind::Bomb},
        {.frame = 61, .kind = Kind::Pause},
        {.frame = 70, .kind = Kind::MenuMove, .value = 3},
        {.frame = 71, .kind = Kind::MenuConfirm},
        {.frame = 72, .kind = Kind::Touch, .phase = 3, .id = 0, .x = 5, .y = 6},
        {.frame = 130, .kind = Kind::Visible, .value = 0},
    };
    host::Replay::Check check;
    check.frame = 60;
    check.hash = 0xf14ab7c0b0fb25b7ULL;
    check.state.score = 33750;
    check.state.coins = 3375;
    check.state.bombs = 1;
    check.state.shields = 2;
    check.state.kills = 84;
    check.state.revives = 9;
    check.state.randomDraws = 76038;
    check.state.lrand48State = 0x850041b0d86cULL;
    check.state.units = {{0, 1000, 448.12f, 90.66f, 1}, {1, 2003, -10.5f, 999.25f, 30.5f}};
    r.checks = {check};
    // The second check reuses the first with its hash and counters; only the frame differs and the
    // units are gone.
    check.frame = 120;
    check.state.units.clear();
    r.checks.push_back(check);
    r.frames = 140;
    r.endedByItself = true;
    return r;
}

// The fixed name r.zxr matters: the test of broken files looks for "r.zxr:" in the messages.
std::string writeText(const std::string& text) {
    std::string path = engine::testing::makeTempDir("replay") + "r.zxr";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Goes through the real writer, so the broken cases start from text in the current format and not
// from a copy kept here.
std::string sampleText() {
    const std::string path = engine::testing::makeTempDir("replay") + "sample.zxr";
    std::string error;
    EXPECT_TRUE(host::writeReplay(path, sample(), error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackTheSame) {
    const std::string path = engine::testing::makeTempDir("replay") + "round.zxr";
    const host::Replay written = sample();
    std::string error;
    ASSERT_TRUE(host::writeReplay(path, written, error)) << error;
    host::Replay read;
    ASSERT_TRUE(host::readReplay(path, read, error)) << error;
    EXPECT_EQ(read.contentHash, written.contentHash);
    EXPECT_EQ(read.content, written.content);
    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(read.gate, 6);
    EXPECT_EQ(read.mode, 1);
    EXPECT_EQ(read.difficulty, 2);
    EXPECT_EQ(read.plane, 3);
    EXPECT_TRUE(read.autoClose);
    EXPECT_EQ(read.save, written.save);
    // Positions come back bit for bit: a replay that rounded them would drift.
    EXPECT_EQ(read.events, written.events);
    ASSERT_EQ(read.checks.size(), 2u);
    EXPECT_EQ(read.checks[0].hash, written.checks[0].hash);
    EXPECT_EQ(read.checks[0].state.randomDraws, 76038u);
    EXPECT_EQ(read.checks[0].state.lrand48State, 0x850041b0d86cULL);
    EXPECT_EQ(read.checks[0].state.revives, 9);
    ASSERT_EQ(read.checks[0].state.units.size(), 2u);
    EXPECT_EQ(read.checks[0].state.units[1].id, 2003);
    EXPECT_FLOAT_EQ(read.checks[0].state.units[1].y, 999.25f);
    // The first check has two units and the second none, so units carried over from one check to
    // the next would show here.
    EXPECT_TRUE(read.checks[1].state.units.empty());
    EXPECT_EQ(read.frames, 140);
    EXPECT_TRUE(read.endedByItself);

    // `read` still holds the seed -42 and the end flag from the first reading. Reading into the
    // same object shows that a missing seed and a false flag replace old values.
    host::Replay noSeed = written;
    noSeed.seed.reset();
    noSeed.endedByItself = false;
    ASSERT_TRUE(host::writeReplay(path, noSeed, error)) << error;
    ASSERT_TRUE(host::readReplay(path, read, error)) << error;
    EXPECT_FALSE(read.seed.has_value());
    EXPECT_FALSE(read.endedByItself);
}

struct BrokenCase {
    const char* name;
    std::string text;
    const char* message;  // a part of the error
};

// Replaces the first `from` of the sample's text.
std::string edited(const std::string& from, const std::string& to) {
    // When `from` is not in the text, the failure is recorded here and the text returned
    // unchanged; the reader then accepts it and the case fails as well, instead of passing
    // unnoticed.
    std::string text = sampleText();
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(ReplayFileTest, BrokenFilesAreRefusedWithTheLineAndTheReason) {
    const std::string whole = sampleText();
    // Each message is only a fragment of the full error. The ":13:" of the touch case is a line
    // number of the sample, so one more content or save entry above that touch would move it. The
    // two cuts are made around the line "check 120": the first ends just before it, with the
    // preceding line complete, the second 30 characters from the line break in front of it.
    const BrokenCase cases[] = {
        {"an empty file", "", "empty file"},
        {"another kind of file", "PNG\x89\r\n", "not a replay"},
        {"an older format version", edited("zephyrix-replay 1", "zephyrix-replay 0"),
         "replay format version 0; this program reads version 1"},
        {"a newer format version", edited("zephyrix-replay 1", "zephyrix-replay 2"),
         "replay format version 2"},
        {"cut short at a line's end", whole.substr(0, whole.find("\ncheck 120") + 1),
         "cut short: no end line"},
        {"cut short in a line", whole.substr(0, whole.find("\ncheck 120") + 30), "cut short"},
        {"a touch without its position", edited("touch 5 moved -2 ", "touch 5 moved\n"),
         ":13: a word is missing"},
        {"a position that is not a number", edited("444.68573", "444.6x"),
         "\"444.6x\" is not a number"},
        {"an infinite position", edited("444.68573", "inf"), "\"inf\" is not a number"},
        {"an unknown phase", edited("moved", "wiggled"), "\"wiggled\" is not one of"},
        {"frames going backwards", edited("key 60 menu", "key 2 menu"), "frame 2 after frame 5"},
        {"an unknown entry", edited("bomb 61", "nuke 61"), "unknown entry \"nuke\""},
        {"a gate out of range", edited("battle 6 boss", "battle 9 boss"), "from 0 to 6"},
        {"a broken escape", edited("line two \\\\ done", "line two \\q"), "broken \\ escape"},
        {"a unit with a missing field", edited("0,1000,448.12,90.66,1.00", "0,1000,448.12"),
         "is not group,id,x,y,life"},
        {"text after the end", whole + "touch 200 began 1 0 0\n", "text after the end line"},
        {"no battle line", edited("battle 6 boss 2 3 1\n", ""),
         "lacks its content, seed or battle"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        host::Replay r;
        std::string error;
        EXPECT_FALSE(host::readReplay(writeText(c.text), r, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Asked of each case, even the empty file: the message has to carry the file name followed
        // by a colon.
        EXPECT_NE(error.find("r.zxr:"), std::string::npos) << "no file and line: " << error;
    }
}

TEST(ReplayFileTest, AMissingFileOrFolderIsAnErrorNotACrash) {
    host::Replay r;
    std::string error;
    EXPECT_FALSE(host::readReplay("/no/such/replay.zxr", r, error));
    EXPECT_NE(error.find("cannot open \"/no/such/replay.zxr\""), std::string::npos) << error;
    // The parent folder does not exist either, and the writer is expected to report that and not
    // to create it.
    EXPECT_FALSE(host::writeReplay("/no/such/folder/r.zxr", sample(), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
