#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Gives each test an empty key-value store and, on request, one of the data sets below
// tests/fixtures/data/ as the only search path. Everything is put back afterwards, and
// the catalogue is dropped so the next user loads the data it expects.
class DataFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Points the search paths at tests/fixtures/data/<name>/ and reloads the catalogue.
    void useDataSet(const std::string& name);
    // Closes the store and opens it again from its file, as a restart would.
    void restartStore();

    std::string m_writableDir;

private:
    std::vector<std::string> m_savedSearchPaths;
    std::string m_savedWritablePath;
};
