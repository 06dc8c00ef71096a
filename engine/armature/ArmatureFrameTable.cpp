/*
 * Builds a name-to-frame table from the atlases an ExportJson file lists. The plists are taken in
 * order; each has its picture chosen and loaded, then its frames are entered under their names and
 * aliases. The order matters, because the first frame to claim a name keeps it. A failure is
 * logged and skips just that atlas, so the later ones still load.
 */
#include "engine/armature/ArmatureFrameTable.h"

#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/core/Log.h"
#include "engine/formats/AtlasFrames.h"
#include "engine/formats/PropertyList.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"

namespace engine {

namespace {

// A missing key and a value that is not a string both give "", which `findSheet` passes over as a
// candidate.
std::string metadataText(const PlistValue& atlas, const char* key) {
    const PlistValue* meta = atlas.find("metadata");
    const PlistValue* v = meta ? meta->find(key) : nullptr;
    return v && v->type == PlistValue::Type::String ? v->text : std::string();
}

}  // namespace

// The listed picture is relative to the export's folder, the other candidates to the atlas's own.
// An empty `fallback` with a path means the listed picture was used; both empty means nothing was
// found.
ArmatureFrameTable::Sheet ArmatureFrameTable::findSheet(const std::string& exportFolder,
                                                        const std::string& listed,
                                                        const std::string& atlasPath,
                                                        const PlistValue& atlas) {
    FileUtils& files = FileUtils::shared();
    if (!listed.empty() && files.isFileExist(exportFolder + listed)) {
        return {exportFolder + listed, ""};
    }
    const std::string folder = FileUtils::folderOf(atlasPath);
    const std::string base = atlasPath.substr(folder.size());
    // Tried in this order, first existing file wins. For "res/ui/a.plist" the last candidate is
    // "a.png" in "res/ui/".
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
    AtlasFrames frames;
    std::string error;
    // A failed read drops the whole atlas, whereas the entries in `skipped` cost only themselves.
    if (!AtlasFrames::read(atlas, frames, error)) {
        log("armature: %s: %s; no frames read", source.c_str(), error.c_str());
        return;
    }
    for (const std::string& skipped : frames.skipped) {
        log("armature: %s: frame %s; skipped", source.c_str(), skipped.c_str());
    }
    for (const AtlasFrame& f : frames.frames) {
        // The name and its aliases share one frame object, each table entry holding its own
        // reference.
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.original);
        add(f.name, frame, source);
        for (const std::string& alias : f.aliases) add(alias, frame, source);
    }
}

void ArmatureFrameTable::loadAtlases(const ExportJsonData& data) {
    for (std::size_t i = 0; i < data.configFiles.size(); ++i) {
        const std::string& name = data.configFiles[i];
        // Skipping by `continue` leaves the index in step with `configPngs`, which is paired with
        // this list by position.
        if (name.empty()) continue;
        const std::string path = data.folder + name;
        const auto text = FileUtils::shared().getFileData(path);
        if (!text) {
            log("armature: %s: cannot read %s", data.file.c_str(), path.c_str());
            continue;
        }
        PlistValue plist;
        std::string error;
        // A file can parse and still have no dict at the top; `error` is then empty and the log
        // supplies its own wording.
        if (!PropertyList::parse(*text, plist, error) || plist.type != PlistValue::Type::Dict) {
            log("armature: %s: %s is malformed (%s); skipped", data.file.c_str(), path.c_str(),
                error.empty() ? "no top-level dict" : error.c_str());
            continue;
        }
        const PlistValue* frames = plist.find("frames");
        if (frames && frames->type == PlistValue::Type::Dict) {
            // The picture list may be shorter than the file list; the surplus atlases get "" and
            // rely on the fallbacks.
            const std::string listed = i < data.configPngs.size() ? data.configPngs[i] : "";
            const Sheet sheet = findSheet(data.folder, listed, path, plist);
            // Describes why the listed picture was not used, so it is only true, and only logged,
            // when a fallback was taken or no picture was found.
            const std::string listing = listed.empty()
                                            ? std::string("no config_png_path entry")
                                            : "config_png_path \"" + listed + "\" names no file";
            // Fallback pictures lie in the atlas's folder, so cutting that prefix leaves the bare
            // name for the log.
            if (!sheet.fallback.empty()) {
                log("armature: %s: atlas %s: %s; %s %s \"%s\"", data.file.c_str(), path.c_str(),
                    listing.c_str(), kFallbackSheetNote, sheet.fallback.c_str(),
                    sheet.path.substr(FileUtils::folderOf(path).size()).c_str());
            }
            Texture2D* texture =
                sheet.path.empty() ? nullptr : TextureCache::shared().addImage(sheet.path);
            if (!texture) {
                // The strings joined inside this call are temporaries that live until `log`
                // returns, so their `c_str` pointers hold for the call.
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

// The frame is borrowed from the table. A miss is not logged here, because the caller may still
// try another spelling or a loose file.
SpriteFrame* ArmatureFrameTable::find(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

}  // namespace engine
