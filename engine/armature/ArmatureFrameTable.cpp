#include "engine/armature/ArmatureFrameTable.h"

#include <cstdlib>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/core/Log.h"
#include "engine/formats/PropertyList.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"

namespace engine {

namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The numbers of a "{{x,y},{w,h}}", "{x,y}" or "{w,h}" string; false unless there are
// exactly `count` of them and nothing but braces, commas and spaces around them.
bool parseNumbers(const std::string& text, float* out, int count) {
    int found = 0;
    const char* s = text.c_str();
    while (*s) {
        if (*s == '{' || *s == '}' || *s == ',' || *s == ' ' || *s == '\t') {
            ++s;
            continue;
        }
        char* end = nullptr;
        const double v = std::strtod(s, &end);
        if (end == s || found == count) return false;
        out[found++] = static_cast<float>(v);
        s = end;
    }
    return found == count;
}

bool number(const PlistValue& dict, const char* key, float& out) {
    const PlistValue* v = dict.find(key);
    double n = 0;
    if (!v || !v->toNumber(n)) return false;
    out = static_cast<float>(n);
    return true;
}

std::string metadataText(const PlistValue& atlas, const char* key) {
    const PlistValue* meta = atlas.find("metadata");
    const PlistValue* v = meta ? meta->find(key) : nullptr;
    return v && v->type == PlistValue::Type::String ? v->text : std::string();
}

bool numbers(const PlistValue& dict, const char* key, float* out, int count) {
    const PlistValue* v = dict.find(key);
    return v && v->type == PlistValue::Type::String && parseNumbers(v->text, out, count);
}

bool flag(const PlistValue& dict, const char* key) {
    const PlistValue* v = dict.find(key);
    return v && v->text != "0" && v->text != "" && v->text != "false";
}

struct FrameFields {
    Rect rect;
    Point offset;
    Size original;
    bool rotated = false;
};

// Reads one frame entry in the layout of the atlas format; false when a required field
// is missing or unreadable.
bool readFrame(const PlistValue& f, int format, FrameFields& out) {
    float r[4] = {0, 0, 0, 0}, o[2] = {0, 0}, s[2] = {0, 0};
    bool ok = true;
    if (format == 0) {
        ok = number(f, "x", r[0]) && number(f, "y", r[1]) && number(f, "width", r[2]) &&
             number(f, "height", r[3]);
        number(f, "offsetX", o[0]);
        number(f, "offsetY", o[1]);
        number(f, "originalWidth", s[0]);
        number(f, "originalHeight", s[1]);
    } else if (format == 1 || format == 2) {
        ok = numbers(f, "frame", r, 4);
        numbers(f, "offset", o, 2);
        numbers(f, "sourceSize", s, 2);
        out.rotated = format == 2 && flag(f, "rotated");
    } else {
        ok = numbers(f, "textureRect", r, 4);
        numbers(f, "spriteOffset", o, 2);
        numbers(f, "spriteSourceSize", s, 2);
        out.rotated = flag(f, "textureRotated");
    }
    if (!ok || r[2] < 0 || r[3] < 0) return false;
    out.rect = Rect{r[0], r[1], r[2], r[3]};
    out.offset = Point{o[0], o[1]};
    // An atlas that omits the untrimmed size is taken as untrimmed.
    out.original = (s[0] > 0 && s[1] > 0) ? Size{s[0], s[1]} : Size{r[2], r[3]};
    return true;
}

}  // namespace

ArmatureFrameTable::Sheet ArmatureFrameTable::findSheet(const std::string& exportFolder,
                                                        const std::string& listed,
                                                        const std::string& atlasPath,
                                                        const PlistValue& atlas) {
    FileUtils& files = FileUtils::shared();
    if (!listed.empty() && files.isFileExist(exportFolder + listed)) {
        return {exportFolder + listed, ""};
    }
    const std::string folder = folderOf(atlasPath);
    const std::string base = atlasPath.substr(folder.size());
    const std::pair<std::string, const char*> candidates[] = {
        {metadataText(atlas, "textureFileName"), "its metadata textureFileName"},
        {metadataText(atlas, "realTextureFileName"), "its metadata realTextureFileName"},
        {base.substr(0, base.rfind('.')) + ".png", "the atlas's own name"},
    };
    for (const auto& [name, source] : candidates) {
        if (!name.empty() && files.isFileExist(folder + name)) return {folder + name, source};
    }
    return {};
}

