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

    // Where the sheet picture of an atlas comes from.
    struct Sheet {
        std::string path;      // "" when no candidate exists
        std::string fallback;  // "" for the listed picture, else which name of the atlas gave it
    };
    // The sheet of the atlas at `atlasPath` (parsed as `atlas`): its `config_png_path`
    // entry `listed`, relative to `exportFolder`; or, when that is empty or names no file,
    // the first existing one of the names the atlas gives itself, relative to the atlas:
    // metadata textureFileName, then realTextureFileName, then its own name with ".png".
    // Exports are often moved without their pictures being renamed to match.
    static Sheet findSheet(const std::string& exportFolder, const std::string& listed,
                           const std::string& atlasPath, const PlistValue& atlas);
    // Words of the log line that says a fallback gave an atlas its picture. The atlas
    // draws; the content checker reports the line as a warning, not a fault.
    static constexpr const char* kFallbackSheetNote = "picture taken from";

private:
    void add(const std::string& name, SpriteFrame* frame, const std::string& source);

    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
};

}  // namespace engine
