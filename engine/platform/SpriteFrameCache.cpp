#include "engine/platform/SpriteFrameCache.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/formats/PropertyList.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

namespace {

// Every number in a "{{x,y},{w,h}}"-style string, in order; false on stray text.
bool numbersIn(const std::string& text, std::vector<float>& out) {
    out.clear();
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        if (end == p) return false;
        out.push_back(v);
        p = end;
    }
    return true;
}

bool readNumbers(const PlistValue* value, std::size_t count, float* out) {
    std::vector<float> n;
    if (!value || value->type != PlistValue::Type::String || !numbersIn(value->text, n) ||
        n.size() != count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) out[i] = n[i];
    return true;
}

bool readNumber(const PlistValue* value, float& out) {
    if (!value || !value->isNumber()) return false;
    out = std::strtof(value->text.c_str(), nullptr);
    return true;
}

bool readFlag(const PlistValue* value) {
    if (!value) return false;
    if (value->type == PlistValue::Type::Bool || value->isNumber()) {
        return std::strtof(value->text.c_str(), nullptr) != 0;
    }
    return false;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

struct FrameData {
    Rect rect;
    Point offset;
    Size original;
    bool rotated = false;
    std::vector<std::string> aliases;
};

// Reads one frame entry; `why` says what is wrong when it returns false.
bool readFrame(const PlistValue& d, int format, FrameData& f, std::string& why) {
    float r[4] = {}, o[2] = {}, s[2] = {};
    switch (format) {
        case 0: {
            if (!readNumber(d.find("x"), r[0]) || !readNumber(d.find("y"), r[1]) ||
                !readNumber(d.find("width"), r[2]) || !readNumber(d.find("height"), r[3])) {
                why = "x, y, width or height missing";
                return false;
            }
            readNumber(d.find("offsetX"), o[0]);
            readNumber(d.find("offsetY"), o[1]);
            s[0] = r[2], s[1] = r[3];
            readNumber(d.find("originalWidth"), s[0]);
            readNumber(d.find("originalHeight"), s[1]);
            break;
        }
        case 1:
        case 2: {
            if (!readNumbers(d.find("frame"), 4, r)) {
                why = "no readable \"frame\"";
                return false;
            }
            readNumbers(d.find("offset"), 2, o);
            s[0] = r[2], s[1] = r[3];
            readNumbers(d.find("sourceSize"), 2, s);
            f.rotated = format == 2 && readFlag(d.find("rotated"));
            break;
        }
        default: {
            if (!readNumbers(d.find("textureRect"), 4, r)) {
                why = "no readable \"textureRect\"";
                return false;
            }
            readNumbers(d.find("spriteOffset"), 2, o);
            s[0] = r[2], s[1] = r[3];
            readNumbers(d.find("spriteSourceSize"), 2, s);
            f.rotated = readFlag(d.find("textureRotated"));
            if (const PlistValue* a = d.find("aliases"); a && a->type == PlistValue::Type::Array) {
                for (const PlistValue& item : a->items) {
                    if (item.type == PlistValue::Type::String && !item.text.empty()) {
                        f.aliases.push_back(item.text);
                    }
                }
            }
            break;
        }
    }
    if (r[2] < 0 || r[3] < 0) {
        why = "negative size";
        return false;
    }
    // A missing or broken untrimmed size means the frame was not trimmed.
    if (s[0] <= 0 || s[1] <= 0) s[0] = r[2], s[1] = r[3];
    f.rect = {r[0], r[1], r[2], r[3]};
    f.offset = {o[0], o[1]};
    f.original = {s[0], s[1]};
    return true;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return *cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frame->retain();
    auto [it, inserted] = m_frames.emplace(name, frame);
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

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
    m_atlases.clear();
}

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
    if (!texture) {
        log("sprite frames \"%s\": no texture given", plist.c_str());
        return 0;
    }
    return load(plist, texture, "");
}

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
    const PlistValue* frames = root.find("frames");
    if (root.type != PlistValue::Type::Dict || !frames || frames->type != PlistValue::Type::Dict) {
        log("sprite frames \"%s\": no \"frames\" dict", plist.c_str());
        return 0;
    }
    int format = 0;
    std::string sheet;
    if (const PlistValue* meta = root.find("metadata");
        meta && meta->type == PlistValue::Type::Dict) {
        if (const PlistValue* f = meta->find("format")) {
            if (!f->isNumber()) {
                log("sprite frames \"%s\": metadata format is not a number", plist.c_str());
                return 0;
            }
            format = std::atoi(f->text.c_str());
        }
        if (const PlistValue* t = meta->find("textureFileName");
            t && t->type == PlistValue::Type::String) {
            sheet = t->text;
        }
    }
    if (format < 0 || format > 3) {
        log("sprite frames \"%s\": unknown format %d", plist.c_str(), format);
        return 0;
    }
    if (!texture) {
        std::string file = textureFile;
        if (file.empty() && !sheet.empty()) file = folderOf(path) + sheet;
        if (file.empty()) {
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
    std::vector<std::string>& names = m_atlases[path];
    return registerFrames(*frames, format, texture, plist, names);
}

int SpriteFrameCache::registerFrames(const PlistValue& frames, int format, Texture2D* texture,
                                     const std::string& plist, std::vector<std::string>& names) {
    int added = 0;
    for (const auto& [name, entry] : frames.entries) {
        FrameData f;
        std::string why = "not a dict";
        if (entry.type != PlistValue::Type::Dict || !readFrame(entry, format, f, why)) {
            log("sprite frames \"%s\": frame \"%s\" skipped: %s", plist.c_str(), name.c_str(),
                why.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.original);
        std::vector<std::string> all{name};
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
    auto it = m_atlases.find(FileUtils::shared().fullPathForFilename(plist));
    if (it == m_atlases.end()) return;
    for (const std::string& name : it->second) removeSpriteFrameByName(name);
    m_atlases.erase(it);
}

}  // namespace engine
