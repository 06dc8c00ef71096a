#pragma once

#include <string>

class ContentReport;
class LoaderLog;

// Checks one particle emitter file (".plist") against the emitter format: loads it
// through the engine's emitter loader (whatever the loader logs is a problem), then reads
// the raw property list for what the loader forgives: missing keys, wrong value types,
// values outside their listed sets and ranges, a picture that is missing or not a PNG,
// and what the content generator never writes.
class ParticleFileCheck {
public:
    ParticleFileCheck(ContentReport& report, LoaderLog& log) : m_report(report), m_log(log) {}

    // `file` exists along the search paths. `oneShotUsers` is not empty when the game
    // waits for the emitter to finish (and names who does): it must not run forever.
    void check(const std::string& file, const std::string& oneShotUsers = "");

private:
    ContentReport& m_report;
    LoaderLog& m_log;
};
