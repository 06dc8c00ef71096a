#include "engine/platform/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/TextureLoader.h"
#include "engine/render/Texture2D.h"

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache* cache = new TextureCache();
    return *cache;
}

TextureCache::TextureCache() : m_loader(std::make_unique<TextureLoader>()) {}

TextureCache::~TextureCache() = default;

std::string TextureCache::keyFor(const std::string& file) const {
    return FileUtils::shared().fullPathForFilename(file);
}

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
    auto flying = m_inFlight.find(key);
    if (flying != m_inFlight.end()) {
        std::shared_ptr<TextureLoadJob> job = flying->second;
        m_loader->finishNow(*job);
        return adopt(key, file, *job);
    }
    Image image;
    std::string error;
    ++m_syncDecodes;
    if (!image.loadFile(key, &error)) {
        log("texture \"%s\" not loaded: %s", file.c_str(), error.c_str());
        return nullptr;
    }
    Texture2D* t = Texture2D::createWithImage(std::move(image), file);
    addTexture(t, key);
    return t;
}

Texture2D* TextureCache::adopt(const std::string& key, const std::string& file,
                               TextureLoadJob& job) {
    auto flying = m_inFlight.find(key);
    if (flying != m_inFlight.end() && flying->second.get() == &job) m_inFlight.erase(flying);
    if (!job.texture && job.ok && !job.reported) {
        job.texture = Texture2D::createWithImage(std::move(job.image), file);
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
    if (!m_hooked) {
        m_hooked = true;
        Director::shared().addFrameStartHook([this] { dispatchAsyncCompletions(); });
    }
    Request r;
    r.file = file;
    r.key = file.empty() ? std::string() : keyFor(file);
    r.callback = std::move(callback);
    auto it = m_textures.find(r.key);
    if (file.empty() || (it == m_textures.end() && !FileUtils::shared().isFileExist(file))) {
        // Delivered as a failure in its turn, like any unreadable file.
    } else if (it != m_textures.end()) {
        r.ready = it->second;
    } else {
        auto flying = m_inFlight.find(r.key);
        if (flying != m_inFlight.end()) {
            r.job = flying->second;
        } else {
            r.job = m_loader->submit(r.key);
            m_inFlight.emplace(r.key, r.job);
        }
    }
    m_requests.push_back(std::move(r));
}

void TextureCache::addImageAsync(const std::string& file, Ref* target, SEL_CallFuncO selector) {
    RefPtr<Ref> keep(target);
    addImageAsync(file, [keep, selector](Texture2D* texture) {
        if (keep && selector) (keep.get()->*selector)(texture);
    });
}

void TextureCache::dispatchAsyncCompletions() {
    while (!m_requests.empty()) {
        Request& front = m_requests.front();
        if (front.job && !m_loader->isDone(*front.job)) {
            if (!m_lockstep) break;
            m_loader->finishNow(*front.job);
        }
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

std::size_t TextureCache::decodeCount() const {
    return m_syncDecodes + m_loader->decodeCount();
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture) return;
    texture->retain();
    auto [it, inserted] = m_textures.emplace(keyFor(key), texture);
    if (!inserted) {
        it->second->release();
        it->second = texture;
    }
}

void TextureCache::removeTextureForKey(const std::string& file) {
    auto it = m_textures.find(keyFor(file));
    if (it == m_textures.end()) return;
    it->second->release();
    m_textures.erase(it);
}

void TextureCache::removeAllTextures() {
    for (auto& [key, t] : m_textures) t->release();
    m_textures.clear();
}

}  // namespace engine
