/*
 * Turns a list of folder names into loading work and reports when it is over. The host's file
 * lists sit in a static map; loadFolderList picks the files of folders not yet taken and sorts
 * them into pictures and export files. Each picture's answer arrives in loadProgress, which moves
 * the percentage and, at the last one, schedules onLoadComplete. That method is the single exit
 * for every path, including the one with nothing to load, and m_completed keeps it from finishing
 * twice.
 */
#include "Classes/CustomUI/ResourceLoadingLayer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Classes/Common.h"
#include "Classes/CreateFunctions.h"
#include "Classes/GameConstants.h"
#include "Classes/RookLog.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Format.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/text/BMFontCache.h"
#include "engine/text/LabelTTF.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"

std::map<std::string, std::string> ResourceLoadingLayer::m_resDic;
std::vector<std::string> ResourceLoadingLayer::m_vecLoadEnd;
std::atomic<bool> ResourceLoadingLayer::g_resForeachIsEnd{false};

namespace {

constexpr const char* kArmatureSuffix = ".ExportJson";
constexpr int kDotCount = 3;

// A plain substring test, so "test/spine" counts as well as "spine".
bool isArmatureFolder(const std::string& folder) {
    return folder.find("spine") != std::string::npos;
}

// An armature folder holds export files, their particle files and their pictures; the
// pictures are loaded with the armature when it is first used, so only the rest is taken.
bool takenFromArmatureFolder(const std::string& file) {
    // Drops names with "png" anywhere but at the very start: "hero.png" finds it at 5 and is left
    // out, while "hero.ExportJson" has none and is taken.
    const std::size_t at = file.find("png");
    return at == std::string::npos || at == 0;
}

bool isArmatureFile(const std::string& path) {
    return path.find(kArmatureSuffix) != std::string::npos;
}

// The endings are case-sensitive; a name ending in ".PNG" is not counted as a picture and would
// not be preloaded.
bool isPicture(const std::string& path) {
    return path.ends_with(".png") || path.ends_with(".jpg") || path.ends_with(".jpeg");
}

// The page pictures of a bitmap font, named as its labels load them.
void addFontPages(const std::string& fnt, std::vector<std::string>& pictures) {
    std::string path;
    const auto font = engine::BMFontCache::shared().fontForFile(fnt, &path);
    for (const auto& [id, file] : engine::BMFontCache::pagePaths(*font, path)) {
        pictures.push_back(file);
    }
}

}  // namespace

void ResourceLoadingLayer::setResource(const std::string& folder, const std::string& files) {
    m_resDic[folder] = files;
}

void ResourceLoadingLayer::resForeachEnd() {
    // The map has no lock, so this must follow the last setResource: the release store is what
    // publishes the lists to a thread that reads the flag with acquire ordering.
    g_resForeachIsEnd.store(true, std::memory_order_release);
}

std::string ResourceLoadingLayer::resourcesOf(const std::string& folder) {
    // Uses find, not operator[], so asking for an unknown folder adds no empty entry to the map.
    auto it = m_resDic.find(folder);
    return it == m_resDic.end() ? std::string() : it->second;
}

bool ResourceLoadingLayer::checkLoadEnd(const std::string& folder) {
    // True from the moment a load starts, so it does not tell whether the folder's pictures have
    // arrived.
    return std::find(m_vecLoadEnd.begin(), m_vecLoadEnd.end(), folder) != m_vecLoadEnd.end();
}

void ResourceLoadingLayer::reset() {
    m_resDic.clear();
    m_vecLoadEnd.clear();
    g_resForeachIsEnd = false;
}

ResourceLoadingLayer* ResourceLoadingLayer::create() {
    return engine::createWithInit<ResourceLoadingLayer>();
}

bool ResourceLoadingLayer::init() {
    if (!KeyPadCCLayer::init()) return false;
    setTouchMode(true);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    setZOrder(kLoadingLayerTag);
    setTag(kLoadingLayerTag);
    buildLayout();
    return true;
}

void ResourceLoadingLayer::buildLayout() {
    addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, 128}));

    m_percentLabel = engine::LabelTTF::create("0%", "Helvetica-Bold", 30);
    m_percentLabel->setColor(engine::Color3B{255, 237, 47});
    m_percentLabel->setPosition(kDesignWidth / 2, kDesignHeight * 0.6f);
    addChild(m_percentLabel);

    engine::LabelTTF* text = engine::LabelTTF::create("资源加载中", "Thonburi", 30);
    text->setPosition(kDesignWidth * 0.45f, kDesignHeight * 0.45f);
    addChild(text);

    // Three dots blink in turn, each on a two-second cycle.
    for (int i = 0; i < kDotCount; ++i) {
        engine::LabelTTF* dot = engine::LabelTTF::create(".", "Thonburi", 30);
        dot->setPosition(kDesignWidth * (0.62f + 0.02f * static_cast<float>(i)),
                         kDesignHeight * 0.455f);
        dot->setTag(i);
        dot->setVisible(false);
        const float fi = static_cast<float>(i);
        // Each dot's shown and hidden times add up to 2 s. Dot 0 appears at 0.1 s for 1.5 s, dot 1
        // at 0.6 s for 1.0 s, dot 2 at 1.1 s for 0.5 s: they come on one by one, go out together
        // at 1.6 s and start again at 2.1 s.
        dot->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.5f * fi + 0.1f),
             engine::RepeatForever::create(engine::Sequence::create(
                 {engine::Show::create(), engine::DelayTime::create((3 - fi) * 0.5f),
                  engine::Hide::create(), engine::DelayTime::create((fi + 1) * 0.5f)}))}));
        addChild(dot);
    }

    CREATE_SPINE(this, "spine/jiazai.ExportJson", "jiazai",
                 engine::Point(kDesignWidth / 2, kDesignHeight * 0.6f), nullptr);
}

