/*
 * Swaps the process-wide search paths, writable path, store and catalogue for test ones, and
 * restores the paths afterwards.
 */
#include "tests/Classes/DataFixture.h"

#include "Classes/DataModel/DataModel.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/support/EngineFixture.h"

using engine::FileUtils;
using engine::KeyValueStore;

void DataFixture::SetUp() {
    auto& files = FileUtils::shared();
    m_savedSearchPaths = files.getSearchPaths();
    m_savedWritablePath = files.getWritablePath();
    // Pending writes go out while the old writable path still applies.
    KeyValueStore::shared().flush();
    m_writableDir = engine::testing::makeTempDir("data");
    files.setWritablePath(m_writableDir);
    KeyValueStore::resetShared();
}

void DataFixture::TearDown() {
    // Autoreleased objects go first, while the catalogue still exists.
    engine::AutoreleasePool::shared().drain();
    DataModel::purgeSharedInstance();
    KeyValueStore::resetShared();
    auto& files = FileUtils::shared();
    files.setSearchPaths(m_savedSearchPaths);
    files.setWritablePath(m_savedWritablePath);
}

void DataFixture::useDataSet(const std::string& name) {
    FileUtils::shared().setSearchPaths(
        {engine::testing::sourcePath("tests/fixtures/data/" + name + "/")});
    // The paths must be set by now, since the next call builds the catalogue from them.
    DataModel::purgeSharedInstance();
    DataModel::sharedInstance();
}

void DataFixture::restartStore() {
    KeyValueStore::shared().flush();
    KeyValueStore::resetShared();
}
