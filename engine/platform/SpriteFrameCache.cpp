/*
 * Keeps sprite frames by name and remembers which names each property list brought in. Loading a
 * list resolves its path, parses it, finds the picture, and registers a frame under its name and
 * aliases. The cache holds one reference per registered name, so the same frame under three names
 * is retained three times. The per-list records prevent loading a list twice and tell which names
 * to drop when it is removed.
 */
#include "engine/platform/SpriteFrameCache.h"

#include "engine/core/Log.h"
#include "engine/formats/AtlasFrames.h"
#include "engine/formats/PropertyList.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// Created on first use and never deleted, so no frames are released during static destruction at
// exit.
SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return *cache;
}

// Replaces a frame already stored under `name`. The new frame is retained before the old one is
// released: if both are the same object, its count goes 1, 2, 1 and never touches zero.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frame->retain();
    auto [it, inserted] = m_frames.emplace(name, frame);
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

// The pointer is borrowed; a caller that keeps it beyond the frame's removal must retain it.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = m_frames.find(name);
    if (it == m_frames.end()) return;
    it->second->release();
    m_frames.erase(it);
}

void SpriteFrameCache::removeAll() {
    for (auto& [name, f] : m_frames) f->release();
    m_frames.clear();
    // The records must go along with the frames, or load() would take the lists for loaded and
    // bring nothing back.
    m_atlases.clear();
}

// Unlike addSpriteFrame(), the first frame under a name wins. A refused name stays out of the
// list's record, so removing that list does not remove another one's frame.
bool SpriteFrameCache::registerNew(SpriteFrame* frame, const std::string& name,
                                   const std::string& plist) {
    if (m_frames.count(name)) {
        log("sprite frames \"%s\": frame \"%s\" is already registered; keeping the first",
            plist.c_str(), name.c_str());
        return false;
    }
    addSpriteFrame(frame, name);
    return true;
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return load(plist, nullptr, "");
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                              const std::string& textureFile) {
    return load(plist, nullptr, textureFile);
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    // load() takes a null texture as a request to find the picture itself, so null is refused
    // here.
    if (!texture) {
        log("sprite frames \"%s\": no texture given", plist.c_str());
        return 0;
    }
    return load(plist, texture, "");
}

// Returns the number of names registered; 0 can mean a failure or a list that is already loaded.
// The record is made only after the picture is found, so a failed load can be tried again.
int SpriteFrameCache::load(const std::string& plist, Texture2D* texture,
                           const std::string& textureFile) {
    const std::string path = FileUtils::shared().fullPathForFilename(plist);
    if (m_atlases.count(path)) return 0;
    auto data = FileUtils::shared().getFileData(plist);
    if (!data) {
        log("sprite frames \"%s\": cannot read the file", plist.c_str());
        return 0;
    }
    PlistValue root;
    std::string error;
    if (!PropertyList::parse(*data, root, error)) {
        log("sprite frames \"%s\": not a property list: %s", plist.c_str(), error.c_str());
        return 0;
    }
    AtlasFrames atlas;
    if (!AtlasFrames::read(root, atlas, error)) {
        log("sprite frames \"%s\": %s", plist.c_str(), error.c_str());
        return 0;
    }
    const std::string& sheet = atlas.textureFileName;
    // The picture is, in order of preference, the given texture, the given file, the sheet named
    // in the list and taken from the list's folder, or the list's own path ending in .png.
    if (!texture) {
        std::string file = textureFile;
        if (file.empty() && !sheet.empty()) file = FileUtils::folderOf(path) + sheet;
        if (file.empty()) {
            // "ui/main.plist" gives "ui/main.png". In "v1.2/main" the last dot, at 2, lies before
            // the file name, which starts at 5, so nothing is cut and the result is
            // "v1.2/main.png".
            const auto dot = path.find_last_of('.');
            file = (dot == std::string::npos || dot < path.find_last_of('/') + 1
                        ? path
                        : path.substr(0, dot)) +
                   ".png";
        }
        texture = TextureCache::shared().addImage(file);
        if (!texture) {
            log("sprite frames \"%s\": picture \"%s\" is missing", plist.c_str(), file.c_str());
            return 0;
        }
    }
    for (const std::string& skipped : atlas.skipped) {
        log("sprite frames \"%s\": frame %s; skipped", plist.c_str(), skipped.c_str());
    }
    // Creates the record even if no name gets registered below, so the list counts as loaded from
    // here on.
    std::vector<std::string>& names = m_atlases[path];
    int added = 0;
    for (const AtlasFrame& f : atlas.frames) {
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.original);
        // Aliases share one frame object, and each counts towards the result: a new frame with two
        // aliases adds 3.
        std::vector<std::string> all{f.name};
        all.insert(all.end(), f.aliases.begin(), f.aliases.end());
        for (const std::string& n : all) {
            if (registerNew(frame, n, plist)) {
                names.push_back(n);
                ++added;
            }
        }
    }
    return added;
}

// The file name doubles as the frame's name, so a frame already registered under it is returned
// whatever it shows. No list record is made; the frame goes with removeSpriteFrameByName() or
// removeAll().
SpriteFrame* SpriteFrameCache::addSpriteFrameWithPicture(const std::string& file) {
    if (SpriteFrame* known = spriteFrameByName(file)) return known;
    Texture2D* texture = TextureCache::shared().addImage(file);
    if (!texture) {
        log("sprite frame \"%s\": picture is missing", file.c_str());
        return nullptr;
    }
    const Size s = texture->getContentSize();
    SpriteFrame* frame = SpriteFrame::create(texture, Rect{0, 0, s.width, s.height});
    addSpriteFrame(frame, file);
    return frame;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    // Resolved as in load(), so that the key matches the one recorded there.
    auto it = m_atlases.find(FileUtils::shared().fullPathForFilename(plist));
    if (it == m_atlases.end()) return;
    // Names removed in the meantime are passed over. The record is erased last because the loop
    // reads it, and the list can then be loaded again.
    for (const std::string& name : it->second) removeSpriteFrameByName(name);
    m_atlases.erase(it);
}

}  // namespace engine
