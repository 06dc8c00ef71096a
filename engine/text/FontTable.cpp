#include "engine/text/FontTable.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

constexpr const char* kNotoRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kNotoBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
// The game's text is Simplified Chinese, so the collections' SC face draws it.
constexpr const char* kSimplifiedChinese = "Noto Sans CJK SC";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FontEntry {
    const char* name;
    const char* file;
    const char* family;
};

// Every font the game names. "" is the default font.
constexpr FontEntry kFonts[] = {
    {"", kNotoRegular, kSimplifiedChinese},
    {"Helvetica", kNotoRegular, kSimplifiedChinese},
    {"Helvetica-Bold", kNotoBold, kSimplifiedChinese},
    {"Thonburi", kNotoRegular, kSimplifiedChinese},
};

// Tried in order for glyphs the chosen face lacks, and in place of it when its file is
// missing.
constexpr FontEntry kFallbacks[] = {
    {"", kDejaVu, ""},
    {"", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", ""},
};

bool endsWith(const std::string& s, const char* suffix) {
    const std::string tail(suffix);
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isFontFileName(const std::string& name) {
    return endsWith(name, ".ttf") || endsWith(name, ".otf") || endsWith(name, ".ttc") ||
           endsWith(name, ".TTF") || endsWith(name, ".OTF") || endsWith(name, ".TTC");
}

}  // namespace

std::vector<FontFace> facesForFont(const std::string& fontName) {
    std::vector<FontFace> faces;
    const FontEntry* entry = nullptr;
    for (const FontEntry& e : kFonts) {
        if (fontName == e.name) entry = &e;
    }
    if (fontName == kLatinFont) {
        // Its fallbacks would open the CJK faces it is meant to spare.
        if (FileUtils::shared().isFileExist(kDejaVu)) return {{kDejaVu, ""}};
        entry = &kFonts[0];
    }
    if (!entry && isFontFileName(fontName) && FileUtils::shared().isFileExist(fontName)) {
        faces.push_back({FileUtils::shared().fullPathForFilename(fontName), ""});
    }
    if (!entry && faces.empty()) {
        static std::set<std::string> reported;
        if (reported.insert(fontName).second) {
            log("font \"%s\" is not known; drawing it with the default font", fontName.c_str());
        }
        entry = &kFonts[0];
    }
    if (entry) faces.push_back({entry->file, entry->family});
    for (const FontEntry& e : kFallbacks) faces.push_back({e.file, e.family});
    return faces;
}

}  // namespace engine
