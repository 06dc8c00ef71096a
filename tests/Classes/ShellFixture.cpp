/*
 * Isolates each shell test from process-wide state. SetUp saves the file paths, moves the
 * key-value store to a temporary directory and captures the log; TearDown takes the scene down
 * first, then resets the shared objects and puts the paths back.
 */
#include "tests/Classes/ShellFixture.h"

#include <cstdlib>

#include "Classes/CustomUI/ResourceLoadingLayer.h"
#include "Classes/DataModel/DataModel.h"
#include "Classes/NativeEntry.h"
#include "Classes/PlatformInterface.h"
#include "Classes/Sound.h"
#include "engine/core/Log.h"
#include "engine/director/Application.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/support/EngineFixture.h"

void ShellFixture::SetUp() {
    // Set before the base class starts, so that SDL picks its dummy driver and needs no sound
    // hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SceneTest::SetUp();
    auto& files = engine::FileUtils::shared();
    m_savedSearchPaths = files.getSearchPaths();
    m_savedWritablePath = files.getWritablePath();
    // Pending writes belong to the old directory, so they are flushed before the path changes. The
    // reset below then makes the next use open a store in the new one.
    engine::KeyValueStore::shared().flush();
    m_writableDir = engine::testing::makeTempDir("shell");
    files.setWritablePath(m_writableDir);
    engine::KeyValueStore::resetShared();
    m_log.clear();
    engine::setLogSink([this](const std::string& line) { m_log.push_back(line); });
}

void ShellFixture::TearDown() {
    SceneTest::TearDown();
    resetNativeEntry();
    // The sink captures this fixture and must not outlive it.
    engine::setLogSink({});
    DataModel::purgeSharedInstance();
    engine::KeyValueStore::resetShared();
    auto& files = engine::FileUtils::shared();
    files.setSearchPaths(m_savedSearchPaths);
    files.setWritablePath(m_savedWritablePath);
    engine::Application::setTargetPlatform(engine::Application::Platform::Linux);
    engine::JniHelper::clearHandlers();
    engine::AudioEngine::shared().end();
    Sound::reset();
    PlatformInterface::reset();
    ResourceLoadingLayer::reset();
}

int ShellFixture::findLog(const std::string& text, int from) const {
    for (int i = from; i < static_cast<int>(m_log.size()); ++i) {
        if (m_log[i].find(text) != std::string::npos) return i;
    }
    return -1;
}
