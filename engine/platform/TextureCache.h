#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"

namespace engine {

class Texture2D;
class TextureLoader;
struct TextureLoadJob;

// Textures by file, each decoded once. The cache retains what it holds. Main thread only.
//
// Asynchronous loading: `addImageAsync` hands the file to the texture-loading thread and
// returns at once. Every call gets exactly one callback, on the main thread, at the start
// of a frame (the director's frame-start hooks, after input): with the texture, or with
// null when the file cannot be read or decoded (logged once per load). Callbacks come in
// the order of the `addImageAsync` calls, whatever order the pictures finish in (so a
// picture that is slow to decode holds back the callbacks requested after it); several
// can come in one frame. A file already in the cache is called back at the next frame
// start, in its turn. A file requested again while it is loading (or loaded with
// `addImage` meanwhile) is decoded only once. A failed file is not cached; asking again
// tries again.
class TextureCache {
public:
    static TextureCache& shared();

    // The texture for `file` (looked up along the search paths), loading it now if
    // needed. Returns null and logs when it cannot be read or decoded. Borrowed: valid
    // while the cache holds it (until removed or purged). If the file is being loaded
    // asynchronously, that load is finished (or taken over) instead of decoding twice.
    Texture2D* addImage(const std::string& file);

    // Called with the texture (borrowed, held by the cache) or null on failure.
    using AsyncCallback = std::function<void(Texture2D* texture)>;
    void addImageAsync(const std::string& file, AsyncCallback callback);
    // The same, calling `selector` on `target` with the texture as the object. The target
    // is retained until its callback has run, so it cannot vanish while loading.
    void addImageAsync(const std::string& file, Ref* target, SEL_CallFuncO selector);
    // Callbacks not delivered yet.
    std::size_t pendingAsyncCount() const { return m_requests.size(); }
    // Delivers the callbacks whose pictures are ready, in request order. Run by the
    // director at the start of every frame; tests may call it directly.
    void dispatchAsyncCompletions();
    // While on, dispatchAsyncCompletions finishes every requested picture before it returns
    // (decoding on the main thread what the loader has not started), so each callback
    // comes at the first frame start after its request, however fast the machine is: a
    // loading screen then lasts the same number of frames on every run (recorded input
    // replays frame for frame). Off by default.
    void setLockstep(bool on) { m_lockstep = on; }
    // Picture files read and decoded so far, successfully or not (synchronously or on the
    // loading thread).
    std::size_t decodeCount() const;

    // Atlases: registers the frames of the atlas `plist` (a sprite atlas, see
    // engine/formats/AtlasFrames.h; its sheet is `metadata.textureFileName` beside it). A
    // frame's name is a picture's file name as the game asks for it (looked up along the
    // search paths, like any file): from then on `addImage` of that picture gives a texture
    // drawn from the sheet (see Texture2D::createInSheet), so the game keeps naming its
    // pictures as before. The sheet is read at the first such picture. Rotated frames, a
    // malformed list and frames that name the sheet itself are logged and left out; when
    // the sheet cannot be read or a region lies outside it, the picture is read from its
    // own file. Returns the number of frames registered.
    int addAtlas(const std::string& plist);
    // Registers every atlas listed in `index`: one atlas file name per line (blank lines
    // and lines starting with '#' are skipped). A missing index is logged; the pictures are
    // then read from their own files. Returns the number of frames registered.
    int addAtlasesListedIn(const std::string& index);
    std::size_t atlasFrameCount() const { return m_atlasFrames.size(); }
    // Forgets every registered atlas frame (textures already made stay cached).
    void forgetAtlases() { m_atlasFrames.clear(); }

    // Cached texture or null, without loading.
    Texture2D* textureForKey(const std::string& file) const;
    // Puts an already made texture under `key` (render targets, generated pictures).
    void addTexture(Texture2D* texture, const std::string& key);
    void removeTextureForKey(const std::string& file);
    void removeAllTextures();
    std::size_t count() const { return m_textures.size(); }

private:
    struct Request {
        std::string key;
        std::string file;
        std::shared_ptr<TextureLoadJob> job;  // null when the texture was cached
        RefPtr<Ref> ready;                    // the cached texture at request time
        AsyncCallback callback;
    };

    struct AtlasRegion {
        std::string sheet;  // the sheet's full path
        int x = 0, y = 0, width = 0, height = 0;
        int whiteX = -1, whiteY = -1;  // the sheet's white texel, if its atlas names one
    };

    TextureCache();
    ~TextureCache();
    // The picture `key` cut from its sheet, cached; null when that fails (logged).
    Texture2D* fromSheet(const std::string& key, const std::string& file,
                         const AtlasRegion& region);
    std::string keyFor(const std::string& file) const;
    Texture2D* adopt(const std::string& key, const std::string& file, TextureLoadJob& job);

    std::map<std::string, Texture2D*> m_textures;      // retained, by full path
    std::map<std::string, AtlasRegion> m_atlasFrames;  // by the picture's full path
    std::unique_ptr<TextureLoader> m_loader;
    std::deque<Request> m_requests;
    std::map<std::string, std::shared_ptr<TextureLoadJob>> m_inFlight;  // jobs by key
    std::size_t m_syncDecodes = 0;
    bool m_hooked = false;
    bool m_lockstep = false;
};

}  // namespace engine
