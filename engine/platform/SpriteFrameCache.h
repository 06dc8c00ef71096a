#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

class SpriteFrame;
class Texture2D;

// Sprite frames by name. The cache retains its frames. Main thread only.
//
// Atlases are read by AtlasFrames (engine/formats/AtlasFrames.h), which describes their
// four layouts. Texture coordinates use the loaded picture's real size. Aliases (format
// 3) register the same frame under more names.
class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    // Replaces any frame of that name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Borrowed; null when unknown.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeAll();
    std::size_t count() const { return m_frames.size(); }

    // Registers every frame of the atlas `plist` (found along the search paths). The
    // picture is `metadata.textureFileName` relative to the plist, or, when absent, the
    // plist's own name ending in ".png". A name that is already registered keeps its
    // frame (logged). Loading an atlas that is already loaded does nothing. A malformed
    // list, an unknown format or a missing picture is logged and registers nothing; a
    // malformed frame entry is logged and skipped. Returns the number of names registered.
    int addSpriteFramesWithFile(const std::string& plist);
    // The same with the picture given by the caller (a file name or a texture).
    int addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    int addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // Registers the whole picture `file` as one frame named `file` (a name already
    // registered keeps its frame). Borrowed result; null (logged) when the picture cannot
    // be loaded.
    SpriteFrame* addSpriteFrameWithPicture(const std::string& file);
    // Forgets the frames (and aliases) an atlas registered, and the atlas itself.
    void removeSpriteFramesFromFile(const std::string& plist);

private:
    int load(const std::string& plist, Texture2D* texture, const std::string& textureFile);
    bool registerNew(SpriteFrame* frame, const std::string& name, const std::string& plist);

    std::map<std::string, SpriteFrame*> m_frames;               // retained
    std::map<std::string, std::vector<std::string>> m_atlases;  // names by atlas full path
};

}  // namespace engine
