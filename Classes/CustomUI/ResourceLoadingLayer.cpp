#include "Classes/CustomUI/ResourceLoadingLayer.h"

std::map<std::string, std::string> ResourceLoadingLayer::m_resDic;
std::atomic<bool> ResourceLoadingLayer::g_resForeachIsEnd{false};

void ResourceLoadingLayer::setResource(const std::string& folder, const std::string& files) {
    m_resDic[folder] = files;
}

void ResourceLoadingLayer::resForeachEnd() {
    g_resForeachIsEnd.store(true, std::memory_order_release);
}

std::string ResourceLoadingLayer::resourcesOf(const std::string& folder) {
    auto it = m_resDic.find(folder);
    return it == m_resDic.end() ? std::string() : it->second;
}

void ResourceLoadingLayer::reset() {
    m_resDic.clear();
    g_resForeachIsEnd = false;
}
