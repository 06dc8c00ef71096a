/*
 * Plays one background track at a time and overlapping short effects through SDL_mixer, opening
 * the audio device on the first call that has to have it. Loaded sounds are cached under their
 * full path, which is the entry that owns the data, and under the name the caller used, a shortcut
 * that skips the file lookup. Starting an effect yields an id, and m_channelIds ties it to a mixer
 * channel so that later calls can find the voice again. Volumes can be set while the device is
 * closed and take effect when it opens. After end() the next use opens everything anew.
 */
#include "engine/platform/AudioEngine.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Rounded down, so the shared budget is never exceeded.
int mixerVolume(float volume) {
    return static_cast<int>(std::floor(volume * MIX_MAX_VOLUME));
}

// Clamps the volume in place to 0..1, so 1.7 becomes 1. NaN is refused first, because std::clamp
// would hand it through and its conversion to int is undefined.
bool usableVolume(float& volume) {
    if (std::isnan(volume)) return false;
    volume = std::clamp(volume, 0.0f, 1.0f);
    return true;
}

// The full path of a sound, or "" (logged) when no such file exists.
std::string soundPath(const std::string& file) {
    FileUtils& files = FileUtils::shared();
    if (file.empty() || !files.isFileExist(file)) {
        log("audio: sound \"%s\" not found", file.c_str());
        return "";
    }
    return files.fullPathForFilename(file);
}

}  // namespace

// Allocated once and never deleted, so no destructor runs at program exit; the device and the
// sounds are released by end().
AudioEngine& AudioEngine::shared() {
    static AudioEngine* engine = new AudioEngine();
    return *engine;
}

// Opens the device on the first call and remembers the outcome. The state is Failed before any
// step is tried, so an early return leaves it there and later calls give false without trying
// again, until end() sets it back to Closed.
bool AudioEngine::ready() {
    if (m_state != State::Closed) return m_state == State::Open;
    m_state = State::Failed;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: cannot start SDL audio (%s); sound is off", SDL_GetError());
        return false;
    }
    const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    // Mix_Init returns the decoders it has. A missing one is only logged, since sounds in other
    // formats can still play.
    if ((Mix_Init(wanted) & wanted) != wanted) {
        log("audio: some decoders are unavailable (%s)", Mix_GetError());
    }
    // The mixer runs at the rate of the game's sounds, which are all made at 22050 Hz:
    // effects are decoded whole into the mixer's format, and at 44100 Hz each would take
    // twice the memory for samples that add nothing. 512 frames keep the latency at 23 ms.
    if (Mix_OpenAudio(kMixRate, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
        log("audio: cannot open the audio device (%s); sound is off", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL_mixer marks a paused channel with the tick count, which is 0 in SDL's first
    // millisecond: a pause then would be lost (the channel plays on).
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    Mix_AllocateChannels(kChannels);
    // One slot per mixer channel; 0 means that no effect has been started on it yet.
    m_channelIds.assign(kChannels, 0);
    Mix_VolumeMusic(mixerVolume(m_musicVolume * kMusicLevel));
    m_effectGain = kEffectLevel;
    Mix_Volume(-1, mixerVolume(m_effectsVolume * m_effectGain));
    m_state = State::Open;
    return true;
}

bool AudioEngine::isAvailable() {
    return ready();
}

// Playback stops before the data is freed. Freeing walks the path maps, which hold each sound
// once, while several names may share one. The volumes and the id counter are kept, so the next
// opening uses the same volumes and does not start the ids over.
void AudioEngine::end() {
    if (m_state == State::Open) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& [path, music] : m_music) Mix_FreeMusic(music);
        for (auto& [path, chunk] : m_chunks) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    m_music.clear();
    m_musicByName.clear();
    m_chunks.clear();
    m_chunksByName.clear();
    m_current = nullptr;
    m_currentFile.clear();
    m_channelIds.clear();
    m_state = State::Closed;
}

// --- background music ---

Mix_Music* AudioEngine::musicFor(std::string_view file) {
    // Looks by name, then by full path, and only then loads, so two names for one file share the
    // same music. A failure is not remembered: the next call searches and logs again.
    auto known = m_musicByName.find(file);
    if (known != m_musicByName.end()) return known->second;
    std::string name(file);
    const std::string path = soundPath(name);
    if (path.empty()) return nullptr;
    auto it = m_music.find(path);
    Mix_Music* music = it != m_music.end() ? it->second : Mix_LoadMUS(path.c_str());
    if (!music) {
        log("audio: cannot decode music \"%s\" (%s)", name.c_str(), Mix_GetError());
        return nullptr;
    }
    m_music[path] = music;
    m_musicByName.emplace(std::move(name), music);
    return music;
}

void AudioEngine::preloadBackgroundMusic(std::string_view file) {
    if (ready()) musicFor(file);
}

void AudioEngine::playBackgroundMusic(std::string_view file, bool loop) {
    if (!ready()) return;
    Mix_Music* music = musicFor(file);
    // The old track stops even when the new one could not be loaded; then nothing plays and
    // m_current is null.
    Mix_HaltMusic();
    m_current = music;
    if (music) {
        m_currentFile.assign(file);
    } else {
        m_currentFile.clear();
    }
    if (!music) return;
    // A loop count of 1 plays the music once.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        log("audio: cannot play music \"%.*s\" (%s)", static_cast<int>(file.size()), file.data(),
            Mix_GetError());
    }
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (m_state != State::Open) return;
    Mix_HaltMusic();
    // Both maps drop the music before it is freed, or a later lookup would return a dangling
    // pointer. Without releaseData m_current stays set, so a later call can still release it.
    if (releaseData && m_current) {
        std::erase_if(m_music, [&](const auto& entry) { return entry.second == m_current; });
        std::erase_if(m_musicByName, [&](const auto& entry) { return entry.second == m_current; });
        Mix_FreeMusic(m_current);
        m_current = nullptr;
        m_currentFile.clear();
    }
}

