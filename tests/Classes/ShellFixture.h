#pragma once

#include <string>
#include <vector>

#include "tests/support/SceneTest.h"

// A live headless director (SceneTest) for the application shell, with an empty
// key-value store in a fresh writable directory and the engine log captured. Afterwards
// the application object and the screen record are gone, the catalogue is dropped and
// search paths, writable directory, target platform, audio and sound switches are put back.
class ShellFixture : public engine::testing::SceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Engine log lines since SetUp, in order.
    std::vector<std::string> m_log;
    std::string m_writableDir;

    // Index of the first log line containing `text` at or after `from`, or -1.
    int findLog(const std::string& text, int from = 0) const;

private:
    std::vector<std::string> m_savedSearchPaths;
    std::string m_savedWritablePath;
};
