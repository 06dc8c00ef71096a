/*
 * Keeps one parsed font per descriptor file, so labels that name the same file share it, and works
 * out where the font's page pictures lie. Fonts are handed out as shared pointers, so a label's
 * font outlives removeAll.
 */
#include "engine/text/BMFontCache.h"

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/BMFont.h"

namespace engine {

BMFontCache& BMFontCache::shared() {
    static BMFontCache* cache = new BMFontCache();
    return *cache;
}

std::shared_ptr<BMFont> BMFontCache::fontForFile(const std::string& fntFile,
                                                 std::string* fullPath) {
    const std::string path = FileUtils::shared().fullPathForFilename(fntFile);
    if (fullPath) *fullPath = path;
    // Keyed by the resolved path, so different names for one file find the same entry.
    auto it = m_fonts.find(path);
    if (it != m_fonts.end()) return it->second;
    const auto data = FileUtils::shared().getFileData(path);
    if (!data) {
        log("bitmap font \"%s\" cannot be read; the label stays empty", fntFile.c_str());
        return std::make_shared<BMFont>();
    }
    auto font = std::make_shared<BMFont>(BMFont::parse(*data, fntFile));
    // A file that was read but proved malformed is kept too, as an empty font, and is not parsed
    // again.
    m_fonts[path] = font;
    return font;
}

std::map<int, std::string> BMFontCache::pagePaths(const BMFont& font, const std::string& fullPath) {
    const std::size_t slash = fullPath.rfind('/');
    // The slash stays with the folder: "fonts/a.fnt" with page "a.png" gives "fonts/a.png".
    const std::string folder =
        slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    std::map<int, std::string> paths;
    for (const auto& [id, file] : font.pages()) paths[id] = folder + file;
    return paths;
}

}  // namespace engine
