#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

class DataModel;

// The table of files the game opens by name: fixed names, names made from patterns
// (per gate, plane, fire level, countdown number, ...), and names the data tables and UI
// scripts give (unit pictures and their banking pictures, bullet pictures, armatures and
// the movements played on them, pickup frames, skill and destruction sounds, background
// decorations). Each name keeps who uses it, for the report.
class RequiredContent {
public:
    // Firing: an effect a skill repeats while it fires, mixed lower than the others.
    enum class SoundKind { Effect, Firing, Music };

    struct ArmatureNeed {
        // Movements the game plays by name, each with its users.
        std::map<std::string, std::set<std::string>> movements;
        // The game plays the first movement, so there must be one.
        bool needsAnyMovement = false;
        std::set<std::string> users;
    };
    // A picture that frames are cut from: it must be at least this large, or at least as
    // large as `reference` when that is set.
    struct SizeNeed {
        std::string file;
        int width = 0;
        int height = 0;
        std::string reference;
        std::string user;
    };
    struct FontNeed {
        std::u32string glyphs;  // characters the game's labels in this font show
        std::set<std::string> users;
    };
    struct SoundNeed {
        bool effect = false;  // played as a sound effect (decoded whole)
        bool music = false;   // played as background music (streamed)
        bool firing = false;  // repeated by a skill while it fires
        std::set<std::string> users;
    };

    void picture(const std::string& file, const std::string& user);
    // A picture with a size requirement (it is required as a picture as well).
    void pictureAtLeast(const std::string& file, int width, int height, const std::string& user);
    void pictureAsLargeAs(const std::string& file, const std::string& reference,
                          const std::string& user);
    // `oneShot`: the game removes the effect only when it finishes, so it must not run
    // forever.
    void particle(const std::string& file, const std::string& user, bool oneShot = false);
    // `file` is the ".ExportJson" file, `armature` the armature created from it.
    void armature(const std::string& file, const std::string& armature, const std::string& user,
                  const std::vector<std::string>& movements = {}, bool needsAnyMovement = true);
    void font(const std::string& file, const std::u32string& glyphs, const std::string& user);
    void sound(const std::string& file, SoundKind kind, const std::string& user);
    // A text label font named as on the phone ("Thonburi"), drawn with an installed face.
    void labelFont(const std::string& name, const std::string& user);

    // Names fixed in the game's code, and the patterns it expands over gates, planes,
    // levels and numbers.
    void addFixedNames();
    // Names given by the loaded catalogue (DataModel / GlobalAppData must be loaded):
    // units, skills, waves and background decorations.
    void addCatalogueNames();
    // The level select's gate descriptions, paths and boss previews.
    void addLevelSelectNames(DataModel* data);
    // Names in the main menu's UI scripts ("base/loginAniamte.json",
    // "base/mainAniamte.json").
    void addScriptNames();

    // Faults found while collecting names: records or script elements that name nothing.
    const std::vector<std::string>& problems() const { return m_problems; }

    const std::map<std::string, std::set<std::string>>& pictures() const { return m_pictures; }
    const std::vector<SizeNeed>& sizes() const { return m_sizes; }
    const std::map<std::string, std::set<std::string>>& particles() const { return m_particles; }
    // Users of each particle file that wait for it to finish.
    const std::map<std::string, std::set<std::string>>& oneShotParticles() const {
        return m_oneShot;
    }
    // By file, then by armature name.
    const std::map<std::string, std::map<std::string, ArmatureNeed>>& armatures() const {
        return m_armatures;
    }
    const std::map<std::string, FontNeed>& fonts() const { return m_fonts; }
    const std::map<std::string, SoundNeed>& sounds() const { return m_sounds; }
    const std::map<std::string, std::set<std::string>>& labelFonts() const { return m_labelFonts; }

    // "who uses it" for a report line: the first user, and how many more there are.
    static std::string describe(const std::set<std::string>& users);

private:
    void addScript(const std::string& script);

    std::map<std::string, std::set<std::string>> m_pictures;
    std::vector<SizeNeed> m_sizes;
    std::map<std::string, std::set<std::string>> m_particles;
    std::map<std::string, std::set<std::string>> m_oneShot;
    std::map<std::string, std::map<std::string, ArmatureNeed>> m_armatures;
    std::map<std::string, FontNeed> m_fonts;
    std::map<std::string, SoundNeed> m_sounds;
    std::map<std::string, std::set<std::string>> m_labelFonts;
    std::vector<std::string> m_problems;
};
