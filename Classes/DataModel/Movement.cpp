/*
 * Stores a path name and its derived file name together.
 */
#include "Classes/DataModel/Movement.h"

Movement::Movement() = default;

Movement::~Movement() = default;

void Movement::setPlistName(const std::string& name) {
    m_PlistName = name;
    m_plistFile = name + ".plist";
}
