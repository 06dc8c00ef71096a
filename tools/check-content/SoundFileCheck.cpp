/*
 * Tests each sound in stages and stops at the first that fails: the file is readable, its first
 * bytes fit its extension, SDL_mixer loads it. The mixer opens when the first file reaches the
 * last stage and stays open for later files until destruction. One failed attempt ends decoding
 * for good, while the earlier stages go on.
 */
#include "tools/check-content/SoundFileCheck.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "engine/platform/FileUtils.h"
#include "tools/check-content/ContentReport.h"

namespace {

// The size test comes first because the unsigned subtraction would wrap on a text shorter than the
// ending.
bool endsWith(const std::string& text, const char* end) {
    std::string tail(end);
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Accepts an ID3 tag or a frame sync of eleven set bits: for FF FB, 0xfb & 0xe0 gives 0xe0. The
// casts matter where char is signed.
bool looksLikeMp3(const std::string& data) {
    if (data.compare(0, 3, "ID3") == 0) return true;
    return data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0xff &&
           (static_cast<unsigned char>(data[1]) & 0xe0) == 0xe0;
}

}  // namespace

SoundFileCheck::SoundFileCheck(ContentReport& report) : m_report(report) {}

SoundFileCheck::~SoundFileCheck() {
    // A failed opening has already undone its own steps in check().
    if (!m_open) return;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundFileCheck::check(const std::string& file, bool asEffect, bool asMusic) {
    auto data = engine::FileUtils::shared().getFileData(file);
    if (!data) {
        m_report.problem(file, "cannot be read");
        return;
    }
    if (endsWith(file, ".ogg") && data->compare(0, 4, "OggS") != 0) {
        m_report.problem(file, "not an Ogg file");
        return;
    }
    if (endsWith(file, ".mp3") && !looksLikeMp3(*data)) {
        m_report.problem(file, "not an MP3 file");
        return;
    }
    if (!m_open && !m_failed) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        m_failed = SDL_InitSubSystem(SDL_INIT_AUDIO) != 0;
        if (!m_failed) {
            Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
            m_failed = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0;
            if (m_failed) {
                Mix_Quit();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
        m_open = !m_failed;
        if (m_failed) {
            m_report.problemLine(std::string("sounds: the mixer does not open (") + SDL_GetError() +
                                 "); no sound was decoded");
        }
    }
    if (!m_open) return;
    std::string path = engine::FileUtils::shared().fullPathForFilename(file);
    if (asEffect) {
        if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
            Mix_FreeChunk(chunk);
        } else {
            m_report.problem(file, std::string("does not decode as an effect: ") + Mix_GetError());
        }
    }
    // Not an else: a sound used both ways is loaded twice.
    if (asMusic) {
        if (Mix_Music* music = Mix_LoadMUS(path.c_str())) {
            Mix_FreeMusic(music);
        } else {
            m_report.problem(file, std::string("does not decode as music: ") + Mix_GetError());
        }
    }
}
