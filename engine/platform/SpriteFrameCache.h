#pragma once

#include <map>
#include <string>

namespace engine {

class SpriteFrame;

// Sprite frames by name. The cache retains its frames.
class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Borrowed; null when unknown.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeAll();
    std::size_t count() const { return m_frames.size(); }

private:
    std::map<std::string, SpriteFrame*> m_frames;
};

}  // namespace engine
