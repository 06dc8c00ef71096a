#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

class BMFont;

// Bitmap-font descriptors by file, each read once. Main thread only.
class BMFontCache {
public:
    static BMFontCache& shared();

    // The font described by `fntFile` (looked up along the search paths). A file that
    // cannot be read is logged and gives an empty font (not kept, so it is tried again).
    // `fullPath` receives where the file was found, the folder its page files hang off.
    std::shared_ptr<BMFont> fontForFile(const std::string& fntFile, std::string* fullPath);
    // Page id -> the page picture's path (the font file's folder + the page's file), as
    // labels of the font load it.
    static std::map<int, std::string> pagePaths(const BMFont& font, const std::string& fullPath);
    void removeAll() { m_fonts.clear(); }

private:
    std::map<std::string, std::shared_ptr<BMFont>> m_fonts;  // by full path
};

}  // namespace engine