void AudioEngine::pauseBackgroundMusic() {
    if (m_state == State::Open) Mix_PauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (m_state == State::Open) Mix_ResumeMusic();
}

void AudioEngine::rewindBackgroundMusic() {
    if (m_state == State::Open) Mix_RewindMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    // SDL_mixer counts paused music as playing, hence the second test.
    return m_state == State::Open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    if (!usableVolume(volume)) return;
    m_musicVolume = volume;
    if (m_state == State::Open) Mix_VolumeMusic(mixerVolume(volume * kMusicLevel));
}

// --- effects ---

Mix_Chunk* AudioEngine::chunkFor(std::string_view file) {
    auto known = m_chunksByName.find(file);
    if (known != m_chunksByName.end()) return known->second;
    std::string name(file);
    Mix_Chunk* chunk = nullptr;
    const std::string path = soundPath(name);
    if (!path.empty()) {
        auto it = m_chunks.find(path);
        if (it != m_chunks.end()) {
            chunk = it->second;
        } else if ((chunk = Mix_LoadWAV(path.c_str()))) {
            m_chunks[path] = chunk;
        } else {
            log("audio: cannot decode effect \"%s\" (%s)", name.c_str(), Mix_GetError());
        }
    }
    // A null chunk is stored too, so a missing or broken effect is logged once and costs no
    // further file access until unloadEffect forgets the name.
    m_chunksByName.emplace(std::move(name), chunk);
    return chunk;
}

void AudioEngine::preloadEffect(std::string_view file) {
    if (ready()) chunkFor(file);
}

unsigned int AudioEngine::playEffect(std::string_view file, bool loop) {
    if (!ready()) return 0;
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return 0;
    // Goes before the count below, so that a voice halted here takes no share of the budget.
    limitVoices(chunk);
    // The gains drop before the new voice sounds, so no mixed buffer ever has too many
    // voices at the old gain.
    shareEffectsBudget(Mix_Playing(-1) + 1);
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(m_channelIds.size())) {
        // A busy battle can fill every channel again and again: the first drop and every
        // kDropsPerLogLine-th after it are logged, so the log does not fill up mid-fight.
        if (m_droppedEffects++ % kDropsPerLogLine == 0) {
            log("audio: no free channel for \"%.*s\"; effect dropped (%llu so far)",
                static_cast<int>(file.size()), file.data(),
                static_cast<unsigned long long>(m_droppedEffects));
        }
        if (channel >= 0) Mix_HaltChannel(channel);
        return 0;
    }
    const unsigned int id = m_nextId++;
    // When the counter wraps round, 0 is skipped, because it is the result for an effect that did
    // not start.
    if (m_nextId == 0) m_nextId = 1;
    m_channelIds[static_cast<std::size_t>(channel)] = id;
    return id;
}

