#pragma once

#include <memory>
#include <string>

#include "engine/armature/ArmatureData.h"

namespace engine {

// Reads the text of an ".ExportJson" skeletal animation export into armature records:
// bones ordered parents first, movements linked to their armature and resolved against
// its bones, keyframes sorted, easing codes resolved. Pictures are not looked up here
// (see ArmatureDataManager).
//
// Never fails: problems are logged naming `file`, bad entries are skipped or take their
// defaults, and a malformed file (not JSON, root not an object, a cycle of bone parents)
// gives a data set without armatures.
class ExportJsonReader {
public:
    static std::shared_ptr<ExportJsonData> read(const std::string& text, const std::string& file);
};

}  // namespace engine