void ResourceLoadingLayer::onEnter() {
    KeyPadCCLayer::onEnter();
    // Covers the case where nothing had to be loaded and no target was known at that time; if one
    // has been set since, it is called now.
    if (m_pictureCount == -1) onLoadComplete();
}

void ResourceLoadingLayer::setLoadCompleteTarget(engine::Ref* target,
                                                 engine::SEL_CallFunc callback) {
    // Only stores the pair. Setting a target never calls it, even when loading is already over.
    setTarget(target);
    setCallBack(callback);
}

// Call this only once the host has finished its listing: a folder is marked as taken even if its
// list is still empty, and later calls would then skip it.
void ResourceLoadingLayer::loadFolderList(const std::string& folders) {
    std::vector<std::string> names;
    parse(folders, ",", names);
    m_armatureFiles.clear();
    std::vector<std::string> files;
    for (const std::string& folder : names) {
        if (checkLoadEnd(folder)) continue;
        // Marking the folder before its files are queued also handles duplicates: "game,game"
        // loads the folder once.
        m_vecLoadEnd.push_back(folder);
        const bool armatures = isArmatureFolder(folder);
        std::vector<std::string> inFolder;
        parse(resourcesOf(folder), ",", inFolder);
        for (const std::string& file : inFolder) {
            // parse keeps empty fields, so a trailing comma or an empty list yields an empty name,
            // which would otherwise become a path like "game/".
            if (file.empty() || (armatures && !takenFromArmatureFolder(file))) continue;
            std::string path = folder;
            path += '/';
            path += file;
            files.push_back(std::move(path));
        }
    }
    if (files.empty()) {
        // -1 is kept apart from 0, which means that files were found but none was a picture;
        // onEnter and onLoadComplete test for it.
        m_pictureCount = -1;
        onLoadComplete();
        return;
    }
    // Pictures go to the texture loader, export files are warmed up one per picture, a
    // bitmap font's pages load as pictures. The rest (particle and atlas descriptions) is
    // read and kept when first used: it is no picture.
    std::vector<std::string> pictures;
    for (const std::string& file : files) {
        if (isArmatureFile(file)) {
            m_armatureFiles.push_back(file);
        } else if (isPicture(file)) {
            pictures.push_back(file);
        } else if (file.ends_with(".fnt")) {
            addFontPages(file, pictures);
        }
    }
    // Both counters are set before the first request, because loadProgress divides by the total
    // and must find it right however early an answer comes.
    m_pictureCount = static_cast<int>(pictures.size());
    m_loadedCount = 0;
    if (pictures.empty()) {
        // Only export files: nothing for the texture loader, so nothing would call back.
        scheduleOnce(engine::schedule_selector(&ResourceLoadingLayer::onLoadComplete),
                     kCompleteDelay);
        return;
    }
    ROOKLOG("loading %d pictures and %d armatures of \"%s\"", m_pictureCount,
            static_cast<int>(m_armatureFiles.size()), folders.c_str());
    engine::TextureCache& cache = engine::TextureCache::shared();
    for (const std::string& picture : pictures) {
        cache.addImageAsync(picture, this,
                            engine::callfuncO_selector(&ResourceLoadingLayer::loadProgress));
    }
}

void ResourceLoadingLayer::loadProgress(engine::Ref*) {
    ++m_loadedCount;
    const auto fraction = static_cast<float>(static_cast<double>(m_loadedCount) / m_pictureCount);
    // The cast cuts off decimals: 199 of 200 pictures shows 99%, so 100% appears only with the
    // last answer.
    m_percentLabel->setString(engine::format("%d%%", static_cast<int>(fraction * 100)));
    // The whole part of the fraction becomes 1 only when the answers reach the total, so
    // completion is scheduled by the last picture.
    if (static_cast<int>(fraction) == 1) {
        scheduleOnce(engine::schedule_selector(&ResourceLoadingLayer::onLoadComplete),
                     kCompleteDelay);
    }
    // The export files are warmed up one per picture; those not reached here are read
    // when an armature of theirs is first made.
    const auto index = static_cast<std::size_t>(m_loadedCount);
    if (index < m_armatureFiles.size()) {
        engine::ArmatureDataManager::shared().addArmatureFileInfo(m_armatureFiles[index]);
    }
}

void ResourceLoadingLayer::onLoadComplete() {
    if (m_completed) return;
    engine::Ref* target = m_Target;
    engine::SEL_CallFunc callback = m_CallBack;
    // With a count of -1 and no target the layer stays open and waits for onEnter. After a real
    // load it closes even when nobody is to be told.
    if (!target || !callback) {
        // Nothing to tell yet: a target set later is told when the layer enters the scene.
        if (m_pictureCount == -1) return;
    }
    m_completed = true;
    m_Target = nullptr;
    m_CallBack = nullptr;
    // Leaving the parent may drop the last reference, so this one keeps the layer alive until the
    // method returns.
    engine::RefPtr<ResourceLoadingLayer> keep(this);
    if (getParent()) removeFromParentAndCleanup(true);
    // The callback runs last, from local copies, so it may change the scene freely: the layer is
    // already detached and its state is final.
    if (target && callback) (target->*callback)();
}

void ResourceLoadingLayer::onLoadComplete(float) {
    // The scheduler passes the elapsed time, so timers need this form; it ends in the same exit.
    onLoadComplete();
}
