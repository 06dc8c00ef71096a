/*
 * Checks that window settings survive a save and a load, and that absent or damaged settings fall
 * back to defaults without spoiling the good ones. The damaged cases go through a table: each is
 * loaded from a fresh temporary folder while stderr is captured, so both the values and the
 * presence of a message are checked.
 */
#include "host/WindowSettings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/EngineFixture.h"

namespace {

// The temporary stream closes at the end of its statement, so the text is on disk before the path
// is returned.
std::string writeSettings(const std::string& text) {
    std::string path = host::WindowSettings::pathIn(engine::testing::makeTempDir("window"));
    std::ofstream(path) << text;
    return path;
}

TEST(WindowSettingsTest, SavedSettingsComeBackOnTheNextRun) {
    // The nested folders are not made here, so save has to create them.
    const std::string path =
        host::WindowSettings::pathIn(engine::testing::makeTempDir("window") + "new/folder/");
    host::WindowSettings saved;
    saved.width = 432;
    saved.height = 768;
    saved.fullscreen = true;
    ASSERT_TRUE(saved.save(path));
    const host::WindowSettings loaded = host::WindowSettings::load(path);
    EXPECT_EQ(loaded.width, 432);
    EXPECT_EQ(loaded.height, 768);
    EXPECT_TRUE(loaded.fullscreen);
}

// A null text means that no file is written; a width and height of 0 are the defaults.
struct DamagedCase {
    const char* name;
    const char* text;
    int width, height;
    bool fullscreen;
};

// Faults are contained per setting: a width of 600 without a height gives 0 by 0, yet fullscreen=1
// on the next line still counts. The case with an unknown colour also ends its lines in CRLF, and
// must still give 500 by 900.
TEST(WindowSettingsTest, DamagedLinesAreReportedAndTakeTheirDefaults) {
    const DamagedCase cases[] = {
        {"no file at all", nullptr, 0, 0, false},
        {"garbage", "\x01\x02\xff\n=\n", 0, 0, false},
        {"a size without its other half", "window_width=600\nfullscreen=1\n", 0, 0, true},
        {"a size out of range", "window_width=10\nwindow_height=99999999999\n", 0, 0, false},
        {"a size that is not a number", "window_width=6o0\nwindow_height=800\n", 0, 0, false},
        {"an unknown setting among good ones",
         "# comment\r\nwindow_width=500\r\ncolour=blue\r\nwindow_height=900\r\n", 500, 900, false},
        {"fullscreen neither 0 nor 1", "fullscreen=yes\n", 0, 0, false},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            c.text ? writeSettings(c.text) : engine::testing::makeTempDir("window") + "none.ini";
        ::testing::internal::CaptureStderr();
        const host::WindowSettings s = host::WindowSettings::load(path);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.fullscreen, c.fullscreen);
        // Two cases must stay silent, the absent file and the lone width; the other five must
        // print something. The comparison fails both ways, on a missing message and on an
        // unexpected one.
        const bool clean = !c.text || std::string(c.name) == "a size without its other half";
        EXPECT_EQ(said.empty(), clean) << said;
    }
}

}  // namespace
