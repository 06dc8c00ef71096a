#pragma once

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

struct ExportJsonData;
struct PlistValue;

// The picture frames of one ".ExportJson" file: every frame (and alias) of the atlases
// its `config_file_path` lists. Each file has a table of its own, so two exports may use
// the same frame names. A name listed twice keeps its first frame (logged).
class ArmatureFrameTable {
public:
    // Reads every listed plist: atlases are registered, particle files are left to the
    // displays that name them, anything else is logged and skipped.
    void loadAtlases(const ExportJsonData& data);
    // Registers the frames of one parsed atlas whose sheet is `texture`; `source` names
    // the atlas in logs.
    void addAtlas(const PlistValue& atlas, Texture2D* texture, const std::string& source);

    // Borrowed; null when the name is not in the table.
    SpriteFrame* find(const std::string& name) const;

private:
    void add(const std::string& name, SpriteFrame* frame, const std::string& source);

    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
};

}  // namespace engine
