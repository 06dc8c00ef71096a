#pragma once

#include <string>

class ContentReport;

// Checks that a sound file holds what its extension says (Ogg Vorbis for ".ogg", MP3 for
// ".mp3") and that SDL_mixer decodes it the way the game plays it: whole as an effect,
// streamed as music. Opens the mixer on SDL's dummy audio driver unless another driver is
// chosen, so it needs no sound hardware; a mixer that cannot open is one problem line.
class SoundFileCheck {
public:
    explicit SoundFileCheck(ContentReport& report);
    ~SoundFileCheck();
    SoundFileCheck(const SoundFileCheck&) = delete;
    SoundFileCheck& operator=(const SoundFileCheck&) = delete;

    // `file` exists along the search paths.
    void check(const std::string& file, bool asEffect, bool asMusic);

private:
    ContentReport& m_report;
    bool m_open = false;
    bool m_failed = false;
};
