#pragma once

#include <functional>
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
    // The same as load(), check(out), report(out), unload().
    int run(std::ostream& out);

    // Points the file utilities at the data directory with the game's search order and
    // loads the catalogue (DataModel and GlobalAppData), noting what failed to load.
    void load();
    // Prints the counts of the loaded catalogue and checks every name it uses.
    void check(std::ostream& out);
    // Prints the warnings and problems found so far.
    void report(std::ostream& out) const;
    // Drops the loaded catalogue.
    void unload();

    // How the game uses a particle file named by the data.
    enum class ParticleUse {
        Bullet,   // a weapon's emitter, stopped when the weapon stops
        OneShot,  // hit and destruction effects: removed only when they finish
        Path,     // a movement leg: its particle carries the unit
        Lasting,  // a wave's aura, living as long as its unit
    };
    // A particle file named by the data ("name.plist", with the unit, bullet or wave
    // that names it). By default a file that is not there is a problem; a caller that
    // checks the files itself can take the references over.
    using ParticleHandler =
        std::function<void(const std::string& file, const std::string& owner, ParticleUse use)>;
    void setParticleHandler(ParticleHandler handler) { m_particleHandler = std::move(handler); }

    const std::vector<std::string>& problems() const { return m_problems; }
    const std::vector<std::string>& warnings() const { return m_warnings; }

private:
    void checkUnits();
    void checkSkills();
    void checkMaps(std::ostream& out);
    void checkTables(std::ostream& out);
    void checkParticle(const std::string& stem, const std::string& owner, ParticleUse use);
    void problem(const std::string& text) { m_problems.push_back(text); }
    // Allowed by the game but probably not meant.
    void warning(const std::string& text) { m_warnings.push_back(text); }

    std::string m_dataDir;
    std::vector<std::string> m_problems;
    std::vector<std::string> m_warnings;
    ParticleHandler m_particleHandler;
};
