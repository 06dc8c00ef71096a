#pragma once

#include <string>

#include "tools/check-content/RequiredContent.h"

class ContentReport;
class LoaderLog;
class ParticleFileCheck;

// Checks one skeletal animation export (".ExportJson") against the armature format:
// registers it through the engine's armature data manager (whatever the loader logs is a
// problem), checks that the armatures and movements the game asks for are in it, then
// reads the raw JSON for what the loader forgives: wrong value types, values outside
// their ranges (display indices, colour channels, easing and blend codes), keyframes out
// of order or beyond the timeline, delays and content scales the engine ignores, atlas
// files and frames that are missing or fall outside their sheet, and particle displays
// (checked as emitter files).
class ArmatureFileCheck {
public:
    ArmatureFileCheck(ContentReport& report, LoaderLog& log, ParticleFileCheck& particles)
        : m_report(report), m_log(log), m_particles(particles) {}

    // `file` exists along the search paths; `needs` maps armature names to what the game
    // plays on them.
    void check(const std::string& file,
               const std::map<std::string, RequiredContent::ArmatureNeed>& needs);

private:
    void checkLoaded(const std::string& file,
                     const std::map<std::string, RequiredContent::ArmatureNeed>& needs);
    void checkRaw(const std::string& file);

    ContentReport& m_report;
    LoaderLog& m_log;
    ParticleFileCheck& m_particles;
};
