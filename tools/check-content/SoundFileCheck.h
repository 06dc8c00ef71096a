#pragma once

#include <string>
#include <vector>

#include "tools/check-content/RequiredContent.h"

class ContentReport;

// Checks that a sound file holds what its extension says (Ogg Vorbis for ".ogg", MP3 for
// ".mp3") and that SDL_mixer decodes it the way the game plays it: whole as an effect,
// streamed as music. Then listens to what it decoded: an effect must sit at the loudness
// every effect is levelled to (lower for the sounds a skill repeats while it fires); music
// must loop for 60 to 120 s and run from its end back to its start without a click or a
// gap. Opens the mixer on SDL's dummy audio driver unless another driver is chosen, so it
// needs no sound hardware; a mixer that cannot open is one problem line.
class SoundFileCheck {
public:
    explicit SoundFileCheck(ContentReport& report);
    ~SoundFileCheck();
    SoundFileCheck(const SoundFileCheck&) = delete;
    SoundFileCheck& operator=(const SoundFileCheck&) = delete;

    // `file` exists along the search paths.
    void check(const std::string& file, const RequiredContent::SoundNeed& need);

private:
    bool open();
    // The whole sound as the mixer decodes it, mixed down to mono; empty when it does not
    // decode (reported).
    std::vector<float> decode(const std::string& file, const std::string& path);
    void checkLevel(const std::string& file, const std::vector<float>& samples, bool firing);
    void checkLoop(const std::string& file, const std::vector<float>& samples);

    ContentReport& m_report;
    bool m_open = false;
    bool m_failed = false;
    int m_rate = 0;
    int m_channels = 0;
};
