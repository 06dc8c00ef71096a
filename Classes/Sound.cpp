/*
 * Puts the game's sound and music switches in front of the engine's audio player. Paths given to
 * playmp3 and playMp3Music go through unchanged, while playEffect and preloadEffect take bare
 * names that effectFile turns into file names with the prefix and extension set by roadSound. The
 * switches, the name parts and the cache of built names are static and so shared by all callers.
 */
#include "Classes/Sound.h"

#include <string_view>

#include "engine/platform/AudioEngine.h"

bool Sound::s_bIsSound = true;
bool Sound::s_bIsMusic = true;
std::string Sound::s_prefix;
std::string Sound::s_effectExtension;
std::string Sound::s_musicExtension;
std::map<std::string, std::string, std::less<>> Sound::s_effectFiles;

namespace {
engine::AudioEngine& audio() {
    return engine::AudioEngine::shared();
}
}  // namespace

unsigned int Sound::playmp3(const char* path) {
    if (!s_bIsSound || !path) return 0;
    return audio().playEffect(path, false);
}

void Sound::playMp3Music(const char* path) {
    if (!s_bIsMusic || !path) return;
    audio().playBackgroundMusic(path, true);
}

unsigned int Sound::playEffect(const char* name) {
    if (!s_bIsSound || !name) return 0;
    return audio().playEffect(effectFile(name), false);
}

// Preloading ignores the switches, so effects are ready if sound is turned on later.
void Sound::preloadmp3(const char* path) {
    if (path) audio().preloadEffect(path);
}

void Sound::preloadEffect(const char* name) {
    if (name) audio().preloadEffect(effectFile(name));
}

void Sound::preloadMusic(const char* path) {
    if (path) audio().preloadBackgroundMusic(path);
}

void Sound::stopEffect(unsigned int id) {
    audio().stopEffect(id);
}

void Sound::stopMusic() {
    audio().stopBackgroundMusic(false);
}

void Sound::isPauseMusic(bool pause) {
    if (pause) {
        audio().pauseBackgroundMusic();
        return;
    }
    audio().resumeBackgroundMusic();
    // When no music was there to resume, the menu music starts instead; playMp3Music still refuses
    // if music is switched off.
    if (!audio().isBackgroundMusicPlaying()) playMp3Music(kMenuMusic);
}

void Sound::setIsSound(bool on) {
    s_bIsSound = on;
}

void Sound::setIsMusic(bool on) {
    // Set before the call below, because playMp3Music reads it and would otherwise refuse to start
    // the menu music on switching on.
    s_bIsMusic = on;
    isPauseMusic(!on);
}

void Sound::resumeMusic() {
    if (s_bIsMusic) audio().resumeBackgroundMusic();
}

// Builds each name once, "item_buy" giving "ogg/item_buy.ogg" after roadSound. The returned
// reference stays valid while other names are added, but not past the clear in roadSound or reset.
const std::string& Sound::effectFile(const char* name) {
    auto it = s_effectFiles.find(std::string_view(name));
    if (it == s_effectFiles.end()) {
        std::string file = std::string(s_prefix).append(name).append(s_effectExtension);
        it = s_effectFiles.emplace(name, std::move(file)).first;
    }
    return it->second;
}

void Sound::roadSound() {
    s_prefix = "ogg/";
    s_effectExtension = ".ogg";
    s_musicExtension = ".ogg";
    // Names cached earlier were built with the former prefix and extension and would keep pointing
    // there.
    s_effectFiles.clear();
    for (const char* name :
         {"get_item_gold", "get_item", "player_level_up", "explosion0", "game_over", "item_buy"}) {
        audio().preloadEffect(effectFile(name));
    }
    for (const char* name : {"music_menu0", "music_play0"}) {
        audio().preloadBackgroundMusic(std::string(s_prefix).append(name).append(s_musicExtension));
    }
}

void Sound::reset() {
    s_bIsSound = s_bIsMusic = true;
    s_prefix.clear();
    s_effectExtension.clear();
    s_musicExtension.clear();
    s_effectFiles.clear();
}
