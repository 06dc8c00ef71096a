#pragma once

#include <functional>
#include <map>
#include <string>

// The game's only way to play audio: two switches (effects, music) in front of the
// engine's audio engine, full-path and short-name playback, and the sound preloads.
class Sound {
public:
    // The music loops: menus, battles, bosses. Ogg Vorbis, because it loops without a gap
    // (an MP3 stream carries padding at both ends that a looping player plays as silence).
    static constexpr const char* kMenuMusic = "ogg/music_menu0.ogg";
    static constexpr const char* kBattleMusic = "ogg/music_play0.ogg";
    static constexpr const char* kBossMusic = "ogg/music_boss0.ogg";
    // Short sounds of a battle (read ahead with its preload) and of its buttons.
    static constexpr const char* kCoinSound = "mp3/Item_gold.mp3";
    static constexpr const char* kShieldItemSound = "mp3/Item_shield.mp3";
    static constexpr const char* kTransformSound = "mp3/Transform_hero_0.mp3";
    static constexpr const char* kTransformBackSound = "mp3/Transform_hero_1.mp3";
    static constexpr const char* kPowerUpSound = "mp3/Item_up.mp3";
    static constexpr const char* kButtonSound = "mp3/button.mp3";
    // Short names (prefix + name + effect extension): the resume countdown's tick and the
    // boss warning.
    static constexpr const char* kCountEffect = "count";
    static constexpr const char* kWarningEffect = "warning";

    // Plays the effect file `path` once when sound is on; returns its id (0 when off).
    static unsigned int playmp3(const char* path);
    // Plays `path` as looping background music when music is on.
    static void playMp3Music(const char* path);
    // Plays prefix + name + effect extension once when sound is on; 0 when off.
    static unsigned int playEffect(const char* name);
    // Reads a sound ahead of its first playMp3 / playEffect, so playing it loads nothing.
    static void preloadmp3(const char* path);
    static void preloadEffect(const char* name);
    static void preloadMusic(const char* path);
    static void stopEffect(unsigned int id);
    static void stopMusic();
    // true pauses the music; false resumes it, starting the menu music when nothing is
    // playing afterwards.
    static void isPauseMusic(bool pause);
    static void setIsSound(bool on);
    static void setIsMusic(bool on);
    static void resumeMusic();
    // Sets the short-name prefix and extensions and preloads the short-named sounds.
    static void roadSound();

    static bool isSound() { return s_bIsSound; }
    static bool isMusic() { return s_bIsMusic; }
    static const std::string& getPrefix() { return s_prefix; }
    // Back to the state of a fresh process (tests).
    static void reset();

private:
    static bool s_bIsSound;
    static bool s_bIsMusic;
    static std::string s_prefix;
    static std::string s_effectExtension;
    static std::string s_musicExtension;
    // Prefix + name + extension of each effect played so far: effects play on every
    // hit, and their names are made once.
    static std::map<std::string, std::string, std::less<>> s_effectFiles;
    static const std::string& effectFile(const char* name);
};