void ArmatureFrameTable::add(const std::string& name, SpriteFrame* frame,
                             const std::string& source) {
    if (!m_frames.emplace(name, RefPtr<SpriteFrame>(frame)).second) {
        log("armature: %s: frame %s is already registered; the first is kept", source.c_str(),
            name.c_str());
    }
}

void ArmatureFrameTable::addAtlas(const PlistValue& atlas, Texture2D* texture,
                                  const std::string& source) {
    const PlistValue* frames = atlas.find("frames");
    if (!frames || frames->type != PlistValue::Type::Dict) return;
    int format = 0;
    if (const PlistValue* meta = atlas.find("metadata")) {
        float f = 0;
        if (number(*meta, "format", f)) format = static_cast<int>(f);
    }
    if (format < 0 || format > 3) {
        log("armature: %s: unknown atlas format %d; no frames read", source.c_str(), format);
        return;
    }
    for (const auto& [name, entry] : frames->entries) {
        FrameFields fields;
        if (entry.type != PlistValue::Type::Dict || !readFrame(entry, format, fields)) {
            log("armature: %s: frame %s is unreadable; skipped", source.c_str(), name.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, fields.rect, fields.rotated,
                                                 fields.offset, fields.original);
        add(name, frame, source);
        if (const PlistValue* aliases = entry.find("aliases")) {
            for (const PlistValue& alias : aliases->items) {
                if (alias.type == PlistValue::Type::String) add(alias.text, frame, source);
            }
        }
    }
}

void ArmatureFrameTable::loadAtlases(const ExportJsonData& data) {
    for (std::size_t i = 0; i < data.configFiles.size(); ++i) {
        const std::string& name = data.configFiles[i];
        if (name.empty()) continue;
        const std::string path = data.folder + name;
        const auto text = FileUtils::shared().getFileData(path);
        if (!text) {
            log("armature: %s: cannot read %s", data.file.c_str(), path.c_str());
            continue;
        }
        PlistValue plist;
        std::string error;
        if (!PropertyList::parse(*text, plist, error) || plist.type != PlistValue::Type::Dict) {
            log("armature: %s: %s is malformed (%s); skipped", data.file.c_str(), path.c_str(),
                error.empty() ? "no top-level dict" : error.c_str());
            continue;
        }
        const PlistValue* frames = plist.find("frames");
        if (frames && frames->type == PlistValue::Type::Dict) {
            const std::string listed = i < data.configPngs.size() ? data.configPngs[i] : "";
            const Sheet sheet = findSheet(data.folder, listed, path, plist);
            const std::string listing = listed.empty()
                                            ? std::string("no config_png_path entry")
                                            : "config_png_path \"" + listed + "\" names no file";
            if (!sheet.fallback.empty()) {
                log("armature: %s: atlas %s: %s; %s %s \"%s\"", data.file.c_str(), path.c_str(),
                    listing.c_str(), kFallbackSheetNote, sheet.fallback.c_str(),
                    sheet.path.substr(folderOf(path).size()).c_str());
            }
            Texture2D* texture =
                sheet.path.empty() ? nullptr : TextureCache::shared().addImage(sheet.path);
            if (!texture) {
                log("armature: %s: atlas %s has no readable picture (%s); its frames are skipped",
                    data.file.c_str(), path.c_str(),
                    sheet.path.empty()
                        ? (listing + ", nor does any name the atlas gives itself").c_str()
                        : ("\"" + sheet.path + "\" does not decode").c_str());
                continue;
            }
            addAtlas(plist, texture, path);
        } else if (!plist.find("maxParticles")) {
            // Particle files need nothing here: each display builds its emitter.
            log("armature: %s: %s is neither an atlas nor a particle file; skipped",
                data.file.c_str(), path.c_str());
        }
    }
}

SpriteFrame* ArmatureFrameTable::find(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

}  // namespace engine
