#pragma once

#include <ostream>
#include <string>

#include "tools/check-content/ContentReport.h"

// Loads the whole content of an asset folder through the game's own loaders and checks
// that every name the game uses resolves: first the catalogue (as the data checker does),
// then every picture, particle file, armature with its movements, bitmap font and sound
// of the table of required names, each loaded and checked against its file format.
class ContentChecker {
public:
    // `dataDir` is the asset folder.
    explicit ContentChecker(std::string dataDir);

    // Prints what was checked, the warnings and the problems to `out`; returns the number
    // of problems.
    int run(std::ostream& out);

    const ContentReport& report() const { return m_report; }

private:
    std::string m_dataDir;
    ContentReport m_report;
};
