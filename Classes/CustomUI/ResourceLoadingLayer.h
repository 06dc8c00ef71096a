#pragma once

#include <atomic>
#include <map>
#include <string>

// The resource lists behind the loading screen: the Java host enumerates the asset
// folders and hands each folder's file names over as one comma-separated string; the
// loading screen reads them on the engine thread once the host has signalled the end of
// the listing.
//
// The host calls in from its own threads while the engine thread may already be running
// frames, so the lists are plain strings (engine strings would go through the main
// thread's autorelease pool) and the end flag is atomic: everything stored before
// `resForeachEnd` is visible to a reader that has seen the flag set.
class ResourceLoadingLayer {
public:
    // Folder name ("game", "test/spine") to its file names, comma-separated.
    static std::map<std::string, std::string> m_resDic;
    static std::atomic<bool> g_resForeachIsEnd;

    // Stores (or replaces) the file list of `folder`.
    static void setResource(const std::string& folder, const std::string& files);
    // The host has listed every folder.
    static void resForeachEnd();
    // The file list of `folder`; empty when the host never reported it.
    static std::string resourcesOf(const std::string& folder);

    // Forgets every list and the end flag (tests).
    static void reset();
};
