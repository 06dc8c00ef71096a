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

    // `file` exists along the search paths.
    void check(const std::string& file);

private:
    ContentReport& m_report;
    LoaderLog& m_log;
};
