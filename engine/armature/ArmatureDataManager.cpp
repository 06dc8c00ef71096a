/*
 * Registers ExportJson files and hands out their armature data by name. Registration turns the
 * path into a key, reads and parses the file, sets the record's folder, resolves its displays, and
 * only then puts the record in the file map and its armatures in the name map. The folder must be
 * set first, because atlas, image and particle paths are built from it. Both maps share ownership
 * of one record, which is const once stored.
 */
#include "engine/armature/ArmatureDataManager.h"

#include <filesystem>

#include "engine/armature/ArmatureFrameTable.h"
#include "engine/armature/ExportJsonReader.h"
#include "engine/core/Log.h"
#include "engine/particles/EmitterConfigCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"

namespace engine {

namespace {

// Keeps the trailing slash, so "a/b.ExportJson" gives "a/" and a bare file name gives "". Callers
// can then append a relative name directly.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Only a dot after the last slash counts as an extension: "v1.2/hero" comes back whole, while
// "a/hero.png" gives "a/hero", folder kept.
std::string withoutExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    const auto slash = name.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name;
    return name.substr(0, dot);
}

std::string stemOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return withoutExtension(slash == std::string::npos ? path : path.substr(slash + 1));
}

// Fills in where the picture of a sprite display comes from and how its quad sits on
// the bone.
void placeImage(DisplayImage& image, const BoneTransform& skin, const Point& pivot,
                Texture2D* texture, const Rect& region, bool rotated, const Point& offset,
                const Size& untrimmed) {
    const float W = untrimmed.width, H = untrimmed.height;
    const float w = region.size.width, h = region.size.height;
    image.texture = texture;
    // The pivot is a fraction of the untrimmed size. Shifting it to the origin makes the skin
    // rotate and scale about it; a 100×80 picture with pivot 0.5, 0.5 shifts by -50, -40.
    image.placement =
        skin.toMatrix().concat(AffineTransform::translation(-pivot.x * W, -pivot.y * H));
    // The offset runs from the untrimmed picture's centre to the trimmed one's. Untrimmed 100×80,
    // trimmed 60×40 and offset 5, -10 give x = 50 + 5 - 30 = 25 and y = 40 - 10 - 20 = 10.
    image.rect = Rect{W / 2 + offset.x - w / 2, H / 2 + offset.y - h / 2, w, h};

    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    const float x = region.origin.x, y = region.origin.y;
    if (!rotated) {
        const float u0 = x / tw, u1 = (x + w) / tw, v0 = y / th, v1 = (y + h) / th;
        image.uv[0] = {u0, v1};
        image.uv[1] = {u1, v1};
        image.uv[2] = {u0, v0};
        image.uv[3] = {u1, v0};
    } else {
        // Stored turned 90° clockwise, h wide and w tall: the upright top-left corner is
        // the stored region's top-right corner.
        const float x0 = x / tw, x1 = (x + h) / tw, y0 = y / th, y1 = (y + w) / th;
        // The region's size is given upright, so the stored width is h. The upright bottom edge
        // runs down the stored left edge, which is why corners 0 and 1 share x0 and differ in y.
        image.uv[0] = {x0, y0};
        image.uv[1] = {x0, y1};
        image.uv[2] = {x1, y0};
        image.uv[3] = {x1, y1};
    }
}

}  // namespace

ArmatureDataManager& ArmatureDataManager::shared() {
    static ArmatureDataManager instance;
    return instance;
}

// Two full paths that differ only in spelling, such as "a/../b/x" and "b/x", share the key "b/x".
// The normalising works on the text alone and does not follow links on disk.
const std::string& ArmatureDataManager::keyFor(const std::string& file) const {
    // Remembered per full path: a unit of an armature model asks on every spawn, and
    // normalising a path allocates.
    const std::string& full = FileUtils::shared().cachedFullPath(file);
    auto it = m_keys.find(full);
    if (it == m_keys.end()) {
        it = m_keys.emplace(full, std::filesystem::path(full).lexically_normal().string()).first;
    }
    return it->second;
}