// Makes room for one more voice of the same chunk: at the limit, the voice with the lowest id is
// halted, ids being handed out counting up. Paused voices count as well.
void AudioEngine::limitVoices(Mix_Chunk* chunk) {
    int voices = 0;
    int oldest = -1;
    for (int channel = 0; channel < static_cast<int>(m_channelIds.size()); ++channel) {
        if (!Mix_Playing(channel) || Mix_GetChunk(channel) != chunk) continue;
        ++voices;
        const auto index = static_cast<std::size_t>(channel);
        if (oldest < 0 || m_channelIds[index] < m_channelIds[static_cast<std::size_t>(oldest)]) {
            oldest = channel;
        }
    }
    if (voices >= kVoicesPerEffect) Mix_HaltChannel(oldest);
}

void AudioEngine::shareEffectsBudget(int voices) {
    // The budget is split evenly, with kEffectLevel as the ceiling for a few voices. If the budget
    // were 1, four voices would get at most 0.25 each, a mixer volume of 32 out of 128 at full
    // effects volume. The gain is not raised when voices end, only recomputed at the next
    // playEffect.
    m_effectGain = std::min(kEffectLevel, kEffectsBudget / static_cast<float>(std::max(1, voices)));
    Mix_Volume(-1, mixerVolume(m_effectsVolume * m_effectGain));
}

int AudioEngine::channelOf(unsigned int id) const {
    // Unused slots hold 0, so a search for id 0 would match one of them.
    if (id == 0 || m_state != State::Open) return -1;
    auto it = std::find(m_channelIds.begin(), m_channelIds.end(), id);
    if (it == m_channelIds.end()) return -1;
    const int channel = static_cast<int>(it - m_channelIds.begin());
    // A slot keeps its id after the voice has ended, so the channel must still be playing. Once
    // another effect takes the channel, the old id is no longer found.
    return Mix_Playing(channel) ? channel : -1;
}

void AudioEngine::stopEffect(unsigned int id) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void AudioEngine::pauseEffect(unsigned int id) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void AudioEngine::resumeEffect(unsigned int id) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

bool AudioEngine::isEffectPlaying(unsigned int id) const {
    const int channel = channelOf(id);
    return channel >= 0 && !Mix_Paused(channel);
}

void AudioEngine::pauseAllEffects() {
    if (m_state == State::Open) Mix_Pause(-1);
}

void AudioEngine::resumeAllEffects() {
    // Also resumes voices that were paused one by one through pauseEffect.
    if (m_state == State::Open) Mix_Resume(-1);
}

void AudioEngine::stopAllEffects() {
    if (m_state == State::Open) Mix_HaltChannel(-1);
}

void AudioEngine::unloadEffect(const std::string& file) {
    if (m_state != State::Open) return;
    // A name that was not found or not decodable is looked at again next time.
    m_chunksByName.erase(file);
    auto it = m_chunks.find(FileUtils::shared().fullPathForFilename(file));
    if (it == m_chunks.end()) return;
    for (int channel = 0; channel < static_cast<int>(m_channelIds.size()); ++channel) {
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == it->second) {
            Mix_HaltChannel(channel);
        }
    }
    // Other names may lead to the same chunk and have to go before it is freed. Names stored with
    // null are untouched, since m_chunks holds no null.
    std::erase_if(m_chunksByName, [&](const auto& named) { return named.second == it->second; });
    Mix_FreeChunk(it->second);
    m_chunks.erase(it);
}

void AudioEngine::setEffectsVolume(float volume) {
    if (!usableVolume(volume)) return;
    m_effectsVolume = volume;
    // Keeps the gain of the last budget split, so a volume change in the middle of playback does
    // not lift the voices above their share.
    if (m_state == State::Open) Mix_Volume(-1, mixerVolume(volume * m_effectGain));
}

}  // namespace engine
