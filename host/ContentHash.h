#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/ReplayFile.h"

namespace host {

// The content a battle's course depends on: every data table, level script, wave and
// skill table (the .json files) and every armature (.ExportJson: its movements time the
// bosses' attacks) under the data folder, with an FNV-1a hash of each file's bytes, sorted
// by path. Pictures, sounds, fonts and particle files are left out: they change how a
// battle looks and sounds, not how it plays (hit boxes and speeds live in the tables).
std::vector<Replay::ContentFile> hashContent(const std::string& dataDir);
// One hash over the list (paths and file hashes).
std::uint64_t contentHash(const std::vector<Replay::ContentFile>& files);
// The files changed, added or removed from `recorded` to `now`, as a sentence such as
// "changed test/skill_hero.json; removed base/task.json" (at most `limit` names, then
// "and N more"); empty when they are the same.
std::string describeContentChange(const std::vector<Replay::ContentFile>& recorded,
                                  const std::vector<Replay::ContentFile>& now,
                                  std::size_t limit = 6);

}  // namespace host
