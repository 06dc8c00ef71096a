/*
 * Runs the tests inside the engine environment.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new engine::testing::EngineEnvironment());
    // GoogleTest owns and deletes the environment.
    return RUN_ALL_TESTS();
}
