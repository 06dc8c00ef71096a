#pragma once

#include <ostream>
#include <string>
#include <vector>

// Loads a data directory through the game's catalogue and reports what it holds and every
// name a table uses that resolves to nothing: skills named by units, monsters named by
// waves, particle files named by bullets, paths, auras and destruction effects, and the
// records the game asks for by number (planes, bosses, gate maps, scoring entries,
// upgrade rows).
class DataChecker {
public:
    // `dataDir` is the asset folder: it holds base/ and test/ and the particle files.
    explicit DataChecker(std::string dataDir);

    // Prints the counts, warnings and problems to `out`; returns the number of problems.
    int run(std::ostream& out);

    const std::vector<std::string>& problems() const { return m_problems; }

private:
    void checkUnits();
    void checkSkills();
    void checkMaps(std::ostream& out);
    void checkTables(std::ostream& out);
    void checkParticle(const std::string& stem, const std::string& owner);
    void problem(const std::string& text) { m_problems.push_back(text); }
    // Allowed by the game but probably not meant.
    void warning(const std::string& text) { m_warnings.push_back(text); }

    std::string m_dataDir;
    std::vector<std::string> m_problems;
    std::vector<std::string> m_warnings;
};
