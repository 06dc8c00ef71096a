#pragma once

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "Classes/CustomUI/KeyPadCCLayer.h"
#include "engine/core/Callbacks.h"

namespace engine {
class LabelTTF;
}

// The loading screen: preloads the pictures of a list of asset folders (and warms up
// their skeletal-animation data) behind a full-screen "loading" panel with a percentage,
// then removes itself and calls its completion target. It blocks every touch below it and
// ignores the back key.
//
// The folders' file lists come from the Java host, which enumerates the asset folders and
// hands each folder's file names over as one comma-separated string; the screen reads
// them on the engine thread once the host has signalled the end of the listing. A folder
// is loaded once per process: a second battle starts without a loading screen.
//
// The completion callback runs exactly once, whichever order the caller uses: a target set
// before loadFolderList with nothing to load is called back from inside it (the layer then
// need not be shown); a target set afterwards is called back when the layer enters the
// scene. The texture loader answers every picture, also one that cannot be read or
// decoded (with no texture), so the screen always ends.
//
// The host calls in from its own threads while the engine thread may already be running
// frames, so the lists are plain strings (engine strings would go through the main
// thread's autorelease pool) and the end flag is atomic: everything stored before
// `resForeachEnd` is visible to a reader that has seen the flag set.
class ResourceLoadingLayer : public KeyPadCCLayer {
public:
    // Folder name ("game", "test/spine") to its file names, comma-separated.
    static std::map<std::string, std::string> m_resDic;
    // Folders loaded, or being loaded, in this process.
    static std::vector<std::string> m_vecLoadEnd;
    static std::atomic<bool> g_resForeachIsEnd;

    static constexpr int kTouchPriority = -9999;
    static constexpr float kCompleteDelay = 0.2f;

    // Stores (or replaces) the file list of `folder`.
    static void setResource(const std::string& folder, const std::string& files);
    // The host has listed every folder.
    static void resForeachEnd();
    // The file list of `folder`; empty when the host never reported it.
    static std::string resourcesOf(const std::string& folder);
    // True when `folder` has been loaded (or its load started) in this process.
    static bool checkLoadEnd(const std::string& folder);

    // Forgets every list, the loaded folders and the end flag (tests).
    static void reset();

    // Prefer create(); construction alone leaves the object uninitialised.
    ResourceLoadingLayer() = default;
    // Autoreleased; null when set-up fails.
    static ResourceLoadingLayer* create();
    bool init() override;
    void onEnter() override;
    bool ccTouchBegan(engine::Touch* touch) override { return true; }
    void keyBackClicked() override {}

    // The object called back when loading is over (not owned) and its member function.
    virtual engine::Ref* getTarget() const { return m_Target; }
    virtual void setTarget(engine::Ref* target) { m_Target = target; }
    virtual engine::SEL_CallFunc getCallBack() const { return m_CallBack; }
    virtual void setCallBack(engine::SEL_CallFunc callback) { m_CallBack = callback; }
    void setLoadCompleteTarget(engine::Ref* target, engine::SEL_CallFunc callback);

    // Starts loading the comma-separated list of folders.
    void loadFolderList(const std::string& folders);
    // The texture loader's answer for one picture (the texture, or null).
    void loadProgress(engine::Ref* texture);
    // Removes the layer, then calls the completion target.
    void onLoadComplete();
    void onLoadComplete(float dt);

    // Pictures to load (-1 when nothing had to be loaded) and pictures answered so far.
    int getPictureCount() const { return m_pictureCount; }
    int getLoadedCount() const { return m_loadedCount; }
    const std::vector<std::string>& getArmatureFiles() const { return m_armatureFiles; }
    engine::LabelTTF* getPercentLabel() const { return m_percentLabel; }

protected:
    engine::Ref* m_Target = nullptr;
    engine::SEL_CallFunc m_CallBack = nullptr;

private:
    void buildLayout();

    engine::LabelTTF* m_percentLabel = nullptr;
    std::vector<std::string> m_armatureFiles;
    int m_pictureCount = 0;
    int m_loadedCount = 0;
    bool m_completed = false;
};
