#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/armature/ArmatureData.h"

namespace engine {

// The registry of skeletal animation data, one entry per ".ExportJson" file.
//
// Registering reads the file along the search paths, the atlases it lists (names inside
// it are relative to its folder), the pictures of its sprite displays and the particle
// files of its particle displays (into the emitter description cache), so that making
// and showing its armatures reads nothing. Registering the same file again, under any
// name that finds the same file, does nothing and allocates nothing once that name has
// been asked for. A file that cannot be read or is malformed is logged once and
// registered empty.
//
// Armatures are looked up by name across all registered files; when two files hold an
// armature of the same name the first registered wins (logged). Main thread only.
class ArmatureDataManager {
public:
    static ArmatureDataManager& shared();

    // Returns true when the file is registered with at least one armature, now or before.
    bool addArmatureFileInfo(const std::string& file);
    bool isFileRegistered(const std::string& file) const;

    // The data of the armature `name`, or null. Borrowed: valid while the registry holds
    // it (until `removeAll`); armatures keep their file's data alive on their own.
    const ArmatureData* getArmatureData(const std::string& name) const;

    // What an armature named `name` is built from: the file holding an armature of that
    // name, else a file named "<name>.ExportJson" (its first armature is used, logged).
    // Null file when neither exists; `index` is set to the armature's index in the file.
    std::shared_ptr<const ExportJsonData> findArmature(const std::string& name, int& index) const;

    // Drops every registered file (tests, memory warnings). Existing armatures keep
    // working on the data they hold.
    void removeAll();

private:
    ArmatureDataManager() = default;
    const std::string& keyFor(const std::string& file) const;
    static void resolveDisplays(ExportJsonData& data);

    struct ArmatureEntry {
        std::shared_ptr<const ExportJsonData> file;
        int index = 0;
    };
    std::map<std::string, std::shared_ptr<const ExportJsonData>> m_files;  // by full path
    std::map<std::string, ArmatureEntry> m_armatures;                      // by armature name
    mutable std::map<std::string, std::string> m_keys;                     // full path to key
};

}  // namespace engine