void ArmatureDataManager::resolveDisplays(ExportJsonData& data) {
    // The table lasts only for this call. What outlives it is the texture, which each display
    // image retains, with the geometry copied out of the frame.
    ArmatureFrameTable frames;
    frames.loadAtlases(data);
    for (ArmatureData& armature : data.armatures) {
        for (BoneData& bone : armature.bones) {
            for (DisplayData& d : bone.displays) {
                // A particle display's file is read now too, not when a body first shows it.
                if (d.type == DisplayType::Particle && !d.plist.empty()) {
                    EmitterConfigCache::shared().load(data.folder + d.plist);
                }
                if (d.type != DisplayType::Sprite || d.name.empty()) continue;
                // Old exports leave ".png" off the names; such a name that is not found as
                // written is looked up with it.
                std::vector<std::string> names{d.name};
                if (!d.name.ends_with(".png")) names.push_back(d.name + ".png");
                // Pivots are keyed without extension, so "arm" and "arm.png" find the same entry.
                // A picture with no entry pivots about its centre.
                const auto pivotOf = [&](const std::string& name) {
                    auto it = data.pivots.find(withoutExtension(name));
                    return it == data.pivots.end() ? Point{0.5f, 0.5f} : it->second;
                };
                SpriteFrame* f = nullptr;
                std::string name;
                // After the loop `name` holds the spelling that matched, which the pivot lookup
                // below uses.
                for (auto it = names.begin(); !f && it != names.end(); ++it) {
                    f = frames.find(name = *it);
                }
                if (f) {
                    placeImage(d.image, d.skin, pivotOf(name), f->getTexture(), f->getRect(),
                               f->isRotated(), f->getOffset(), f->getOriginalSize());
                    continue;
                }
                // Exports made as separate images name loose files instead of frames.
                Texture2D* texture = nullptr;
                // A file that exists but yields no texture does not end the search; the next
                // spelling is still tried.
                for (auto it = names.begin(); !texture && it != names.end(); ++it) {
                    name = *it;
                    if (FileUtils::shared().isFileExist(data.folder + name)) {
                        texture = TextureCache::shared().addImage(data.folder + name);
                    }
                }
                if (!texture) {
                    log("armature: %s: armature %s, bone %s: no frame or image \"%s\"; the "
                        "display shows nothing",
                        data.file.c_str(), armature.name.c_str(), bone.name.c_str(),
                        d.name.c_str());
                    continue;
                }
                // A loose image is its own untrimmed picture, so the quad starts at 0, 0 and
                // covers the whole texture.
                const Size size = texture->getContentSize();
                placeImage(d.image, d.skin, pivotOf(name), texture, Rect{Point{}, size}, false,
                           Point{}, size);
            }
        }
    }
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    // The keys table only grows, and a std::map keeps its entries in place.
    const std::string& key = keyFor(file);
    // Files that failed to read are found here too, so asking again returns false without another
    // read until `removeAll`.
    if (auto it = m_files.find(key); it != m_files.end()) return !it->second->armatures.empty();

    std::shared_ptr<ExportJsonData> data;
    if (const auto text = FileUtils::shared().getFileData(key)) {
        data = ExportJsonReader::read(*text, key);
    } else {
        log("armature: cannot read %s; no armatures registered", file.c_str());
        data = std::make_shared<ExportJsonData>();
        data->file = key;
    }
    data->folder = folderOf(key);
    resolveDisplays(*data);
    m_files.emplace(key, data);

    for (std::size_t i = 0; i < data->armatures.size(); ++i) {
        const std::string& name = data->armatures[i].name;
        // `emplace` leaves an existing entry alone, also when one file repeats a name. The lookup
        // with [] in the log therefore finds an entry and inserts nothing.
        if (!m_armatures.emplace(name, ArmatureEntry{data, static_cast<int>(i)}).second) {
            log("armature: %s: armature \"%s\" is already registered from %s; the first is "
                "kept",
                key.c_str(), name.c_str(), m_armatures[name].file->file.c_str());
        }
    }
    // Counts the file's own armatures, so the result is true even when every name was already
    // taken by an earlier file.
    return !data->armatures.empty();
}

// Also true for a file registered empty after a failed read.
bool ArmatureDataManager::isFileRegistered(const std::string& file) const {
    return m_files.count(keyFor(file)) != 0;
}

// Exact names only, without the file-name fallback of `findArmature`. The pointer goes into the
// record's vector, so that vector must not change size after registration.
const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = m_armatures.find(name);
    return it == m_armatures.end() ? nullptr : &it->second.file->armatures[it->second.index];
}

std::shared_ptr<const ExportJsonData> ArmatureDataManager::findArmature(const std::string& name,
                                                                        int& index) const {
    if (auto it = m_armatures.find(name); it != m_armatures.end()) {
        index = it->second.index;
        return it->second.file;
    }
    // "ui/hero.ExportJson" answers to "hero". The map is ordered by path, so the lowest matching
    // path wins, and a matching file without armatures is passed over. The walk and its log line
    // repeat on each such call.
    for (const auto& [path, data] : m_files) {
        if (!name.empty() && stemOf(path) == name && !data->armatures.empty()) {
            log("armature: %s has no armature \"%s\"; using its first, \"%s\"", path.c_str(),
                name.c_str(), data->armatures[0].name.c_str());
            index = 0;
            return data;
        }
    }
    // `index` is left untouched here, so callers must test the pointer first.
    return nullptr;
}

// The path keys stay, since they depend only on the path and references to them may be held.
void ArmatureDataManager::removeAll() {
    m_armatures.clear();
    m_files.clear();
}

}  // namespace engine
