#include "engine/platform/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache* cache = new TextureCache();
    return *cache;
}

std::string TextureCache::keyFor(const std::string& file) const {
    return FileUtils::shared().fullPathForFilename(file);
}

Texture2D* TextureCache::textureForKey(const std::string& file) const {
    auto it = m_textures.find(keyFor(file));
    return it == m_textures.end() ? nullptr : it->second;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    const std::string key = keyFor(file);
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second;
    Image image;
    std::string error;
    if (!image.loadFile(key, &error)) {
        log("texture \"%s\" not loaded: %s", file.c_str(), error.c_str());
        return nullptr;
    }
    Texture2D* t = Texture2D::createWithImage(std::move(image), file);
    addTexture(t, key);
    return t;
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
