/*
 * Name lookups run as linear scans: the first entry with an equal name gives its position, so
 * later duplicates are unreachable, and no match gives -1, which must be tested before indexing.
 */
#include "engine/armature/ArmatureData.h"

namespace engine {

namespace {
template <class List>
int indexByName(const List& list, const std::string& name) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name) return static_cast<int>(i);
    }
    return -1;
}
}  // namespace

int ArmatureData::boneIndex(const std::string& bone) const {
    return indexByName(bones, bone);
}

int ArmatureData::movementIndex(const std::string& movement) const {
    return indexByName(movements, movement);
}

int ExportJsonData::armatureIndex(const std::string& armature) const {
    return indexByName(armatures, armature);
}

}  // namespace engine
