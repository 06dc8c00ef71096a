#pragma once

#include <atomic>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer's own tag

namespace engine {

// Background music and sound effects, played through SDL2_mixer (MP3, Ogg Vorbis, WAV).
//
// Files are looked up along the search paths. The audio device is opened on first use; if
// that fails (no device), it is logged once and every call does nothing (ids are 0, nothing
// is playing). A file that is missing or cannot be decoded is logged and plays nothing.
// One piece of music plays at a time; effects mix on up to kChannels channels, and an
// effect that finds no free channel is dropped (logged). Volumes are 0..1.
//
// Headroom: the mixer adds every voice and clips the sum, so a burst of explosions over
// the music would clip. The music plays at kMusicLevel of its volume; an effect alone at
// kEffectLevel; when more play at once they share kEffectsBudget between them (the gain
// is set as each one starts). The gains therefore never add up to more than full scale,
// and even full-scale recordings cannot clip. One effect sounds at most kVoicesPerEffect
// times at once: a further start stops its oldest playback.
//
// Main thread only, except that the four pause/resume calls may come from any thread (the
// host's focus callbacks run on its own threads); they never open the device.
class AudioEngine {
public:
    static AudioEngine& shared();

    static constexpr int kChannels = 32;
    static constexpr int kMixRate = 22050;  // frames per second of the mixed output
    static constexpr float kMusicLevel = 0.3f;
    static constexpr float kEffectLevel = 0.5f;
    static constexpr float kEffectsBudget = 0.65f;
    static constexpr int kVoicesPerEffect = 2;
    static constexpr unsigned kDropsPerLogLine = 100;

    // --- background music ---
    // Decodes the file now so that playing it later does not stall.
    void preloadBackgroundMusic(std::string_view file);
    // Replaces whatever music was playing. `loop` repeats it until stopped. A name played
    // or preloaded before is not looked up again (switching to it makes no string).
    void playBackgroundMusic(std::string_view file, bool loop = false);
    // `releaseData` also drops the decoded music.
    void stopBackgroundMusic(bool releaseData = false);
    // The file the current music was started from, as it was named; "" when none was
    // started, it did not decode, or its data was released.
    const std::string& getBackgroundMusicFile() const { return m_currentFile; }
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    // True while music plays and is not paused.
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume);

    // --- effects ---
    void preloadEffect(std::string_view file);
    // Plays the effect (once, or until stopped when `loop`). Returns its id (never 0), or
    // 0 when nothing plays. An id names one playback; it goes stale when that ends. A
    // name is looked up and decoded once; one that cannot be found or decoded is logged
    // once and stays silent (until unloadEffect or end).
    unsigned int playEffect(std::string_view file, bool loop = false);
    void stopEffect(unsigned int id);
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id);
    bool isEffectPlaying(unsigned int id) const;
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    // Stops any playback of the effect and drops its decoded data.
    void unloadEffect(const std::string& file);
    float getEffectsVolume() const { return m_effectsVolume; }
    void setEffectsVolume(float volume);

    // Stops everything, frees all sounds and closes the device; the next call opens it
    // again.
    void end();
    // True once the device has been opened successfully (opens it if needed).
    bool isAvailable();

private:
    // The current music's name has room for any file name the game plays, so switching
    // music writes it in place.
    AudioEngine() { m_currentFile.reserve(kMusicNameRoom); }
    static constexpr std::size_t kMusicNameRoom = 64;
    bool ready();
    Mix_Chunk* chunkFor(std::string_view file);
    _Mix_Music* musicFor(std::string_view file);
    int channelOf(unsigned int id) const;
    // Stops the oldest playback of `chunk` when it already sounds kVoicesPerEffect times.
    void limitVoices(Mix_Chunk* chunk);
    // Sets every channel's gain for `voices` effects sounding at once.
    void shareEffectsBudget(int voices);

    enum class State { Closed, Open, Failed };
    std::atomic<State> m_state{State::Closed};
    std::map<std::string, Mix_Chunk*> m_chunks;  // by full path
    // By the name callers give (null: not found or not decodable), so that playing a
    // known name costs no file look-up and no string.
    std::map<std::string, Mix_Chunk*, std::less<>> m_chunksByName;
    std::map<std::string, _Mix_Music*> m_music;  // by full path
    // By the name callers give; only music that decoded.
    std::map<std::string, _Mix_Music*, std::less<>> m_musicByName;
    _Mix_Music* m_current = nullptr;         // one of m_music
    std::string m_currentFile;               // the name m_current was played by
    std::vector<unsigned int> m_channelIds;  // id last started on each channel
    unsigned int m_nextId = 1;
    unsigned long long m_droppedEffects = 0;  // for want of a free channel
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
    float m_effectGain = kEffectLevel;  // per voice, before the effects volume
};

}  // namespace engine
