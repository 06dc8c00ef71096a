#pragma once

#include <map>
#include <string>

namespace engine {

class Texture2D;

// Textures by file, each decoded once. The cache retains what it holds.
class TextureCache {
public:
    static TextureCache& shared();

    // The texture for `file` (looked up along the search paths), loading it now if
    // needed. Returns null and logs when it cannot be read or decoded. Borrowed: valid
    // while the cache holds it (until removed or purged).
    Texture2D* addImage(const std::string& file);
    // Cached texture or null, without loading.
    Texture2D* textureForKey(const std::string& file) const;
    // Puts an already made texture under `key` (render targets, generated pictures).
    void addTexture(Texture2D* texture, const std::string& key);
    void removeTextureForKey(const std::string& file);
    void removeAllTextures();
    std::size_t count() const { return m_textures.size(); }

private:
    std::string keyFor(const std::string& file) const;
    std::map<std::string, Texture2D*> m_textures;  // retained, by full path
};

}  // namespace engine
