/*
 * Hands out textures by full path, making each from an atlas sheet, from a decode already in
 * flight or by decoding on the spot. addImage() answers at once, while addImageAsync() queues
 * requests that dispatchAsyncCompletions() answers at the start of a frame, in the order they were
 * made. Both ways pass a finished decode to adopt(), which creates and registers the texture and
 * logs a failure once. addAtlas() only records where pictures lie, so it affects just those not
 * yet in the cache.
 */
#include "engine/platform/TextureCache.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/formats/AtlasFrames.h"
#include "engine/formats/PropertyList.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/TextureLoader.h"
#include "engine/render/Texture2D.h"

namespace engine {

TextureCache& TextureCache::shared() {
    // Never deleted, so no textures are released while the program's other statics are being
    // destroyed.
    static TextureCache* cache = new TextureCache();
    return *cache;
}

TextureCache::TextureCache() : m_loader(std::make_unique<TextureLoader>()) {}

TextureCache::~TextureCache() = default;

std::string TextureCache::keyFor(const std::string& file) const {
    return FileUtils::shared().fullPathForFilename(file);
}

// Only looks the picture up: null means it is not held now, and nothing is loaded.
Texture2D* TextureCache::textureForKey(const std::string& file) const {
    auto it = m_textures.find(FileUtils::shared().cachedFullPath(file));
    return it == m_textures.end() ? nullptr : it->second;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    // A known picture costs no copy of its path: units and pickups ask on every spawn.
    auto it = m_textures.find(FileUtils::shared().cachedFullPath(file));
    if (it != m_textures.end()) return it->second;
    const std::string key = keyFor(file);
    // The sheet takes precedence over the picture's own file; if cutting fails, control falls
    // through to that file.
    if (auto frame = m_atlasFrames.find(key); frame != m_atlasFrames.end()) {
        if (Texture2D* t = fromSheet(key, file, frame->second)) return t;
    }
    auto flying = m_inFlight.find(key);
    if (flying != m_inFlight.end()) {
        // This copy keeps the job alive while adopt() erases the entry that `flying` points to.
        // Requests still queued for the same job get their answer later from
        // dispatchAsyncCompletions().
        std::shared_ptr<TextureLoadJob> job = flying->second;
        m_loader->finishNow(*job);
        return adopt(key, file, *job);
    }
    TextureLoadJob job;
    job.path = key;
    ++m_syncDecodes;
    TextureLoader::decode(job);
    return adopt(key, file, job);
}

Texture2D* TextureCache::fromSheet(const std::string& key, const std::string& file,
                                   const AtlasRegion& region) {
    // Goes through the cache, so the first picture asked for loads the sheet and later ones find
    // it. addAtlas() refuses a frame that is its own sheet, which would otherwise lead straight
    // back here.
    Texture2D* sheet = addImage(region.sheet);
    if (!sheet) {
        // Logged by the sheet's load. Its pictures are read from their own files from now on.
        const std::string lost = region.sheet;
        // Compares with the copy `lost` because `region` lies inside the map being erased from,
        // and its string dies with its entry.
        std::erase_if(m_atlasFrames, [&](const auto& entry) { return entry.second.sheet == lost; });
        return nullptr;
    }
    if (region.whiteX >= 0 && !sheet->hasWhiteTexel()) {
        sheet->setWhiteTexel(region.whiteX, region.whiteY);
    }
    if (!sheet->expectsRegions()) {
        // Before its pixels are read: every frame's answer is learnt in that one read.
        for (const auto& [name, frame] : m_atlasFrames) {
            if (frame.sheet == region.sheet) {
                sheet->expectRegion(frame.x, frame.y, frame.width, frame.height);
            }
        }
    }
    Texture2D* t =
        Texture2D::createInSheet(region.width, region.height, file, sheet, region.x, region.y);
    if (!t) {
        m_atlasFrames.erase(key);  // read from its own file from now on
        return nullptr;
    }
    addTexture(t, key);
    return t;
}

// Loads no picture; the sheet is decoded when one of its frames is first asked for. Returns the
// number of frames accepted.
int TextureCache::addAtlas(const std::string& plist) {
    FileUtils& files = FileUtils::shared();
    auto data = files.getFileData(plist);
    if (!data) {
        log("atlas \"%s\": cannot read the file", plist.c_str());
        return 0;
    }
    PlistValue root;
    AtlasFrames atlas;
    std::string error;
    if (!PropertyList::parse(*data, root, error) || !AtlasFrames::read(root, atlas, error)) {
        log("atlas \"%s\": %s", plist.c_str(), error.c_str());
        return 0;
    }
    const std::string& sheetName = atlas.textureFileName;
    const std::string sheet = FileUtils::folderOf(files.fullPathForFilename(plist)) + sheetName;
    if (sheetName.empty() || !files.isFileExist(sheet)) {
        log("atlas \"%s\": its sheet \"%s\" is missing", plist.c_str(), sheetName.c_str());
        return 0;
    }
    for (const std::string& skipped : atlas.skipped) {
        log("atlas \"%s\": frame %s; skipped", plist.c_str(), skipped.c_str());
    }
    int added = 0;
    for (const AtlasFrame& f : atlas.frames) {
        const std::string key = keyFor(f.name);
        // At least 1, not just above 0, because the sizes are cut to whole numbers below: a width
        // of 0.5 would become 0.
        const bool whole = f.rect.size.width >= 1 && f.rect.size.height >= 1 &&
                           f.rect.origin.x >= 0 && f.rect.origin.y >= 0;
        // A turned frame is refused because the region recorded below has no field for the turn.
        if (f.rotated || !whole || key == sheet) {
            log("atlas \"%s\": frame %s is %s; skipped", plist.c_str(), f.name.c_str(),
                f.rotated ? "turned" : (whole ? "the sheet itself" : "empty or off the sheet"));
            continue;
        }
        // A picture named again, by this or a later atlas, has its earlier place overwritten, yet
        // still counts in `added`.
        AtlasRegion& r = m_atlasFrames[key];
        r.sheet = sheet;
        r.x = static_cast<int>(f.rect.origin.x);
        r.y = static_cast<int>(f.rect.origin.y);
        r.width = static_cast<int>(f.rect.size.width);
        r.height = static_cast<int>(f.rect.size.height);
        r.whiteX = atlas.whiteTexelX;
        r.whiteY = atlas.whiteTexelY;
        ++added;
    }
    return added;
}

int TextureCache::addAtlasesListedIn(const std::string& index) {
    auto data = FileUtils::shared().getFileData(index);
    if (!data) {
        log("atlases: no index \"%s\"; every picture is read from its own file", index.c_str());
        return 0;
    }
    int added = 0;
    std::size_t start = 0;
    while (start < data->size()) {
        std::size_t end = data->find('\n', start);
        // The last line needs no newline: it runs to the end of the data, and `start` then passes
        // the size and ends the loop.
        if (end == std::string::npos) end = data->size();
        std::string line = data->substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // For "a.plist\r\n# old\n\nb.plist" the carriage return is already trimmed, the note and
        // the blank line are skipped, and two atlases are read.
        if (!line.empty() && line[0] != '#') added += addAtlas(line);
        start = end + 1;
    }
    return added;
}

// Can see the same job more than once, when addImage() finishes it early or several requests share
// it. `texture` and `reported` make the later visits skip creation and logging, and they just look
// the key up.
Texture2D* TextureCache::adopt(const std::string& key, const std::string& file,
                               TextureLoadJob& job) {
    auto flying = m_inFlight.find(key);
    // The job itself is compared, not only the key, so a decode made on the spot cannot remove
    // another job's entry.
    if (flying != m_inFlight.end() && flying->second.get() == &job) m_inFlight.erase(flying);
    if (!job.texture && job.ok && !job.reported) {
        job.texture = job.streamed
                          ? Texture2D::createFromFile(job.image.width, job.image.height, file, key)
                          : Texture2D::createWithImage(std::move(job.image), file);
        if (job.texture) job.texture->setSourceFile(key);
        addTexture(job.texture.get(), key);
    }
    if (!job.ok && !job.reported) {
        log("texture \"%s\" not loaded: %s", file.c_str(), job.error.c_str());
    }
    job.reported = true;
    // The cache may have dropped the texture since; what it holds now wins.
    auto it = m_textures.find(key);
    return it != m_textures.end() ? it->second : nullptr;
}

void TextureCache::addImageAsync(const std::string& file, AsyncCallback callback) {
    // The hook is added once, on the first asynchronous request; a program that makes none pays
    // nothing per frame.
    if (!m_hooked) {
        m_hooked = true;
        Director::shared().addFrameStartHook([this] { dispatchAsyncCompletions(); });
    }
    Request r;
    r.file = file;
    r.key = file.empty() ? std::string() : keyFor(file);
    r.callback = std::move(callback);
    auto it = m_textures.find(r.key);
    if (it == m_textures.end() && m_atlasFrames.count(r.key)) {
        // Cut from its sheet now: the sheet is decoded once for all its pictures.
        if (addImage(file)) it = m_textures.find(r.key);
    }
    // The request is left with neither `job` nor `ready`, which dispatchAsyncCompletions() takes
    // as "file not found".
    if (file.empty() || (it == m_textures.end() && !FileUtils::shared().isFileExist(file))) {
        // Delivered as a failure in its turn, like any unreadable file.
    } else if (it != m_textures.end()) {
        r.ready = it->second;
    } else {
        auto flying = m_inFlight.find(r.key);
        if (flying != m_inFlight.end()) {
            // Shares the running decode, so two requests for one picture before it is done cost a
            // single decode.
            r.job = flying->second;
        } else {
            r.job = m_loader->submit(r.key);
            m_inFlight.emplace(r.key, r.job);
        }
    }
    // Even a texture already at hand is queued, so the callback does not run inside this call and
    // the order of requests holds.
    m_requests.push_back(std::move(r));
}

void TextureCache::addImageAsync(const std::string& file, Ref* target, SEL_CallFuncO selector) {
    RefPtr<Ref> keep(target);
    addImageAsync(file, [keep, selector](Texture2D* texture) {
        if (keep && selector) (keep.get()->*selector)(texture);
    });
}

// Stops at the first unfinished job even when later ones are done: if A is still decoding and B is
// ready, B waits for A. In lockstep it finishes A at once instead, so the outcome does not depend
// on decoding speed.
void TextureCache::dispatchAsyncCompletions() {
    while (!m_requests.empty()) {
        Request& front = m_requests.front();
        if (front.job && !m_loader->isDone(*front.job)) {
            if (!m_lockstep) break;
            m_loader->finishNow(*front.job);
        }
        // Taken off the queue before its callback runs, because the callback may add requests
        // itself. Those are reached by this same loop.
        Request r = std::move(front);
        m_requests.pop_front();
        Texture2D* texture = nullptr;
        if (r.job) {
            texture = adopt(r.key, r.file, *r.job);
        } else if (r.ready) {
            texture = static_cast<Texture2D*>(r.ready.get());
        } else {
            log("texture \"%s\" not loaded: file not found", r.file.c_str());
        }
        if (r.callback) r.callback(texture);
    }
}

// A picture cut from a sheet adds nothing of its own here; only the sheet's decode counts.
std::size_t TextureCache::decodeCount() const {
    return m_syncDecodes + m_loader->decodeCount();
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture) return;
    // Retained before the old entry is released: when the same texture is registered again, the
    // release could otherwise destroy it.
    texture->retain();
    auto [it, inserted] = m_textures.emplace(keyFor(key), texture);
    if (!inserted) {
        it->second->release();
        it->second = texture;
    }
}

// Gives up the cache's own reference only. A recorded atlas place stays, so the next addImage()
// can cut the picture again.
void TextureCache::removeTextureForKey(const std::string& file) {
    auto it = m_textures.find(keyFor(file));
    if (it == m_textures.end()) return;
    it->second->release();
    m_textures.erase(it);
}

// Jobs in flight and atlas places are left alone, so a decode that finishes later still puts its
// texture in the cache.
void TextureCache::removeAllTextures() {
    for (auto& [key, t] : m_textures) t->release();
    m_textures.clear();
}

}  // namespace engine
