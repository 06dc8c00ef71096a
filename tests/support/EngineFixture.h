#pragma once

#include <gtest/gtest.h>

#include <string>

namespace engine::testing {

// Points the engine at a fresh temporary writable directory and at the repository's
// assets for the whole test run, so no test touches the user's real save data.
class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

// A fresh, empty temporary directory (ending in '/') removed at the end of the run.
std::string makeTempDir(const std::string& tag);

// Path of a file below the repository root.
std::string sourcePath(const std::string& relative);

}  // namespace engine::testing
